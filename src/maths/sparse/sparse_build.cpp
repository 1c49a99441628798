// Element access, translation of the caller's numbers, growth, clearing
// and the row lists.
//
// Until the row lists are built (the first ordering or multiplication), a
// hash index from the external (row, column) pair finds existing elements
// and new ones are appended at the end of their column, so that setting up
// a node with many connections stays linear. Columns that received rows out
// of order are sorted once before anything walks them. After that, lookups
// and insertions walk the sorted column lists.
#include "maths/sparse/sparse_internal.h"

#include "circuit/util/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// --- the building phase's index ---

static unsigned sparse_lookup_hash(int row, int col)
{
    uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(col);
    key *= 0x9E3779B97F4A7C15ull;
    return static_cast<unsigned>(key >> 32);
}

static void sparse_lookup_insert_slot(SparseLookupSlot* slots, unsigned mask, int row, int col, SparseNode* e)
{
    unsigned i = sparse_lookup_hash(row, col) & mask;
    while (slots[i].element)
        i = (i + 1) & mask;
    slots[i] = {row, col, e};
}

static void sparse_lookup_grow(SparseMatrix* matrix)
{
    unsigned capacity = matrix->LookupSlots ? (matrix->LookupMask + 1) * 2 : 64;
    auto* slots = mem_alloc_array<SparseLookupSlot>(capacity);
    unsigned mask = capacity - 1;
    if (matrix->LookupSlots) {
        for (unsigned i = 0; i <= matrix->LookupMask; i++) {
            const SparseLookupSlot& slot = matrix->LookupSlots[i];
            if (slot.element)
                sparse_lookup_insert_slot(slots, mask, slot.row, slot.col, slot.element);
        }
        mem_release(matrix->LookupSlots);
    }
    matrix->LookupSlots = slots;
    matrix->LookupMask = mask;
}

static SparseNode* sparse_lookup_find(const SparseMatrix* matrix, int row, int col)
{
    if (!matrix->LookupSlots)
        return nullptr;
    unsigned mask = matrix->LookupMask;
    for (unsigned i = sparse_lookup_hash(row, col) & mask;; i = (i + 1) & mask) {
        const SparseLookupSlot& slot = matrix->LookupSlots[i];
        if (!slot.element)
            return nullptr;
        if (slot.row == row && slot.col == col)
            return slot.element;
    }
}

static void sparse_lookup_add(SparseMatrix* matrix, SparseNode* e, int row, int col)
{
    if (!matrix->LookupSlots || 4ull * (matrix->LookupCount + 1) > 3ull * (matrix->LookupMask + 1))
        sparse_lookup_grow(matrix);
    sparse_lookup_insert_slot(matrix->LookupSlots, matrix->LookupMask, row, col, e);
    matrix->LookupCount++;
}

// --- growth ---

template <typename T>
static T* sparse_resize(T* array, int oldEntries, int newEntries)
{
    auto* grown = static_cast<T*>(mem_realloc(array, sizeof(T) * static_cast<size_t>(newEntries)));
    for (int i = oldEntries; i < newEntries; i++)
        grown[i] = T{};
    return grown;
}

static void sparse_grow_internal(SparseMatrix* matrix, int size)
{
    matrix->Size = size;
    if (matrix->RowListsBuilt) {
        // A new row and column after an ordering: the order no longer
        // covers the matrix.
        matrix->OrderingNeeded = true;
        sparse_drop_traversal(matrix);
    }
    if (size <= matrix->AllocSize)
        return;
    int old = matrix->AllocSize;
    int alloc = std::max(size, static_cast<int>(1.5 * old));
    matrix->AllocSize = alloc;
    matrix->ColIntToExt = sparse_resize(matrix->ColIntToExt, old + 1, alloc + 1);
    matrix->RowIntToExt = sparse_resize(matrix->RowIntToExt, old + 1, alloc + 1);
    for (int i = old + 1; i <= alloc; i++) {
        matrix->ColIntToExt[i] = i;
        matrix->RowIntToExt[i] = i;
    }
    matrix->DiagElems = sparse_resize(matrix->DiagElems, old + 1, alloc + 1);
    matrix->ColHeads = sparse_resize(matrix->ColHeads, old + 1, alloc + 1);
    matrix->RowHeads = sparse_resize(matrix->RowHeads, old + 1, alloc + 1);
    if (matrix->ColTails) {
        matrix->ColTails = sparse_resize(matrix->ColTails, old + 1, alloc + 1);
        matrix->ColFlags = sparse_resize(matrix->ColFlags, old + 1, alloc + 1);
    }
    sparse_release_work_vectors(matrix);
}

