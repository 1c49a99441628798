// Shared pieces of the sparse package's modules: the checks that stop the
// program on a programming error, product forming, the search tree over the
// Markowitz products, element creation and the helpers of the ordering.
#pragma once

#include "maths/sparse/sparse.h"

#include <climits>
#include <vector>

// Stops the program when a check of the package fails: a null or foreign
// matrix, or an operation called in the wrong state.
[[noreturn]] void sparse_check_failed(const char* module, const char* condition);

#define SPARSE_CHECK(module, condition, text)      \
    do {                                           \
        if (!(condition))                          \
            sparse_check_failed((module), (text)); \
    } while (0)

#define SPARSE_CHECK_MATRIX(module, matrix) \
    SPARSE_CHECK(module, (matrix) != nullptr && (matrix)->ID == SPARSE_ID, "IS_SPARSE( Matrix )")

constexpr int SPARSE_MINIMUM_ALLOC = 6;
constexpr int SPARSE_ELEMENTS_PER_ROW = 6;
constexpr int SPARSE_FILLINS_PER_ROW = 4;
constexpr int SPARSE_ELEMENT_BLOCK = 31;
constexpr int SPARSE_RECORD_BLOCK = 32;
constexpr int SPARSE_LARGEST_PRODUCT = 2147483646;
constexpr int SPARSE_LARGE_COUNT = 32766;
constexpr int SPARSE_TIES_MULTIPLIER = 5;

inline bool sparse_error_is_fatal(ErrorCode code)
{
    return code > 100;
}

inline double sparse_magnitude(const SparseElement* e)
{
    return (e->Re < 0 ? -e->Re : e->Re) + (e->Im < 0 ? -e->Im : e->Im);
}

// The product of a row count and a column count, floating point when a
// count is too large for the integer product, capped below INT_MAX.
inline int sparse_form_product(int rowCount, int colCount)
{
    if ((rowCount > SPARSE_LARGE_COUNT && colCount != 0) || (colCount > SPARSE_LARGE_COUNT && rowCount != 0)) {
        double product = static_cast<double>(rowCount) * static_cast<double>(colCount);
        if (product >= SPARSE_LARGEST_PRODUCT)
            return SPARSE_LARGEST_PRODUCT;
        return static_cast<int>(product);
    }
    return rowCount * colCount;
}

// --- allocation (sparse_alloc.cpp) ---
// Enters a block in the matrix's allocation record list.
void sparse_record_block(SparseMatrix* matrix, void* block);
// A zeroed element from the element blocks (a new block of 31 when empty).
SparseElement* sparse_take_element(SparseMatrix* matrix);
// A zeroed fill-in element: the fill-in block first, then element blocks.
SparseElement* sparse_take_fillin(SparseMatrix* matrix);

// --- structure (sparse_build.cpp) ---
// Translates external (row, column) into internal numbers, growing the
// matrix; false when memory ran out.
bool sparse_translate(SparseMatrix* matrix, int* row, int* col);
// Creates an element at internal (row, col), placed behind `above` in the
// column (null: at the head). With the row lists built it is also threaded
// into its row; `fillin` takes it from the fill-in block and counts it.
SparseElement* sparse_create_element(SparseMatrix* matrix, int row, int col, SparseElement* above, bool fillin);
// Sorts the column lists once when elements were appended out of order.
void sparse_sort_columns(SparseMatrix* matrix);
// Builds the row lists (and ends the building phase's index).
void sparse_build_row_lists(SparseMatrix* matrix);
// The Markowitz arrays, direct-addressing flags, work and scratch vectors.
void sparse_make_work_vectors(SparseMatrix* matrix);
// Element of internal (row, col) by walking the column; null when absent.
SparseElement* sparse_walk_column_for(SparseMatrix* matrix, int row, int col, SparseElement** above);
// Marks the traversal arrays and the partition out of date.
inline void sparse_drop_traversal(SparseMatrix* matrix)
{
    matrix->TraversalReady = false;
    matrix->PartitionDone = false;
}
// Makes the traversal arrays for the present structure (sorted lists).
void sparse_build_traversal(SparseMatrix* matrix);
// Room for that many entries in the traversal arrays.
void sparse_traversal_reserve(SparseMatrix* matrix, long total);
// The row-ordered U entries, from the column arrays.
void sparse_traversal_rows(SparseMatrix* matrix);
// The element values into LUValues and RowUpperValues, in the present mode.
void sparse_traversal_gather(SparseMatrix* matrix);

// --- product search tree (sparse_order.cpp) ---
void sparse_tree_build(SparseMatrix* matrix, int firstStep);
void sparse_tree_set(SparseMatrix* matrix, int position, int value);
// Largest position p with lowest <= p < below whose product is less than
// bound; lowest - 1 when there is none.
int sparse_tree_previous_below(const SparseMatrix* matrix, int below, int lowest, int bound);

// Stores a product and keeps the tree in step.
inline void sparse_set_product(SparseMatrix* matrix, int position, int value)
{
    matrix->MarkowitzProduct[position] = value;
    sparse_tree_set(matrix, position, value);
}

