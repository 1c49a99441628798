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
B3Dual BSIM3v32inversionCentroid(const BSIM3v32eval& e, const B3Dual& vgsteff)
{
    const double tox = e.model->tox;
    const B3Dual t3 = 4.0 * (e.Vth - e.vfbzb - e.s->phi);
    const B3Dual tc = t3.v >= 0.0 ? (vgsteff + t3) / (2.0 * tox) : (vgsteff + 1.0e-20) / (2.0 * tox);
    const B3Dual tcen = 1.9e-9 / (1.0 + B3exp(0.7 * B3log(tc)));
    switch (e.model->versionCode) {
    case 322:
    case 323:
    case 324:
        return tcen;
    default: { // 32 and 0
        // dTcen/dT0 at T0, over 2tox: dTcen/dVgsteffCV.
        const B3Dual t0 = B3Dual::variable(tc.v, 0);
        const double slope = (1.9e-9 / (1.0 + B3exp(0.7 * B3log(t0)))).g / (2.0 * tox);
        const B3Dual drive = 4.0 * e.Vth + vgsteff;
        return B3Dual(tcen.v, slope * vgsteff.g, slope * drive.d, slope * drive.b);
    }
    }
}

B3charges BSIM3v32capMod3(const BSIM3v32eval& e, const B3Dual& vbseffCV, const B3Dual& vgsteff, const B3Dual& abulkCV)
{
    const BSIM3v32sizeParams* s = e.s;
    const double cox = e.model->cox;
    const double vtm = e.model->vtm;
    const B3Dual vds = B3Dual::variable(e.Vds, 1);
    const double coxWL = cox * s->weffCV * s->leffCV;
    const B3partition part = B3partitionOf(e.model->xpart);
    // Accumulation and depletion, under the accumulation centroid.
    const B3Dual vfbeff = B3flatBand(e, e.vfbzb, vbseffCV);
    B3Dual coxWLcen = B3centroidCapacitance(cox, coxWL, B3accumulationCentroid(e, vbseffCV));
    const B3Dual qac0 = coxWLcen * (vfbeff - e.vfbzb);
    const B3Dual qsub0 = B3depletionCharge(e, coxWLcen, vfbeff, vbseffCV, vgsteff);
    // The quantum shift of the surface potential.
    const double denomi = s->k1ox <= 0.0 ? 0.25 * s->moin * vtm : s->moin * vtm * s->k1ox * s->k1ox;
    const double phiTerm = s->k1ox <= 0.0 ? 0.5 * s->sqrtPhi : s->k1ox * s->sqrtPhi;
    const B3Dual deltaPhi = vtm * B3log(1.0 + (2.0 * phiTerm + vgsteff) * vgsteff / denomi);
    // Inversion, under the inversion centroid.
    coxWLcen = B3centroidCapacitance(cox, coxWL, BSIM3v32inversionCentroid(e, vgsteff));
    const B3Dual vgDP = vgsteff - deltaPhi;
    const B3Dual vdsatCV = vgDP / abulkCV;
    const B3Dual v4 = vdsatCV - vds - 0.02;
    B3Dual vdseffCV = vdsatCV - 0.5 * (v4 + B3sqrt(v4 * v4 + 0.08 * vdsatCV));
    if (vds.v == 0.0 && e.rules.zeroVdseffAtZeroVds)
        vdseffCV = B3Dual(0.0, 0.0, vdseffCV.d, 0.0);
    const B3Dual t1 = abulkCV * vdseffCV;
    const B3Dual t2 = 12.0 * (vgDP - 0.5 * t1 + 1.0e-20);
    const B3Dual t3 = t1 / t2;
    const B3Dual qinoi = coxWLcen * (vgDP - t1 * (0.5 - t3));
    B3charges q;
    q.qbulk = coxWLcen * (1.0 - abulkCV) * (0.5 * vdseffCV - t3 * vdseffCV);
    const B3Dual qsrc = part == B3partition::Half ? -0.5 * qinoi : B3sourceCharge(part, coxWLcen, vgDP, t1, t2);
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
        const B3Dual vfb = e.Vth - e.s->phi - e.s->k1ox * e.sqrtPhis;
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
