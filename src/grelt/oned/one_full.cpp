// The full system of a one-dimensional device: Poisson's equation and the
// electron and hole continuity equations.
#include "grelt/oned/one_lu.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"

#include "grelt/input/numerical_settings.h"
#include "grelt/support/integration.h"
#include "grelt/support/material.h"
#include "grelt/support/mobility.h"
#include "grelt/support/recombination.h"
#include "maths/sparse/sparse.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

SparseElement* at(SparseMatrix* matrix, int row, int column)
{
    return sparse_element_at(matrix, row, column);
}

// Stores the pointers through which the loads add directly to matrix entries without searching for
// them. The loads guard with the same element kinds, so an entry read there was set here.
void nodeJacobianSetup(SparseMatrix* m, OneDimNode* node, bool semiconductor)
{
    node->jPsiPsi = at(m, node->eqnPsi, node->eqnPsi);
    // An insulator element sets only the potential entry. The early return also leaves alone the
    // carrier pointers that a semiconductor neighbour may already have given a shared node.
    if (!semiconductor)
        return;
    node->jPsiN = at(m, node->eqnPsi, node->eqnN);
    node->jPsiP = at(m, node->eqnPsi, node->eqnP);
    node->jNPsi = at(m, node->eqnN, node->eqnPsi);
    node->jNN = at(m, node->eqnN, node->eqnN);
    node->jNP = at(m, node->eqnN, node->eqnP);
    node->jPPsi = at(m, node->eqnP, node->eqnPsi);
    node->jPP = at(m, node->eqnP, node->eqnP);
    node->jPN = at(m, node->eqnP, node->eqnN);
}

// The node's values of the present solution (contacts: their own fields),
// its recombination, and its state slots.
void nodeTerms(OneDimDevice* device, OneDimNode* node, const OneDimElement* owner, bool transient,
               const IntegrationInfo* info)
{
    const MaterialInfo* material = owner->material;
    bool semiconductor = owner->kind == ONE_SEMICONDUCTOR;
    const double* solution = device->solution;
    double* state = device->devStates[0] + node->stateBase;
    bool contact = node->kind == ONE_CONTACT;
    double psi = contact ? node->psi : solution[node->eqnPsi];
    state[0] = psi;
    if (!semiconductor)
        return;
    double n = contact ? node->n : solution[node->eqnN];
    double p = contact ? node->p : solution[node->eqnP];
    // Recombination is evaluated with n and p as solved, before the replacement below, so the
    // rates and the state slots can differ at a base node whose carrier density is not positive.
    if (!contact) {
        if (numericalSettings.srh)
            recombination(n, p, node->tauN, node->tauP, material->cnAug, material->cpAug, node->niEff,
                          &node->recNet, &node->recDn, &node->recDp);
        else
            node->recNet = node->recDn = node->recDp = 0.0;
        // nodeLoad takes the logarithm of the majority density at a base node, so a value at or
        // below zero is replaced by the doping. Only the state slot gets the replacement; the
        // solution vector keeps its value.
        if (node->baseKind == BASE_P_TYPE && p <= 0.0)
            p = node->dopAcceptor;
        else if (node->baseKind == BASE_N_TYPE && n <= 0.0)
            n = node->dopDonor;
    }
    state[1] = n;
    state[3] = p;
    // integrateState works from devStates, not from n and p, so the slots above must be written
    // first. Contacts are left out because their densities are given, not solved for.
    if (transient && !contact) {
        node->dnDt = integrateState(info, device->devStates, node->stateBase + 1);
        node->dpDt = integrateState(info, device->devStates, node->stateBase + 3);
    }
}

