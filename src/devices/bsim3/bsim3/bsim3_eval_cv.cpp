// The BSIM3 intrinsic charges qgate, qbulk, qdrn and their nine
// capacitances by capMod, in the oriented voltages, with the charge
// partition xpart (above 0.5: 0/100, below: 40/60, exactly 0.5: 50/50):
//
//   capMod 0  the piecewise long-channel model: accumulation, depletion,
//             inversion linear and saturated; its bulk derivatives are
//             taken with respect to Vbseff (without dVbseff/dVbs);
//   capMod 1  a smooth gate drive (VgsteffCV), the depletion charge, and
//             the channel charge linear or saturated at VdsatCV;
//   capMod 2  with a smooth flat band (Vfbeff) and a smooth VdseffCV;
//   capMod 3  capMod 2 with the charge centroids of accumulation,
//             depletion and inversion (Tcen, Coxeff) and the quantum
//             shift DeltaPhi.
// Every capacitance is the derivative of its charge (B3Dual), with the
// bulk as reference: cxgb = dq/dVg, cxdb = dq/dVd, cxsb = -(sum of three).
#include "devices/bsim3/bsim3/bsim3_eval.h"

#include <cmath>

namespace {

constexpr double BSIM3_EXP_THRESHOLD = 34.0;
constexpr double BSIM3_MAX_EXP = 5.834617425e14;
constexpr double BSIM3_MIN_EXP = 1.713908431e-15;
constexpr double BSIM3_DELTA_3 = 0.02;
constexpr double BSIM3_DELTA_4 = 0.02;

struct BSIM3charges {
    B3Dual qgate, qbulk, qdrn;
    double qinv;
};

// The share of the oriented drain in the channel charge, by xpart.
enum class BSIM3partition { Zero, FortySixty, Half };

BSIM3partition BSIM3partitionOf(double xpart)
{
    if (xpart > 0.5)
        return BSIM3partition::Zero;
    if (xpart < 0.5)
        return BSIM3partition::FortySixty;
    return BSIM3partition::Half;
}

// d/dVbseff from d/dVbs: the bulk derivative over dVbseff/dVbs.
B3Dual BSIM3perVbseff(const B3Dual& x, double dVbseff)
{
    return B3scaleBulk(x, 1.0 / dVbseff);
}

// capMod 0, inversion.
void BSIM3capMod0Inversion(const BSIM3eval& e, BSIM3charges& q, const B3Dual& vgsEff, const B3Dual& vthQ,
    const B3Dual& abulk0, double coxWL)
{
    const BSIM3sizeParams* s = e.s;
    const B3Dual vds = B3Dual::variable(e.Vds, 1);
    const B3Dual vgstQ = vgsEff - vthQ;
    const double vfb = s->vfbcv;
    const B3Dual abulkCV = abulk0 * s->abulkCVfactor;
    const B3Dual vdsat = vgstQ / abulkCV;
    const BSIM3partition part = BSIM3partitionOf(e.model->xpart);
    if (vdsat.v <= vds.v) {
        q.qgate = coxWL * (vgsEff - vfb - s->phi - vdsat / 3.0);
        const B3Dual t2 = -2.0 / 3.0 * coxWL * vgstQ;
        q.qbulk = -(q.qgate + t2);
        q.qdrn = part == BSIM3partition::Zero ? B3Dual(0.0) : part == BSIM3partition::FortySixty ? 0.4 * t2 : 0.5 * t2;
    } else {
        const B3Dual alphaz = vgstQ / vdsat;
        const B3Dual t1 = 2.0 * vdsat - vds;
        const B3Dual t2 = vds / (3.0 * t1);
        const B3Dual t3 = t2 * vds;
        const B3Dual t4 = 0.25 * coxWL * alphaz;
        q.qgate = coxWL * (vgsEff - vfb - s->phi - 0.5 * (vds - t3));
        if (part == BSIM3partition::Zero) {
            q.qdrn = t4 * (2.0 * vds - t1 - 3.0 * t3);
            q.qbulk = -(q.qgate + q.qdrn + t4 * (t3 - t1 - 2.0 * vds));
        } else if (part == BSIM3partition::FortySixty) {
            const B3Dual t6 = 8.0 * vdsat * vdsat - 6.0 * vdsat * vds + 1.2 * vds * vds;
            const B3Dual t8 = t2 / t1;
            q.qdrn = t4 * (vds - t1 - t8 * t6);
            q.qbulk = -(q.qgate - 2.0 * t4 * (t1 + t3));
        } else {
            q.qdrn = -t4 * (t1 + t3);
            q.qbulk = -(q.qgate + 2.0 * q.qdrn);
        }
    }
    q.qinv = -(q.qgate.v + q.qbulk.v);
}

// capMod 0: the bulk derivatives per Vbseff.
BSIM3charges BSIM3capMod0(const BSIM3eval& e)
{
    const BSIM3sizeParams* s = e.s;
    const double dVbseff = e.dVbseff_dVbs;
    const B3Dual phis = BSIM3perVbseff(e.Phis, dVbseff);
    const B3Dual sqrtPhis = BSIM3perVbseff(e.sqrtPhis, dVbseff);
    const B3Dual abulk0 = BSIM3perVbseff(e.Abulk0, dVbseff);
    const B3Dual& vgsEff = e.Vgs_eff;
    const B3Dual vbseffQ = e.Vbseff.v < 0.0 ? B3Dual::variable(e.Vbs, 2) : s->phi - phis;
    const double vfb = s->vfbcv;
    const B3Dual vthQ = vfb + s->phi + s->k1ox * sqrtPhis;
    const double coxWL = e.model->cox * s->weffCV * s->leffCV;
    const B3Dual arg1 = vgsEff - vbseffQ - vfb;
    BSIM3charges q;
    if (arg1.v <= 0.0) {
        q.qgate = coxWL * arg1;
        q.qinv = 0.0;
    } else if ((vgsEff - vthQ).v <= 0.0) {
        const double t1 = 0.5 * s->k1ox;
        q.qgate = coxWL * s->k1ox * (B3sqrt(t1 * t1 + arg1) - t1);
        q.qinv = 0.0;
    } else {
        BSIM3capMod0Inversion(e, q, vgsEff, vthQ, abulk0, coxWL);
        return q;
    }
    q.qbulk = -q.qgate;
    q.qdrn = 0.0;
    return q;
}

// C: the smooth gate drive of capMod 1 to 3.
B3Dual BSIM3gateDriveCV(const BSIM3eval& e)
{
    const B3Dual noff = e.n * e.s->noff;
    const B3Dual t0 = e.model->vtm * noff;
    const B3Dual vgstNVt = (e.Vgst - e.s->voffcv) / t0;
    if (vgstNVt.v > BSIM3_EXP_THRESHOLD)
        return e.Vgst - e.s->voffcv;
    if (vgstNVt.v < -BSIM3_EXP_THRESHOLD)
        return t0 * std::log(1.0 + BSIM3_MIN_EXP);
    return t0 * B3log(1.0 + B3exp(vgstNVt));
}

// The drain share of the channel charge of capMod 1 to 3 (the source
// charge qsrc), from the gate drive vg, T0 = AbulkCV Vdseff and
// T1 = 12 (vg - T0 / 2 + 1e-20); Half gives no value (the caller's).
B3Dual BSIM3sourceCharge(BSIM3partition part, double coxWL, const B3Dual& vg, const B3Dual& t0, const B3Dual& t1)
{
    if (part == BSIM3partition::Zero)
        return -coxWL * (0.5 * vg + 0.25 * t0 - t0 * t0 / (2.0 * t1));
    const B3Dual t1q = t1 / 12.0;
    return -(0.5 * coxWL / (t1q * t1q))
        * (vg * (2.0 * t0 * t0 / 3.0 + vg * (vg - 4.0 * t0 / 3.0)) - 2.0 * t0 * t0 * t0 / 15.0);
}

BSIM3charges BSIM3capMod1(const BSIM3eval& e, const B3Dual& vbseffCV, const B3Dual& vgsteff, const B3Dual& abulkCV)
{
    const BSIM3sizeParams* s = e.s;
    const B3Dual vds = B3Dual::variable(e.Vds, 1);
    const double coxWL = e.model->cox * s->weffCV * s->leffCV;
    const BSIM3partition part = BSIM3partitionOf(e.model->xpart);
    BSIM3charges q;
    const B3Dual arg1 = e.Vgs_eff - vbseffCV - s->vfbzb - vgsteff;
    if (arg1.v <= 0.0) {
        q.qgate = coxWL * arg1;
    } else {
        const double t0 = 0.5 * s->k1ox;
        q.qgate = coxWL * s->k1ox * (B3sqrt(t0 * t0 + arg1) - t0);
    }
    q.qbulk = -q.qgate;
    const B3Dual vdsatCV = vgsteff / abulkCV;
    B3Dual qsrc;
    if (vdsatCV.v < vds.v) {
        q.qgate += coxWL * (vgsteff - vdsatCV / 3.0);
        q.qbulk += coxWL / 3.0 * (vdsatCV - vgsteff);
        const double share = part == BSIM3partition::Zero ? -2.0 * coxWL / 3.0
            : part == BSIM3partition::FortySixty         ? -0.4 * coxWL
                                                         : -coxWL / 3.0;
        qsrc = share * vgsteff;
    } else {
        const B3Dual t0 = abulkCV * vds;
        const B3Dual t1 = 12.0 * (vgsteff - 0.5 * t0 + 1.0e-20);
        const B3Dual t3 = t0 * (vds / t1);
        q.qgate += coxWL * (vgsteff - 0.5 * vds + t3);
        q.qbulk += coxWL * (1.0 - abulkCV) * (0.5 * vds - t3);
        qsrc = part == BSIM3partition::Half ? -0.5 * (q.qgate + q.qbulk)
                                            : BSIM3sourceCharge(part, coxWL, vgsteff, t0, t1);
    }
    q.qdrn = -(q.qgate + q.qbulk + qsrc);
    q.qinv = -(q.qgate.v + q.qbulk.v);
    return q;
}

// E.1: the smooth flat band.
B3Dual BSIM3flatBand(const BSIM3eval& e, const B3Dual& vbseffCV)
{
    const double vfbzb = e.s->vfbzb;
    const B3Dual v3 = vfbzb - e.Vgs_eff + vbseffCV - BSIM3_DELTA_3;
    const double sign = vfbzb <= 0.0 ? -1.0 : 1.0;
    const B3Dual t0 = B3sqrt(v3 * v3 + sign * 4.0 * BSIM3_DELTA_3 * vfbzb);
    return vfbzb - 0.5 * (v3 + t0);
}

// E.2: the depletion charge under the oxide capacitance coxWL.
B3Dual BSIM3depletionCharge(
    const BSIM3eval& e, const B3Dual& coxWL, const B3Dual& vfbeff, const B3Dual& vbseffCV, const B3Dual& vgsteff)
{
    const double k1ox = e.s->k1ox;
    const double t0 = 0.5 * k1ox;
    const B3Dual t3 = e.Vgs_eff - vfbeff - vbseffCV - vgsteff;
    B3Dual t1;
    if (k1ox == 0.0)
        t1 = 0.0;
    else if (t3.v < 0.0)
        t1 = t0 + t3 / k1ox;
    else
        t1 = B3sqrt(t0 * t0 + t3);
    return coxWL * k1ox * (t1 - t0);
}

BSIM3charges BSIM3capMod2(const BSIM3eval& e, const B3Dual& vbseffCV, const B3Dual& vgsteff, const B3Dual& abulkCV)
{
    const BSIM3sizeParams* s = e.s;
    const B3Dual vds = B3Dual::variable(e.Vds, 1);
    const double coxWL = e.model->cox * s->weffCV * s->leffCV;
    const BSIM3partition part = BSIM3partitionOf(e.model->xpart);
    const B3Dual vfbeff = BSIM3flatBand(e, vbseffCV);
    const B3Dual qac0 = coxWL * (vfbeff - s->vfbzb);
    const B3Dual qsub0 = BSIM3depletionCharge(e, coxWL, vfbeff, vbseffCV, vgsteff);
    const B3Dual vdsatCV = vgsteff / abulkCV;
    const B3Dual v4 = vdsatCV - vds - BSIM3_DELTA_4;
    B3Dual vdseffCV = vdsatCV - 0.5 * (v4 + B3sqrt(v4 * v4 + 4.0 * BSIM3_DELTA_4 * vdsatCV));
    if (vds.v == 0.0)
        vdseffCV = B3Dual(0.0, 0.0, vdseffCV.d, 0.0);
    const B3Dual t0 = abulkCV * vdseffCV;
    const B3Dual t1 = 12.0 * (vgsteff - 0.5 * t0 + 1.0e-20);
    const B3Dual t3 = t0 * (vdseffCV / t1);
    BSIM3charges q;
    q.qinv = (-coxWL * (vgsteff - 0.5 * t0 + abulkCV * t3)).v;
    q.qgate = coxWL * (vgsteff - 0.5 * vdseffCV + t3);
    q.qbulk = coxWL * (1.0 - abulkCV) * (0.5 * vdseffCV - t3);
    const B3Dual qsrc = part == BSIM3partition::Half ? -0.5 * (q.qgate + q.qbulk)
                                                     : BSIM3sourceCharge(part, coxWL, vgsteff, t0, t1);
    q.qgate += qac0 + qsub0;
    q.qbulk -= qac0 + qsub0;
    q.qdrn = -(q.qgate + q.qbulk + qsrc);
    return q;
}

// F.2: the accumulation and depletion centroid, smoothly below ldeb.
B3Dual BSIM3accumulationCentroid(const BSIM3eval& e, const B3Dual& vbseffCV)
{
    const BSIM3sizeParams* s = e.s;
    const double tox = e.model->tox;
    const B3Dual tmp = (e.Vgs_eff - vbseffCV - s->vfbzb) / (1.0e8 * tox) * s->acde;
    B3Dual tcen;
    if (tmp.v > -BSIM3_EXP_THRESHOLD && tmp.v < BSIM3_EXP_THRESHOLD)
        tcen = s->ldeb * B3exp(tmp);
    else
        tcen = s->ldeb * (tmp.v <= -BSIM3_EXP_THRESHOLD ? BSIM3_MIN_EXP : BSIM3_MAX_EXP);
    const double link = 1.0e-3 * tox;
    const B3Dual v3 = s->ldeb - tcen - link;
    const B3Dual v4 = B3sqrt(v3 * v3 + 4.0 * link * s->ldeb);
    return s->ldeb - 0.5 * (v3 + v4);
}

// The oxide capacitance in series with the centroid's: CoxWL Coxeff / cox.
B3Dual BSIM3centroidCapacitance(double cox, double coxWL, const B3Dual& tcen)
{
    const B3Dual ccen = BSIM3_EPSSI / tcen;
    const B3Dual coxeff = cox * ccen / (cox + ccen);
    return coxWL * coxeff / cox;
}

BSIM3charges BSIM3capMod3(const BSIM3eval& e, const B3Dual& vbseffCV, const B3Dual& vgsteff, const B3Dual& abulkCV)
{
    const BSIM3sizeParams* s = e.s;
    const double cox = e.model->cox;
    const double tox = e.model->tox;
    const double vtm = e.model->vtm;
    const B3Dual vds = B3Dual::variable(e.Vds, 1);
    const double coxWL = cox * s->weffCV * s->leffCV;
    const BSIM3partition part = BSIM3partitionOf(e.model->xpart);
    const B3Dual vfbeff = BSIM3flatBand(e, vbseffCV);
    B3Dual coxWLcen = BSIM3centroidCapacitance(cox, coxWL, BSIM3accumulationCentroid(e, vbseffCV));
    const B3Dual qac0 = coxWLcen * (vfbeff - s->vfbzb);
    const B3Dual qsub0 = BSIM3depletionCharge(e, coxWLcen, vfbeff, vbseffCV, vgsteff);
    // F.5: the quantum shift.
    const double denomi = s->k1ox <= 0.0 ? 0.25 * s->moin * vtm : s->moin * vtm * s->k1ox * s->k1ox;
    const double phiTerm = s->k1ox <= 0.0 ? 0.5 * s->sqrtPhi : s->k1ox * s->sqrtPhi;
    const B3Dual deltaPhi = vtm * B3log(1.0 + (2.0 * phiTerm + vgsteff) * vgsteff / denomi);
    // F.6: the inversion centroid.
    const B3Dual t3 = 4.0 * (e.Vth - s->vfbzb - s->phi);
    const B3Dual tc = t3.v >= 0.0 ? (vgsteff + t3) / (2.0 * tox) : (vgsteff + 1.0e-20) / (2.0 * tox);
    const B3Dual tcen = 1.9e-9 / (1.0 + B3exp(0.7 * B3log(tc)));
    coxWLcen = BSIM3centroidCapacitance(cox, coxWL, tcen);
    // F.7 to F.9.
    const B3Dual g0 = vgsteff - deltaPhi - 0.001;
    const B3Dual vgDP = 0.5 * (g0 + B3sqrt(g0 * g0 + 0.004 * vgsteff));
    const B3Dual vdsatCV = vgDP / abulkCV;
    const B3Dual v4 = vdsatCV - vds - BSIM3_DELTA_4;
    const B3Dual root = B3sqrt(v4 * v4 + 4.0 * BSIM3_DELTA_4 * vdsatCV);
    B3Dual vdseffCV =
        v4.v >= 0.0 ? vdsatCV - 0.5 * (v4 + root) : vdsatCV * (1.0 - 2.0 * BSIM3_DELTA_4 / (root - v4));
    if (vds.v == 0.0)
        vdseffCV = B3Dual(0.0, 0.0, vdseffCV.d, 0.0);
    const B3Dual t0 = abulkCV * vdseffCV;
    const B3Dual t2 = 12.0 * (vgDP - 0.5 * t0 + 1.0e-20);
    const B3Dual qinoi = coxWLcen * (vgDP - t0 * (0.5 - t0 / t2));
    BSIM3charges q;
    q.qbulk = coxWLcen * (1.0 - abulkCV) * (0.5 * vdseffCV - t0 * vdseffCV / t2);
    B3Dual qsrc;
    if (part == BSIM3partition::Half)
        qsrc = -0.5 * qinoi;
    else if (part == BSIM3partition::Zero)
        qsrc = -coxWLcen * (0.5 * vgDP + 0.25 * t0 - 0.5 * t0 * t0 / t2);
    else {
        const B3Dual t2q = t2 / 12.0;
        qsrc = -(0.5 * coxWLcen / (t2q * t2q))
            * (vgDP * (2.0 * t0 * t0 / 3.0 + vgDP * (vgDP - 4.0 * t0 / 3.0)) - 2.0 * t0 * t0 * t0 / 15.0);
    }
    q.qgate = qinoi + qac0 + qsub0 - q.qbulk;
    q.qbulk = q.qbulk - (qac0 + qsub0);
    q.qdrn = -(q.qgate + q.qbulk + qsrc);
    q.qinv = -qinoi.v;
    return q;
}

// A: the charges of the selected model (setup's default 3 for a capMod
// out of range).
BSIM3charges BSIM3chargeModel(const BSIM3eval& e)
{
    const int capMod = e.model->capModUsed;
    if (capMod == 0)
        return BSIM3capMod0(e);
    const B3Dual vbseffCV = e.Vbseff.v < 0.0 ? e.Vbseff : e.s->phi - e.Phis;
    const B3Dual vgsteff = BSIM3gateDriveCV(e);
    const B3Dual abulkCV = e.Abulk0 * e.s->abulkCVfactor;
    if (capMod == 1)
        return BSIM3capMod1(e, vbseffCV, vgsteff, abulkCV);
    if (capMod == 2)
        return BSIM3capMod2(e, vbseffCV, vgsteff, abulkCV);
    return BSIM3capMod3(e, vbseffCV, vgsteff, abulkCV);
}

} // namespace

