// The drain and substrate currents of a BSIM3 kind at the oriented Vgs,
// Vds, Vbs (the n-channel form; drain and source exchanged when vds < 0).
// Every quantity is a DevDual, so gm, gds, gmbs and the substrate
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

#include "devices/bsim3/common/b3_constants.h"
#include "devices/bsim3/common/b3_eval.h"

#include <bit>
#include <cstdint>

inline DevDual B3dual(const B3dualValue& x)
{
    return { x.v, x.g, x.d, x.b };
}
inline B3dualValue B3kept(const DevDual& x)
{
    return { x.v, x.g, x.d, x.b };
}

// e^x (1 + 2 e^x), or its floor.
inline DevDual B3shortChannel(const DevDual& x)
{
    if (x.v > -B3_EXP_THRESHOLD) {
        const DevDual e = DEVdualExp(x);
        return e * (1.0 + 2.0 * e);
    }
    return B3_THETA_FLOOR;
}

// 1 + x, smoothly kept above 0.5 below x = -0.5 (the dvt2 and n forms).
inline DevDual B3onePlusHalf(const DevDual& x)
{
    if (x.v >= -0.5)
        return 1.0 + x;
    return (1.0 + 3.0 * x) / (3.0 + 8.0 * x);
}

// The depletion quantities: Phis, sqrtPhis, Xdep from Vbseff.
template <class Size>
void B3surface(const Size* s, const DevDual& vbseff, DevDual* phis, DevDual* sqrtPhis, DevDual* xdep)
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

// Steps 3 to 8 without the DIBL shift, which alone takes Vds: the
// threshold's body part, theta0 for the swing, eta theta0vb0.
template <class E>
[[gnu::always_inline]] inline void B3thresholdBody(
    const E& e, const DevDual& vbseff, const DevDual& sqrtPhis, const DevDual& xdep, B3bodyTerms& b)
{
    const auto* s = e.s;
    const DevDual t3 = DEVdualSqrt(xdep);
    const double v0 = s->vbi - s->phi;
    const DevDual lt1 = e.factor1 * t3 * B3onePlusHalf(s->dvt2 * vbseff);
    const DevDual ltw = e.factor1 * t3 * B3onePlusHalf(s->dvt2w * vbseff);
    const DevDual theta0 = B3shortChannel(-0.5 * s->dvt1 * s->leff / lt1);
    b.theta0 = B3kept(theta0);
    const DevDual thetavth = s->dvt0 * theta0;
    b.thetavth = thetavth.v;
    const DevDual deltVth = thetavth * v0;
    const DevDual narrow = s->dvt0w * B3shortChannel(-0.5 * s->dvt1w * s->weff * s->leff / ltw) * v0;
    const DevDual temperature = s->lateralShift + (s->kt1Length + s->kt2 * vbseff) * s->tempRatio;
    DevDual eta = s->eta0 + s->etab * vbseff;
    if (eta.v < 1.0e-4)
        eta = (2.0e-4 - eta) / (3.0 - 2.0e4 * eta);
    b.etaDibl = B3kept(eta * s->theta0vb0);
    b.vthBody = B3kept(e.t * e.vth0 - s->k1 * s->sqrtPhi + s->k1ox * sqrtPhis - s->k2ox * vbseff - deltVth
        - narrow + (s->k3 + s->k3b * vbseff) * s->widthShift + temperature);
}

// Step 10: the gate voltage after the poly-gate depletion.
template <class E> DevDual B3polyDepletion(const E& e, const DevDual& vgs)
{
    const auto* s = e.s;
    const double cox = e.model->cox;
    if (!(s->ngate > 1.0e18 && s->ngate < 1.0e25 && vgs.v > e.vfb + s->phi))
        return vgs;
    const double t1 = s->ngate * 1.6597727086e-23 / (cox * cox);
    const DevDual t4 = DEVdualSqrt(1.0 + 2.0 * (vgs - e.vfb - s->phi) / t1);
    const DevDual t2 = t1 * (t4 - 1.0);
    const DevDual t3 = 0.5 * t2 * t2 / t1;
    const DevDual t7 = 1.12 - t3 - 0.05;
    const DevDual t6 = DEVdualSqrt(t7 * t7 + 0.224);
    const DevDual t5 = 1.12 - 0.5 * (t7 + t6);
    return vgs - t5;
}

