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
//
// Bias systems (twod_bias_*.cpp), unknowns by eqnPsi, eqnN, eqnP: the full
// system (potential, electrons, holes), the electron-only system (onecarrier
// 301: the holes follow the potential, p = niEff exp(psiRef - psi)) and the
// hole-only system (302, n = niEff exp(psi - psiRef)). Edge currents are the
// share-weighted sums of both elements' Scharfetter-Gummel currents, each
// with its element's mobility (the surface mobility in a channel); the
// avalanche generation enters the right-hand side of the full system only.
// Terms: rhsOnly skips the derivatives; transient integrates the carrier
// densities and the edge potentials (info: the step's coefficients). The
// Jacobian-only loads have no transient terms.
#pragma once

#include <vector>

struct IntegrationInfo;
struct TwoDimDevice;
struct TwoDimElement;
struct MaterialInfo;
struct TwoDimNode;

// Names the equations of the potential-only (poisson) or the bias system to
// the device's new matrix in nested-dissection order of the mesh and has
// the matrix follow that order (twod_order.cpp); the Jacobian setups call
// it first. TWOdissectionOrder gives the order of the nodes.
void TWOorderMatrix(TwoDimDevice* device, bool poisson);
std::vector<TwoDimNode*> TWOdissectionOrder(const TwoDimDevice* device);
void TWOpoissonJacobianSetup(TwoDimDevice* device);
void TWOpoissonTerms(TwoDimDevice* device);
void TWOpoissonLoad(TwoDimDevice* device);
void TWOpoissonRhsLoad(TwoDimDevice* device);

void TWOfullJacobianSetup(TwoDimDevice* device);
void TWOelecJacobianSetup(TwoDimDevice* device);
void TWOholeJacobianSetup(TwoDimDevice* device);

void TWOfullTerms(TwoDimDevice* device, bool rhsOnly, bool transient, const IntegrationInfo* info);
void TWOelecTerms(TwoDimDevice* device, bool rhsOnly, bool transient, const IntegrationInfo* info);
void TWOholeTerms(TwoDimDevice* device, bool rhsOnly, bool transient, const IntegrationInfo* info);

void TWOfullLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info);
void TWOelecLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info);
void TWOholeLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info);

void TWOfullJacobianLoad(TwoDimDevice* device);
void TWOelecJacobianLoad(TwoDimDevice* device);
void TWOholeJacobianLoad(TwoDimDevice* device);

void TWOfullRhsLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info);
void TWOelecRhsLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info);
void TWOholeRhsLoad(TwoDimDevice* device, bool transient, const IntegrationInfo* info);

// The impact-ionisation generation rate at the node (normalised), with the
// element's material, from the current and field components of the edges
// around it.
double TWOimpactGeneration(const TwoDimElement* element, const TwoDimNode* node);

// Surface mobility of a channel element: its fields, then each carrier's
// model with the oxide normal field es (electrons: mean of the element's
// normal field and es, holes: two thirds and one third), transverse
// degradation (trfmob) and longitudinal field dependence (fldmob), and the
// exact derivatives with respect to es and the element's x and y fields.
void TWOelementSurfMob(TwoDimElement* element, double es);
void TWOsurfMobElectron(const MaterialInfo* material, TwoDimElement* element, double ex, double ey, double es);
void TWOsurfMobHole(const MaterialInfo* material, TwoDimElement* element, double ex, double ey, double es);

// The Jacobian terms of a channel element's surface mobility (both carriers,
// electrons, holes); side is the channel's oxide side, tOverEps the oxide
// element's thickness across the oxide over its permittivity.
void TWOsurfMobJacobian(int side, TwoDimElement* element, double tOverEps);
void TWOsurfMobJacobianN(int side, TwoDimElement* element, double tOverEps);
void TWOsurfMobJacobianP(int side, TwoDimElement* element, double tOverEps);
