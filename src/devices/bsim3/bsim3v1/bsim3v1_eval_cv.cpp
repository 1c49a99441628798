// The BSIM3v1 intrinsic charges qgate, qbulk, qdrn and their nine
// capacitances by capMod, in the oriented voltages, with the charge
// partition xpart (above 0.5: 0/100, below: 40/60, exactly 0.5: 50/50):
//
//   capMod 0  the piecewise long-channel model with the flat band vfbcv:
//             accumulation, depletion, inversion linear and saturated;
//   capMod 1  a smooth gate drive, the depletion charge, and the channel
//             charge linear or saturated at VdsatCV;
//   capMod 2  with a smooth flat band (Vfbeff) and a smooth VdseffCV.
// Every capacitance is the derivative of its charge (DevDual), with the
// bulk as reference: cxgb = dq/dVg, cxdb = dq/dVd, cxsb = -(sum of three).
// The charges themselves stay in the oriented frame; the load turns them.
#include "devices/bsim3/bsim3v1/bsim3v1_eval.h"
#include "devices/bsim3/common/b3_constants.h"

#include <cmath>

namespace {

// Each charge carries its value v and its derivatives g, d and b with respect to the oriented
// gate, drain and bulk voltages, so the capacitances need no separate formulas. The source charge
// is not stored: it is minus the sum of these three.
struct BSIM3v1charges {
    DevDual qgate, qbulk, qdrn;
};

// The share of the oriented drain in the channel charge, by xpart.
enum class BSIM3v1partition { Zero, FortySixty, Half };

// A negative xpart does not arrive here, since BSIM3v1intrinsicCharges returns before any charge
// is computed.
BSIM3v1partition BSIM3v1partitionOf(double xpart)
{
    if (xpart > 0.5)
        return BSIM3v1partition::Zero;
    if (xpart < 0.5)
        return BSIM3v1partition::FortySixty;
    return BSIM3v1partition::Half;
}

// capMod 0, inversion.
void BSIM3v1capMod0Inversion(const BSIM3v1eval& e, BSIM3v1charges& q, const DevDual& vgst, double coxWL)
{
    const BSIM3v1sizeParams* s = e.s;
    const DevDual vds = DevDual::variable(e.Vds, 1);
    const double vfb = s->vfbcv;
    const DevDual vdsat = vgst / (e.Abulk0 * s->abulkCVfactor);
    const BSIM3v1partition part = BSIM3v1partitionOf(e.model->xpart);
    // Saturated: t2 is the whole channel charge and no longer contains Vds. The gate, bulk and
    // channel charges sum to zero, which gives qbulk.
    if (vdsat.v <= vds.v) {
        q.qgate = coxWL * (e.Vgs_eff - vfb - s->phi - vdsat / 3.0);
        const DevDual t2 = -2.0 / 3.0 * coxWL * vgst;
        q.qbulk = -(q.qgate + t2);
        q.qdrn = part == BSIM3v1partition::Zero    ? DevDual(0.0)
            : part == BSIM3v1partition::FortySixty ? 0.4 * t2
                                                   : 0.5 * t2;
        return;
    }
    // Here vds < vdsat, so t1 is larger than vdsat and the division by it holds. Both regions meet
    // at vds = vdsat: with vdsat = 1, t1 = 1 and t3 = 1/3, so the gate term 0.5 (1 - 1/3) is the
    // saturated vdsat / 3.
    const DevDual alphaz = vgst / vdsat;
    const DevDual t1 = 2.0 * vdsat - vds;
    const DevDual t2 = vds / (3.0 * t1);
    const DevDual t3 = t2 * vds;
    const DevDual t4 = 0.25 * coxWL * alphaz;
    q.qgate = coxWL * (e.Vgs_eff - vfb - s->phi - 0.5 * (vds - t3));
    if (part == BSIM3v1partition::Zero) {
        q.qdrn = t4 * (2.0 * vds - t1 - 3.0 * t3);
        q.qbulk = -(q.qgate + q.qdrn + t4 * (t3 - t1 - 2.0 * vds));
    } else if (part == BSIM3v1partition::FortySixty) {
        // At vds = vdsat = 1, t6 is 3.2 and qdrn is -1.0667 t4, which is 0.4 of the saturated
        // channel charge. At vds = 0 every partition gives the drain half of the channel charge.
        const DevDual t6 = 8.0 * vdsat * vdsat - 6.0 * vdsat * vds + 1.2 * vds * vds;
        q.qdrn = t4 * (vds - t1 - t2 / t1 * t6);
        q.qbulk = -(q.qgate - t4 * 2.0 * (t1 + t3));
    } else {
        q.qdrn = -t4 * (t1 + t3);
        q.qbulk = -(q.qgate + 2.0 * q.qdrn);
    }
}

// capMod 0: the flat band vfbcv, the bulk bias Vbs itself below 0.
BSIM3v1charges BSIM3v1capMod0(const BSIM3v1eval& e, double coxWL)
{
    const BSIM3v1sizeParams* s = e.s;
    // Takes the raw Vbs as an independent variable, where BSIM3v1smoothCharges takes Vbseff.
    const DevDual vbseffCV = e.Vbseff.v < 0.0 ? DevDual::variable(e.Vbs, 2) : s->phi - e.Phis;
    const double vfb = s->vfbcv;
    const DevDual vthCV = vfb + s->phi + s->k1 * e.sqrtPhis;
    const DevDual vgst = e.Vgs_eff - vthCV;
    const DevDual arg1 = e.Vgs_eff - vbseffCV - vfb;
    BSIM3v1charges q;
    // Accumulation: without a channel the bulk mirrors the gate charge.
    if (arg1.v <= 0.0) {
        q.qgate = coxWL * arg1;
        q.qbulk = -q.qgate;
        q.qdrn = 0.0;
    } else if (vgst.v <= 0.0) {
        // Depletion starts at arg1 = 0 with charge 0 and slope coxWL, as accumulation ends. With
        // k1 = 0.5 and arg1 = 1.5, t1 = 0.25 and t2 = 1.25, so qgate = 0.5 coxWL.
        const double t1 = 0.5 * s->k1;
        const DevDual t2 = DEVdualSqrt(t1 * t1 + arg1);
        q.qgate = coxWL * s->k1 * (t2 - t1);
        q.qbulk = -q.qgate;
        q.qdrn = 0.0;
    } else {
        BSIM3v1capMod0Inversion(e, q, vgst, coxWL);
    }
    return q;
}

// The source charge of capMod 1 and 2 by xpart, from T0 = AbulkCV Vds'
// and T1 = 12 (Vgsteff - T0 / 2 + 1e-20) (Vds' the drain voltage of the
// charge model).
DevDual BSIM3v1sourceCharge(BSIM3v1partition part, double coxWL, const DevDual& vgsteff, const DevDual& t0,
    const DevDual& t1, const DevDual& qgate, const DevDual& qbulk)
{
    if (part == BSIM3v1partition::Zero)
        return -coxWL * (0.5 * vgsteff + 0.25 * t0 - t0 * t0 / (2.0 * t1));
    if (part == BSIM3v1partition::FortySixty) {
        // Takes back the factor 12 in T1. At the edge of saturation T0 = vgsteff and t1s = vgsteff
        // / 2, which gives -0.4 coxWL vgsteff, the saturated value in capMod 1.
        const DevDual t1s = t1 / 12.0;
        return -0.5 * coxWL / (t1s * t1s)
            * (vgsteff * (2.0 * t0 * t0 / 3.0 + vgsteff * (vgsteff - 4.0 * t0 / 3.0)) - 2.0 * t0 * t0 * t0 / 15.0);
    }
    return -0.5 * (qgate + qbulk);
}

// capMod 1.
BSIM3v1charges BSIM3v1capMod1(const BSIM3v1eval& e, double coxWL, const DevDual& vbseffCV, const DevDual& vfb,
    const DevDual& vgsteff, const DevDual& abulkCV)
{
    const BSIM3v1sizeParams* s = e.s;
    const DevDual vds = DevDual::variable(e.Vds, 1);
    const DevDual vdsatCV = vgsteff / abulkCV;
    // Subtracting vgsteff stops the depletion charge from growing with the gate once the channel
    // forms.
    const DevDual arg1 = e.Vgs_eff - vbseffCV - vfb - vgsteff;
    BSIM3v1charges q;
    if (arg1.v <= 0.0) {
        q.qgate = coxWL * arg1;
    } else {
        const double t0 = 0.5 * s->k1;
        q.qgate = coxWL * s->k1 * (DEVdualSqrt(t0 * t0 + arg1) - t0);
    }
    q.qbulk = -q.qgate;
    const BSIM3v1partition part = BSIM3v1partitionOf(e.model->xpart);
    DevDual qsrc;
    if (vdsatCV.v < vds.v) {
        q.qgate += coxWL * (vgsteff - vdsatCV / 3.0);
        q.qbulk += coxWL / 3.0 * (vdsatCV - vgsteff);
        // The channel holds -2/3 coxWL vgsteff; these are the source's shares of it. For 40/60 the
        // source takes 0.4 and the neutrality sum below leaves the drain 0.2667, which is 40
        // percent.
        const double tq = part == BSIM3v1partition::Zero ? -2.0 / 3.0 * coxWL
            : part == BSIM3v1partition::FortySixty       ? -0.4 * coxWL
                                                         : -coxWL / 3.0;
        qsrc = tq * vgsteff;
    } else {
        const DevDual t0 = abulkCV * vds;
        // The 1e-20 keeps the divisor from zero when vgsteff and t0 both vanish.
        const DevDual t1 = 12.0 * (vgsteff - 0.5 * t0 + 1e-20);
        const DevDual t3 = t0 * (vds / t1);
        q.qgate += coxWL * (vgsteff - 0.5 * vds + t3);
        q.qbulk += coxWL * (1.0 - abulkCV) * (0.5 * vds - t3);
        qsrc = BSIM3v1sourceCharge(part, coxWL, vgsteff, t0, t1, q.qgate, q.qbulk);
    }
    q.qdrn = -(q.qgate + q.qbulk + qsrc);
    return q;
}

// capMod 2.
BSIM3v1charges BSIM3v1capMod2(const BSIM3v1eval& e, double coxWL, const DevDual& vbseffCV, const DevDual& vfb,
    const DevDual& vgsteff, const DevDual& abulkCV)
{
    const BSIM3v1sizeParams* s = e.s;
    const DevDual vds = DevDual::variable(e.Vds, 1);
    const DevDual vdsatCV = vgsteff / abulkCV;
    const DevDual v3 = vfb - e.Vgs_eff + vbseffCV - B3_DELTA_3;
    // The sign follows vfb so that the radicand is v3 squared plus a term that is not negative.
    // vfbeff then stays at or below vfb: it nears vfb at high gate bias and follows the gate-bulk
    // voltage in accumulation.
    const DevDual root
        = vfb.v > 0.0 ? DEVdualSqrt(v3 * v3 + 4.0 * B3_DELTA_3 * vfb) : DEVdualSqrt(v3 * v3 - 4.0 * B3_DELTA_3 * vfb);
    const DevDual vfbeff = vfb - 0.5 * (v3 + root);
    const DevDual qac0 = coxWL * (vfbeff - vfb);
    const double half = 0.5 * s->k1;
    const DevDual t3 = e.Vgs_eff - vfbeff - vbseffCV - vgsteff;
    DevDual t1;
    // k1 = 0 is split off because the tangent divides by k1. Below t3 = 0 the root continues as
    // its tangent: with k1 = 0.5 and t3 = -0.1 the radicand would be -0.0375, while the tangent
    // gives 0.25 - 0.2 = 0.05.
    if (s->k1 == 0.0)
        t1 = 0.0;
    else if (t3.v < 0.0)
        t1 = half + t3 / s->k1;
    else
        t1 = DEVdualSqrt(half * half + t3);
    const DevDual qsub0 = s->k1 == 0.0 ? DevDual(0.0) : coxWL * s->k1 * (t1 - half);
    // A smooth minimum of vdsatCV and vds, so one formula serves both the linear and the saturated
    // region. At vds = 0 the root equals vdsatCV + B3_DELTA_4 and vdseffCV is exactly 0.
    const DevDual v4 = vdsatCV - vds - B3_DELTA_4;
    const DevDual vdseffCV = vdsatCV - 0.5 * (v4 + DEVdualSqrt(v4 * v4 + 4.0 * B3_DELTA_4 * vdsatCV));
    const DevDual t0 = abulkCV * vdseffCV;
    const DevDual t12 = 12.0 * (vgsteff - 0.5 * t0 + 1e-20);
    const DevDual tq = t0 * (vdseffCV / t12);
    BSIM3v1charges q;
    q.qgate = coxWL * (vgsteff - 0.5 * vdseffCV + tq);
    q.qbulk = coxWL * (1.0 - abulkCV) * (0.5 * vdseffCV - tq);
    const DevDual qsrc
        = BSIM3v1sourceCharge(BSIM3v1partitionOf(e.model->xpart), coxWL, vgsteff, t0, t12, q.qgate, q.qbulk);
    // Added with opposite signs, these terms cancel in qgate + qbulk, so neither qsrc nor qdrn
    // contains them.
    q.qgate += qac0 + qsub0;
    q.qbulk -= qac0 + qsub0;
    q.qdrn = -(q.qgate + q.qbulk + qsrc);
    return q;
}

// The common part of capMod 1 and 2, then the capMod's charges.
BSIM3v1charges BSIM3v1smoothCharges(const BSIM3v1eval& e, double coxWL)
{
    const BSIM3v1sizeParams* s = e.s;
    const double vtm = e.model->vtm;
    const DevDual vbseffCV = e.Vbseff.v < 0.0 ? e.Vbseff : s->phi - e.Phis;
    // Derived from the threshold of the current evaluation, so this flat band carries the bias
    // derivatives of Vth, unlike the constant vfbcv of capMod 0.
    const DevDual vfb = e.Vth - s->phi - s->k1 * e.sqrtPhis;
    DevDual vgsteff = e.Vgsteff;
    // Within the window the gate drive is recomputed without further corrections: at Vgs_eff = Vth
    // it is n vtm ln 2. Outside it the Vgsteff of the current evaluation stays, and the
    // exponential is not evaluated at extreme arguments.
    if (e.VgstNVt > -B3_EXP_THRESHOLD && e.VgstNVt < B3_EXP_THRESHOLD)
        vgsteff = e.n * vtm * DEVdualLog(1.0 + DEVdualExp((e.Vgs_eff - e.Vth) / (e.n * vtm)));
    const DevDual abulkCV = e.Abulk0 * s->abulkCVfactor;
    // Any capMod other than 0 and 1 ends in the capMod 2 form.
    if (e.model->capMod == 1)
        return BSIM3v1capMod1(e, coxWL, vbseffCV, vfb, vgsteff, abulkCV);
    return BSIM3v1capMod2(e, coxWL, vbseffCV, vfb, vgsteff, abulkCV);
}

} // namespace

