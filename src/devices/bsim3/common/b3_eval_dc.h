// The drain and substrate currents of a BSIM3 kind at the oriented Vgs,
// Vds, Vbs (the n-channel form; drain and source exchanged when vds < 0).
// Every quantity is a B3Dual, so gm, gds, gmbs and the substrate
// conductances are the exact derivatives of the formulas; the clamps that
// replace a value only (Vbseff below Vbs, Vdseff above Vds, Vdseff at
// Vds = 0) keep the smooth derivatives, and the floors of the short-channel
// exponentials are constants.
//
//   Vbseff   smooth body bias above vbsc
//   Vth      threshold: body effect, short and narrow channel (dvt*),
//            lateral doping (nlx), temperature (kt*), DIBL (eta0, etab)
//   Vgsteff  the gate drive, smooth from subthreshold to strong inversion,
//            after the poly-gate depletion (ngate)
//   Abulk    bulk charge factor; ueff the mobility of mobMod 1, 2 or 3
//   Vdsat, Vdseff  saturation voltage and its smooth effective drain voltage
//   Ids = Idl (1 + diffVds / Va) (1 + diffVds / VASCBE), with the Early
//            voltage Va from channel-length modulation and DIBL;
//   Isub = (alpha0 + alpha1 leff) / leff diffVds exp(-beta0 / diffVds) Idsa.
//
// The revisions differ (B3rules) in Vdseff at Vds = 0 and in the
// derivative of the floor of Abulk.
#pragma once

#include "devices/bsim3/common/b3_eval.h"


// MIN_EXP (1 + 2 MIN_EXP): the floor of the short-channel term.
constexpr double B3_THETA_FLOOR = 1.7139084310000058e-15;

// e^x (1 + 2 e^x), or its floor.
inline B3Dual B3shortChannel(const B3Dual& x)
{
    if (x.v > -B3_EXP_THRESHOLD) {
        const B3Dual e = B3exp(x);
        return e * (1.0 + 2.0 * e);
    }
    return B3_THETA_FLOOR;
}

// 1 + x, smoothly kept above 0.5 below x = -0.5 (the dvt2 and n forms).
inline B3Dual B3onePlusHalf(const B3Dual& x)
{
    if (x.v >= -0.5)
        return 1.0 + x;
    return (1.0 + 3.0 * x) / (3.0 + 8.0 * x);
}

// The depletion quantities: Phis, sqrtPhis, Xdep from Vbseff.
template <class Size>
void B3surface(const Size* s, const B3Dual& vbseff, B3Dual* phis, B3Dual* sqrtPhis, B3Dual* xdep)
{
    if (vbseff.v > 0.0) {
        *phis = s->phi * (s->phi / (s->phi + vbseff));
        *sqrtPhis = s->phis3 / (s->phi + 0.5 * vbseff);
    } else {
        *phis = s->phi - vbseff;
        *sqrtPhis = B3sqrt(*phis);
    }
    *xdep = s->Xdep0 * *sqrtPhis / s->sqrtPhi;
}

