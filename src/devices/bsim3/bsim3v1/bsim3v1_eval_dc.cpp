// The BSIM3v1 drain and substrate currents at the oriented Vgs, Vds, Vbs
// (the n-channel form; drain and source exchanged when vds < 0). Every
// quantity is a DevDual, so gm, gds, gmbs and the substrate conductances are
// the exact derivatives of the formulas; the clamps that replace a value
// only (Vbseff below Vbs, Vdseff above Vds) keep the smooth derivatives,
// and the floors of the short-channel exponentials are constants.
//
//   Vbseff   smooth body bias above vbsc
//   Vth      threshold: body effect, short and narrow channel (dvt*),
//            lateral doping (nlx), temperature (kt*), DIBL (eta0, etab)
//   Vgsteff  the gate drive, smooth from subthreshold to strong inversion,
//            after the poly-gate depletion (ngate)
//   Abulk    bulk charge factor; ueff the mobility of mobMod 1, 2 or 3
//   Vdsat, Vdseff  saturation voltage and its smooth effective drain voltage
//   Ids = Idl (1 + diffVds / Va) (1 + diffVds / VASCBE)
//   Isub = alpha0 / leff diffVds exp(-beta0 / diffVds) Idsa, stored
//            linearised about Vbseff.
#include "devices/bsim3/bsim3v1/bsim3v1_eval.h"
#include "devices/bsim3/common/b3_constants.h"

#include <cmath>

