// Markowitz counts and the pivot searches of the ordering.
//
// The searches walk the diagonal positions in a fixed order: the step's
// own diagonal first, then the positions from Size downward. Rather than
// reading every product on the way, the walks ask a minimum tree over the
// products for the next position below the current one whose product can
// matter (under the bound of the search), so large meshes do not rescan all
// products at every step while the visiting order, and so every choice,
// tie and early exit, stays that of the plain walk.
#include "maths/sparse/sparse_internal.h"

#include <algorithm>
#include <utility>
#include <vector>

// --- the product tree ---

void sparse_tree_build(SparseMatrix* matrix, int firstStep)
{
    int leaves = matrix->TreeLeaves;
    int* tree = matrix->ProductTree;
    for (int i = 0; i < leaves; i++)
        tree[leaves + i] = (i >= firstStep && i <= matrix->Size) ? matrix->MarkowitzProduct[i] : INT_MAX;
    for (int i = leaves - 1; i >= 1; i--)
        tree[i] = std::min(tree[2 * i], tree[2 * i + 1]);
}

void sparse_tree_set(SparseMatrix* matrix, int position, int value)
{
    int* tree = matrix->ProductTree;
    int i = matrix->TreeLeaves + position;
    tree[i] = value;
    for (i >>= 1; i >= 1; i >>= 1) {
        int smaller = std::min(tree[2 * i], tree[2 * i + 1]);
        if (tree[i] == smaller)
            break;
        tree[i] = smaller;
    }
}

int sparse_tree_previous_below(const SparseMatrix* matrix, int below, int lowest, int bound)
{
    if (below <= lowest)
        return lowest - 1;
    const int* tree = matrix->ProductTree;
    int leaves = matrix->TreeLeaves;
    int i = leaves + below - 1;
    if (tree[i] >= bound) {
        // Climb until a left sibling holds a value under the bound.
        for (;;) {
            while (!(i & 1))
                i >>= 1;
            if (i == 1)
                return lowest - 1;
            i--;
            if (tree[i] < bound)
                break;
        }
        // Descend to its rightmost leaf under the bound.
        while (i < leaves) {
            i = 2 * i + 1;
            if (tree[i] >= bound)
                i--;
        }
    }
    int position = i - leaves;
    return position >= lowest ? position : lowest - 1;
}

// --- walks of the active part ---

// The first active element met in a column (row): the searches ask it only
// where a count of 0 says there is exactly one.
static SparseNode* sparse_one_active_in_col(SparseMatrix* matrix, int col, int step)
{
    const int* posOf = matrix->Active->rowPosOf.data();
    const SparseActiveCol& column = matrix->Active->cols[col];
    for (size_t j = 0, count = column.ids.size(); j < count; j++)
        if (posOf[column.ids[j]] >= step)
            return column.entries[j].element;
    return nullptr;
}

static SparseNode* sparse_one_active_in_row(SparseMatrix* matrix, int row, int step)
{
    SparseNode* found = nullptr;
    sparse_each_in_row(matrix, row, step, [&](const SparseRowEntry& entry, int) {
        if (!found)
            found = entry.element;
    });
    return found;
}

void sparse_count_markowitz(SparseMatrix* matrix, int step)
{
    int size = matrix->Size;
    const int* posOf = matrix->Active->rowPosOf.data();
    for (int i = step; i <= size; i++) {
        int count = -1;
        sparse_each_in_row(matrix, i, step, [&](const SparseRowEntry&, int) { count++; });
        matrix->MarkowitzRowCount[i] = count;
        count = -1;
        for (int id : matrix->Active->cols[i].ids)
            if (posOf[id] >= step)
                count++;
        matrix->MarkowitzColCount[i] = count;
    }
    matrix->SingletonCount = 0;
    for (int i = step; i <= size; i++) {
        int product = sparse_form_product(matrix->MarkowitzRowCount[i], matrix->MarkowitzColCount[i]);
        matrix->MarkowitzProduct[i] = product;
        if (product == 0)
            matrix->SingletonCount++;
    }
}