// Step 11: the effective gate drive.
template <class E> DevDual B3gateDrive(const E& e, const DevDual& vgst, const DevDual& n)
{
    const auto* s = e.s;
    const double vtm = e.model->vtm;
    const DevDual t10 = 2.0 * n * vtm;
    const DevDual vgstNVt = vgst / t10;
    const DevDual expArg = (2.0 * s->voff - vgst) / t10;
    if (vgstNVt.v > B3_EXP_THRESHOLD)
        return vgst;
    if (expArg.v > B3_EXP_THRESHOLD)
        return s->subthresholdScale * DEVdualExp((vgst - s->voff) / (n * vtm));
    const DevDual t1 = t10 * DEVdualLog(1.0 + DEVdualExp(vgstNVt));
    const DevDual t2 = s->driveRatio * DEVdualExp(expArg);
    return t1 / (1.0 - t10 * t2);
}

// The smooth floor of the bulk charge factor at 0.1.
inline DevDual B3abulkFloor(const DevDual& a)
{
    if (a.v < 0.1)
        return (0.2 - a) / (3.0 - 20.0 * a);
    return a;
}

// The floor of Abulk a, whose part through Vgsteff is viaGate (in the
// derivatives): the older revisions scale only the rest, the bulk
// derivative through Vbseff, by the floor's slope 1 / (3 - 20 a)^2.
inline DevDual B3abulkFloorOf(const B3rules& rules, const DevDual& a, const DevDual& viaGate)
{
    if (rules.abulkFloorScalesGate || a.v >= 0.1)
        return B3abulkFloor(a);
    const double t9 = 1.0 / (3.0 - 20.0 * a.v);
    return DevDual((0.2 - a.v) * t9, viaGate.g, viaGate.d, (a.b - viaGate.b) * t9 * t9 + viaGate.b);
}

// Step 15: the effective mobility.
template <class E>
[[gnu::always_inline]] inline DevDual B3mobility(
    const E& e, const DevDual& vgsteff, const DevDual& vth, const DevDual& vbseff)
{
    const auto* s = e.s;
    const double tox = e.model->tox;
    DevDual t5;
    if (e.model->mobMod == 1) {
        const DevDual t3 = (vgsteff + 2.0 * vth) / tox;
        t5 = t3 * (s->ua + s->uc * vbseff + s->ub * t3);
    } else if (e.model->mobMod == 2) {
        const DevDual t3 = vgsteff / tox;
        t5 = t3 * (s->ua + s->uc * vbseff + s->ub * t3);
    } else {
        const DevDual t3 = (vgsteff + 2.0 * vth) / tox;
        t5 = t3 * (s->ua + s->ub * t3) * (1.0 + s->uc * vbseff);
    }
    const DevDual denomi = t5.v >= -0.8 ? 1.0 + t5 : (0.6 + t5) / (7.0 + 10.0 * t5);
    return e.u0 / denomi;
}

// Step 17.
template <class Size> [[gnu::always_inline]] inline DevDual B3lambda(const Size* s, const DevDual& vgsteff)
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

// The quantities of the saturation and output-resistance steps, by
// reference to the drain current's own values (a record of copies is
// zero-filled and then copied into, some 300 bytes per evaluation).
struct B3channel {
    const DevDual &vgsteff, &abulk, &ueff, &rds, &wvcoxRds, &esatL, &lambda, &vgst2Vtm, &vdsat;
};

// Step 19.
[[gnu::always_inline]] inline DevDual B3saturation(const B3channel& c)
{
    if (c.rds.v == 0.0 && c.lambda.v == 1.0)
        return c.esatL * c.vgst2Vtm / (c.abulk * c.esatL + c.vgst2Vtm);
    const DevDual t9 = c.abulk * c.wvcoxRds;
    const DevDual t0 = 2.0 * c.abulk * (t9 - 1.0 + 1.0 / c.lambda);
    const DevDual t1 = c.vgst2Vtm * (2.0 / c.lambda - 1.0) + c.abulk * c.esatL + 3.0 * c.vgst2Vtm * t9;
    const DevDual t2 = c.vgst2Vtm * (c.esatL + 2.0 * c.vgst2Vtm * c.wvcoxRds);
    return (t1 - DEVdualSqrt(t1 * t1 - 2.0 * t0 * t2)) / t0;
}

