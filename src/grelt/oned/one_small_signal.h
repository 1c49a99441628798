// Circuit quantities of a solved one-dimensional device: terminal currents
// with the first-order correction of the last Newton update, incremental
// conductances from solves with the factored Jacobian, admittances at a
// real frequency (block iteration between real and imaginary parts on the
// real factors, or a direct complex solve) and at a complex frequency.
//
// NUMD has its terminals at node 1 and the last node; NBJT its emitter at
// node 1, its collector at the last node and its base contact at the
// internal base node. The device must hold the full system with its real
// Jacobian factored at the operating point (as a bias solve leaves it);
// the direct and complex-frequency routines load and factor themselves.
// Results are in amperes and siemens (area and norms applied).
#pragma once

#include <complex>

struct OneDimDevice;
struct OneDimNode;

using OneComplex = std::complex<double>;

// The small-signal methods.
enum : int {
    AC_METHOD_SOR = 201,
    AC_METHOD_DIRECT = 202,
    AC_METHOD_SOR_ONLY = 203,  // a failed iteration gives zero admittances
};

// Each returns the method in force when it finishes (numericalSettings
// ac.analysis, which a failed iteration under AC_METHOD_SOR switches to
// AC_METHOD_DIRECT for good).
int NUMDacAdmittance(OneDimDevice* device, double omega, OneComplex* y);
int BJTadmittance(OneDimDevice* device, double omega, OneComplex* yEC, OneComplex* yCC, OneComplex* yEB,
                  OneComplex* yCB);
void NUMDpoleZeroAdmittance(OneDimDevice* device, OneComplex s, OneComplex* y);
void BJTcomplexAdmittance(OneDimDevice* device, OneComplex s, OneComplex* yEC, OneComplex* yCC, OneComplex* yEB,
                          OneComplex* yCB);

// Solves (J + j omegaN C) (xR + j xI) = rhs by alternating real solves: 0
// converged, 1 failed (at the fifth pass). realKept: xR holds the solve of
// rhs alone in the present factors already.
int ONEblockIteration(OneDimDevice* device, double* xR, double* xI, double omegaN, bool realKept = false);

// The normalised current at a contact (node 1 or the last node) of the
// incremental solution in update (real part) and work (imaginary part);
// voltageTerm when the unit voltage sits on that contact.
OneComplex computeAdmittance(const OneDimDevice* device, const OneDimNode* contact, bool voltageTerm, OneComplex s);

// Conductances, a0 the first integration coefficient (transient only).
void NUMDincrementalConductance(OneDimDevice* device, bool transient, double a0, double* g);
void NBJTconductance(OneDimDevice* device, bool transient, double a0, double* dIeDVc, double* dIcDVc,
                     double* dIeDVb, double* dIcDVb);

// Terminal currents: NUMD's into node 1; NBJT's negated (out of the
// emitter, into the collector).
void NUMDterminalCurrent(const OneDimDevice* device, bool transient, double a0, double* current);
void NBJTterminalCurrents(const OneDimDevice* device, bool transient, double a0, double* ie, double* ic);

// d(rhs)/d(potential of the last contact), into the cleared rhs: its
// solution is the sensitivity of the device solution to that potential.
void ONEunitVoltageRhs(OneDimDevice* device);

// The node that carries the NBJT base contact.
OneDimNode* oneBaseNode(const OneDimDevice* device);
