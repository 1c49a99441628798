// Refactorisation in the kept order, column by column, the partition of
// the columns into direct and indirect addressing, and the traversal
// arrays the factor and solve loops run over.
//
// Column c is brought up to date from the columns before it: every entry
// above its diagonal (row k, in row order) becomes a factor of U once
// multiplied by the reciprocal pivot of k, and subtracts its multiple of
// the part of column k below the diagonal from column c. Direct columns
// gather their values in the dense work vector; indirect ones reach their
// entries through a per-row slot table. The values are worked on in one
// contiguous array in column order; the elements are cleared as they are
// read (ready for the next load) and receive the factors only when
// something reads them there (sparse_factors_to_elements).
#include "maths/sparse/sparse_internal.h"

#include "circuit/util/memory.h"

#include <algorithm>
#include <cmath>

void sparse_traversal_reserve(SparseMatrix* matrix, long total)
{
    if (total <= matrix->TraversalCapacity && matrix->ColElems)
        return;
    long capacity = total > 0 ? total : 1;
    mem_release(matrix->ColElems);
    mem_release(matrix->ColElemRows);
    mem_release(matrix->RowUpperIndex);
    mem_release(matrix->RowUpperCols);
    mem_release(matrix->LUValues);
    matrix->ColElems = mem_alloc_array<SparseElement*>(capacity);
    matrix->ColElemRows = mem_alloc_array<int>(capacity);
    matrix->RowUpperIndex = mem_alloc_array<int>(capacity);
    matrix->RowUpperCols = mem_alloc_array<int>(capacity);
    matrix->LUValues = mem_alloc_array<double>(2 * capacity);
    matrix->TraversalCapacity = capacity;
}

void sparse_traversal_rows(SparseMatrix* matrix)
{
    const int n = matrix->Size;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* rows = matrix->ColElemRows;
    int* upperStart = matrix->RowUpperStart;
    int* fill = matrix->RowSlot;
    for (int r = 1; r <= n + 1; r++)
        upperStart[r] = 0;
    for (int c = 1; c <= n; c++)
        for (int at = start[c]; at < diagAt[c]; at++)
            upperStart[rows[at] + 1]++;
    upperStart[1] = 0;
    for (int r = 1; r <= n; r++) {
        upperStart[r + 1] += upperStart[r];
        fill[r] = upperStart[r];
    }
    for (int c = 1; c <= n; c++) {
        for (int at = start[c]; at < diagAt[c]; at++) {
            int slot = fill[rows[at]]++;
            matrix->RowUpperIndex[slot] = at;
            matrix->RowUpperCols[slot] = c;
        }
    }
}

void sparse_build_traversal(SparseMatrix* matrix)
{
    const int size = matrix->Size;
    long count = 0;
    for (int col = 1; col <= size; col++)
        for (SparseNode* e = matrix->ColHeads[col]; e; e = e->ColNext)
            count++;
    sparse_traversal_reserve(matrix, count);
    int at = 0;
    bool diagonalsComplete = true;
    for (int col = 1; col <= size; col++) {
        matrix->ColStart[col] = at;
        matrix->ColDiagAt[col] = -1;
        for (SparseNode* e = matrix->ColHeads[col]; e; e = e->ColNext) {
            if (e->Row == col)
                matrix->ColDiagAt[col] = at;
            matrix->ColElems[at] = e->Val;
            matrix->ColElemRows[at] = e->Row;
            at++;
        }
        diagonalsComplete = diagonalsComplete && matrix->ColDiagAt[col] >= 0;
    }
    matrix->ColStart[size + 1] = at;
    if (diagonalsComplete)
        sparse_traversal_rows(matrix);
    matrix->TraversalReady = diagonalsComplete;
}

// The element values into LUValues (the back substitution reads U's rows
// there too, through RowUpperIndex). In real mode the
// result says whether some element holds a nonzero (or NaN) imaginary part,
// read from the cache line the real part brought in anyway.
static bool sparse_traversal_take_values(SparseMatrix* matrix)
{
    const int count = matrix->ColStart[matrix->Size + 1];
    SparseElement** elems = matrix->ColElems;
    double* lu = matrix->LUValues;
    matrix->LUComplex = matrix->Complex;
    if (matrix->LUComplex) {
        for (int i = 0; i < count; i++) {
            lu[2 * i] = elems[i]->Re;
            lu[2 * i + 1] = elems[i]->Im;
        }
        return true;
    }
    bool imaginary = false;
    for (int i = 0; i < count; i++) {
        lu[i] = elems[i]->Re;
        imaginary |= elems[i]->Im != 0.0;
    }
    return imaginary;
}

