// Ordering with factorisation (sparse_pivot_factor).
//
// sparse_pivot_factor first tries the order it chose before, step by step,
// eliminating in the sorted lists, and reorders only from the first step
// whose diagonal fails the relative threshold (partial reordering); a
// matrix that was never ordered, or got a new element, is ordered from the
// first step. The ordering itself runs on the active arrays of
// sparse_active.cpp, which follow the structure and the Markowitz counts at
// every step and bring values up to date only where a search reads them;
// sparse_eliminate.cpp makes each step. (Fill-ins in the kept order are not
// expected: that order's structure is closed under its elimination; the
// Markowitz counts are formed afresh where the reordering starts.)
#include "maths/sparse/sparse_internal.h"

#include "circuit/util/memory.h"

#include <algorithm>

// Creates the fill-in at internal (row, col) in sorted lists: behind
// `above` in its column, and in its row behind the last element left of
// col, searched from `left`.
static SparseNode* sparse_create_fillin(SparseMatrix* matrix, int row, int col, SparseNode* above,
                                           SparseNode* left)
{
    SparseNode* e = sparse_create_element(matrix, row, col, above, true);
    while (left->RowNext && left->RowNext->Col < col)
        left = left->RowNext;
    e->RowNext = left->RowNext;
    left->RowNext = e;
    return e;
}

static void sparse_record_singular(SparseMatrix* matrix, int row, int col)
{
    matrix->SingularAtRow = matrix->RowIntToExt[row];
    matrix->SingularAtCol = matrix->ColIntToExt[col];
    matrix->ErrorState = ERR_SINGULAR;
}

// The element of (row, col) below `cursor` in a column (the caller walks
// rows in increasing order), created as a fill-in when absent.
static SparseNode* sparse_target_below(SparseMatrix* matrix, SparseNode*& cursor, int row, int col)
{
    while (cursor->ColNext && cursor->ColNext->Row < row)
        cursor = cursor->ColNext;
    SparseNode* target = cursor->ColNext;
    if (!target || target->Row != row)
        target = sparse_create_fillin(matrix, row, col, cursor, matrix->Scratch[row]);
    matrix->Scratch[row] = target;
    cursor = target;
    return target;
}

// --- elimination in the kept order (sorted lists) ---

static inline void sparse_update_target(SparseElement* target, const SparseElement* upper,
                                        const SparseElement* lower, bool complex)
{
    if (complex) {
        target->Re -= upper->Re * lower->Re - sparse_im(upper) * sparse_im(lower);
        sparse_im(target) -= upper->Re * sparse_im(lower) + sparse_im(upper) * lower->Re;
    } else {
        target->Re -= upper->Re * lower->Re;
    }
}


static void sparse_eliminate_sorted(SparseMatrix* matrix, SparseNode* pivot)
{
    if (sparse_magnitude(pivot) == 0.0) {
        sparse_record_singular(matrix, pivot->Row, pivot->Row);
        return;
    }
    bool complex = matrix->Complex;
    SparseElement* p = pivot->Val;
    if (complex)
        sparse_complex_reciprocal(p->Re, sparse_im(p), &p->Re, &sparse_im(p));
    else
        p->Re = 1.0 / p->Re;
    // Scratch[row]: the element of that row reached last, from which its
    // row is searched for the place of a fill-in.
    for (SparseNode* lower = pivot->ColNext; lower; lower = lower->ColNext)
        matrix->Scratch[lower->Row] = lower;
    for (SparseNode* upper = pivot->RowNext; upper; upper = upper->RowNext) {
        SparseElement* u = upper->Val;
        if (complex) {
            double re = u->Re * p->Re - sparse_im(u) * sparse_im(p);
            sparse_im(u) = u->Re * sparse_im(p) + sparse_im(u) * p->Re;
            u->Re = re;
        } else {
            u->Re *= p->Re;
        }
        SparseNode* cursor = upper;
        for (SparseNode* lower = pivot->ColNext; lower; lower = lower->ColNext) {
            SparseNode* target = sparse_target_below(matrix, cursor, lower->Row, upper->Col);
            sparse_update_target(target->Val, u, lower->Val, complex);
        }
    }
}

static double sparse_largest_below(const SparseNode* e)
{
    double largest = 0.0;
    for (e = e->ColNext; e; e = e->ColNext)
        largest = std::max(largest, sparse_magnitude(e));
    return largest;
}

ErrorCode sparse_pivot_factor(SparseMatrix* matrix, double relThreshold, double absThreshold)
{
    SPARSE_CHECK_MATRIX("spfactor", matrix);
    SPARSE_CHECK("spfactor", matrix->ErrorState >= 0 && matrix->ErrorState <= 100, "IS_VALID( Matrix )");
    SPARSE_CHECK("spfactor", !matrix->Factored, "NOT Matrix->Factored");
    matrix->ErrorState = ERR_OK;
    matrix->LoadsKept = false;
    if (relThreshold > 0.0 && relThreshold <= 1.0)
        matrix->RelPivotTol = relThreshold;
    if (absThreshold >= 0.0)
        matrix->AbsPivotTol = absThreshold;

    sparse_build_row_lists(matrix);
    sparse_make_work_vectors(matrix);
    const int size = matrix->Size;

    // The kept order usually passes at every step: then the factorisation
    // is a refactorisation over the contiguous arrays.
    if (sparse_refactor_checked_real(matrix))
        return matrix->ErrorState;

    int step = 1;
    if (matrix->OrderingNeeded)
        matrix->ValuePivots = 0;
    if (!matrix->OrderingNeeded) {
        // Keep the existing order as long as its pivots pass.
        for (; step <= size; step++) {
            SparseNode* pivot = matrix->DiagElems[step];
            if (!pivot || !(matrix->RelPivotTol * sparse_largest_below(pivot) < sparse_magnitude(pivot)))
                break;
            sparse_eliminate_sorted(matrix, pivot);
            if (sparse_error_is_fatal(matrix->ErrorState))
                return matrix->ErrorState;
        }
    }

    const bool ordered = step <= size;
    if (ordered) {
        sparse_drop_traversal(matrix);
        sparse_active_begin(matrix, step);
        sparse_count_markowitz(matrix, step);
        sparse_tree_build(matrix, step);
        for (; step <= size; step++) {
            SparseNode* pivot = sparse_search_pivot(matrix, step);
            if (!pivot) {
                sparse_record_singular(matrix, step, step);
                break;
            }
            sparse_exchange(matrix, pivot, step);
            sparse_active_eliminate(matrix, step);
            if (sparse_error_is_fatal(matrix->ErrorState))
                break;
            sparse_tree_set(matrix, step, INT_MAX);
        }
        sparse_active_end(matrix);
        if (sparse_error_is_fatal(matrix->ErrorState)) {
            // The order is half made: the next factorisation starts over.
            matrix->OrderingNeeded = true;
            sparse_drop_traversal(matrix);
            return matrix->ErrorState;
        }
    }

    matrix->OrderingNeeded = false;
    matrix->Factored = true;
    // The elimination left the factors in the elements.
    matrix->FactorsInLUOnly = false;
    matrix->ElementsCleared = 0;
    // An ordering's end leaves a complete traversal with its values taken.
    if (!matrix->TraversalReady) {
        sparse_build_traversal(matrix);
        sparse_traversal_gather(matrix);
    } else if (!ordered) {
        sparse_traversal_gather(matrix);
    }
    return matrix->ErrorState;
}
