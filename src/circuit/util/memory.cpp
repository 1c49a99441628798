/*
 * Allocates zero-filled memory, ending the program on failure, and keeps a sorted registry of
 * address ranges that need special release. Large aligned blocks register themselves, while an
 * owner registers a block it carves into records. mem_release looks each address up there:
 * unregistered ones go to free, the start of a large block is unmapped or freed, and other
 * addresses inside a range are left alone.
 */
#include "circuit/util/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// A registered [start, end) address range. `area` is null for a block its
// owner registered; for a block of mem_alloc_large it is what calloc gave
// (the start moved up to the alignment), or the start itself when mapped.
struct MemBlock {
    std::uintptr_t start;
    // Exclusive; for a mapped block it covers the size rounded up to large pages, which is the
    // length munmap needs.
    std::uintptr_t end;
    void* area;
    bool mapped;
};

// The registered blocks, sorted by start.
std::vector<MemBlock>& mem_registered_blocks()
{
    // Built on first use, so allocations made during static initialisation of other files find it
    // ready.
    static std::vector<MemBlock> blocks;
    return blocks;
}

// The registered block holding `record`, or null.
MemBlock* mem_registered_block(const void* record)
{
    auto& blocks = mem_registered_blocks();
    if (blocks.empty())
        return nullptr;
    auto at = reinterpret_cast<std::uintptr_t>(record);
    // Finds the first block starting after the address; the one before it is the only candidate,
    // as long as blocks do not overlap. With [100, 200) and [300, 400), address 150 is in the
    // first and 250 in neither. The returned pointer lasts until the next insertion or erasure.
    auto after = std::upper_bound(blocks.begin(), blocks.end(), at,
                                  [](std::uintptr_t a, const MemBlock& b) { return a < b.start; });
    if (after == blocks.begin() || at >= std::prev(after)->end)
        return nullptr;
    return &*std::prev(after);
}

void mem_insert_block(const MemBlock& block)
{
    auto& blocks = mem_registered_blocks();
    auto place = std::lower_bound(blocks.begin(), blocks.end(), block.start,
                                  [](const MemBlock& b, std::uintptr_t a) { return b.start < a; });
    blocks.insert(place, block);
}

void mem_out_of_memory(size_t n)
{
    std::fprintf(stderr, "malloc: Internal Error: can't allocate %ld bytes. \n", static_cast<long>(n));
    std::exit(1);
}

constexpr size_t MEM_LARGE_PAGE = size_t { 2 } << 20;

} // namespace

void* mem_alloc(size_t n)
{
    if (n == 0)
        return nullptr;
    void* block = std::calloc(1, n);
    if (!block)
        mem_out_of_memory(n);
    return block;
}

bool mem_large_mapped(size_t n)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // The limit is two large pages, 4 MiB.
    return n >= 2 * MEM_LARGE_PAGE;
#else
    (void)n;
    return false;
#endif
}

void* mem_alloc_large(size_t n, size_t alignment)
{
    if (n == 0)
        return nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (mem_large_mapped(n)) {
        // A large page more than needed, its unaligned head and the rest of
        // the tail unmapped again.
        const size_t mapped = (n + MEM_LARGE_PAGE - 1) / MEM_LARGE_PAGE * MEM_LARGE_PAGE;
        // For 5 MiB, mapped is 6 MiB and 8 MiB are requested. If the area starts 1 MiB past a
        // boundary, 1 MiB is cut from the head and 1 MiB from the tail. Anonymous pages arrive
        // zero-filled, and a failed mapping falls through to calloc.
        void* area = mmap(nullptr, mapped + MEM_LARGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area != MAP_FAILED) {
            const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(area);
            const std::uintptr_t aligned = (at + MEM_LARGE_PAGE - 1) & ~std::uintptr_t { MEM_LARGE_PAGE - 1 };
            char* start = reinterpret_cast<char*>(aligned);
            if (aligned > at)
                munmap(area, aligned - at);
            if (const size_t tail = at + MEM_LARGE_PAGE - aligned; tail > 0)
                munmap(start + mapped, tail);
            madvise(start, mapped, MADV_HUGEPAGE); // advice only: without large pages the mapping stays as it is
            mem_insert_block({ aligned, aligned + mapped, start, true });
            return start;
        }
    }
#endif
    // The extra alignment - 1 bytes leave room to move the start up: 0x1008 at alignment 64
    // becomes 0x1040. The calloc address is registered too, since free needs that one.
    void* area = std::calloc(1, n + alignment - 1);
    if (!area)
        mem_out_of_memory(n + alignment - 1);
    const std::uintptr_t aligned = (reinterpret_cast<std::uintptr_t>(area) + alignment - 1) & ~std::uintptr_t { alignment - 1 };
    mem_insert_block({ aligned, aligned + n, area, false });
    return reinterpret_cast<void*>(aligned);
}

// Takes blocks from mem_alloc, not from mem_alloc_large, because the registry is not consulted.
// Bytes gained by growing are not zeroed, and a size of 0 frees the block and returns null.
void* mem_realloc(void* block, size_t n)
{
    if (n == 0) {
        std::free(block);
        return nullptr;
    }
    if (!block)
        return mem_alloc(n);
    void* grown = std::realloc(block, n);
    if (!grown) {
        std::fprintf(stderr, "realloc: Internal Error: can't allocate %ld bytes.\n", static_cast<long>(n));
        std::exit(1);
    }
    return grown;
}

void mem_release(void* block)
{
    // Null is in no registered range and reaches free, which ignores it.
    MemBlock* holder = mem_registered_block(block);
    if (!holder) {
        std::free(block);
        return;
    }
    // A record inside a block, or a block its owner registered.
    if (!holder->area || reinterpret_cast<std::uintptr_t>(block) != holder->start)
        return;
    // Copied because the erase below invalidates the holder pointer.
    const MemBlock large = *holder;
    mem_registered_blocks().erase(mem_registered_blocks().begin() + (holder - mem_registered_blocks().data()));
#if defined(__linux__)
    if (large.mapped) {
        munmap(large.area, large.end - large.start);
        return;
    }
#endif
    std::free(large.area);
}

void mem_register_block(void* start, size_t n)
{
    auto at = reinterpret_cast<std::uintptr_t>(start);
    mem_insert_block({ at, at + n, nullptr, false });
}

void mem_unregister_block(void* start)
{
    auto& blocks = mem_registered_blocks();
    auto at = reinterpret_cast<std::uintptr_t>(start);
    auto place = std::lower_bound(blocks.begin(), blocks.end(), at,
                                  [](const MemBlock& b, std::uintptr_t a) { return b.start < a; });
    // The null area test keeps a mem_alloc_large block registered, as mem_release still needs its
    // entry. An unknown start is ignored.
    if (place != blocks.end() && place->start == at && !place->area)
        blocks.erase(place);
}

void mem_copy_bytes(void* destination, const void* source, size_t n)
{
    // A zero count skips memcpy, so null pointers are allowed then; otherwise the ranges must not
    // overlap.
    if (n)
        std::memcpy(destination, source, n);
}

char* txt_clone(const char* text)
{
    size_t length = std::strlen(text);
    // The terminator makes the size at least 1, so even an empty text gets a block of its own,
    // which the caller releases.
    char* copy = static_cast<char*>(mem_alloc(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}
