#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <climits>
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
