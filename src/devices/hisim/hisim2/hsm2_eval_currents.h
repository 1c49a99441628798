// The leakage stages of a HiSIM2 evaluation, run once per call after the
// bias loop, each a function of the values it reads. Every value carries
// its partials by the internal Vbs, Vds and Vgs (HSM2dual, in that order),
// formed alongside the value:
//   1. the induced-gate-noise prerequisites (A, B and A − B, the flag);
//   2. the substrate current Isub;
//   4b/c. the gate-to-source (gate-to-drain) tunnelling current;
//   4a. the channel gate current;
//   4d. the gate-to-bulk current;
//   5. GIDL and GISL.
// The threshold-shift terms that 4a and 5 read come from the threshold
// stage, which this binary does not compute; they are inputs here.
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

// 4a. The channel gate current, 0 with the no-charge flag: the field
// E_g = (Leff gleak4 ΔVth + (Vgsz − vfbc) − (Ps0 + Pzadd + Vdsz − 2.220446e-15)
// gleak3)/tox times (1 + L_f/gleak5) (L_f the lateral field, 0 while
// Qn0/Cox ≤ 1e-12), smoothed by sz(·, 0.01); the gate factor
// 1 − 1/(1 + u²), u = (sz(Vgsz, 1e-3) − vzadd0)/0.1; with F = field · gate
// factor and x = −egig32 gleak2/(F + 1e-50), below −34 nothing, else
// F² √((Qi + 1e-12 Cox)/cnst0) e^x A gleak1/egig12 q, times gleak7/(A + gleak7)
// and gleak6/(Vdsz + gleak6), A = Leff Weff_nf.
struct HSM2channelGateInputs {
    HSM2dual vgsz, vdsz, ps0, pzadd, qi, qn0, cox, lateralField, shift;
    double tox, leff, weffNf, vfbc, vzadd0, cnst0, egig12, egig32;
    double gleak1, gleak2, gleak3, gleak4, gleak5, gleak6, gleak7;
};
HSM2dual HSM2channelGateCurrent(bool noCharge, const HSM2channelGateInputs& in);

// 5. The drain-side GIDL current: E = ((Vds + gidl4) gidl3 − Vgs + shift
// gidl5)/tox smoothed by sz(·, 0.01), x = −egig32 gidl2/(E + 1e-50), below
// −34 nothing, else gidl1/egig12 q Weff_nf E² e^x times v³/(0.5 + v³) with
// v = Vds − Vbsc, nothing while v ≤ 0. The source side (GISL) is the same
// with E = ((gidl4 − Vds) gidl3 − (Vgs − Vds) + shift gidl5)/tox and
// v = −Vbsc.
struct HSM2gidlParams {
    double gidl1, gidl2, gidl3, gidl4, gidl5, tox, weffNf, egig12, egig32;
};
struct HSM2gidlCurrents {
    HSM2dual igidl, igisl;
};
HSM2gidlCurrents HSM2gidl(
    const HSM2dual& vds, const HSM2dual& vgs, const HSM2dual& vbsc, const HSM2dual& shift, const HSM2gidlParams& p);
