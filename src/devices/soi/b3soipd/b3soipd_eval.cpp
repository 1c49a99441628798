// The B3SOIPD evaluation (b3soipd_eval.h), one static function per step;
// B3SOIPDevaluate reads as the recipe.
#include "devices/soi/b3soipd/b3soipd_eval.h"

#include "devices/soi/common/soi_constants.h"
#include "devices/soi/common/soi_depletion.h"
#include "devices/soi/common/soi_dual.h"

#include <cmath>

namespace {

using M = B3SOIPDmodel;
using I = B3SOIPDinstance;
using S = B3SOIPDsizeParam;

// What the steps hand on, beside the state the charges read.
template <int N> struct B3SOIPDwork {
    using D = DevDualN<N>;
    D vbi, xdep0, jbjt, jdif, jrec, jtun, ahli, u0temp, vsattemp, rds0, ua, ub, uc;
    D vbsh, xdep, theta0, weffBias, rds, abulk, ueff, esatL, lambda, vgst2Vtm, vdsat, vdseff;
    D ids, ic, ibs, ibd, iii, idgidl, isgidl, igb;
    D expVbs, expVbd, ehlis, ehlid, ien;
    // Plain doubles, because the contact's current is linear in vbs and vps and vps is not one of
    // the variables the duals differentiate by; the store step adds its conductance by hand.
    double ibp, bodyConductance;
};

// Step 1: without self-heating the size record's values at the circuit
// temperature; with it, recomputed at T = temp + delTemp.
template <int N>
void B3SOIPDtemperature(const M* m, I* here, const B3SOIPDbias& bias, B3SOIPDstate<N>* st, B3SOIPDwork<N>* w)
{
    using D = DevDualN<N>;
    const S* s = here->sizeParams;
    // The rise starts as a constant with zero derivatives. The version of the template with room
    // for a temperature slot turns it into a variable, so that T and what is computed from it
    // carry d/dT; the constexpr test keeps the three-variable version from naming a slot it lacks.
    D delTemp(bias.delTemp);
    if constexpr (N > B3SOIPD_VAR_T)
        delTemp = D::variable(bias.delTemp, B3SOIPD_VAR_T);
    st->T = bias.temp + delTemp;
    // Set before the branch on self-heating because the threshold, the junctions and impact
    // ionisation use it either way. With tnom 300 and T 330 it is 0.1.
    st->tempRatio1 = st->T / m->tnom - 1.0;
    st->phi = s->phi;
    st->sqrtPhi = s->sqrtPhi;
    // The precomputed values enter as constants with zero derivatives. This path returns before
    // here->vtmInst and here->niInst are written, so they keep whatever they held.
    if (!bias.selfHeat) {
        st->vtm = D(m->vtm);
        w->vbi = D(s->vbi);
        w->xdep0 = D(s->depWidth0);
        st->vfbb = D(s->substrateVfb);
        w->jbjt = D(s->isbjtT);
        w->jdif = D(s->isdifT);
        w->jrec = D(s->isrecT);
        w->jtun = D(s->istunT);
        w->ahli = D(s->ahliT);
        w->u0temp = D(s->u0temp);
        w->vsattemp = D(s->vsattemp);
        w->rds0 = D(s->rds0);
        w->ua = D(s->ua);
        w->ub = D(s->ub);
        w->uc = D(s->uc);
        return;
    }
    const D& T = st->T;
    const D& r1 = st->tempRatio1;
    st->vtm = SOI_KB_Q * T;
    const D eg = 1.16 - 7.02e-4 * T * T / (T + 1108.0);
    // The factors are scaled so that at 300.15 K both the T^1.5 part and the exponential come to
    // about 1, leaving ni near 1.45e10.
    const D ni = 1.45e10 * T * DEVdualSqrt(T) * 0.00019230584 * DEVdualExp(21.5565981 - eg / (2.0 * st->vtm));
    w->vbi = st->vtm * DEVdualLog(1.0e20 * s->nch / (ni * ni));
    // The sign of nsub picks the formula. For a positive value ni cancels and a ratio of the
    // dopings remains; a negative one needs the product over ni squared, and the minus in front of
    // nsub keeps the logarithm's argument positive.
    if (s->nsub > 0.0)
        st->vfbb = -m->type * st->vtm * std::log(s->nch / s->nsub);
    else
        st->vfbb = -m->type * st->vtm * DEVdualLog(-s->nsub * s->nch / (ni * ni));
    // phi is a plain number taken from the instance, not recomputed at T, so the steps below see
    // no temperature derivative through phi or its root.
    st->phi = here->phi;
    st->sqrtPhi = std::sqrt(st->phi);
    w->xdep0 = D(std::sqrt(2.07188e-10 / (SOI_CHARGE * 1.0e6 * s->nch)) * st->sqrtPhi);
    const D e = r1 * 1.115 / st->vtm;
    const D tb = SOIdualDexp(e * m->xbjt / s->ndiode);
    w->jbjt = s->isbjt * tb;
    w->ahli = s->ahli * tb;
    // Equal exponents give the same exponential, so tb is reused instead of evaluated again; both
    // branches give the same value.
    w->jdif = m->xdif == m->xbjt ? s->isdif * tb : s->isdif * SOIdualDexp(e * m->xdif / s->ndiode);
    w->jrec = s->isrec * SOIdualDexp(e * m->xrec / s->nrecf0);
    w->jtun = s->istun * SOIdualDexp(r1 * m->xtun);
    w->u0temp = s->u0 * SOIdualPow(T / m->tnom, s->ute);
    w->vsattemp = s->vsat - s->at * r1;
    w->rds0 = (s->rdsw + s->prt * r1) / s->rdsWidthScale;
    w->ua = s->uaNom + s->ua1 * r1;
    w->ub = s->ubNom + s->ub1 * r1;
    w->uc = s->ucNom + s->uc1 * r1;
    // The thermal voltage and intrinsic density at T, for the predictor.
    here->vtmInst = st->vtm.v;
    here->niInst = ni.v;
}

// The threshold at a smoothed body voltage and a drain voltage (step 2);
// theta0 the short-channel factor, and thetavth when asked.
template <int N>
DevDualN<N> B3SOIPDthresholdAt(const M* m, const S* s, const B3SOIPDstate<N>& st, const B3SOIPDwork<N>& w,
    const DevDualN<N>& vbseff, const DevDualN<N>& vbsh, const DevDualN<N>& vds, DevDualN<N>* sqrtPhisOut,
    DevDualN<N>* xdepOut, DevDualN<N>* theta0Out, double* thetavth)
{
    using D = DevDualN<N>;
    const double phi = st.phi;
    const double sqrtPhi = st.sqrtPhi;
    // Needs vbseff below phi. Step 2 guarantees it by smoothing vbseff under 0.95 phi, and the
    // zero-bias call passes 0; a new caller must keep this bound or the root has no real value.
    const D sqrtPhis = DEVdualSqrt(phi - vbseff);
    const D xdep = w.xdep0 * sqrtPhis / sqrtPhi;
    const D sqrtXdep = DEVdualSqrt(xdep);
    const D lt1 = m->toxFactor * sqrtXdep * SOIfloorHalf(s->dvt2 * vbseff);
    const D ltw = m->toxFactor * sqrtXdep * SOIfloorHalf(s->dvt2w * vbseff);
    // e shrinks as leff grows against the characteristic length lt1, so the short-channel shift
    // fades for long devices. For e = 0.1, theta0 is 0.1 * 1.2 = 0.12.
    D e = SOIdualExpFloor(-0.5 * s->dvt1 * s->leff / lt1);
    const D theta0 = e * (1.0 + 2.0 * e);
    const D thetaVth = s->dvt0 * theta0;
    const D deltVth = thetaVth * (w.vbi - phi);
    e = SOIdualExpFloor(-0.5 * s->dvt1w * s->weff * s->leff / ltw);
    const D widthTerm = s->dvt0w * (e * (1.0 + 2.0 * e)) * (w.vbi - phi);
    const double tmp2 = m->tox * phi / (s->weff + s->w0);
    const D t1 = s->k1Eff * (std::sqrt(1.0 + s->nlx / s->leff) - 1.0) * sqrtPhi
        + (s->kt1 + s->kt1l / s->leff + s->kt2 * vbseff) * st.tempRatio1;
    // Drain-voltage coefficient of the threshold. Below 1e-4 a rational form takes over that meets
    // the straight line there in value and slope and stays above 5e-5, so a higher vds cannot
    // raise vth through this term while sceTheta0 is positive. A raw value of 0 becomes 2e-4 / 3,
    // about 6.7e-5.
    D t3 = s->eta0 + s->etab * vbseff;
    if (t3.v < 1.0e-4)
        t3 = (2.0e-4 - t3) / (3.0 - 20000.0 * t3);
    // The term in vbsh - vbseff carries the body effect on past 0.95 phi, where vbseff saturates.
    // 2.2361 / sqrtPhi is the size of the slope of sqrt(phi - v) at v = 0.95 phi, which is 1 / (2
    // sqrt(0.05 phi)), so the root continues as its tangent instead of flattening.
    const D vth = m->type * s->vth0 + s->k1Eff * (sqrtPhis - sqrtPhi - (2.2361 / sqrtPhi) * (vbsh - vbseff))
        - s->k2 * vbseff - deltVth - widthTerm + (s->k3 + s->k3b * vbseff) * tmp2 + t1
        - t3 * s->sceTheta0 * vds;
    // One test guards all four outputs: a caller passes every pointer or a null first one, in
    // which case the other three are not touched.
    if (sqrtPhisOut) {
        *sqrtPhisOut = sqrtPhis;
        *xdepOut = xdep;
        *theta0Out = theta0;
        *thetavth = thetaVth.v;
    }
    return vth;
}

// Step 2: the gate voltage past the poly depletion, the body voltage
// smoothed between -5 and 0.95 phi, the threshold (and its zero-bias
// value for capmod 3 under self-heating).
template <int N>
void B3SOIPDthreshold(const M* m, I* here, const B3SOIPDbias& bias, B3SOIPDstate<N>* st, B3SOIPDwork<N>* w)
{
    using D = DevDualN<N>;
    const S* s = here->sizeParams;
    // Later steps use vgsEff in place of vgs; its derivatives are still taken by the applied vgs,
    // so the conductances need no correction for the depletion.
    st->vgsEff = SOIgateDepletion(st->vgs, s->vfb, st->phi, s->ngate, m->cox, 1.6597727086e-23);
    // Two smooth limits in a row: first from below at -5, then from above at 1.5, giving vbsh. The
    // small offsets match the constants under the roots so that 0 passes through almost unchanged:
    // for vbs 0, t0 is 4.999 and the root 5.001, which makes vbsc 0.
    const D t0 = st->vbs + 5.0 - 0.001;
    const D vbsc = -5.0 + 0.5 * (t0 + DEVdualSqrt(t0 * t0 + 0.02));
    const D t2 = 1.5 - vbsc - 0.002;
    w->vbsh = 1.5 - 0.5 * (t2 + DEVdualSqrt(t2 * t2 + 0.012));
    // The last limit, at 0.95 phi, has the same form. For vbsh 0, t4 is phi95 - 0.002 and the root
    // is exactly phi95 + 0.002, so vbseff is 0.
    const double phi95 = 0.95 * st->phi;
    const D t4 = phi95 - w->vbsh - 0.002;
    st->vbseff = phi95 - 0.5 * (t4 + DEVdualSqrt(t4 * t4 + 0.008 * phi95));
    // Deep in saturation the smoothing's slope can underflow to nothing. The floor changes the
    // derivative by vbs alone, not the value, and keeps it positive.
    if (st->vbseff.d[B3SOIPD_VAR_B] < 1.0e-20)
        st->vbseff.d[B3SOIPD_VAR_B] = 1.0e-20;
    here->dbgVbs = bias.vbs;
    double thetavth = 0.0;
    st->vth = B3SOIPDthresholdAt(m, s, *st, *w, st->vbseff, w->vbsh, st->vds, &st->sqrtPhis, &w->xdep, &w->theta0,
        &thetavth);
    here->thetavth = thetavth;
    here->vth = st->vth.v;
    st->vthZeroBias = D(0.0);
    // In other cases the zero set above is a placeholder and not a threshold. The casts are needed
    // because a bare nullptr would make deduction of N fail for the DevDualN<N>* parameters.
    if (m->capmodUsed == 3 && bias.selfHeat)
        st->vthZeroBias = B3SOIPDthresholdAt(m, s, *st, *w, D(0.0), D(0.0), D(0.0), static_cast<D*>(nullptr),
            static_cast<D*>(nullptr), static_cast<D*>(nullptr), static_cast<double*>(nullptr));
}

// Step 3: subthreshold factor, effective overdrive, width, series
// resistance, bulk charge, mobility, saturation voltage, effective drain
// voltage.
template <int N>
void B3SOIPDchannelValues(const M* m, I* here, B3SOIPDstate<N>* st, B3SOIPDwork<N>* w)
{
    using D = DevDualN<N>;
    const S* s = here->sizeParams;
    const D& vtm = st->vtm;
    st->n = SOIfloorHalf(
        (1.03594e-10 * s->nfactor / w->xdep + (s->cdsc + s->cdscb * st->vbseff + s->cdscd * st->vds) * w->theta0 + s->cit)
        / m->cox);
    st->vgst = st->vgsEff - st->vth;
    const D t10 = 2.0 * st->n * vtm;
    // The outer branches are the limits of the last one and keep its exponentials from
    // overflowing. For large vgst / t10, t10 * log(1 + exp(vgst / t10)) is simply vgst; far below
    // threshold the denominator's exponential dominates and the quotient reduces to exp((vgst -
    // voff) / (n vtm)). With n = 1.5 and vtm = 0.0259, t10 is 0.0777 and the first branch starts
    // at vgst = 7.77 V.
    if ((st->vgst / t10).v > 100.0) {
        st->vgsteff = st->vgst;
    } else if (((2.0 * s->voff - st->vgst) / t10).v > 100.0) {
        st->vgsteff = vtm * s->depCap0 / m->cox * DEVdualExp((st->vgst - s->voff) / (st->n * vtm));
    } else {
        st->vgsteff = t10 * DEVdualLog(1.0 + DEVdualExp(st->vgst / t10))
            / (1.0 + t10 * m->cox / (vtm * s->depCap0) * DEVdualExp(-(st->vgst - 2.0 * s->voff) / t10));
    }
    here->vgsteff = st->vgsteff.v;
    const D& vgsteff = st->vgsteff;
    const D dPhis = st->sqrtPhis - st->sqrtPhi;
    D weff = s->weff - (2.0 - here->nbc) * (s->dwg * vgsteff + s->dwb * dPhis);
    // Keeps the width positive under strong bias narrowing. The replacement joins at 2e-8 with
    // equal value and slope and tends to 1e-8; a raw width of 0 gives 1.33e-8.
    if (weff.v < 2.0e-8)
        weff = 2.0e-8 * (4.0e-8 - weff) / (6.0e-8 - 2.0 * weff);
    w->weffBias = weff;
    w->rds = w->rds0 * SOIfloorNine(s->prwg * vgsteff + s->prwb * dPhis);
    here->rds = w->rds.v;
    // Bulk charge.
    if (s->a0 == 0.0) {
        st->abulk0 = D(1.0);
        w->abulk = D(1.0);
    } else {
        const D t11 = 1.0 / SOIfloorNine(s->keta * w->vbsh);
        const D t10b = w->vbsh * t11 / (s->ketas + st->phi);
        // The root form grows without limit as t10b nears 1 and has no value beyond it, so from
        // 0.96 on a rational form is used that tends to 6. Its own pole lies near 0.9584, just
        // outside the range where it is used.
        const D t12 = t10b.v < 0.96 ? 1.0 / DEVdualSqrt(1.0 - t10b)
                                    : (6.00167 - 6.26044 * t10b) / (1.0 - 1.043406 * t10b);
        const D t1 = 0.5 * s->k1Eff * t12 / std::sqrt(s->ketas + st->phi);
        const D t5 = s->leff / (s->leff + 2.0 * DEVdualSqrt(m->xj * w->xdep));
        st->abulk0 = 1.0 + t1 * (s->a0 * t5 + s->b0 / (s->b1 + s->weff));
        // abulk is derived from abulk0 before either is floored, so the order of these lines
        // matters: flooring abulk0 first would shift abulk too. abulk0 is the value without the
        // gate-voltage term and goes out in the state.
        w->abulk = st->abulk0 - t1 * s->ags * s->a0 * t5 * t5 * t5 * vgsteff;
        // Both floors meet the raw value at 0.01 with equal slope and stay positive below it; a
        // raw 0 becomes 0.02 / 3, about 0.0067.
        if (st->abulk0.v < 0.01)
            st->abulk0 = (0.02 - st->abulk0) / (3.0 - 200.0 * st->abulk0);
        if (w->abulk.v < 0.01)
            w->abulk = (0.02 - w->abulk) / (3.0 - 200.0 * w->abulk);
    }
    // Mobility.
    D t5;
    // Any mobmod other than 1 and 2 takes the last form, where the body-bias factor multiplies the
    // field terms instead of being added to ua. Mode 2 leaves the threshold out of the field.
    if (m->mobmod == 1) {
        const D t = (vgsteff + 2.0 * st->vth) / m->tox;
        t5 = t * (w->ua + w->uc * st->vbseff + w->ub * t);
    } else if (m->mobmod == 2) {
        const D t = vgsteff / m->tox;
        t5 = t * (w->ua + w->uc * st->vbseff + w->ub * t);
    } else {
        const D t = (vgsteff + 2.0 * st->vth) / m->tox;
        t5 = (1.0 + w->uc * st->vbseff) * t * (w->ua + w->ub * t);
    }
    // Keeps the mobility's divisor positive when the coefficients drive t5 strongly negative. At
    // t5 = -0.8 both forms give 0.2 with the same slope; below that the divisor tends to 0.1, so
    // ueff stays under ten times u0temp.
    const D denominator = t5.v >= -0.8 ? 1.0 + t5 : (0.6 + t5) / (7.0 + 10.0 * t5);
    w->ueff = w->u0temp / denominator;
    here->ueff = w->ueff.v;
    // Saturation voltage.
    const D esat = 2.0 * w->vsattemp / w->ueff;
    w->esatL = esat * s->leff;
    const D wvCoxRds = weff * w->vsattemp * m->cox * w->rds;
    // A positive a1 raises lambda smoothly from a2 towards 1 as vgsteff grows; a negative a1
    // lowers it from a2 towards 0. At vgsteff 0 both smoothings return a2 itself: for a2 = 0.8, t1
    // is 0.1999, the root 0.2001 and lambda 1 - 0.2.
    if (s->a1 == 0.0) {
        w->lambda = D(s->a2);
    } else if (s->a1 > 0.0) {
        const double t0 = 1.0 - s->a2;
        const D t1 = t0 - s->a1 * vgsteff - 0.0001;
        w->lambda = s->a2 + t0 - 0.5 * (t1 + DEVdualSqrt(t1 * t1 + 0.0004 * t0));
    } else {
        const D t1 = s->a2 + s->a1 * vgsteff - 0.0001;
        w->lambda = 0.5 * (t1 + DEVdualSqrt(t1 * t1 + 0.0004 * s->a2));
    }
    w->vgst2Vtm = vgsteff + 2.0 * vtm;
    here->abovVgst2Vtm = (w->abulk / w->vgst2Vtm).v;
    const D& abulk = w->abulk;
    // The simple form is required here, not just quicker: with no series resistance and lambda 1
    // the quadratic's leading coefficient t0 is 0, and the general formula would divide by it.
    if (w->rds.v == 0.0 && w->lambda.v == 1.0) {
        w->vdsat = w->esatL * w->vgst2Vtm / (abulk * w->esatL + w->vgst2Vtm);
    } else {
        const D t9 = abulk * wvCoxRds;
        const D t0 = 2.0 * abulk * (t9 - 1.0 + 1.0 / w->lambda);
        const D t1 = w->vgst2Vtm * (2.0 / w->lambda - 1.0) + abulk * w->esatL + 3.0 * w->vgst2Vtm * t9;
        const D t2 = w->vgst2Vtm * (w->esatL + 2.0 * w->vgst2Vtm * wvCoxRds);
        w->vdsat = (t1 - DEVdualSqrt(t1 * t1 - 2.0 * t0 * t2)) / t0;
    }
    here->vdsat = w->vdsat.v;
    // Smooth minimum of vds and vdsat, with delta setting how sharp the corner is. It gives 0 at
    // vds 0: for vdsat 0.5 and delta 0.01, t1 is 0.49 and the root 0.51. The comparison after it
    // removes rounding excess, so that diffVds in step 4 is not negative.
    const D t1 = w->vdsat - st->vds - s->delta;
    w->vdseff = w->vdsat - 0.5 * (t1 + DEVdualSqrt(t1 * t1 + 4.0 * s->delta * w->vdsat));
    if (st->vds.v < w->vdseff.v)
        w->vdseff = st->vds;
    here->vdseff = w->vdseff.v;
}

// Step 4: output resistance and the channel current.
template <int N> void B3SOIPDchannelCurrent(const M* m, I* here, B3SOIPDstate<N>* st, B3SOIPDwork<N>* w)
{
    using D = DevDualN<N>;
    const S* s = here->sizeParams;
    const D& vgsteff = st->vgsteff;
    const D& abulk = w->abulk;
    const D& vdsat = w->vdsat;
    const D& vdseff = w->vdseff;
    const D diffVds = st->vds - vdseff;
    // Vasat, written out: (EsatL + Vdsat + 2 Rds vsat cox Weff Vgsteff
    // (1 - 0.5 Abulk Vdsat / Vgst2Vtm)) / (2 / Lambda - 1 + Rds vsat cox Weff Abulk).
    const D rvcw = w->rds * w->vsattemp * m->cox * w->weffBias;
    const D vasat = (w->esatL + vdsat + 2.0 * rvcw * vgsteff * (1.0 - 0.5 * abulk * vdsat / w->vgst2Vtm))
        / (2.0 / w->lambda - 1.0 + rvcw * abulk);
    // SOI_EXP_MAX stands in when channel-length modulation is off or vds is not past saturation;
    // it also avoids a quotient that would be zero and, with vadibl, make the parallel combination
    // in va collapse.
    const D vaclm = s->pclm > 0.0 && diffVds.v > 1.0e-10
        ? s->leff * (abulk + vgsteff / w->esatL) * diffVds / (s->pclm * abulk * s->litl)
        : D(SOI_EXP_MAX);
    const D vadibl = s->routTheta > 0.0
        ? (w->vgst2Vtm - w->vgst2Vtm * abulk * vdsat / (w->vgst2Vtm + abulk * vdsat)) / s->routTheta
            / SOIfloorNine(s->pdiblcb * st->vbseff)
        : D(SOI_EXP_MAX);
    const D pvag = SOIfloorNine(s->pvag * vgsteff / w->esatL);
    const D va = vasat + pvag * vaclm * vadibl / (vaclm + vadibl);
    const D beta = w->ueff * m->cox * w->weffBias / s->leff;
    const D fgche1 = vgsteff * (1.0 - 0.5 * abulk * vdseff / w->vgst2Vtm);
    const D fgche2 = 1.0 + vdseff / w->esatL;
    const D gche = beta * fgche1 / fgche2;
    // The series resistance is folded into the current in closed form, through gche / (1 + gche
    // rds), so no inner iteration is needed.
    const D idl = gche * vdseff / (1.0 + gche * w->rds);
    w->ids = idl * (1.0 + diffVds / va) / here->nseg;
    here->dbgIds = w->ids.v;
}

// A junction current's tunnelling or recombination exponent,
// -V v0 / (nvt (v0 - V)), taken with zero slope near the pole.
template <int N> DevDualN<N> B3SOIPDpoleExp(const DevDualN<N>& v, double v0, double nvt)
{
    // Once v comes within 0.001 of v0, or passes it, the distance is frozen at 0.001, which turns
    // the exponent into -1000 v0 v / nvt. Both forms agree at the switch, so the value does not
    // jump there.
    if (v0 - v.v >= 0.001)
        return SOIdualDexp(-v * v0 / (nvt * (v0 - v)));
    return DevDualN<N>(std::exp(-1000.0 * v0 * v.v / nvt));
}

// The same function for an nvt that varies with temperature, as recombination has; tunnelling
// passes a plain number. In the frozen branch nvt's derivative is dropped along with v's.
template <int N> DevDualN<N> B3SOIPDpoleExp(const DevDualN<N>& v, double v0, const DevDualN<N>& nvt)
{
    if (v0 - v.v >= 0.001)
        return SOIdualDexp(-v * v0 / (nvt * (v0 - v)));
    return DevDualN<N>(std::exp(-1000.0 * v0 * v.v / nvt.v));
}

// The five parts of one side's body current at its junction voltage v;
// `diffusion` gets the neutral-body diffusion part, `recombinationTunnel`
// the neutral-body recombination and tunnelling parts.
template <int N>
DevDualN<N> B3SOIPDjunction(const M* m, const S* s, const B3SOIPDstate<N>& st, const B3SOIPDwork<N>& w,
    const DevDualN<N>& v, double width, double nseg, DevDualN<N>* expV, DevDualN<N>* ehli, DevDualN<N>* diffusion,
    DevDualN<N>* recombinationTunnel)
{
    using D = DevDualN<N>;
    // Two cross-sections: the junction parts scale with this side's own width, the neutral-body
    // parts with the channel width per segment.
    const double wsTsi = width * m->tsi;
    const double wTsi = m->tsi * s->weff / nseg;
    *expV = SOIdualDexp(v / (s->ndiode * st.vtm));
    // Each part is zero at v = 0, either through this factor or because the exponentials in its
    // difference are both 1 there.
    const D expM1 = *expV - 1.0;
    D total(0.0);
    if (w.jdif.v != 0.0)
        total += wsTsi * w.jdif * expM1;
    if (w.jrec.v != 0.0) {
        const D nvtmf = 0.026 * s->nrecf0 * (1.0 + m->ntrecf * st.tempRatio1);
        const D nvtmr = 0.026 * s->nrecr0 * (1.0 + m->ntrecr * st.tempRatio1);
        total += wsTsi * w.jrec * (SOIdualDexp(v / nvtmf) - B3SOIPDpoleExp(v, s->vrec0, nvtmr));
    }
    *ehli = D(0.0);
    *diffusion = D(0.0);
    *recombinationTunnel = D(0.0);
    if (w.jbjt.v != 0.0) {
        const D ien = wTsi * w.jbjt * s->bjtLenPowN;
        D enli(1.0);
        *ehli = w.ahli * expM1;
        // Reverse bias makes ehli negative; dropping it along with tiny values leaves enli at 1
        // and keeps the root's argument above 1.
        if (ehli->v < 1.0e-5)
            *ehli = D(0.0);
        else
            enli = 1.0 / DEVdualSqrt(1.0 + *ehli);
        // bjtLeffFactor is the share that step 5 passes on as collector current, and the remainder
        // recombines in the body. At 0.9 a tenth is counted here; a remainder under 0.01 is left
        // out.
        if (1.0 - s->bjtLeffFactor >= 0.01)
            *recombinationTunnel = (1.0 - s->bjtLeffFactor) * ien * enli * expM1;
        *diffusion = wTsi * w.jbjt * s->difLenFactor * enli * expM1;
        total += *recombinationTunnel + *diffusion;
    }
    if (w.jtun.v != 0.0) {
        // Runs after the bipolar block, which assigns *recombinationTunnel; in the other order the
        // tunnelling part would be overwritten.
        const D tunnel = wsTsi * w.jtun * (1.0 - B3SOIPDpoleExp(v, s->vtun0, 0.026 * s->ntun));
        *recombinationTunnel += tunnel;
        total += tunnel;
    }
    return total;
}

// Step 5: the leakage, junction, bipolar, tunnelling, impact-ionisation
// and body-contact currents.
template <int N>
void B3SOIPDbodyCurrents(const M* m, I* here, const B3SOIPDbias& bias, B3SOIPDstate<N>* st, B3SOIPDwork<N>* w)
{
    using D = DevDualN<N>;
    const S* s = here->sizeParams;
    // GIDL and GISL.
    const double t0 = 3.0 * m->tox;
    // The leakage is zero without a positive field t1, which also guards the division below. For
    // t2 of 100 or more SOI_EXP_MIN replaces the exponential, while the factor t1 still carries a
    // derivative.
    auto gidl = [&](const D& t1, double width) {
        if (s->agidl <= 0.0 || s->bgidl <= 0.0 || t1.v <= 0.0)
            return D(0.0);
        const D t2 = s->bgidl / t1;
        return t2.v < 100.0 ? width * s->agidl * t1 * DEVdualExp(-t2) : width * s->agidl * t1 * SOI_EXP_MIN;
    };
    w->idgidl = gidl((st->vds - st->vgsEff - s->ngidl) / t0, bias.drainWidth);
    w->isgidl = gidl((-st->vgsEff - s->ngidl) / t0, bias.sourceWidth);
    here->dbgIgidl = w->idgidl.v;
    // Junctions and the neutral body.
    D sourceRt, drainRt;
    w->ibs = B3SOIPDjunction(m, s, *st, *w, st->vbs, bias.sourceWidth, here->nseg, &w->expVbs, &w->ehlis,
        &st->sourceDiffusion, &sourceRt);
    w->ibd = B3SOIPDjunction(m, s, *st, *w, st->vbd, bias.drainWidth, here->nseg, &w->expVbd, &w->ehlid,
        &st->drainDiffusion, &drainRt);
    here->dbgIbs = w->ibs.v;
    here->dbgIbd = w->ibd.v;
    here->dbgItun = -drainRt.v;
    // The parasitic bipolar.
    w->ic = D(0.0);
    // bjtoff stops the collector current but not the neutral-body parts in ibs and ibd, since the
    // junction function does not look at it.
    if (w->jbjt.v != 0.0 && here->bjtoff != 1 && st->vds.v != 0.0) {
        const D ien = m->tsi * s->weff / here->nseg * w->jbjt * s->bjtLenPowN;
        // t0b carries the Early effect and the ehli terms high-level injection. With both junction
        // voltages and ehli sums at 0, t2 is 1 and the gain factor 1; an ehli sum of 2 gives t2 =
        // 0.5 * (1 + 3) = 2 and halves the current. The factor is capped at 10.
        const D t0b = 1.0 + (st->vbs + st->vbd) / s->vEarly;
        const D t2 = 0.5 * (t0b + DEVdualSqrt(t0b * t0b + 4.0 * (w->ehlis + w->ehlid)));
        const D e2nd = t2.v < 0.1 ? D(10.0) : 1.0 / t2;
        w->ic = s->bjtLeffFactor * ien * (w->expVbs - w->expVbd) * e2nd;
    }
    here->dbgIc = w->ic.v;
    // Gate to body tunnelling.
    w->igb = D(0.0);
    if (m->igmod >= 1) {
        const D vgb = st->vgsEff - st->vbs;
        const double vfb = m->type * s->vth0 - st->phi - s->k1Eff * st->sqrtPhi;
        const D t3 = vfb - vgb - 0.02;
        // A smooth minimum of vgb and vfb, so voxacc below is the oxide voltage in accumulation
        // and nears 0 above flat band. The sign choice makes the added term 0.08 |vfb|, which
        // keeps the root real for either sign of vfb.
        const D vfbeff = vfb - 0.5 * (t3 + DEVdualSqrt(t3 * t3 + (vfb > 0.0 ? 0.08 : -0.08) * vfb));
        D voxacc = vfb - vfbeff;
        if (voxacc.v < 0.0)
            voxacc = D(0.0);
        D voxdepinv(0.0);
        if (s->k1Eff != 0.0) {
            const D x = st->vgsEff - st->vgsteff - vfbeff - st->vbseff;
            // The straight line for negative x is the first-order expansion of the root form, so
            // value and slope agree at x = 0 and the root is not taken of a negative number.
            const D t0c = x.v < 0.0 ? x / s->k1Eff
                                    : 0.5 * s->k1Eff * (DEVdualSqrt(1.0 + 4.0 * x / (s->k1Eff * s->k1Eff)) - 1.0);
            voxdepinv = st->vgsEff - st->vbs - vfb - t0c * t0c;
        }
        // Limits the oxide voltage smoothly to voxh while leaving 0 at 0: there t is voxh -
        // deltavox and the root voxh + deltavox.
        auto smooth = [&](const D& v) {
            const D t = m->voxh - v - m->deltavox;
            return m->voxh - 0.5 * (t + DEVdualSqrt(t * t + 4.0 * m->deltavox * m->voxh));
        };
        auto floor = [](const D& t2) { return t2.v < 0.01 ? D(0.01) : t2; };
        const double area = s->leff * s->oxideRatio / here->nseg;
        // Both formulas carry vgb as a factor, so igb has the sign of vgb for positive
        // coefficients and passes through 0 where they meet. A vgb1 or vgb2 of 0 switches its
        // correction off instead of dividing by it.
        if (vgb.v >= 0.0) {
            const D vox = smooth(voxdepinv);
            const D vevbT = m->vevb * DEVdualLog(1.0 + SOIdualDexp((vox - m->ebg) / m->vevb));
            const D t2 = m->vgb1 != 0.0 ? floor(1.0 - vox / m->vgb1) : D(1.0);
            w->igb = area * w->weffBias * 3.7622e-7 * vgb * vevbT
                * SOIdualDexp(-3.1051e10 * m->toxqm * (m->alphagb1 - m->betagb1 * vox) / t2);
        } else {
            const D vox = smooth(voxacc);
            const D vecbT = m->vecb * DEVdualLog(1.0 + SOIdualDexp((vfb - vgb) / m->vecb));
            const D t2 = m->vgb2 != 0.0 ? floor(1.0 - vox / m->vgb2) : D(1.0);
            w->igb = area * w->weffBias * 4.9758e-7 * vgb * vecbT
                * SOIdualDexp(-2.357e10 * m->toxqm * (m->alphagb2 - m->betagb2 * vox) / t2);
        }
    }
    here->dbgIg = w->igb.v;
    // Impact ionisation.
    w->iii = D(0.0);
    if (s->alpha0 > 0.0) {
        const D vdsatIi = s->vdsatii0 * (1.0 + m->tii * st->tempRatio1) - s->lii / s->leff
            + st->vgst * (1.0 / (1.0 + s->sii1 * st->vgsteff) + s->sii2)
                * (s->sii0 * s->esatii * s->leff / (1.0 + s->esatii * s->leff)) / (1.0 + s->siid * st->vds);
        const D vdiff = st->vds - vdsatIi;
        D t0d = s->beta2 + s->beta1 * vdiff + s->beta0 * vdiff * vdiff;
        if (t0d.v < 1.0e-5)
            t0d = D(1.0e-5);
        D ratio;
        // The tests catch exponents beyond 100 in size before the exponential is taken. With vdiff
        // = 2 and t0d at its floor of 1e-5 the exponent would be 200000, so the constant is used.
        if (t0d.v < vdiff.v / 100.0 && vdiff.v > 0.0)
            ratio = D(s->alpha0 * SOI_EXP_MAX);
        else if (t0d.v < -vdiff.v / 100.0 && vdiff.v < 0.0)
            ratio = D(s->alpha0 * SOI_EXP_MIN);
        else
            ratio = s->alpha0 * DEVdualExp(vdiff / t0d);
        if (ratio.v > 10.0)
            ratio = D(10.0);
        // Needs ids from step 4 and ic from above, so this block has to stay after both.
        w->iii = ratio * (w->ids + s->fbjtii * w->ic);
    }
    here->dbgIii = w->iii.v;
    // The body contact.
    w->ibp = 0.0;
    w->bodyConductance = 0.0;
    if (here->bodyMode == B3SOIPD_BODY_RESISTOR) {
        // Stands for a contact without resistance: used when both the scaled and the external
        // resistance are negligible, so that no division by zero occurs. Otherwise the two add in
        // series, 1 and 3 ohm giving 0.25 S.
        double g = 9.999999999999999e+29;
        if (s->rbodyScaled >= 1.0e-30)
            g = 1.0 / (s->rbodyScaled + here->rbodyExt);
        else if (here->rbodyExt > 1.0e-30)
            g = 1.0 / here->rbodyExt;
        w->bodyConductance = g;
        w->ibp = g * (bias.vbs - bias.vps);
    }
    here->dbgIbp = w->ibp;
}

// Step 6: the stored results.
// A junction current's derivatives by vbs, vds, vgs and T and its
// equivalent current at the bias.
template <int N>
void B3SOIPDjunctionTerms(const DevDualN<N>& side, const B3SOIPDbias& bias, double& gb, double& gd, double& gg,
    double& gT, double& equivalent)
{
    gb = side.d[B3SOIPD_VAR_B];
    gd = side.d[B3SOIPD_VAR_D];
    gg = side.d[B3SOIPD_VAR_G];
    gT = bias.selfHeat ? B3SOIPDdT(side) : 0.0;
    // The intercept of the tangent at the bias: a load that adds the conductances times the same
    // voltages gets side.v back. A term must be in both the slopes and this sum.
    equivalent = side.v - (gb * bias.vbs + gd * bias.vds + gg * bias.vgs + gT * bias.delTemp);
}

template <int N> void B3SOIPDstore(const M* m, I* here, const B3SOIPDbias& bias, const B3SOIPDstate<N>& st, const B3SOIPDwork<N>& w)
{
    using D = DevDualN<N>;
    constexpr int G = B3SOIPD_VAR_G, Dr = B3SOIPD_VAR_D, B = B3SOIPD_VAR_B;
    const D& ids = w.ids;
    const D& ic = w.ic;
    here->cdrain = ids.v + ic.v;
    here->cd = ids.v + ic.v - w.ibd.v + w.iii.v + w.idgidl.v;
    here->cb = w.ibs.v + w.ibd.v + w.ibp - w.iii.v - w.idgidl.v - w.isgidl.v - w.igb.v;
    here->gds = ids.d[Dr] + ic.d[Dr];
    here->gm = ids.d[G];
    here->gmbs = ids.d[B] + ic.d[B];
    here->gmT = bias.selfHeat ? B3SOIPDdT(ids) + B3SOIPDdT(ic) : 0.0;
    const double vds = bias.vds;
    here->gTtg = -ids.d[G] * vds;
    here->gTtb = -ids.d[B] * vds;
    here->gTtt = -B3SOIPDdT(ids) * vds;
    // The power is -ids * vds, so the drain-voltage derivative has a second term from the product
    // rule: with gds 1e-4, ids 1e-3 and vds 2 it is -2e-4 - 1e-3 = -1.2e-3.
    here->gTtdp = -ids.d[Dr] * vds - ids.v;
    here->cth = -ids.v * vds - (here->gTtg * bias.vgs + here->gTtb * bias.vbs + here->gTtdp * vds)
        - here->gTtt * bias.delTemp;
    B3SOIPDjunctionTerms(w.ibd - w.iii - w.idgidl, bias, here->gjdb, here->gjdd, here->gjdg, here->gjdT, here->cjd);
    B3SOIPDjunctionTerms(w.ibs - w.isgidl, bias, here->gjsb, here->gjsd, here->gjsg, here->gjsT, here->cjs);
    // The body current but the body contact's, whose conductance is its own.
    const D body = w.iii + w.idgidl + w.isgidl - w.ibs - w.ibd;
    here->gbbs = body.d[B] - w.bodyConductance;
    here->gbgs = body.d[G];
    here->gbds = body.d[Dr];
    here->gbT = bias.selfHeat ? B3SOIPDdT(body) : 0.0;
    here->gbpbs = w.bodyConductance;
    here->gbpps = -w.bodyConductance;
    here->gbpT = 0.0;
    here->gbps = -here->gbpps;
    // The contact is linear, so the slopes account for the whole current and this comes to 0 apart
    // from rounding.
    here->cbodcon = w.ibp - (here->gbpps * bias.vps + here->gbpbs * bias.vbs);
    here->gigg = w.igb.d[G];
    here->gigd = w.igb.d[Dr];
    here->gigb = w.igb.d[B];
    // The four slopes sum to zero, so shifting all terminals by the same voltage leaves the
    // tunnelling current unchanged.
    here->gigs = -(here->gigg + here->gigd + here->gigb);
    here->gigT = bias.selfHeat ? B3SOIPDdT(w.igb) : 0.0;
    // Here gate tunnelling is included in both the current and the slopes, although gbbs, gbgs and
    // gbds leave it out; a load using this value must add the gig terms to the body's
    // conductances.
    here->cbody = body.v - w.ibp + w.igb.v
        - ((here->gbbs + here->gigb) * bias.vbs + (here->gbgs + here->gigg) * bias.vgs
            + (here->gbds + here->gigd) * vds + here->gbps * bias.vps + (here->gbT + here->gigT) * bias.delTemp);
    here->cgate = w.igb.v
        - (here->gigb * bias.vbs + here->gigg * bias.vgs + here->gigd * vds + here->gigT * bias.delTemp);
    const S* s = here->sizeParams;
    here->qinv = -m->cox * s->weff * s->leff * (st.vgsteff * (1.0 - 0.5 * w.abulk * w.vdseff / w.vgst2Vtm)).v;
}

} // namespace

