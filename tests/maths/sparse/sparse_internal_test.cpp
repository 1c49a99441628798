// The growing arrays of the ordering's active submatrix: contents survive
// growth and removals from the end, and arrays swap as values (as an
// interchange swaps two positions).
#include "maths/sparse/sparse_internal.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(SparseArrays, GrowthThroughManySizesKeepsEveryEntryInOrder)
{
    SparseArray<int> a;
    SparseArray<SparseColEntry> b;
    // Two arrays growing in turn, so that neither can always grow in place.
    for (int i = 0; i < 5000; i++) {
        a.push_back(i);
        if (i % 3 == 0)
            b.push_back({nullptr, static_cast<double>(i), -static_cast<double>(i)});
    }
    ASSERT_EQ(a.size(), 5000u);
    ASSERT_EQ(b.size(), 1667u);
    for (int i = 0; i < 5000; i++)
        ASSERT_EQ(a[i], i) << "entry " << i;
    for (size_t j = 0; j < b.size(); j++) {
        ASSERT_EQ(b[j].re, 3.0 * j) << "entry " << j;
        ASSERT_EQ(b[j].im, -3.0 * j) << "entry " << j;
    }
    // A column's removal: the last entry moves into the hole.
    a[10] = a.back();
    a.pop_back();
    EXPECT_EQ(a[10], 4999);
    EXPECT_EQ(a.back(), 4998);
    // Swapped as values, each keeps its entries.
    SparseArray<int> c;
    c.push_back(42);
    std::swap(a, c);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], 42);
    EXPECT_EQ(c.size(), 4999u);
    a.release();
    b.release();
    c.release();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(c.capacity, 0u);
}

TEST(SparseArrays, ReserveGivesRoomWithoutChangingTheEntries)
{
    SparseArray<double> a;
    a.reserve(100);
    EXPECT_GE(a.capacity, 100u);
    EXPECT_TRUE(a.empty());
    double* room = a.data();
    for (int i = 0; i < 100; i++)
        a.push_back(0.5 * i);
    EXPECT_EQ(a.data(), room);  // no growth within the room reserved
    a.reserve(10);              // smaller: nothing happens
    EXPECT_EQ(a.data(), room);
    EXPECT_EQ(a[99], 49.5);
    a.release();
}

}  // namespace