// Steps 3 to 8: the threshold voltage; Theta0 for the swing.
template <class E>
B3Dual B3threshold(E& e, const B3Dual& vbseff, const B3Dual& sqrtPhis, const B3Dual& xdep,
    const B3Dual& vds, B3Dual* theta0)
{
    const auto* m = e.model;
    const auto* s = e.s;
    const B3Dual t3 = B3sqrt(xdep);
    const double v0 = s->vbi - s->phi;
    const B3Dual lt1 = e.factor1 * t3 * B3onePlusHalf(s->dvt2 * vbseff);
    const B3Dual ltw = e.factor1 * t3 * B3onePlusHalf(s->dvt2w * vbseff);
    *theta0 = B3shortChannel(-0.5 * s->dvt1 * s->leff / lt1);
    const B3Dual thetavth = s->dvt0 * *theta0;
    e.here->thetavth = thetavth.v;
    const B3Dual deltVth = thetavth * v0;
    const B3Dual narrow = s->dvt0w * B3shortChannel(-0.5 * s->dvt1w * s->weff * s->leff / ltw) * v0;
    const double tempRatio = e.circuit->temp / m->tnom - 1.0;
    const double lateral = std::sqrt(1.0 + s->nlx / s->leff);
    const B3Dual temperature =
        s->k1ox * (lateral - 1.0) * s->sqrtPhi + (s->kt1 + s->kt1l / s->leff + s->kt2 * vbseff) * tempRatio;
    const double tmp2 = m->tox * s->phi / (s->weff + s->w0);
    B3Dual eta = s->eta0 + s->etab * vbseff;
    if (eta.v < 1.0e-4)
        eta = (2.0e-4 - eta) / (3.0 - 2.0e4 * eta);
    const B3Dual diblShift = eta * s->theta0vb0 * vds;
    return e.t * e.vth0 - s->k1 * s->sqrtPhi + s->k1ox * sqrtPhis - s->k2ox * vbseff - deltVth - narrow
        + (s->k3 + s->k3b * vbseff) * tmp2 + temperature - diblShift;
}

// Step 10: the gate voltage after the poly-gate depletion.
template <class E> B3Dual B3polyDepletion(const E& e, const B3Dual& vgs)
{
    const auto* s = e.s;
    const double cox = e.model->cox;
    if (!(s->ngate > 1.0e18 && s->ngate < 1.0e25 && vgs.v > e.vfb + s->phi))
        return vgs;
    const double t1 = s->ngate * 1.6597727086e-23 / (cox * cox);
    const B3Dual t4 = B3sqrt(1.0 + 2.0 * (vgs - e.vfb - s->phi) / t1);
    const B3Dual t2 = t1 * (t4 - 1.0);
    const B3Dual t3 = 0.5 * t2 * t2 / t1;
    const B3Dual t7 = 1.12 - t3 - 0.05;
    const B3Dual t6 = B3sqrt(t7 * t7 + 0.224);
    const B3Dual t5 = 1.12 - 0.5 * (t7 + t6);
    return vgs - t5;
}

// Step 11: the effective gate drive.
template <class E> B3Dual B3gateDrive(const E& e, const B3Dual& vgst, const B3Dual& n)
{
    const auto* s = e.s;
    const double vtm = e.model->vtm;
    const double cox = e.model->cox;
    const B3Dual t10 = 2.0 * n * vtm;
    const B3Dual vgstNVt = vgst / t10;
    const B3Dual expArg = (2.0 * s->voff - vgst) / t10;
    if (vgstNVt.v > B3_EXP_THRESHOLD)
        return vgst;
    if (expArg.v > B3_EXP_THRESHOLD)
        return vtm * s->cdep0 / cox * B3exp((vgst - s->voff) / (n * vtm));
    const B3Dual t1 = t10 * B3log(1.0 + B3exp(vgstNVt));
    const B3Dual t2 = -cox / (vtm * s->cdep0) * B3exp(expArg);
    return t1 / (1.0 - t10 * t2);
}

// The smooth floor of the bulk charge factor at 0.1.
inline B3Dual B3abulkFloor(const B3Dual& a)
{
    if (a.v < 0.1)
        return (0.2 - a) / (3.0 - 20.0 * a);
    return a;
}

// The floor of Abulk a, whose part through Vgsteff is viaGate (in the
// derivatives): the older revisions scale only the rest, the bulk
// derivative through Vbseff, by the floor's slope 1 / (3 - 20 a)^2.
inline B3Dual B3abulkFloorOf(const B3rules& rules, const B3Dual& a, const B3Dual& viaGate)
{
    if (rules.abulkFloorScalesGate || a.v >= 0.1)
        return B3abulkFloor(a);
    const double t9 = 1.0 / (3.0 - 20.0 * a.v);
    return B3Dual((0.2 - a.v) * t9, viaGate.g, viaGate.d, (a.b - viaGate.b) * t9 * t9 + viaGate.b);
}

