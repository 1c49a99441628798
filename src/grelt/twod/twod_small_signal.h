// Circuit quantities of a solved two-dimensional device: terminal currents
// (with the first-order correction of the last Newton update), incremental
// conductances from solves with the factored bias matrix, and admittances
// at a real frequency (block iteration between real and imaginary parts on
// the real factors, or a direct complex solve) or a complex frequency.
//
// Contacts are numbered by their place in the device's contact list. NUMD2
// varies its last contact and measures the first; NBJT2 varies collector
// (first) and base (second) and measures emitter (last) and collector;
// NUMOS varies drain (first), source (third) and gate (second) and measures
// the same three (the substrate, fourth, is the reference). The device must
// hold the bias system factored at its operating point, as a bias solve
// leaves it. Results are in amperes and siemens (width and norms applied)
// unless said.
#pragma once

#include <complex>

struct TwoDimContact;
struct TwoDimDevice;

using TwoComplex = std::complex<double>;

// The current into the device through the contact (amperes): the currents
// of the edges at its nodes, displacement included, times each face.
double TWOterminalCurrent(const TwoDimContact* contact, const TwoDimDevice* device);

// The derivative of the contact's current (unscaled) for the response
// `values` to a unit step at one contact (excited: at this one), with the
// displacement terms of a transient (c0 the leading integration
// coefficient).
double TWOterminalDerivative(const double* values, const TwoDimContact* contact, bool excited, bool transient,
                             double c0);

// Currents after the last Newton update: NBJT2 contacts 3 and 1, NUMOS 1, 3
// and 2.
void TWObjtCurrents(const TwoDimDevice* device, bool transient, double* i3, double* i1, double c0);
void TWOmosCurrents(const TwoDimDevice* device, bool transient, double c0, double* i1, double* i3, double* i2);

// Conductances (overwrite update, work and, for NUMOS, work2): NBJT2
// dI3/dV1, dI1/dV1, dI3/dV2, dI1/dV2; NUMOS dI1/dV1, dI1/dV3, dI1/dV2,
// dI3/dV1, dI3/dV3, dI3/dV2, dI2/dV1, dI2/dV3, dI2/dV2.
void TWObjtConductances(TwoDimDevice* device, double c0, bool transient, double* g31, double* g11, double* g32,
                        double* g12);
void TWOmosConductances(TwoDimDevice* device, double c0, double* g, bool transient);

// Admittances at angular frequency omega; each returns the small-signal
// method in force at the end (numericalSettings.acAnalysis: a failed block
// iteration under 201 switches to the direct method 202; under 203 the
// admittances are 0). NBJT2: yEc, yCc, yEb, yCb (emitter and collector
// currents by collector and base voltage). NUMOS: nine values, drain,
// source and gate current by drain, source and gate voltage.
int NUMD2acAdmittance(TwoDimDevice* device, double omega, TwoComplex* y);
int NBJT2acAdmittance(TwoDimDevice* device, double omega, TwoComplex* yEc, TwoComplex* yCc, TwoComplex* yEb,
                      TwoComplex* yCb);
int NUMOSacAdmittance(TwoDimDevice* device, double omega, TwoComplex* set);

// The same at the complex frequency s, always by the direct method, with
// no statistics and no messages.
void NUMD2poleZeroAdmittance(TwoDimDevice* device, TwoComplex s, TwoComplex* y);
void NBJT2poleZeroAdmittance(TwoDimDevice* device, TwoComplex s, TwoComplex* yEc, TwoComplex* yCc,
                             TwoComplex* yEb, TwoComplex* yCb);
void NUMOSpoleZeroAdmittance(TwoDimDevice* device, TwoComplex s, TwoComplex* set);

// Solves (J + j omegaN D)(xR + j xI) = rhs on the real factors of J, D the
// quarter areas (- on electron rows, + on hole rows): 0 converged, 1
// failed (after five sweeps).
int TWOblockIteration(TwoDimDevice* device, double* xR, double* xI, double omegaN);

// The complex small-signal current of the contact (unscaled, the sign of
// TWOterminalCurrent) for the response xR + j xI at normalised s; self
// when the unit step sits on this contact.
TwoComplex TWOsmallSignalCurrent(const TwoDimContact* contact, bool self, TwoComplex s, const double* xR,
                                 const double* xI);
