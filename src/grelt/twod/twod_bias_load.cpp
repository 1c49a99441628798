// The stamps of the bias systems: every element adds its share to the
// rows of its non-contact corners (the matrix holds the Jacobian of the
// residual, the right-hand side its negative).
#include "grelt/input/numerical_settings.h"
#include "grelt/support/integration.h"
#include "grelt/twod/twod_bias.h"
#include "grelt/twod/twod_equations.h"
#include "maths/sparse/sparse.h"

namespace {

// Builds the right-hand side and the Jacobian of the bias systems by adding element contributions
// into node rows. The public loads differ just in their carriers and TwoLoadParts and all go
// through TWObiasStamp. That calls TWObiasTerms first, clears what is to be rebuilt, and then
// stamps potential, node and current terms. Matrix stamps write through pointers kept in the
// nodes, so TWObiasJacobianSetup must have run for the same carriers before a Jacobian load.
void TWOadd(SparseElement* element, double value) { element->Re += value; }

bool TWOisContact(const TwoDimNode* node) { return node->kind == TWO_KIND_CONTACT; }

void TWOstampPotential(const TwoDimElement* e, double* rhs, TwoLoadParts parts)
{
    // Half the permittivity times the aspect ratio, the other half of a shared side coming from
    // the neighbouring element. With dx = 2, dy = 1 and permittivity 1, cx = 0.25 and cy = 1.
    const double cx = 0.5 * e->permittivity * e->dyByDx;
    const double cy = 0.5 * e->permittivity * e->dxByDy;
    for (int s = 0; s < 4; ++s) {
        TwoDimNode* a = e->corner[twoSideStart[s]];
        TwoDimNode* b = e->corner[twoSideEnd[s]];
        // Even sides are the horizontal ones, odd sides the vertical.
        const double c = s % 2 == 0 ? cx : cy;
        const double flux = c * e->side[s]->dpsi;
        const TwoRelative towardsB = twoRelative(twoSideStart[s], twoSideEnd[s]);
        const TwoRelative towardsA = twoRelative(twoSideEnd[s], twoSideStart[s]);
        // The ends are tested separately: a contact node has no row to stamp, but the node at the
        // other end still needs its share of the flux. For c = 0.25 and dpsi = 0.4, a gains 0.1
        // and b loses 0.1.
        if (!TWOisContact(a)) {
            if (parts.rhs)
                rhs[a->eqnPsi] += flux;
            if (parts.jacobian) {
                TWOadd(a->jPsiPsi, c);
                TWOadd(*TWOpsiPsiSlot(a, towardsB), -c);
            }
        }
        if (!TWOisContact(b)) {
            if (parts.rhs)
                rhs[b->eqnPsi] -= flux;
            if (parts.jacobian) {
                TWOadd(b->jPsiPsi, c);
                TWOadd(*TWOpsiPsiSlot(b, towardsA), -c);
            }
        }
    }
    // What follows is fixed charge, which does not depend on the unknowns and so has no Jacobian
    // part.
    if (!parts.rhs)
        return;
    const double hx = 0.5 * e->dx;
    const double hy = 0.5 * e->dy;
    // A node takes the charge on half of the horizontal and half of the vertical side that meet at
    // it.
    for (const TwoNeighbourRow& row : twoNeighbourTable) {
        const TwoDimNode* node = e->corner[row.corner];
        if (!TWOisContact(node))
            rhs[node->eqnPsi] += hx * e->side[row.hSide]->fixedCharge + hy * e->side[row.vSide]->fixedCharge;
    }
}

// Space charge, recombination (with avalanche generation on the right-hand
// side of the full system) and the transient terms of a semiconductor
// element's corners.
void TWOstampNodes(const TwoDimElement* e, double* rhs, TwoCarriers carriers, TwoLoadParts parts,
                   const IntegrationInfo* info)
{
    const double a4 = 0.25 * e->dx * e->dy;
    // The test also guards the pointer: the Jacobian loads pass a null info with transient false.
    const double c0 = parts.transient ? info->intCoeff[0] : 0.0;
    // The generation has no matrix entries here, so it is left out when no right-hand side is
    // wanted.
    const bool avalanche = carriers == TWO_CARRIERS_BOTH && numericalSettings.avalanche && parts.rhs;
    for (TwoDimNode* node : e->corner) {
        if (TWOisContact(node))
            continue;
        // Net loss of carriers in this quarter, with opposite signs in the electron and hole rows.
        // For a4 = 0.5, recNet = 2 and a generation of 3, g = 1 - 1.5 = -0.5.
        double g = a4 * node->recNet;
        if (avalanche)
            g -= a4 * TWOimpactGeneration(e, node);
        if (parts.rhs) {
            rhs[node->eqnPsi] += a4 * (node->p - node->n + node->dopNet);
            if (twoHasElectrons(carriers))
                rhs[node->eqnN] += g + (parts.transient ? a4 * node->dnDt : 0.0);
            if (twoHasHoles(carriers))
                rhs[node->eqnP] -= g + (parts.transient ? a4 * node->dpDt : 0.0);
        }
        if (!parts.jacobian)
            continue;
        // The entries are the negated derivatives of the right-hand side above: -a4 * n in the
        // potential row becomes +a4 in jPsiN. A changed term there needs its matching change here.
        // c0 stands for the derivative of dnDt and dpDt by the density.
        switch (carriers) {
        case TWO_CARRIERS_BOTH:
            TWOadd(node->jPsiN, a4);
            TWOadd(node->jPsiP, -a4);
            TWOadd(node->jNN, -a4 * (node->recDn + c0));
            TWOadd(node->jNP, -a4 * node->recDp);
            TWOadd(node->jPP, a4 * (node->recDp + c0));
            TWOadd(node->jPN, a4 * node->recDn);
            break;
        case TWO_CARRIERS_ELECTRONS:
            // The holes follow the potential: p = niEff exp(psiRef - psi).
            TWOadd(node->jPsiN, a4);
            // Since dp/dpsi = -p, the hole terms move into the potential column with a plus sign,
            // here and in jNPsi.
            TWOadd(node->jPsiPsi, a4 * node->p);
            TWOadd(node->jNN, -a4 * (node->recDn + c0));
            TWOadd(node->jNPsi, a4 * node->p * node->recDp);
            break;
        case TWO_CARRIERS_HOLES:
            TWOadd(node->jPsiP, -a4);
            // The electrons follow the potential with dn/dpsi = +n, so their space charge and
            // recombination terms go into the potential column.
            TWOadd(node->jPsiPsi, a4 * node->n);
            TWOadd(node->jPP, a4 * (node->recDp + c0));
            TWOadd(node->jPPsi, a4 * node->n * node->recDn);
            break;
        }
    }
}

// One carrier's current along one side, into its two end nodes' rows.
struct TwoCarrierRows {
    // The slot functions and the equation member are all that differs between electron and hole
    // rows, so one routine stamps both.
    SparseElement** (*psiSlot)(TwoDimNode*, TwoRelative);
    SparseElement** (*carrierSlot)(TwoDimNode*, TwoRelative);
    int TwoDimNode::*eqn;
};

// What leaves a enters b, so the two right-hand side shares cancel and no current is lost between
// nodes. One potential derivative is enough: the current depends on the difference, so the
// derivative at the start is -dPsiEnd. With f = 0.5 and dPsiEnd = 2, row a gets +1 in b's
// potential column and -1 in its own.
void TWOstampCurrent(const TwoCarrierRows& rows, TwoDimNode* a, TwoDimNode* b, TwoRelative towardsB,
                     TwoRelative towardsA, double f, double curr, double dPsiEnd, double dStart, double dEnd,
                     double* rhs, TwoLoadParts parts)
{
    if (!TWOisContact(a)) {
        if (parts.rhs)
            rhs[a->*rows.eqn] -= f * curr;
        if (parts.jacobian) {
            TWOadd(*rows.carrierSlot(a, TWO_REL_SELF), f * dStart);
            TWOadd(*rows.carrierSlot(a, towardsB), f * dEnd);
            TWOadd(*rows.psiSlot(a, towardsB), f * dPsiEnd);
            TWOadd(*rows.psiSlot(a, TWO_REL_SELF), -f * dPsiEnd);
        }
    }
    if (!TWOisContact(b)) {
        if (parts.rhs)
            rhs[b->*rows.eqn] += f * curr;
        if (parts.jacobian) {
            TWOadd(*rows.carrierSlot(b, TWO_REL_SELF), -f * dEnd);
            TWOadd(*rows.carrierSlot(b, towardsA), -f * dStart);
            TWOadd(*rows.psiSlot(b, towardsA), f * dPsiEnd);
            TWOadd(*rows.psiSlot(b, TWO_REL_SELF), -f * dPsiEnd);
        }
    }
}

constexpr TwoCarrierRows twoElectronRows = {TWOnPsiSlot, TWOnNSlot, &TwoDimNode::eqnN};
constexpr TwoCarrierRows twoHoleRows = {TWOpPsiSlot, TWOpPSlot, &TwoDimNode::eqnP};

void TWOstampCurrents(const TwoDimElement* e, double* rhs, TwoCarriers carriers, TwoLoadParts parts)
{
    for (int s = 0; s < 4; ++s) {
        const TwoDimEdge* edge = e->side[s];
        TwoDimNode* a = e->corner[twoSideStart[s]];
        TwoDimNode* b = e->corner[twoSideEnd[s]];
        const TwoRelative towardsB = twoRelative(twoSideStart[s], twoSideEnd[s]);
        const TwoRelative towardsA = twoRelative(twoSideEnd[s], twoSideStart[s]);
        // Half the element's extent across the side: a horizontal side carries current through 0.5
        // * dy.
        const double f = s % 2 == 0 ? 0.5 * e->dy : 0.5 * e->dx;
        if (twoHasElectrons(carriers))
            TWOstampCurrent(twoElectronRows, a, b, towardsB, towardsA, f, edge->currN, edge->dNdPsiEnd,
                            edge->dNdNStart, edge->dNdNEnd, rhs, parts);
        if (twoHasHoles(carriers))
            TWOstampCurrent(twoHoleRows, a, b, towardsB, towardsA, f, edge->currP, edge->dPdPsiEnd, edge->dPdPStart,
                            edge->dPdPEnd, rhs, parts);
    }
}

}  // namespace

