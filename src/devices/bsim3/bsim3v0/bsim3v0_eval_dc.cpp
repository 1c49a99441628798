// The BSIM3 version 3.0 drain and substrate currents at the oriented Vgs,
// Vds, Vbs (the n-channel form; drain and source exchanged when vds < 0).
// Every quantity is a B3Dual in (Vgs, Vds, Vbs), so gm, gds, gmbs and the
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

#include <cmath>

namespace {

constexpr double BSIM3V0_EXP_THRESHOLD = 34.0;
constexpr double BSIM3V0_MAX_EXP = 5.834617425e14;
constexpr double BSIM3V0_MIN_EXP = 1.713908431e-15;
constexpr double BSIM3V0_EPSSI = 1.03594e-10; // F/m

// t (1 + 2 t) with t = e^x, t = MIN_EXP at or below the threshold.
B3Dual BSIM3v0shortChannel(const B3Dual& x)
{
    const B3Dual t = x.v > -BSIM3V0_EXP_THRESHOLD ? B3exp(x) : B3Dual(BSIM3V0_MIN_EXP);
    return t * (1.0 + 2.0 * t);
}

// max(x, floor) as a constant when clamped.
B3Dual BSIM3v0atLeast(const B3Dual& x, double floor)
{
    return x.v < floor ? B3Dual(floor) : x;
}

// Step 7.2: the depletion quantities Phis, sqrtPhis, Xdep from Vbseff.
void BSIM3v0surface(const BSIM3v0sizeParams* s, const B3Dual& vbseff, B3Dual* phis, B3Dual* sqrtPhis, B3Dual* xdep)
{
    if (vbseff.v > 0.0) {
        *phis = s->phi * s->phi / (s->phi + vbseff);
        *sqrtPhis = s->phis3 / (s->phi + 0.5 * vbseff);
    } else {
        *phis = s->phi - vbseff;
        *sqrtPhis = B3sqrt(*phis);
    }
    *xdep = s->Xdep0 * *sqrtPhis / s->sqrtPhi;
}

// Step 7.3: the threshold voltage; Theta0 for the swing.
B3Dual BSIM3v0threshold(BSIM3v0eval& e, const B3Dual& vbseff, const B3Dual& sqrtPhis, const B3Dual& xdep,
    const B3Dual& vds, B3Dual* theta0)
{
    const BSIM3v0model* m = e.model;
    const BSIM3v0sizeParams* s = e.s;
    const B3Dual t3 = B3sqrt(xdep);
    const B3Dual lt1 = m->factor1 * t3 * BSIM3v0atLeast(1.0 + s->dvt2 * vbseff, 1.0e-10);
    const B3Dual ltw = m->factor1 * t3 * BSIM3v0atLeast(1.0 + s->dvt2w * vbseff, 1.0e-10);
    *theta0 = BSIM3v0shortChannel(-0.5 * s->dvt1 * s->leff / lt1);
    const B3Dual thetavth = s->dvt0 * *theta0;
    e.here->thetavth = thetavth.v;
    const double v0 = s->vbi - s->phi;
    const B3Dual deltVth = thetavth * v0;
    const B3Dual narrow = s->dvt0w * BSIM3v0shortChannel(-0.5 * s->dvt1w * s->weff * s->leff / ltw) * v0;
    const double tempRatio = e.circuit->temp / m->tnom - 1.0;
    const double lateral = s->k1 * (std::sqrt(1.0 + s->nlx / s->leff) - 1.0) * s->sqrtPhi;
    return e.t * s->vth0 - s->k1 * s->sqrtPhi + s->k1 * sqrtPhis - s->k2 * vbseff - deltVth - narrow
        + (s->k3 + s->k3b * vbseff) * m->tox * s->phi / (s->weff + s->w0) + lateral
        + (s->kt1 + s->kt1l / s->leff + s->kt2 * vbseff) * tempRatio - (s->eta0 + s->etab * vbseff) * s->theta0vb0 * vds;
}

// Step 7.5: the gate voltage after the poly-gate depletion (ngate given).
B3Dual BSIM3v0polyDepletion(const BSIM3v0eval& e, const B3Dual& vgs)
{
    const BSIM3v0sizeParams* s = e.s;
    if (!DEVgiven(e.model->given, BSIM3V0_NGATE_GIVEN) || !(vgs.v > s->vfb + s->phi))
        return vgs;
    const double cox = e.model->cox;
    const double t1 = 1.6597727086e-23 * s->ngate / (cox * cox);
    const B3Dual t4 = B3sqrt(1.0 + 2.0 * (vgs - s->vfb - s->phi) / t1);
    const B3Dual t2 = t1 * (t4 - 1.0);
    const B3Dual t3 = 0.5 * t2 * t2 / t1;
    if (t3.v < 1.12)
        return s->vfb + s->phi + t2;
    return vgs - 1.12;
}

// Step 7.6: the effective gate drive.
B3Dual BSIM3v0gateDrive(BSIM3v0eval& e, const B3Dual& vgst, const B3Dual& n)
{
    const BSIM3v0sizeParams* s = e.s;
    const double vtm = e.model->vtm;
    const B3Dual t10 = 2.0 * n * vtm;
    const B3Dual vgstNVt = vgst / t10;
    e.VgstNVt = vgstNVt.v;
    B3Dual vgsteff;
    if (vgstNVt.v > BSIM3V0_EXP_THRESHOLD)
        vgsteff = vgst;
    else if (vgstNVt.v < -BSIM3V0_EXP_THRESHOLD)
        vgsteff = t10 * BSIM3V0_MIN_EXP;
    else
        vgsteff = t10 * B3log(1.0 + B3exp(vgstNVt));
    const B3Dual t1 = (2.0 * s->voff - vgst) / t10;
    const B3Dual coupling = 2.0 * n * e.model->cox / s->cdep0;
    B3Dual t3 = 1.0;
    if (t1.v > BSIM3V0_EXP_THRESHOLD)
        t3 = 1.0 + coupling * BSIM3V0_MAX_EXP;
    else if (t1.v >= -BSIM3V0_EXP_THRESHOLD)
        t3 = 1.0 + coupling * B3exp(t1);
    return vgsteff / t3;
}

// Step 7.9: the effective mobility.
B3Dual BSIM3v0mobility(const BSIM3v0eval& e, const B3Dual& vgsteff, const B3Dual& vth, const B3Dual& vbseff)
{
    const BSIM3v0sizeParams* s = e.s;
    const double tox = e.model->tox;
    B3Dual d;
    if (e.model->mobMod == 1) {
        const B3Dual t = (vgsteff + 2.0 * vth) / tox;
        d = t * (s->ua + s->uc * vbseff + s->ub * t);
    } else if (e.model->mobMod == 2) {
        const B3Dual t = vgsteff / tox;
        d = t * (s->ua + s->uc * vbseff + s->ub * t);
    } else {
        const B3Dual t = (vgsteff + 2.0 * vth) / tox;
        d = (s->ua * t + s->ub * t * t) * (1.0 + s->uc * vbseff);
    }
    return s->u0temp / (1.0 + d);
}

// The quantities of the saturation and output-resistance steps.
struct BSIM3v0channel {
    B3Dual vgsteff, abulk, ueff, rds, wvcoxRds, esatL, lambda, vgst2Vtm, vdsat;
};

// Step 7.11.
B3Dual BSIM3v0saturation(const BSIM3v0channel& c)
{
    if (c.rds.v == 0.0 && c.lambda.v == 1.0)
        return c.esatL * c.vgst2Vtm / (c.abulk * c.esatL + c.vgst2Vtm);
    const B3Dual t0 = 2.0 * c.abulk * (c.abulk * c.wvcoxRds - 1.0 + 1.0 / c.lambda);
    const B3Dual t1 =
        c.vgst2Vtm * (2.0 / c.lambda - 1.0) + c.abulk * c.esatL + 3.0 * c.abulk * c.vgst2Vtm * c.wvcoxRds;
    const B3Dual t2 = c.vgst2Vtm * (c.esatL + 2.0 * c.vgst2Vtm * c.wvcoxRds);
    return (t1 - B3sqrt(t1 * t1 - 2.0 * t0 * t2)) / t0;
}

// Step 7.13: the Early voltage Va.
B3Dual BSIM3v0earlyVoltage(
    const BSIM3v0sizeParams* s, const BSIM3v0channel& c, const B3Dual& diffVds, const B3Dual& vbseff)
{
    const B3Dual vasat =
        (c.esatL + c.vdsat + 2.0 * c.wvcoxRds * c.vgsteff * (1.0 - 0.5 * c.abulk * c.vdsat / c.vgst2Vtm))
        / (2.0 / c.lambda - 1.0 + c.abulk * c.wvcoxRds);
    B3Dual vaclm = BSIM3V0_MAX_EXP;
    if (s->pclm > 0.0)
        vaclm = (c.abulk + c.vgsteff / c.esatL) * s->leff * diffVds / (s->pclm * c.abulk * s->litl);
    B3Dual vadibl = BSIM3V0_MAX_EXP;
    if (s->thetaRout > 0.0) {
        const B3Dual t8 = c.abulk * c.vdsat;
        vadibl = (c.vgst2Vtm - c.vgst2Vtm * t8 / (t8 + c.vgst2Vtm)) / (s->thetaRout * (1.0 + s->pdiblcb * vbseff));
    }
    return vasat + (1.0 + s->pvag * c.vgsteff / c.esatL) * vaclm * vadibl / (vaclm + vadibl);
}

// Step 7.13: the substrate-current-induced body-effect voltage.
B3Dual BSIM3v0scbeVoltage(const BSIM3v0sizeParams* s, const B3Dual& diffVds)
{
    if (diffVds.v != 0.0) {
        const B3Dual t0 = s->pscbe1 * s->litl / diffVds;
        if (t0.v > 0.0 && t0.v < BSIM3V0_EXP_THRESHOLD)
            return s->leff * B3exp(t0) / s->pscbe2;
    }
    return BSIM3V0_MAX_EXP * s->leff / s->pscbe2;
}

// Step 7.15.
B3Dual BSIM3v0substrate(const BSIM3v0sizeParams* s, const B3Dual& diffVds, const B3Dual& idsa)
{
    if (!(s->alpha0 > 0.0 && s->beta0 > 0.0) || !(diffVds.v > 0.0))
        return 0.0;
    const double t2 = s->alpha0 / s->leff;
    const B3Dual arg = -s->beta0 / diffVds;
    const B3Dual f = arg.v > -BSIM3V0_EXP_THRESHOLD ? t2 * diffVds * B3exp(arg) : t2 * diffVds * BSIM3V0_MIN_EXP;
    return f * idsa;
}

} // namespace

