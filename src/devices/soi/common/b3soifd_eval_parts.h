// The pieces of the B3SOIFD and B3SOIDD evaluations they share, on the
// kit's derivative numbers: the temperature values, the threshold at a
// body voltage, the smoothing forms, the channel from the overdrive to
// Vdseff and the channel current. Each kind's evaluation
// (b3soifd_evaluate.cpp, b3soidd_eval.cpp) forms its body voltages and
// its own currents and charges around them.
#pragma once

#include "devices/soi/common/b3soifd_eval.h"
#include "devices/soi/common/soi_constants.h"
#include "devices/soi/common/soi_dual.h"

#include <cmath>

namespace b3soi_eval {

using M = B3SOIFDmodel;
using I = B3SOIFDinstance;
using S = B3SOIFDsizeParam;

// Carries the intermediate values of one evaluation from temperature() to channel() and
// channelCurrent(); the kind's evaluation fills the body voltages, vgsEff and vth in between. phi,
// sqrtPhi and depWidth0 are plain doubles, so no derivative, not even the temperature one, passes
// through them.
template <int N> struct Work {
    using D = DevDualN<N>;
    D T, tempRatio, dT, vtm, vbi, vfbb, jbjt, jdif, jrec, jtun, u0temp, vsattemp, rds0, ua, ub, uc;
    double phi, sqrtPhi, depWidth0;
    D vgsEff, vesfb, vbs0t, vbs0, vbs0mos, vthfd, vbsmos, vbs0eff, vbsh, vbsdio, vpsh, vbseff;
    D sqrtPhis, xdep, theta0, vth;
    D vgsteff, vgst, weff, rds, abulk0, abulk, abeff, ueff, esatL, lambda, vgst2Vtm, vdsat, vdseff;
};

// Step 1.
template <int N> void temperature(const M* m, const I* h, const B3SOIFDbias& b, Work<N>* w)
{
    using D = DevDualN<N>;
    const S* s = h->sizeParams;
    D delTemp(b.delTemp);
    // The temperature derivative is seeded only when N leaves a slot for it; for a smaller N,
    // delTemp enters as a constant.
    if constexpr (N > B3SOIFD_VAR_T)
        delTemp = D::variable(b.delTemp, B3SOIFD_VAR_T);
    w->T = b.temp + delTemp;
    w->phi = s->phi;
    w->sqrtPhi = s->sqrtPhi;
    w->depWidth0 = s->depWidth0;
    // Without self-heating, everything but T is taken from the model and size parameters as
    // constants with zero derivatives, and b.delTemp does not reach them.
    if (!b.selfHeat) {
        w->tempRatio = D(b.temp / m->tnom);
        w->dT = w->tempRatio - 1.0;
        w->vtm = D(m->vtm);
        w->vbi = D(s->vbi);
        w->vfbb = D(s->substrateVfb);
        w->jbjt = D(s->isbjtT);
        w->jdif = D(s->isdifT);
        w->jrec = D(s->isrecT);
        w->jtun = D(s->istunT);
        w->u0temp = D(s->u0temp);
        w->vsattemp = D(s->vsattemp);
        w->rds0 = D(s->rds0);
        w->ua = D(s->ua);
        w->ub = D(s->ub);
        w->uc = D(s->uc);
        return;
    }
    const D& T = w->T;
    w->tempRatio = T / m->tnom;
    w->dT = w->tempRatio - 1.0;
    w->vtm = SOI_KB_Q * T;
    const D eg = 1.16 - 7.02e-4 * T * T / (T + 1108.0);
    // At T = 300.15 K, T sqrt(T) is about 5200 and the factor 0.00019230584 brings it to 1, while
    // eg = 1.1151 makes eg / (2 vtm) about 21.556, so the exponent vanishes and ni is 1.45e10.
    const D ni = 1.45e10 * T * DEVdualSqrt(T) * 0.00019230584 * DEVdualExp(21.5565981 - eg / (2.0 * w->vtm));
    w->vbi = w->vtm * DEVdualLog(s->nch * 1.0e20 / (ni * ni));
    // For a positive nsub the dopings divide and ni cancels, which leaves vtm as the only
    // temperature dependence. For a negative nsub the turned sign makes the logarithm's argument
    // positive, and ni adds its own derivative.
    if (s->nsub > 0.0)
        w->vfbb = -m->type * w->vtm * std::log(s->nch / s->nsub);
    else
        w->vfbb = -m->type * w->vtm * DEVdualLog(-s->nsub * s->nch / (ni * ni));
    // The instance's phi is held as a number here: terminalVoltages() refreshes it at the
    // predictor under self-heating, so it stays put through the Newton iterations that follow.
    // depWidth0 has to be formed again because it scales with this phi.
    w->phi = h->phi;
    w->sqrtPhi = std::sqrt(w->phi);
    w->depWidth0 = std::sqrt(2.07188e-10 / (s->nch * SOI_CHARGE * 1.0e6)) * w->sqrtPhi;
    // At T = tnom, dT is 0 and r is 1, so e is 1 and each density equals its nominal value. jrec
    // takes sqrt(e), half the exponent, and jtun has no exponential factor.
    const D e = DEVdualExp(1.115 * w->dT / (s->ndiode * w->vtm));
    const D& r = w->tempRatio;
    w->jbjt = s->isbjt * SOIdualPow(r, m->xbjt / s->ndiode) * e;
    w->jdif = s->isdif * SOIdualPow(r, m->xdif / s->ndiode) * e;
    w->jrec = s->isrec * SOIdualPow(r, 0.5 * m->xrec / s->ndiode) * DEVdualSqrt(e);
    w->jtun = s->istun * SOIdualPow(r, m->xtun / s->ntun);
    w->u0temp = s->u0 * SOIdualPow(r, s->ute);
    w->vsattemp = s->vsat - s->at * w->dT;
    w->rds0 = (s->rdsw + s->prt * w->dT) / s->rdsWidthScale;
    w->ua = s->uaNom + s->ua1 * w->dT;
    w->ub = s->ubNom + s->ub1 * w->dT;
    w->uc = s->ucNom + s->uc1 * w->dT;
}

// e (1 + 2 e) of a short-channel exponent, or its floor below -34.
template <int N> DevDualN<N> shortChannel(const DevDualN<N>& exponent)
{
    // Below the limit the result is a constant with zero derivatives. Above it, an exponent of -1
    // gives e = 0.368 and 0.368 * 1.736 = 0.639.
    if (exponent.v <= -34.0)
        return DevDualN<N>(SOI_MIN_EXP);
    const DevDualN<N> e = DEVdualExp(exponent);
    return e * (1.0 + 2.0 * e);
}

// The threshold at the body voltage vb (step 2's Vthfd and Vth), with the
// square root, depletion width, theta0 and thetavth of that pass.
template <int N>
DevDualN<N> thresholdAt(const M* m, const S* s, const Work<N>& w, const DevDualN<N>& vb, const DevDualN<N>& vds,
    DevDualN<N>* sqrtPhis, DevDualN<N>* xdep, DevDualN<N>* theta0, double* thetavth)
{
    using D = DevDualN<N>;
    *sqrtPhis = DEVdualSqrt(w.phi - vb);
    *xdep = w.depWidth0 * *sqrtPhis / w.sqrtPhi;
    // The square roots here and above need vb below w.phi, so the caller has to bound the body
    // voltage first.
    const D sqrtXdep = DEVdualSqrt(*xdep);
    const D lt1 = m->toxFactor * sqrtXdep * SOIfloorHalf(s->dvt2 * vb);
    const D ltw = m->toxFactor * sqrtXdep * SOIfloorHalf(s->dvt2w * vb);
    *theta0 = shortChannel(-0.5 * s->dvt1 * s->leff / lt1);
    const D tv = s->dvt0 * *theta0;
    *thetavth = tv.v;
    const D deltVth = tv * (w.vbi - w.phi);
    const D deltVthw = s->dvt0w * shortChannel(-0.5 * s->dvt1w * s->weff * s->leff / ltw) * (w.vbi - w.phi);
    D eta = s->eta0 + s->etab * vb;
    // Keeps eta positive without a kink: at 1e-4 both forms give 1e-4 with slope 1, eta = 0 gives
    // 6.7e-5, and very negative values tend to 5e-5.
    if (eta.v < 1.0e-4)
        eta = (2.0e-4 - eta) / (3.0 - 2.0e4 * eta);
    return m->type * s->vth0 + s->k1 * (*sqrtPhis - w.sqrtPhi) - s->k2 * vb
        + s->k1 * (std::sqrt(1.0 + s->nlx / s->leff) - 1.0) * w.sqrtPhi
        + (s->kt1 + s->kt1l / s->leff + s->kt2 * vb) * w.dT + (s->k3 + s->k3b * vb) * m->tox * w.phi / (s->weff + s->w0)
        - deltVth - deltVthw - eta * s->sceTheta0 * vds;
}

// 0.5 (x + sqrt(x^2 + c)): the smooth maximum of x and 0.
template <int N> DevDualN<N> smoothMax(const DevDualN<N>& x, double c)
{
    // Lies above the true maximum by at most sqrt(c) / 2, reached at x = 0: with c = 0.04, x = 0
    // gives 0.1 and x = -1 gives 0.0099. A positive c keeps the slope defined at 0.
    return 0.5 * (x + DEVdualSqrt(x * x + c));
}

// Overdrive, width, series resistance, bulk charge, the film's
// correction of it (Abeff: the film voltage `film` is B3SOIDD's Vbsdio,
// B3SOIFD's film term Xa), mobility, the saturation voltage, Vdseff.
template <int N> void channel(const M* m, I* h, const DevDualN<N>& vds, const DevDualN<N>& film, Work<N>* w)
{
    using D = DevDualN<N>;
    // The temperature values, vgsEff, vth, xdep, theta0, sqrtPhis and vbseff must already be in w,
    // and vds must be the oriented, non-negative one.
    const S* s = h->sizeParams;
    const D& vtm = w->vtm;
    const D n = SOIfloorHalf(
        (s->nfactor * 1.03594e-10 / w->xdep + (s->cdsc + s->cdscb * w->vbseff + s->cdscd * vds) * w->theta0 + s->cit)
        / m->cox);
    w->vgst = w->vgsEff - w->vth;
    const D t10 = 2.0 * n * vtm;
    const D expArg = (2.0 * s->voff - w->vgst) / t10;
    // The two outer cases are limits of the last form that avoid overflowing exponentials. Above
    // 34, log(1 + e^x) equals x to about double precision; when expArg exceeds 34, the 1 in the
    // denominator is negligible and the quotient reduces to a single exponential in (vgst - voff)
    // / (n vtm).
    if ((w->vgst / t10).v > 34.0)
        w->vgsteff = w->vgst;
    else if (expArg.v > 34.0)
        w->vgsteff = vtm * s->depCap0 / m->cox * DEVdualExp((w->vgst - s->voff) / (n * vtm));
    else
        w->vgsteff = t10 * DEVdualLog(1.0 + DEVdualExp(w->vgst / t10))
            / (1.0 + 2.0 * n * m->cox / s->depCap0 * DEVdualExp(expArg));
    const D& vgsteff = w->vgsteff;
    w->vgst2Vtm = vgsteff + 2.0 * vtm;
    const D dPhis = w->sqrtPhis - w->sqrtPhi;
    D weff = s->weff - 2.0 * (s->dwg * vgsteff + s->dwb * dPhis);
    // Meets the plain width at 2e-8 with slope 1 and never falls to 1e-8, so the divisions by a
    // width stay finite; a width of 0 becomes 1.33e-8.
    if (weff.v < 2.0e-8)
        weff = 2.0e-8 * (4.0e-8 - weff) / (6.0e-8 - 2.0 * weff);
    w->weff = weff;
    w->rds = w->rds0 * SOIfloorNine(s->prwg * vgsteff + s->prwb * dPhis);
    // Bulk charge.
    D abulk0(0.0), abulk(0.0);
    // A zero a0 also drops the b0 term. Both charges then start at 0, and the floors below turn
    // them into 0.02 / 3 = 0.0067, not 0.
    if (s->a0 != 0.0) {
        const double t1 = 0.5 * s->k1 / w->sqrtPhi;
        const D t5 = s->leff / (s->leff + 2.0 * DEVdualSqrt(m->xj * w->xdep));
        abulk0 = (s->a0 * t5 + s->b0 / (s->b1 + weff)) * t1;
        abulk = abulk0 - t1 * s->ags * s->a0 * t5 * t5 * t5 * vgsteff;
    }
    if (abulk0.v < 0.01)
        abulk0 = (0.02 - abulk0) / (3.0 - 200.0 * abulk0);
    if (abulk.v < 0.01)
        abulk = (0.02 - abulk) / (3.0 - 200.0 * abulk);
    const D factor = 1.0 / SOIfloorNine(s->keta * w->vbseff);
    w->abulk = 1.0 + factor * abulk;
    w->abulk0 = 1.0 + factor * abulk0;
    // The film's correction of the bulk charge.
    const D t0 = 1.0 - film / (w->vgst2Vtm * s->abp) - 0.2;
    // t1 is 1 minus a smooth maximum of t0 and 0: film = 0 gives t0 = 0.8 and t1 = 0.19, and a
    // film voltage well above vgst2Vtm * abp takes t1 towards 1. fbody then nears 1 and abeff
    // moves from adiceFactor to the full bulk charge.
    const D t1 = 1.0 - 0.5 * (t0 + DEVdualSqrt(t0 * t0 + 0.04));
    const D fbody = s->mxc * t1 * t1 + (1.0 - s->mxc) * t1;
    w->abeff = (1.0 - fbody) * m->adiceFactor + fbody * w->abulk;
    // Mobility.
    D denomi;
    if (m->mobmod == 1) {
        const D t = (vgsteff + 2.0 * w->vth) / m->tox;
        denomi = t * (w->ua + w->uc * w->vbseff + w->ub * t);
    } else if (m->mobmod == 2) {
        const D t = vgsteff / m->tox;
        denomi = t * (w->ua + w->uc * w->vbseff + w->ub * t);
    } else {
        const D t = (vgsteff + 2.0 * w->vth) / m->tox;
        denomi = t * (w->ua + w->ub * t) * (1.0 + w->uc * w->vbseff);
    }
    // Both forms give 0.2 with slope 1 at denomi = -0.8, and the second tends to 0.1, so ueff
    // stays positive and below ten times u0temp.
    denomi = denomi.v >= -0.8 ? 1.0 + denomi : (0.6 + denomi) / (7.0 + 10.0 * denomi);
    w->ueff = w->u0temp / denomi;
    h->ueff = w->ueff.v;
    // Saturation voltage.
    w->esatL = 2.0 * w->vsattemp / w->ueff * s->leff;
    const D wr = w->vsattemp * weff * m->cox * w->rds;
    // The 4e-4 term makes lambda exactly a2 at vgsteff = 0. A positive a1 then raises it smoothly
    // towards 1 and a negative one lowers it towards 0: a2 = 0.8 and a1 = 0.1 give 0.90 at 1 V and
    // 0.9999 at 5 V.
    if (s->a1 > 0.0) {
        const double t = 1.0 - s->a2;
        const D t1b = t - s->a1 * vgsteff - 1.0e-4;
        w->lambda = 1.0 - 0.5 * (t1b + DEVdualSqrt(t1b * t1b + 4.0e-4 * t));
    } else if (s->a1 < 0.0) {
        const D t1b = s->a2 + s->a1 * vgsteff - 1.0e-4;
        w->lambda = 0.5 * (t1b + DEVdualSqrt(t1b * t1b + 4.0e-4 * s->a2));
    } else {
        w->lambda = D(s->a2);
    }
    const D& abeff = w->abeff;
    // Here wr is 0 and 1 / lambda - 1 is 0, so ta would be 0 and the quadratic would divide by it.
    // The closed form is tc / tb, the root of the remaining linear equation.
    if (w->rds.v == 0.0 && w->lambda.v == 1.0) {
        w->vdsat = w->esatL * w->vgst2Vtm / (abeff * w->esatL + w->vgst2Vtm);
    } else {
        const D ta = abeff * abeff * wr + abeff * (1.0 / w->lambda - 1.0);
        const D tb = w->vgst2Vtm * (2.0 / w->lambda - 1.0) + abeff * w->esatL + 3.0 * abeff * w->vgst2Vtm * wr;
        const D tc = w->vgst2Vtm * w->esatL + 2.0 * w->vgst2Vtm * w->vgst2Vtm * wr;
        w->vdsat = (tb - DEVdualSqrt(tb * tb - 4.0 * ta * tc)) / (2.0 * ta);
    }
    h->vdsat = w->vdsat.v;
    // A smooth minimum of vds and vdsat that is exactly 0 at vds = 0, where the square root equals
    // vdsat + delta. With vdsat = 0.5 and delta = 0.01, vds = 1 gives 0.490.
    const D t1c = w->vdsat - vds - s->delta;
    w->vdseff = w->vdsat - 0.5 * (t1c + DEVdualSqrt(t1c * t1c + 4.0 * s->delta * w->vdsat));
    // Rounding can leave vdseff just above vds; taking vds with its derivatives keeps diffVds from
    // going negative.
    if (w->vdseff.v > vds.v)
        w->vdseff = vds;
}

// The channel current of the effective drain voltage.
template <int N> DevDualN<N> channelCurrent(const M* m, const S* s, const DevDualN<N>& vds, const Work<N>& w)
{
    using D = DevDualN<N>;
    const D& vgsteff = w.vgsteff;
    const D& abeff = w.abeff;
    const D& vdsat = w.vdsat;
    const D& vdseff = w.vdseff;
    const D wr = w.vsattemp * w.weff * m->cox * w.rds;
    const D diffVds = vds - vdseff;
    const D t0 = 1.0 - 0.5 * abeff * vdsat / w.vgst2Vtm;
    const D vasat = (w.esatL + vdsat + 2.0 * t0 * wr * vgsteff) / (abeff * wr + 2.0 / w.lambda - 1.0);
    // A huge voltage stands in when the effect is off or diffVds is too small to divide by safely.
    // In the parallel combination inside va, the huge term drops out and the other one decides.
    const D vaclm = s->pclm > 0.0 && diffVds.v > 1.0e-10
        ? s->leff * (abeff + vgsteff / w.esatL) * diffVds / (abeff * s->pclm * s->litl)
        : D(SOI_MAX_EXP);
    const D vadibl = s->routTheta > 0.0 ? (w.vgst2Vtm - w.vgst2Vtm * abeff * vdsat / (w.vgst2Vtm + abeff * vdsat))
            / s->routTheta / SOIfloorNine(s->pdiblcb * w.vbseff)
                                        : D(SOI_MAX_EXP);
    const D t = s->pvag * vgsteff / w.esatL;
    // Joins 1 + t at t = -0.9, where both give 0.1 with slope 1, and tends to 0.05, so tp stays
    // positive.
    const D tp = t.v > -0.9 ? 1.0 + t : (0.8 + t) / (17.0 + 20.0 * t);
    const D va = vasat + tp * vaclm * vadibl / (vaclm + vadibl);
    const D beta = w.ueff * m->cox * w.weff / s->leff;
    const D fgche1 = vgsteff * (1.0 - 0.5 * abeff * vdseff / w.vgst2Vtm);
    const D fgche2 = 1.0 + vdseff / w.esatL;
    const D gche = beta * fgche1 / fgche2;
    // gche is a conductance without the factor vdseff, so at vds = 0 the current is 0 while its
    // derivative, the channel conductance, survives.
    const D idl = gche * vdseff / (1.0 + gche * w.rds);
    const D ids = idl * (1.0 + diffVds / va);
    return ids;
}

} // namespace b3soi_eval