namespace {

// e^x (1 + 2 e^x), or its floor.
DevDual BSIM3v1shortChannel(const DevDual& x)
{
    if (x.v > -B3_EXP_THRESHOLD) {
        const DevDual e = DEVdualExp(x);
        return e * (1.0 + 2.0 * e);
    }
    return B3_THETA_FLOOR;
}

// 1 + x, smoothly kept above 0.5 below x = -0.5 (the dvt2 and n forms).
DevDual BSIM3v1onePlusHalf(const DevDual& x)
{
    if (x.v >= -0.5)
        return 1.0 + x;
    return (1.0 + 3.0 * x) / (3.0 + 8.0 * x);
}

// Step 10: Phis, sqrtPhis and Xdep from Vbseff.
void BSIM3v1surface(const BSIM3v1sizeParams* s, const DevDual& vbseff, DevDual* phis, DevDual* sqrtPhis, DevDual* xdep)
{
    if (vbseff.v > 0.0) {
        *phis = s->phi * (s->phi / (s->phi + vbseff));
        *sqrtPhis = s->phis3 / (s->phi + 0.5 * vbseff);
    } else {
        *phis = s->phi - vbseff;
        *sqrtPhis = DEVdualSqrt(*phis);
    }
    *xdep = s->Xdep0 * *sqrtPhis / s->sqrtPhi;
}

// Step 11: the threshold voltage; Theta0 for the swing.
DevDual BSIM3v1threshold(BSIM3v1eval& e, const DevDual& vbseff, const DevDual& sqrtPhis, const DevDual& xdep,
    const DevDual& vds, DevDual* theta0)
{
    const BSIM3v1model* m = e.model;
    const BSIM3v1sizeParams* s = e.s;
    const DevDual t3 = DEVdualSqrt(xdep);
    const double v0 = s->vbi - s->phi;
    const DevDual lt1 = m->factor1 * t3 * BSIM3v1onePlusHalf(s->dvt2 * vbseff);
    const DevDual ltw = m->factor1 * t3 * BSIM3v1onePlusHalf(s->dvt2w * vbseff);
    *theta0 = BSIM3v1shortChannel(-0.5 * s->dvt1 * s->leff / lt1);
    const DevDual thetavth = s->dvt0 * *theta0;
    e.here->thetavth = thetavth.v;
    const DevDual deltVth = thetavth * v0;
    const DevDual narrow = s->dvt0w * BSIM3v1shortChannel(-0.5 * s->dvt1w * s->weff * s->leff / ltw) * v0;
    const double tempRatio = e.circuit->temp / m->tnom - 1.0;
    const double lateral = std::sqrt(1.0 + s->nlx / s->leff);
    const DevDual temperature
        = s->k1 * (lateral - 1.0) * s->sqrtPhi + (s->kt1 + s->kt1l / s->leff + s->kt2 * vbseff) * tempRatio;
    const double tmp2 = m->tox * s->phi / (s->weff + s->w0);
    DevDual eta = s->eta0 + s->etab * vbseff;
    if (eta.v < 1.0e-4)
        eta = (2.0e-4 - eta) / (3.0 - 2.0e4 * eta);
    const DevDual diblShift = eta * s->theta0vb0 * vds;
    return e.t * s->vth0 - s->k1 * s->sqrtPhi + s->k1 * sqrtPhis - s->k2 * vbseff - deltVth - narrow
        + (s->k3 + s->k3b * vbseff) * tmp2 + temperature - diblShift;
}

// Step 13: the gate voltage after the poly-gate depletion.
DevDual BSIM3v1polyDepletion(const BSIM3v1eval& e, const DevDual& vgs)
{
    const BSIM3v1sizeParams* s = e.s;
    const double cox = e.model->cox;
    if (!(s->ngate > 1.0e18 && s->ngate < 1.0e25 && vgs.v > s->vfb + s->phi))
        return vgs;
    const double t1 = 1.6597727086e-23 * s->ngate / (cox * cox);
    const DevDual t4 = DEVdualSqrt(1.0 + 2.0 * (vgs - s->vfb - s->phi) / t1);
    const DevDual t2 = t1 * (t4 - 1.0);
    const DevDual t3 = 0.5 * t2 * t2 / t1;
    const DevDual t7 = 1.12 - t3 - 0.05;
    const DevDual t6 = DEVdualSqrt(t7 * t7 + 0.224);
    const DevDual t5 = 1.12 - 0.5 * (t7 + t6);
    return vgs - t5;
}

// Step 14: the effective gate drive.
DevDual BSIM3v1gateDrive(const BSIM3v1eval& e, const DevDual& vgst, const DevDual& n, double* vgstNVtOut)
{
    const BSIM3v1sizeParams* s = e.s;
    const double vtm = e.model->vtm;
    const double cox = e.model->cox;
    const DevDual t10 = 2.0 * n * vtm;
    const DevDual vgstNVt = vgst / t10;
    *vgstNVtOut = vgstNVt.v;
    const DevDual expArg = (2.0 * s->voff - vgst) / t10;
    if (vgstNVt.v > B3_EXP_THRESHOLD)
        return vgst;
    if (expArg.v > B3_EXP_THRESHOLD)
        return vtm * s->cdep0 / cox * DEVdualExp((vgst - s->voff) / (n * vtm));
    const DevDual t1 = t10 * DEVdualLog(1.0 + DEVdualExp(vgstNVt));
    const DevDual t2 = -cox / (vtm * s->cdep0) * DEVdualExp(expArg);
    return t1 / (1.0 - t10 * t2);
}

// The smooth floor of the bulk charge factors at 0.1.
DevDual BSIM3v1abulkFloor(const DevDual& a)
{
    if (a.v < 0.1)
        return (0.2 - a) / (3.0 - 20.0 * a);
    return a;
}

// Step 17: the effective mobility.
DevDual BSIM3v1mobility(const BSIM3v1eval& e, const DevDual& vgsteff, const DevDual& vth, const DevDual& vbseff)
{
    const BSIM3v1sizeParams* s = e.s;
    const double tox = e.model->tox;
    DevDual t5;
    if (e.model->mobMod == 1) {
        const DevDual t3 = (vgsteff + 2.0 * vth) / tox;
        t5 = t3 * (s->ua + s->uc * vbseff + s->ub * t3);
    } else if (e.model->mobMod == 2) {
        t5 = vgsteff / tox * (s->ua + s->uc * vbseff + s->ub * vgsteff / tox);
    } else {
        const DevDual t3 = (vgsteff + 2.0 * vth) / tox;
        t5 = t3 * (s->ua + s->ub * t3) * (1.0 + s->uc * vbseff);
    }
    const DevDual denomi = t5.v >= -0.8 ? 1.0 + t5 : (0.6 + t5) / (7.0 + 10.0 * t5);
    return s->u0temp / denomi;
}

// Step 18, Lambda.
DevDual BSIM3v1lambda(const BSIM3v1sizeParams* s, const DevDual& vgsteff)
{
    if (s->a1 == 0.0)
        return s->a2;
    if (s->a1 > 0.0) {
        const double t0 = 1.0 - s->a2;
        const DevDual t1 = t0 - s->a1 * vgsteff - 0.0001;
        const DevDual t2 = DEVdualSqrt(t1 * t1 + 0.0004 * t0);
        return s->a2 + t0 - 0.5 * (t1 + t2);
    }
    const DevDual t1 = s->a2 + s->a1 * vgsteff - 0.0001;
    const DevDual t2 = DEVdualSqrt(t1 * t1 + 0.0004 * s->a2);
    return 0.5 * (t1 + t2);
}

// The quantities of the saturation and output-resistance steps.
struct BSIM3v1channel {
    DevDual vgsteff, abulk, ueff, rds, wvcoxRds, esatL, lambda, vgst2Vtm, vdsat;
};

// Step 18, Vdsat.
DevDual BSIM3v1saturation(const BSIM3v1channel& c)
{
    if (c.rds.v == 0.0 && c.lambda.v == 1.0)
        return c.esatL * c.vgst2Vtm / (c.abulk * c.esatL + c.vgst2Vtm);
    const DevDual t9 = c.abulk * c.wvcoxRds;
    const DevDual t0 = 2.0 * c.abulk * (t9 - 1.0 + 1.0 / c.lambda);
    const DevDual t1 = c.vgst2Vtm * (2.0 / c.lambda - 1.0) + c.abulk * c.esatL + 3.0 * c.vgst2Vtm * t9;
    const DevDual t2 = c.vgst2Vtm * (c.esatL + 2.0 * c.vgst2Vtm * c.wvcoxRds);
    return (t1 - DEVdualSqrt(t1 * t1 - 2.0 * t0 * t2)) / t0;
}

// Steps 20 and 21: the Early voltage Va.
DevDual BSIM3v1earlyVoltage(
    const BSIM3v1eval& e, const BSIM3v1channel& c, const DevDual& diffVds, const DevDual& vbseff)
{
    const BSIM3v1sizeParams* s = e.s;
    DevDual vaclm = B3_MAX_EXP;
    if (s->pclm > 0.0 && diffVds.v > 1.0e-10)
        vaclm = s->leff * (c.abulk + c.vgsteff / c.esatL) * diffVds / (s->pclm * c.abulk * s->litl);
    DevDual vadibl = B3_MAX_EXP;
    if (s->thetaRout > 0.0) {
        const DevDual t8 = c.abulk * c.vdsat;
        vadibl = (c.vgst2Vtm - c.vgst2Vtm * t8 / (c.vgst2Vtm + t8)) / s->thetaRout;
        const DevDual t7 = s->pdiblcb * vbseff;
        if (t7.v >= -0.9)
            vadibl = vadibl / (1.0 + t7);
        else
            vadibl = vadibl * ((17.0 + 20.0 * t7) / (0.8 + t7));
    }
    const DevDual t9 = s->pvag / c.esatL * c.vgsteff;
    const DevDual t0 = t9.v > -0.9 ? 1.0 + t9 : (0.8 + t9) / (17.0 + 20.0 * t9);
    const DevDual tmp4 = 1.0 - 0.5 * c.abulk * c.vdsat / c.vgst2Vtm;
    const DevDual vasat
        = (c.esatL + c.vdsat + 2.0 * c.wvcoxRds * c.vgsteff * tmp4) / (2.0 / c.lambda - 1.0 + c.wvcoxRds * c.abulk);
    return vasat + t0 * (vaclm * vadibl / (vaclm + vadibl));
}

// Step 21, VASCBE.
DevDual BSIM3v1scbeVoltage(const BSIM3v1sizeParams* s, const DevDual& diffVds)
{
    if (!(s->pscbe2 > 0.0))
        return B3_MAX_EXP;
    if (diffVds.v > s->pscbe1 * s->litl / B3_EXP_THRESHOLD)
        return s->leff * DEVdualExp(s->pscbe1 * s->litl / diffVds) / s->pscbe2;
    return B3_MAX_EXP * s->leff / s->pscbe2;
}

// Step 23.
DevDual BSIM3v1substrate(const BSIM3v1sizeParams* s, const DevDual& diffVds, const DevDual& idsa)
{
    if (!(s->alpha0 > 0.0 && s->beta0 > 0.0))
        return 0.0;
    const double t2 = s->alpha0 / s->leff;
    const DevDual t1 = diffVds.v > s->beta0 / B3_EXP_THRESHOLD ? t2 * diffVds * DEVdualExp(-s->beta0 / diffVds)
                                                               : t2 * B3_MIN_EXP * diffVds;
    return t1 * idsa;
}

} // namespace

