// The last stage of a HiSIM2 evaluation: the partials by the internal
// biases become partials by the biases the load passed, and the results
// are written, multiplied by m, into the evaluation's outputs; then the
// results are checked for values that are not numbers.
//   1. the resistance chain rule (resistance mode 1): each partial vector
//      x by the internal (Vds, Vbsc, Vgs) times the inverse of the bias
//      loop's Jacobian I + u gᵀ, u = (Rs + Rd, Rs, Rs);
//   2. the bulk-clamp chain rule: the slope dVbsc/dVbs above the bound,
//      the linear extension below the floor −10.5;
//   3. the negative-conductance warning;
//   5. the overlap capacitances;
//   6. the charges and the capacitance matrix;
//   7. the substrate, gate and GIDL/GISL currents with their terminal
//      fields;
//   8. and 10. the four finiteness checks, their warnings and the bias dump.
#pragma once

#include "devices/hisim/hisim2/hsm2_defs.h"
#include "devices/hisim/hisim2/hsm2_eval_currents.h"

#include <cstdio>

// 1. The inverse Jacobian's factors: D of the last correction step, the
// effective source and drain resistances, and the drain current's partials
// g = (g_d, g_b, g_g) by the internal biases of the last pass.
struct HSM2chainRule {
    double d, rs, rd, gd, gb, gg;
};
// x_k ← x_k − D s g_k, s = (Rs + Rd) x_d + Rs x_b + Rs x_g.
void HSM2resistanceChain(HSM2dual& x, const HSM2chainRule& c);

// 2. The clamp state of the bulk-bias limiting (+1, −1 or 0), its slope
// dVbsc/dVbs and the call's Vbs.
struct HSM2clamp {
    int state;
    double dvbs;
    double vbs;
};
// The rule of most quantities: +1 scales the Vbs partial by the slope; −1
// extends X to X' = X + X_b (Vbs + 10.5), X' kept when X X' ≥ 0, else the
// value and partials 0.
void HSM2clampChain(HSM2dual& x, const HSM2clamp& c);
// −1 for the bulk charges: the extension without the sign test.
void HSM2clampExtend(HSM2dual& x, const HSM2clamp& c);
// −1 for the two bulk parts A_z − B_z: the value stays; when the extension
// would change its sign, only the partials become 0.
void HSM2clampZone(HSM2dual& x, const HSM2clamp& c);
// −1 for A_1: when the extension changes sign the value becomes 0 and the
// partials are scaled by X/(X − X').
void HSM2clampFirstZone(HSM2dual& x, const HSM2clamp& c);

// 3. With info ≥ 1 and gmbs, gm or gds negative (gds + gm + gmbs in
// reverse mode), the warning lines with the call's biases go to `out`.
// True when written.
bool HSM2negativeConductance(
    std::FILE* out, int info, int type, int mode, double vbse, double vdse, double vgse, const HSM2dual& ids);

// 5. The overlap charges, their partials after steps 1 and 2, and the
// fringing capacitance Cf, whose terms enter with constant partials.
struct HSM2overlapCharges {
    HSM2dual qovs, qovd, qovb, a1, a2, b1, b2;
    double cf;
};
// The gate, drain and source overlap charges of step 5 with their
// partials (the fringing included).
struct HSM2overlapTotals {
    HSM2dual gate, drain, source;
};
HSM2overlapTotals HSM2overlapTotal(const HSM2overlapCharges& q, double vgs, double vds);
// Writes cgdo, cgso, cgbo, cddo, cdgo, cdso, csdo, csgo, csso (× m).
void HSM2overlapOutputs(HSM2outputs& o, double m, const HSM2overlapCharges& q, double vgs, double vds);

// 6. The charges of the call. The quasi-static set (Qb_c, Qi_c, Qd_c), or
// with `nqs` (conqs on, transient or initFixed) the non-quasi-static
// charges and the drain ratio r; Qy with its drain share qyrat (coqy 1);
// the overlap charges (coadov 1).
struct HSM2chargeSet {
    HSM2dual qb, qi, qd;
    bool nqs;
    HSM2dual qiNqs, qbNqs, ratio;
    bool coqy;
    HSM2dual qy;
    double qyrat;
    bool coadov;
    HSM2overlapCharges overlap;
    double vgs, vds;
};
// Writes qg, qd, qs, the nine capacitances (each source column minus the
// sum of the others) and cqyd, cqyg, cqyb; the overlap outputs of step 5
// must be written first when coadov is on.
void HSM2chargeOutputs(HSM2outputs& o, double m, const HSM2chargeSet& q);

// 7. A current's terminal fields: the value and its partials by the gate,
// drain, bulk and source voltages, from the partials by the oriented
// biases (the drain and source fields exchanged in reverse mode).
struct HSM2terminalFields {
    double v, g, d, b, s;
};
HSM2terminalFields HSM2terminals(const HSM2dual& i, int mode);

// The currents of the leakage stage: Isub, the channel gate current,
// the gate-source and gate-drain tunnelling currents, the gate-bulk
// current, Igidl and Igisl, each by the oriented biases.
struct HSM2leakageSet {
    HSM2dual isub, igate, igs, igd, igb, igidl, igisl;
};
// Writes isub, igb, igd, igs, igidl, igisl and their fields (× m). The
// GISL fields hold the derivatives by Vgd, Vsd, Vbd, as the stamps read
// them.
void HSM2leakageOutputs(HSM2outputs& o, double m, int mode, const HSM2leakageSet& c);

// 8. The four sums tested for finiteness: PART-1 the drain current, its
// conductances, qd and cdsb; PART-2 the substrate current; PART-3 cgbo
// with `overlapSum` (the unscaled overlap partials of the check); PART-4
// the junction values with the two junction charges `qbs`, `qbd`. Bit k
// set when PART-(k+1) is not finite.
unsigned HSM2checkOutputs(const HSM2outputs& o, double overlapSum, double qbs, double qbd);

// What the bias dump prints.
struct HSM2dumpValues {
    const char* name;
    int stateBase;
    double vds, vgs, vbs, vbsJct, vbdJct;
    double vd, vg, vb, vs; // the internal nodes' previous iterate
    int called;
    double vdscPrv, vgscPrv, vbscPrv;
};
// The bias dump to `err`: `entry` for the entry check (its warning line
// first and the label "states"), else the label of the check path.
void HSM2biasDump(std::FILE* err, bool entry, const HSM2dumpValues& v);

// 10. The warnings of the failed parts (bit set in `failed`) to `err`, the
// stdout lines with info ≥ 1 to `out`, then the bias dump.
void HSM2reportFailure(
    std::FILE* err, std::FILE* out, int info, unsigned failed, const HSM2outputs& o, const HSM2dumpValues& v);