// Runs after BSIM3v1currents, whose threshold, body and gate-drive values it reads, and before
// BSIM3v1chargesAndStamp.
void BSIM3v1intrinsicCharges(BSIM3v1eval& e)
{
    BSIM3v0instance* v = e.here;
    // Stale capacitances of an earlier evaluation must not remain in the instance, so they are
    // cleared along with the charge-node terms. The normal path below does not write cqgb, cqdb,
    // cqsb, cqbb or gtau.
    if (e.model->xpart < 0.0 || !e.chargeNeeded) {
        e.qgate = e.qbulk = e.qdrn = 0.0;
        v->cggb = v->cgdb = v->cgsb = 0.0;
        v->cbgb = v->cbdb = v->cbsb = 0.0;
        v->cdgb = v->cddb = v->cdsb = 0.0;
        v->cqgb = v->cqdb = v->cqsb = v->cqbb = v->gtau = 0.0;
        return;
    }
    const BSIM3v1sizeParams* s = e.s;
    const double coxWL = e.model->cox * s->weffCV * s->leffCV;
    const BSIM3v1charges q = e.model->capMod == 0 ? BSIM3v1capMod0(e, coxWL) : BSIM3v1smoothCharges(e, coxWL);
    e.qgate = q.qgate.v;
    e.qbulk = q.qbulk.v;
    e.qdrn = q.qdrn.v;
    v->cggb = q.qgate.g;
    v->cgdb = q.qgate.d;
    // Shifting all four terminals together changes no charge, so the derivatives sum to zero: with
    // g = 3, d = -1 and b = -0.5, cgsb is -1.5.
    v->cgsb = -(q.qgate.g + q.qgate.d + q.qgate.b);
    v->cbgb = q.qbulk.g;
    v->cbdb = q.qbulk.d;
    v->cbsb = -(q.qbulk.g + q.qbulk.d + q.qbulk.b);
    v->cdgb = q.qdrn.g;
    v->cddb = q.qdrn.d;
    v->cdsb = -(q.qdrn.g + q.qdrn.d + q.qdrn.b);
}
