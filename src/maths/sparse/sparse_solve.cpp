// Forward and back substitution with the factors, for A x = b and for the
// plain transpose Aᵀ x = b, real and complex.
//
// The right-hand side is permuted into the work vector by the forward
// substitution and the result permuted out by the back substitution, so
// right-hand side and solution may be the same array. Forward elimination skips rows whose value is still zero.
#include "maths/sparse/sparse_internal.h"

#include <algorithm>
#include <climits>
#include <cmath>

static void sparse_check_solve(SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("spsolve", matrix);
    SPARSE_CHECK("spsolve", matrix->Factored && !matrix->OrderingNeeded && matrix->TraversalReady,
                 "IS_FACTORED( Matrix )");
    // Factored in one mode and solved in the other: take the values again.
    if (matrix->LUComplex != matrix->Complex) {
        sparse_factors_to_elements(matrix);
        sparse_traversal_gather(matrix);
    }
}

// How many rows ahead of its column the forward substitution in column
// order takes the right-hand side: in a large circuit it lies beyond the
// caches, and a row taken only as its column comes would wait for memory.
constexpr int SPARSE_FORWARD_LEAD = 32;

// The forward substitution column after column, each column's value
// subtracted from the rows below. The right-hand side comes into the work
// vector a few rows ahead of the columns (and always before a column
// subtracts from its row), beside the chain of the columns rather than in
// a pass before them.
static void sparse_forward_in_order(int n, double* work, const double* rhs, const int* rowToExt, const double* lu,
                                    const int* rows, const int* start, const int* diagAt)
{
    int ready = std::min(n, 1 + SPARSE_FORWARD_LEAD);
    for (int k = 1; k <= ready; k++)
        work[k] = rhs[rowToExt[k]];
    // In a chain each unknown waits for the one before it: the value just
    // formed for the neighbouring row stays in a register instead of going
    // through memory on that path (the same value, read earlier).
    double next = n >= 1 ? work[1] : 0.0;
    for (int k = 1; k <= n; k++) {
        double t = next;
        if (ready < n) {
            ready++;
            work[ready] = rhs[rowToExt[ready]];
        }
        next = k < n ? work[k + 1] : 0.0;
        if (t != 0.0) {
            int d = diagAt[k];
            t *= lu[d];
            work[k] = t;
            for (int j = d + 1, stop = start[k + 1]; j < stop; j++) {
                const int row = rows[j];
                while (ready < row) {
                    ready++;
                    work[ready] = rhs[rowToExt[ready]];
                }
                const double value = work[row] - t * lu[j];
                work[row] = value;
                if (row == k + 1)
                    next = value;
            }
        }
    }
}

namespace {

// What the back substitution learns of the unknowns it finishes when it
// also tells which moved (see sparse_solve_watching).
struct SparseMoveWatch {
    const double* before;
    const unsigned char* classes;
    const double* absolute;
    double reltol;
    int first;
};

// A finished unknown against its value before: the smallest number that
// moved is kept. A move within the absolute tolerance passes without the
// product of the relative part (a sum with a non-negative term rounds to
// no less, and a product of tiny values is slow); a NaN counts as moved.
template <bool Watch> inline void sparse_watch(SparseMoveWatch& watch, int number, double now)
{
    if constexpr (Watch) {
        const unsigned char cls = watch.classes[number];
        const double before = watch.before[number];
        const double change = std::fabs(now - before);
        if (cls && !(change <= watch.absolute[cls])
            && !(change <= watch.reltol * std::max(std::fabs(now), std::fabs(before)) + watch.absolute[cls])
            && number < watch.first)
            watch.first = number;
    } else {
        (void)watch;
        (void)number;
        (void)now;
    }
}

template <bool Watch>
void sparse_solve_real(SparseMatrix* matrix, const double* rhs, double* solution, SparseMoveWatch& watch)
{
    const int n = matrix->Size;
    double* work = matrix->WorkVector;
    const double* lu = matrix->LUValues;
    const int* rows = matrix->ColElemRows;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* upperAt = matrix->RowUpperIndex;
    const int* upperCols = matrix->RowUpperCols;
    const int* upperStart = matrix->RowUpperStart;
    if (matrix->ForwardInterleaved) {
        for (int k = 1; k <= n; k++)
            work[k] = rhs[matrix->RowIntToExt[k]];
        // Each row takes, in column order, the products the columns before
        // it would have subtracted from it, from the columns whose value
        // went on (not zero before its scaling); rows of one depth do not
        // wait for each other.
        const int* order = matrix->ForwardOrder;
        const int* lowerStart = matrix->LowerStart;
        const int* lowerAt = matrix->LowerIndex;
        const int* lowerCols = matrix->LowerCols;
        unsigned char* passed = matrix->ForwardPassed;
        for (int p = 0; p < n; p++) {
            const int k = order[p];
            double t = work[k];
            for (int j = lowerStart[k], stop = lowerStart[k + 1]; j < stop; j++) {
                const int col = lowerCols[j];
                if (passed[col])
                    t = t - work[col] * lu[lowerAt[j]];
            }
            passed[k] = t != 0.0;
            work[k] = t != 0.0 ? t * lu[diagAt[k]] : t;
        }
    } else {
        sparse_forward_in_order(n, work, rhs, matrix->RowIntToExt, lu, rows, start, diagAt);
    }
    // Each unknown goes out as it is finished: the back substitution reads
    // only the work vector, and the right-hand side was all read before.
    const int* colToExt = matrix->ColIntToExt;
    if (matrix->BackInterleaved) {
        // Rows of one depth do not wait for each other: the chains overlap.
        const int* order = matrix->BackOrder;
        for (int p = 0; p < n; p++) {
            const int k = order[p];
            double t = work[k];
            for (int j = upperStart[k], stop = upperStart[k + 1]; j < stop; j++)
                t -= lu[upperAt[j]] * work[upperCols[j]];
            work[k] = t;
            const int number = colToExt[k];
            solution[number] = t;
            sparse_watch<Watch>(watch, number, t);
        }
        return;
    }
    double previous = 0.0;
    for (int k = n; k >= 1; k--) {
        double t = work[k];
        for (int j = upperStart[k], stop = upperStart[k + 1]; j < stop; j++) {
            const int col = upperCols[j];
            t -= lu[upperAt[j]] * (col == k + 1 ? previous : work[col]);
        }
        work[k] = t;
        const int number = colToExt[k];
        solution[number] = t;
        sparse_watch<Watch>(watch, number, t);
        previous = t;
    }
}


} // namespace