// Each step reads what the earlier ones left in st and w, so the order is fixed. here->sizeParams
// must be set before the call, and with self-heating here->phi as well.
template <int N>
void B3SOIPDevaluate(const B3SOIPDmodel* model, B3SOIPDinstance* here, const B3SOIPDbias& bias, B3SOIPDstate<N>* st)
{
    using D = DevDualN<N>;
    B3SOIPDwork<N> w;
    st->vgs = D::variable(bias.vgs, B3SOIPD_VAR_G);
    st->vds = D::variable(bias.vds, B3SOIPD_VAR_D);
    st->vbs = D::variable(bias.vbs, B3SOIPD_VAR_B);
    // Built from the two variables, so its derivatives are +1 by vbs and -1 by vds, and the drain
    // junction's current depends on both.
    st->vbd = st->vbs - st->vds;
    B3SOIPDtemperature(model, here, bias, st, &w);
    B3SOIPDthreshold(model, here, bias, st, &w);
    B3SOIPDchannelValues(model, here, st, &w);
    B3SOIPDchannelCurrent(model, here, st, &w);
    B3SOIPDbodyCurrents(model, here, bias, st, &w);
    B3SOIPDstore(model, here, bias, *st, w);
}

// The template's body is in this source file, so other files can link to these two sizes and no
// others: 3 for gate, drain and body, 4 with the temperature added.
template void B3SOIPDevaluate<3>(const B3SOIPDmodel*, B3SOIPDinstance*, const B3SOIPDbias&, B3SOIPDstate<3>*);
template void B3SOIPDevaluate<4>(const B3SOIPDmodel*, B3SOIPDinstance*, const B3SOIPDbias&, B3SOIPDstate<4>*);
