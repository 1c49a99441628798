// Shared pieces of the bias systems of a two-dimensional device (the full
// system and the two one-carrier systems, twod_equations.h): which carriers
// a system solves for, and the matrix-entry fields of a node addressed by
// the position of the column node relative to the row node.
#pragma once

#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"

struct IntegrationInfo;

// The carriers with equations of their own; the other carrier of a
// one-carrier system follows the potential.
enum TwoCarriers : int {
    TWO_CARRIERS_BOTH = 0,
    TWO_CARRIERS_ELECTRONS = 1,
    TWO_CARRIERS_HOLES = 2,
};

constexpr bool twoHasElectrons(TwoCarriers c) { return c != TWO_CARRIERS_HOLES; }
constexpr bool twoHasHoles(TwoCarriers c) { return c != TWO_CARRIERS_ELECTRONS; }

// Where a column node lies seen from the row node.
enum TwoRelative : int {
    TWO_REL_SELF,
    TWO_REL_L,
    TWO_REL_R,
    TWO_REL_U,
    TWO_REL_D,
    TWO_REL_UL,
    TWO_REL_DL,
    TWO_REL_UR,
    TWO_REL_DR,
};

// The position of corner `to` seen from corner `from` of one element.
constexpr TwoRelative twoRelative(int from, int to)
{
    const int dx = twoCornerDx[to] - twoCornerDx[from];
    const int dy = twoCornerDy[to] - twoCornerDy[from];
    if (dx == 0 && dy == 0)
        return TWO_REL_SELF;
    if (dy == 0)
        return dx > 0 ? TWO_REL_R : TWO_REL_L;
    if (dx == 0)
        return dy > 0 ? TWO_REL_D : TWO_REL_U;
    if (dy < 0)
        return dx < 0 ? TWO_REL_UL : TWO_REL_UR;
    return dx < 0 ? TWO_REL_DL : TWO_REL_DR;
}

// A node's three surface columns of each kind (jNPsiIn, ...) are the oxide
// nodes at its own position and at its two neighbours along the interface;
// corner k of a channel element enters its two oxide columns from slot 0
// when it lies at the larger coordinate along the interface, else from 1.
constexpr int twoSurfaceSlot(int side, int k)
{
    const bool alongX = side == TWO_SIDE_TOP || side == TWO_SIDE_BOTTOM;
    const bool far = alongX ? (k == TWO_CORNER_TR || k == TWO_CORNER_BR) : (k == TWO_CORNER_BR || k == TWO_CORNER_BL);
    return far ? 0 : 1;
}

// The potential row against a neighbour's potential (self, L, R, U, D).
SparseElement** TWOpsiPsiSlot(TwoDimNode* node, TwoRelative where);
// The electron row against the potential and the electron density of the
// node at `where`; the hole row against potential and hole density.
SparseElement** TWOnPsiSlot(TwoDimNode* node, TwoRelative where);
SparseElement** TWOnNSlot(TwoDimNode* node, TwoRelative where);
SparseElement** TWOpPsiSlot(TwoDimNode* node, TwoRelative where);
SparseElement** TWOpPSlot(TwoDimNode* node, TwoRelative where);

// The system's parts by carriers (the public names in twod_equations.h).
void TWObiasJacobianSetup(TwoDimDevice* device, TwoCarriers carriers);
void TWObiasTerms(TwoDimDevice* device, TwoCarriers carriers, bool rhsOnly, bool transient,
                  const IntegrationInfo* info);

// What a load stamps.
struct TwoLoadParts {
    bool rhs;
    bool jacobian;
    bool transient;
};

void TWObiasStamp(TwoDimDevice* device, TwoCarriers carriers, TwoLoadParts parts, const IntegrationInfo* info);

// The channels of a device with surface mobility: the oxide element's
// normal field and the surface mobilities of every channel element
// (terms), and their Jacobian terms (stamps).
void TWOchannelTerms(TwoDimDevice* device);
void TWOchannelJacobian(TwoDimDevice* device, TwoCarriers carriers);
