// The matrix entries of the bias systems, obtained once after the matrix
// is made and kept in the node records.
#include "grelt/input/numerical_settings.h"
#include "grelt/twod/twod_bias.h"
#include "grelt/twod/twod_equations.h"
#include "maths/sparse/sparse.h"

// Looks up matrix entries by row and column equation number and keeps the pointers in the nodes,
// so that a load can add to them without searching. The slot functions turn the relative position
// of a column node into the address of a pointer field; the setup stores through it and the stamps
// read through it. TWObiasJacobianSetup settles the equation numbers first, then orders the
// matrix, then visits elements and finally channels. The potential row has no diagonal neighbours:
// such a position would fall to the node's own entry here, so callers must not ask for one.
SparseElement** TWOpsiPsiSlot(TwoDimNode* node, TwoRelative where)
{
    switch (where) {
    case TWO_REL_L: return &node->jPsiPsiL;
    case TWO_REL_R: return &node->jPsiPsiR;
    case TWO_REL_U: return &node->jPsiPsiU;
    case TWO_REL_D: return &node->jPsiPsiD;
    default: return &node->jPsiPsi;
    }
}

// Returns the address of the field, not the entry, so that setup can assign it. The four diagonal
// fields are filled just for elements of a channel with surface mobility derivatives.
SparseElement** TWOnPsiSlot(TwoDimNode* node, TwoRelative where)
{
    switch (where) {
    case TWO_REL_SELF: return &node->jNPsi;
    case TWO_REL_L: return &node->jNPsiL;
    case TWO_REL_R: return &node->jNPsiR;
    case TWO_REL_U: return &node->jNPsiU;
    case TWO_REL_D: return &node->jNPsiD;
    case TWO_REL_UL: return &node->jNPsiUL;
    case TWO_REL_DL: return &node->jNPsiDL;
    case TWO_REL_UR: return &node->jNPsiUR;
    case TWO_REL_DR: return &node->jNPsiDR;
    }
    // Reached just for a value outside the enumeration.
    return &node->jNPsi;
}

// Same positions as TWOnPsiSlot, but for the electron density column. The two must agree on what a
// position means, since TWOstampCurrent uses both with the same argument.
SparseElement** TWOnNSlot(TwoDimNode* node, TwoRelative where)
{
    switch (where) {
    case TWO_REL_SELF: return &node->jNN;
    case TWO_REL_L: return &node->jNNL;
    case TWO_REL_R: return &node->jNNR;
    case TWO_REL_U: return &node->jNNU;
    case TWO_REL_D: return &node->jNND;
    case TWO_REL_UL: return &node->jNNUL;
    case TWO_REL_DL: return &node->jNNDL;
    case TWO_REL_UR: return &node->jNNUR;
    case TWO_REL_DR: return &node->jNNDR;
    }
    return &node->jNN;
}

// Hole row against the potential; stays unset in an electron-only system, which does not stamp
// hole rows.
SparseElement** TWOpPsiSlot(TwoDimNode* node, TwoRelative where)
{
    switch (where) {
    case TWO_REL_SELF: return &node->jPPsi;
    case TWO_REL_L: return &node->jPPsiL;
    case TWO_REL_R: return &node->jPPsiR;
    case TWO_REL_U: return &node->jPPsiU;
    case TWO_REL_D: return &node->jPPsiD;
    case TWO_REL_UL: return &node->jPPsiUL;
    case TWO_REL_DL: return &node->jPPsiDL;
    case TWO_REL_UR: return &node->jPPsiUR;
    case TWO_REL_DR: return &node->jPPsiDR;
    }
    return &node->jPPsi;
}

// Hole row against the hole density, the partner of TWOpPsiSlot in twoHoleRows.
SparseElement** TWOpPSlot(TwoDimNode* node, TwoRelative where)
{
    switch (where) {
    case TWO_REL_SELF: return &node->jPP;
    case TWO_REL_L: return &node->jPPL;
    case TWO_REL_R: return &node->jPPR;
    case TWO_REL_U: return &node->jPPU;
    case TWO_REL_D: return &node->jPPD;
    case TWO_REL_UL: return &node->jPPUL;
    case TWO_REL_DL: return &node->jPPDL;
    case TWO_REL_UR: return &node->jPPUR;
    case TWO_REL_DR: return &node->jPPDR;
    }
    return &node->jPP;
}

