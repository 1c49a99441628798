// The discretised equations of a one-dimensional device (one_dim.h): the
// potential-only system of the equilibrium solve (Poisson's equation with
// the densities tied to the potential) and the full system of the bias
// solve (Poisson's equation and the two continuity equations with
// Scharfetter-Gummel currents, recombination, avalanche generation, the
// transient terms and the NBJT base contact).
//
// For each system: a matrix setup (the element pointers, once), the terms
// (node, edge and state values from the present solution), the load of
// Jacobian and right-hand side, and the right-hand side alone. The
// right-hand side holds the negated residual, the Jacobian is minus its
// derivative, so the Newton update solves Jacobian * update = rhs. Node and
// edge values go to the state slots of devStates[0].
#pragma once

struct OneDimDevice;
struct OneDimNode;
struct IntegrationInfo;
struct SparseMatrix;

void ONEpoissonJacobianSetup(OneDimDevice* device, SparseMatrix* matrix);
void ONEpoissonTerms(OneDimDevice* device);
void ONEpoissonLoad(OneDimDevice* device);
void ONEpoissonRhsLoad(OneDimDevice* device);

// The avalanche cross-carrier entries exist only with avalanche.
void ONEfullJacobianSetup(OneDimDevice* device, SparseMatrix* matrix, bool avalanche);
void ONEfullTerms(OneDimDevice* device, bool transient, const IntegrationInfo* info);
void ONEfullLoad(OneDimDevice* device, bool transient, const IntegrationInfo* info);
void ONEfullRhsLoad(OneDimDevice* device, bool transient, const IntegrationInfo* info);
// The right-hand side (and the Jacobian) from the terms the last
// ONEfullTerms left, the solution unchanged since: ONEfullLoad or
// ONEfullRhsLoad without computing the terms again.
void ONEfullAssemble(OneDimDevice* device, bool jacobian, bool transient, const IntegrationInfo* info);
// The Jacobian alone, without transient terms.
void ONEfullJacobianLoad(OneDimDevice* device);

// The avalanche generation at an interior node (normalised, integrated
// over its control volume); its Jacobian terms are stamped unless rhsOnly.
double ONEimpactGeneration(const OneDimDevice* device, OneDimNode* node, bool rhsOnly);