void BSIM3intrinsicCharges(BSIM3eval& e)
{
    BSIM3instance* here = e.here;
    if (e.model->xpart < 0.0 || !e.chargeNeeded) {
        e.qgate = e.qbulk = e.qdrn = 0.0;
        here->cggb = here->cgdb = here->cgsb = 0.0;
        here->cbgb = here->cbdb = here->cbsb = 0.0;
        here->cdgb = here->cddb = here->cdsb = 0.0;
        here->cqgb = here->cqdb = here->cqsb = here->cqbb = 0.0;
        here->gtau = 0.0;
        return;
    }
    const BSIM3charges q = BSIM3chargeModel(e);
    e.qgate = q.qgate.v;
    e.qbulk = q.qbulk.v;
    e.qdrn = q.qdrn.v;
    here->qinv = q.qinv;
    here->cggb = q.qgate.g;
    here->cgdb = q.qgate.d;
    here->cgsb = -(q.qgate.g + q.qgate.d + q.qgate.b);
    here->cbgb = q.qbulk.g;
    here->cbdb = q.qbulk.d;
    here->cbsb = -(q.qbulk.g + q.qbulk.d + q.qbulk.b);
    here->cdgb = q.qdrn.g;
    here->cddb = q.qdrn.d;
    here->cdsb = -(q.qdrn.g + q.qdrn.d + q.qdrn.b);
}