static void sparse_grow_external(SparseMatrix* matrix, int size)
{
    matrix->ExternalSize = size;
    if (size <= matrix->AllocExtSize)
        return;
    int old = matrix->AllocExtSize;
    int alloc = std::max(size, static_cast<int>(1.5 * old));
    matrix->AllocExtSize = alloc;
    matrix->ColExtToInt = sparse_resize(matrix->ColExtToInt, old + 1, alloc + 1);
    matrix->RowExtToInt = sparse_resize(matrix->RowExtToInt, old + 1, alloc + 1);
    for (int i = old + 1; i <= alloc; i++) {
        matrix->ColExtToInt[i] = -1;
        matrix->RowExtToInt[i] = -1;
    }
}

static void sparse_assign_number(SparseMatrix* matrix, int external)
{
    int internal = ++matrix->ActiveSize;
    matrix->RowExtToInt[external] = internal;
    matrix->ColExtToInt[external] = internal;
    if (internal > matrix->Size)
        sparse_grow_internal(matrix, internal);
    matrix->RowIntToExt[internal] = external;
    matrix->ColIntToExt[internal] = external;
}

bool sparse_translate(SparseMatrix* matrix, int* row, int* col)
{
    int ext = std::max(*row, *col);
    if (ext > matrix->AllocExtSize)
        sparse_grow_external(matrix, ext);
    if (ext > matrix->ExternalSize)
        matrix->ExternalSize = ext;
    if (matrix->RowExtToInt[*row] == -1)
        sparse_assign_number(matrix, *row);
    if (matrix->ColExtToInt[*col] == -1)
        sparse_assign_number(matrix, *col);
    *row = matrix->RowExtToInt[*row];
    *col = matrix->ColExtToInt[*col];
    return matrix->ErrorState != ERR_NO_MEMORY;
}

// --- elements ---

SparseNode* sparse_walk_column_for(SparseMatrix* matrix, int row, int col, SparseNode** above)
{
    SparseNode* previous = nullptr;
    SparseNode* e = matrix->ColHeads[col];
    while (e && e->Row < row) {
        previous = e;
        e = e->ColNext;
    }
    *above = previous;
    return e && e->Row == row ? e : nullptr;
}

SparseNode* sparse_create_element(SparseMatrix* matrix, int row, int col, SparseNode* above, bool fillin)
{
    SparseNode* e;
    if (fillin) {
        e = sparse_take_fillin(matrix);
        matrix->FillinCount++;
    } else {
        e = sparse_take_element(matrix, row == col);
        if (matrix->RowListsBuilt)
            matrix->OrderingNeeded = true;
    }
    if (matrix->RowListsBuilt)
        sparse_drop_traversal(matrix);
    e->Row = row;
    e->Col = col;
    if (above) {
        e->ColNext = above->ColNext;
        above->ColNext = e;
    } else {
        e->ColNext = matrix->ColHeads[col];
        matrix->ColHeads[col] = e;
    }
    if (matrix->RowListsBuilt && !fillin) {
        // Behind the last element of the row whose column is below ours.
        SparseNode* left = nullptr;
        for (SparseNode* r = matrix->RowHeads[row]; r && r->Col < col; r = r->RowNext)
            left = r;
        if (left) {
            e->RowNext = left->RowNext;
            left->RowNext = e;
        } else {
            e->RowNext = matrix->RowHeads[row];
            matrix->RowHeads[row] = e;
        }
    }
    if (row == col)
        matrix->DiagElems[row] = e;
    matrix->ElementCount++;
    return e;
}

// Building phase: a new element goes to the end of its column.
static SparseNode* sparse_append_element(SparseMatrix* matrix, int row, int col)
{
    SparseNode* e = sparse_take_element(matrix, row == col);
    e->Row = row;
    e->Col = col;
    SparseNode* tail = matrix->ColTails[col];
    if (tail) {
        if (tail->Row > row) {
            matrix->ColumnsUnsorted = true;
            matrix->ColFlags[col] |= SPARSE_COLUMN_OUT_OF_ORDER;
        }
        tail->ColNext = e;
    } else {
        matrix->ColHeads[col] = e;
    }
    matrix->ColTails[col] = e;
    if (row == col)
        matrix->DiagElems[row] = e;
    matrix->ElementCount++;
    return e;
}