// The magnitude of an element and the largest magnitude of the other
// active elements of its column, the column brought up to date first.
struct SparseColumnStats {
    double magnitude;
    double largestOther;
};

static SparseColumnStats sparse_column_stats(SparseMatrix* matrix, const SparseNode* element, int step)
{
    const int col = sparse_col_of(matrix, element);
    sparse_active_refresh(matrix, col, step);
    SparseColumnStats stats{0.0, 0.0};
    for (const SparseColEntry& entry : matrix->Active->cols[col].entries) {
        double magnitude = sparse_entry_magnitude(entry);
        if (entry.element == element)
            stats.magnitude = magnitude;
        else
            stats.largestOther = std::max(stats.largestOther, magnitude);
    }
    return stats;
}

double sparse_largest_in_col_except(SparseMatrix* matrix, const SparseNode* element, int step)
{
    return sparse_column_stats(matrix, element, step).largestOther;
}

static bool sparse_acceptable(SparseMatrix* matrix, const SparseNode* e, int step)
{
    SparseColumnStats stats = sparse_column_stats(matrix, e, step);
    return stats.magnitude > matrix->AbsPivotTol && stats.magnitude > matrix->RelPivotTol * stats.largestOther;
}

// --- the searches ---

// The visiting order of the diagonal searches: the step itself (the copy
// of its product at Size + 1) first, then the positions from Size down to
// `last`, each only when its product is under the bound given for it.
struct SparseDiagonalWalk {
    SparseMatrix* matrix;
    int step;
    int last;
    int cursor;
    bool stepVisited;

    SparseDiagonalWalk(SparseMatrix* m, int s, int lastPosition)
        : matrix(m), step(s), last(lastPosition), cursor(m->Size + 1), stepVisited(false)
    {
    }

    // The next position whose product is below `bound`, or 0 at the end.
    int next(int bound)
    {
        if (!stepVisited) {
            stepVisited = true;
            if (matrix->MarkowitzProduct[step] < bound)
                return step;
        }
        int position = sparse_tree_previous_below(matrix, cursor, last, bound);
        if (position < last)
            return 0;
        cursor = position;
        return position;
    }
};

static SparseNode* sparse_search_singleton(SparseMatrix* matrix, int step)
{
    const int* product = matrix->MarkowitzProduct;
    int attempts = matrix->SingletonCount--;
    SparseDiagonalWalk walk(matrix, step, step);
    while (attempts-- > 0) {
        // The next product of exactly 0; negative ones are passed over.
        int position;
        do {
            position = walk.next(1);
        } while (position != 0 && product[position] != 0);
        if (position == 0)
            break;

        SparseNode* diagonal = matrix->DiagElems[position];
        if (diagonal) {
            if (sparse_acceptable(matrix, diagonal, step))
                return diagonal;
            continue;
        }
        if (matrix->MarkowitzColCount[position] == 0) {
            // A column count of 0: its one active element.
            SparseNode* inCol = sparse_one_active_in_col(matrix, position, step);
            if (!inCol)
                break;
            if (sparse_acceptable(matrix, inCol, step))
                return inCol;
            if (matrix->MarkowitzRowCount[position] == 0) {
                SparseNode* inRow = sparse_one_active_in_row(matrix, position, step);
                if (!inRow)
                    break;
                if (sparse_acceptable(matrix, inRow, step))
                    return inRow;
            }
            continue;
        }
        // A product of 0 with a column count that is not: the row's one.
        SparseNode* inRow = sparse_one_active_in_row(matrix, position, step);
        if (!inRow)
            break;
        if (sparse_acceptable(matrix, inRow, step))
            return inRow;
    }
    matrix->SingletonCount++;
    return nullptr;
}

