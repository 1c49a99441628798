// The BSIM3 version 3.0 drain and substrate currents at the oriented Vgs,
// Vds, Vbs (the n-channel form; drain and source exchanged when vds < 0).
// Every quantity is a DevDual in (Vgs, Vds, Vbs), so gm, gds, gmbs and the
// substrate conductances are the exact derivatives of the formulas, the
// bulk ones through Vbseff. The version's clamps are hard: a clamped value
// is a constant (Abulk >= 0.01, Lambda <= 1, n >= 1, Weff >= 1e-8, the
// 1e-10 floors of the dvt2 factors, Rds >= 0), and Vbseff is not held
// above Vbs.
//
//   Vbseff   smooth body bias above vbsc
//   Vth      threshold: body effect, short and narrow channel (dvt*),
//            lateral doping (nlx), temperature (kt*), DIBL (eta0, etab)
//   Vgsteff  the gate drive, smooth from subthreshold to strong inversion,
//            after the poly-gate depletion (ngate)
//   Abulk    bulk charge factor; ueff the mobility of mobMod 1, 2 or other
//   Vdsat, Vdseff  saturation voltage and the smooth effective drain voltage
//   Ids = Idl (1 + diffVds / Va) (1 + diffVds / VASCBE);
//   Isub = alpha0 / leff diffVds exp(-beta0 / diffVds) Idsa.
#include "devices/bsim3/bsim3v0/bsim3v0_eval.h"
#include "devices/bsim3/common/b3_constants.h"

#include <cmath>

