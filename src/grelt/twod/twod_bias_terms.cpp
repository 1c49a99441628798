// The node, edge and element quantities of the bias systems from the
// present solution: node values, recombination and state slots; edge
// potentials and Scharfetter-Gummel combinations; surface mobilities of
// the channels; the share-weighted edge currents; displacement terms.
#include "grelt/input/numerical_settings.h"
#include "grelt/support/integration.h"
#include "grelt/support/material.h"
#include "grelt/support/mobility.h"
#include "grelt/support/recombination.h"
#include "grelt/twod/twod_bias.h"
#include "grelt/twod/twod_equations.h"

#include <cmath>

namespace {

// Works on nodes the element owns, so a shared node is evaluated once; the owner's kind decides
// whether it has carriers. Contact nodes keep psi, n and p as the boundary values they already
// hold, and only their state slots are written.
void TWObiasNodeTerms(TwoDimDevice* device, const TwoDimElement* e, TwoDimNode* node, TwoCarriers carriers,
                      bool transient, const IntegrationInfo* info)
{
    double* state = device->devStates[0] + node->stateBase;
    const bool semiconductor = e->kind == TWO_KIND_SEMICONDUCTOR;
    if (node->kind != TWO_KIND_CONTACT) {
        const double* solution = device->solution;
        node->psi = solution[node->eqnPsi];
        if (semiconductor) {
            // Potential measured from the material's reference, in thermal voltages, since it goes
            // straight into the exponent.
            const double x = node->psi - e->material->refPsi;
            // A carrier that is not being solved for follows the potential instead of the solution
            // vector. At x = 0 it equals niEff; raising x by 1 multiplies a derived n by e and
            // divides a derived p by e.
            node->n = twoHasElectrons(carriers) ? solution[node->eqnN] : node->niEff * std::exp(x);
            node->p = twoHasHoles(carriers) ? solution[node->eqnP] : node->niEff * std::exp(-x);
            // With recombination off, the rate and both derivatives must be zeroed, or the values
            // of an earlier evaluation would stay in the node.
            if (numericalSettings.srh)
                recombination(node->n, node->p, node->tauN, node->tauP, e->material->cnAug, e->material->cpAug,
                              node->niEff, &node->recNet, &node->recDn, &node->recDp);
            else
                node->recNet = node->recDn = node->recDp = 0.0;
        }
    }
    state[TWO_NODE_PSI] = node->psi;
    if (!semiconductor)
        return;
    // The densities go into their slots before the integration below, which is given a slot index
    // and not the density itself.
    state[TWO_NODE_N] = node->n;
    state[TWO_NODE_P] = node->p;
    // Contact densities are fixed boundary values, so they get no time derivative.
    if (transient && node->kind != TWO_KIND_CONTACT) {
        if (twoHasElectrons(carriers))
            node->dnDt = integrateState(info, device->devStates, node->stateBase + TWO_NODE_N);
        if (twoHasHoles(carriers))
            node->dpDt = integrateState(info, device->devStates, node->stateBase + TWO_NODE_P);
    }
}

// Prepares one owned edge for TWOelementCurrents: it sets the mobility-free combinations sgN and
// sgP and clears the sums that the elements then add to. With rhsOnly set, the derivative fields
// are left as they were. The end nodes must already hold their present values.
void TWObiasEdgeTerms(TwoDimDevice* device, const TwoDimElement* e, int s, TwoCarriers carriers, bool rhsOnly)
{
    TwoDimEdge* edge = e->side[s];
    const TwoDimNode* a = e->corner[twoSideStart[s]];
    const TwoDimNode* b = e->corner[twoSideEnd[s]];
    // Potentials enter the edge only through this difference, so a derivative by the start
    // potential is the negative of the one by the end potential. That is why only the PsiEnd
    // derivatives are kept.
    edge->dpsi = b->psi - a->psi;
    device->devStates[0][edge->stateBase + TWO_EDGE_DPSI] = edge->dpsi;
    if (e->kind != TWO_KIND_SEMICONDUCTOR)
        return;
    const bool derivatives = !rhsOnly;
    double bx, dbx, bmx, dbmx;
    if (twoHasElectrons(carriers)) {
        // bx and bmx are the Bernoulli function at the argument and at its negative; dbx and dbmx
        // are both derivatives by the argument itself. At argument 0 both functions are 1, so sgN
        // becomes b->n - a->n, which is pure diffusion.
        computeBernoulli(edge->dpsi + edge->bandN, &bx, &dbx, &bmx, &dbmx, derivatives);
        edge->sgN = b->n * bx - a->n * bmx;
        // The current starts from zero on each evaluation because the elements beside the edge
        // only add to it.
        edge->currN = 0.0;
        if (derivatives) {
            edge->dSgNdPsiEnd = b->n * dbx - a->n * dbmx;
            edge->dSgNdNStart = -bmx;
            edge->dSgNdNEnd = bx;
            edge->dNdPsiEnd = edge->dNdNStart = edge->dNdNEnd = 0.0;
        }
    }
    if (twoHasHoles(carriers)) {
        // For holes the band term has the opposite sign and the two ends swap roles: at argument 0
        // sgP is a->p - b->p.
        computeBernoulli(edge->dpsi - edge->bandP, &bx, &dbx, &bmx, &dbmx, derivatives);
        edge->sgP = a->p * bx - b->p * bmx;
        edge->currP = 0.0;
        if (derivatives) {
            edge->dSgPdPsiEnd = a->p * dbx - b->p * dbmx;
            edge->dSgPdPStart = bx;
            edge->dSgPdPEnd = -bmx;
            edge->dPdPsiEnd = edge->dPdPStart = edge->dPdPEnd = 0.0;
        }
    }
}

// The element's share of its side's current: the element lies below its
// top side and right of its left side (second share), above its bottom
// side and left of its right side (first share).
double TWOshareOf(const TwoDimEdge* edge, int s)
{
    return s == TWO_SIDE_TOP || s == TWO_SIDE_LEFT ? edge->shareSecond : edge->shareFirst;
}

// Adds this element's part to all four of its sides, owned or not. An edge between two
// semiconductor elements is visited twice and ends with (w1 * mu1 + w2 * mu2) / h * sgN, so the
// edge terms must be complete before the first element is handled.
void TWOelementCurrents(const TwoDimElement* e, TwoCarriers carriers, bool rhsOnly)
{
    const bool channel = e->channelId != 0;
    // Channel elements use a surface mobility for which dmu stays 0 here, so they are left out of
    // the field derivative.
    const bool mobilityTerms = !rhsOnly && numericalSettings.mobilityDerivatives && !channel;
    for (int s = 0; s < 4; ++s) {
        TwoDimEdge* edge = e->side[s];
        // Even sides are top and bottom and run along x, so their length is dx; odd sides run
        // along y.
        const double h = s % 2 == 0 ? e->dx : e->dy;
        const double w = TWOshareOf(edge, s);
        if (twoHasElectrons(carriers)) {
            double mu = channel ? e->muSurfN : e->muN;
            double dmu = 0.0;
            if (!channel)
                fieldDepMobility(e->material, &mu, MOBILITY_ELECTRONS, &dmu, -(edge->dpsi + edge->bandN) / h);
            const double g = w * mu / h;
            edge->currN += g * edge->sgN;
            if (!rhsOnly) {
                edge->dNdPsiEnd += g * edge->dSgNdPsiEnd;
                edge->dNdNStart += g * edge->dSgNdNStart;
                edge->dNdNEnd += g * edge->dSgNdNEnd;
                // Chain rule for the mobility: the field passed above is -(dpsi + bandN) / h, so
                // its derivative by the end potential is -1 / h. Together with the factor w / h
                // this gives -w / (h * h).
                if (mobilityTerms)
                    edge->dNdPsiEnd -= w / (h * h) * dmu * edge->sgN;
            }
        }
        if (twoHasHoles(carriers)) {
            double mu = channel ? e->muSurfP : e->muP;
            double dmu = 0.0;
            if (!channel)
                fieldDepMobility(e->material, &mu, MOBILITY_HOLES, &dmu, -(edge->dpsi - edge->bandP) / h);
            const double g = w * mu / h;
            edge->currP += g * edge->sgP;
            if (!rhsOnly) {
                edge->dPdPsiEnd += g * edge->dSgPdPsiEnd;
                edge->dPdPStart += g * edge->dSgPdPStart;
                edge->dPdPEnd += g * edge->dSgPdPEnd;
                if (mobilityTerms)
                    edge->dPdPsiEnd -= w / (h * h) * dmu * edge->sgP;
            }
        }
    }
}

}  // namespace

