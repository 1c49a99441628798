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

// Projection of the solution to new terminal voltages (volts): the contact
// nodes move, then solution = node values + the responses to unit steps at
// the contacts (solved now with the factored bias matrix) times the changes,
// densities kept positive; a change below 0.001 (normalised) copies the node
// values instead (NUMD2 projects at exactly 0.001, the others copy). NBJT2:
// collector the first contact, base the second; NUMOS: drain the first,
// gate the second, source the third.
void NUMD2projectVoltage(TwoDimDevice* device, double dv);
void NBJT2projectVoltages(TwoDimDevice* device, double dvce, double dvbe);
void NUMOSprojectVoltages(TwoDimDevice* device, double dvdb, double dvsb, double dvgb);

// The same from the responses the last conductance computation left
// (NUMD2: update; NBJT2: update, work; NUMOS: update (drain), work (source),
// work2 (gate)), with no positivity safeguard.
void NUMD2linearUpdate(TwoDimDevice* device, double dv);
void NBJT2linearUpdate(TwoDimDevice* device, double dvce, double dvbe);
void NUMOSlinearUpdate(TwoDimDevice* device, double dvdb, double dvsb, double dvgb);

// The initial state of a raw file: voltages v12 (count 1); v13, v23 (2);
// v14, v24, v34 (3) from the external-state plot, psi, n and p of every grid
// point from the internal-state plot (the file's last section); 0 when read,
// -1 (node values unchanged) when a plot or vector is missing or of another
// length. Null outputs are not stored.
int TWOloadStateFile(const char* name, TwoDimDevice* device, int count, double* v1, double* v2, double* v3);
