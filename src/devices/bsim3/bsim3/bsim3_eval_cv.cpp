// The BSIM3 intrinsic charges by capMod: capMod 0 to 2 are the family's
// (b3_eval_cv.h); capMod 3 here, the charge-thickness model of the 3.3
// version: capMod 2 with the charge centroids of accumulation, depletion
// and inversion (Tcen, Coxeff) and the quantum shift DeltaPhi, its gate
// drive less DeltaPhi kept smoothly positive.
#include "devices/bsim3/bsim3/bsim3_eval.h"

#include "devices/bsim3/common/b3_eval_cv.h"

#include <cmath>

namespace {

B3charges BSIM3capMod3(const BSIM3eval& e, const DevDual& vbseffCV, const DevDual& vgsteff, const DevDual& abulkCV)
{
    const BSIM3sizeParams* s = e.s;
    const double cox = e.model->cox;
    const double tox = e.model->tox;
    const double vtm = e.model->vtm;
    const DevDual vds = DevDual::variable(e.Vds, 1);
    const double coxWL = cox * s->weffCV * s->leffCV;
    const B3partition part = B3partitionOf(e.model->xpart);
    const DevDual vfbeff = B3flatBand(e, s->vfbzb, vbseffCV);
    DevDual coxWLcen = B3centroidCapacitance(cox, coxWL, B3accumulationCentroid(e, vbseffCV));
    const DevDual qac0 = coxWLcen * (vfbeff - s->vfbzb);
    const DevDual qsub0 = B3depletionCharge(e, coxWLcen, vfbeff, vbseffCV, vgsteff);
    // F.5: the quantum shift.
    const double denomi = s->k1ox <= 0.0 ? 0.25 * s->moin * vtm : s->moin * vtm * s->k1ox * s->k1ox;
    const double phiTerm = s->k1ox <= 0.0 ? 0.5 * s->sqrtPhi : s->k1ox * s->sqrtPhi;
    const DevDual deltaPhi = vtm * DEVdualLog(1.0 + (2.0 * phiTerm + vgsteff) * vgsteff / denomi);
    // F.6: the inversion centroid.
    const DevDual t3 = 4.0 * (e.Vth - s->vfbzb - s->phi);
    const DevDual tc = t3.v >= 0.0 ? (vgsteff + t3) / (2.0 * tox) : (vgsteff + 1.0e-20) / (2.0 * tox);
    const DevDual tcen = 1.9e-9 / (1.0 + DEVdualExp(0.7 * DEVdualLog(tc)));
    coxWLcen = B3centroidCapacitance(cox, coxWL, tcen);
    // F.7 to F.9.
    const DevDual g0 = vgsteff - deltaPhi - 0.001;
    const DevDual vgDP = 0.5 * (g0 + DEVdualSqrt(g0 * g0 + 0.004 * vgsteff));
    const DevDual vdsatCV = vgDP / abulkCV;
    const DevDual v4 = vdsatCV - vds - B3_DELTA_4;
    const DevDual root = DEVdualSqrt(v4 * v4 + 4.0 * B3_DELTA_4 * vdsatCV);
    DevDual vdseffCV =
        v4.v >= 0.0 ? vdsatCV - 0.5 * (v4 + root) : vdsatCV * (1.0 - 2.0 * B3_DELTA_4 / (root - v4));
    if (vds.v == 0.0)
        vdseffCV = DevDual(0.0, 0.0, vdseffCV.d, 0.0);
    const DevDual t0 = abulkCV * vdseffCV;
    const DevDual t2 = 12.0 * (vgDP - 0.5 * t0 + 1.0e-20);
    const DevDual qinoi = coxWLcen * (vgDP - t0 * (0.5 - t0 / t2));
    B3charges q;
    q.qbulk = coxWLcen * (1.0 - abulkCV) * (0.5 * vdseffCV - t0 * vdseffCV / t2);
    DevDual qsrc;
    if (part == B3partition::Half)
        qsrc = -0.5 * qinoi;
    else if (part == B3partition::Zero)
        qsrc = -coxWLcen * (0.5 * vgDP + 0.25 * t0 - 0.5 * t0 * t0 / t2);
    else {
        const DevDual t2q = t2 / 12.0;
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
B3charges BSIM3chargeModel(const BSIM3eval& e)
{
    const int capMod = e.capMod;
    if (capMod == 0)
        return B3capMod0(e);
    const B3chargeDrive d = B3chargeDriveOf(e);
    if (capMod == 1)
        return B3capMod1(e, e.s->vfbzb, d.vbseffCV, d.vgsteff, d.abulkCV);
    if (capMod == 2)
        return B3capMod2(e, e.s->vfbzb, d.vbseffCV, d.vgsteff, d.abulkCV);
    return BSIM3capMod3(e, d.vbseffCV, d.vgsteff, d.abulkCV);
}

} // namespace

void BSIM3intrinsicCharges(BSIM3eval& e)
{
    if (e.model->xpart < 0.0 || !e.chargeNeeded) {
        B3noIntrinsicCharges(e);
        return;
    }
    B3storeCharges(e, BSIM3chargeModel(e));
}
