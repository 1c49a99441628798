// The real refactorisation down a fixed elimination list.
//
// Once the order and the fill-ins stand, every product a refactorisation
// forms goes to an entry known in advance: entry i above the diagonal of
// column c (row k) becomes a factor of U and subtracts its multiple of the
// part of column k below the diagonal from the entries of column c in those
// rows. The list holds, entry after entry in column order, the place of the
// row's pivot, the end of its column and the places in LUValues of those
// targets, so the refactorisation runs down LUValues and the list with no
// work vector, slot table, row numbers or search for its way. Each
// column takes its earlier rows in increasing order, as the column loops
// do: every entry receives the same products and differences in the same
// order, and the factors are those of the column loops bit for bit, at a
// pivot that turns zero as well.
//
// The list costs an index per product: it is made only for matrices whose
// elimination forms few products per entry (circuit matrices, chains and
// ladders), where finding the way is most of a column loop's work. Dense
// parts (runs, groups) keep the column loops, which take them in vector
// registers.
#include "maths/sparse/sparse_internal.h"

#include "circuit/util/memory.h"

#include <algorithm>

namespace {

// Products per traversal entry above which the list is not made.
constexpr long SPARSE_FLAT_PRODUCTS_PER_ENTRY = 4;

// The products of the refactorisation, or -1 when some column takes a run.
long sparse_flat_products(const SparseMatrix* matrix)
{
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* rows = matrix->ColElemRows;
    long products = 0;
    for (int col = 1, n = matrix->Size; col <= n; col++) {
        if (matrix->RunWidth[matrix->RunFirst[col]] > 1 || matrix->RealPair[col] >= 2)
            return -1;
        for (int i = start[col]; i < diagAt[col]; i++) {
            const int k = rows[i];
            products += start[k + 1] - diagAt[k] - 1;
        }
    }
    return products;
}

// Columns per depth on average from which the columns go by depth: fewer
// and the chains are too few to overlap.
constexpr int SPARSE_FLAT_COLUMNS_PER_DEPTH = 4;

// order, n entries: the indices 1 .. n by depth[index], in index order
// within one depth, when there are at least SPARSE_FLAT_COLUMNS_PER_DEPTH
// per depth of the deepest + 1; count has deepest + 2 entries of scratch.
bool sparse_order_by_depth(const int* depth, int n, int deepest, int* order, int* count)
{
    if (static_cast<long>(deepest + 1) * SPARSE_FLAT_COLUMNS_PER_DEPTH > n)
        return false;
    std::fill(count, count + deepest + 2, 0);
    for (int k = 1; k <= n; k++)
        count[depth[k] + 1]++;
    for (int d = 1; d <= deepest + 1; d++)
        count[d] += count[d - 1];
    for (int k = 1; k <= n; k++)
        order[count[depth[k]]++] = k;
    return true;
}

// The order by depth (see FlatOrder), when the columns are that many per
// depth; each column's first list entry is set by sparse_flat_build. Uses
// RowSlot as scratch.
void sparse_flat_order(SparseMatrix* matrix)
{
    matrix->FlatInterleaved = false;
    const int n = matrix->Size;
    if (n + 1 > matrix->FlatOrderCapacity || !matrix->FlatOrder) {
        mem_release(matrix->FlatOrder);
        mem_release(matrix->FlatColumnTargets);
        matrix->FlatOrder = mem_alloc_array<int>(static_cast<size_t>(n + 1));
        matrix->FlatColumnTargets = mem_alloc_array<int>(static_cast<size_t>(n + 1));
        matrix->FlatOrderCapacity = n + 1;
    }
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* rows = matrix->ColElemRows;
    // A column's depth: one more than the deepest column it reads (the
    // rows of its entries above the diagonal), 0 without any.
    int* depth = matrix->RowSlot;
    int deepest = 0;
    for (int col = 1; col <= n; col++) {
        int d = 0;
        for (int i = start[col]; i < diagAt[col]; i++)
            d = std::max(d, depth[rows[i]] + 1);
        depth[col] = d;
        deepest = std::max(deepest, d);
    }
    // The build sets FlatColumnTargets after the count is done with it.
    matrix->FlatInterleaved = sparse_order_by_depth(depth, n, deepest, matrix->FlatOrder, matrix->FlatColumnTargets);
}

// The rows of the entries left of the diagonals and the forward order by
// depth (see LowerStart), when the rows are enough per depth.
void sparse_forward_order(SparseMatrix* matrix)
{
    matrix->ForwardInterleaved = false;
    const int n = matrix->Size;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    long lower = 0;
    for (int col = 1; col <= n; col++)
        lower += start[col + 1] - diagAt[col] - 1;
    // Every array is made for capacity entries (the order twice that), so
    // that the one capacity covers the rows and the entries.
    if (lower + n + 2 > matrix->LowerCapacity || !matrix->LowerIndex) {
        for (void* old : { static_cast<void*>(matrix->LowerIndex), static_cast<void*>(matrix->LowerCols),
                           static_cast<void*>(matrix->LowerStart), static_cast<void*>(matrix->ForwardOrder),
                           static_cast<void*>(matrix->ForwardPassed) })
            mem_release(old);
        const auto capacity = static_cast<size_t>(lower + n + 2);
        matrix->LowerIndex = mem_alloc_array<int>(capacity);
        matrix->LowerCols = mem_alloc_array<int>(capacity);
        matrix->LowerStart = mem_alloc_array<int>(capacity);
        matrix->ForwardOrder = mem_alloc_array<int>(2 * capacity);
        matrix->ForwardPassed = mem_alloc_array<unsigned char>(capacity);
        matrix->LowerCapacity = static_cast<long>(capacity);
    }
    const int* lowerStart = matrix->LowerStart;
    sparse_entries_by_row(matrix, true, matrix->LowerStart, matrix->LowerIndex, matrix->LowerCols);
    // A row's depth: one more than the deepest row it takes from.
    int* depth = matrix->RowSlot;
    int deepest = 0;
    for (int k = 1; k <= n; k++) {
        int d = 0;
        for (int j = lowerStart[k]; j < lowerStart[k + 1]; j++)
            d = std::max(d, depth[matrix->LowerCols[j]] + 1);
        depth[k] = d;
        deepest = std::max(deepest, d);
    }
    int* count = matrix->ForwardOrder + (n + 1);
    matrix->ForwardInterleaved = sparse_order_by_depth(depth, n, deepest, matrix->ForwardOrder, count);
}

} // namespace