void sparse_traversal_gather(SparseMatrix* matrix)
{
    sparse_traversal_take_values(matrix);
}

// The element values into LUValues, each element cleared as it is read:
// the clear before the next load then has nothing left to do. Only the
// parts a clear in the present mode zeroes are cleared.
static void sparse_traversal_take_and_clear(SparseMatrix* matrix)
{
    const int count = matrix->ColStart[matrix->Size + 1];
    SparseElement** elems = matrix->ColElems;
    double* lu = matrix->LUValues;
    matrix->LUComplex = matrix->Complex;
    if (matrix->LUComplex) {
        for (int i = 0; i < count; i++) {
            SparseElement* e = elems[i];
            lu[2 * i] = e->Re;
            lu[2 * i + 1] = e->Im;
            e->Re = 0.0;
            e->Im = 0.0;
        }
        matrix->ElementsCleared = 2;
        return;
    }
    const bool both = matrix->PrevComplex;
    for (int i = 0; i < count; i++) {
        SparseElement* e = elems[i];
        lu[i] = e->Re;
        e->Re = 0.0;
        if (both)
            e->Im = 0.0;
    }
    matrix->ElementsCleared = both ? 2 : 1;
}

// The factors back into the elements.
static void sparse_traversal_scatter(SparseMatrix* matrix)
{
    matrix->FactorsInLUOnly = false;
    matrix->ElementsCleared = 0;
    const int count = matrix->ColStart[matrix->Size + 1];
    SparseElement** elems = matrix->ColElems;
    const double* lu = matrix->LUValues;
    if (matrix->LUComplex) {
        for (int i = 0; i < count; i++) {
            elems[i]->Re = lu[2 * i];
            elems[i]->Im = lu[2 * i + 1];
        }
    } else {
        for (int i = 0; i < count; i++)
            elems[i]->Re = lu[i];
    }
}

// The runs of columns (see RunFirst): column col + 1 carries on the run of
// col when the rows below col's diagonal are col + 1 followed by exactly
// the rows below col + 1's. Short runs gain nothing and stay single.
static void sparse_find_runs(SparseMatrix* matrix)
{
    constexpr int SPARSE_SHORTEST_RUN = 4;
    const int n = matrix->Size;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* rows = matrix->ColElemRows;
    int first = 1;
    for (int col = 1; col <= n + 1; col++) {
        bool carriesOn = false;
        if (col > 1 && col <= n) {
            const int previous = col - 1;
            const int below = start[col + 1] - diagAt[col] - 1;
            carriesOn = start[previous + 1] - diagAt[previous] - 1 == below + 1 && rows[diagAt[previous] + 1] == col &&
                        std::equal(rows + diagAt[previous] + 2, rows + start[previous + 1], rows + diagAt[col] + 1);
        }
        if (carriesOn)
            continue;
        // The run first .. col - 1 has ended; a short one is single columns.
        const bool kept = col - first >= SPARSE_SHORTEST_RUN;
        for (int k = first; k < col; k++) {
            matrix->RunFirst[k] = kept ? first : k;
            matrix->RunWidth[k] = !kept ? 1 : k == first ? col - first : 0;
        }
        first = col;
    }
}

void sparse_partition(SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("spfactor", matrix);
    if (matrix->PartitionDone)
        return;
    SPARSE_CHECK("spfactor", matrix->TraversalReady, "Matrix->TraversalReady");
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* rows = matrix->ColElemRows;
    for (int col = 1; col <= matrix->Size; col++) {
        long elements = start[col + 1] - start[col];
        long multipliers = diagAt[col] - start[col];
        long operations = 0;
        for (int i = start[col]; i < diagAt[col]; i++) {
            int k = rows[i];
            operations += start[k + 1] - diagAt[k] - 1;
        }
        matrix->RealDirect[col] = multipliers + operations > 3 * elements - 2 * multipliers;
        matrix->ComplexDirect[col] = multipliers + operations > 7 * elements - 4 * multipliers;
    }
    sparse_find_runs(matrix);
    matrix->PartitionDone = true;
}