// Computes the two edge currents and their derivatives from the densities in the state slots and
// edge->dpsi, so both ends must have passed through nodeTerms and dpsi must be set. The results
// stay on the edge for edgeLoad and nodeLoad.
void edgeCurrents(OneDimDevice* device, OneDimElement* element)
{
    OneDimEdge* edge = element->edge;
    const double* state = device->devStates[0];
    double nL = state[element->leftNode->stateBase + 1];
    double nR = state[element->rightNode->stateBase + 1];
    double pL = state[element->leftNode->stateBase + 3];
    double pR = state[element->rightNode->stateBase + 3];
    double xN = edge->bandN + edge->dpsi;
    double xP = edge->dpsi - edge->bandP;
    double bxN, dbxN, bmxN, dbmxN, bxP, dbxP, bmxP, dbmxP;
    computeBernoulli(xN, &bxN, &dbxN, &bmxN, &dbmxN, true);
    // Without band terms (one material, no narrowing) both carriers see
    // the same argument: its values serve twice.
    if (std::bit_cast<uint64_t>(xN) == std::bit_cast<uint64_t>(xP)) {
        bxP = bxN;
        dbxP = dbxN;
        bmxP = bmxN;
        dbmxP = dbmxN;
    } else {
        computeBernoulli(xP, &bxP, &dbxP, &bmxP, &dbmxP, true);
    }
    // Scharfetter-Gummel form: at xN = 0 both Bernoulli values are 1 and jN is nR - nL, plain
    // diffusion. Holes have the ends exchanged, so there jP is pL - pR.
    double jN = nR * bxN - nL * bmxN;
    double jP = pL * bxP - pR * bmxP;
    double muN = edge->muN;
    double muP = edge->muP;
    double dMuN = 0.0;
    double dMuP = 0.0;
    // The field dependence changes only the local copies. edge->muN and edge->muP keep their
    // values, otherwise the reduction would be applied again at each evaluation.
    fieldDepMobility(element->material, &muN, MOBILITY_ELECTRONS, &dMuN, element->dxInverse * xN);
    fieldDepMobility(element->material, &muP, MOBILITY_HOLES, &dMuP, element->dxInverse * xP);
    double cN = element->dxInverse * muN;
    double cP = element->dxInverse * muP;
    // The mobility depends on dxInverse * x, so its derivative by the potential difference brings
    // in one more dxInverse; the other comes from the current's own factor, as in cN.
    double gN = dMuN * element->dxInverse * element->dxInverse;
    double gP = dMuP * element->dxInverse * element->dxInverse;
    OneDimNode* ends[2] = { element->leftNode, element->rightNode };
    for (int side = 0; side < 2; side++) {
        OneDimNode* node = ends[side];
        // Two elements can share a base node; only the owner sets its value, so the neighbour's
        // mobility does not overwrite it.
        if (!element->ownsNode[side])
            continue;
        // bandGap holds the base contact's conductance here, which nodeLoad reads back as g.
        if (node->baseKind == BASE_N_TYPE)
            node->bandGap = device->baseConductanceFactor * edge->muN;
        else if (node->baseKind == BASE_P_TYPE)
            node->bandGap = device->baseConductanceFactor * edge->muP;
    }
    edge->currN = cN * jN;
    edge->currP = cP * jP;
    // Product rule: the first part varies the Bernoulli functions, the second the mobility. Only
    // the derivative by the right potential is kept, because the current depends on the difference
    // alone and the left derivative is its negative.
    edge->dNdPsiR = cN * (nR * dbxN - nL * dbmxN);
    if (gN != 0.0)
        edge->dNdPsiR += jN * gN;
    edge->dNdNL = -cN * bmxN;
    edge->dNdNR = cN * bxN;
    edge->dPdPsiR = cP * (pL * dbxP - pR * dbmxP);
    if (gP != 0.0)
        edge->dPdPsiR += jP * gP;
    edge->dPdPL = cP * bxP;
    edge->dPdPR = -cP * bmxP;
}

double nodePotential(const OneDimDevice* device, const OneDimNode* node)
{
    return node->kind == ONE_CONTACT ? node->psi : device->solution[node->eqnPsi];
}

// What a load adds: the right-hand side, the Jacobian, or both.
struct LoadParts {
    bool rhs;
    bool jacobian;
    // When set, the integration info must not be null, since its first coefficient is read.
    bool transient;
};

