// The intrinsic charges qgate, qbulk, qdrn of a BSIM3 kind and their nine
// capacitances, in the oriented voltages, with the charge partition xpart
// (above 0.5: 0/100, below: 40/60, exactly 0.5: 50/50):
//
//   capMod 0  the piecewise long-channel model: accumulation, depletion,
//             inversion linear and saturated; its bulk derivatives are
//             taken with respect to Vbseff (without dVbseff/dVbs);
//   capMod 1  a smooth gate drive (VgsteffCV), the depletion charge, and
//             the channel charge linear or saturated at VdsatCV;
//   capMod 2  with a smooth flat band (Vfbeff) and a smooth VdseffCV;
//   capMod 3  capMod 2 with the charge centroids (Tcen, Coxeff) and the
//             quantum shift DeltaPhi: each kind keeps its own form, built
//             on the centroid pieces here.
// The flat band vfb of capMod 1 and 2 is a double (fixed) or a DevDual
// (following the threshold, with its derivatives). Every capacitance is
// the derivative of its charge (DevDual), with the bulk as reference:
// cxgb = dq/dVg, cxdb = dq/dVd, cxsb = -(sum of three).
#pragma once

#include "devices/bsim3/common/b3_constants.h"
#include "devices/bsim3/common/b3_eval.h"

inline double DEVdualValue(double x)
{
    return x;
}
inline double DEVdualValue(const DevDual& x)
{
    return x.v;
}

struct B3charges {
    DevDual qgate, qbulk, qdrn;
    double qinv;
};

// The share of the oriented drain in the channel charge, by xpart.
enum class B3partition { Zero, FortySixty, Half };

inline B3partition B3partitionOf(double xpart)
{
    if (xpart > 0.5)
        return B3partition::Zero;
    if (xpart < 0.5)
        return B3partition::FortySixty;
    return B3partition::Half;
}

// d/dVbseff from d/dVbs: the bulk derivative over dVbseff/dVbs.
inline DevDual B3perVbseff(const DevDual& x, double dVbseff)
{
    return DEVdualScaleBulk(x, 1.0 / dVbseff);
}

