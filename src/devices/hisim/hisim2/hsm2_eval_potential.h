// The surface-potential stages of a HiSIM2 evaluation that follow the
// effective gate bias Vgp, each value with its partials by the internal
// Vbs, Vds, Vgs (HSM2dual):
//   the gate-poly depletion factor;
//   the start of the source-end potential Ps0 (the analytic guess or the
//   extrapolated previous solution);
//   the damped Newton solve of Vgp − ψ − fac1 Fs(β(ψ − Vbsc)) = 0 for Ps0
//   and for Psl, the partials of the root by the implicit function;
//   the zone, the transition weight and the source-end charge Qn0;
//   the saturation bias, Vdseff and the drain-end potential Psl, Pds;
//   the symmetric potential offset Pzadd and the corecip update of Pz.
// Vgp itself needs the threshold shifts, which this binary does not
// compute, so these stages are reached from their tests only.
#pragma once

#include "devices/hisim/hisim2/hsm2_eval_currents.h"

#include <cstdio>

// The depletion term pgd1L sz(E(Vgsz − pgd2) − 1, 0.1) limited below 1 as
// 1 − sz(0.95 − term, √0.05).
HSM2dual HSM2polyDepletion(const HSM2dual& vgsz, double pgd2, double pgd1L);

// A previous solution and its partials (Vbs, Vds, Vgs) with the one
// before, the biases (Vbsc, Vds, Vgs) of both, and this call's steps.
struct HSM2previousPotential {
    double value, d[3];
    double value2, d2[3];
    double bias[3], bias2[3];
    double step[3];
};
// At `level` ≥ 1 the previous value plus its partials times the steps; at
// level 2 plus ½ Σ c_k step_k² when below half the first-order term
// (else the level drops to 1), c_k = (d − d2)/(bias − bias2), 0 where the
// biases differ by at most 2.220446e-15. The level drops to 0 when the
// result lies more than 0.1 from the previous value.
double HSM2extrapolate(const HSM2previousPotential& p, int* level);

struct HSM2startInputs {
    double vgp, vbsc, vgs, vth, vfbc, beta, fac1, cnst1;
    int level;
    HSM2previousPotential previous;
};
struct HSM2start {
    double ps0; // the Newton start, at least Vbsc + 2.5e-13
    double iniA; // the analytic estimate (raised to the extrapolation)
    int level; // the reuse level after the tests
    bool available; // false for the low-field cubic this binary lacks
};
HSM2start HSM2sourceStart(const HSM2startInputs& in);

// The root of Vgp − ψ − fac1 Fs(β (ψ − Vbsc), cfs) from `start`, by the
// damped Newton solve (21 passes, step 0.05 (1 + max(1, |ψ|)), floor
// Vbsc + 2.5e-13, 5e-13 and 1e-8), with its partials.
struct HSM2potential {
    HSM2dual psi;
    bool converged;
    int evaluations;
};
HSM2potential HSM2solvePotential(
    const HSM2dual& vgp, const HSM2dual& vbsc, const HSM2dual& fac1, const HSM2dual& cfs, double beta, double start);

// The carrier factor cnst1 e^{β x}: x = Vbsc at the source, Vbsc − Vdseff
// at the drain.
HSM2dual HSM2carrierFactor(const HSM2dual& x, double cnst1, double beta);

// The zone at Ps0 by χ = β (Ps0 − Vbsc): 3 from 5 on, 1 below 3 (no
// charge, the charge's partials 0), else 2 with the weight
// w = 10s³ − 15s⁴ + 6s⁵, s = (χ − 3)/2; and Qn0 = cnst0 (Fs − √(P1²))
// rationalised, by the polynomials below 5 and the exponential above.
struct HSM2zone {
    int zone;
    bool noCharge;
    HSM2dual weight;
    HSM2dual qn0;
};
HSM2zone HSM2chargeZone(const HSM2dual& ps0, const HSM2dual& vbsc, const HSM2dual& cfs, double beta, double cnst0);

// The no-charge shortcut: Qn0/Cox ≤ 1e-12 with the bypass on.
bool HSM2noChargeShortcut(double qn0, double cox, bool bypassOn);

// The saturation bias with k = qnsub_esi/Cox²:
// a = sz(1 + 2 (Vgpz − beta_inv − Vbsz)/k, 0.05), Vdsat = sz(Vgpz + k (1 − √a), 0.01);
// and Vdseff = Vds/(1 + (Vds/Vdsat)^ddlt)^{1/ddlt}.
HSM2dual HSM2saturationBias(
    const HSM2dual& vgpz, const HSM2dual& vbsz, const HSM2dual& cox, double qnsubEsi, double betaInv);
HSM2dual HSM2effectiveDrainBias(const HSM2dual& vds, const HSM2dual& vdsat, double ddlt);

// The drain-end potential: Psl = Ps0 when Vdseff ≤ 0; else the solve from
// the start (extrapolated Pds at level ≥ 1, else min(E, su(Vdseff, 1.3 E,
// 0.03)), E = max(0, iniA − Ps0), within [0, Vdseff]); then Pds = Psl − Ps0
// raised to 0, and below 5e-13 no Vbs or Vgs partials of Pds (Psl takes
// Ps0's).
struct HSM2drainEndInputs {
    HSM2dual vgp, vbsc, fac1, ps0, vdseff;
    double beta, cnst1, iniA;
    int level;
    HSM2previousPotential previous; // of Pds
};
struct HSM2drainEnd {
    HSM2dual psl, pds;
    bool converged;
    int level;
};
HSM2drainEnd HSM2drainEndPotential(const HSM2drainEndInputs& in);

// The warning of a solve that used its passes: `which` "Ps0" or "Psl",
// then the biases as passed; the first line also to `out` with info ≥ 2.
void HSM2iterationWarning(
    std::FILE* err, std::FILE* out, int info, const char* which, double vbse, double vdse, double vgse);

// Pzadd = pzadd0/S(2h/pzadd0), floored at 2.220446e-15 with no partials;
// h = (Vds − Pds)/2, or Vds/2 in the shortcuts.
HSM2dual HSM2pzadd(const HSM2dual& h, double pzadd0);

// One corecip update: Pz − (Pz − target)/(1 − dtarget/dPz), with the
// target's partials; settled when |ΔPz| ≤ 4e-7 and every partial moved by
// at most 1e-8.
struct HSM2pzStep {
    HSM2dual pz;
    bool settled;
};
HSM2pzStep HSM2pzUpdate(const HSM2dual& pz, const HSM2dual& target, double dTargetByPz);
