#include "circuit/util/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    std::free(block);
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
