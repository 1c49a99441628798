// Avalanche generation at a node of a one-dimensional device, from the
// field and the currents of its two edges, weighted by the lengths.
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"

#include "grelt/support/material.h"
#include "maths/sparse/sparse.h"

#include <cmath>

namespace {

constexpr double IONISATION_EXPONENT_LIMIT = 80.0;

// The exponential law a * exp(-b / |E|), taken as zero when the current runs against the field or
// the exponent passes the limit: a ratio of 81 gives 0. absField must be above zero, which the
// caller ensures by returning early.
double ionisation(double a, double b, double absField, bool alongField)
{
    if (!alongField || b / absField > IONISATION_EXPONENT_LIMIT)
        return 0.0;
    return a * std::exp(-b / absField);
}

// Null elements are skipped, so the caller need not test which entries the node has.
void add(SparseElement* element, double value)
{
    if (element)
        element->Re += value;
}

} // namespace

double ONEimpactGeneration(const OneDimDevice* device, OneDimNode* node, bool rhsOnly)
{
    const OneDimElement* left = node->leftElement;
    const OneDimElement* right = node->rightElement;
    // The material comes from the element that owns the node: the right one if it owns its left
    // end, otherwise the left one.
    const MaterialInfo* m = right->ownsNode[0] ? right->material : left->material;
    const OneDimEdge* eL = left->edge;
    const OneDimEdge* eR = right->edge;
    double total = left->dx + right->dx;
    // Each edge is weighted by the other element's length, so the nearer edge midpoint counts
    // more. Lengths 1 on the left and 3 on the right give wL = 0.75 and wR = 0.25.
    double wR = left->dx / total;
    double wL = right->dx / total;
    double field = -(wR * eR->dpsi * right->dxInverse + wL * eL->dpsi * left->dxInverse);
    if (field == 0.0)
        return 0.0;
    double jn = wR * eR->currN + wL * eL->currN;
    double jp = wR * eR->currP + wL * eL->currP;
    double sE = field >= 0.0 ? 1.0 : -1.0;
    double sN = jn >= 0.0 ? 1.0 : -1.0;
    double sP = jp >= 0.0 ? 1.0 : -1.0;
    double absField = std::fabs(field);
    double alphaN = ionisation(m->aiin, m->biin, absField, sN * sE > 0.0);
    double alphaP = ionisation(m->aiip, m->biip, absField, sP * sE > 0.0);
    if (alphaN == 0.0 && alphaP == 0.0)
        return 0.0;
    // Half of each neighbouring element, the node's control volume.
    double volume = 0.5 * total;
    double generation = volume * (std::fabs(jn) * alphaN + std::fabs(jp) * alphaP);
    if (rhsOnly)
        return generation;

    double fieldSquared = field * field;
    // The derivative of alpha with respect to |E| is alpha * b / E^2; sE turns it into one with
    // respect to the signed field.
    double dGdE = volume * sE *
                  (std::fabs(jn) * alphaN * m->biin + std::fabs(jp) * alphaP * m->biip) / fieldSquared;
    // The sign comes from differentiating |jn|, since the generation depends on the current's
    // magnitude.
    double kN = volume * sN * alphaN;
    double kP = volume * sP * alphaP;
    // Derivatives of E, Jn and Jp with respect to the left neighbour, the
    // node and the right neighbour.
    double dEdPsi[3] = { wL * left->dxInverse, -wL * left->dxInverse + wR * right->dxInverse,
                         -wR * right->dxInverse };
    // A current depends on potential only through its edge's difference, so the left end's
    // derivative is the right end's negated, and the node collects both edges.
    double dJnPsi[3] = { -wL * eL->dNdPsiR, wL * eL->dNdPsiR - wR * eR->dNdPsiR, wR * eR->dNdPsiR };
    double dJpPsi[3] = { -wL * eL->dPdPsiR, wL * eL->dPdPsiR - wR * eR->dPdPsiR, wR * eR->dPdPsiR };
    double dJnN[3] = { wL * eL->dNdNL, wL * eL->dNdNR + wR * eR->dNdNL, wR * eR->dNdNR };
    double dJpP[3] = { wL * eL->dPdPL, wL * eL->dPdPR + wR * eR->dPdPL, wR * eR->dPdPR };
    SparseElement* nRow[3][3] = { { node->jNPsiL, node->jNNL, node->jNPL },
                                  { node->jNPsi, node->jNN, node->jNP },
                                  { node->jNPsiR, node->jNNR, node->jNPR } };
    SparseElement* pRow[3][3] = { { node->jPPsiL, node->jPNL, node->jPPL },
                                  { node->jPPsi, node->jPN, node->jPP },
                                  { node->jPPsiR, node->jPNR, node->jPPR } };
    for (int k = 0; k < 3; k++) {
        // Node 2's left neighbour and the last inner node's right neighbour are contacts, whose
        // values are fixed and have no matrix columns.
        if ((k == 0 && node->number == 2) || (k == 2 && node->number == device->nodeCount - 1))
            continue;
        double dPsi = kN * dJnPsi[k] + kP * dJpPsi[k] + dGdE * dEdPsi[k];
        double dN = kN * dJnN[k];
        double dP = kP * dJpP[k];
        // The same generation enters the electron row with a plus and the hole row with a minus,
        // so the two sets of entries must stay exact opposites.
        add(nRow[k][0], dPsi);
        add(nRow[k][1], dN);
        add(nRow[k][2], dP);
        add(pRow[k][0], -dPsi);
        add(pRow[k][1], -dN);
        add(pRow[k][2], -dP);
    }
    return generation;
}
