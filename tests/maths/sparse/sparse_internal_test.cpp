// The growing arrays of the ordering's active submatrix: contents survive
// growth and removals from the end, arrays swap as values (as an
// interchange swaps two positions), and their pool hands blocks given back
// out again.
#include "maths/sparse/sparse_internal.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(SparseArrays, GrowthThroughManySizesKeepsEveryEntryInOrder)
{
    SparseBlockPool pool;
    SparseArray<int> a;
    SparseArray<SparseColEntry> b;
    // Two arrays growing in turn from the pool's blocks into the
    // allocator's, so that blocks given back are taken again.
    for (int i = 0; i < 500000; i++) {
        a.push_back(pool, i);
        if (i % 3 == 0)
            b.push_back(pool, { nullptr, static_cast<double>(i), -static_cast<double>(i) });
    }
    ASSERT_EQ(a.size(), 500000u);
    ASSERT_EQ(b.size(), 166667u);
    for (int i = 0; i < 500000; i++)
        ASSERT_EQ(a[i], i) << "entry " << i;
    for (size_t j = 0; j < b.size(); j++) {
        ASSERT_EQ(b[j].re, 3.0 * j) << "entry " << j;
        ASSERT_EQ(b[j].im, -3.0 * j) << "entry " << j;
    }
    // A column's removal: the last entry moves into the hole.
    a[10] = a.back();
    a.pop_back();
    EXPECT_EQ(a[10], 499999);
    EXPECT_EQ(a.back(), 499998);
    // Swapped as values, each keeps its entries.
    SparseArray<int> c;
    c.push_back(pool, 42);
    std::swap(a, c);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], 42);
    EXPECT_EQ(c.size(), 499999u);
    a.release(pool);
    b.release(pool);
    c.release(pool);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(c.capacity, 0u);
}

TEST(SparseArrays, ReserveGivesRoomWithoutChangingTheEntries)
{
    SparseBlockPool pool;
    SparseArray<double> a;
    a.reserve(pool, 100);
    EXPECT_GE(a.capacity, 100u);
    EXPECT_TRUE(a.empty());
    double* room = a.data();
    for (int i = 0; i < 100; i++)
        a.push_back(pool, 0.5 * i);
    EXPECT_EQ(a.data(), room); // no growth within the room reserved
    a.reserve(pool, 10); // smaller: nothing happens
    EXPECT_EQ(a.data(), room);
    EXPECT_EQ(a[99], 49.5);
    a.release(pool);
}

TEST(SparseArrays, ABlockGivenBackIsTakenAgainForTheSameSize)
{
    SparseBlockPool pool;
    SparseArray<int> a;
    a.reserve(pool, 16); // 64 bytes
    int* first = a.data();
    a.release(pool);
    SparseArray<SparseRowEntry> b;
    b.reserve(pool, 4); // 64 bytes too: the same block
    EXPECT_EQ(static_cast<void*>(b.data()), static_cast<void*>(first));
    // Past the pool's sizes the allocator's blocks take over, entries kept.
    SparseArray<double> big;
    for (int i = 0; i < 1000; i++)
        big.push_back(pool, i);
    EXPECT_EQ(big[127], 127.0);
    EXPECT_EQ(big[999], 999.0);
    big.release(pool);
    b.release(pool);
}

// An ordering clears its pool's chunks: the first is sized to the arrays
// it starts with, later ones grow from a few kilobytes, so that a small
// matrix does not clear a megabyte.
TEST(SparseArrays, ChunksAreSizedToWhatTheArraysTake)
{
    struct Case {
        int arrays;
        int entries; // ints each
        size_t first; // bytes held once they have their room
        size_t after; // and once one more block is taken
        size_t chunks; // before that block
    };
    const Case cases[] = {
        { 3, 4, 4096, 4096, 1 }, // 3 x 64 B in the smallest chunk, with room to spare
        { 150, 3, 9600, 9600 + 19200, 1 }, // 150 x 64 B, full: the next chunk twice as large
        { 400, 20, 51200, 51200 + 102400, 1 }, // 80 B in a 128 B block
        { 2000, 60, 512000, 1536000, 1 }, // 240 B in a 256 B block
        { 5000, 60, 2097152, 2097152, 2 }, // 1,280,000 B: in two chunks of 1 MB
        { 10, 100, 0, 4096, 0 }, // 400 B: the allocator's, none from the chunks
    };
    for (const Case& c : cases) {
        SparseBlockPool pool;
        std::vector<SparseArray<int>> arrays(c.arrays);
        pool.expect(c.arrays * SparseBlockPool::pooled_bytes(sizeof(int) * c.entries));
        for (SparseArray<int>& a : arrays)
            a.reserve(pool, c.entries);
        EXPECT_EQ(pool.held, c.first) << c.arrays << " arrays";
        EXPECT_EQ(pool.chunks.size(), c.chunks) << c.arrays << " arrays";
        SparseArray<int> filled;
        filled.push_back(pool, 1);
        EXPECT_EQ(pool.held, c.after) << c.arrays << " arrays";
        for (SparseArray<int>& a : arrays)
            a.release(pool);
        filled.release(pool);
    }
    // Fill-in with no first size: chunks of 4 KB doubling up to 1 MB.
    // 40,000 blocks of 64 B (2,560,000 B) take 4 KB + ... + 1 MB
    // (2,093,056 B) and one more megabyte.
    SparseBlockPool pool;
    std::vector<SparseArray<double>> arrays(40000);
    for (SparseArray<double>& a : arrays)
        a.push_back(pool, 1.0);
    EXPECT_EQ(pool.chunks.size(), 10u);
    EXPECT_EQ(pool.held, 2093056u + 1048576u);
    for (SparseArray<double>& a : arrays)
        a.release(pool);
}

} // namespace
