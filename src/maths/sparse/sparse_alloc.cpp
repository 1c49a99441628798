// Creation, destruction and queries of a sparse matrix, and the block
// allocation of its elements.
//
// Every block obtained for a matrix (the record itself, element blocks, the
// fill-in block) is entered in a list of allocation records kept in blocks
// of 32; destruction walks that list and releases everything at once.
#include "maths/sparse/sparse_internal.h"

#include "circuit/util/memory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void sparse_check_failed(const char* module, const char* condition)
{
    std::fprintf(stderr, "%s: internal error: failed check %s\n", module, condition);
    std::fflush(stderr);
    std::abort();
}

void sparse_record_block(SparseMatrix* matrix, void* block)
{
    if (matrix->RecordsRemaining == 0) {
        // The first record of a record block points at the block itself and
        // links to the newest record of the previous block.
        auto* records = mem_alloc_array<SparseAllocRecord>(SPARSE_RECORD_BLOCK);
        records[0].block = records;
        records[0].previous = matrix->TopOfAllocList;
        matrix->TopOfAllocList = records;
        matrix->RecordsRemaining = SPARSE_RECORD_BLOCK - 1;
    }
    SparseAllocRecord* record = matrix->TopOfAllocList + 1;
    record->block = block;
    record->previous = matrix->TopOfAllocList;
    matrix->TopOfAllocList = record;
    matrix->RecordsRemaining--;
}

// Value blocks of up to this many chunks come from an aligned allocation.
constexpr size_t SPARSE_ALIGNED_CHUNKS = 8;

SparseElement* sparse_new_values(SparseMatrix* matrix, long count)
{
    const size_t chunks = static_cast<size_t>(std::max((count + SPARSE_VALUE_CHUNK - 1) / SPARSE_VALUE_CHUNK, 1L));
    if (chunks <= SPARSE_ALIGNED_CHUNKS) {
        // A small block where it must lie, zeroed at once.
        void* block = std::aligned_alloc(SPARSE_CHUNK_BYTES, chunks * SPARSE_CHUNK_BYTES);
        if (!block) {
            std::fprintf(stderr, "malloc: Internal Error: can't allocate %ld bytes. \n",
                         static_cast<long>(chunks * SPARSE_CHUNK_BYTES));
            std::exit(1);
        }
        std::memset(block, 0, chunks * SPARSE_CHUNK_BYTES);
        sparse_record_block(matrix, block);
        return static_cast<SparseElement*>(block);
    }
    // A large one with a chunk more than needed, so that the first whole
    // chunk can begin at a multiple of its size: its pages stay untouched
    // until its values are used.
    void* block = mem_alloc((chunks + 1) * SPARSE_CHUNK_BYTES);
    sparse_record_block(matrix, block);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(block);
    return reinterpret_cast<SparseElement*>((at + SPARSE_CHUNK_BYTES - 1) / SPARSE_CHUNK_BYTES * SPARSE_CHUNK_BYTES);
}

static int sparse_register_elements(SparseMatrix* matrix, SparseNode* start, SparseElement* values, int size,
                                    bool fillins)
{
    if (matrix->ElemBlockCount == matrix->ElemBlockCapacity) {
        int capacity = matrix->ElemBlockCapacity ? 2 * matrix->ElemBlockCapacity : 16;
        matrix->ElemBlocks = static_cast<SparseElementBlock*>(
            mem_realloc(matrix->ElemBlocks, sizeof(SparseElementBlock) * static_cast<size_t>(capacity)));
        matrix->ElemBlockCapacity = capacity;
    }
    matrix->ElemBlocks[matrix->ElemBlockCount] = {start, values, 0, size, fillins};
    return matrix->ElemBlockCount++;
}

// A block of `size` zeroed nodes, recorded and registered, with a block of
// their values when they are fill-ins; the index of its entry.
static int sparse_new_block(SparseMatrix* matrix, int size, bool fillins, SparseNode** nodes, SparseElement** values)
{
    *nodes = mem_alloc_array<SparseNode>(static_cast<size_t>(size));
    sparse_record_block(matrix, *nodes);
    SparseElement* block = nullptr;
    if (fillins) {
        block = sparse_new_values(matrix, size);
        *values = block;
    }
    return sparse_register_elements(matrix, *nodes, block, size, fillins);
}