void TWObiasStamp(TwoDimDevice* device, TwoCarriers carriers, TwoLoadParts parts, const IntegrationInfo* info)
{
    // Has to come first, because the stamps read the edge and node values as they stand. Without a
    // Jacobian it is told that the right-hand side alone is wanted.
    TWObiasTerms(device, carriers, !parts.jacobian, parts.transient, info);
    double* rhs = device->rhs;
    // All stamps add, so old values have to go first; slot 0 is cleared with the rest.
    if (parts.rhs)
        for (int i = 0; i <= device->numEqns; ++i)
            rhs[i] = 0.0;
    if (parts.jacobian)
        sparse_clear(device->matrix);
    for (int i = 1; i <= device->elementCount; ++i) {
        const TwoDimElement* e = device->elements[i];
        // Oxide elements take part in the potential equation and then stop, as they have no
        // carrier rows.
        TWOstampPotential(e, rhs, parts);
        if (e->kind != TWO_KIND_SEMICONDUCTOR)
            continue;
        TWOstampNodes(e, rhs, carriers, parts, info);
        TWOstampCurrents(e, rhs, carriers, parts);
    }
    // Adds to the matrix, so it follows the clear. The two settings must be the same as at setup,
    // where they decide whether the channel entries are obtained.
    if (parts.jacobian && numericalSettings.mobilityDerivatives && numericalSettings.srfmob)
        TWOchannelJacobian(device, carriers);
}

void TWOfullLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info)
{
    TWObiasStamp(device, TWO_CARRIERS_BOTH, {true, true, transient}, info);
}
void TWOelecLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info)
{
    TWObiasStamp(device, TWO_CARRIERS_ELECTRONS, {true, true, transient}, info);
}
void TWOholeLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info)
{
    TWObiasStamp(device, TWO_CARRIERS_HOLES, {true, true, transient}, info);
}

// Static Jacobian without a right-hand side, so a null info is enough. The small-signal analysis
// starts from it and adds its own frequency terms.
void TWOfullJacobianLoad(TwoDimDevice* device) { TWObiasStamp(device, TWO_CARRIERS_BOTH, {false, true, false}, nullptr); }
void TWOelecJacobianLoad(TwoDimDevice* device)
{
    TWObiasStamp(device, TWO_CARRIERS_ELECTRONS, {false, true, false}, nullptr);
}
void TWOholeJacobianLoad(TwoDimDevice* device)
{
    TWObiasStamp(device, TWO_CARRIERS_HOLES, {false, true, false}, nullptr);
}

// The stamping leaves the matrix untouched and rebuilds the right-hand side alone.
void TWOfullRhsLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info)
{
    TWObiasStamp(device, TWO_CARRIERS_BOTH, {true, false, transient}, info);
}
void TWOelecRhsLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info)
{
    TWObiasStamp(device, TWO_CARRIERS_ELECTRONS, {true, false, transient}, info);
}
void TWOholeRhsLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info)
{
    TWObiasStamp(device, TWO_CARRIERS_HOLES, {true, false, transient}, info);
}