// Runs in passes over the whole mesh, and their order matters: edges read node values, element
// currents read the edge combinations and the mobilities, and displacement reads the potential
// differences stored by the edge pass.
void TWObiasTerms(TwoDimDevice* device, TwoCarriers carriers, bool rhsOnly, bool transient,
                  const IntegrationInfo* info)
{
    const int count = device->elementCount;
    for (int i = 1; i <= count; ++i) {
        const TwoDimElement* e = device->elements[i];
        for (int c = 0; c < 4; ++c)
            if (e->ownsNode[c])
                TWObiasNodeTerms(device, e, e->corner[c], carriers, transient, info);
    }
    // Edges after every node: an edge's end node may belong to a later element.
    for (int i = 1; i <= count; ++i) {
        const TwoDimElement* e = device->elements[i];
        for (int s = 0; s < 4; ++s)
            if (e->ownsEdge[s])
                TWObiasEdgeTerms(device, e, s, carriers, rhsOnly);
    }
    // Must come before the currents, which take muSurfN and muSurfP for channel elements.
    if (numericalSettings.srfmob)
        TWOchannelTerms(device);
    for (int i = 1; i <= count; ++i) {
        const TwoDimElement* e = device->elements[i];
        // Insulator elements carry no electron or hole current, so an interface edge gets only the
        // semiconductor's share.
        if (e->kind == TWO_KIND_SEMICONDUCTOR)
            TWOelementCurrents(e, carriers, rhsOnly);
    }
    // Outside a transient there is no displacement current (a value left by
    // an earlier transient would reach the terminal currents of a later
    // operating point).
    for (int i = 1; i <= count; ++i) {
        const TwoDimElement* e = device->elements[i];
        for (int s = 0; s < 4; ++s) {
            // Unlike the carrier currents, this value is assigned and not summed, so the owner
            // alone sets it. Insulator edges are included.
            if (!e->ownsEdge[s])
                continue;
            TwoDimEdge* edge = e->side[s];
            const double h = s % 2 == 0 ? e->dx : e->dy;
            // The field along the edge is -dpsi / h, so this is its rate of change; a dpsi that
            // grows with time gives a negative value. No permittivity is multiplied in here.
            edge->currD = transient ? -integrateState(info, device->devStates, edge->stateBase + TWO_EDGE_DPSI) / h : 0.0;
        }
    }
}

void TWOfullTerms(TwoDimDevice* device, bool rhsOnly, bool transient, const IntegrationInfo* info)
{
    TWObiasTerms(device, TWO_CARRIERS_BOTH, rhsOnly, transient, info);
}

// Hole densities follow from the potential, and the hole fields of the edges are not written.
void TWOelecTerms(TwoDimDevice* device, bool rhsOnly, bool transient, const IntegrationInfo* info)
{
    TWObiasTerms(device, TWO_CARRIERS_ELECTRONS, rhsOnly, transient, info);
}

// The mirror case: electron densities follow from the potential, and the electron fields of the
// edges are not written.
void TWOholeTerms(TwoDimDevice* device, bool rhsOnly, bool transient, const IntegrationInfo* info)
{
    TWObiasTerms(device, TWO_CARRIERS_HOLES, rhsOnly, transient, info);
}