// capMod 0, inversion.
template <class E>
void B3capMod0Inversion(
    const E& e, B3charges& q, const DevDual& vgsEff, const DevDual& vthQ, const DevDual& abulk0, double coxWL)
{
    const auto* s = e.s;
    const DevDual vds = DevDual::variable(e.Vds, 1);
    const DevDual vgstQ = vgsEff - vthQ;
    const double vfb = s->vfbcv;
    const DevDual abulkCV = abulk0 * s->abulkCVfactor;
    const DevDual vdsat = vgstQ / abulkCV;
    const B3partition part = B3partitionOf(e.model->xpart);
    if (vdsat.v <= vds.v) {
        q.qgate = coxWL * (vgsEff - vfb - s->phi - vdsat / 3.0);
        const DevDual t2 = -2.0 / 3.0 * coxWL * vgstQ;
        q.qbulk = -(q.qgate + t2);
        q.qdrn = part == B3partition::Zero ? DevDual(0.0) : part == B3partition::FortySixty ? 0.4 * t2 : 0.5 * t2;
    } else {
        const DevDual alphaz = vgstQ / vdsat;
        const DevDual t1 = 2.0 * vdsat - vds;
        const DevDual t2 = vds / (3.0 * t1);
        const DevDual t3 = t2 * vds;
        const DevDual t4 = 0.25 * coxWL * alphaz;
        q.qgate = coxWL * (vgsEff - vfb - s->phi - 0.5 * (vds - t3));
        if (part == B3partition::Zero) {
            q.qdrn = t4 * (2.0 * vds - t1 - 3.0 * t3);
            q.qbulk = -(q.qgate + q.qdrn + t4 * (t3 - t1 - 2.0 * vds));
        } else if (part == B3partition::FortySixty) {
            const DevDual t6 = 8.0 * vdsat * vdsat - 6.0 * vdsat * vds + 1.2 * vds * vds;
            const DevDual t8 = t2 / t1;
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
template <class E> B3charges B3capMod0(const E& e)
{
    const auto* s = e.s;
    const double dVbseff = e.dVbseff_dVbs;
    const DevDual phis = B3perVbseff(e.Phis, dVbseff);
    const DevDual sqrtPhis = B3perVbseff(e.sqrtPhis, dVbseff);
    const DevDual abulk0 = B3perVbseff(e.Abulk0, dVbseff);
    const DevDual& vgsEff = e.Vgs_eff;
    const DevDual vbseffQ = e.Vbseff.v < 0.0 ? DevDual::variable(e.Vbs, 2) : s->phi - phis;
    const double vfb = s->vfbcv;
    const DevDual vthQ = vfb + s->phi + s->k1ox * sqrtPhis;
    const double coxWL = e.model->cox * s->weffCV * s->leffCV;
    const DevDual arg1 = vgsEff - vbseffQ - vfb;
    B3charges q;
    if (arg1.v <= 0.0) {
        q.qgate = coxWL * arg1;
        q.qinv = 0.0;
    } else if ((vgsEff - vthQ).v <= 0.0) {
        const double t1 = 0.5 * s->k1ox;
        q.qgate = coxWL * s->k1ox * (DEVdualSqrt(t1 * t1 + arg1) - t1);
        q.qinv = 0.0;
    } else {
        B3capMod0Inversion(e, q, vgsEff, vthQ, abulk0, coxWL);
        return q;
    }
    q.qbulk = -q.qgate;
    q.qdrn = 0.0;
    return q;
}

// C: the smooth gate drive of capMod 1 to 3.
template <class E> [[gnu::always_inline]] inline DevDual B3gateDriveCV(const E& e)
{
    const DevDual noff = e.n * e.s->noff;
    const DevDual t0 = e.model->vtm * noff;
    const DevDual vgstNVt = (e.Vgst - e.s->voffcv) / t0;
    if (vgstNVt.v > B3_EXP_THRESHOLD)
        return e.Vgst - e.s->voffcv;
    if (vgstNVt.v < -B3_EXP_THRESHOLD)
        return t0 * std::log(1.0 + B3_MIN_EXP);
    return t0 * DEVdualLog(1.0 + DEVdualExp(vgstNVt));
}

// The drain share of the channel charge of capMod 1 to 3 (the source
// charge qsrc), from the gate drive vg, T0 = AbulkCV Vdseff and
// T1 = 12 (vg - T0 / 2 + 1e-20); Half gives no value (the caller's).
template <class C>
DevDual B3sourceCharge(B3partition part, const C& coxWL, const DevDual& vg, const DevDual& t0, const DevDual& t1)
{
    if (part == B3partition::Zero)
        return -coxWL * (0.5 * vg + 0.25 * t0 - t0 * t0 / (2.0 * t1));
    const DevDual t1q = t1 / 12.0;
    return -(0.5 * coxWL / (t1q * t1q))
        * (vg * (2.0 * t0 * t0 / 3.0 + vg * (vg - 4.0 * t0 / 3.0)) - 2.0 * t0 * t0 * t0 / 15.0);
}

template <class E, class V>
B3charges B3capMod1(const E& e, const V& vfb, const DevDual& vbseffCV, const DevDual& vgsteff, const DevDual& abulkCV)
{
    const auto* s = e.s;
    const DevDual vds = DevDual::variable(e.Vds, 1);
    const double coxWL = e.model->cox * s->weffCV * s->leffCV;
    const B3partition part = B3partitionOf(e.model->xpart);
    B3charges q;
    const DevDual arg1 = e.Vgs_eff - vbseffCV - vfb - vgsteff;
    if (arg1.v <= 0.0) {
        q.qgate = coxWL * arg1;
    } else {
        const double t0 = 0.5 * s->k1ox;
        q.qgate = coxWL * s->k1ox * (DEVdualSqrt(t0 * t0 + arg1) - t0);
    }
    q.qbulk = -q.qgate;
    const DevDual vdsatCV = vgsteff / abulkCV;
    DevDual qsrc;
    if (vdsatCV.v < vds.v) {
        q.qgate += coxWL * (vgsteff - vdsatCV / 3.0);
        q.qbulk += coxWL / 3.0 * (vdsatCV - vgsteff);
        const double share = part == B3partition::Zero ? -2.0 * coxWL / 3.0
            : part == B3partition::FortySixty          ? -0.4 * coxWL
                                                       : -coxWL / 3.0;
        qsrc = share * vgsteff;
    } else {
        const DevDual t0 = abulkCV * vds;
        const DevDual t1 = 12.0 * (vgsteff - 0.5 * t0 + 1.0e-20);
        const DevDual t3 = t0 * (vds / t1);
        q.qgate += coxWL * (vgsteff - 0.5 * vds + t3);
        q.qbulk += coxWL * (1.0 - abulkCV) * (0.5 * vds - t3);
        qsrc = part == B3partition::Half ? -0.5 * (q.qgate + q.qbulk) : B3sourceCharge(part, coxWL, vgsteff, t0, t1);
    }
    q.qdrn = -(q.qgate + q.qbulk + qsrc);
    q.qinv = -(q.qgate.v + q.qbulk.v);
    return q;
}

// E.1: the smooth flat band.
template <class E, class V>
[[gnu::always_inline]] inline DevDual B3flatBand(const E& e, const V& vfbzb, const DevDual& vbseffCV)
{
    const DevDual v3 = vfbzb - e.Vgs_eff + vbseffCV - B3_DELTA_3;
    const double sign = DEVdualValue(vfbzb) <= 0.0 ? -1.0 : 1.0;
    const DevDual t0 = DEVdualSqrt(v3 * v3 + sign * 4.0 * B3_DELTA_3 * vfbzb);
    return vfbzb - 0.5 * (v3 + t0);
}

// E.2: the depletion charge under the oxide capacitance coxWL.
template <class E>
[[gnu::always_inline]] inline DevDual B3depletionCharge(
    const E& e, const DevDual& coxWL, const DevDual& vfbeff, const DevDual& vbseffCV, const DevDual& vgsteff)
{
    const double k1ox = e.s->k1ox;
    const double t0 = 0.5 * k1ox;
    const DevDual t3 = e.Vgs_eff - vfbeff - vbseffCV - vgsteff;
    DevDual t1;
    if (k1ox == 0.0)
        t1 = 0.0;
    else if (t3.v < 0.0)
        t1 = t0 + t3 / k1ox;
    else
        t1 = DEVdualSqrt(t0 * t0 + t3);
    return coxWL * k1ox * (t1 - t0);
}

template <class E, class V>
B3charges B3capMod2(const E& e, const V& vfb, const DevDual& vbseffCV, const DevDual& vgsteff, const DevDual& abulkCV)
{
    const auto* s = e.s;
    const DevDual vds = DevDual::variable(e.Vds, 1);
    const double coxWL = e.model->cox * s->weffCV * s->leffCV;
    const B3partition part = B3partitionOf(e.model->xpart);
    const DevDual vfbeff = B3flatBand(e, vfb, vbseffCV);
    const DevDual qac0 = coxWL * (vfbeff - vfb);
    const DevDual qsub0 = B3depletionCharge(e, coxWL, vfbeff, vbseffCV, vgsteff);
    const DevDual vdsatCV = vgsteff / abulkCV;
    const DevDual v4 = vdsatCV - vds - B3_DELTA_4;
    DevDual vdseffCV = vdsatCV - 0.5 * (v4 + DEVdualSqrt(v4 * v4 + 4.0 * B3_DELTA_4 * vdsatCV));
    if (vds.v == 0.0 && e.rules.zeroVdseffAtZeroVds)
        vdseffCV = DevDual(0.0, 0.0, vdseffCV.d, 0.0);
    const DevDual t0 = abulkCV * vdseffCV;
    const DevDual t1 = 12.0 * (vgsteff - 0.5 * t0 + 1.0e-20);
    const DevDual t3 = t0 * (vdseffCV / t1);
    B3charges q;
    q.qinv = (-coxWL * (vgsteff - 0.5 * t0 + abulkCV * t3)).v;
    q.qgate = coxWL * (vgsteff - 0.5 * vdseffCV + t3);
    q.qbulk = coxWL * (1.0 - abulkCV) * (0.5 * vdseffCV - t3);
    const DevDual qsrc
        = part == B3partition::Half ? -0.5 * (q.qgate + q.qbulk) : B3sourceCharge(part, coxWL, vgsteff, t0, t1);
    q.qgate += qac0 + qsub0;
    q.qbulk -= qac0 + qsub0;
    q.qdrn = -(q.qgate + q.qbulk + qsrc);
    return q;
}

// F.2: the accumulation and depletion centroid, smoothly below ldeb.
template <class E> [[gnu::always_inline]] inline DevDual B3accumulationCentroid(const E& e, const DevDual& vbseffCV)
{
    const auto* s = e.s;
    const double tox = e.model->tox;
    const DevDual tmp = (e.Vgs_eff - vbseffCV - e.vfbzb) / (1.0e8 * tox) * s->acde;
    DevDual tcen;
    if (tmp.v > -B3_EXP_THRESHOLD && tmp.v < B3_EXP_THRESHOLD)
        tcen = s->ldeb * DEVdualExp(tmp);
    else
        tcen = s->ldeb * (tmp.v <= -B3_EXP_THRESHOLD ? B3_MIN_EXP : B3_MAX_EXP);
    const double link = 1.0e-3 * tox;
    const DevDual v3 = s->ldeb - tcen - link;
    const DevDual v4 = DEVdualSqrt(v3 * v3 + 4.0 * link * s->ldeb);
    return s->ldeb - 0.5 * (v3 + v4);
}

// The oxide capacitance in series with the centroid's: CoxWL Coxeff / cox.
[[gnu::always_inline]] inline DevDual B3centroidCapacitance(double cox, double coxWL, const DevDual& tcen)
{
    const DevDual ccen = B3_EPSSI / tcen;
    const DevDual coxeff = cox * ccen / (cox + ccen);
    return coxWL * coxeff / cox;
}

// The effective bulk voltage, gate drive and bulk charge factor of capMod
// 1 to 3.
struct B3chargeDrive {
    DevDual vbseffCV, vgsteff, abulkCV;
};

template <class E> B3chargeDrive B3chargeDriveOf(const E& e)
{
    return { e.Vbseff.v < 0.0 ? e.Vbseff : e.s->phi - e.Phis, B3gateDriveCV(e), e.Abulk0 * e.s->abulkCVfactor };
}

// No intrinsic charge (xpart < 0, or no charges in this mode).
template <class E> void B3noIntrinsicCharges(E& e)
{
    auto* here = e.here;
    e.qgate = e.qbulk = e.qdrn = 0.0;
    here->cggb = here->cgdb = here->cgsb = 0.0;
    here->cbgb = here->cbdb = here->cbsb = 0.0;
    here->cdgb = here->cddb = here->cdsb = 0.0;
    here->cqgb = here->cqdb = here->cqsb = here->cqbb = 0.0;
    here->gtau = 0.0;
}

// The charges into the evaluation, their capacitances and qinv into the
// instance.
template <class E> void B3storeCharges(E& e, const B3charges& q)
{
    auto* here = e.here;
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