// The loads are instantiated per set of parts, so that the tests of the
// parts fold away and the node loads sit inside the element loop.
template <LoadParts parts>
void nodeLoad(OneDimDevice* device, const OneDimElement* element, OneDimNode* node, double a0)
{
    double* rhs = device->rhs;
    // A node gets this call once from each adjoining element, and the shares add up. With
    // permittivity 1 and spacings 0.1 and 0.2, the diagonal receives 10 + 5 = 15.
    double c = element->permittivity * element->dxInverse;
    if (parts.jacobian)
        node->jPsiPsi->Re += c;
    if (parts.rhs)
        rhs[node->eqnPsi] += node->fixedCharge;
    if (element->kind != ONE_SEMICONDUCTOR)
        return;
    OneDimEdge* edge = element->edge;
    // Half of the element belongs to each end. Between semiconductor elements of 0.1 and 0.2 the
    // node's control volume is 0.05 + 0.1 = 0.15.
    double halfDx = 0.5 * element->dx;
    // The densities come from the state slots, not the solution, so that the base node replacement
    // made in nodeTerms holds here too.
    const double* state = device->devStates[0] + node->stateBase;
    double psi = state[0];
    double n = state[1];
    double p = state[3];
    if (parts.jacobian) {
        node->jPsiN->Re += halfDx;
        node->jPsiP->Re -= halfDx;
        // The same sign serves both ends: the left equation subtracts the current and the right
        // one adds it, but the derivative by the node's own potential also changes sign between
        // them.
        node->jNPsi->Re -= edge->dNdPsiR;
        node->jPPsi->Re -= edge->dPdPsiR;
        node->jNN->Re -= halfDx * node->recDn;
        node->jNP->Re -= halfDx * node->recDp;
        node->jPP->Re += halfDx * node->recDp;
        node->jPN->Re += halfDx * node->recDn;
    }
    if (parts.rhs) {
        rhs[node->eqnPsi] += halfDx * (p - n + node->dopNet);
        rhs[node->eqnN] += halfDx * node->recNet;
        rhs[node->eqnP] -= halfDx * node->recNet;
    }
    if (parts.transient) {
        if (parts.jacobian) {
            // a0 is the derivative of the integrated rate by the present density, so these entries
            // match the dnDt and dpDt terms below.
            node->jNN->Re -= halfDx * a0;
            node->jPP->Re += halfDx * a0;
        }
        if (parts.rhs) {
            rhs[node->eqnN] += halfDx * node->dnDt;
            rhs[node->eqnP] -= halfDx * node->dpDt;
        }
    }
    // The base term vanishes when n equals niEff * exp(psi - baseContactPotential); for a p-type
    // base the exponent has the opposite sign. The factor 0.5 shares the conductance between the
    // two elements that meet at the node.
    if (node->baseKind == BASE_N_TYPE) {
        double g = 0.5 * node->bandGap;
        double drive = node->baseContactPotential - psi + std::log(n / node->niEff);
        if (parts.rhs)
            rhs[node->eqnN] += g * n * drive;
        if (parts.jacobian) {
            node->jNPsi->Re += g * n;
            // The derivative of n * drive by n is drive + 1, as the logarithm contributes n / n.
            // For holes the logarithm enters with a minus, hence drive - 1 below.
            node->jNN->Re -= g * (drive + 1.0);
        }
    } else if (node->baseKind == BASE_P_TYPE) {
        double g = 0.5 * node->bandGap;
        double drive = node->baseContactPotential - psi - std::log(p / node->niEff);
        if (parts.rhs)
            rhs[node->eqnP] += g * p * drive;
        if (parts.jacobian) {
            node->jPPsi->Re += g * p;
            node->jPP->Re -= g * (drive - 1.0);
        }
    }
}

