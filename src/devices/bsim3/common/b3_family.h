// What the BSIM3 kinds share of their temperature passes: the intrinsic
// carrier density at the nominal temperature, the depletion constants of a
// channel doping, and the body-effect coefficients k1 and k2 from the
// doping profile (gamma1, gamma2, vbx, vbm), each with the constants of the
// BSIM3 models (k/q 8.617087e-5, silicon permittivity 1.03594e-10,
// electron charge 1.60219e-19).
//
//   B3intrinsic(Tnom)          Vtm0 = k Tnom / q, Eg0, ni
//   B3depletion(nch, ni, ...)  phi, sqrt(phi), phi^1.5, Xdep0, vbi, cdep0
//   B3bodyEffect(...)          vbx, vbm, gamma1, gamma2 where derived, k1, k2,
//                              and vbsc by the version's own rule
//   BSIM3v0trunc               the trunc slot of every BSIM3 kind: the
//                              charges at state slots 4, 6 and 8
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"

struct B3Intrinsic {
    double Vtm0; // thermal voltage at Tnom
    double Eg0; // energy gap at Tnom
    double ni; // intrinsic carrier density per cm^3 at Tnom
};

// Eg0 = 1.16 - 7.02e-4 Tnom^2 / (Tnom + 1108);
// ni = 1.45e10 (Tnom / 300.15)^1.5 exp(21.5565981 - Eg0 / (2 Vtm0)).
B3Intrinsic B3intrinsic(double tnom);

struct B3Depletion {
    double phi; // 2 Vtm0 ln(nch / ni)
    double sqrtPhi;
    double phis3; // sqrtPhi phi
    double Xdep0; // sqrt(2 EPSSI / (q nch 1e6)) sqrtPhi
    double sqrtXdep0;
    double vbi; // Vtm0 ln(1e20 nch / ni^2)
    double cdep0; // sqrt(q EPSSI nch 1e6 / 2 / phi)
};

B3Depletion B3depletion(double nch, const B3Intrinsic& intrinsic);

// The body-effect values of one size: in, the binned values; out, the
// derived ones.
struct B3BodyEffect {
    double vbx;
    double vbm;
    double gamma1;
    double gamma2;
    double k1;
    double k2;
    double vbsc;
};

// Which of them the model card gave.
struct B3BodyGiven {
    bool vbx;
    bool gamma1;
    bool gamma2;
};

// The lower limit of the body bias from k1, k2, phi and vbm (the rule of a
// version).
using B3VbscRule = double (*)(double k1, double k2, double phi, double vbm);

// With neither k1 nor k2 on the card: vbx = phi - 7.7348e-4 nch xt^2
// unless given, a positive vbx and vbm negated, gamma1 and gamma2 from nch
// and nsub unless given, then
//   k2 = (gamma1 - gamma2) (sqrt(phi - vbx) - sqrt(phi)) / (2 (sqrt(phi (phi - vbm)) - phi) + vbm)
//   k1 = gamma2 - 2 k2 sqrt(phi - vbm).
void B3bodyFromDoping(
    B3BodyEffect* body, const B3BodyGiven& given, double nch, double nsub, double xt, double cox, const B3Depletion& d);

// vbsc of the body effect by the version's rule.
void B3bodyLimit(B3BodyEffect* body, double phi, B3VbscRule rule);

// The truncation-error step of the BSIM3 kinds (b3_trunc.cpp): for every
// owned instance, CKTchargeTruncation on stateBase + 4, + 6 and + 8 (qb,
// qg, qd) in that order; 0 always.
ErrorCode BSIM3v0trunc(ModelHeader* head, CircuitRecord* circuit, double* proposedStep);