// The next zeroed value for an element, from a new block as large as the
// values handed out so far when the present one is used up.
static SparseElement* sparse_take_value(SparseMatrix* matrix, bool diagonal)
{
    SparseValueStream& stream = matrix->ValueStreams[diagonal ? 1 : 0];
    constexpr int SPARSE_FIRST_VALUE_BLOCK = 256;
    constexpr int SPARSE_LARGEST_VALUE_BLOCK = 1 << 22;
    if (stream.remaining == 0) {
        if (matrix->ValueBlockCount == matrix->ValueBlockCapacity) {
            int capacity = matrix->ValueBlockCapacity ? 2 * matrix->ValueBlockCapacity : 16;
            matrix->ValueBlocks = static_cast<SparseValueBlock*>(
                mem_realloc(matrix->ValueBlocks, sizeof(SparseValueBlock) * static_cast<size_t>(capacity)));
            matrix->ValueBlockCapacity = capacity;
        }
        const int size = std::min(std::max(stream.handed, SPARSE_FIRST_VALUE_BLOCK), SPARSE_LARGEST_VALUE_BLOCK);
        stream.next = sparse_new_values(matrix, size);
        stream.block = matrix->ValueBlockCount;
        matrix->ValueBlocks[matrix->ValueBlockCount++] = {stream.next, 0};
        stream.remaining = size;
    }
    stream.remaining--;
    stream.handed++;
    matrix->ValueBlocks[stream.block].used++;
    SparseElement* value = stream.next;
    stream.next = sparse_next_value(value);
    return value;
}

SparseNode* sparse_take_element(SparseMatrix* matrix, bool diagonal)
{
    SparseElement* unused = nullptr;
    if (matrix->ElementsRemaining == 0) {
        matrix->CurrentElementBlock =
            sparse_new_block(matrix, SPARSE_ELEMENT_BLOCK, false, &matrix->NextElement, &unused);
        matrix->ElementsRemaining = SPARSE_ELEMENT_BLOCK;
    }
    matrix->ElementsRemaining--;
    matrix->ElemBlocks[matrix->CurrentElementBlock].used++;
    SparseNode* e = matrix->NextElement++;
    e->Val = sparse_take_value(matrix, diagonal);
    return e;
}

void sparse_return_free_memory(const SparseMatrix* matrix)
{
#if defined(__GLIBC__)
    if (matrix->ElementCount >= SPARSE_RETURN_MEMORY_ELEMENTS)
        malloc_trim(0);
#else
    (void)matrix;
#endif
}

// After the fill-ins were stripped, the next fill-in block that is no
// longer in use, or -1.
static int sparse_free_fillin_block(const SparseMatrix* matrix)
{
    for (int b = matrix->FillinBlock + 1; b < matrix->ElemBlockCount; b++) {
        if (matrix->ElemBlocks[b].fillins && matrix->ElemBlocks[b].used == 0)
            return b;
    }
    return -1;
}

SparseNode* sparse_take_fillin(SparseMatrix* matrix)
{
    if (matrix->FillinsRemaining == 0 && sparse_free_fillin_block(matrix) >= 0) {
        matrix->FillinBlock = sparse_free_fillin_block(matrix);
        matrix->NextFillin = matrix->ElemBlocks[matrix->FillinBlock].start;
        matrix->NextFillinValue = matrix->ElemBlocks[matrix->FillinBlock].values;
        matrix->FillinsRemaining = matrix->ElemBlocks[matrix->FillinBlock].size;
    }
    if (matrix->FillinsRemaining == 0) {
        // The ordering's freed arrays lie between the blocks made so far:
        // they go back before the new block is touched.
        sparse_return_free_memory(matrix);
        // A new fill-in block as large as the fill-ins made so far, so that
        // an ordering that makes millions of them asks for a few dozen
        // blocks; calloc leaves the pages of a large block untouched until
        // its elements are used.
        int size = std::min(std::max(matrix->FillinCount, SPARSE_ELEMENT_BLOCK), SPARSE_LARGEST_FILLIN_BLOCK);
        matrix->FillinBlock = sparse_new_block(matrix, size, true, &matrix->NextFillin, &matrix->NextFillinValue);
        matrix->FillinsRemaining = size;
    }
    matrix->FillinsRemaining--;
    matrix->ElemBlocks[matrix->FillinBlock].used++;
    // A block used again after a strip holds old fill-ins.
    SparseNode* e = matrix->NextFillin++;
    *e = SparseNode {};
    e->Val = matrix->NextFillinValue;
    matrix->NextFillinValue = sparse_next_value(e->Val);
    e->Val->Re = 0.0;
    sparse_im(e->Val) = 0.0;
    return e;
}