void BSIM3v1drainCurrent(BSIM3v1eval& e, double vgsValue, double vdsValue, double vbsValue)
{
    const BSIM3v1model* m = e.model;
    const BSIM3v1sizeParams* s = e.s;
    BSIM3v0instance* v = e.here;
    const double vtm = m->vtm;
    const DevDual vgs = DevDual::variable(vgsValue, 0);
    const DevDual vds = DevDual::variable(vdsValue, 1);
    const DevDual vbs = DevDual::variable(vbsValue, 2);

    // Steps 9 and 10.
    const DevDual t0 = vbs - s->vbsc - 0.001;
    DevDual vbseff = s->vbsc + 0.5 * (t0 + DEVdualSqrt(t0 * t0 - 0.004 * s->vbsc));
    if (vbseff.v < vbs.v)
        vbseff.v = vbs.v;
    DevDual phis, sqrtPhis, xdep;
    BSIM3v1surface(s, vbseff, &phis, &sqrtPhis, &xdep);

    // Steps 11 and 12.
    DevDual theta0;
    const DevDual vth = BSIM3v1threshold(e, vbseff, sqrtPhis, xdep, vds, &theta0);
    v->von = vth.v;
    const DevDual tmp4
        = (s->nfactor * B3_EPSSI / xdep + (s->cdsc + s->cdscb * vbseff + s->cdscd * vds) * theta0 + s->cit) / m->cox;
    const DevDual n = BSIM3v1onePlusHalf(tmp4);

    // Steps 13 and 14.
    const DevDual vgsEff = BSIM3v1polyDepletion(e, vgs);
    const DevDual vgst = vgsEff - vth;
    BSIM3v1channel c;
    c.vgsteff = BSIM3v1gateDrive(e, vgst, n, &e.VgstNVt);

    // Steps 15 and 16.
    const DevDual t9 = sqrtPhis - s->sqrtPhi;
    DevDual weff = s->weff - 2.0 * (s->dwg * c.vgsteff + s->dwb * t9);
    if (weff.v < 2.0e-8)
        weff = 2.0e-8 * (4.0e-8 - weff) / (6.0e-8 - 2.0 * weff);
    const DevDual prw = s->prwg * c.vgsteff + s->prwb * t9;
    c.rds = prw.v >= -0.9 ? s->rds0 * (1.0 + prw) : s->rds0 * (0.8 + prw) / (17.0 + 20.0 * prw);
    const DevDual t1 = 0.5 * s->k1 / sqrtPhis;
    const DevDual t5 = s->leff / (s->leff + 2.0 * DEVdualSqrt(s->xj * xdep));
    const DevDual abulk0Bare = 1.0 + t1 * (s->a0 * t5 + s->b0 / (s->weff + s->b1));
    const DevDual dAbulkDvg = -t1 * s->ags * s->a0 * t5 * t5 * t5;
    DevDual abulk0 = BSIM3v1abulkFloor(abulk0Bare);
    c.abulk = BSIM3v1abulkFloor(abulk0Bare + dAbulkDvg * c.vgsteff);
    const DevDual keta = s->keta * vbseff;
    const DevDual ketaFactor = keta.v >= -0.9 ? 1.0 / (1.0 + keta) : (17.0 + 20.0 * keta) / (0.8 + keta);
    abulk0 = abulk0 * ketaFactor;
    c.abulk = c.abulk * ketaFactor;

    // Steps 17 and 18.
    c.ueff = BSIM3v1mobility(e, c.vgsteff, vth, vbseff);
    v->ueff = c.ueff.v;
    c.wvcoxRds = weff * s->vsattemp * m->cox * c.rds;
    c.esatL = 2.0 * s->vsattemp / c.ueff * s->leff;
    c.lambda = BSIM3v1lambda(s, c.vgsteff);
    c.vgst2Vtm = c.vgsteff + 2.0 * vtm;
    c.vdsat = BSIM3v1saturation(c);
    v->vdsat = c.vdsat.v;

    // Step 19.
    const DevDual d1 = c.vdsat - vds - s->delta;
    DevDual vdseff = c.vdsat - 0.5 * (d1 + DEVdualSqrt(d1 * d1 + 4.0 * s->delta * c.vdsat));
    if (vdseff.v > vds.v)
        vdseff.v = vds.v;
    const DevDual diffVds = vds - vdseff;

    // Steps 20 to 23.
    const DevDual va = BSIM3v1earlyVoltage(e, c, diffVds, vbseff);
    const DevDual vascbe = BSIM3v1scbeVoltage(s, diffVds);
    const DevDual beta = c.ueff * (m->cox * weff / s->leff);
    const DevDual fgche1 = c.vgsteff * (1.0 - 0.5 * vdseff * c.abulk / c.vgst2Vtm);
    const DevDual fgche2 = 1.0 + vdseff / c.esatL;
    const DevDual gche = beta * fgche1 / fgche2;
    const DevDual idl = gche * vdseff / (1.0 + gche * c.rds);
    const DevDual idsa = idl * (1.0 + diffVds / va);
    const DevDual ids = idsa * (1.0 + diffVds / vascbe);
    const DevDual isub = BSIM3v1substrate(s, diffVds, idsa);

    // Step 24; the substrate current linearised about Vbseff (not Vbs).
    e.cdrain = ids.v;
    v->gm = ids.g;
    v->gds = ids.d;
    v->gmbs = ids.b;
    v->gbgs = isub.g;
    v->gbds = isub.d;
    v->gbbs = isub.b;
    v->csub = isub.v - (isub.b * vbseff.v + isub.d * vdsValue + isub.g * vgsValue);
    v->qinv = -weff.v * m->cox * s->leff * fgche1.v;

    // For the charge models.
    e.Vds = vdsValue;
    e.Vbs = vbsValue;
    e.Vgs_eff = vgsEff;
    e.Vbseff = vbseff;
    e.Phis = phis;
    e.sqrtPhis = sqrtPhis;
    e.Vth = vth;
    e.n = n;
    e.Vgsteff = c.vgsteff;
    e.Abulk0 = abulk0;
}
