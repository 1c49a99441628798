// The leakage stages of a HiSIM2 evaluation, run once per call after the
// bias loop, each a function of the values it reads. Every value carries
// its partials by the internal Vbs, Vds and Vgs (HSM2dual, in that order),
// formed alongside the value:
//   1. the induced-gate-noise prerequisites (A, B and A − B, the flag);
//   2. the substrate current Isub;
//   4b/c. the gate-to-source (gate-to-drain) tunnelling current;
//   4d. the gate-to-bulk current.
// The channel gate current and GIDL/GISL read the threshold shifts, which
// this binary does not compute, so they are not here.
#pragma once

#include "devices/common/dev_dual.h"

// Partials by the internal Vbs, Vds, Vgs.
using HSM2dual = DevDualN<3>;
enum : int { HSM2_DVBS = 0, HSM2_DVDS = 1, HSM2_DVGS = 2 };

// 1. With q = Qn0/Cox: A = sz(q², 1e-3), B = sz(q² − 2 beta_inv Idd/Cox,
// 1e-3). The flag is 0 when Qn0 or A − B lies below 2.220446e-15; the
// caller passes `normalEnd` false after the accumulation or no-charge
// exit, or with coign or cothrml off, and then gets the flag 0 and zeros.
struct HSM2gateNoisePrep {
    HSM2dual a, b, diff, q;
    int valid;
};
HSM2gateNoisePrep HSM2gateNoisePrerequisites(
    bool normalEnd, const HSM2dual& qn0, const HSM2dual& cox, double betaInv, const HSM2dual& idd);

// 2. Isub = sub1eff Δ Ids e^{−sub2eff/Δ}, Δ = sz(Ps0 + Pzadd + svds Vdsz
// − Psislsat, 1e-3) + 1e-50, the saturation potential
// Psislsat = Lgate/(Lgate + slgeff) (svgseff Vgp + k/Cox² (1 − √a)),
// a = sz(1 + 2 Cox²/k (svgseff Vgp − beta_inv − svbseff Vbsz), 1e-3) + 1e-50,
// k = qnsub_esi. Zero unless `on` (no-charge flag clear, coisub on,
// binned sub1 and vmax positive).
struct HSM2substrateInputs {
    HSM2dual vgp, vbsz, vdsz, ps0, pzadd, ids, cox;
    double qnsubEsi, betaInv, lgate, slgeff, svgseff, svbseff, svds, sub1eff, sub2eff;
};
HSM2dual HSM2substrateCurrent(bool on, const HSM2substrateInputs& in);

// 4b. The tunnelling current between the gate and one channel end at the
// bias v (Vgs for the source, Vgs − Vds for the drain):
// y = glksd1/1e6 Weff_nf (v/tox)² e^{tox (glksd3 − glksd2 v)}, the current
// −y for v ≥ 0, y below. Lengths in cm as the temperature pass keeps them.
struct HSM2tunnelParams {
    double glksd1, glksd2, glksd3, weffNf, tox;
};
HSM2dual HSM2tunnelCurrent(const HSM2dual& v, const HSM2tunnelParams& p);

// 4d. Igb = Leff glkb1 Weff_nf P² e^{−glkb2/P},
// P = sz((vfbc + Vbsc − Vgs + glkb3)/tox, 0.01) + 1e-50; 0 with zero
// partials when the exponent lies below −34.
struct HSM2gateBulkParams {
    double glkb1, glkb2, glkb3, vfbc, tox, leff, weffNf;
};
HSM2dual HSM2gateBulkCurrent(const HSM2dual& vbsc, const HSM2dual& vgs, const HSM2gateBulkParams& p);
