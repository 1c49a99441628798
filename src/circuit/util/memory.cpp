#include "circuit/util/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The registered blocks as [start, end) address ranges, sorted by start.
std::vector<std::pair<std::uintptr_t, std::uintptr_t>>& mem_registered_blocks()
{
    static std::vector<std::pair<std::uintptr_t, std::uintptr_t>> blocks;
    return blocks;
}

bool mem_inside_registered_block(const void* record)
{
    const auto& blocks = mem_registered_blocks();
    if (blocks.empty())
        return false;
    auto at = reinterpret_cast<std::uintptr_t>(record);
    auto after = std::upper_bound(blocks.begin(), blocks.end(), at,
                                  [](std::uintptr_t a, const std::pair<std::uintptr_t, std::uintptr_t>& b) { return a < b.first; });
    return after != blocks.begin() && at < std::prev(after)->second;
}

} // namespace

void* mem_alloc(size_t n)
{
    if (n == 0)
        return nullptr;
    void* block = std::calloc(1, n);
    if (!block) {
        std::fprintf(stderr, "malloc: Internal Error: can't allocate %ld bytes. \n", static_cast<long>(n));
        std::exit(1);
    }
    return block;
}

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
    if (mem_inside_registered_block(block))
        return;
    std::free(block);
}

void mem_register_block(void* start, size_t n)
{
    auto& blocks = mem_registered_blocks();
    auto at = reinterpret_cast<std::uintptr_t>(start);
    auto place = std::lower_bound(blocks.begin(), blocks.end(), std::make_pair(at, std::uintptr_t { 0 }));
    blocks.insert(place, { at, at + n });
}

void mem_unregister_block(void* start)
{
    auto& blocks = mem_registered_blocks();
    auto at = reinterpret_cast<std::uintptr_t>(start);
    auto place = std::lower_bound(blocks.begin(), blocks.end(), std::make_pair(at, std::uintptr_t { 0 }));
    if (place != blocks.end() && place->first == at)
        blocks.erase(place);
}

void mem_copy_bytes(void* destination, const void* source, size_t n)
{
    if (n)
        std::memcpy(destination, source, n);
}

char* txt_clone(const char* text)
{
    size_t length = std::strlen(text);
    char* copy = static_cast<char*>(mem_alloc(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}