namespace {

// t (1 + 2 t) with t = e^x, t = MIN_EXP at or below the threshold.
DevDual BSIM3v0shortChannel(const DevDual& x)
{
    const DevDual t = x.v > -B3_EXP_THRESHOLD ? DEVdualExp(x) : DevDual(B3_MIN_EXP);
    return t * (1.0 + 2.0 * t);
}

// max(x, floor) as a constant when clamped.
DevDual BSIM3v0atLeast(const DevDual& x, double floor)
{
    return x.v < floor ? DevDual(floor) : x;
}

// Step 7.2: the depletion quantities Phis, sqrtPhis, Xdep from Vbseff.
void BSIM3v0surface(const BSIM3v0sizeParams* s, const DevDual& vbseff, DevDual* phis, DevDual* sqrtPhis, DevDual* xdep)
{
    if (vbseff.v > 0.0) {
        *phis = s->phi * s->phi / (s->phi + vbseff);
        *sqrtPhis = s->phis3 / (s->phi + 0.5 * vbseff);
    } else {
        *phis = s->phi - vbseff;
        *sqrtPhis = DEVdualSqrt(*phis);
    }
    *xdep = s->Xdep0 * *sqrtPhis / s->sqrtPhi;
}

// Step 7.3: the threshold voltage; Theta0 for the swing.
DevDual BSIM3v0threshold(BSIM3v0eval& e, const DevDual& vbseff, const DevDual& sqrtPhis, const DevDual& xdep,
    const DevDual& vds, DevDual* theta0)
{
    const BSIM3v0model* m = e.model;
    const BSIM3v0sizeParams* s = e.s;
    const DevDual t3 = DEVdualSqrt(xdep);
    const DevDual lt1 = m->factor1 * t3 * BSIM3v0atLeast(1.0 + s->dvt2 * vbseff, 1.0e-10);
    const DevDual ltw = m->factor1 * t3 * BSIM3v0atLeast(1.0 + s->dvt2w * vbseff, 1.0e-10);
    *theta0 = BSIM3v0shortChannel(-0.5 * s->dvt1 * s->leff / lt1);
    const DevDual thetavth = s->dvt0 * *theta0;
    e.here->thetavth = thetavth.v;
    const double v0 = s->vbi - s->phi;
    const DevDual deltVth = thetavth * v0;
    const DevDual narrow = s->dvt0w * BSIM3v0shortChannel(-0.5 * s->dvt1w * s->weff * s->leff / ltw) * v0;
    const double tempRatio = e.circuit->temp / m->tnom - 1.0;
    const double lateral = s->k1 * (std::sqrt(1.0 + s->nlx / s->leff) - 1.0) * s->sqrtPhi;
    return e.t * s->vth0 - s->k1 * s->sqrtPhi + s->k1 * sqrtPhis - s->k2 * vbseff - deltVth - narrow
        + (s->k3 + s->k3b * vbseff) * m->tox * s->phi / (s->weff + s->w0) + lateral
        + (s->kt1 + s->kt1l / s->leff + s->kt2 * vbseff) * tempRatio
        - (s->eta0 + s->etab * vbseff) * s->theta0vb0 * vds;
}

// Step 7.5: the gate voltage after the poly-gate depletion (ngate given).
DevDual BSIM3v0polyDepletion(const BSIM3v0eval& e, const DevDual& vgs)
{
    const BSIM3v0sizeParams* s = e.s;
    if (!B3given<B3_V30, &B3model::ngate>(e.model) || !(vgs.v > s->vfb + s->phi))
        return vgs;
    const double cox = e.model->cox;
    const double t1 = 1.6597727086e-23 * s->ngate / (cox * cox);
    const DevDual t4 = DEVdualSqrt(1.0 + 2.0 * (vgs - s->vfb - s->phi) / t1);
    const DevDual t2 = t1 * (t4 - 1.0);
    const DevDual t3 = 0.5 * t2 * t2 / t1;
    if (t3.v < 1.12)
        return s->vfb + s->phi + t2;
    return vgs - 1.12;
}

// Step 7.6: the effective gate drive.
DevDual BSIM3v0gateDrive(BSIM3v0eval& e, const DevDual& vgst, const DevDual& n)
{
    const BSIM3v0sizeParams* s = e.s;
    const double vtm = e.model->vtm;
    const DevDual t10 = 2.0 * n * vtm;
    const DevDual vgstNVt = vgst / t10;
    e.VgstNVt = vgstNVt.v;
    DevDual vgsteff;
    if (vgstNVt.v > B3_EXP_THRESHOLD)
        vgsteff = vgst;
    else if (vgstNVt.v < -B3_EXP_THRESHOLD)
        vgsteff = t10 * B3_MIN_EXP;
    else
        vgsteff = t10 * DEVdualLog(1.0 + DEVdualExp(vgstNVt));
    const DevDual t1 = (2.0 * s->voff - vgst) / t10;
    const DevDual coupling = 2.0 * n * e.model->cox / s->cdep0;
    DevDual t3 = 1.0;
    if (t1.v > B3_EXP_THRESHOLD)
        t3 = 1.0 + coupling * B3_MAX_EXP;
    else if (t1.v >= -B3_EXP_THRESHOLD)
        t3 = 1.0 + coupling * DEVdualExp(t1);
    return vgsteff / t3;
}

// Step 7.9: the effective mobility.
DevDual BSIM3v0mobility(const BSIM3v0eval& e, const DevDual& vgsteff, const DevDual& vth, const DevDual& vbseff)
{
    const BSIM3v0sizeParams* s = e.s;
    const double tox = e.model->tox;
    DevDual d;
    if (e.model->mobMod == 1) {
        const DevDual t = (vgsteff + 2.0 * vth) / tox;
        d = t * (s->ua + s->uc * vbseff + s->ub * t);
    } else if (e.model->mobMod == 2) {
        const DevDual t = vgsteff / tox;
        d = t * (s->ua + s->uc * vbseff + s->ub * t);
    } else {
        const DevDual t = (vgsteff + 2.0 * vth) / tox;
        d = (s->ua * t + s->ub * t * t) * (1.0 + s->uc * vbseff);
    }
    return s->u0temp / (1.0 + d);
}

// The quantities of the saturation and output-resistance steps.
struct BSIM3v0channel {
    DevDual vgsteff, abulk, ueff, rds, wvcoxRds, esatL, lambda, vgst2Vtm, vdsat;
};

// Step 7.11.
DevDual BSIM3v0saturation(const BSIM3v0channel& c)
{
    if (c.rds.v == 0.0 && c.lambda.v == 1.0)
        return c.esatL * c.vgst2Vtm / (c.abulk * c.esatL + c.vgst2Vtm);
    const DevDual t0 = 2.0 * c.abulk * (c.abulk * c.wvcoxRds - 1.0 + 1.0 / c.lambda);
    const DevDual t1
        = c.vgst2Vtm * (2.0 / c.lambda - 1.0) + c.abulk * c.esatL + 3.0 * c.abulk * c.vgst2Vtm * c.wvcoxRds;
    const DevDual t2 = c.vgst2Vtm * (c.esatL + 2.0 * c.vgst2Vtm * c.wvcoxRds);
    return (t1 - DEVdualSqrt(t1 * t1 - 2.0 * t0 * t2)) / t0;
}

// Step 7.13: the Early voltage Va.
DevDual BSIM3v0earlyVoltage(
    const BSIM3v0sizeParams* s, const BSIM3v0channel& c, const DevDual& diffVds, const DevDual& vbseff)
{
    const DevDual vasat
        = (c.esatL + c.vdsat + 2.0 * c.wvcoxRds * c.vgsteff * (1.0 - 0.5 * c.abulk * c.vdsat / c.vgst2Vtm))
        / (2.0 / c.lambda - 1.0 + c.abulk * c.wvcoxRds);
    DevDual vaclm = B3_MAX_EXP;
    if (s->pclm > 0.0)
        vaclm = (c.abulk + c.vgsteff / c.esatL) * s->leff * diffVds / (s->pclm * c.abulk * s->litl);
    DevDual vadibl = B3_MAX_EXP;
    if (s->thetaRout > 0.0) {
        const DevDual t8 = c.abulk * c.vdsat;
        vadibl = (c.vgst2Vtm - c.vgst2Vtm * t8 / (t8 + c.vgst2Vtm)) / (s->thetaRout * (1.0 + s->pdiblcb * vbseff));
    }
    return vasat + (1.0 + s->pvag * c.vgsteff / c.esatL) * vaclm * vadibl / (vaclm + vadibl);
}

// Step 7.13: the substrate-current-induced body-effect voltage.
DevDual BSIM3v0scbeVoltage(const BSIM3v0sizeParams* s, const DevDual& diffVds)
{
    if (diffVds.v != 0.0) {
        const DevDual t0 = s->pscbe1 * s->litl / diffVds;
        if (t0.v > 0.0 && t0.v < B3_EXP_THRESHOLD)
            return s->leff * DEVdualExp(t0) / s->pscbe2;
    }
    return B3_MAX_EXP * s->leff / s->pscbe2;
}

// Step 7.15.
DevDual BSIM3v0substrate(const BSIM3v0sizeParams* s, const DevDual& diffVds, const DevDual& idsa)
{
    if (!(s->alpha0 > 0.0 && s->beta0 > 0.0) || !(diffVds.v > 0.0))
        return 0.0;
    const double t2 = s->alpha0 / s->leff;
    const DevDual arg = -s->beta0 / diffVds;
    const DevDual f = arg.v > -B3_EXP_THRESHOLD ? t2 * diffVds * DEVdualExp(arg) : t2 * diffVds * B3_MIN_EXP;
    return f * idsa;
}

} // namespace