void sparse_solve(SparseMatrix* matrix, const double* rhs, double* solution, const double* irhs,
                  double* isolution)
{
    sparse_check_solve(matrix);
    if (matrix->Complex) {
        sparse_solve_complex(matrix, rhs, solution, irhs, isolution);
        return;
    }
    SparseMoveWatch none {};
    sparse_solve_real<false>(matrix, rhs, solution, none);
}

int sparse_solve_watching(SparseMatrix* matrix, const double* rhs, double* solution, const SparseMoveTest* test)
{
    sparse_check_solve(matrix);
    if (matrix->Complex || test->end != matrix->Size + 1 || test->before == solution) {
        sparse_solve(matrix, rhs, solution, nullptr, nullptr);
        return -1;
    }
    SparseMoveWatch watch { test->before, test->classes, test->absolute, test->reltol, INT_MAX };
    sparse_solve_real<true>(matrix, rhs, solution, watch);
    return watch.first == INT_MAX ? 0 : watch.first;
}

void sparse_solve_complex(SparseMatrix* matrix, const double* rhs, double* solution, const double* irhs,
                          double* isolution)
{
    sparse_check_solve(matrix);
    const int n = matrix->Size;
    double* work = matrix->WorkVector;
    const double* lu = matrix->LUValues;
    const int* rows = matrix->ColElemRows;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* upperAt = matrix->RowUpperIndex;
    const int* upperCols = matrix->RowUpperCols;
    const int* upperStart = matrix->RowUpperStart;

    for (int k = 1; k <= n; k++) {
        int e = matrix->RowIntToExt[k];
        work[2 * k] = rhs[e];
        work[2 * k + 1] = irhs[e];
    }
    // The neighbouring row's value rides in registers, as in the real solve.
    double nextR = n >= 1 ? work[2] : 0.0;
    double nextI = n >= 1 ? work[3] : 0.0;
    for (int k = 1; k <= n; k++) {
        double tr = nextR;
        double ti = nextI;
        nextR = k < n ? work[2 * k + 2] : 0.0;
        nextI = k < n ? work[2 * k + 3] : 0.0;
        if (tr == 0.0 && ti == 0.0)
            continue;
        int d = diagAt[k];
        const double* p = lu + 2 * d;
        double re = tr * p[0] - ti * p[1];
        double im = tr * p[1] + ti * p[0];
        work[2 * k] = re;
        work[2 * k + 1] = im;
        for (int j = d + 1, stop = start[k + 1]; j < stop; j++) {
            const double* l = lu + 2 * j;
            const int row = rows[j];
            double* w = work + 2 * row;
            const double wr = w[0] - (re * l[0] - im * l[1]);
            const double wi = w[1] - (re * l[1] + im * l[0]);
            w[0] = wr;
            w[1] = wi;
            if (row == k + 1) {
                nextR = wr;
                nextI = wi;
            }
        }
    }
    double previousR = 0.0;
    double previousI = 0.0;
    for (int k = n; k >= 1; k--) {
        double tr = work[2 * k];
        double ti = work[2 * k + 1];
        for (int j = upperStart[k], stop = upperStart[k + 1]; j < stop; j++) {
            const double* u = lu + 2 * upperAt[j];
            const int col = upperCols[j];
            const double xr = col == k + 1 ? previousR : work[2 * col];
            const double xi = col == k + 1 ? previousI : work[2 * col + 1];
            tr -= u[0] * xr - u[1] * xi;
            ti -= u[0] * xi + u[1] * xr;
        }
        work[2 * k] = tr;
        work[2 * k + 1] = ti;
        previousR = tr;
        previousI = ti;
    }
    for (int k = 1; k <= n; k++) {
        int e = matrix->ColIntToExt[k];
        solution[e] = work[2 * k];
        isolution[e] = work[2 * k + 1];
    }
}