// Steps 21 to 23: the Early voltage.
template <class E>
[[gnu::always_inline]] inline DevDual B3earlyVoltage(
    const E& e, const B3channel& c, const DevDual& diffVds, const DevDual& vbseff)
{
    const auto* s = e.s;
    DevDual vaclm = B3_MAX_EXP;
    if (s->pclm > 0.0 && diffVds.v > 1.0e-10)
        vaclm = (c.abulk + c.vgsteff / c.esatL) * s->leff * diffVds / (s->pclm * c.abulk * s->litl);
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
    const DevDual t8 = s->pvag / c.esatL * c.vgsteff;
    const DevDual t0 = t8.v > -0.9 ? 1.0 + t8 : (0.8 + t8) / (17.0 + 20.0 * t8);
    const DevDual tmp4 = 1.0 - 0.5 * c.abulk * c.vdsat / c.vgst2Vtm;
    const DevDual vasat
        = (c.esatL + c.vdsat + 2.0 * c.wvcoxRds * c.vgsteff * tmp4) / (2.0 / c.lambda - 1.0 + c.wvcoxRds * c.abulk);
    return vasat + t0 * vaclm * vadibl / (vaclm + vadibl);
}

// Step 24.
template <class Size> DevDual B3scbeVoltage(const Size* s, const DevDual& diffVds)
{
    if (!(s->pscbe2 > 0.0))
        return B3_MAX_EXP;
    if (diffVds.v > s->scbeKnee)
        return s->leff * DEVdualExp(s->pscbe1 * s->litl / diffVds) / s->pscbe2;
    return s->scbeCeiling;
}

// Step 26.
template <class Size> DevDual B3substrate(const Size* s, const DevDual& diffVds, const DevDual& idsa)
{
    if (!s->substrateOn)
        return 0.0;
    const double t2 = s->substrateScale;
    const DevDual t1 = diffVds.v > s->substrateKnee ? t2 * diffVds * DEVdualExp(-s->beta0 / diffVds)
                                                               : t2 * B3_MIN_EXP * diffVds;
    return t1 * idsa;
}

// Whether the kept body terms are those of vbs.
inline bool B3sameBody(const B3bodyTerms& b, double vbs)
{
    if (!b.valid)
        return false;
    if (std::bit_cast<std::uint64_t>(b.vbs) == std::bit_cast<std::uint64_t>(vbs))
        return true;
    return b.vbs == vbs && !b.raised;
}

// The body terms at the oriented vbs (steps 1 and 2, the body parts of 3
// to 9, the bulk charge factor's of 12 to 14).
template <class E> [[gnu::noinline]] void B3bodyTermsAt(const E& e, double vbsValue, B3bodyTerms& b)
{
    const auto* s = e.s;
    const DevDual vbs = DevDual::variable(vbsValue, 2);

    // Steps 1 and 2.
    const DevDual t0 = vbs - s->vbsc - 0.001;
    DevDual vbseff = s->vbsc + 0.5 * (t0 + DEVdualSqrt(t0 * t0 - 0.004 * s->vbsc));
    b.raised = vbseff.v < vbs.v;
    if (b.raised)
        vbseff.v = vbs.v;
    DevDual phis, sqrtPhis, xdep;
    B3surface(s, vbseff, &phis, &sqrtPhis, &xdep);
    b.vbseff = B3kept(vbseff);
    b.phis = B3kept(phis);
    b.sqrtPhis = B3kept(sqrtPhis);

    // Steps 3 to 9.
    B3thresholdBody(e, vbseff, sqrtPhis, xdep, b);
    b.depletionSwing = B3kept(s->nfactor * B3_EPSSI / xdep);
    b.cdscBody = B3kept(s->cdsc + s->cdscb * vbseff);

    // Steps 12 to 14.
    const DevDual t1 = 0.5 * s->k1ox / sqrtPhis;
    const DevDual t5 = s->leff / (s->leff + 2.0 * DEVdualSqrt(s->xj * xdep));
    const DevDual abulk0Bare = 1.0 + t1 * (s->a0 * t5 + s->b0Width);
    b.abulk0Bare = B3kept(abulk0Bare);
    b.dAbulkDvg = B3kept(-t1 * s->ags * s->a0 * t5 * t5 * t5);
    const DevDual keta = s->keta * vbseff;
    const DevDual ketaFactor = keta.v >= -0.9 ? 1.0 / (1.0 + keta) : (17.0 + 20.0 * keta) / (0.8 + keta);
    b.ketaFactor = B3kept(ketaFactor);
    b.abulk0 = B3kept(B3abulkFloor(abulk0Bare) * ketaFactor);
    b.vbs = vbsValue;
    b.valid = 1;
}

