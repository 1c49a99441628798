// Index conventions of the two-dimensional device, in one place.
//
// x grows to the right, y grows downward. An element is the rectangle
// between four nodes:
//
//     corner 0 (x, y)   --- side 0 --->   corner 1 (x+1, y)
//          |                                   |
//       side 3                              side 1
//          v                                   v
//     corner 3 (x, y+1) --- side 2 --->   corner 2 (x+1, y+1)
//
// Every side runs from its start node (the left or upper one) to its end
// node (the right or lower one). The neighbour elements of an element are
// numbered like its sides (0 above, 1 right, 2 below, 3 left). The four
// elements around a node are numbered like the corners: entry i of a node's
// `around` list is the element of which the node is corner (i + 2) mod 4.
//
// The kinds are integer codes shared with the one-dimensional solver.
#pragma once

#include <array>

enum : int {
    TWO_CORNER_TL = 0,
    TWO_CORNER_TR = 1,
    TWO_CORNER_BR = 2,
    TWO_CORNER_BL = 3,
};

enum : int {
    TWO_SIDE_TOP = 0,
    TWO_SIDE_RIGHT = 1,
    TWO_SIDE_BOTTOM = 2,
    TWO_SIDE_LEFT = 3,
};

enum : int {
    TWO_KIND_NONE = 0,            // a grid point of no domain
    TWO_KIND_SEMICONDUCTOR = 401,  // material kinds (elements, nodes)
    TWO_KIND_INSULATOR = 402,
    TWO_KIND_INTERFACE = 404,  // edges between elements of different kinds
    TWO_KIND_CONTACT = 405,    // nodes and edges of an electrode
};

// Offsets of corner c from the element's top-left node.
constexpr std::array<int, 4> twoCornerDx = {0, 1, 1, 0};
constexpr std::array<int, 4> twoCornerDy = {0, 0, 1, 1};

// Start and end corner of each side.
constexpr std::array<int, 4> twoSideStart = {TWO_CORNER_TL, TWO_CORNER_TR, TWO_CORNER_BL, TWO_CORNER_TL};
constexpr std::array<int, 4> twoSideEnd = {TWO_CORNER_TR, TWO_CORNER_BR, TWO_CORNER_BR, TWO_CORNER_BL};

// The corner that a node is of the element in its `around` entry i, and the
// `around` entry under which an element is seen from its corner c.
constexpr int twoCornerOfAround(int i) { return (i + 2) % 4; }
constexpr int twoAroundOfCorner(int c) { return (c + 2) % 4; }

// The side across: the neighbour over side s sees the element over side
// (s + 2) mod 4.
constexpr int twoOppositeSide(int s) { return (s + 2) % 4; }

// Seen from a node of an element (by the node's `around` entry): its
// horizontal neighbour corner H over side SH and its vertical neighbour
// corner V over side SV, and whether the node is the start of SH and SV.
// Used wherever a contact node's equations are written or read (unit steps
// of a contact voltage, small-signal contact currents).
struct TwoNeighbourRow {
    int corner;              // the node is this corner of the element
    int hCorner, hSide;      // H, SH
    int vCorner, vSide;      // V, SV
    bool startOfH, startOfV;  // node is the start (else the end) of SH, SV
};

// Columns: corner, H, SH, V, SV, node is start of SH, node is start of SV.
constexpr std::array<TwoNeighbourRow, 4> twoNeighbourTable = {{
    {TWO_CORNER_BR, TWO_CORNER_BL, TWO_SIDE_BOTTOM, TWO_CORNER_TR, TWO_SIDE_RIGHT, false, false},
    {TWO_CORNER_BL, TWO_CORNER_BR, TWO_SIDE_BOTTOM, TWO_CORNER_TL, TWO_SIDE_LEFT, true, false},
    {TWO_CORNER_TL, TWO_CORNER_TR, TWO_SIDE_TOP, TWO_CORNER_BL, TWO_SIDE_LEFT, true, true},
    {TWO_CORNER_TR, TWO_CORNER_TL, TWO_SIDE_TOP, TWO_CORNER_BR, TWO_SIDE_RIGHT, false, true},
}};
static_assert(twoNeighbourTable.size() == 4);