SparseMatrix* sparse_create(int size, bool complex, ErrorCode* error)
{
    if (error)
        *error = ERR_OK;
    if (size < 0) {
        if (error)
            *error = ERR_BAD_MATRIX;
        return nullptr;
    }
    int alloc = std::max(size, SPARSE_MINIMUM_ALLOC);

    auto* matrix = static_cast<SparseMatrix*>(mem_alloc(sizeof(SparseMatrix)));
    matrix->ID = SPARSE_ID;
    matrix->Complex = complex;
    matrix->PrevComplex = complex;
    matrix->Size = size;
    matrix->ExternalSize = size;
    matrix->AllocSize = alloc;
    matrix->AllocExtSize = alloc;
    matrix->RelPivotTol = 0.001;
    matrix->AbsPivotTol = 0.0;
    matrix->OrderingNeeded = true;
    sparse_record_block(matrix, matrix);

    matrix->DiagElems = mem_alloc_array<SparseNode*>(alloc + 1);
    matrix->ColHeads = mem_alloc_array<SparseNode*>(alloc + 1);
    matrix->RowHeads = mem_alloc_array<SparseNode*>(alloc + 1);
    matrix->ColTails = mem_alloc_array<SparseNode*>(alloc + 1);
    matrix->ColOutOfOrder = mem_alloc_array<unsigned char>(alloc + 1);
    matrix->ColIntToExt = mem_alloc_array<int>(alloc + 1);
    matrix->RowIntToExt = mem_alloc_array<int>(alloc + 1);
    matrix->ColExtToInt = mem_alloc_array<int>(alloc + 1);
    matrix->RowExtToInt = mem_alloc_array<int>(alloc + 1);
    for (int i = 1; i <= alloc; i++) {
        matrix->ColIntToExt[i] = i;
        matrix->RowIntToExt[i] = i;
        matrix->ColExtToInt[i] = -1;
        matrix->RowExtToInt[i] = -1;
    }

    matrix->ElementsRemaining = SPARSE_ELEMENTS_PER_ROW * alloc;
    SparseElement* unused = nullptr;
    matrix->CurrentElementBlock = sparse_new_block(matrix, matrix->ElementsRemaining, false, &matrix->NextElement, &unused);
    matrix->FillinsRemaining = SPARSE_FILLINS_PER_ROW * alloc;
    matrix->FillinBlock =
        sparse_new_block(matrix, matrix->FillinsRemaining, true, &matrix->NextFillin, &matrix->NextFillinValue);
    return matrix;
}

namespace {

// A work vector: the pointer set, its bytes.
struct SparseWorkSlot {
    void** vector;
    size_t bytes;
};

constexpr int SPARSE_WORK_VECTORS = 16;

// The work vectors of a matrix of n rows (AllocSize + 2) and a product
// tree of that many leaves, the wide ones first.
std::array<SparseWorkSlot, SPARSE_WORK_VECTORS> sparse_work_slots(SparseMatrix* matrix, size_t n, size_t leaves)
{
    auto slot = [](auto** vector, size_t count) {
        return SparseWorkSlot { reinterpret_cast<void**>(vector), sizeof(**vector) * count };
    };
    return {
        slot(&matrix->WorkVector, 2 * n),     slot(&matrix->PairU, n),
        slot(&matrix->Scratch, n),            slot(&matrix->MarkowitzRowCount, n),
        slot(&matrix->MarkowitzColCount, n),  slot(&matrix->MarkowitzProduct, n),
        slot(&matrix->ProductTree, 2 * leaves),
        slot(&matrix->ColStart, n),           slot(&matrix->ColDiagAt, n),
        slot(&matrix->RowUpperStart, n),      slot(&matrix->RowSlot, n),
        slot(&matrix->RunFirst, n),           slot(&matrix->RunWidth, n),
        slot(&matrix->ComplexDirect, n),      slot(&matrix->RealDirect, n),
        slot(&matrix->RealPair, n),
    };
}

// A vector's bytes rounded up so that the next one starts aligned as
// calloc's blocks are.
size_t sparse_aligned(size_t bytes)
{
    constexpr size_t alignment = 16;
    return (bytes + alignment - 1) / alignment * alignment;
}

} // namespace

