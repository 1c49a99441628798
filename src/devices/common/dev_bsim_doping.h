// What the BSIM3 and B3SOI temperature passes share of their doping
// physics: the intrinsic carrier density at a temperature, the depletion
// constants of a channel doping, and the body-effect coefficients k1 and
// k2 from the doping profile (gamma1, gamma2, vbx, vbm), each with the
// constants those models use (k/q 8.617087e-5, silicon permittivity
// 1.03594e-10, electron charge 1.60219e-19), not the kit's.
//
//   B3intrinsic(T)             Vtm = k T / q, Eg(T), ni(T)
//   B3depletion(nch, ni, ...)  phi, sqrt(phi), phi^1.5, Xdep0, vbi, cdep0
//   B3bodyFromDoping(...)      vbx, vbm, gamma1, gamma2 where derived, k1, k2
#pragma once

struct B3Intrinsic {
    double Vtm0; // thermal voltage at the temperature asked
    double Eg0; // energy gap there
    double ni; // intrinsic carrier density per cm^3 there
};

// Eg = 1.16 - 7.02e-4 T^2 / (T + 1108);
// ni = 1.45e10 (T / 300.15)^1.5 exp(21.5565981 - Eg / (2 Vtm)).
B3Intrinsic B3intrinsic(double temperature);

struct B3Depletion {
    double phi; // 2 Vtm ln(nch / ni)
    double sqrtPhi;
    double phis3; // sqrtPhi phi
    double Xdep0; // sqrt(2 EPSSI / (q nch 1e6)) sqrtPhi
    double sqrtXdep0;
    double vbi; // Vtm ln(1e20 nch / ni^2)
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

// With neither k1 nor k2 on the card: vbx = phi - 7.7348e-4 nch xt^2
// unless given, a positive vbx and vbm negated, gamma1 and gamma2 from nch
// and nsub unless given, then
//   k2 = (gamma1 - gamma2) (sqrt(phi - vbx) - sqrt(phi)) / (2 (sqrt(phi (phi - vbm)) - phi) + vbm)
//   k1 = gamma2 - 2 k2 sqrt(phi - vbm).
void B3bodyFromDoping(
    B3BodyEffect* body, const B3BodyGiven& given, double nch, double nsub, double xt, double cox, const B3Depletion& d);