namespace {

// Entries of a node's rows against the potential and carriers of the
// corner `to` of the same element.
void TWOcouplingSetup(SparseMatrix* m, TwoDimNode* node, int from, const TwoDimNode* other, int to,
                      TwoCarriers carriers, bool semiconductor, bool potentialRow)
{
    // The position is seen from the row node: from the top left to the top right corner it is
    // TWO_REL_R, and in the other direction TWO_REL_L.
    const TwoRelative where = twoRelative(from, to);
    // Must be false for a diagonal corner, or the lookup would overwrite the pointer to the node's
    // own potential entry.
    if (potentialRow)
        *TWOpsiPsiSlot(node, where) = sparse_element_at(m, node->eqnPsi, other->eqnPsi);
    // An oxide element adds the potential coupling alone. A node on an interface gets its carrier
    // entries when its semiconductor element is visited.
    if (!semiconductor)
        return;
    if (twoHasElectrons(carriers)) {
        *TWOnPsiSlot(node, where) = sparse_element_at(m, node->eqnN, other->eqnPsi);
        *TWOnNSlot(node, where) = sparse_element_at(m, node->eqnN, other->eqnN);
    }
    if (twoHasHoles(carriers)) {
        *TWOpPsiSlot(node, where) = sparse_element_at(m, node->eqnP, other->eqnPsi);
        *TWOpPSlot(node, where) = sparse_element_at(m, node->eqnP, other->eqnP);
    }
}

void TWOnodeSetup(SparseMatrix* m, TwoDimNode* node, TwoCarriers carriers, bool semiconductor)
{
    // Repeated for a node from each element around it, with the same row and column.
    node->jPsiPsi = sparse_element_at(m, node->eqnPsi, node->eqnPsi);
    if (!semiconductor)
        return;
    const bool electrons = twoHasElectrons(carriers);
    const bool holes = twoHasHoles(carriers);
    if (electrons) {
        node->jPsiN = sparse_element_at(m, node->eqnPsi, node->eqnN);
        node->jNPsi = sparse_element_at(m, node->eqnN, node->eqnPsi);
        node->jNN = sparse_element_at(m, node->eqnN, node->eqnN);
    }
    if (holes) {
        node->jPsiP = sparse_element_at(m, node->eqnPsi, node->eqnP);
        node->jPPsi = sparse_element_at(m, node->eqnP, node->eqnPsi);
        node->jPP = sparse_element_at(m, node->eqnP, node->eqnP);
    }
    // Recombination depends on both densities, which ties the two carrier rows together when both
    // have equations.
    if (electrons && holes) {
        node->jNP = sparse_element_at(m, node->eqnN, node->eqnP);
        node->jPN = sparse_element_at(m, node->eqnP, node->eqnN);
    }
}

// The oxide element's corners on the side facing the channel (a, b) and on
// the far side (c, d), each pair by growing x (oxide above or below) or y
// (oxide left or right); indexed by the side of the channel element where
// the oxide lies.
struct TwoOxideCorners {
    // Rows are indexed by channel->side: with the oxide above the channel, its bottom corners face
    // the channel and its top corners are the far ones.
    int a, b, c, d;
};
constexpr TwoOxideCorners twoOxideCorners[4] = {
    {TWO_CORNER_BL, TWO_CORNER_BR, TWO_CORNER_TL, TWO_CORNER_TR},
    {TWO_CORNER_TL, TWO_CORNER_BL, TWO_CORNER_TR, TWO_CORNER_BR},
    {TWO_CORNER_TL, TWO_CORNER_TR, TWO_CORNER_BL, TWO_CORNER_BR},
    {TWO_CORNER_TR, TWO_CORNER_BR, TWO_CORNER_TL, TWO_CORNER_BL},
};

void TWOchannelSetup(SparseMatrix* m, const TwoDimChannel* channel, TwoCarriers carriers)
{
    const TwoOxideCorners& oc = twoOxideCorners[channel->side];
    const TwoDimElement* oxide = channel->oxide;
    // Columns 0 and 1 are the oxide nodes facing the channel, 2 and 3 the far ones in the same
    // order along the interface. The 2 + j below relies on this.
    const int columns[4] = {oxide->corner[oc.a]->eqnPsi, oxide->corner[oc.b]->eqnPsi, oxide->corner[oc.c]->eqnPsi,
                            oxide->corner[oc.d]->eqnPsi};
    // Oxide above means walking down, and likewise for the other sides.
    const int deeper = twoOppositeSide(channel->side);
    // Moves away from the oxide one element at a time, until the mesh ends or an element belongs
    // to another channel. All these elements refer to the same oxide element, however deep they
    // lie.
    for (TwoDimElement* e = channel->first; e && e->channelId == channel->number; e = e->adjacent[deeper]) {
        for (int k = 0; k < 4; ++k) {
            TwoDimNode* node = e->corner[k];
            // Slot 1 is the oxide node at the corner's own place along the interface. With the
            // oxide above, a left corner starts at 1 and fills slots 1 and 2; a right corner
            // starts at 0 and fills 0 and 1. A node shared by two channel elements thus gets all
            // three.
            const int s = twoSurfaceSlot(channel->side, k);
            for (int j = 0; j < 2; ++j) {
                if (twoHasElectrons(carriers)) {
                    node->jNPsiIn[s + j] = sparse_element_at(m, node->eqnN, columns[j]);
                    node->jNPsiFar[s + j] = sparse_element_at(m, node->eqnN, columns[2 + j]);
                }
                if (twoHasHoles(carriers)) {
                    node->jPPsiIn[s + j] = sparse_element_at(m, node->eqnP, columns[j]);
                    node->jPPsiFar[s + j] = sparse_element_at(m, node->eqnP, columns[2 + j]);
                }
            }
        }
    }
}

}  // namespace