void BSIM3v0drainCurrent(BSIM3v0eval& e, double vgsValue, double vdsValue, double vbsValue)
{
    const BSIM3v0model* m = e.model;
    const BSIM3v0sizeParams* s = e.s;
    BSIM3v0instance* here = e.here;
    const double vtm = m->vtm;
    const DevDual vgs = DevDual::variable(vgsValue, 0);
    const DevDual vds = DevDual::variable(vdsValue, 1);
    const DevDual vbs = DevDual::variable(vbsValue, 2);

    // Steps 7.1 and 7.2.
    const DevDual t0 = vbs - s->vbsc - 0.001;
    const DevDual vbseff = s->vbsc + 0.5 * (t0 + DEVdualSqrt(t0 * t0 - 0.004 * s->vbsc));
    DevDual phis, sqrtPhis, xdep;
    BSIM3v0surface(s, vbseff, &phis, &sqrtPhis, &xdep);

    // Steps 7.3 and 7.4.
    DevDual theta0;
    const DevDual vth = BSIM3v0threshold(e, vbseff, sqrtPhis, xdep, vds, &theta0);
    here->von = vth.v;
    const DevDual n = BSIM3v0atLeast(1.0
            + (s->nfactor * B3_EPSSI / xdep + (s->cdsc + s->cdscb * vbseff + s->cdscd * vds) * theta0 + s->cit)
                / m->cox,
        1.0);

    // Steps 7.5 to 7.8.
    const DevDual vgsEff = BSIM3v0polyDepletion(e, vgs);
    const DevDual vgst = vgsEff - vth;
    BSIM3v0channel c;
    c.vgsteff = BSIM3v0gateDrive(e, vgst, n);
    const DevDual t9 = sqrtPhis - s->sqrtPhi;
    const DevDual weff = BSIM3v0atLeast(s->weff - 2.0 * (s->dwg * c.vgsteff + s->dwb * t9), 1.0e-8);
    c.rds = s->rds0 * (1.0 + s->prwg * c.vgsteff + s->prwb * t9);
    if (!(c.rds.v > 0.0))
        c.rds = 0.0;
    c.wvcoxRds = weff * s->vsattemp * m->cox * c.rds;
    const DevDual ketaFactor = 1.0 / (1.0 + s->keta * vbseff);
    const DevDual half = 0.5 * s->k1 / sqrtPhis;
    const DevDual t5 = s->leff / (s->leff + 2.0 * DEVdualSqrt(s->xj * xdep));
    const DevDual abulk0 = BSIM3v0atLeast(ketaFactor * (1.0 + half * (s->a0 * t5 + s->b0 / (s->weff + s->b1))), 0.01);
    const DevDual dAbulkDvg = -ketaFactor * half * s->ags * s->a0 * t5 * t5 * t5;
    c.abulk = BSIM3v0atLeast(abulk0 + dAbulkDvg * c.vgsteff, 0.01);

    // Steps 7.9 and 7.10.
    c.ueff = BSIM3v0mobility(e, c.vgsteff, vth, vbseff);
    here->ueff = c.ueff.v;
    c.esatL = 2.0 * s->vsattemp / c.ueff * s->leff;
    c.lambda = s->a1 * c.vgsteff + s->a2;
    if (c.lambda.v > 1.0)
        c.lambda = 1.0;
    c.vgst2Vtm = c.vgsteff + 2.0 * vtm;

    // Steps 7.11 to 7.13.
    c.vdsat = BSIM3v0saturation(c);
    here->vdsat = c.vdsat.v;
    const DevDual d1 = c.vdsat - vds - s->delta;
    const DevDual vdseff = c.vdsat - 0.5 * (d1 + DEVdualSqrt(d1 * d1 + 4.0 * s->delta * c.vdsat));
    const DevDual diffVds = vds - vdseff;
    const DevDual va = BSIM3v0earlyVoltage(s, c, diffVds, vbseff);
    const DevDual vascbe = BSIM3v0scbeVoltage(s, diffVds);

    // Steps 7.14 and 7.15.
    const DevDual beta = c.ueff * m->cox * weff / s->leff;
    const DevDual fgche1 = c.vgsteff * (1.0 - 0.5 * c.abulk * vdseff / c.vgst2Vtm);
    const DevDual fgche2 = 1.0 + vdseff / c.esatL;
    const DevDual gche = beta * fgche1 / fgche2;
    const DevDual idl = gche * vdseff / (1.0 + gche * c.rds);
    const DevDual idsa = idl * (1.0 + diffVds / va);
    const DevDual ids = idsa * (1.0 + diffVds / vascbe);
    const DevDual isub = BSIM3v0substrate(s, diffVds, idsa);

    // Step 7.16: the substrate current linearised about Vbseff.
    e.cdrain = ids.v;
    here->gm = ids.g;
    here->gds = ids.d;
    here->gmbs = ids.b;
    here->gbgs = isub.g;
    here->gbds = isub.d;
    here->gbbs = isub.b;
    here->csub = isub.v - (isub.g * vgsValue + isub.d * vdsValue + isub.b * vbseff.v);
    here->qinv = -weff.v * m->cox * s->leff * fgche1.v;

    // For the charge models.
    e.Vds = vdsValue;
    e.Vbs = vbsValue;
    e.Vgs_eff = vgsEff;
    e.Vbseff = vbseff;
    e.Phis = phis;
    e.sqrtPhis = sqrtPhis;
    e.Vth = vth;
    e.n = n;
    e.Vgst = vgst;
    e.Vgsteff = c.vgsteff;
    e.Abulk0 = abulk0;
}