// --- the active submatrix during an ordering (sparse_active.cpp) ---
//
// While an ordering runs, every active row and column position holds a
// compact array of its elements, each with the stable identity of its
// other coordinate: in a column, the row it started the ordering in; in a
// row, the column. An interchange swaps two positions' arrays and the
// identity maps, so it moves no element. The elements' Row and Col fields
// hold those identities until the ordering ends, when they become
// positions again and the lists are rebuilt, sorted.
// Elements that left the active part (row or column before the step) are
// dropped from the arrays lazily, by the next walk that meets them.
// A column entry carries the element's value while the ordering runs (the
// element's Re field then holds the entry's index in its column array);
// the value goes back into the element when the entry leaves the array.
struct SparseColEntry {
    SparseElement* element;
    int id;  // row identity
    double re;
    double im;
};

struct SparseRowEntry {
    SparseElement* element;
    int id;  // column identity
};

struct SparseActive {
    std::vector<std::vector<SparseColEntry>> cols;  // by column position
    std::vector<std::vector<SparseRowEntry>> rows;  // by row position
    std::vector<int> rowIdAt;
    std::vector<int> rowPosOf;
    std::vector<int> colIdAt;
    std::vector<int> colPosOf;
    // Elimination work.
    std::vector<SparseElement*> uppers;
    std::vector<int> upperCols;
    std::vector<double> upperValues;  // two per element
    std::vector<int> lowerRows;
    std::vector<double> lowerValues;
    // Per row (column) identity: -1 finished, 0 active, k > 0 the row of
    // the k-th element below the pivot (column of the k-th right of it).
    std::vector<int> rowState;
    std::vector<int> colState;
    std::vector<int> matched;  // per pivot row or column element: the pass that found its target
    int pass = 0;
};

inline double sparse_entry_magnitude(const SparseColEntry& entry)
{
    return (entry.re < 0 ? -entry.re : entry.re) + (entry.im < 0 ? -entry.im : entry.im);
}

inline size_t sparse_entry_index(const SparseElement* e)
{
    return static_cast<size_t>(e->Re);
}

// Positions of an element: through the identity maps during an ordering.
inline int sparse_row_of(const SparseMatrix* matrix, const SparseElement* e)
{
    return matrix->Active ? matrix->Active->rowPosOf[e->Row] : e->Row;
}
inline int sparse_col_of(const SparseMatrix* matrix, const SparseElement* e)
{
    return matrix->Active ? matrix->Active->colPosOf[e->Col] : e->Col;
}

// The column entry of an element during an ordering.
inline SparseColEntry& sparse_entry_of(const SparseMatrix* matrix, const SparseElement* e)
{
    return matrix->Active->cols[sparse_col_of(matrix, e)][sparse_entry_index(e)];
}

// The magnitude |Re| + |Im| of an element, wherever its value is kept.
inline double sparse_value_magnitude(const SparseMatrix* matrix, const SparseElement* e)
{
    return matrix->Active ? sparse_entry_magnitude(sparse_entry_of(matrix, e)) : sparse_magnitude(e);
}

// Calls visit(entry, row position) for the active entries of a column
// position, dropping the finished ones on the way (their values go back
// into their elements; the order of the rest may change).
template <typename Visit>
inline void sparse_each_in_col(SparseMatrix* matrix, int col, int step, Visit visit)
{
    SparseActive* active = matrix->Active;
    std::vector<SparseColEntry>& entries = active->cols[col];
    const int* posOf = active->rowPosOf.data();
    for (size_t i = 0; i < entries.size();) {
        int row = posOf[entries[i].id];
        if (row < step) {
            SparseColEntry& gone = entries[i];
            gone.element->Re = gone.re;
            gone.element->Im = gone.im;
            if (i + 1 < entries.size()) {
                gone = entries.back();
                gone.element->Re = static_cast<double>(i);
            }
            entries.pop_back();
            continue;
        }
        visit(entries[i], row);
        i++;
    }
}

template <typename Visit>
inline void sparse_each_in_row(SparseMatrix* matrix, int row, int step, Visit visit)
{
    SparseActive* active = matrix->Active;
    std::vector<SparseRowEntry>& entries = active->rows[row];
    const int* posOf = active->colPosOf.data();
    for (size_t i = 0; i < entries.size();) {
        int col = posOf[entries[i].id];
        if (col < step) {
            entries[i] = entries.back();
            entries.pop_back();
            continue;
        }
        visit(entries[i], col);
        i++;
    }
}

// Starts an ordering at a step from the sorted lists.
void sparse_active_begin(SparseMatrix* matrix, int step);
// Ends it: positions back into the elements, lists and traversal rebuilt.
void sparse_active_end(SparseMatrix* matrix);
// Interchange bringing the pivot to (step, step), with the Markowitz
// numbers kept in step.
void sparse_exchange(SparseMatrix* matrix, SparseElement* pivot, int step);
// Elimination with the pivot brought to (step, step), and the Markowitz
// update.
void sparse_active_eliminate(SparseMatrix* matrix, int step);

// --- the pivot searches (sparse_order.cpp) ---
void sparse_count_markowitz(SparseMatrix* matrix, int step);
SparseElement* sparse_search_pivot(SparseMatrix* matrix, int step);
double sparse_largest_in_col_except(SparseMatrix* matrix, const SparseElement* element, int step);

// Complex reciprocal of (a, b).
inline void sparse_complex_reciprocal(double a, double b, double* re, double* im)
{
    if ((a >= b && a > -b) || (a < b && a <= -b)) {
        double r = b / a;
        double d = 1.0 / (a + r * b);
        *re = d;
        *im = -r * d;
    } else {
        double r = a / b;
        *im = -1.0 / (b + r * a);
        *re = -r * *im;
    }
}