void TWObiasJacobianSetup(TwoDimDevice* device, TwoCarriers carriers)
{
    SparseMatrix* m = device->matrix;
    // A one-carrier system keeps the mesh's numbering; the carrier that
    // follows the potential has no equation.
    if (carriers != TWO_CARRIERS_BOTH)
        for (int i = 1; i <= device->elementCount; ++i) {
            // Must be done before any entry is requested, since the lookups below read these
            // equation numbers.
            TwoDimElement* e = device->elements[i];
            if (e->kind != TWO_KIND_SEMICONDUCTOR)
                continue;
            // Equation 0 marks a carrier without a row: electron systems drop the hole number,
            // hole systems the electron number. The old number is not restored here.
            for (TwoDimNode* node : e->corner)
                (carriers == TWO_CARRIERS_ELECTRONS ? node->eqnP : node->eqnN) = 0;
        }
    // Stands between the final equation numbers and the first lookup of an entry.
    TWOorderMatrix(device, false);
    // The same condition guards TWOchannelJacobian in TWObiasStamp, so the settings must not
    // change between setup and load.
    const bool surface = numericalSettings.mobilityDerivatives && numericalSettings.srfmob;
    for (int i = 1; i <= device->elementCount; ++i) {
        TwoDimElement* e = device->elements[i];
        const bool semiconductor = e->kind == TWO_KIND_SEMICONDUCTOR;
        for (int c = 0; c < 4; ++c) {
            TwoDimNode* node = e->corner[c];
            TWOnodeSetup(m, node, carriers, semiconductor);
            // The table row names the two corners joined to this one by a side, one horizontally
            // and one vertically.
            const TwoNeighbourRow& row = twoNeighbourTable[twoAroundOfCorner(c)];
            TWOcouplingSetup(m, node, c, e->corner[row.hCorner], row.hCorner, carriers, semiconductor, true);
            TWOcouplingSetup(m, node, c, e->corner[row.vCorner], row.vCorner, carriers, semiconductor, true);
            if (semiconductor && surface && e->channelId != 0) {
                // Corners are numbered round the element, so two steps on is the opposite one:
                // corner 1 pairs with 3, and 3 with (3 + 2) % 4 = 1. In a channel the carrier rows
                // also depend on that corner, through the surface mobility.
                const int diagonal = (c + 2) % 4;
                TWOcouplingSetup(m, node, c, e->corner[diagonal], diagonal, carriers, true, false);
            }
        }
    }
    // Comes last and adds the columns of the oxide nodes, which lie outside the channel elements
    // handled above.
    if (surface)
        for (const TwoDimChannel* channel = device->channels; channel; channel = channel->next)
            TWOchannelSetup(m, channel, carriers);
}

// The setup and the later loads must be for the same carriers, because entries of a carrier left
// out here are not obtained.
void TWOfullJacobianSetup(TwoDimDevice* device) { TWObiasJacobianSetup(device, TWO_CARRIERS_BOTH); }
void TWOelecJacobianSetup(TwoDimDevice* device) { TWObiasJacobianSetup(device, TWO_CARRIERS_ELECTRONS); }
void TWOholeJacobianSetup(TwoDimDevice* device) { TWObiasJacobianSetup(device, TWO_CARRIERS_HOLES); }