// For a product-1 diagonal: its one other active element in the row and in
// the column lie symmetrically and neither is larger than the diagonal.
// In sorted lists the diagonal's row successor is the row's other element
// when that lies right of it, and its column successor the column's other
// element when that lies below; when neither link exists both are found
// by a search from the heads, and with one link only the test fails.
static bool sparse_quick_accepts(SparseMatrix* matrix, const SparseNode* diagonal, int position, int step,
                                 double magnitude)
{
    const SparseNode* otherInRow = nullptr;
    int otherCol = 0;
    sparse_each_in_row(matrix, position, step, [&](const SparseRowEntry& entry, int col) {
        if (entry.element != diagonal) {
            otherInRow = entry.element;
            otherCol = col;
        }
    });
    const int* posOf = matrix->Active->rowPosOf.data();
    const SparseNode* otherInCol = nullptr;
    int otherRow = 0;
    const SparseActiveCol& column = matrix->Active->cols[position];
    for (size_t j = 0, count = column.ids.size(); j < count; j++) {
        if (column.entries[j].element != diagonal && posOf[column.ids[j]] >= step) {
            otherInCol = column.entries[j].element;
            otherRow = posOf[column.ids[j]];
        }
    }
    if (!otherInRow || !otherInCol)
        return false;
    if ((otherCol > position) != (otherRow > position))
        return false;
    if (otherCol != otherRow)
        return false;
    return magnitude >= std::max(sparse_active_current_magnitude(matrix, otherInRow, step),
                                 sparse_active_current_magnitude(matrix, otherInCol, step));
}

static SparseNode* sparse_search_diag_quick(SparseMatrix* matrix, int step)
{
    int smallest = SPARSE_LARGEST_PRODUCT;
    SparseNode* chosen = nullptr;
    SparseDiagonalWalk walk(matrix, step, step);
    for (int position; (position = walk.next(smallest)) != 0;) {
        SparseNode* diagonal = matrix->DiagElems[position];
        if (!diagonal)
            continue;
        double magnitude = sparse_active_current_magnitude(matrix, diagonal, step);
        if (magnitude <= matrix->AbsPivotTol)
            continue;
        int product = matrix->MarkowitzProduct[position];
        if (product == 1 && sparse_quick_accepts(matrix, diagonal, position, step, magnitude))
            return diagonal;
        smallest = product;
        chosen = diagonal;
    }
    if (chosen) {
        SparseColumnStats stats = sparse_column_stats(matrix, chosen, step);
        if (stats.magnitude > matrix->RelPivotTol * stats.largestOther)
            return chosen;
    }
    return nullptr;
}

static SparseNode* sparse_search_diag(SparseMatrix* matrix, int step)
{
    int smallest = SPARSE_LARGEST_PRODUCT;
    SparseNode* chosen = nullptr;
    double smallestRatio = 0.0;
    long long ties = 0;
    SparseDiagonalWalk walk(matrix, step, step + 1);
    // Products equal to the smallest are ties, so the bound is one above.
    for (int position; (position = walk.next(smallest + 1)) != 0;) {
        SparseNode* diagonal = matrix->DiagElems[position];
        if (!diagonal)
            continue;
        SparseColumnStats stats = sparse_column_stats(matrix, diagonal, step);
        double magnitude = stats.magnitude;
        if (magnitude <= matrix->AbsPivotTol)
            continue;
        double largest = stats.largestOther;
        if (magnitude <= matrix->RelPivotTol * largest)
            continue;
        int product = matrix->MarkowitzProduct[position];
        double ratio = largest / magnitude;
        if (product < smallest) {
            smallest = product;
            chosen = diagonal;
            smallestRatio = ratio;
            ties = 0;
        } else {
            ties++;
            if (ratio < smallestRatio) {
                chosen = diagonal;
                smallestRatio = ratio;
            }
            if (ties >= static_cast<long long>(smallest) * SPARSE_TIES_MULTIPLIER)
                return chosen;
        }
    }
    return chosen;
}

// The active elements of a column sorted by row (the whole-submatrix
// search visits them in row order), into `sorted`.
struct SparseSortedEntry {
    int row;
    SparseNode* element;
    double magnitude;
};