static void sparse_check_refactor(const SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("spfactor", matrix);
    SPARSE_CHECK("spfactor", matrix->ErrorState >= 0 && matrix->ErrorState <= 100, "IS_VALID( Matrix )");
    SPARSE_CHECK("spfactor", !matrix->Factored, "NOT Matrix->Factored");
}

static ErrorCode sparse_refactor_singular(SparseMatrix* matrix, int step)
{
    sparse_traversal_scatter(matrix);
    matrix->SingularAtRow = matrix->RowIntToExt[step];
    matrix->SingularAtCol = matrix->ColIntToExt[step];
    matrix->ErrorState = ERR_SINGULAR;
    return ERR_SINGULAR;
}

// A column's U entry i (row k) in a run starts taking the run whole from k
// on when the column holds the run's later rows above its diagonal too (it
// does, unless it is a column of the run itself): then the entry of the
// run's last row, else -1.
static int sparse_run_end(const SparseMatrix* matrix, int i, int diag)
{
    const int k = matrix->ColElemRows[i];
    const int runFirst = matrix->RunFirst[k];
    const int width = matrix->RunWidth[runFirst];
    if (width <= 1)
        return -1;
    const int lastAt = i + runFirst + width - 1 - k;
    return lastAt < diag && matrix->ColElemRows[lastAt] == runFirst + width - 1 ? lastAt : -1;
}

// Columns first + t0 .. first + width - 1 of a run applied to a direct
// column whose entries sit in `work` by row, its U entries for those rows
// at lu[uAt ...]: each run column's own later rows take its multiple one
// column after the other; then each row below the run is read once, takes
// the multiples of all the run's columns in order and is written back. The
// same products and differences in the same order as column by column.
static void sparse_refactor_run_real(SparseMatrix* matrix, int first, int width, int t0, int uAt)
{
    double* lu = matrix->LUValues;
    double* work = matrix->WorkVector;
    const int* diagAt = matrix->ColDiagAt;
    const int last = first + width - 1;
    for (int t = t0; t < width; t++) {
        const int k = first + t;
        const double u = work[k] * lu[diagAt[k]];
        lu[uAt + t - t0] = u;
        const double* l = lu + diagAt[k] + 1;
        for (int s = 0; s < width - 1 - t; s++)
            work[k + 1 + s] -= u * l[s];
    }
    const double* u = lu + uAt - t0;
    const int below = matrix->ColStart[last + 1] - diagAt[last] - 1;
    const int* rows = matrix->ColElemRows + diagAt[last] + 1;
    // Eight rows at a time, in four pairs held in registers; column k's
    // values for those rows follow one another from diagAt[k] + first +
    // width - k on (past its own later rows).
    for (int g = 0; g < below; g += 8) {
        const int lanes = below - g < 8 ? below - g : 8;
        double in[8];
        for (int l = 0; l < 8; l++)
            in[l] = l < lanes ? work[rows[g + l]] : 0.0;
        if (lanes < 8) {
            // The last rows: values past a column's end are not its own.
            for (int t = t0; t < width; t++) {
                const double* l = lu + diagAt[first + t] + width - t + g;
                const double ut = u[t];
                for (int j = 0; j < lanes; j++)
                    in[j] -= ut * l[j];
            }
            for (int j = 0; j < lanes; j++)
                work[rows[g + j]] = in[j];
            break;
        }
        sparse_subtract_eight(in, u, t0, width, [=](int t) { return lu + diagAt[first + t] + width - t + g; });
        for (int l = 0; l < 8; l++)
            work[rows[g + l]] = in[l];
    }
}