// Step 15: the effective mobility.
template <class E>
B3Dual B3mobility(const E& e, const B3Dual& vgsteff, const B3Dual& vth, const B3Dual& vbseff)
{
    const auto* s = e.s;
    const double tox = e.model->tox;
    B3Dual t5;
    if (e.model->mobMod == 1) {
        const B3Dual t3 = (vgsteff + 2.0 * vth) / tox;
        t5 = t3 * (s->ua + s->uc * vbseff + s->ub * t3);
    } else if (e.model->mobMod == 2) {
        const B3Dual t3 = vgsteff / tox;
        t5 = t3 * (s->ua + s->uc * vbseff + s->ub * t3);
    } else {
        const B3Dual t3 = (vgsteff + 2.0 * vth) / tox;
        t5 = t3 * (s->ua + s->ub * t3) * (1.0 + s->uc * vbseff);
    }
    const B3Dual denomi = t5.v >= -0.8 ? 1.0 + t5 : (0.6 + t5) / (7.0 + 10.0 * t5);
    return e.u0 / denomi;
}

// Step 17.
template <class Size> B3Dual B3lambda(const Size* s, const B3Dual& vgsteff)
{
    if (s->a1 == 0.0)
        return s->a2;
    if (s->a1 > 0.0) {
        const double t0 = 1.0 - s->a2;
        const B3Dual t1 = t0 - s->a1 * vgsteff - 0.0001;
        const B3Dual t2 = B3sqrt(t1 * t1 + 0.0004 * t0);
        return s->a2 + t0 - 0.5 * (t1 + t2);
    }
    const B3Dual t1 = s->a2 + s->a1 * vgsteff - 0.0001;
    const B3Dual t2 = B3sqrt(t1 * t1 + 0.0004 * s->a2);
    return 0.5 * (t1 + t2);
}

// The quantities of the saturation and output-resistance steps.
struct B3channel {
    B3Dual vgsteff, abulk, ueff, rds, wvcoxRds, esatL, lambda, vgst2Vtm, vdsat;
};

// Step 19.
inline B3Dual B3saturation(const B3channel& c)
{
    if (c.rds.v == 0.0 && c.lambda.v == 1.0)
        return c.esatL * c.vgst2Vtm / (c.abulk * c.esatL + c.vgst2Vtm);
    const B3Dual t9 = c.abulk * c.wvcoxRds;
    const B3Dual t0 = 2.0 * c.abulk * (t9 - 1.0 + 1.0 / c.lambda);
    const B3Dual t1 = c.vgst2Vtm * (2.0 / c.lambda - 1.0) + c.abulk * c.esatL + 3.0 * c.vgst2Vtm * t9;
    const B3Dual t2 = c.vgst2Vtm * (c.esatL + 2.0 * c.vgst2Vtm * c.wvcoxRds);
    return (t1 - B3sqrt(t1 * t1 - 2.0 * t0 * t2)) / t0;
}

// Steps 21 to 23: the Early voltage.
template <class E>
B3Dual B3earlyVoltage(const E& e, const B3channel& c, const B3Dual& diffVds, const B3Dual& vbseff)
{
    const auto* s = e.s;
    B3Dual vaclm = B3_MAX_EXP;
    if (s->pclm > 0.0 && diffVds.v > 1.0e-10)
        vaclm = (c.abulk + c.vgsteff / c.esatL) * s->leff * diffVds / (s->pclm * c.abulk * s->litl);
    B3Dual vadibl = B3_MAX_EXP;
    if (s->thetaRout > 0.0) {
        const B3Dual t8 = c.abulk * c.vdsat;
        vadibl = (c.vgst2Vtm - c.vgst2Vtm * t8 / (c.vgst2Vtm + t8)) / s->thetaRout;
        const B3Dual t7 = s->pdiblcb * vbseff;
        if (t7.v >= -0.9)
            vadibl = vadibl / (1.0 + t7);
        else
            vadibl = vadibl * ((17.0 + 20.0 * t7) / (0.8 + t7));
    }
    const B3Dual t8 = s->pvag / c.esatL * c.vgsteff;
    const B3Dual t0 = t8.v > -0.9 ? 1.0 + t8 : (0.8 + t8) / (17.0 + 20.0 * t8);
    const B3Dual tmp4 = 1.0 - 0.5 * c.abulk * c.vdsat / c.vgst2Vtm;
    const B3Dual vasat = (c.esatL + c.vdsat + 2.0 * c.wvcoxRds * c.vgsteff * tmp4)
        / (2.0 / c.lambda - 1.0 + c.wvcoxRds * c.abulk);
    return vasat + t0 * vaclm * vadibl / (vaclm + vadibl);
}

