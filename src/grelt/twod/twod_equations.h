// The discretised equations of a two-dimensional device, in normalised
// units.
//
// Potential-only system (equilibrium), unknowns psi by eqnPoisson:
//   sum over the element's edges a -> b of C (psi_a - psi_b)
//     - A4 (dopNet + p - n) - fixed charge = 0 at every non-contact node,
//   C = eps (dy/dx) / 2 for horizontal edges, eps (dx/dy) / 2 for vertical
//   ones, A4 = (dx/2)(dy/2), and in a semiconductor n = niEff exp(psi -
//   psiRef), p = niEff exp(psiRef - psi).
// The matrix holds the Jacobian J of the residual, the right-hand side -R.
// Use: the Jacobian setup once after the matrix is made (entries kept in
// the nodes); then per Newton iteration the load (terms, clear, stamps), or
// the right-hand-side load alone for a residual.
#pragma once

struct TwoDimDevice;

void TWOpoissonJacobianSetup(TwoDimDevice* device);
void TWOpoissonTerms(TwoDimDevice* device);
void TWOpoissonLoad(TwoDimDevice* device);
void TWOpoissonRhsLoad(TwoDimDevice* device);