template <class E> void B3drainCurrent(E& e, double vgsValue, double vdsValue, double vbsValue)
{
    const auto* m = e.model;
    const auto* s = e.s;
    auto* here = e.here;
    const double vtm = m->vtm;
    const DevDual vgs = DevDual::variable(vgsValue, 0);
    const DevDual vds = DevDual::variable(vdsValue, 1);
    B3bodyTerms& b = here->body;
    if (!B3sameBody(b, vbsValue))
        B3bodyTermsAt(e, vbsValue, b);
    here->thetavth = b.thetavth;
    const DevDual vbseff = B3dual(b.vbseff);
    const DevDual sqrtPhis = B3dual(b.sqrtPhis);

    // Step 9, with the DIBL shift of steps 3 to 8.
    const DevDual vth = B3dual(b.vthBody) - B3dual(b.etaDibl) * vds;
    here->von = vth.v;
    const DevDual tmp4
        = (B3dual(b.depletionSwing) + (B3dual(b.cdscBody) + s->cdscd * vds) * B3dual(b.theta0) + s->cit) / m->cox;
    const DevDual n = B3onePlusHalf(tmp4);

    // Steps 10 and 11.
    const DevDual vgsEff = B3polyDepletion(e, vgs);
    const DevDual vgst = vgsEff - vth;
    const DevDual vgsteff = B3gateDrive(e, vgst, n);
    here->Vgsteff = vgsteff.v;

    // Steps 12 to 14.
    const DevDual t9 = sqrtPhis - s->sqrtPhi;
    DevDual weff = s->weff - 2.0 * (s->dwg * vgsteff + s->dwb * t9);
    if (weff.v < 2.0e-8)
        weff = 2.0e-8 * (4.0e-8 - weff) / (6.0e-8 - 2.0 * weff);
    const DevDual prw = s->prwg * vgsteff + s->prwb * t9;
    const DevDual rds = prw.v >= -0.9 ? s->rds0 * (1.0 + prw) : s->rds0 * (0.8 + prw) / (17.0 + 20.0 * prw);
    here->rds = rds.v;
    DevDual abulk = B3abulkFloorOf(
        e.rules, B3dual(b.abulk0Bare) + B3dual(b.dAbulkDvg) * vgsteff, b.dAbulkDvg.v * vgsteff);
    here->Abulk = abulk.v;
    abulk = abulk * B3dual(b.ketaFactor);

    // Steps 15 to 18.
    const DevDual ueff = B3mobility(e, vgsteff, vth, vbseff);
    here->ueff = ueff.v;
    const DevDual wvcox = weff * s->vsattemp * m->cox;
    const DevDual wvcoxRds = wvcox * rds;
    const DevDual esatL = 2.0 * s->vsattemp / ueff * s->leff;
    const DevDual lambda = B3lambda(s, vgsteff);
    const DevDual vgst2Vtm = vgsteff + 2.0 * vtm;
    here->AbovVgst2Vtm = (abulk / vgst2Vtm).v;
    DevDual vdsat;
    const B3channel c { vgsteff, abulk, ueff, rds, wvcoxRds, esatL, lambda, vgst2Vtm, vdsat };

    // Steps 19 and 20.
    vdsat = B3saturation(c);
    here->vdsat = vdsat.v;
    const DevDual d1 = c.vdsat - vds - s->delta;
    DevDual vdseff = c.vdsat - 0.5 * (d1 + DEVdualSqrt(d1 * d1 + 4.0 * s->delta * c.vdsat));
    if (vds.v == 0.0 && e.rules.zeroVdseffAtZeroVds) {
        vdseff.v = 0.0;
        vdseff.g = 0.0;
        vdseff.b = 0.0;
    }
    if (vdseff.v > vds.v)
        vdseff.v = vds.v;
    here->Vdseff = vdseff.v;
    const DevDual diffVds = vds - vdseff;

    // Steps 21 to 26.
    const DevDual va = B3earlyVoltage(e, c, diffVds, vbseff);
    const DevDual vascbe = B3scbeVoltage(s, diffVds);
    const DevDual beta = c.ueff * (m->cox * weff / s->leff);
    const DevDual fgche1 = c.vgsteff * (1.0 - 0.5 * vdseff * c.abulk / c.vgst2Vtm);
    const DevDual fgche2 = 1.0 + vdseff / c.esatL;
    const DevDual gche = beta * fgche1 / fgche2;
    const DevDual idl = gche * vdseff / (1.0 + gche * c.rds);
    const DevDual idsa = idl * (1.0 + diffVds / va);
    const DevDual ids = idsa * (1.0 + diffVds / vascbe);
    const DevDual isub = B3substrate(s, diffVds, idsa);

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
    e.Phis = B3dual(b.phis);
    e.sqrtPhis = sqrtPhis;
    e.Vth = vth;
    e.n = n;
    e.Vgst = vgst;
    e.Abulk0 = B3dual(b.abulk0);
}
