// The BSIM3v0 intrinsic charges qgate, qbulk, qdrn and their nine
// capacitances, in the oriented voltages, with the charge partition xpart
// (above 0.5: 0/100, below: 40/60, exactly 0.5: 50/50; negative: no
// intrinsic charge at all):
//
//   capMod 1   the depletion charge above the flat band, and the channel
//              charge linear below VdsatCV, saturated above it;
//   otherwise  a smooth flat band (Vfbeff) and a smooth VdseffCV.
//
// Every capacitance is the derivative of its charge (DevDual), with the
// bulk as reference: cxgb = dq/dVg, cxdb = dq/dVd, cxsb = -(sum of three).
// With nqsMod the channel charge qcheq goes to the charge node and the
// terminal charges and capacitances are 0.
#include "devices/bsim3/bsim3v0/bsim3v0_eval.h"
#include "devices/bsim3/common/b3_constants.h"

#include "circuit/integrate.h"

#include <cmath>

namespace {

struct BSIM3v0charges {
    DevDual qgate, qbulk, qsrc;
};

// The source share of the linear-region channel charge from the gate
// drive vg, T0 = AbulkCV Vds and T1 = 12 (vg - T0 / 2); at xpart 0.5 half
// the gate and bulk charges.
DevDual BSIM3v0linearSource(
    double xpart, double coxWL, const DevDual& vg, const DevDual& t0, const DevDual& t1, const BSIM3v0charges& q)
{
    if (xpart > 0.5)
        return -coxWL * (0.5 * vg + 0.25 * t0 - t0 * t0 / (2.0 * t1));
    if (xpart < 0.5) {
        const DevDual t1q = t1 / 12.0;
        return -(0.5 * coxWL / (t1q * t1q))
            * (vg * (vg * (vg - 4.0 * t0 / 3.0) + 2.0 * t0 * t0 / 3.0) - 2.0 * t0 * t0 * t0 / 15.0);
    }
    return -0.5 * (q.qgate + q.qbulk);
}

// Step 8.2.
BSIM3v0charges BSIM3v0capMod1(const BSIM3v0eval& e, double coxWL, const DevDual& vbseffCV, const DevDual& vfb,
    const DevDual& vgsteff, const DevDual& abulkCV)
{
    const double k1 = e.s->k1;
    const double xpart = e.model->xpart;
    const DevDual vds = DevDual::variable(e.Vds, 1);
    const DevDual arg1 = e.Vgs_eff - vbseffCV - vfb;
    BSIM3v0charges q;
    if (arg1.v > 0.0)
        q.qgate = coxWL * k1 * (DEVdualSqrt(0.25 * k1 * k1 + arg1 - vgsteff) - 0.5 * k1);
    else
        q.qgate = coxWL * (arg1 - vgsteff);
    q.qbulk = -q.qgate;
    const DevDual vdsatCV = vgsteff / abulkCV;
    if (vds.v < vdsatCV.v) {
        const DevDual t0 = abulkCV * vds;
        const DevDual t1 = 12.0 * (vgsteff - 0.5 * t0);
        const DevDual t3 = t0 * vds / t1;
        q.qgate += coxWL * (vgsteff - 0.5 * vds + t3);
        q.qbulk += coxWL * (1.0 - abulkCV) * (0.5 * vds - t3);
        q.qsrc = BSIM3v0linearSource(xpart, coxWL, vgsteff, t0, t1, q);
    } else {
        q.qgate += coxWL * (vgsteff - vdsatCV / 3.0);
        q.qbulk += coxWL * (vdsatCV - vgsteff) / 3.0;
        q.qsrc = xpart > 0.5 ? -2.0 / 3.0 * coxWL * vgsteff
            : xpart < 0.5    ? -0.4 * coxWL * vgsteff
                             : -coxWL * vgsteff / 3.0;
    }
    return q;
}

// Step 8.3.
BSIM3v0charges BSIM3v0smooth(const BSIM3v0eval& e, double coxWL, const DevDual& vbseffCV, const DevDual& vfb,
    const DevDual& vgsteff, const DevDual& abulkCV)
{
    const double k1 = e.s->k1;
    const DevDual vds = DevDual::variable(e.Vds, 1);
    const DevDual v3 = vfb - e.Vgs_eff + vbseffCV - 0.02;
    const DevDual t0fb = vfb.v > 0.0 ? DEVdualSqrt(v3 * v3 + 0.08 * vfb) : DEVdualSqrt(v3 * v3 - 0.08 * vfb);
    const DevDual vfbeff = vfb - 0.5 * (v3 + t0fb);
    const DevDual qac0 = coxWL * (vfbeff - vfb);
    const DevDual qsub0
        = coxWL * k1 * (DEVdualSqrt(0.25 * k1 * k1 + e.Vgs_eff - vfbeff - vbseffCV - vgsteff) - 0.5 * k1);
    const DevDual vdsatCV = vgsteff / abulkCV;
    const DevDual v4 = vdsatCV - vds - 0.02;
    const DevDual vdseffCV = vdsatCV - 0.5 * (v4 + DEVdualSqrt(v4 * v4 + 0.08 * vdsatCV));
    const DevDual t0 = abulkCV * vdseffCV;
    const DevDual t1 = 12.0 * (vgsteff - 0.5 * t0 + 1.0e-20);
    const DevDual t3 = t0 * vdseffCV / t1;
    BSIM3v0charges q;
    q.qgate = coxWL * (vgsteff - 0.5 * vdseffCV + t3);
    q.qbulk = coxWL * (1.0 - abulkCV) * (0.5 * vdseffCV - t3);
    q.qsrc = BSIM3v0linearSource(e.model->xpart, coxWL, vgsteff, t0, t1, q);
    q.qgate += qac0 + qsub0;
    q.qbulk -= qac0 + qsub0;
    return q;
}

// The nine capacitances of the three charges.
void BSIM3v0capacitances(BSIM3v0instance* h, const DevDual& qg, const DevDual& qb, const DevDual& qd)
{
    h->cggb = qg.g, h->cgdb = qg.d, h->cgsb = -(qg.g + qg.d + qg.b);
    h->cbgb = qb.g, h->cbdb = qb.d, h->cbsb = -(qb.g + qb.d + qb.b);
    h->cdgb = qd.g, h->cddb = qd.d, h->cdsb = -(qd.g + qd.d + qd.b);
}

void BSIM3v0noCharges(BSIM3v0eval& e)
{
    BSIM3v0instance* h = e.here;
    BSIM3v0capacitances(h, 0.0, 0.0, 0.0);
    h->cqgb = h->cqdb = h->cqsb = h->cqbb = 0.0;
    h->gtau = h->tconst = 0.0;
    e.qgate = e.qbulk = e.qdrn = 0.0;
}

// Step 8.5: the channel charge at the charge node, its relaxation time and
// its state (slot 12, integrated).
ErrorCode BSIM3v0nonQuasiStatic(BSIM3v0eval& e, double coxWL)
{
    BSIM3v0instance* h = e.here;
    const BSIM3v0sizeParams* s = e.s;
    const double qcheq = -(e.qbulk + e.qgate);
    h->cqgb = -(h->cggb + h->cbgb);
    h->cqdb = -(h->cgdb + h->cbdb);
    h->cqsb = -(h->cgsb + h->cbsb);
    h->cqbb = -(h->cqgb + h->cqdb + h->cqsb);
    e.qgate = e.qbulk = e.qdrn = 0.0;
    BSIM3v0capacitances(h, 0.0, 0.0, 0.0);
    const double leff2 = s->leffCV * s->leffCV;
    const double tconst = s->u0temp * s->elm / coxWL / leff2;
    h->tconst = qcheq > 0.0 ? tconst : qcheq < 0.0 ? -tconst : 0.0;
    h->gtau = std::fabs(h->tconst * qcheq) + 16.0 * s->u0temp * e.model->vtm / leff2;
    e.state0[BSIM3V0_STATE_QCHEQ] = qcheq;
    if (e.circuit->mode & initTransient)
        e.state1[BSIM3V0_STATE_QCHEQ] = qcheq;
    double conductance = 0.0;
    double current = 0.0;
    return CKTintegrateCharge(
        e.circuit, e.here->head.header.stateBase + BSIM3V0_STATE_QCHEQ, &conductance, &current, 0.0);
}

} // namespace