void sparse_solve_transposed(SparseMatrix* matrix, const double* rhs, double* solution, const double* irhs,
                             double* isolution)
{
    sparse_check_solve(matrix);
    if (matrix->Complex) {
        sparse_solve_transposed_complex(matrix, rhs, solution, irhs, isolution);
        return;
    }
    const int n = matrix->Size;
    double* work = matrix->WorkVector;
    const double* lu = matrix->LUValues;
    const int* rows = matrix->ColElemRows;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* upperAt = matrix->RowUpperIndex;
    const int* upperCols = matrix->RowUpperCols;
    const int* upperStart = matrix->RowUpperStart;

    for (int k = 1; k <= n; k++)
        work[k] = rhs[matrix->ColIntToExt[k]];
    for (int k = 1; k <= n; k++) {
        double t = work[k];
        if (t == 0.0)
            continue;
        for (int j = upperStart[k], stop = upperStart[k + 1]; j < stop; j++)
            work[upperCols[j]] -= t * lu[upperAt[j]];
    }
    for (int k = n; k >= 1; k--) {
        double t = work[k];
        int d = diagAt[k];
        for (int j = d + 1, stop = start[k + 1]; j < stop; j++)
            t -= work[rows[j]] * lu[j];
        work[k] = t * lu[d];
    }
    for (int k = 1; k <= n; k++)
        solution[matrix->RowIntToExt[k]] = work[k];
}

void sparse_solve_transposed_complex(SparseMatrix* matrix, const double* rhs, double* solution,
                                     const double* irhs, double* isolution)
{
    sparse_check_solve(matrix);
    const int n = matrix->Size;
    double* work = matrix->WorkVector;
    const double* lu = matrix->LUValues;
    const int* rows = matrix->ColElemRows;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* upperAt = matrix->RowUpperIndex;
    const int* upperCols = matrix->RowUpperCols;
    const int* upperStart = matrix->RowUpperStart;

    for (int k = 1; k <= n; k++) {
        int e = matrix->ColIntToExt[k];
        work[2 * k] = rhs[e];
        work[2 * k + 1] = irhs[e];
    }
    for (int k = 1; k <= n; k++) {
        double tr = work[2 * k];
        double ti = work[2 * k + 1];
        if (tr == 0.0 && ti == 0.0)
            continue;
        for (int j = upperStart[k], stop = upperStart[k + 1]; j < stop; j++) {
            const double* u = lu + 2 * upperAt[j];
            double* w = work + 2 * upperCols[j];
            w[0] -= tr * u[0] - ti * u[1];
            w[1] -= tr * u[1] + ti * u[0];
        }
    }
    for (int k = n; k >= 1; k--) {
        double tr = work[2 * k];
        double ti = work[2 * k + 1];
        int d = diagAt[k];
        for (int j = d + 1, stop = start[k + 1]; j < stop; j++) {
            const double* l = lu + 2 * j;
            const double* w = work + 2 * rows[j];
            tr -= w[0] * l[0] - w[1] * l[1];
            ti -= w[0] * l[1] + w[1] * l[0];
        }
        const double* p = lu + 2 * d;
        work[2 * k] = tr * p[0] - ti * p[1];
        work[2 * k + 1] = tr * p[1] + ti * p[0];
    }
    for (int k = 1; k <= n; k++) {
        int e = matrix->RowIntToExt[k];
        solution[e] = work[2 * k];
        isolution[e] = work[2 * k + 1];
    }
}