// Adds what flows through the element to its two end nodes. What leaves the left equation enters
// the right one with the same size, so an interior node i sums to the current of element i - 1
// minus that of element i, and nothing is lost between nodes.
template <LoadParts parts>
void edgeLoad(OneDimDevice* device, const OneDimElement* element)
{
    double* rhs = device->rhs;
    const OneDimEdge* edge = element->edge;
    double c = element->permittivity * element->dxInverse;
    bool semiconductor = element->kind == ONE_SEMICONDUCTOR;
    OneDimNode* left = element->leftNode;
    OneDimNode* right = element->rightNode;
    bool leftContact = left->kind == ONE_CONTACT;
    bool rightContact = right->kind == ONE_CONTACT;
    // A contact's potential and densities are fixed, so it gets no equation terms.
    if (!leftContact) {
        if (parts.rhs) {
            rhs[left->eqnPsi] += edge->dpsi * c;
            if (semiconductor) {
                rhs[left->eqnN] -= edge->currN;
                rhs[left->eqnP] -= edge->currP;
            }
        }
        if (parts.jacobian) {
            if (semiconductor) {
                left->jNN->Re += edge->dNdNL;
                left->jPP->Re += edge->dPdPL;
            }
            // With a contact on the far side there is no unknown to couple to. Its influence
            // remains in the right-hand side and in the near node's diagonal.
            if (!rightContact) {
                // The matching diagonal share of c is added in nodeLoad, not here.
                left->jPsiPsiR->Re -= c;
                if (semiconductor) {
                    left->jNPsiR->Re += edge->dNdPsiR;
                    left->jNNR->Re += edge->dNdNR;
                    left->jPPsiR->Re += edge->dPdPsiR;
                    left->jPPR->Re += edge->dPdPR;
                }
            }
        }
    }
    if (!rightContact) {
        if (parts.rhs) {
            rhs[right->eqnPsi] -= edge->dpsi * c;
            if (semiconductor) {
                rhs[right->eqnN] += edge->currN;
                rhs[right->eqnP] += edge->currP;
            }
        }
        if (parts.jacobian) {
            if (semiconductor) {
                right->jNN->Re -= edge->dNdNR;
                right->jPP->Re -= edge->dPdPR;
            }
            if (!leftContact) {
                right->jPsiPsiL->Re -= c;
                if (semiconductor) {
                    // The derivative by the left potential is -dNdPsiR and the Jacobian negates it
                    // again, which gives the plus. The density entries have their own left
                    // derivative and so only the one negation.
                    right->jNPsiL->Re += edge->dNdPsiR;
                    right->jNNL->Re -= edge->dNdNL;
                    right->jPPsiL->Re += edge->dPdPsiR;
                    right->jPPL->Re -= edge->dPdPL;
                }
            }
        }
    }
}

// Clears what it is about to fill, then sums element by element from the stored terms; it does not
// compute node or edge terms itself.
template <LoadParts parts>
void fullAssembleParts(OneDimDevice* device, const IntegrationInfo* info)
{
    if (parts.rhs) {
        double* rhs = device->rhs;
        // Equations count from 1, so the range includes numEqns; slot 0 is cleared as well.
        for (int i = 0; i <= device->numEqns; i++)
            rhs[i] = 0.0;
    }
    if (parts.jacobian) {
        // Factors held in device->lu belong to the old matrix values, so they are given up before
        // the matrix is refilled. Otherwise a solve could still use them.
        ONEluStale(device->lu);
        sparse_clear(device->matrix);
    }
    // info may be null in a load without transient terms, so it is read only here under that test.
    double a0 = parts.transient ? info->intCoeff[0] : 0.0;
    for (int i = 1; i < device->nodeCount; i++) {
        const OneDimElement* element = device->elements[i];
        if (element->leftNode->kind != ONE_CONTACT)
            nodeLoad<parts>(device, element, element->leftNode, a0);
        if (element->rightNode->kind != ONE_CONTACT)
            nodeLoad<parts>(device, element, element->rightNode, a0);
        edgeLoad<parts>(device, element);
    }
    // The setup must have been called with avalanche on when this setting is on, because otherwise
    // the cross-carrier pointers are null.
    if (!numericalSettings.avalanche)
        return;
    double* rhs = device->rhs;
    // The generation already covers the whole control volume, so it is added once per node through
    // its owner and not in halves per element as in nodeLoad.
    oneForOwnedNodes(device, [&](OneDimNode* node, const OneDimElement* element) {
        if (element->kind != ONE_SEMICONDUCTOR || node->kind == ONE_CONTACT)
            return;
        double generation = ONEimpactGeneration(device, node, !parts.jacobian);
        if (parts.rhs) {
            // Generation has the opposite sign to recNet in both continuity equations.
            rhs[node->eqnN] -= generation;
            rhs[node->eqnP] += generation;
        }
    });
}

template <bool transient>
void fullAssembleWith(OneDimDevice* device, LoadParts parts, const IntegrationInfo* info)
{
    // Turns the run-time flags into template arguments. The transient choice comes from this
    // function's own template parameter; parts.transient is not looked at again.
    if (parts.rhs && parts.jacobian)
        fullAssembleParts<LoadParts { true, true, transient }>(device, info);
    else if (parts.rhs)
        fullAssembleParts<LoadParts { true, false, transient }>(device, info);
    else if (parts.jacobian)
        fullAssembleParts<LoadParts { false, true, transient }>(device, info);
    else
        fullAssembleParts<LoadParts { false, false, transient }>(device, info);
}