// The same for a complex direct column (two doubles per entry and row):
// four rows below the run at a time, their real and imaginary parts held
// in registers across the run's columns.
static void sparse_refactor_run_complex(SparseMatrix* matrix, int first, int width, int t0, int uAt)
{
    double* lu = matrix->LUValues;
    double* work = matrix->WorkVector;
    const int* diagAt = matrix->ColDiagAt;
    const int last = first + width - 1;
    for (int t = t0; t < width; t++) {
        const int k = first + t;
        const double* d = lu + 2 * diagAt[k];
        const double wr = work[2 * k];
        const double wi = work[2 * k + 1];
        const double ur = wr * d[0] - wi * d[1];
        const double ui = wr * d[1] + wi * d[0];
        lu[2 * (uAt + t - t0)] = ur;
        lu[2 * (uAt + t - t0) + 1] = ui;
        for (int s = 0; s < width - 1 - t; s++) {
            const double* l = lu + 2 * (diagAt[k] + 1 + s);
            double* w = work + 2 * (k + 1 + s);
            w[0] -= ur * l[0] - ui * l[1];
            w[1] -= ur * l[1] + ui * l[0];
        }
    }
    const double* u = lu + 2 * (uAt - t0);
    const int below = matrix->ColStart[last + 1] - diagAt[last] - 1;
    const int* rows = matrix->ColElemRows + diagAt[last] + 1;
    for (int g = 0; g < below; g += 4) {
        const int lanes = below - g < 4 ? below - g : 4;
        double xr[4] = {0.0, 0.0, 0.0, 0.0};
        double xi[4] = {0.0, 0.0, 0.0, 0.0};
        for (int q = 0; q < lanes; q++) {
            xr[q] = work[2 * rows[g + q]];
            xi[q] = work[2 * rows[g + q] + 1];
        }
        sparse_subtract_four_complex(xr, xi, lanes, u, t0, width,
                                     [=](int t) { return lu + 2 * (diagAt[first + t] + width - t + g); });
        for (int q = 0; q < lanes; q++) {
            work[2 * rows[g + q]] = xr[q];
            work[2 * rows[g + q] + 1] = xi[q];
        }
    }
}

// The real column loop of a refactorisation over the traversal arrays.
// Once a column is up to date `accept` (column, diagonal slot, end slot)
// decides whether its pivot stands; the loop stops at the first column it
// refuses and gives that column, or 0 when every column was factored.
template <typename Accept>
static int sparse_refactor_real_columns(SparseMatrix* matrix, Accept accept)
{
    const int size = matrix->Size;
    double* lu = matrix->LUValues;
    const int* rows = matrix->ColElemRows;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    double* work = matrix->WorkVector;
    int* slot = matrix->RowSlot;
    // In a chain each column's pivot waits for the one before: the last
    // reciprocal pivot and the pivot being formed stay in registers instead
    // of going through memory on that path (the same values, read earlier).
    double previousReciprocal = 0.0;

    for (int col = 1; col <= size; col++) {
        const int first = start[col];
        const int diag = diagAt[col];
        const int end = start[col + 1];
        double pivot;
        if (matrix->RealDirect[col]) {
            for (int i = first; i < end; i++)
                work[rows[i]] = lu[i];
            for (int i = first; i < diag; i++) {
                int k = rows[i];
                const int lastAt = sparse_run_end(matrix, i, diag);
                if (lastAt >= 0) {
                    const int runFirst = matrix->RunFirst[k];
                    sparse_refactor_run_real(matrix, runFirst, matrix->RunWidth[runFirst], k - runFirst, i);
                    i = lastAt;
                    continue;
                }
                double u = work[k] * lu[diagAt[k]];
                lu[i] = u;
                for (int j = diagAt[k] + 1, stop = start[k + 1]; j < stop; j++)
                    work[rows[j]] -= u * lu[j];
            }
            for (int i = diag; i < end; i++)
                lu[i] = work[rows[i]];
            pivot = lu[diag];
        } else {
            for (int i = first; i < end; i++)
                slot[rows[i]] = i;
            pivot = lu[diag];
            for (int i = first; i < diag; i++) {
                int k = rows[i];
                double u = lu[i] * (k == col - 1 ? previousReciprocal : lu[diagAt[k]]);
                lu[i] = u;
                for (int j = diagAt[k] + 1, stop = start[k + 1]; j < stop; j++) {
                    const int target = slot[rows[j]];
                    const double value = lu[target] - u * lu[j];
                    lu[target] = value;
                    if (target == diag)
                        pivot = value;
                }
            }
        }
        if (!accept(col, diag, end))
            return col;
        previousReciprocal = 1.0 / pivot;
        lu[diag] = previousReciprocal;
    }
    return 0;
}