void sparse_make_work_vectors(SparseMatrix* matrix)
{
    if (matrix->WorkVectorsReady)
        return;
    sparse_release_work_vectors(matrix);
    const size_t n = static_cast<size_t>(matrix->AllocSize) + 2;
    int leaves = 1;
    while (static_cast<size_t>(leaves) < n)
        leaves *= 2;
    matrix->TreeLeaves = leaves;
    // The vectors zeroed in one block: one allocation per matrix size
    // rather than one per vector.
    const auto slots = sparse_work_slots(matrix, n, static_cast<size_t>(leaves));
    size_t total = 0;
    for (const SparseWorkSlot& s : slots)
        total += sparse_aligned(s.bytes);
    auto* block = static_cast<unsigned char*>(mem_alloc(total));
    matrix->WorkBlock = block;
    for (const SparseWorkSlot& s : slots) {
        *s.vector = block;
        block += sparse_aligned(s.bytes);
    }
    matrix->WorkVectorsReady = true;
}

void sparse_release_work_vectors(SparseMatrix* matrix)
{
    mem_release(matrix->WorkBlock);
    matrix->WorkBlock = nullptr;
    for (const SparseWorkSlot& s : sparse_work_slots(matrix, 0, 0))
        *s.vector = nullptr;
    mem_release(matrix->QuadWork);
    matrix->QuadWork = nullptr;
    matrix->WorkVectorsReady = false;
    sparse_drop_traversal(matrix);
}

static void sparse_release_index_arrays(SparseMatrix* matrix)
{
    void* arrays[] = {
        matrix->DiagElems,     matrix->ColHeads,          matrix->RowHeads,       matrix->ColTails,
        matrix->ColOutOfOrder,
        matrix->ColIntToExt,   matrix->RowIntToExt,       matrix->ColExtToInt,    matrix->RowExtToInt,
        matrix->WorkBlock,     matrix->ElemBlocks,        matrix->ValueBlocks,    matrix->LookupSlots,
        matrix->ColElems,      matrix->ColElemRows,       matrix->RowUpperIndex,  matrix->LUValues,
        matrix->RowUpperCols,  matrix->QuadWork,          matrix->LoadAt,         matrix->KeptLoads,     matrix->LoadOf,
        matrix->FlatTargets,   matrix->FlatOrder,         matrix->FlatColumnTargets, matrix->BackOrder,
        matrix->LowerIndex,    matrix->LowerCols,         matrix->LowerStart,        matrix->ForwardOrder,
        matrix->ForwardPassed,
    };
    for (void* array : arrays)
        mem_release(array);
}

void sparse_destroy(SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("spalloc", matrix);
    delete matrix->Active;  // only if an ordering was cut short
    sparse_release_index_arrays(matrix);
    // The matrix record is itself one of the recorded blocks: read nothing
    // from it once the walk has started.
    SparseAllocRecord* record = matrix->TopOfAllocList;
    while (record) {
        SparseAllocRecord* previous = record->previous;
        if (record->block == record) {
            mem_release(record);  // the record block, reached at its first record
        } else {
            mem_release(record->block);
        }
        record = previous;
    }
}

ErrorCode sparse_error(const SparseMatrix* matrix)
{
    if (!matrix)
        return ERR_NO_MEMORY;
    SPARSE_CHECK_MATRIX("spalloc", matrix);
    return matrix->ErrorState;
}

void sparse_singular_position(const SparseMatrix* matrix, int* row, int* column)
{
    SPARSE_CHECK_MATRIX("spalloc", matrix);
    if (matrix->ErrorState == ERR_SINGULAR) {
        *row = matrix->SingularAtRow;
        *column = matrix->SingularAtCol;
    } else {
        *row = 0;
        *column = 0;
    }
}

int sparse_element_count(const SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("spalloc", matrix);
    return matrix->ElementCount;
}

int sparse_fillin_count(const SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("spalloc", matrix);
    return matrix->FillinCount;
}

void sparse_mode_real(SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("spalloc", matrix);
    matrix->Complex = false;
}

void sparse_mode_complex(SparseMatrix* matrix)
{
    SPARSE_CHECK_MATRIX("spalloc", matrix);
    matrix->Complex = true;
}