ErrorCode BSIM3v0intrinsicCharges(BSIM3v0eval& e)
{
    BSIM3v0instance* h = e.here;
    const BSIM3v0sizeParams* s = e.s;
    if (!e.chargeNeeded || e.model->xpart < 0.0) {
        BSIM3v0noCharges(e);
        return ERR_OK;
    }
    // Step 8.1.
    const DevDual vbseffCV = e.Vbseff.v < 0.0 ? e.Vbseff : s->phi - e.Phis;
    const double coxWL = e.model->cox * s->weffCV * s->leffCV;
    const DevDual vfb = e.Vth - s->phi - s->k1 * e.sqrtPhis;
    DevDual vgsteff = e.Vgsteff;
    if (std::fabs(e.VgstNVt) < B3_EXP_THRESHOLD) {
        const DevDual nvtm = e.n * e.model->vtm;
        vgsteff = nvtm * DEVdualLog(1.0 + DEVdualExp(e.Vgst / nvtm));
    }
    const DevDual abulkCV = e.Abulk0 * s->abulkCVfactor;
    // Steps 8.2 to 8.4.
    const BSIM3v0charges q = e.model->capMod == 1 ? BSIM3v0capMod1(e, coxWL, vbseffCV, vfb, vgsteff, abulkCV)
                                                  : BSIM3v0smooth(e, coxWL, vbseffCV, vfb, vgsteff, abulkCV);
    const DevDual qdrn = -(q.qgate + q.qbulk + q.qsrc);
    BSIM3v0capacitances(h, q.qgate, q.qbulk, qdrn);
    e.qgate = q.qgate.v;
    e.qbulk = q.qbulk.v;
    e.qdrn = qdrn.v;
    if (h->nqsMod)
        return BSIM3v0nonQuasiStatic(e, coxWL);
    h->cqgb = h->cqdb = h->cqsb = h->cqbb = 0.0;
    h->gtau = h->tconst = 0.0;
    return ERR_OK;
}