// The factors stay in LUValues, which the solves read; the elements are
// left cleared for the next load.
static ErrorCode sparse_refactor_done(SparseMatrix* matrix)
{
    matrix->FactorsInLUOnly = true;
    matrix->Factored = true;
    return matrix->ErrorState = ERR_OK;
}

static ErrorCode sparse_refactor_real(SparseMatrix* matrix, double diagonal)
{
    sparse_traversal_take_and_clear(matrix);
    double* lu = matrix->LUValues;
    if (diagonal != 0.0) {
        const int* diagAt = matrix->ColDiagAt;
        for (int col = 1, size = matrix->Size; col <= size; col++)
            lu[diagAt[col]] += diagonal;
    }
    int failed = sparse_refactor_real_columns(matrix, [lu](int, int diag, int) { return lu[diag] != 0.0; });
    if (failed)
        return sparse_refactor_singular(matrix, failed);
    return sparse_refactor_done(matrix);
}

void sparse_factors_to_elements(SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("spfactor", matrix);
    if (matrix->Factored && matrix->FactorsInLUOnly)
        sparse_traversal_scatter(matrix);
}

ErrorCode sparse_refactor_complex(SparseMatrix* matrix)
{
    sparse_check_refactor(matrix);
    SPARSE_CHECK("spfactor", matrix->Complex, "IS_COMPLEX( Matrix )");
    if (matrix->OrderingNeeded)
        return sparse_pivot_factor(matrix, 0.0, 0.0);
    sparse_partition(matrix);
    sparse_traversal_take_and_clear(matrix);
    const int size = matrix->Size;
    double* lu = matrix->LUValues;
    const int* rows = matrix->ColElemRows;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    double* work = matrix->WorkVector;
    int* slot = matrix->RowSlot;
    // The last reciprocal pivot and the pivot being formed stay in
    // registers along a chain, as in the real refactorisation.
    double previousR = 0.0;
    double previousI = 0.0;

    for (int col = 1; col <= size; col++) {
        const int first = start[col];
        const int diag = diagAt[col];
        const int end = start[col + 1];
        double pivotR;
        double pivotI;
        if (matrix->ComplexDirect[col]) {
            for (int i = first; i < end; i++) {
                work[2 * rows[i]] = lu[2 * i];
                work[2 * rows[i] + 1] = lu[2 * i + 1];
            }
            for (int i = first; i < diag; i++) {
                int k = rows[i];
                const int lastAt = sparse_run_end(matrix, i, diag);
                if (lastAt >= 0) {
                    const int runFirst = matrix->RunFirst[k];
                    sparse_refactor_run_complex(matrix, runFirst, matrix->RunWidth[runFirst], k - runFirst, i);
                    i = lastAt;
                    continue;
                }
                const double* d = lu + 2 * diagAt[k];
                double wr = work[2 * k];
                double wi = work[2 * k + 1];
                double ur = wr * d[0] - wi * d[1];
                double ui = wr * d[1] + wi * d[0];
                lu[2 * i] = ur;
                lu[2 * i + 1] = ui;
                for (int j = diagAt[k] + 1, stop = start[k + 1]; j < stop; j++) {
                    const double* l = lu + 2 * j;
                    double* w = work + 2 * rows[j];
                    w[0] -= ur * l[0] - ui * l[1];
                    w[1] -= ur * l[1] + ui * l[0];
                }
            }
            for (int i = diag; i < end; i++) {
                lu[2 * i] = work[2 * rows[i]];
                lu[2 * i + 1] = work[2 * rows[i] + 1];
            }
            pivotR = lu[2 * diag];
            pivotI = lu[2 * diag + 1];
        } else {
            for (int i = first; i < end; i++)
                slot[rows[i]] = i;
            pivotR = lu[2 * diag];
            pivotI = lu[2 * diag + 1];
            for (int i = first; i < diag; i++) {
                int k = rows[i];
                const double* d = lu + 2 * diagAt[k];
                const double dr = k == col - 1 ? previousR : d[0];
                const double di = k == col - 1 ? previousI : d[1];
                double* e = lu + 2 * i;
                double ur = e[0] * dr - e[1] * di;
                double ui = e[0] * di + e[1] * dr;
                e[0] = ur;
                e[1] = ui;
                for (int j = diagAt[k] + 1, stop = start[k + 1]; j < stop; j++) {
                    const double* l = lu + 2 * j;
                    const int at = slot[rows[j]];
                    double* target = lu + 2 * at;
                    const double tr = target[0] - (ur * l[0] - ui * l[1]);
                    const double ti = target[1] - (ur * l[1] + ui * l[0]);
                    target[0] = tr;
                    target[1] = ti;
                    if (at == diag) {
                        pivotR = tr;
                        pivotI = ti;
                    }
                }
            }
        }
        if (pivotR == 0.0 && pivotI == 0.0)
            return sparse_refactor_singular(matrix, col);
        sparse_complex_reciprocal(pivotR, pivotI, &previousR, &previousI);
        lu[2 * diag] = previousR;
        lu[2 * diag + 1] = previousI;
    }
    return sparse_refactor_done(matrix);
}

