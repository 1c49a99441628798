// The BSIM3v32 intrinsic charges by capMod: capMod 0 to 2 the family's
// (b3_eval_cv.h), the flat band of capMod 1 and 2 by revision; capMod 3
// the charge-thickness model of the 3.2 line: the accumulation and
// depletion charges under the oxide in series with the charge centroid's
// capacitance, the quantum shift DeltaPhi taken off the gate drive, and
// the inversion charge under the inversion centroid's capacitance.
#include "devices/bsim3/bsim3v32/bsim3v32_eval.h"

#include "devices/bsim3/common/b3_eval_cv.h"

#include <cmath>

namespace {

// The inversion centroid Tcen = 1.9e-9 / (1 + T0^0.7), T0 = (VgsteffCV +
// T3) / 2tox with T3 = 4 (Vth - vfbzb - phi) when that is not negative,
// else (VgsteffCV + 1e-20) / 2tox. 322 to 324 carry its exact
// derivatives; 32 and 0 take the drain and bulk ones as dTcen/dVgsteffCV
// times (4 dVth + dVgsteffCV), whatever the sign of T3.
DevDual BSIM3v32inversionCentroid(const BSIM3v32eval& e, const DevDual& vgsteff)
{
    const double tox = e.model->tox;
    const DevDual t3 = 4.0 * (e.Vth - e.vfbzb - e.s->phi);
    const DevDual tc = t3.v >= 0.0 ? (vgsteff + t3) / (2.0 * tox) : (vgsteff + 1.0e-20) / (2.0 * tox);
    const DevDual tcen = 1.9e-9 / (1.0 + DEVdualExp(0.7 * DEVdualLog(tc)));
    switch (e.model->versionCode) {
    case 322:
    case 323:
    case 324:
        return tcen;
    default: { // 32 and 0
        // dTcen/dT0 at T0, over 2tox: dTcen/dVgsteffCV.
        const DevDual t0 = DevDual::variable(tc.v, 0);
        const double slope = (1.9e-9 / (1.0 + DEVdualExp(0.7 * DEVdualLog(t0)))).g / (2.0 * tox);
        const DevDual drive = 4.0 * e.Vth + vgsteff;
        return DevDual(tcen.v, slope * vgsteff.g, slope * drive.d, slope * drive.b);
    }
    }
}

B3charges BSIM3v32capMod3(const BSIM3v32eval& e, const DevDual& vbseffCV, const DevDual& vgsteff, const DevDual& abulkCV)
{
    const BSIM3v32sizeParams* s = e.s;
    const double cox = e.model->cox;
    const double vtm = e.model->vtm;
    const DevDual vds = DevDual::variable(e.Vds, 1);
    const double coxWL = cox * s->weffCV * s->leffCV;
    const B3partition part = B3partitionOf(e.model->xpart);
    // Accumulation and depletion, under the accumulation centroid.
    const DevDual vfbeff = B3flatBand(e, e.vfbzb, vbseffCV);
    DevDual coxWLcen = B3centroidCapacitance(cox, coxWL, B3accumulationCentroid(e, vbseffCV));
    const DevDual qac0 = coxWLcen * (vfbeff - e.vfbzb);
    const DevDual qsub0 = B3depletionCharge(e, coxWLcen, vfbeff, vbseffCV, vgsteff);
    // The quantum shift of the surface potential.
    const double denomi = s->k1ox <= 0.0 ? 0.25 * s->moin * vtm : s->moin * vtm * s->k1ox * s->k1ox;
    const double phiTerm = s->k1ox <= 0.0 ? 0.5 * s->sqrtPhi : s->k1ox * s->sqrtPhi;
    const DevDual deltaPhi = vtm * DEVdualLog(1.0 + (2.0 * phiTerm + vgsteff) * vgsteff / denomi);
    // Inversion, under the inversion centroid.
    coxWLcen = B3centroidCapacitance(cox, coxWL, BSIM3v32inversionCentroid(e, vgsteff));
    const DevDual vgDP = vgsteff - deltaPhi;
    const DevDual vdsatCV = vgDP / abulkCV;
    const DevDual v4 = vdsatCV - vds - 0.02;
    DevDual vdseffCV = vdsatCV - 0.5 * (v4 + DEVdualSqrt(v4 * v4 + 0.08 * vdsatCV));
    if (vds.v == 0.0 && e.rules.zeroVdseffAtZeroVds)
        vdseffCV = DevDual(0.0, 0.0, vdseffCV.d, 0.0);
    const DevDual t1 = abulkCV * vdseffCV;
    const DevDual t2 = 12.0 * (vgDP - 0.5 * t1 + 1.0e-20);
    const DevDual t3 = t1 / t2;
    const DevDual qinoi = coxWLcen * (vgDP - t1 * (0.5 - t3));
    B3charges q;
    q.qbulk = coxWLcen * (1.0 - abulkCV) * (0.5 * vdseffCV - t3 * vdseffCV);
    const DevDual qsrc = part == B3partition::Half ? -0.5 * qinoi : B3sourceCharge(part, coxWLcen, vgDP, t1, t2);
    q.qgate = qinoi + qac0 + qsub0 - q.qbulk;
    q.qbulk = q.qbulk - (qac0 + qsub0);
    q.qdrn = -(q.qgate + q.qbulk + qsrc);
    q.qinv = -qinoi.v;
    return q;
}

// The flat band of capMod 1 and 2: the instance's at zero bias, fixed
// (32, 322 to 324); for an unknown version text (0) Vth - phi - k1ox
// sqrtPhis, with its drain and bulk derivatives.
B3charges BSIM3v32capMod12(const BSIM3v32eval& e, const B3chargeDrive& d)
{
    const bool capMod1 = e.capMod == 1;
    switch (e.model->versionCode) {
    case 0: {
        const DevDual vfb = e.Vth - e.s->phi - e.s->k1ox * e.sqrtPhis;
        return capMod1 ? B3capMod1(e, vfb, d.vbseffCV, d.vgsteff, d.abulkCV)
                       : B3capMod2(e, vfb, d.vbseffCV, d.vgsteff, d.abulkCV);
    }
    default: // 32, 322, 323, 324
        return capMod1 ? B3capMod1(e, e.vfbzb, d.vbseffCV, d.vgsteff, d.abulkCV)
                       : B3capMod2(e, e.vfbzb, d.vbseffCV, d.vgsteff, d.abulkCV);
    }
}

B3charges BSIM3v32chargeModel(const BSIM3v32eval& e)
{
    if (e.capMod == 0)
        return B3capMod0(e);
    const B3chargeDrive d = B3chargeDriveOf(e);
    if (e.capMod == 3)
        return BSIM3v32capMod3(e, d.vbseffCV, d.vgsteff, d.abulkCV);
    return BSIM3v32capMod12(e, d);
}

} // namespace

void BSIM3v32intrinsicCharges(BSIM3v32eval& e)
{
    if (e.model->xpart < 0.0 || !e.chargeNeeded) {
        B3noIntrinsicCharges(e);
        return;
    }
    B3storeCharges(e, BSIM3v32chargeModel(e));
}
