/*
 * Assembles the Newton system of the potential-only problem, in which electron and hole densities
 * follow the potential exponentially. The setup orders the matrix and stores pointers to its
 * entries in the nodes; each load then copies the solution into nodes and edges and adds every
 * element's share through those pointers. The right-hand side is the residual and the matrix its
 * negative derivative, so solving gives the potential update directly. Contact nodes have no row
 * of their own and keep the potential their bias gave them.
 */
#include "grelt/support/material.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_equations.h"
#include "grelt/twod/twod_geometry.h"
#include "maths/sparse/sparse.h"

#include <cmath>

namespace {

// The entry of a node's potential row against the potential of its
// neighbour along a side of an element (the neighbour lies right or below
// when the node starts the side).
SparseElement** TWOpsiNeighbourSlot(TwoDimNode* node, bool horizontal, bool start)
{
    if (horizontal)
        return start ? &node->jPsiPsiR : &node->jPsiPsiL;
    return start ? &node->jPsiPsiD : &node->jPsiPsiU;
}

void TWOaddTo(SparseElement* element, double value) { element->Re += value; }

// Potential couplings along the element's four edges and the fixed charge
// of each corner's two edges.
void TWOstampPotentialRows(const TwoDimElement* e, double* rhs, bool rhsOnly)
{
    // The factor 0.5 is there because an inner edge is visited from both elements beside it. With
    // four equal square elements around a node, each adds 2 * 0.5 eps to its diagonal, 4 eps in
    // all, against -eps for each neighbour.
    const double cx = 0.5 * e->permittivity * e->dyByDx;
    const double cy = 0.5 * e->permittivity * e->dxByDy;
    for (int s = 0; s < 4; ++s) {
        TwoDimNode* a = e->corner[twoSideStart[s]];
        TwoDimNode* b = e->corner[twoSideEnd[s]];
        const bool horizontal = s % 2 == 0;
        const double c = horizontal ? cx : cy;
        // dpsi is end minus start, so the same flux enters the start node's row with plus and the
        // end node's with minus, and what one gains the other loses.
        const double flux = c * e->side[s]->dpsi;
        if (a->kind != TWO_KIND_CONTACT) {
            rhs[a->eqnPoisson] += flux;
            if (!rhsOnly) {
                TWOaddTo(a->jPsiPsi, c);
                // Written even when the other end is a contact, so the setup has to fill this slot
                // for such neighbours too.
                TWOaddTo(*TWOpsiNeighbourSlot(a, horizontal, true), -c);
            }
        }
        if (b->kind != TWO_KIND_CONTACT) {
            rhs[b->eqnPoisson] -= flux;
            if (!rhsOnly) {
                TWOaddTo(b->jPsiPsi, c);
                TWOaddTo(*TWOpsiNeighbourSlot(b, horizontal, false), -c);
            }
        }
    }
    const double hx = 0.5 * e->dx;
    const double hy = 0.5 * e->dy;
    for (int i = 0; i < 4; ++i) {
        const TwoNeighbourRow& row = twoNeighbourTable[i];
        const TwoDimNode* node = e->corner[row.corner];
        if (node->kind != TWO_KIND_CONTACT)
            rhs[node->eqnPoisson] += hx * e->side[row.hSide]->fixedCharge + hy * e->side[row.vSide]->fixedCharge;
    }
}

void TWOstampPoissonCharge(const TwoDimElement* e, double* rhs, bool rhsOnly)
{
    if (e->kind != TWO_KIND_SEMICONDUCTOR)
        return;
    // Each corner carries the charge of a quarter of the element. Since n grows and p falls with
    // psi, the negative derivative of p - n is n + p, which adds to the diagonal.
    const double a4 = 0.25 * e->dx * e->dy;
    for (const TwoDimNode* node : e->corner) {
        if (node->kind == TWO_KIND_CONTACT)
            continue;
        rhs[node->eqnPoisson] += a4 * (node->dopNet + node->p - node->n);
        if (!rhsOnly)
            TWOaddTo(node->jPsiPsi, a4 * (node->n + node->p));
    }
}

void TWOpoissonStamp(TwoDimDevice* device, bool rhsOnly)
{
    // Has to come first: the stamps read the densities and edge differences it refreshes.
    TWOpoissonTerms(device);
    double* rhs = device->rhs;
    for (int i = 0; i <= device->numEqns; ++i)
        rhs[i] = 0.0;
    // A right-hand-side load leaves the matrix untouched, so whatever it holds from before stays
    // usable.
    if (!rhsOnly)
        sparse_clear(device->matrix);
    for (int i = 1; i <= device->elementCount; ++i) {
        const TwoDimElement* e = device->elements[i];
        TWOstampPotentialRows(e, rhs, rhsOnly);
        TWOstampPoissonCharge(e, rhs, rhsOnly);
    }
}

}  // namespace

void TWOpoissonJacobianSetup(TwoDimDevice* device)
{
    SparseMatrix* matrix = device->matrix;
    // Names the equations in dissection order, so it must run before the first element is created
    // below.
    TWOorderMatrix(device, true);
    for (int i = 1; i <= device->elementCount; ++i) {
        TwoDimElement* e = device->elements[i];
        for (int c = 0; c < 4; ++c) {
            TwoDimNode* node = e->corner[c];
            if (e->ownsNode[c])
                node->jPsiPsi = sparse_element_at(matrix, node->eqnPoisson, node->eqnPoisson);
            const TwoNeighbourRow& row = twoNeighbourTable[twoAroundOfCorner(c)];
            const TwoDimNode* h = e->corner[row.hCorner];
            const TwoDimNode* v = e->corner[row.vCorner];
            *TWOpsiNeighbourSlot(node, true, row.startOfH) = sparse_element_at(matrix, node->eqnPoisson, h->eqnPoisson);
            *TWOpsiNeighbourSlot(node, false, row.startOfV) = sparse_element_at(matrix, node->eqnPoisson, v->eqnPoisson);
        }
    }
}

void TWOpoissonTerms(TwoDimDevice* device)
{
    const double* solution = device->solution;
    for (int i = 1; i <= device->elementCount; ++i) {
        TwoDimElement* e = device->elements[i];
        for (int c = 0; c < 4; ++c) {
            if (!e->ownsNode[c])
                continue;
            TwoDimNode* node = e->corner[c];
            if (node->kind == TWO_KIND_CONTACT)
                continue;
            node->psi = solution[node->eqnPoisson];
            if (e->kind == TWO_KIND_SEMICONDUCTOR) {
                // Measured from the material's reference, the same convention as TWOneutralValues:
                // psi higher than refPsi by ln 2 gives n = 2 niEff and p = 0.5 niEff.
                const double x = node->psi - e->material->refPsi;
                node->n = node->niEff * std::exp(x);
                node->p = node->niEff * std::exp(-x);
            }
        }
    }
    // Edges after every node: an edge's end node may belong to a later element.
    for (int i = 1; i <= device->elementCount; ++i) {
        TwoDimElement* e = device->elements[i];
        for (int s = 0; s < 4; ++s)
            if (e->ownsEdge[s])
                e->side[s]->dpsi = e->corner[twoSideEnd[s]]->psi - e->corner[twoSideStart[s]]->psi;
    }
}

void TWOpoissonLoad(TwoDimDevice* device) { TWOpoissonStamp(device, false); }

// Still overwrites psi, n, p and dpsi from the current solution, so it is more than a residual
// evaluation.
void TWOpoissonRhsLoad(TwoDimDevice* device) { TWOpoissonStamp(device, true); }