// The first try of sparse_pivot_factor in the kept order, as a
// refactorisation: once a column is brought up to date its pivot must pass
// the relative threshold against the largest magnitude below it, the test
// the step-by-step elimination makes at that step (the same operations in
// the same order give the same values). The work stays in the traversal
// arrays, so when a pivot fails the elements are untouched and false comes
// back; the caller then eliminates step by step and reorders from there.
bool sparse_refactor_checked_real(SparseMatrix* matrix)
{
    if (matrix->Complex || !matrix->TraversalReady || matrix->OrderingNeeded)
        return false;
    sparse_partition(matrix);
    const bool imaginary = sparse_traversal_take_values(matrix);
    const double tolerance = matrix->RelPivotTol;
    const double* lu = matrix->LUValues;
    SparseElement* const* elems = matrix->ColElems;
    // An element's magnitude counts its imaginary part, which a real
    // elimination leaves as it is. With every imaginary part zero the
    // elements need not be read: |x| + 0 is |x|, bit for bit.
    auto passesImaginary = [&](int, int diag, int end) {
        double largest = 0.0;
        for (int i = diag + 1; i < end; i++)
            largest = std::max(largest, std::fabs(lu[i]) + std::fabs(elems[i]->Im));
        double pivot = std::fabs(lu[diag]) + std::fabs(elems[diag]->Im);
        return tolerance * largest < pivot && lu[diag] != 0.0;
    };
    auto passesReal = [&](int, int diag, int end) {
        double largest = 0.0;
        for (int i = diag + 1; i < end; i++)
            largest = std::max(largest, std::fabs(lu[i]));
        return tolerance * largest < std::fabs(lu[diag]) && lu[diag] != 0.0;
    };
    if (imaginary ? sparse_refactor_real_columns(matrix, passesImaginary)
                  : sparse_refactor_real_columns(matrix, passesReal))
        return false;
    sparse_traversal_scatter(matrix);
    matrix->Factored = true;
    matrix->ErrorState = ERR_OK;
    return true;
}

ErrorCode sparse_refactor(SparseMatrix* matrix)
{
    sparse_check_refactor(matrix);
    if (matrix->OrderingNeeded)
        return sparse_pivot_factor(matrix, 0.0, 0.0);
    if (matrix->Complex)
        return sparse_refactor_complex(matrix);
    sparse_partition(matrix);
    return sparse_refactor_real(matrix, 0.0);
}

ErrorCode sparse_refactor_diagonal(SparseMatrix* matrix, double diagonal)
{
    sparse_check_refactor(matrix);
    SPARSE_CHECK("spfactor", !matrix->Complex, "NOT IS_COMPLEX( Matrix )");
    if (matrix->OrderingNeeded) {
        for (int i = matrix->Size; i >= 1 && diagonal != 0.0; i--)
            if (SparseNode* d = matrix->DiagElems[i])
                d->Val->Re += diagonal;
        return sparse_pivot_factor(matrix, 0.0, 0.0);
    }
    sparse_partition(matrix);
    return sparse_refactor_real(matrix, diagonal);
}