void fullAssemble(OneDimDevice* device, LoadParts parts, const IntegrationInfo* info)
{
    if (parts.transient)
        fullAssembleWith<true>(device, parts, info);
    else
        fullAssembleWith<false>(device, parts, info);
}

} // namespace

// Must run again whenever the device gets another matrix, since the loads write through these
// pointers. Contacts get pointers too, though the loads skip their equations.
void ONEfullJacobianSetup(OneDimDevice* device, SparseMatrix* m, bool avalanche)
{
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        bool semiconductor = element->kind == ONE_SEMICONDUCTOR;
        OneDimNode* l = element->leftNode;
        OneDimNode* r = element->rightNode;
        nodeJacobianSetup(m, l, semiconductor);
        nodeJacobianSetup(m, r, semiconductor);
        l->jPsiPsiR = at(m, l->eqnPsi, r->eqnPsi);
        r->jPsiPsiL = at(m, r->eqnPsi, l->eqnPsi);
        if (!semiconductor)
            continue;
        l->jNPsiR = at(m, l->eqnN, r->eqnPsi);
        l->jNNR = at(m, l->eqnN, r->eqnN);
        l->jPPsiR = at(m, l->eqnP, r->eqnPsi);
        l->jPPR = at(m, l->eqnP, r->eqnP);
        r->jNPsiL = at(m, r->eqnN, l->eqnPsi);
        r->jNNL = at(m, r->eqnN, l->eqnN);
        r->jPPsiL = at(m, r->eqnP, l->eqnPsi);
        r->jPPL = at(m, r->eqnP, l->eqnP);
        // Without avalanche the cross-carrier entries do not exist (and no
        // pointer into another matrix survives).
        l->jNPR = avalanche ? at(m, l->eqnN, r->eqnP) : nullptr;
        l->jPNR = avalanche ? at(m, l->eqnP, r->eqnN) : nullptr;
        r->jNPL = avalanche ? at(m, r->eqnN, l->eqnP) : nullptr;
        r->jPNL = avalanche ? at(m, r->eqnP, l->eqnN) : nullptr;
    }
}

// Two passes are needed: an edge reads the slots of both its ends, and one of them may be owned by
// a later element. A node shared with an insulator gets its densities only if the semiconductor
// element owns it, as nodeTerms stops early for other owners.
void ONEfullTerms(OneDimDevice* device, bool transient, const IntegrationInfo* info)
{
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        if (element->ownsNode[0])
            nodeTerms(device, element->leftNode, element, transient, info);
        if (element->ownsNode[1])
            nodeTerms(device, element->rightNode, element, transient, info);
    }
    double* state = device->devStates[0];
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        OneDimEdge* edge = element->edge;
        edge->dpsi = nodePotential(device, element->rightNode) - nodePotential(device, element->leftNode);
        // The difference is stored before the integration below, which takes it from the slot.
        state[edge->stateBase] = edge->dpsi;
        if (element->kind == ONE_SEMICONDUCTOR)
            edgeCurrents(device, element);
        // The displacement current is found for insulators too, as it needs only the potential
        // difference.
        if (transient)
            edge->currD = -integrateState(info, device->devStates, edge->stateBase) * element->dxInverse;
    }
}

void ONEfullLoad(OneDimDevice* device, bool transient, const IntegrationInfo* info)
{
    ONEfullTerms(device, transient, info);
    fullAssemble(device, { true, true, transient }, info);
}

void ONEfullRhsLoad(OneDimDevice* device, bool transient, const IntegrationInfo* info)
{
    ONEfullTerms(device, transient, info);
    fullAssemble(device, { true, false, transient }, info);
}

void ONEfullAssemble(OneDimDevice* device, bool jacobian, bool transient, const IntegrationInfo* info)
{
    // Reads the state slots as well as the node and edge fields, so devStates[0] must still be the
    // array the terms were written to.
    fullAssemble(device, { true, jacobian, transient }, info);
}

// Leaves device->rhs as it is, but recomputes the terms and so overwrites the potential and
// density slots of devStates[0]. The null info is allowed because no transient part is asked for.
void ONEfullJacobianLoad(OneDimDevice* device)
{
    ONEfullTerms(device, false, nullptr);
    fullAssemble(device, { false, true, false }, nullptr);
}
