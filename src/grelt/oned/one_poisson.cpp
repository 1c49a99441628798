// The potential-only system of a one-dimensional device: Poisson's
// equation with the carrier densities at equilibrium with the potential.
#include "grelt/oned/one_lu.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"

#include "grelt/support/material.h"
#include "maths/sparse/sparse.h"

#include <cmath>

namespace {

// Assembles Poisson's equation element by element for a Newton step. The solution is first turned
// into potentials, carrier densities and edge differences by ONEpoissonTerms; the assembly then
// sums charges and fluxes into the right-hand side and, when asked, their derivatives into the
// matrix. It writes through element pointers kept in the nodes, so ONEpoissonJacobianSetup must
// have run on the matrix before ONEpoissonLoad.
void poissonRhs(OneDimDevice* device, bool jacobian)
{
    double* rhs = device->rhs;
    for (int i = 1; i <= device->numEqns; i++)
        rhs[i] = 0.0;
    // Contacts have equation 0, so this slot collects their fluxes without a test.
    rhs[0] = 0.0;
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        double c = element->permittivity * element->dxInverse;
        double halfDx = 0.5 * element->dx;
        bool semiconductor = element->kind == ONE_SEMICONDUCTOR;
        OneDimNode* ends[2] = { element->leftNode, element->rightNode };
        for (OneDimNode* node : ends) {
            if (node->kind == ONE_CONTACT)
                continue;
            if (jacobian)
                node->jEquil->Re += c;
            rhs[node->eqnPoisson] += node->fixedCharge;
            if (semiconductor) {
                // The matrix is minus the derivative of the right-hand side: n grows with psi at
                // rate n and p falls at rate p, hence the sum.
                if (jacobian)
                    node->jEquil->Re += halfDx * (node->n + node->p);
                rhs[node->eqnPoisson] += halfDx * (node->dopNet + node->p - node->n);
            }
        }
        // What enters one node's balance leaves the other's: with c 2 and dpsi 0.1, left gets 0.2
        // and right loses 0.2.
        double flux = element->edge->dpsi * c;
        OneDimNode* left = element->leftNode;
        OneDimNode* right = element->rightNode;
        rhs[left->eqnPoisson] += flux;
        rhs[right->eqnPoisson] -= flux;
        if (jacobian) {
            left->jEquilR->Re -= c;
            right->jEquilL->Re -= c;
        }
    }
}

} // namespace

// Contacts ask for row or column 0, and the load writes through those pointers too, so they must
// be writable.
void ONEpoissonJacobianSetup(OneDimDevice* device, SparseMatrix* matrix)
{
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        OneDimNode* left = element->leftNode;
        OneDimNode* right = element->rightNode;
        left->jEquil = sparse_element_at(matrix, left->eqnPoisson, left->eqnPoisson);
        left->jEquilR = sparse_element_at(matrix, left->eqnPoisson, right->eqnPoisson);
        right->jEquil = sparse_element_at(matrix, right->eqnPoisson, right->eqnPoisson);
        right->jEquilL = sparse_element_at(matrix, right->eqnPoisson, left->eqnPoisson);
    }
}

void ONEpoissonTerms(OneDimDevice* device)
{
    const double* solution = device->solution;
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        OneDimNode* ends[2] = { element->leftNode, element->rightNode };
        for (int side = 0; side < 2; side++) {
            OneDimNode* node = ends[side];
            // Contacts keep the potential they were given.
            if (!element->ownsNode[side] || node->kind == ONE_CONTACT)
                continue;
            node->psi = solution[node->eqnPoisson];
            if (element->kind == ONE_SEMICONDUCTOR) {
                double reference = element->material->refPsi;
                node->n = node->niEff * std::exp(node->psi - reference);
                node->p = node->niEff * std::exp(reference - node->psi);
            }
        }
    }
    // A separate pass, since an edge's right node may belong to the next element and get its new
    // psi only there.
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        element->edge->dpsi = element->rightNode->psi - element->leftNode->psi;
    }
}

void ONEpoissonLoad(OneDimDevice* device)
{
    ONEpoissonTerms(device);
    ONEluStale(device->lu);
    // The assembly adds to the elements, so they must start from zero.
    sparse_clear(device->matrix);
    poissonRhs(device, true);
}

// Leaves the matrix and its factors as they are.
void ONEpoissonRhsLoad(OneDimDevice* device)
{
    ONEpoissonTerms(device);
    poissonRhs(device, false);
}