void sparse_back_order(SparseMatrix* matrix)
{
    matrix->BackInterleaved = false;
    const int n = matrix->Size;
    if (n + 1 > matrix->BackOrderCapacity || !matrix->BackOrder) {
        mem_release(matrix->BackOrder);
        matrix->BackOrder = mem_alloc_array<int>(static_cast<size_t>(2 * (n + 1)));
        matrix->BackOrderCapacity = n + 1;
    }
    const int* upperStart = matrix->RowUpperStart;
    const int* upperCols = matrix->RowUpperCols;
    // A row's depth: one more than the deepest row it reads (the columns of
    // its U entries, all after it), 0 without any.
    int* depth = matrix->RowSlot;
    int deepest = 0;
    for (int k = n; k >= 1; k--) {
        int d = 0;
        for (int j = upperStart[k]; j < upperStart[k + 1]; j++)
            d = std::max(d, depth[upperCols[j]] + 1);
        depth[k] = d;
        deepest = std::max(deepest, d);
    }
    int* count = matrix->BackOrder + (n + 1);
    matrix->BackInterleaved = sparse_order_by_depth(depth, n, deepest, matrix->BackOrder, count);
    sparse_forward_order(matrix);
}

void sparse_flat_build(SparseMatrix* matrix)
{
    matrix->FlatReady = false;
    matrix->FlatInterleaved = false;
    if (matrix->FlatDeclined || !matrix->TraversalReady)
        return;
    const int n = matrix->Size;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* rows = matrix->ColElemRows;
    const long entries = start[n + 1];
    const long products = sparse_flat_products(matrix);
    if (products < 0 || products > SPARSE_FLAT_PRODUCTS_PER_ENTRY * entries)
        return;
    // Each entry above a diagonal heads its targets with the place of its
    // row's pivot and the end of that pivot's column.
    long listed = products;
    for (int col = 1; col <= n; col++)
        listed += 2 * (diagAt[col] - start[col]);
    if (listed > matrix->FlatCapacity || !matrix->FlatTargets) {
        mem_release(matrix->FlatTargets);
        matrix->FlatTargets = mem_alloc_array<int>(listed > 0 ? listed : 1);
        matrix->FlatCapacity = listed;
    }
    sparse_flat_order(matrix);
    int* slot = matrix->RowSlot;  // scratch until a refactorisation
    int* to = matrix->FlatTargets;
    for (int col = 1; col <= n; col++) {
        if (matrix->FlatInterleaved)
            matrix->FlatColumnTargets[col] = static_cast<int>(to - matrix->FlatTargets);
        const int first = start[col];
        const int end = start[col + 1];
        for (int i = first; i < end; i++)
            slot[rows[i]] = i;
        for (int i = first; i < diagAt[col]; i++) {
            const int k = rows[i];
            *to++ = diagAt[k];
            *to++ = start[k + 1];
            for (int j = diagAt[k] + 1, stop = start[k + 1]; j < stop; j++) {
                const int target = slot[rows[j]];
                // The ordering made every fill-in: a target outside the
                // column would be a structure the list cannot describe.
                if (target < first || target >= end || rows[target] != rows[j]) {
                    matrix->FlatInterleaved = false;
                    return;
                }
                *to++ = target;
            }
        }
    }
    matrix->FlatReady = true;
}