// Step 24.
template <class Size> B3Dual B3scbeVoltage(const Size* s, const B3Dual& diffVds)
{
    if (!(s->pscbe2 > 0.0))
        return B3_MAX_EXP;
    if (diffVds.v > s->pscbe1 * s->litl / B3_EXP_THRESHOLD)
        return s->leff * B3exp(s->pscbe1 * s->litl / diffVds) / s->pscbe2;
    return B3_MAX_EXP * s->leff / s->pscbe2;
}

// Step 26.
template <class Size> B3Dual B3substrate(const Size* s, const B3Dual& diffVds, const B3Dual& idsa)
{
    double t2 = s->alpha0 + s->alpha1 * s->leff;
    if (t2 <= 0.0 || s->beta0 <= 0.0)
        return 0.0;
    t2 /= s->leff;
    const B3Dual t1 = diffVds.v > s->beta0 / B3_EXP_THRESHOLD ? t2 * diffVds * B3exp(-s->beta0 / diffVds)
                                                                 : t2 * B3_MIN_EXP * diffVds;
    return t1 * idsa;
}


template <class E> void B3drainCurrent(E& e, double vgsValue, double vdsValue, double vbsValue)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* here = e.here;
    const double vtm = m->vtm;
    const B3Dual vgs = B3Dual::variable(vgsValue, 0);
    const B3Dual vds = B3Dual::variable(vdsValue, 1);
    const B3Dual vbs = B3Dual::variable(vbsValue, 2);

    // Steps 1 and 2.
    const B3Dual t0 = vbs - s->vbsc - 0.001;
    B3Dual vbseff = s->vbsc + 0.5 * (t0 + B3sqrt(t0 * t0 - 0.004 * s->vbsc));
    if (vbseff.v < vbs.v)
        vbseff.v = vbs.v;
    B3Dual phis, sqrtPhis, xdep;
    B3surface(s, vbseff, &phis, &sqrtPhis, &xdep);

    // Steps 3 to 9.
    B3Dual theta0;
    const B3Dual vth = B3threshold(e, vbseff, sqrtPhis, xdep, vds, &theta0);
    here->von = vth.v;
    const B3Dual tmp4 =
        (s->nfactor * B3_EPSSI / xdep + (s->cdsc + s->cdscb * vbseff + s->cdscd * vds) * theta0 + s->cit) / m->cox;
    const B3Dual n = B3onePlusHalf(tmp4);

    // Steps 10 and 11.
    const B3Dual vgsEff = B3polyDepletion(e, vgs);
    const B3Dual vgst = vgsEff - vth;
    B3channel c;
    c.vgsteff = B3gateDrive(e, vgst, n);
    here->Vgsteff = c.vgsteff.v;

    // Steps 12 to 14.
    const B3Dual t9 = sqrtPhis - s->sqrtPhi;
    B3Dual weff = s->weff - 2.0 * (s->dwg * c.vgsteff + s->dwb * t9);
    if (weff.v < 2.0e-8)
        weff = 2.0e-8 * (4.0e-8 - weff) / (6.0e-8 - 2.0 * weff);
    const B3Dual prw = s->prwg * c.vgsteff + s->prwb * t9;
    c.rds = prw.v >= -0.9 ? s->rds0 * (1.0 + prw) : s->rds0 * (0.8 + prw) / (17.0 + 20.0 * prw);
    here->rds = c.rds.v;
    const B3Dual t1 = 0.5 * s->k1ox / sqrtPhis;
    const B3Dual t5 = s->leff / (s->leff + 2.0 * B3sqrt(s->xj * xdep));
    const B3Dual abulk0Bare = 1.0 + t1 * (s->a0 * t5 + s->b0 / (s->weff + s->b1));
    const B3Dual dAbulkDvg = -t1 * s->ags * s->a0 * t5 * t5 * t5;
    B3Dual abulk0 = B3abulkFloor(abulk0Bare);
    c.abulk = B3abulkFloorOf(e.rules, abulk0Bare + dAbulkDvg * c.vgsteff, dAbulkDvg.v * c.vgsteff);
    here->Abulk = c.abulk.v;
    const B3Dual keta = s->keta * vbseff;
    const B3Dual ketaFactor = keta.v >= -0.9 ? 1.0 / (1.0 + keta) : (17.0 + 20.0 * keta) / (0.8 + keta);
    abulk0 = abulk0 * ketaFactor;
    c.abulk = c.abulk * ketaFactor;

    // Steps 15 to 18.
    c.ueff = B3mobility(e, c.vgsteff, vth, vbseff);
    here->ueff = c.ueff.v;
    const B3Dual wvcox = weff * s->vsattemp * m->cox;
    c.wvcoxRds = wvcox * c.rds;
    c.esatL = 2.0 * s->vsattemp / c.ueff * s->leff;
    c.lambda = B3lambda(s, c.vgsteff);
    c.vgst2Vtm = c.vgsteff + 2.0 * vtm;
    here->AbovVgst2Vtm = (c.abulk / c.vgst2Vtm).v;

    // Steps 19 and 20.
    c.vdsat = B3saturation(c);
    here->vdsat = c.vdsat.v;
    const B3Dual d1 = c.vdsat - vds - s->delta;
    B3Dual vdseff = c.vdsat - 0.5 * (d1 + B3sqrt(d1 * d1 + 4.0 * s->delta * c.vdsat));
    if (vds.v == 0.0 && e.rules.zeroVdseffAtZeroVds) {
        vdseff.v = 0.0;
        vdseff.g = 0.0;
        vdseff.b = 0.0;
    }
    if (vdseff.v > vds.v)
        vdseff.v = vds.v;
    here->Vdseff = vdseff.v;
    const B3Dual diffVds = vds - vdseff;

    // Steps 21 to 26.
    const B3Dual va = B3earlyVoltage(e, c, diffVds, vbseff);
    const B3Dual vascbe = B3scbeVoltage(s, diffVds);
    const B3Dual beta = c.ueff * (m->cox * weff / s->leff);
    const B3Dual fgche1 = c.vgsteff * (1.0 - 0.5 * vdseff * c.abulk / c.vgst2Vtm);
    const B3Dual fgche2 = 1.0 + vdseff / c.esatL;
    const B3Dual gche = beta * fgche1 / fgche2;
    const B3Dual idl = gche * vdseff / (1.0 + gche * c.rds);
    const B3Dual idsa = idl * (1.0 + diffVds / va);
    const B3Dual ids = idsa * (1.0 + diffVds / vascbe);
    const B3Dual isub = B3substrate(s, diffVds, idsa);

    // Step 27.
    e.cdrain = ids.v;
    here->gm = ids.g;
    here->gds = ids.d;
    here->gmbs = ids.b;
    here->csub = isub.v;
    here->gbgs = isub.g;
    here->gbds = isub.d;
    here->gbbs = isub.b;

    // For the charge models.
    e.Vds = vdsValue;
    e.Vbs = vbsValue;
    e.dVbseff_dVbs = vbseff.b;
    e.Vgs_eff = vgsEff;
    e.Vbseff = vbseff;
    e.Phis = phis;
    e.sqrtPhis = sqrtPhis;
    e.Vth = vth;
    e.n = n;
    e.Vgst = vgst;
    e.Abulk0 = abulk0;
}
