// Temperature-dependent values of a two-dimensional device and the
// boundary values of its contacts.
//
// The temperature step of each device runs, after TWOnodeDoping:
//   1. TWOmaterialParams: sizes, permittivity, band gap (with band-gap
//      narrowing), intrinsic density, affinity, lifetimes, band terms and
//      low-field mobilities, at the current temperature, in physical units;
//   2. TWOboundarySetup: fixed charge and surface recombination of the
//      boundary and interface cards, and the surface-mobility channels
//      (made once: a later temperature run keeps them);
//   3. TWOscaleQuantities: normalisation.
// A bias is then put on a contact by TWOsetContactVoltage; storeNewRhs
// builds the right-hand side of a unit step at one contact from the edge
// derivatives of the last bias solve.
#pragma once

struct BoundaryCardRec;
struct TwoDimContact;
struct TwoDimDevice;
struct TwoDimElement;
struct TwoDimNode;

void TWOmaterialParams(TwoDimDevice* device);
void TWOboundarySetup(const BoundaryCardRec* cards, TwoDimDevice* device);
void TWOapplyBoundary(TwoDimDevice* device, TwoDimElement* element, int side, const BoundaryCardRec* card);
void TWOscaleQuantities(TwoDimDevice* device);

// The element that owns the node (the first of its `around` list whose
// ownership flag for it is set); null for a node no element owns.
TwoDimElement* TWOowningElement(const TwoDimNode* node);

// Charge-neutral values of a semiconductor node (normalised): n - p =
// dopNet, n p = niEff^2, psi = phiM + ln(n / niEff).
void TWOneutralValues(TwoDimNode* node, double phiM);

// Boundary values of the contact's nodes at the voltage (V).
void TWOsetContactVoltage(TwoDimContact* contact, double voltage);

// rhs[1..numEqns] for a unit (normalised) voltage step at the contact.
void storeNewRhs(TwoDimDevice* device, const TwoDimContact* contact);
