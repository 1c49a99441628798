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
