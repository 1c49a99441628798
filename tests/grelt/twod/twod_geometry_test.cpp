// The index tables of the two-dimensional device, checked against the
// positions of the corners: a wrong entry in any of them would connect the
// wrong nodes in every equation that uses it.
#include "grelt/twod/twod_geometry.h"

#include <gtest/gtest.h>

namespace {

bool sideHasCorner(int side, int corner)
{
    return twoSideStart[side] == corner || twoSideEnd[side] == corner;
}

// Sides by position: top and bottom are horizontal at y offset 0 and 1,
// left and right vertical at x offset 0 and 1; each runs towards growing
// x or y.
TEST(TwoGeometry, SidesRunFromTheLeftOrUpperCornerToTheOther)
{
    struct Row {
        int side;
        bool horizontal;
        int fixedOffset;
    };
    const Row rows[] = {
        {TWO_SIDE_TOP, true, 0},
        {TWO_SIDE_RIGHT, false, 1},
        {TWO_SIDE_BOTTOM, true, 1},
        {TWO_SIDE_LEFT, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.side);
        const int start = twoSideStart[row.side];
        const int end = twoSideEnd[row.side];
        if (row.horizontal) {
            EXPECT_EQ(twoCornerDy[start], row.fixedOffset);
            EXPECT_EQ(twoCornerDy[end], row.fixedOffset);
            EXPECT_EQ(twoCornerDx[start], 0);
            EXPECT_EQ(twoCornerDx[end], 1);
        } else {
            EXPECT_EQ(twoCornerDx[start], row.fixedOffset);
            EXPECT_EQ(twoCornerDx[end], row.fixedOffset);
            EXPECT_EQ(twoCornerDy[start], 0);
            EXPECT_EQ(twoCornerDy[end], 1);
        }
        // The neighbour over a side lies one element in that direction, and
        // sees this element over the opposite side.
        EXPECT_EQ(twoOppositeSide(twoOppositeSide(row.side)), row.side);
        EXPECT_NE(twoOppositeSide(row.side) % 2 == 0, !row.horizontal);
    }
    // Corners 0..3 run clockwise from the top-left one.
    EXPECT_EQ(twoCornerDx, (std::array<int, 4>{0, 1, 1, 0}));
    EXPECT_EQ(twoCornerDy, (std::array<int, 4>{0, 0, 1, 1}));
}

// The element in a node's `around` entry i lies up-left, up-right,
// down-right, down-left of the node: its top-left node is the node moved by
// (-1, -1), (0, -1), (0, 0), (-1, 0), so the node is its corner at the
// opposite offset.
TEST(TwoGeometry, AroundEntriesAndCornersAreInverse)
{
    const int elementDx[4] = {-1, 0, 0, -1};
    const int elementDy[4] = {-1, -1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const int corner = twoCornerOfAround(i);
        EXPECT_EQ(twoCornerDx[corner], -elementDx[i]) << i;
        EXPECT_EQ(twoCornerDy[corner], -elementDy[i]) << i;
        EXPECT_EQ(twoAroundOfCorner(corner), i);
    }
}

// Each row of the neighbour table from positions alone: H shares the node's
// row, V its column, SH and SV are the sides through both, and the node is
// a side's start when it has the smaller coordinate along it.
TEST(TwoGeometry, NeighbourTableFollowsFromThePositions)
{
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TwoNeighbourRow& row = twoNeighbourTable[i];
        const int c = row.corner;
        EXPECT_EQ(c, twoCornerOfAround(i));

        EXPECT_EQ(twoCornerDy[row.hCorner], twoCornerDy[c]);
        EXPECT_NE(twoCornerDx[row.hCorner], twoCornerDx[c]);
        EXPECT_TRUE(row.hSide == TWO_SIDE_TOP || row.hSide == TWO_SIDE_BOTTOM);
        EXPECT_TRUE(sideHasCorner(row.hSide, c) && sideHasCorner(row.hSide, row.hCorner));
        EXPECT_EQ(row.startOfH, twoCornerDx[c] < twoCornerDx[row.hCorner]);
        EXPECT_EQ(row.startOfH, twoSideStart[row.hSide] == c);

        EXPECT_EQ(twoCornerDx[row.vCorner], twoCornerDx[c]);
        EXPECT_NE(twoCornerDy[row.vCorner], twoCornerDy[c]);
        EXPECT_TRUE(row.vSide == TWO_SIDE_LEFT || row.vSide == TWO_SIDE_RIGHT);
        EXPECT_TRUE(sideHasCorner(row.vSide, c) && sideHasCorner(row.vSide, row.vCorner));
        EXPECT_EQ(row.startOfV, twoCornerDy[c] < twoCornerDy[row.vCorner]);
        EXPECT_EQ(row.startOfV, twoSideStart[row.vSide] == c);
    }
}

}  // namespace