static void sparse_sorted_active_col(SparseMatrix* matrix, int col, int step, std::vector<SparseSortedEntry>* sorted)
{
    sorted->clear();
    sparse_active_refresh(matrix, col, step);
    const int* posOf = matrix->Active->rowPosOf.data();
    const SparseActiveCol& column = matrix->Active->cols[col];
    for (size_t j = 0, count = column.ids.size(); j < count; j++)
        sorted->push_back({posOf[column.ids[j]], column.entries[j].element, sparse_entry_magnitude(column.entries[j])});
    std::sort(sorted->begin(), sorted->end(),
              [](const SparseSortedEntry& a, const SparseSortedEntry& b) { return a.row < b.row; });
}

static SparseNode* sparse_search_all(SparseMatrix* matrix, int step)
{
    int smallest = SPARSE_LARGEST_PRODUCT;
    SparseNode* chosen = nullptr;
    SparseNode* largestElement = nullptr;
    double largestMagnitude = 0.0;
    double smallestRatio = 0.0;
    long long ties = 0;
    std::vector<SparseSortedEntry> column;
    for (int col = step; col <= matrix->Size; col++) {
        sparse_sorted_active_col(matrix, col, step, &column);
        double largestInCol = 0.0;
        for (const SparseSortedEntry& entry : column)
            largestInCol = std::max(largestInCol, entry.magnitude);
        if (largestInCol == 0.0)
            continue;
        for (const SparseSortedEntry& entry : column) {
            int row = entry.row;
            SparseNode* e = entry.element;
            double magnitude = entry.magnitude;
            if (magnitude > largestMagnitude) {
                largestMagnitude = magnitude;
                largestElement = e;
            }
            int product = sparse_form_product(matrix->MarkowitzRowCount[row], matrix->MarkowitzColCount[col]);
            if (product > smallest || magnitude <= matrix->RelPivotTol * largestInCol ||
                magnitude <= matrix->AbsPivotTol)
                continue;
            double ratio = largestInCol / magnitude;
            if (product < smallest) {
                smallest = product;
                chosen = e;
                smallestRatio = ratio;
                ties = 0;
            } else {
                ties++;
                if (ratio < smallestRatio) {
                    chosen = e;
                    smallestRatio = ratio;
                }
                if (ties >= static_cast<long long>(smallest) * SPARSE_TIES_MULTIPLIER)
                    return chosen;
            }
        }
    }
    if (chosen)
        return chosen;
    if (largestElement)
        return largestElement;
    matrix->ErrorState = ERR_SINGULAR;
    return nullptr;
}

// A followed order whose diagonal fails takes the first of the next few
// diagonals that passes (the other equations of a mesh node) before it
// searches.
constexpr int SPARSE_FOLLOW_WINDOW = 3;

void sparse_follow_order(SparseMatrix* matrix, bool follow)
{
    SPARSE_CHECK_MATRIX("spfactor", matrix);
    matrix->FollowOrder = follow;
}

SparseNode* sparse_search_pivot(SparseMatrix* matrix, int step)
{
    if (matrix->FollowOrder) {
        const int last = std::min(step + SPARSE_FOLLOW_WINDOW, matrix->Size);
        for (int position = step; position <= last; position++) {
            SparseNode* diagonal = matrix->DiagElems[position];
            if (diagonal && sparse_acceptable(matrix, diagonal, step)) {
                // The singleton search would have counted it off.
                if (matrix->MarkowitzProduct[position] == 0)
                    matrix->SingletonCount--;
                return diagonal;
            }
        }
    }
    SparseNode* pivot = nullptr;
    if (matrix->SingletonCount > 0)
        pivot = sparse_search_singleton(matrix, step);
    if (!pivot)
        pivot = sparse_search_diag_quick(matrix, step);
    if (pivot)
        return pivot;
    // The diagonal of the smallest product failed the thresholds: from
    // here on the values choose.
    pivot = sparse_search_diag(matrix, step);
    if (!pivot)
        pivot = sparse_search_all(matrix, step);
    if (pivot)
        matrix->ValuePivots++;
    return pivot;
}
