// Checked allocation and the one text copy.
//
// Every record of the system comes from mem_alloc, which hands out
// zero-filled blocks and ends the program (exit status 1) when memory is
// exhausted, so no caller ever tests for a null block of non-zero size.
#pragma once

#include <cstddef>

void* mem_alloc(size_t n);
void* mem_realloc(void* block, size_t n);
void mem_release(void* block);

// Blocks that hand out many records at once (the circuit's instance
// arenas): mem_release of a record inside a registered block does nothing,
// so the code that releases records one by one works on them unchanged. The
// owner unregisters the block, then releases its start.
void mem_register_block(void* start, size_t n);
void mem_unregister_block(void* start);

// A zero-filled block of `n` bytes at a multiple of `alignment` (a power of
// two, at most a large page), for the big arrays a load or a solve walks
// each iteration. On Linux a block of a few megabytes or more is mapped on
// its own, on a 2 MB boundary, with the advice to back it by large pages:
// with small pages an array that outgrows the translation cache costs a
// miss every few records. Smaller blocks, and every block elsewhere, come
// from calloc with the start moved up to the alignment, so their pages stay
// untouched until used. Either kind goes back through mem_release of its
// start; mem_release of an address inside one does nothing.
void* mem_alloc_large(size_t n, size_t alignment);
// Whether a block of `n` bytes from mem_alloc_large is mapped on large pages.
bool mem_large_mapped(size_t n);

void mem_copy_bytes(void* destination, const void* source, size_t n);

// A new block holding a copy of the text (which must not be null).
char* txt_clone(const char* text);

// Typed helpers over mem_alloc for the trivial records of the core.
template <typename T>
T* mem_alloc_array(size_t count)
{
    return static_cast<T*>(mem_alloc(count * sizeof(T)));
}
