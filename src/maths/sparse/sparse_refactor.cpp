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
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

void sparse_traversal_reserve(SparseMatrix* matrix, long total)
{
    matrix->LoadsKept = false;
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

void sparse_entries_by_row(SparseMatrix* matrix, bool lower, int* rowStart, int* index, int* cols)
{
    const int n = matrix->Size;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* rows = matrix->ColElemRows;
    // Column c's entries above its diagonal, or below it.
    auto first = [&](int c) { return lower ? diagAt[c] + 1 : start[c]; };
    auto end = [&](int c) { return lower ? start[c + 1] : diagAt[c]; };
    int* fill = matrix->RowSlot;
    for (int r = 1; r <= n + 1; r++)
        rowStart[r] = 0;
    for (int c = 1; c <= n; c++)
        for (int at = first(c); at < end(c); at++)
            rowStart[rows[at] + 1]++;
    rowStart[1] = 0;
    for (int r = 1; r <= n; r++) {
        rowStart[r + 1] += rowStart[r];
        fill[r] = rowStart[r];
    }
    for (int c = 1; c <= n; c++) {
        for (int at = first(c); at < end(c); at++) {
            int slot = fill[rows[at]]++;
            index[slot] = at;
            cols[slot] = c;
        }
    }
}

void sparse_traversal_rows(SparseMatrix* matrix)
{
    sparse_entries_by_row(matrix, false, matrix->RowUpperStart, matrix->RowUpperIndex, matrix->RowUpperCols);
    sparse_back_order(matrix);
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
    matrix->LoadsKept = false;
    if (matrix->LUComplex) {
        for (int i = 0; i < count; i++) {
            lu[2 * i] = elems[i]->Re;
            lu[2 * i + 1] = sparse_im(elems[i]);
        }
        return true;
    }
    bool imaginary = false;
    for (int i = 0; i < count; i++) {
        lu[i] = elems[i]->Re;
        imaginary |= sparse_im(elems[i]) != 0.0;
    }
    return imaginary;
}

void sparse_traversal_gather(SparseMatrix* matrix)
{
    sparse_traversal_take_values(matrix);
}

// Whether a real refactorisation may take zeros for the fill-ins without
// reading them: they are zero and no caller holds one.
static bool sparse_fillins_stay_zero(const SparseMatrix* matrix)
{
    return !matrix->LUComplex && !matrix->PrevComplex && matrix->FillinsZero && !matrix->FillinsSeen &&
           !matrix->FillinsHandedOut;
}

// visit(j, element) for the loads' entries j from `from` on, in LoadAt's
// order, until it returns false; where it stopped (LoadCount when it did
// not). With the loads in few stretches of memory they are walked as
// streams, without LoadAt and ColElems.
template <typename Visit> static int sparse_visit_loads(const SparseMatrix* matrix, int from, Visit&& visit)
{
    const int loads = matrix->LoadCount;
    if (matrix->LoadRunCount == 0) {
        SparseElement* const* elems = matrix->ColElems;
        const int* loadAt = matrix->LoadAt;
        for (int j = from; j < loads; j++)
            if (!visit(j, elems[loadAt[j]]))
                return j;
        return loads;
    }
    for (int r = 0; r < matrix->LoadRunCount; r++) {
        const SparseLoadRun& run = matrix->LoadRuns[r];
        if (run.to <= from)
            continue;
        int j = std::max(from, run.from);
        SparseElement* e = sparse_value_after(run.first, j - run.from);
        // Chunk by chunk: the real parts of one chunk lie one after the other.
        while (j < run.to) {
            const int stop = std::min(run.to, j + SPARSE_VALUE_CHUNK - sparse_value_slot(e));
            for (; j < stop; j++, e++)
                if (!visit(j, e))
                    return j;
            e += SPARSE_VALUE_CHUNK;
        }
    }
    return loads;
}

// The loads from the first on that equal the kept ones bit for bit, each
// cleared as it passes; where the first that differs is (LoadCount when
// none does). Eight at a time where the stretch allows: one test of the
// eight bit differences together, the eight then cleared (an unchanged
// matrix passes every load through this).
static int sparse_clear_loads_as_kept(const SparseMatrix* matrix, const double* kept)
{
    constexpr int SPARSE_COMPARE_GROUP = 8;
    auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    if (matrix->LoadRunCount == 0) {
        return sparse_visit_loads(matrix, 0, [kept, bits](int j, SparseElement* e) {
            if (bits(e->Re) != bits(kept[j]))
                return false;
            e->Re = 0.0;
            return true;
        });
    }
    for (int r = 0; r < matrix->LoadRunCount; r++) {
        const SparseLoadRun& run = matrix->LoadRuns[r];
        int j = run.from;
        SparseElement* e = run.first;
        while (j < run.to) {
            const int stop = std::min(run.to, j + SPARSE_VALUE_CHUNK - sparse_value_slot(e));
            for (; j + SPARSE_COMPARE_GROUP <= stop; j += SPARSE_COMPARE_GROUP, e += SPARSE_COMPARE_GROUP) {
                std::uint64_t differ = 0;
                for (int i = 0; i < SPARSE_COMPARE_GROUP; i++)
                    differ |= bits(e[i].Re) ^ bits(kept[j + i]);
                if (differ)
                    break;
                for (int i = 0; i < SPARSE_COMPARE_GROUP; i++)
                    e[i].Re = 0.0;
            }
            for (; j < stop; j++, e++) {
                if (bits(e->Re) != bits(kept[j]))
                    return j;
                e->Re = 0.0;
            }
            e += SPARSE_VALUE_CHUNK;
        }
    }
    return matrix->LoadCount;
}

// Zeros where the fill-ins' entries are (see sparse_find_loads).
static void sparse_zero_fillins(const SparseMatrix* matrix, double* lu)
{
    const int* fillinAt = matrix->LoadAt;
    for (int j = matrix->LoadCount, count = matrix->ColStart[matrix->Size + 1]; j < count; j++)
        lu[fillinAt[j]] = 0.0;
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
    matrix->LoadsKept = false;
    if (sparse_fillins_stay_zero(matrix)) {
        // The fill-ins are zero and stay so: only the other elements are read.
        const int* loadAt = matrix->LoadAt;
        sparse_visit_loads(matrix, 0, [lu, loadAt](int j, SparseElement* e) {
            lu[loadAt[j]] = e->Re;
            e->Re = 0.0;
            return true;
        });
        sparse_zero_fillins(matrix, lu);
        matrix->ElementsCleared = 1;
        return;
    }
    matrix->FillinsZero = true;
    if (matrix->LUComplex) {
        for (int i = 0; i < count; i++) {
            SparseElement* e = elems[i];
            lu[2 * i] = e->Re;
            lu[2 * i + 1] = sparse_im(e);
            e->Re = 0.0;
            sparse_im(e) = 0.0;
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
            sparse_im(e) = 0.0;
    }
    matrix->ElementsCleared = both ? 2 : 1;
}

// What sparse_traversal_take_unless_kept did.
enum SparseTaken { SPARSE_TAKEN = 0, SPARSE_TAKEN_AND_KEPT = 1, SPARSE_UNCHANGED = 2 };

// As sparse_traversal_take_and_clear for a real refactorisation that adds
// diagonal to every pivot, but SPARSE_UNCHANGED, with LUValues untouched,
// when the loaded values are bit for bit those the factors there were made
// from: the same values in the same order make the same factors. The
// values are compared with the kept ones as they are read; from the first
// that differs on they go into LUValues and the kept ones at once, and the
// equal ones before it follow from the kept ones (SPARSE_TAKEN_AND_KEPT).
// With fill-ins to read it is the plain take (SPARSE_TAKEN), and nothing is
// kept.
// Without scatter the values go into KeptLoads only, LUValues untouched:
// the refactorisation down the list takes them from there (see LoadOf).
static SparseTaken sparse_traversal_take_unless_kept(SparseMatrix* matrix, double diagonal, bool scatter)
{
    matrix->LUComplex = false;
    if (!sparse_fillins_stay_zero(matrix)) {
        sparse_traversal_take_and_clear(matrix);
        return SPARSE_TAKEN;
    }
    const int* loadAt = matrix->LoadAt;
    double* kept = matrix->KeptLoads;
    const int loads = matrix->LoadCount;
    const bool comparable =
        matrix->LoadsKept && std::bit_cast<std::uint64_t>(diagonal) == std::bit_cast<std::uint64_t>(matrix->KeptDiagonal);
    matrix->ElementsCleared = 1;
    matrix->KeptDiagonal = diagonal;
    matrix->LoadsKept = false;
    int same = 0;  // the loads from the first on that equal the kept ones
    if (comparable) {
        same = sparse_clear_loads_as_kept(matrix, kept);
        if (same == loads)
            return SPARSE_UNCHANGED;
    }
    if (!scatter) {
        sparse_visit_loads(matrix, same, [kept](int j, SparseElement* e) {
            kept[j] = e->Re;
            e->Re = 0.0;
            return true;
        });
        return SPARSE_TAKEN_AND_KEPT;
    }
    double* lu = matrix->LUValues;
    for (int j = 0; j < same; j++)
        lu[loadAt[j]] = kept[j];
    sparse_visit_loads(matrix, same, [lu, loadAt, kept](int j, SparseElement* e) {
        const double value = e->Re;
        e->Re = 0.0;
        kept[j] = value;
        lu[loadAt[j]] = value;
        return true;
    });
    sparse_zero_fillins(matrix, lu);
    return SPARSE_TAKEN_AND_KEPT;
}

// The factors back into the elements.
static void sparse_traversal_scatter(SparseMatrix* matrix)
{
    matrix->FactorsInLUOnly = false;
    matrix->FillinsZero = false;
    matrix->ElementsCleared = 0;
    const int count = matrix->ColStart[matrix->Size + 1];
    SparseElement** elems = matrix->ColElems;
    const double* lu = matrix->LUValues;
    if (matrix->LUComplex) {
        for (int i = 0; i < count; i++) {
            elems[i]->Re = lu[2 * i];
            sparse_im(elems[i]) = lu[2 * i + 1];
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

// The entries whose elements are not fill-ins (see LoadAt), and after
// them, LoadAt[LoadCount ..], the fill-ins' entries. The fill-ins hold what
// the ordering left in them until the next clear.
static void sparse_find_loads(SparseMatrix* matrix)
{
    matrix->FillinsZero = false;
    const int count = matrix->ColStart[matrix->Size + 1];
    SparseElement* const* elems = matrix->ColElems;
    // Fill-in values lie in the value arrays of the fill-in blocks (a few).
    std::vector<std::pair<const SparseElement*, const SparseElement*>> ranges;
    for (int b = 0; b < matrix->ElemBlockCount; b++) {
        const SparseElementBlock& block = matrix->ElemBlocks[b];
        if (block.fillins && block.used > 0)
            ranges.emplace_back(block.values, sparse_value_after(block.values, block.used));
    }
    auto isFillin = [&ranges](const SparseElement* value) {
        for (const auto& [from, to] : ranges)
            if (value >= from && value < to)
                return true;
        return false;
    };
    matrix->LoadsKept = false;
    if (count > matrix->LoadCapacity || !matrix->LoadAt) {
        mem_release(matrix->LoadAt);
        mem_release(matrix->KeptLoads);
        mem_release(matrix->LoadOf);
        matrix->LoadAt = mem_alloc_array<int>(count > 0 ? count : 1);
        matrix->LoadOf = mem_alloc_array<int>(count > 0 ? count : 1);
        matrix->KeptLoads = mem_alloc_array<double>(count + 1);
        matrix->LoadCapacity = count;
    }
    int loads = 0;
    for (int i = 0; i < count; i++)
        if (!isFillin(elems[i]))
            matrix->LoadAt[loads++] = i;
    for (int i = 0, fillins = loads; i < count; i++)
        if (isFillin(elems[i]))
            matrix->LoadAt[fillins++] = i;
    matrix->LoadCount = loads;
    // In the elements' memory order: the refactorisation that reads and
    // clears them then walks their memory forwards, as the loads wrote it.
    std::sort(matrix->LoadAt, matrix->LoadAt + loads, [elems](int a, int b) { return elems[a] < elems[b]; });
    for (int j = 0; j < count; j++)
        matrix->LoadOf[matrix->LoadAt[j]] = j < loads ? j : loads;
    matrix->KeptLoads[loads] = 0.0;
    // The stretches of memory they make up.
    int runs = 0;
    for (int j = 0; j < loads; j++) {
        SparseElement* e = elems[matrix->LoadAt[j]];
        if (runs > 0 && sparse_value_after(matrix->LoadRuns[runs - 1].first, j - matrix->LoadRuns[runs - 1].from) == e) {
            matrix->LoadRuns[runs - 1].to = j + 1;
            continue;
        }
        if (runs == SPARSE_LOAD_RUNS) {
            runs = 0;
            break;
        }
        matrix->LoadRuns[runs++] = {e, j, j + 1};
    }
    matrix->LoadRunCount = runs;
}

// Whether columns col .. col + size - 1 go together as a group: all
// direct and of one run, and nearly all their updates (counted in
// products) coming from earlier rows that every one of them takes; else
// the rows that only some take, one column at a time, cost more than the
// group saves. `taken` is scratch, zero per row, left zero.
static bool sparse_is_group(const SparseMatrix* matrix, int col, int size, int* taken)
{
    if (col + size - 1 > matrix->Size)
        return false;
    for (int j = 0; j < size; j++)
        if (!matrix->RealDirect[col + j] || matrix->RunFirst[col + j] != matrix->RunFirst[col])
            return false;
    if (matrix->RunWidth[matrix->RunFirst[col]] < size)
        return false;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* rows = matrix->ColElemRows;
    for (int j = 0; j < size; j++)
        for (int i = start[col + j]; i < diagAt[col + j] && rows[i] < col; i++)
            taken[rows[i]]++;
    long all = 0;
    long shared = 0;
    for (int j = 0; j < size; j++) {
        for (int i = start[col + j]; i < diagAt[col + j] && rows[i] < col; i++) {
            const int k = rows[i];
            const long products = start[k + 1] - diagAt[k];
            all += products;
            shared += taken[k] == size ? products : 0;
        }
    }
    for (int i = start[col]; i < diagAt[col] && rows[i] < col; i++)
        taken[rows[i]] = 0;
    for (int j = 1; j < size; j++)
        for (int i = start[col + j]; i < diagAt[col + j] && rows[i] < col; i++)
            taken[rows[i]] = 0;
    return 20 * shared >= 19 * all;
}

// The groups of eight or four and the pairs of direct columns (see
// RealPair), from the first column on.
static void sparse_find_pairs(SparseMatrix* matrix)
{
    const int n = matrix->Size;
    for (int col = 1; col <= n; col++)
        matrix->RealPair[col] = 0;
    bool groups = false;
    int* taken = matrix->RowSlot;  // scratch until a refactorisation
    for (int row = 1; row <= n; row++)
        taken[row] = 0;
    for (int col = 1; col < n; col++) {
        if (sparse_is_group(matrix, col, 8, taken)) {
            matrix->RealPair[col] = 3;
            groups = true;
            col += 7;
        } else if (sparse_is_group(matrix, col, 4, taken)) {
            matrix->RealPair[col] = 2;
            groups = true;
            col += 3;
        } else if (matrix->RealDirect[col] && matrix->RealDirect[col + 1]) {
            matrix->RealPair[col] = 1;
            col++;
        }
    }
    if (groups && !matrix->QuadWork)
        matrix->QuadWork = mem_alloc_array<double>(6 * (static_cast<size_t>(matrix->AllocSize) + 2));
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
    sparse_find_pairs(matrix);
    sparse_find_loads(matrix);
    sparse_flat_build(matrix);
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
    matrix->LoadsKept = false;
    sparse_traversal_scatter(matrix);
    matrix->SingularAtRow = matrix->RowIntToExt[step];
    matrix->SingularAtCol = matrix->ColIntToExt[step];
    matrix->ErrorState = ERR_SINGULAR;
    return ERR_SINGULAR;
}

// A column's U entry i (row k) in a run starts taking the run whole from k
// on when the column holds the run's later rows above its diagonal too (it
// does, unless it is a column of the run itself): then the run's width,
// else 0. A column of the run itself takes the part of the run before it
// (first .. column - 1) as a run of its own when its entries from k on are
// exactly those rows, up to its diagonal: the rows below that part are the
// column's own and the run's later ones, which every column of the part
// holds one after the other, so the part is a run as well.
static int sparse_run_width(const SparseMatrix* matrix, int i, int col, int diag)
{
    const int k = matrix->ColElemRows[i];
    const int runFirst = matrix->RunFirst[k];
    const int width = matrix->RunWidth[runFirst];
    if (width <= 1)
        return 0;
    const int last = runFirst + width - 1;
    const int lastAt = i + last - k;
    if (lastAt < diag && matrix->ColElemRows[lastAt] == last)
        return width;
    // Inside the run: worth a pass of its own from two columns on.
    const int partAt = i + col - 1 - k;
    if (col > k + 1 && col <= last && partAt == diag - 1 && matrix->ColElemRows[partAt] == col - 1)
        return col - runFirst;
    return 0;
}

// A run column's values for eight rows, the same column's two cache
// lines on fetched ahead for the rows after them: a run's columns lie too
// irregularly apart for the machine to see the pattern itself.
static inline const double* sparse_run_values_ahead(const double* values)
{
    __builtin_prefetch(values + 16);
    return values;
}

// The run's own rows applied to a direct column (entries in `work` by
// row): each run column's U value to uOut[t] (it may be the column's own
// entry of that row) and its multiple of the column's later rows of the
// run subtracted, one run column after the other.
static inline void sparse_run_triangle(const double* lu, const int* diagAt, int first, int width, double* work,
                                       double* uOut)
{
    for (int t = 0; t < width; t++) {
        const int k = first + t;
        const double u = work[k] * lu[diagAt[k]];
        uOut[t] = u;
        const double* l = lu + diagAt[k] + 1;
        for (int s = 0; s < width - 1 - t; s++)
            work[k + 1 + s] -= u * l[s];
    }
}

// Columns first .. first + width - 1 of a run (or the later part of one,
// itself a run) applied to a direct column whose entries sit in `work` by
// row, its U entries for those rows to u[0 ..]: each run column's own
// later rows take its multiple one column after the other; then each row
// below the run is read once, takes the multiples of all the run's columns
// in order and is written back. The same products and differences in the
// same order as column by column.
static void sparse_refactor_run_real(SparseMatrix* matrix, int first, int width, double* work, double* uOut)
{
    const double* lu = matrix->LUValues;
    const int* diagAt = matrix->ColDiagAt;
    const int last = first + width - 1;
    sparse_run_triangle(lu, diagAt, first, width, work, uOut);
    const double* u = uOut;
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
            for (int t = 0; t < width; t++) {
                const double* l = lu + diagAt[first + t] + width - t + g;
                const double ut = u[t];
                for (int j = 0; j < lanes; j++)
                    in[j] -= ut * l[j];
            }
            for (int j = 0; j < lanes; j++)
                work[rows[g + j]] = in[j];
            break;
        }
        sparse_subtract_eight(in, u, 0, width, [=](int t) { return sparse_run_values_ahead(lu + diagAt[first + t] + width - t + g); });
        for (int l = 0; l < 8; l++)
            work[rows[g + l]] = in[l];
    }
}

// Eight values of each of two columns, in0[0..7] and in1[0..7], take for t
// = 0 .. width - 1 in order u0[t] and u1[t] times the eight values at
// valuesAt(t) off: each value read once for both columns.
template <typename ValuesAt>
static inline void sparse_subtract_eight_twice(double* in0, double* in1, const double* u0, const double* u1, int width,
                                               ValuesAt valuesAt)
{
    SparsePair a0 = sparse_load_pair(in0);
    SparsePair a1 = sparse_load_pair(in0 + 2);
    SparsePair a2 = sparse_load_pair(in0 + 4);
    SparsePair a3 = sparse_load_pair(in0 + 6);
    SparsePair b0 = sparse_load_pair(in1);
    SparsePair b1 = sparse_load_pair(in1 + 2);
    SparsePair b2 = sparse_load_pair(in1 + 4);
    SparsePair b3 = sparse_load_pair(in1 + 6);
    for (int t = 0; t < width; t++) {
        const double* l = valuesAt(t);
        const double ua = u0[t];
        const double ub = u1[t];
        const SparsePair l0 = sparse_load_pair(l);
        const SparsePair l1 = sparse_load_pair(l + 2);
        a0 -= ua * l0;
        b0 -= ub * l0;
        a1 -= ua * l1;
        b1 -= ub * l1;
        const SparsePair l2 = sparse_load_pair(l + 4);
        const SparsePair l3 = sparse_load_pair(l + 6);
        a2 -= ua * l2;
        b2 -= ub * l2;
        a3 -= ua * l3;
        b3 -= ub * l3;
    }
    __builtin_memcpy(in0, &a0, sizeof a0);
    __builtin_memcpy(in0 + 2, &a1, sizeof a1);
    __builtin_memcpy(in0 + 4, &a2, sizeof a2);
    __builtin_memcpy(in0 + 6, &a3, sizeof a3);
    __builtin_memcpy(in1, &b0, sizeof b0);
    __builtin_memcpy(in1 + 2, &b1, sizeof b1);
    __builtin_memcpy(in1 + 4, &b2, sizeof b2);
    __builtin_memcpy(in1 + 6, &b3, sizeof b3);
}

// sparse_refactor_run_real for two direct columns at once, their entries in
// w0 and w1 by row, their U values for the run's rows to u0 and u1.
static void sparse_refactor_run_pair_real(SparseMatrix* matrix, int first, int width, double* w0, double* u0,
                                          double* w1, double* u1)
{
    const double* lu = matrix->LUValues;
    const int* diagAt = matrix->ColDiagAt;
    const int last = first + width - 1;
    sparse_run_triangle(lu, diagAt, first, width, w0, u0);
    sparse_run_triangle(lu, diagAt, first, width, w1, u1);
    const int below = matrix->ColStart[last + 1] - diagAt[last] - 1;
    const int* rows = matrix->ColElemRows + diagAt[last] + 1;
    int g = 0;
    for (; g + 8 <= below; g += 8) {
        double in0[8];
        double in1[8];
        for (int l = 0; l < 8; l++) {
            in0[l] = w0[rows[g + l]];
            in1[l] = w1[rows[g + l]];
        }
        sparse_subtract_eight_twice(in0, in1, u0, u1, width,
                                    [=](int t) { return sparse_run_values_ahead(lu + diagAt[first + t] + width - t + g); });
        for (int l = 0; l < 8; l++) {
            w0[rows[g + l]] = in0[l];
            w1[rows[g + l]] = in1[l];
        }
    }
    // The last rows one at a time: values past a column's end are not its own.
    for (; g < below; g++) {
        const int row = rows[g];
        double x0 = w0[row];
        double x1 = w1[row];
        for (int t = 0; t < width; t++) {
            const double l = lu[diagAt[first + t] + width - t + g];
            x0 -= u0[t] * l;
            x1 -= u1[t] * l;
        }
        w0[row] = x0;
        w1[row] = x1;
    }
}

// The width of the run's part that entry i (row k) of a direct column
// starts, as sparse_run_width gives it but ending before row `stop`; 0
// when the entry is taken on its own.
static int sparse_run_width_before(const SparseMatrix* matrix, int i, int col, int diag, int stop)
{
    int width = sparse_run_width(matrix, i, col, diag);
    const int runFirst = matrix->RunFirst[matrix->ColElemRows[i]];
    if (runFirst + width > stop)
        width = stop - runFirst;
    return width > matrix->ColElemRows[i] - runFirst ? width : 0;
}

// Row k applied to a direct column (entries in `work` by row): its U value
// to *uOut, its multiple of column k's part below the diagonal subtracted.
static inline void sparse_refactor_step_real(const SparseMatrix* matrix, int k, double* work, double* uOut)
{
    const double* lu = matrix->LUValues;
    const int* rows = matrix->ColElemRows;
    const int diag = matrix->ColDiagAt[k];
    const double u = work[k] * lu[diag];
    *uOut = u;
    for (int j = diag + 1, stop = matrix->ColStart[k + 1]; j < stop; j++)
        work[rows[j]] -= u * lu[j];
}

// The updates of a pair of direct columns a and a + 1 (entries in w0 and
// w1 by row) from every row before a: each column takes its own U entries
// in increasing row order, as alone; a row, or a run's part, that both
// take is applied to the two in one pass. Column a's U values go to the
// factors, those of column a + 1 to u1 (from its first entry on); its
// entry in row a, if any, is left for when column a is factored.
static void sparse_refactor_pair_updates(SparseMatrix* matrix, int a, double* w0, double* w1, double* u1)
{
    double* lu = matrix->LUValues;
    const int* rows = matrix->ColElemRows;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int b = a + 1;
    const int first1 = start[b];
    int i0 = start[a];
    int i1 = first1;
    const int end0 = diagAt[a];
    int end1 = diagAt[b];
    if (end1 > i1 && rows[end1 - 1] == a)
        end1--;
    while (i0 < end0 || i1 < end1) {
        const int k0 = i0 < end0 ? rows[i0] : INT_MAX;
        const int k1 = i1 < end1 ? rows[i1] : INT_MAX;
        const int k = k0 < k1 ? k0 : k1;
        const int runFirst = matrix->RunFirst[k];
        const int width0 = k0 == k ? sparse_run_width_before(matrix, i0, a, end0, a) : 0;
        const int width1 = k1 == k ? sparse_run_width_before(matrix, i1, b, diagAt[b], a) : 0;
        if (k0 == k1) {
            const int width = width0 < width1 ? width0 : width1;
            if (width > 0) {
                const int count = runFirst + width - k;
                sparse_refactor_run_pair_real(matrix, k, count, w0, lu + i0, w1, u1 + (i1 - first1));
                i0 += count;
                i1 += count;
                continue;
            }
            const int diag = diagAt[k];
            const double d = lu[diag];
            const double x = w0[k] * d;
            const double y = w1[k] * d;
            lu[i0++] = x;
            u1[i1++ - first1] = y;
            for (int j = diag + 1, stop = start[k + 1]; j < stop; j++) {
                const double l = lu[j];
                w0[rows[j]] -= x * l;
                w1[rows[j]] -= y * l;
            }
        } else if (k0 < k1) {
            if (width0 > 0) {
                const int count = runFirst + width0 - k;
                sparse_refactor_run_real(matrix, k, count, w0, lu + i0);
                i0 += count;
            } else {
                sparse_refactor_step_real(matrix, k, w0, lu + i0++);
            }
        } else {
            if (width1 > 0) {
                const int count = runFirst + width1 - k;
                sparse_refactor_run_real(matrix, k, count, w1, u1 + (i1 - first1));
                i1 += count;
            } else {
                sparse_refactor_step_real(matrix, k, w1, u1 + (i1++ - first1));
            }
        }
    }
}

// Four doubles worked on side by side, where the machine has AVX2 (its
// products and differences are those of two pairs, rounded alike: no fused
// multiply-add is asked for).
typedef double SparseQuad __attribute__((vector_size(32)));

static bool sparse_have_avx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// A group of G direct columns of one run (G = 4 or 8, see RealPair) is
// brought up to date side by side: 32 values of its columns, 32 / G rows
// of each, are held in eight registers of four while a run's columns are
// applied to them, so that each value of the run is read once for the G
// columns. Each column's U values for a run's rows replace its entries of
// those rows in its work vector (they are read there by row when the
// column is finished): w[j] + first is then the run's u values of column
// j, one after the other.

// 32 / G rows of the G columns take the run's columns first .. first +
// count - 1 in order: lane q is row rowAt(q), and column k = first + t's
// value for it is at lu + diagAt[k] - t + base + q.
template <int G, typename RowAt>
__attribute__((target("avx2"))) static inline void sparse_group_rows_avx2(const double* lu, const int* diagAt,
                                                                         int first, int count, int base,
                                                                         double* const* w, RowAt rowAt)
{
    constexpr int H = 8 / G;  // registers of four rows per column
    int r[4 * H];
    for (int q = 0; q < 4 * H; q++)
        r[q] = rowAt(q);
    const double* u[G];
    SparseQuad a[G][H];
    for (int j = 0; j < G; j++) {
        u[j] = w[j] + first;
        for (int h = 0; h < H; h++)
            a[j][h] = SparseQuad{w[j][r[4 * h]], w[j][r[4 * h + 1]], w[j][r[4 * h + 2]], w[j][r[4 * h + 3]]};
    }
    for (int t = 0; t < count; t++) {
        const double* l = sparse_run_values_ahead(lu + diagAt[first + t] - t + base);
        SparseQuad v[H];
        for (int h = 0; h < H; h++)
            __builtin_memcpy(&v[h], l + 4 * h, sizeof v[h]);
        for (int j = 0; j < G; j++)
            for (int h = 0; h < H; h++)
                a[j][h] -= u[j][t] * v[h];
    }
    for (int j = 0; j < G; j++)
        for (int h = 0; h < H; h++)
            for (int q = 0; q < 4; q++)
                w[j][r[4 * h + q]] = a[j][h][q];
}

// The run's own rows and the rows below it, 32 / G at a time; gives the
// rows below done. The run's rows go in blocks: a block takes the run's
// columns before it in registers, then its own columns one after the
// other (each U value formed as its row is complete), so that every value
// still takes the run's columns in order.
template <int G>
__attribute__((target("avx2"))) static int sparse_group_run_avx2(const double* lu, const int* diagAt, int first,
                                                                int width, const int* rows, int below,
                                                                double* const* w)
{
    constexpr int R = 32 / G;
    for (int b = 0; b < width; b += R) {
        const int size = width - b < R ? width - b : R;
        if (size == R) {
            sparse_group_rows_avx2<G>(lu, diagAt, first, b, b, w, [=](int q) { return first + b + q; });
        } else {
            for (int j = 0; j < G; j++) {
                const double* u = w[j] + first;
                for (int q = 0; q < size; q++) {
                    double x = w[j][first + b + q];
                    for (int t = 0; t < b; t++)
                        x -= u[t] * lu[diagAt[first + t] - t + b + q];
                    w[j][first + b + q] = x;
                }
            }
        }
        for (int j = 0; j < G; j++) {
            double* x = w[j] + first;
            for (int t = b; t < b + size; t++) {
                const double u = x[t] * lu[diagAt[first + t]];
                x[t] = u;
                const double* l = lu + diagAt[first + t] + 1;
                for (int s = 0; s < b + size - 1 - t; s++)
                    x[t + 1 + s] -= u * l[s];
            }
        }
    }
    int g = 0;
    for (; g + R <= below; g += R)
        sparse_group_rows_avx2<G>(lu, diagAt, first, width, width + g, w, [=](int q) { return rows[g + q]; });
    return g;
}

// sparse_refactor_run_real for the G columns of a group at once.
template <int G>
static void sparse_refactor_run_group_real(const SparseMatrix* matrix, int first, int width, double* const* w)
{
    const double* lu = matrix->LUValues;
    const int* diagAt = matrix->ColDiagAt;
    const int last = first + width - 1;
    const int below = matrix->ColStart[last + 1] - diagAt[last] - 1;
    const int* rows = matrix->ColElemRows + diagAt[last] + 1;
    int g = 0;
    if (sparse_have_avx2()) {
        g = sparse_group_run_avx2<G>(lu, diagAt, first, width, rows, below, w);
    } else {
        for (int j = 0; j < G; j++)
            sparse_run_triangle(lu, diagAt, first, width, w[j], w[j] + first);
    }
    // The other rows one at a time: values past a column's end are not its own.
    for (; g < below; g++) {
        const int row = rows[g];
        double x[G];
        for (int j = 0; j < G; j++)
            x[j] = w[j][row];
        for (int t = 0; t < width; t++) {
            const double l = lu[diagAt[first + t] + width - t + g];
            for (int j = 0; j < G; j++)
                x[j] -= w[j][first + t] * l;
        }
        for (int j = 0; j < G; j++)
            w[j][row] = x[j];
    }
}

// The updates of the G columns a .. a + G - 1 of a group (entries in
// w[0 .. G - 1] by row) from every row before a, as
// sparse_refactor_pair_updates does them for two: each column takes its
// own U entries in increasing row order; a row, or a run's part, that all
// the columns take is applied to them in one pass, one that only some
// take to each of those alone. The U values stay in the work vectors, at
// their rows; the entries in rows a .. a + G - 2 are left for when those
// columns are factored.
template <int G>
static void sparse_refactor_group_updates(SparseMatrix* matrix, int a, double* const* w)
{
    const double* lu = matrix->LUValues;
    const int* rows = matrix->ColElemRows;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    int at[G];
    int end[G];
    for (int j = 0; j < G; j++) {
        at[j] = start[a + j];
        end[j] = diagAt[a + j];
        while (end[j] > at[j] && rows[end[j] - 1] >= a)
            end[j]--;
    }
    for (;;) {
        int k = INT_MAX;
        for (int j = 0; j < G; j++)
            if (at[j] < end[j] && rows[at[j]] < k)
                k = rows[at[j]];
        if (k == INT_MAX)
            return;
        int widths[G];
        bool all = true;
        int width = INT_MAX;
        for (int j = 0; j < G; j++) {
            if (at[j] < end[j] && rows[at[j]] == k) {
                widths[j] = sparse_run_width_before(matrix, at[j], a + j, diagAt[a + j], a);
                width = widths[j] < width ? widths[j] : width;
            } else {
                widths[j] = -1;
                all = false;
            }
        }
        const int runFirst = matrix->RunFirst[k];
        if (all && width > 0) {
            const int count = runFirst + width - k;
            sparse_refactor_run_group_real<G>(matrix, k, count, w);
            for (int j = 0; j < G; j++)
                at[j] += count;
            continue;
        }
        // Row k alone to the columns that take it; a run's part to those
        // that take it when not all do.
        const double d = lu[diagAt[k]];
        double u[G];
        double* x[G];
        int taking = 0;
        for (int j = 0; j < G; j++) {
            if (widths[j] < 0)
                continue;
            if (widths[j] > 0 && !all) {
                const int count = runFirst + widths[j] - k;
                sparse_refactor_run_real(matrix, k, count, w[j], w[j] + k);
                at[j] += count;
                continue;
            }
            x[taking] = w[j];
            u[taking] = w[j][k] * d;
            w[j][k] = u[taking++];
            at[j]++;
        }
        for (int i = diagAt[k] + 1, stop = start[k + 1]; i < stop; i++) {
            const double l = lu[i];
            const int row = rows[i];
            for (int j = 0; j < taking; j++)
                x[j][row] -= u[j] * l;
        }
    }
}

// Brings the group of G columns col .. col + G - 1 up to date: side by
// side up to col's pivot, then each in turn takes its rows from col on,
// its U values from its work vector and its pivot. Gives the first column
// whose pivot `accept` refuses, or 0 (the last column's reciprocal pivot
// is then at its diagonal).
template <int G, typename Accept>
__attribute__((noinline)) static int sparse_refactor_group_real(SparseMatrix* matrix, int col, Accept accept)
{
    double* lu = matrix->LUValues;
    const int* rows = matrix->ColElemRows;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const size_t n = static_cast<size_t>(matrix->AllocSize) + 2;
    double* w[G];
    for (int j = 0; j < G; j++)
        w[j] = j < 2 ? matrix->WorkVector + j * n : matrix->QuadWork + (j - 2) * n;
    for (int j = 0; j < G; j++)
        for (int i = start[col + j], stop = start[col + j + 1]; i < stop; i++)
            w[j][rows[i]] = lu[i];
    sparse_refactor_group_updates<G>(matrix, col, w);
    for (int j = 0; j < G; j++) {
        const int c = col + j;
        const int cDiag = diagAt[c];
        const int cEnd = start[c + 1];
        int i = start[c];
        for (; i < cDiag && rows[i] < col; i++)
            lu[i] = w[j][rows[i]];
        for (; i < cDiag; i++)
            sparse_refactor_step_real(matrix, rows[i], w[j], lu + i);
        for (i = cDiag; i < cEnd; i++)
            lu[i] = w[j][rows[i]];
        if (!accept(c, cDiag, cEnd))
            return c;
        lu[cDiag] = 1.0 / lu[cDiag];
    }
    return 0;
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
        if (matrix->RealPair[col] >= 2) {
            const int size = matrix->RealPair[col] == 3 ? 8 : 4;
            const int failed = size == 8 ? sparse_refactor_group_real<8>(matrix, col, accept)
                                         : sparse_refactor_group_real<4>(matrix, col, accept);
            if (failed)
                return failed;
            col += size - 1;
            previousReciprocal = lu[diagAt[col]];
            continue;
        }
        if (matrix->RealPair[col]) {
            // Columns col and col + 1 side by side up to col's pivot.
            const int next = col + 1;
            double* w1 = work + matrix->AllocSize + 2;
            double* u1 = matrix->PairU;
            for (int i = first; i < end; i++)
                work[rows[i]] = lu[i];
            for (int i = start[next], stop = start[next + 1]; i < stop; i++)
                w1[rows[i]] = lu[i];
            sparse_refactor_pair_updates(matrix, col, work, w1, u1);
            for (int i = diag; i < end; i++)
                lu[i] = work[rows[i]];
            if (!accept(col, diag, end))
                return col;
            lu[diag] = 1.0 / lu[diag];
            // Then col + 1 takes its U values, its row col and its pivot.
            const int nextFirst = start[next];
            const int nextDiag = diagAt[next];
            const int nextEnd = start[next + 1];
            int stop = nextDiag;
            if (stop > nextFirst && rows[stop - 1] == col)
                stop--;
            for (int i = nextFirst; i < stop; i++)
                lu[i] = u1[i - nextFirst];
            if (stop < nextDiag)
                sparse_refactor_step_real(matrix, col, w1, lu + stop);
            for (int i = nextDiag; i < nextEnd; i++)
                lu[i] = w1[rows[i]];
            if (!accept(next, nextDiag, nextEnd))
                return next;
            previousReciprocal = 1.0 / lu[nextDiag];
            lu[nextDiag] = previousReciprocal;
            col = next;
            continue;
        }
        if (matrix->RealDirect[col]) {
            for (int i = first; i < end; i++)
                work[rows[i]] = lu[i];
            for (int i = first; i < diag; i++) {
                int k = rows[i];
                if (const int width = sparse_run_width(matrix, i, col, diag)) {
                    const int count = matrix->RunFirst[k] + width - k;
                    sparse_refactor_run_real(matrix, k, count, work, lu + i);
                    i += count - 1;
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

// diagonal added to every pivot entry of LUValues.
static void sparse_add_to_pivots(SparseMatrix* matrix, double diagonal)
{
    if (diagonal == 0.0)
        return;
    double* lu = matrix->LUValues;
    const int* diagAt = matrix->ColDiagAt;
    for (int col = 1, size = matrix->Size; col <= size; col++)
        lu[diagAt[col]] += diagonal;
}

static ErrorCode sparse_refactor_real(SparseMatrix* matrix, double diagonal)
{
    // Down the list the columns take their values from the kept loads as
    // they come to them, so the take leaves LUValues alone.
    const bool fromKept = matrix->FlatReady && sparse_fillins_stay_zero(matrix);
    const SparseTaken taken = sparse_traversal_take_unless_kept(matrix, diagonal, !fromKept);
    if (taken == SPARSE_UNCHANGED) {
        matrix->LoadsKept = true;
        return sparse_refactor_done(matrix);
    }
    if (fromKept) {
        // The columns go by depth when they may, their values taken in one
        // pass before (the chains' work leaves nothing to hide it behind):
        // at a zero pivot they are taken again and factored in column
        // order, which leaves the factors as the column loops do. In column
        // order each column takes its own as it comes to it, beside the
        // chain of pivots before it.
        if (matrix->FlatInterleaved) {
            sparse_flat_take_columns(matrix, 1, diagonal);
            if (sparse_flat_refactor_interleaved(matrix, nullptr, diagonal) == 0) {
                matrix->LoadsKept = true;
                return sparse_refactor_done(matrix);
            }
        }
        const int failed = sparse_flat_refactor_real(matrix, matrix->KeptLoads, diagonal);
        if (failed) {
            sparse_flat_take_columns(matrix, failed + 1, diagonal);
            return sparse_refactor_singular(matrix, failed);
        }
        matrix->LoadsKept = true;
        return sparse_refactor_done(matrix);
    }
    double* lu = matrix->LUValues;
    sparse_add_to_pivots(matrix, diagonal);
    const int failed = matrix->FlatReady ? sparse_flat_refactor_real(matrix, nullptr, diagonal)
                                         : sparse_refactor_real_columns(
                                               matrix, [lu](int, int diag, int) { return lu[diag] != 0.0; });
    if (failed)
        return sparse_refactor_singular(matrix, failed);
    matrix->LoadsKept = taken == SPARSE_TAKEN_AND_KEPT;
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
                if (const int width = sparse_run_width(matrix, i, col, diag)) {
                    const int runFirst = matrix->RunFirst[k];
                    sparse_refactor_run_complex(matrix, runFirst, width, k - runFirst, i);
                    i += runFirst + width - 1 - k;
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
            largest = std::max(largest, std::fabs(lu[i]) + std::fabs(sparse_im(elems[i])));
        double pivot = std::fabs(lu[diag]) + std::fabs(sparse_im(elems[diag]));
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
