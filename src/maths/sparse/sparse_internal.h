// Shared pieces of the sparse package's modules: the checks that stop the
// program on a programming error, product forming, the search tree over the
// Markowitz products, element creation and the helpers of the ordering.
#pragma once

#include "maths/sparse/sparse.h"

#include "circuit/util/memory.h"

#include <climits>
#include <cstdint>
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
constexpr int SPARSE_LARGEST_FILLIN_BLOCK = 1 << 21;
constexpr int SPARSE_RECORD_BLOCK = 32;
constexpr int SPARSE_LARGEST_PRODUCT = 2147483646;
constexpr int SPARSE_LARGE_COUNT = 32766;
constexpr int SPARSE_TIES_MULTIPLIER = 5;

inline bool sparse_error_is_fatal(ErrorCode code)
{
    return code > 100;
}

inline double sparse_magnitude(const SparseNode* node)
{
    const SparseElement* e = node->Val;
    return (e->Re < 0 ? -e->Re : e->Re) + (sparse_im(e) < 0 ? -sparse_im(e) : sparse_im(e));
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
SparseNode* sparse_take_element(SparseMatrix* matrix, bool diagonal);
// A zeroed fill-in element, from the fill-in blocks.
SparseNode* sparse_take_fillin(SparseMatrix* matrix);
// Whether the element is a fill-in (it lies in a fill-in block).
bool sparse_is_fillin(const SparseMatrix* matrix, const SparseNode* e);
// An ordering grows and drops millions of small arrays between blocks that
// live on, and the allocator keeps the freed memory among them resident
// (150 MB on a 300 x 300 mesh): for a matrix of at least
// SPARSE_RETURN_MEMORY_ELEMENTS elements its free pages go back to the
// system, at every new fill-in block and when the ordering ends.
constexpr int SPARSE_RETURN_MEMORY_ELEMENTS = 1 << 16;
void sparse_return_free_memory(const SparseMatrix* matrix);

// Calls visit(element) for every element of the matrix (fill-ins too), in
// memory order: block by block, as they were handed out.
template <typename Visit>
inline void sparse_each_element(SparseMatrix* matrix, Visit visit)
{
    for (int b = 0; b < matrix->ElemBlockCount; b++) {
        const SparseElementBlock& block = matrix->ElemBlocks[b];
        SparseNode* e = block.start;
        for (SparseNode* stop = e + block.used; e < stop; e++)
            visit(e);
    }
}

// Value blocks are made of whole chunks (SparseValueChunk) and begin at a
// multiple of the chunk's size, so that an element's place in its chunk
// follows from its address.
constexpr std::uintptr_t SPARSE_CHUNK_BYTES = sizeof(SparseValueChunk);

// The place of a value in its chunk's real parts, 0 .. SPARSE_VALUE_CHUNK - 1.
inline int sparse_value_slot(const SparseElement* e)
{
    return static_cast<int>((reinterpret_cast<std::uintptr_t>(e) % SPARSE_CHUNK_BYTES) / sizeof(double));
}

// The value n places after e in a value block.
inline SparseElement* sparse_value_after(SparseElement* e, long n)
{
    const int slot = sparse_value_slot(e);
    const long to = slot + n;
    return e - slot + (to / SPARSE_VALUE_CHUNK) * 2 * SPARSE_VALUE_CHUNK + to % SPARSE_VALUE_CHUNK;
}

// The next value in a value block: the next real part, or the first of
// the next chunk after a chunk's last.
inline SparseElement* sparse_next_value(SparseElement* e)
{
    SparseElement* next = e + 1;
    return sparse_value_slot(next) == SPARSE_VALUE_CHUNK ? next + SPARSE_VALUE_CHUNK : next;
}

// A zeroed value block for `count` values, recorded with the matrix.
SparseElement* sparse_new_values(SparseMatrix* matrix, long count);

// Calls visit(value) for the value of every element (fill-ins too), in
// the values' memory order.
template <typename Visit>
inline void sparse_each_value(SparseMatrix* matrix, Visit visit)
{
    for (int b = 0; b < matrix->ValueBlockCount; b++) {
        SparseElement* v = matrix->ValueBlocks[b].start;
        for (int i = 0, used = matrix->ValueBlocks[b].used; i < used; i++, v = sparse_next_value(v))
            visit(v);
    }
    for (int b = 0; b < matrix->ElemBlockCount; b++) {
        const SparseElementBlock& block = matrix->ElemBlocks[b];
        if (!block.fillins)
            continue;
        SparseElement* v = block.values;
        for (int i = 0; i < block.used; i++, v = sparse_next_value(v))
            visit(v);
    }
}

// Calls zero(first, count) for every value block (fill-ins too): count
// values from first, a chunk-aligned start.
template <typename Zero>
inline void sparse_each_value_block(SparseMatrix* matrix, Zero zero)
{
    for (int b = 0; b < matrix->ValueBlockCount; b++)
        zero(matrix->ValueBlocks[b].start, matrix->ValueBlocks[b].used);
    for (int b = 0; b < matrix->ElemBlockCount; b++) {
        const SparseElementBlock& block = matrix->ElemBlocks[b];
        if (block.fillins)
            zero(block.values, block.used);
    }
}

// --- structure (sparse_build.cpp) ---
// Translates external (row, column) into internal numbers, growing the
// matrix; false when memory ran out.
bool sparse_translate(SparseMatrix* matrix, int* row, int* col);
// Creates an element at internal (row, col), placed behind `above` in the
// column (null: at the head). With the row lists built it is also threaded
// into its row; `fillin` takes it from the fill-in block and counts it.
SparseNode* sparse_create_element(SparseMatrix* matrix, int row, int col, SparseNode* above, bool fillin);
// Sorts the column lists once when elements were appended out of order.
void sparse_sort_columns(SparseMatrix* matrix);
// Builds the row lists (and ends the building phase's index).
void sparse_build_row_lists(SparseMatrix* matrix);
// The Markowitz arrays, direct-addressing flags, work and scratch vectors.
void sparse_make_work_vectors(SparseMatrix* matrix);
// Releases them (their one block and QuadWork), clears their pointers and
// drops the traversal.
void sparse_release_work_vectors(SparseMatrix* matrix);
// Element of internal (row, col) by walking the column; null when absent.
SparseNode* sparse_walk_column_for(SparseMatrix* matrix, int row, int col, SparseNode** above);
// Marks the traversal arrays and the partition out of date.
inline void sparse_drop_traversal(SparseMatrix* matrix)
{
    matrix->TraversalReady = false;
    matrix->PartitionDone = false;
    matrix->FillinsZero = false;
    matrix->LoadsKept = false;
    matrix->FlatReady = false;
}
// Whether a node lies in a block of fill-ins (no allocation, for lookups).
inline bool sparse_in_fillin_block(const SparseMatrix* matrix, const SparseNode* e)
{
    for (int b = 0; b < matrix->ElemBlockCount; b++) {
        const SparseElementBlock& block = matrix->ElemBlocks[b];
        if (block.fillins && e >= block.start && e < block.start + block.used)
            return true;
    }
    return false;
}
// Makes the traversal arrays for the present structure (sorted lists).
void sparse_build_traversal(SparseMatrix* matrix);
// Room for that many entries in the traversal arrays.
void sparse_traversal_reserve(SparseMatrix* matrix, long total);
// The row-ordered U entries, from the column arrays.
void sparse_traversal_rows(SparseMatrix* matrix);
// The element values into LUValues, in the present mode.
void sparse_traversal_gather(SparseMatrix* matrix);
// The entries above the diagonals (lower false) or below them by row:
// rowStart 1..Size+1, each entry's place in ColElems in index and its column
// in cols, in column order within a row. Uses RowSlot.
void sparse_entries_by_row(SparseMatrix* matrix, bool lower, int* rowStart, int* index, int* cols);
// The order of the back substitution by depth (see BackOrder), when the
// rows are enough per depth; else BackInterleaved false. Uses RowSlot.
void sparse_back_order(SparseMatrix* matrix);
// The elimination list for the present traversal (see FlatTargets), when
// it is worth its memory; else FlatReady stays false.
void sparse_flat_build(SparseMatrix* matrix);
// The real refactorisation of LUValues down the list: the column where a
// pivot turned zero (the columns before it factored, that one brought up
// to date, the rest untouched, as the column loops leave them), or 0.
// With kept (KeptLoads) each column first takes its values from there (see
// LoadOf) with diagonal added to its pivot; without, LUValues hold them.
int sparse_flat_refactor_real(SparseMatrix* matrix, const double* kept, double diagonal);
// The same products and differences in the columns' order by depth (see
// FlatOrder), the values taken from kept as above: every entry ends as the
// list leaves it, but at a zero pivot the other columns are factored on
// (some from infinite or undefined values). Nonzero when some pivot turned
// zero.
int sparse_flat_refactor_interleaved(SparseMatrix* matrix, const double* kept, double diagonal);
// Columns from .. Size take their values from KeptLoads as above (the
// columns a refactorisation that stopped at a zero pivot did not reach).
void sparse_flat_take_columns(SparseMatrix* matrix, int from, double diagonal);
// Refactors in the kept order when every pivot passes the relative
// threshold; false, with the elements untouched, at the first that fails.
bool sparse_refactor_checked_real(SparseMatrix* matrix);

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

// --- the active submatrix during an ordering (sparse_active.cpp, sparse_eliminate.cpp) ---

// Blocks for the arrays of the active submatrix. An ordering grows and
// drops its rows' and columns' arrays millions of times, nearly all of
// them small: blocks of 64, 128 and 256 bytes are cut from chunks, and one
// given back goes on the list of its size and is handed out again before
// new memory is cut. Larger blocks are the allocator's, so that their
// memory is reused across sizes (a pool of larger sizes was no faster and
// kept more memory idle in its lists). The chunks are freed at once at
// the end.
//
// The chunks come zero-filled, so each is sized to what the matrix needs:
// the first holds the arrays an ordering starts with (the owner says how
// many bytes they take), and each later one, for fill-in, is twice the
// one before; all from MIN_CHUNK up to MAX_CHUNK. A small matrix so clears
// a few kilobytes per ordering, not a megabyte; a large one takes chunks
// of MAX_CHUNK, which reuse freed memory where one huge chunk would not.
struct SparseBlockPool {
    static constexpr int SMALL_CLASSES = 3;  // 64 .. 256 bytes
    static constexpr size_t MIN_CHUNK = size_t(4) << 10;
    static constexpr size_t MAX_CHUNK = size_t(1) << 20;
    void* freeBlocks[SMALL_CLASSES] = {};
    char* next = nullptr;
    size_t left = 0;
    size_t chunkBytes = MIN_CHUNK;  // of the next chunk
    size_t held = 0;                // in every chunk so far
    std::vector<void*> chunks;

    SparseBlockPool() = default;
    SparseBlockPool(const SparseBlockPool&) = delete;
    SparseBlockPool& operator=(const SparseBlockPool&) = delete;
    ~SparseBlockPool()
    {
        for (void* chunk : chunks)
            mem_release(chunk);
    }

    static size_t bytes_of(int blockClass) { return size_t(64) << blockClass; }
    // The class of a block of that many bytes: the smallest power of two
    // from 64 holding them; SMALL_CLASSES and above are the allocator's.
    static int class_for(size_t bytes)
    {
        if (bytes <= 64)
            return 0;
        return 64 - __builtin_clzll(static_cast<unsigned long long>(bytes - 1)) - 6;
    }
    // The bytes a block of that many takes from the chunks (none for an
    // empty one or one of the allocator's).
    static size_t pooled_bytes(size_t bytes)
    {
        if (bytes == 0 || class_for(bytes) >= SMALL_CLASSES)
            return 0;
        return bytes_of(class_for(bytes));
    }
    // Sizes the first chunk for the blocks about to be taken, `bytes` of
    // them (the sum of their pooled_bytes), so that they sit in one when
    // they fit in MAX_CHUNK.
    void expect(size_t bytes) { chunkBytes = bytes < MIN_CHUNK ? MIN_CHUNK : bytes < MAX_CHUNK ? bytes : MAX_CHUNK; }
    // A block of the class holding `bytes`, with its usable size; the
    // present block (of `oldBytes`, `used` of them in use) is moved into it
    // and given back.
    void* grow(void* block, size_t oldBytes, size_t used, size_t bytes, size_t* room)
    {
        const int blockClass = class_for(bytes);
        if (block && class_for(oldBytes) >= SMALL_CLASSES) {
            *room = bytes;
            return mem_realloc(block, bytes);
        }
        void* grown;
        if (blockClass >= SMALL_CLASSES) {
            grown = mem_realloc(nullptr, bytes);
            *room = bytes;
        } else {
            grown = take(blockClass);
            *room = bytes_of(blockClass);
        }
        if (used)
            mem_copy_bytes(grown, block, used);
        if (block)
            give(block, oldBytes);
        return grown;
    }
    void give(void* block, size_t bytes)
    {
        const int blockClass = class_for(bytes);
        if (blockClass >= SMALL_CLASSES) {
            mem_release(block);
            return;
        }
        *static_cast<void**>(block) = freeBlocks[blockClass];
        freeBlocks[blockClass] = block;
    }

private:
    void* take(int blockClass)
    {
        if (void* block = freeBlocks[blockClass]) {
            freeBlocks[blockClass] = *static_cast<void**>(block);
            return block;
        }
        const size_t bytes = bytes_of(blockClass);
        if (left < bytes) {
            chunks.push_back(mem_alloc(chunkBytes));
            next = static_cast<char*>(chunks.back());
            left = chunkBytes;
            held += chunkBytes;
            chunkBytes = 2 * chunkBytes < MAX_CHUNK ? 2 * chunkBytes : MAX_CHUNK;
        }
        void* block = next;
        next += bytes;
        left -= bytes;
        return block;
    }
};

// A growable array of trivial entries for the active submatrix, in blocks
// of a pool. Its fields are plain, so that an interchange swaps two arrays
// as values; it grows by doubling, and the owner gives its block back
// (release) when its row or column is finished.
template <typename T>
struct SparseArray {
    T* items = nullptr;
    unsigned count = 0;
    unsigned capacity = 0;

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* data() { return items; }
    T& operator[](size_t i) { return items[i]; }
    const T& operator[](size_t i) const { return items[i]; }
    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
    T& back() { return items[count - 1]; }
    void pop_back() { count--; }

    // Room for at least `wanted` entries, the present ones kept.
    void reserve(SparseBlockPool& pool, size_t wanted)
    {
        if (wanted <= capacity)
            return;
        size_t room = 0;
        items = static_cast<T*>(pool.grow(items, sizeof(T) * capacity, sizeof(T) * count, sizeof(T) * wanted, &room));
        capacity = static_cast<unsigned>(room / sizeof(T));
    }
    void push_back(SparseBlockPool& pool, const T& value)
    {
        if (count == capacity)
            reserve(pool, 2 * size_t(count) + 1);
        items[count++] = value;
    }
    void release(SparseBlockPool& pool)
    {
        if (items)
            pool.give(items, sizeof(T) * capacity);
        *this = SparseArray();
    }
};

// While an ordering runs, every active row and column position holds a
// compact array of its elements, each with the stable identity of its
// other coordinate: in a column, the row it started the ordering in; in a
// row, the column. An interchange swaps two positions' arrays and the
// identity maps, so it moves no element. The elements' Row and Col fields
// hold those identities until the ordering ends, when they become
// positions again and the lists are rebuilt, sorted.
//
// The structure and the Markowitz counts follow every step at once; the
// values are brought up to date lazily, one column at a time, when a
// search reads the column or it becomes the pivot column. A finished step
// leaves its multipliers (the pivot column below the pivot: row identities
// and values) in one contiguous store. Refreshing a column applies the
// steps it has not taken yet (the rows of its entries that are finished
// since its last refresh) in increasing order, left-looking as the
// refactorisation does: the entry in the step's pivot row is scaled by the
// reciprocal pivot (it becomes U, final) and subtracts its multiple of the
// stored multipliers from the rest of the column. Every element so
// receives the same operations in the same order as in a right-looking
// elimination, and the values every pivot test reads are the same to the
// bit.
//
// Entries of finished rows stay in a column until its next refresh, which
// gives them their final values and removes them. Entries of finished
// columns are dropped from rows by the next walk that meets them. While
// its entry is in a column, an element's Re field holds the entry's index
// there; the element gets its final value when it leaves.
struct SparseColEntry {
    SparseNode* element;
    double re;
    double im;
};

struct SparseRowEntry {
    int id;  // column identity
    SparseNode* element;
};

// The row identities of a column apart from the rest of its entries, in
// the same order: the structural walks read only them.
struct SparseActiveCol {
    SparseArray<int> ids;
    SparseArray<SparseColEntry> entries;
};

// A packed run of steps (see snodeFirst below).
struct SparseSupernode {
    int first;
    int width;
    int rows;       // shared rows below the run
    size_t idsAt;   // into snodeIds (rows rounded up to eight)
    size_t rectAt;  // into snodeRect
    size_t triAt;   // into snodeTri: step t's width - 1 - t values, t = 0, 1, ...
};

struct SparseActive {
    SparseBlockPool pool;  // first, so that it goes after the arrays in it
    std::vector<SparseActiveCol> cols;                // by column position
    std::vector<SparseArray<SparseRowEntry>> rows;  // by row position
    std::vector<int> rowIdAt;
    std::vector<int> rowPosOf;
    std::vector<int> colIdAt;
    std::vector<int> colPosOf;
    int firstStep = 1;
    int nextStep = 1;  // the first step not eliminated yet
    // The multipliers of every finished step k: entries lowerStart[k] up to
    // lowerStart[k + 1] of lowerIds and lowerValues (one value per entry in
    // real mode, two in complex mode); the reciprocal pivot of k, two
    // doubles.
    std::vector<size_t> lowerStart;
    std::vector<int> lowerIds;
    std::vector<double> lowerValues;
    std::vector<double> reciprocal;
    std::vector<double> work;     // by row identity, two doubles per row
    std::vector<int> stepsToApply;  // a refresh's steps
    // Supernodes: a run of successive steps first .. first +
    // width - 1 in which each step's multiplier rows are the next step's
    // plus the next step's pivot row. Every column that takes one of its
    // steps takes the rest of the run as well (the step's fill-ins give it
    // the later pivot rows, and a refresh removes a finished row only when
    // it applies its step), so once the run has ended its multipliers are
    // packed, and leave the store of single steps: the rows they
    // share (below the run) once, with the values of all the run's steps
    // side by side, eight rows at a time (four in complex mode), and the
    // values at the run's own later pivot rows apart. A refresh then reads each shared row once
    // for the whole run instead of once per step. snodeFirst of a step is
    // the first step of its run; snodeOf of a first step, its packed run
    // (-1 while the run is open or when it was not packed).
    std::vector<int> snodeFirst;
    std::vector<int> snodeOf;
    std::vector<SparseSupernode> snodes;
    std::vector<int> snodeIds;       // the shared rows, eight per group (padded)
    std::vector<double> snodeRect;   // per group of eight: width x 8 values
    std::vector<double> snodeTri;    // per step: the values at the later pivot rows
    std::vector<int> snodeSlot;      // per row identity, while packing: -1 or its place
    std::vector<double> snodeU;      // a refresh's row values of the run's pivot rows
    // Per column identity: the first step it has not taken yet (0: none).
    std::vector<int> firstPending;
    // Elements per row and per column identity, all of them (for the
    // rebuilding at the end).
    std::vector<int> rowTotal;
    std::vector<int> colTotal;
    // Per column identity: -1 finished, 0 active, k > 0 marked as the k-th
    // column right of the pivot that a row walk must match.
    std::vector<int> colState;
    std::vector<int> matched;  // per marked column: the pass that found its element
    int pass = 0;
    // Fill-in shortcuts. rowCover of a row identity: the last step whose
    // pivot column held the row (the row then received every column of that
    // pivot row); colCover likewise for columns. lowerChain: the earliest
    // step t such that the pivot column's rows at this step lie within those
    // of every step from t on (nested), upperChain the same for pivot rows.
    // A column covered at or after lowerChain already holds every row of the
    // pivot column, so it needs no walk; likewise a row for upperChain.
    std::vector<int> rowCover;
    std::vector<int> colCover;
    int lowerChain = 0;
    int upperChain = 0;
    // Elimination work of one step: positions below and right of the pivot,
    // and those that need a walk.
    std::vector<int> lowerRows;
    std::vector<int> upperCols;
    std::vector<int> walkRows;
    std::vector<int> walkCols;
    std::vector<int> walkRowIds;     // identities of walkRows
    std::vector<uint64_t> rowBits;   // per row identity, while a column is walked

    SparseActive() = default;
    SparseActive(const SparseActive&) = delete;
    SparseActive& operator=(const SparseActive&) = delete;
};

// Positions of an element: through the identity maps during an ordering.
inline int sparse_row_of(const SparseMatrix* matrix, const SparseNode* e)
{
    return matrix->Active ? matrix->Active->rowPosOf[e->Row] : e->Row;
}
inline int sparse_col_of(const SparseMatrix* matrix, const SparseNode* e)
{
    return matrix->Active ? matrix->Active->colPosOf[e->Col] : e->Col;
}

inline double sparse_entry_magnitude(const SparseColEntry& entry)
{
    return (entry.re < 0 ? -entry.re : entry.re) + (entry.im < 0 ? -entry.im : entry.im);
}

// The entry of an element in its column position's array.
inline size_t sparse_active_entry(const SparseNode* e)
{
    return static_cast<size_t>(e->Val->Re);
}
inline void sparse_active_set_entry(SparseNode* e, size_t entry)
{
    e->Val->Re = static_cast<double>(entry);
}

// Calls visit(entry, column position) for the active entries of a row
// position, dropping the finished ones on the way (the order of the rest
// may change).
template <typename Visit>
inline void sparse_each_in_row(SparseMatrix* matrix, int row, int step, Visit visit)
{
    SparseActive* active = matrix->Active;
    SparseArray<SparseRowEntry>& entries = active->rows[row];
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
// Ends it: values and positions back into the elements, lists and
// traversal rebuilt, and when the traversal is complete its value arrays
// filled from the elements too.
void sparse_active_end(SparseMatrix* matrix);
// Brings the values of a column position up to date for a step: every
// finished step before it applied, the entries of finished rows final and
// gone from the column.
void sparse_active_refresh(SparseMatrix* matrix, int col, int step);
// Packs the run of steps first .. first + width - 1, which has ended (see
// snodeFirst); false, and the run stays unpacked, when its rows do not
// nest as a run's must.
bool sparse_active_pack_supernode(SparseActive* active, int first, int width, bool complex);
// The magnitude |Re| + |Im| of an active element now. Its column is
// refreshed only when a step it has not taken reaches the element's row.
double sparse_active_current_magnitude(SparseMatrix* matrix, const SparseNode* e, int step);
// The element of (row, col) positions, null when absent.
SparseNode* sparse_active_element_at(SparseMatrix* matrix, int row, int col);
// Interchange bringing the pivot to (step, step), with the Markowitz
// numbers kept in step.
void sparse_exchange(SparseMatrix* matrix, SparseNode* pivot, int step);
// Elimination with the pivot brought to (step, step): multipliers stored,
// fill-ins made, the Markowitz update.
void sparse_active_eliminate(SparseMatrix* matrix, int step);

// --- the pivot searches (sparse_order.cpp) ---
void sparse_count_markowitz(SparseMatrix* matrix, int step);
SparseNode* sparse_search_pivot(SparseMatrix* matrix, int step);
double sparse_largest_in_col_except(SparseMatrix* matrix, const SparseNode* element, int step);

// Two doubles worked on side by side (a vector register on most machines).
typedef double SparsePair __attribute__((vector_size(16)));

inline SparsePair sparse_load_pair(const double* at)
{
    SparsePair pair;
    __builtin_memcpy(&pair, at, sizeof pair);
    return pair;
}

// The packed runs' inner loop: eight values in[0..7] take, for t = t0 ..
// width - 1 in order, u[t] times the eight values at valuesAt(t) off,
// held in four pairs of registers meanwhile. Each value gets the products
// and differences a single step at a time would give it.
template <typename ValuesAt>
inline void sparse_subtract_eight(double* in, const double* u, int t0, int width, ValuesAt valuesAt)
{
    SparsePair x0 = sparse_load_pair(in);
    SparsePair x1 = sparse_load_pair(in + 2);
    SparsePair x2 = sparse_load_pair(in + 4);
    SparsePair x3 = sparse_load_pair(in + 6);
    for (int t = t0; t < width; t++) {
        const double* l = valuesAt(t);
        const double ut = u[t];
        x0 -= ut * sparse_load_pair(l);
        x1 -= ut * sparse_load_pair(l + 2);
        x2 -= ut * sparse_load_pair(l + 4);
        x3 -= ut * sparse_load_pair(l + 6);
    }
    __builtin_memcpy(in, &x0, sizeof x0);
    __builtin_memcpy(in + 2, &x1, sizeof x1);
    __builtin_memcpy(in + 4, &x2, sizeof x2);
    __builtin_memcpy(in + 6, &x3, sizeof x3);
}

// The same in complex mode: `lanes` (up to four) values, real parts in
// xr and imaginary in xi, take for t = t0 .. width - 1 in order the
// product of u[t] (a pair) and the pairs at valuesAt(t) off.
template <typename ValuesAt>
inline void sparse_subtract_four_complex(double* xr, double* xi, int lanes, const double* u, int t0, int width,
                                         ValuesAt valuesAt)
{
    for (int t = t0; t < width; t++) {
        const double* l = valuesAt(t);
        const double ur = u[2 * t];
        const double ui = u[2 * t + 1];
        for (int q = 0; q < lanes; q++) {
            xr[q] -= ur * l[2 * q] - ui * l[2 * q + 1];
            xi[q] -= ur * l[2 * q + 1] + ui * l[2 * q];
        }
    }
}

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