void BSIM3v0drainCurrent(BSIM3v0eval& e, double vgsValue, double vdsValue, double vbsValue)
{
    const BSIM3v0model* m = e.model;
    const BSIM3v0sizeParams* s = e.s;
    BSIM3v0instance* here = e.here;
    const double vtm = m->vtm;
    const B3Dual vgs = B3Dual::variable(vgsValue, 0);
    const B3Dual vds = B3Dual::variable(vdsValue, 1);
    const B3Dual vbs = B3Dual::variable(vbsValue, 2);

    // Steps 7.1 and 7.2.
    const B3Dual t0 = vbs - s->vbsc - 0.001;
    const B3Dual vbseff = s->vbsc + 0.5 * (t0 + B3sqrt(t0 * t0 - 0.004 * s->vbsc));
    B3Dual phis, sqrtPhis, xdep;
    BSIM3v0surface(s, vbseff, &phis, &sqrtPhis, &xdep);

    // Steps 7.3 and 7.4.
    B3Dual theta0;
    const B3Dual vth = BSIM3v0threshold(e, vbseff, sqrtPhis, xdep, vds, &theta0);
    here->von = vth.v;
    const B3Dual n = BSIM3v0atLeast(
        1.0 + (s->nfactor * BSIM3V0_EPSSI / xdep + (s->cdsc + s->cdscb * vbseff + s->cdscd * vds) * theta0 + s->cit)
            / m->cox,
        1.0);

    // Steps 7.5 to 7.8.
    const B3Dual vgsEff = BSIM3v0polyDepletion(e, vgs);
    const B3Dual vgst = vgsEff - vth;
    BSIM3v0channel c;
    c.vgsteff = BSIM3v0gateDrive(e, vgst, n);
    const B3Dual t9 = sqrtPhis - s->sqrtPhi;
    const B3Dual weff = BSIM3v0atLeast(s->weff - 2.0 * (s->dwg * c.vgsteff + s->dwb * t9), 1.0e-8);
    c.rds = s->rds0 * (1.0 + s->prwg * c.vgsteff + s->prwb * t9);
    if (!(c.rds.v > 0.0))
        c.rds = 0.0;
    c.wvcoxRds = weff * s->vsattemp * m->cox * c.rds;
    const B3Dual ketaFactor = 1.0 / (1.0 + s->keta * vbseff);
    const B3Dual half = 0.5 * s->k1 / sqrtPhis;
    const B3Dual t5 = s->leff / (s->leff + 2.0 * B3sqrt(s->xj * xdep));
    const B3Dual abulk0 = BSIM3v0atLeast(ketaFactor * (1.0 + half * (s->a0 * t5 + s->b0 / (s->weff + s->b1))), 0.01);
    const B3Dual dAbulkDvg = -ketaFactor * half * s->ags * s->a0 * t5 * t5 * t5;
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
    const B3Dual d1 = c.vdsat - vds - s->delta;
    const B3Dual vdseff = c.vdsat - 0.5 * (d1 + B3sqrt(d1 * d1 + 4.0 * s->delta * c.vdsat));
    const B3Dual diffVds = vds - vdseff;
    const B3Dual va = BSIM3v0earlyVoltage(s, c, diffVds, vbseff);
    const B3Dual vascbe = BSIM3v0scbeVoltage(s, diffVds);

    // Steps 7.14 and 7.15.
    const B3Dual beta = c.ueff * m->cox * weff / s->leff;
    const B3Dual fgche1 = c.vgsteff * (1.0 - 0.5 * c.abulk * vdseff / c.vgst2Vtm);
    const B3Dual fgche2 = 1.0 + vdseff / c.esatL;
    const B3Dual gche = beta * fgche1 / fgche2;
    const B3Dual idl = gche * vdseff / (1.0 + gche * c.rds);
    const B3Dual idsa = idl * (1.0 + diffVds / va);
    const B3Dual ids = idsa * (1.0 + diffVds / vascbe);
    const B3Dual isub = BSIM3v0substrate(s, diffVds, idsa);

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