// An existing element given to a caller that keeps it (create): when it
// is a fill-in, the fill-ins can no longer be stripped.
static SparseNode* sparse_hand_out(SparseMatrix* matrix, SparseNode* e, bool create)
{
    if (create && !matrix->FillinsHandedOut && sparse_is_fillin(matrix, e))
        matrix->FillinsHandedOut = true;
    if (!create && !matrix->FillinsSeen && sparse_in_fillin_block(matrix, e))
        matrix->FillinsSeen = true;
    return e;
}

// Building phase: the element at internal (row, col), external
// (externalRow, externalCol). A column of a few elements is walked, which
// reads elements made a moment ago instead of a slot somewhere in a large
// index; the first search that finds a column long puts its elements in
// the index, and the column's later elements go there as they come.
static SparseNode* sparse_building_find(SparseMatrix* matrix, int row, int col, int externalRow, int externalCol)
{
    constexpr int shortColumn = 16;
    if (!(matrix->ColFlags[col] & SPARSE_COLUMN_INDEXED)) {
        int walked = 0;
        SparseNode* e = matrix->ColHeads[col];
        for (; e && walked < shortColumn; e = e->ColNext, walked++) {
            if (e->Row == row)
                return e;
        }
        if (!e)
            return nullptr;
        for (e = matrix->ColHeads[col]; e; e = e->ColNext)
            sparse_lookup_add(matrix, e, matrix->RowIntToExt[e->Row], externalCol);
        matrix->ColFlags[col] |= SPARSE_COLUMN_INDEXED;
    }
    return sparse_lookup_find(matrix, externalRow, externalCol);
}

// The element at external (row, col), both nonzero.
static SparseNode* sparse_locate(SparseMatrix* matrix, int row, int col, bool create)
{
    int externalRow = row;
    int externalCol = col;
    if (!sparse_translate(matrix, &row, &col))
        return nullptr;
    if (row == col && matrix->DiagElems[row])
        return sparse_hand_out(matrix, matrix->DiagElems[row], create);
    if (!matrix->RowListsBuilt) {
        // A row below every row of a column that is still in order cannot
        // be in it yet: no need to look.
        SparseNode* tail = matrix->ColTails[col];
        bool below = !tail || (tail->Row < row && !(matrix->ColFlags[col] & SPARSE_COLUMN_OUT_OF_ORDER));
        SparseNode* e = below ? nullptr : sparse_building_find(matrix, row, col, externalRow, externalCol);
        if (e || !create)
            return e;
        e = sparse_append_element(matrix, row, col);
        if (matrix->ColFlags[col] & SPARSE_COLUMN_INDEXED)
            sparse_lookup_add(matrix, e, externalRow, externalCol);
        return e;
    }
    SparseNode* above;
    SparseNode* e = sparse_walk_column_for(matrix, row, col, &above);
    if (e || !create)
        return e ? sparse_hand_out(matrix, e, create) : nullptr;
    return sparse_create_element(matrix, row, col, above, false);
}

// The value at external (row, column): the trash element for ground.
static SparseElement* sparse_value_at(SparseMatrix* matrix, int row, int column, bool create)
{
    SPARSE_CHECK_MATRIX("spbuild", matrix);
    SPARSE_CHECK("spbuild", row >= 0 && column >= 0, "(Row >= 0) AND (Col >= 0)");
    if (row == 0 || column == 0)
        return &matrix->TrashElement;
    SparseNode* e = sparse_locate(matrix, row, column, create);
    return e ? e->Val : nullptr;
}

SparseElement* sparse_element_at(SparseMatrix* matrix, int row, int column)
{
    return sparse_value_at(matrix, row, column, true);
}

SparseElement* sparse_find_element(SparseMatrix* matrix, int row, int column)
{
    return sparse_value_at(matrix, row, column, false);
}

bool sparse_is_numbered(const SparseMatrix* matrix, int index)
{
    return index >= 0 && index <= matrix->AllocExtSize && matrix->RowExtToInt[index] != -1
        && matrix->ColExtToInt[index] != -1;
}

// --- whole-matrix passes ---

