#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>

TEST(MemoryTest, AllocZeroGivesNull)
{
    EXPECT_EQ(mem_alloc(0), nullptr);
}

TEST(MemoryTest, AllocIsZeroFilled)
{
    auto* block = static_cast<unsigned char*>(mem_alloc(64));
    for (int i = 0; i < 64; i++)
        ASSERT_EQ(block[i], 0) << i;
    mem_release(block);
}

TEST(MemoryTest, ReallocOfNullIsZeroFilledAlloc)
{
    auto* block = static_cast<unsigned char*>(mem_realloc(nullptr, 8));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(block[i], 0);
    mem_release(block);
}

TEST(MemoryTest, ReallocKeepsContentsAndZeroSizeReleases)
{
    char* block = static_cast<char*>(mem_alloc(4));
    std::memcpy(block, "abc", 4);
    block = static_cast<char*>(mem_realloc(block, 4096));
    EXPECT_STREQ(block, "abc");
    EXPECT_EQ(mem_realloc(block, 0), nullptr);
    mem_release(nullptr);
}

TEST(MemoryTest, CloneCopiesIncludingEmpty)
{
    char* empty = txt_clone("");
    EXPECT_STREQ(empty, "");
    char* copy = txt_clone("resistor");
    EXPECT_STREQ(copy, "resistor");
    mem_release(empty);
    mem_release(copy);
}

// A record inside a registered block is released with the block, not on
// its own; blocks on both sides and ordinary blocks are released as ever
// (the sanitizer build reports a double or a missed release).
TEST(MemoryTest, RecordsOfARegisteredBlockGoWithTheBlock)
{
    auto* low = static_cast<char*>(mem_alloc(256));
    auto* high = static_cast<char*>(mem_alloc(256));
    mem_register_block(high, 256);
    mem_register_block(low, 256);
    mem_release(low + 64);
    mem_release(high + 255);
    mem_release(high);  // its start is inside it too
    void* plain = mem_alloc(32);
    mem_release(plain);
    mem_unregister_block(low);
    mem_release(low);
    mem_release(high + 8);  // still registered
    mem_unregister_block(high);
    mem_release(high);
}

// Blocks for the big arrays: zero-filled to their last byte, starting at
// the alignment asked for (at a 2 MB boundary when mapped), writable
// throughout; an address inside one is not released on its own, its start
// releases the whole (the sanitizer build reports a missed or a double
// release, or a write after one).
TEST(MemoryTest, LargeBlocksAreAlignedZeroedAndReleasedByTheirStart)
{
    struct Case {
        size_t bytes;
        size_t alignment;
    };
    const Case cases[] = {
        { 100, 64 },                 // far below a large page
        { 3 * 8192 + 8, 8192 },      // not a multiple of its alignment
        { size_t { 1 } << 20, 4096 }, // below the mapped size
        { (size_t { 5 } << 20) + 3, 64 },
        { size_t { 8 } << 20, 8192 }, // exactly four large pages
    };
    EXPECT_EQ(mem_alloc_large(0, 64), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto* block = static_cast<unsigned char*>(mem_alloc_large(c.bytes, c.alignment));
        ASSERT_NE(block, nullptr);
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        EXPECT_EQ(at % c.alignment, 0u);
        if (mem_large_mapped(c.bytes)) {
            EXPECT_EQ(at % (size_t { 2 } << 20), 0u);
        }
        for (size_t i : { size_t { 0 }, c.bytes / 2, c.bytes - 1 })
            EXPECT_EQ(block[i], 0) << i;
        std::memset(block, 0xa5, c.bytes);
        mem_release(block + c.bytes / 2);
        mem_release(block + c.bytes - 1);
        EXPECT_EQ(block[c.bytes - 1], 0xa5);
        block[0] = 1;
        mem_release(block);
    }
#if defined(__linux__)
    EXPECT_FALSE(mem_large_mapped(size_t { 1 } << 20));
    EXPECT_TRUE(mem_large_mapped(size_t { 8 } << 20));
#endif
}

// Exhausted memory ends the program with the allocator's own text.
TEST(MemoryDeathTest, AllocFailureExits)
{
    EXPECT_EXIT(mem_alloc(static_cast<size_t>(LONG_MAX) - 16), ::testing::ExitedWithCode(1),
                "malloc: Internal Error: can't allocate [0-9]+ bytes. \n");
}

TEST(MemoryDeathTest, ReallocFailureExits)
{
    void* block = mem_alloc(16);
    EXPECT_EXIT(mem_realloc(block, static_cast<size_t>(LONG_MAX) - 16), ::testing::ExitedWithCode(1),
                "realloc: Internal Error: can't allocate [0-9]+ bytes.\n");
    mem_release(block);
}
