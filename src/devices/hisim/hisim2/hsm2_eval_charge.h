// The charge stages of a HiSIM2 evaluation that do not need the overlap
// surface potential, each value with its partials by the internal Vbs,
// Vds, Vgs (HSM2dual):
//   the intrinsic charges Qi_c = −A Qi, Qb_c = −A Qb, Qd_c = r Qi_c,
//   A = Leff Weff_nf;
//   the gate overlap charges: the linear forms of a zero overlap doping,
//   the given constant capacitances added after the bias-dependent zones,
//   and the linear charges when the overlap model is off;
//   the gate-bulk overlap charge;
//   the non-quasi-static time constants and charges;
//   the output saturation estimate Vdsat.
#pragma once

#include "devices/hisim/common/hsm_potential.h"
#include "devices/hisim/hisim2/hsm2_eval_currents.h"

#include <cstdio>

struct HSM2intrinsicCharges {
    HSM2dual qi, qb, qd;
};
HSM2intrinsicCharges HSM2intrinsic(const HSM2dual& qi, const HSM2dual& qb, const HSM2dual& ratio, double area);

// The gate overlap: Lov (binned lover), ovslp, ovmag, the constant
// capacitances per width and whether each was given, Weff_nf, and Cox at
// tox.
struct HSM2overlapParams {
    double lov, ovslp, ovmag;
    bool cgsoGiven, cgdoGiven;
    double cgso, cgdo;
    double weffNf, cox;
};
struct HSM2overlapSides {
    HSM2dual qovs, qovd;
};
// Zero overlap doping: with X = Cox Weff_nf,
//   Qovs = X (Lov Vgs − ovslp (Vgs + ovmag)(1.2 − Ps0)),
//   Qovd = X (Lov (Vgs − Vds) − ovslp (Vgs − Vds + ovmag)(1.2 − (Psl − Vds))).
HSM2overlapSides HSM2overlapLinear(
    const HSM2dual& vgs, const HSM2dual& vds, const HSM2dual& ps0, const HSM2dual& psl, const HSM2overlapParams& p);
// After the bias-dependent zones: the given cgdo (normal mode) or cgso
// (reverse mode) times Weff_nf (Vgs − Vds) to Qovd, the given cgso
// (normal) or cgdo (reverse) times Weff_nf Vgs to Qovs.
void HSM2overlapGiven(
    HSM2overlapSides& q, const HSM2dual& vgs, const HSM2dual& vds, int mode, const HSM2overlapParams& p);
// The model off (coovlp < 1 or Lov 0): each side's capacitance per width
// is the given constant of that physical side, else Cox Lov.
HSM2overlapSides HSM2overlapOff(const HSM2dual& vgs, const HSM2dual& vds, int mode, const HSM2overlapParams& p);

// The biases of one zone of the bias-dependent overlap, from the call's
// own oriented biases: the bulk-to-terminal bias (Vbs for the source zone,
// Vbs − Vds for the drain zone) limited as Vbsc is, negated, Vxbgmtcl; and
// Vgbgmt = Vgs − Vbs. The zone is in accumulation when
// vfbover − Vgbgmt < −Vxbgmtcl.
struct HSM2overlapZoneBias {
    HSM2dual vxbgmtcl, vgbgmt;
    bool accumulation;
};
HSM2overlapZoneBias HSM2overlapZone(const HSM2dual& vbsTerminal, const HSM2dual& vgs, const HSM2dual& vbs,
    double vfbover, double pb2, double pb20, double pb2c, double vzadd0);
// The Ps0LD solve's limits: 21 passes, step 0.05 (1 + max(1, |ψ|)), floor
// 2.5e-13 − Vxbgmtcl, 5e-13 and 1e-8.
HsmNewtonLimits HSM2overlapNewtonLimits(double vxbgmtcl);
// Its warning after the passes ran out (the first line also to `out` with
// info ≥ 2).
void HSM2overlapIterationWarning(std::FILE* err, std::FILE* out, int info, double vxbgmtcl, double vgbgmt);

// Qovb = cgbo L (Vgs − Vbsc), L the gate length.
HSM2dual HSM2gateBulkOverlap(const HSM2dual& vgs, const HSM2dual& vbsc, double cgbo, double lgate);

// The non-quasi-static time constants: τ_i = dly1 + 1e-50 with the
// no-charge flag, else dly1 dly2 Lch²/(dly1 (Qn0/Cox) Mu_sat + dly2 Lch²
// + 1e-50); τ_b = dly3 Cox.
struct HSM2nqsTimes {
    HSM2dual taui, taub;
};
HSM2nqsTimes HSM2nqsTimeConstants(bool noCharge, double dly1, double dly2, double dly3, const HSM2dual& lch,
    const HSM2dual& qn0, const HSM2dual& cox, const HSM2dual& muSat);
// In a transient step (not its first): Q_p + Δt/(Δt + τ)(Q_c − Q_p) from
// the previous charge Q_p; otherwise the quasi-static charge itself.
HSM2dual HSM2nqsCharge(bool stepping, const HSM2dual& quasiStatic, double previous, const HSM2dual& tau, double dt);

// Vdsat = Ps0 + q/(1 + fac1 beta/(2 √root)) − Pb2, q = Qn0/Cox, floored at
// 0; 0 when q ≤ 1e-12. `root` is the argument of the square root of
// Qn0 = cnst0 √root.
double HSM2saturationVoltage(double qn0, double cox, double ps0, double pb2, double fac1, double beta, double root);