void sparse_visit_elements(SparseMatrix* matrix, SparseVisitor visit, void* context)
{
    SPARSE_CHECK_MATRIX("spbuild", matrix);
    if (matrix->FillinCount > 0)
        matrix->FillinsSeen = true;
    for (int col = 1; col <= matrix->Size; col++) {
        const int column = matrix->ColIntToExt[col];
        for (SparseNode* e = matrix->ColHeads[col]; e; e = e->ColNext)
            visit(context, e->Val, matrix->RowIntToExt[e->Row], column);
    }
}

void sparse_sort_columns(SparseMatrix* matrix)
{
    if (!matrix->ColumnsUnsorted)
        return;
    std::vector<SparseNode*> column;
    for (int col = 1; col <= matrix->Size; col++) {
        bool sorted = true;
        for (SparseNode* e = matrix->ColHeads[col]; e && e->ColNext; e = e->ColNext) {
            if (e->Row > e->ColNext->Row) {
                sorted = false;
                break;
            }
        }
        if (sorted)
            continue;
        column.clear();
        for (SparseNode* e = matrix->ColHeads[col]; e; e = e->ColNext)
            column.push_back(e);
        std::sort(column.begin(), column.end(),
                  [](const SparseNode* a, const SparseNode* b) { return a->Row < b->Row; });
        for (size_t i = 0; i + 1 < column.size(); i++)
            column[i]->ColNext = column[i + 1];
        column.back()->ColNext = nullptr;
        matrix->ColHeads[col] = column.front();
        if (matrix->ColTails) {
            matrix->ColTails[col] = column.back();
            matrix->ColFlags[col] &= static_cast<unsigned char>(~SPARSE_COLUMN_OUT_OF_ORDER);
        }
    }
    matrix->ColumnsUnsorted = false;
}

void sparse_build_row_lists(SparseMatrix* matrix)
{
    if (matrix->RowListsBuilt)
        return;
    sparse_sort_columns(matrix);
    for (int row = 1; row <= matrix->Size; row++)
        matrix->RowHeads[row] = nullptr;
    for (int col = matrix->Size; col >= 1; col--) {
        for (SparseNode* e = matrix->ColHeads[col]; e; e = e->ColNext) {
            e->Col = col;
            e->RowNext = matrix->RowHeads[e->Row];
            matrix->RowHeads[e->Row] = e;
        }
    }
    matrix->RowListsBuilt = true;
    // From here on lookups walk the sorted columns.
    mem_release(matrix->LookupSlots);
    matrix->LookupSlots = nullptr;
    matrix->LookupMask = 0;
    matrix->LookupCount = 0;
    mem_release(matrix->ColTails);
    matrix->ColTails = nullptr;
    mem_release(matrix->ColFlags);
    matrix->ColFlags = nullptr;
}

void sparse_clear(SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("spbuild", matrix);
    // A refactorisation cleared the elements as it took their values.
    const unsigned char needed = matrix->Complex || matrix->PrevComplex ? 2 : 1;
    const bool cleared = matrix->ElementsCleared >= needed;
    matrix->ElementsCleared = 0;
    matrix->FactorsInLUOnly = false;
    if (!cleared) {
        // Chunk by chunk: the real parts (and the imaginary ones) of a
        // chunk's used values are one stretch of memory each.
        const bool both = needed == 2;
        sparse_each_value_block(matrix, [both](SparseElement* first, int count) {
            auto* chunk = reinterpret_cast<SparseValueChunk*>(first);
            for (; count > 0; count -= SPARSE_VALUE_CHUNK, chunk++) {
                const size_t used = static_cast<size_t>(std::min(count, SPARSE_VALUE_CHUNK));
                std::memset(chunk->values, 0, used * sizeof(double));
                if (both)
                    std::memset(chunk->imaginary, 0, used * sizeof(double));
            }
        });
        matrix->FillinsZero = true;
    }
    matrix->TrashElement.Re = 0.0;
    sparse_im(&matrix->TrashElement) = 0.0;
    matrix->ErrorState = ERR_OK;
    matrix->Factored = false;
    matrix->SingularAtRow = 0;
    matrix->SingularAtCol = 0;
    matrix->PrevComplex = matrix->Complex;
}

void sparse_scale_all(SparseMatrix* matrix, double factor)
{
    SPARSE_CHECK_MATRIX("spbuild", matrix);
    matrix->FillinsZero = false;
    sparse_each_value(matrix, [factor](SparseElement* e) {
        e->Re *= factor;
        sparse_im(e) *= factor;
    });
}