namespace {

// Column col's values from the kept loads (see LoadOf), diagonal added to
// the pivot as the take adds it.
inline void sparse_flat_take_column(
    double* lu, const double* kept, const int* loadOf, const int* start, const int* diagAt, int col, double diagonal)
{
#pragma GCC unroll 4
    for (int i = start[col], end = start[col + 1]; i < end; i++)
        lu[i] = kept[loadOf[i]];
    if (diagonal != 0.0)
        lu[diagAt[col]] += diagonal;
}

// Column col's products and differences down the list from to on, which it
// leaves past the column: the pivot before its reciprocal is taken. Chained,
// the reciprocal pivot of column col - 1 (its pivot at previousDiag) comes
// in a register.
template <bool Chained>
inline double sparse_flat_column(
    double* lu, const int* start, const int* diagAt, int col, const int*& to, int previousDiag, double previousReciprocal)
{
    const int diag = diagAt[col];
    double pivot = lu[diag];
    for (int i = start[col]; i < diag; i++) {
        const int kDiag = to[0];
        const int stop = to[1];
        to += 2;
        const double u = lu[i] * (Chained && kDiag == previousDiag ? previousReciprocal : lu[kDiag]);
        lu[i] = u;
        for (int j = kDiag + 1; j < stop; j++) {
            const int target = *to++;
            const double value = lu[target] - u * lu[j];
            lu[target] = value;
            if (target == diag)
                pivot = value;
        }
    }
    return pivot;
}

} // namespace

void sparse_flat_take_columns(SparseMatrix* matrix, int from, double diagonal)
{
    double* lu = matrix->LUValues;
    const double* kept = matrix->KeptLoads;
    const int* loadOf = matrix->LoadOf;
    const int n = matrix->Size;
#pragma GCC unroll 4
    for (int i = matrix->ColStart[from], end = matrix->ColStart[n + 1]; i < end; i++)
        lu[i] = kept[loadOf[i]];
    if (diagonal == 0.0)
        return;
    const int* diagAt = matrix->ColDiagAt;
    for (int col = from; col <= n; col++)
        lu[diagAt[col]] += diagonal;
}

int sparse_flat_refactor_real(SparseMatrix* matrix, const double* kept, double diagonal)
{
    double* lu = matrix->LUValues;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* loadOf = matrix->LoadOf;
    const int* to = matrix->FlatTargets;
    // Along a chain each column's pivot waits for the one before: the last
    // reciprocal pivot and the pivot being formed stay in registers instead
    // of going through memory on that path (the same values, read earlier).
    double previousReciprocal = 0.0;
    int previousDiag = -1;
    for (int col = 1, n = matrix->Size; col <= n; col++) {
        if (kept)
            sparse_flat_take_column(lu, kept, loadOf, start, diagAt, col, diagonal);
        const double pivot = sparse_flat_column<true>(lu, start, diagAt, col, to, previousDiag, previousReciprocal);
        if (pivot == 0.0)
            return col;
        previousReciprocal = 1.0 / pivot;
        previousDiag = diagAt[col];
        lu[previousDiag] = previousReciprocal;
    }
    return 0;
}

int sparse_flat_refactor_interleaved(SparseMatrix* matrix, const double* kept, double diagonal)
{
    double* lu = matrix->LUValues;
    const int* start = matrix->ColStart;
    const int* diagAt = matrix->ColDiagAt;
    const int* loadOf = matrix->LoadOf;
    const int* order = matrix->FlatOrder;
    const int* firstTarget = matrix->FlatColumnTargets;
    int failed = 0;
    for (int p = 0, n = matrix->Size; p < n; p++) {
        const int col = order[p];
        const int* to = matrix->FlatTargets + firstTarget[col];
        if (kept)
            sparse_flat_take_column(lu, kept, loadOf, start, diagAt, col, diagonal);
        const double pivot = sparse_flat_column<false>(lu, start, diagAt, col, to, -1, 0.0);
        if (pivot == 0.0)
            failed = col;
        lu[diagAt[col]] = 1.0 / pivot;
    }
    return failed;
}
