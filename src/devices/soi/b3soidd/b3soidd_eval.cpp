// The B3SOIDD evaluation of one instance at one oriented bias, on the
// kit's derivative numbers (exact in Vgs, Vds, Vbs, Ves, Vps and, under
// self-heating, the temperature rise):
//   1. the temperature values (the size record's, or recomputed at T);
//   2. the dynamically depleted body: Vbs0t, Vbs0, Vbs0mos, the film's
//      threshold, Vbs0eff, the smoothed body voltages and Vbseff, the
//      threshold at Vbseff;
//   3. overdrive, width, series resistance, bulk charge, the body factor
//      Abeff, mobility, saturation voltages;
//   4. the channel current, impact ionisation, GIDL, the body diodes, the
//      parasitic bipolar, tunnelling and the body contact;
//   5. the intrinsic charges (capmod 2 and 3 share one form) and the
//      body-junction charges.
#include "devices/soi/b3soidd/b3soidd_eval.h"

#include "devices/soi/common/soi_depletion.h"
#include "devices/soi/common/soi_dual.h"

#include <cmath>

namespace {

using M = B3SOIDDmodel;
using I = B3SOIDDinstance;
using S = B3SOIDDsizeParam;

constexpr double Q = 1.60219e-19;
constexpr double KB_Q = 8.617087e-05;
constexpr double EXP_34 = 1.713908431e-15; // exp(-34)
constexpr double BIG = 5.834617425e14; // exp(34)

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
    if constexpr (N > B3SOIFD_VAR_T)
        delTemp = D::variable(b.delTemp, B3SOIFD_VAR_T);
    w->T = b.temp + delTemp;
    w->phi = s->phi;
    w->sqrtPhi = s->sqrtPhi;
    w->depWidth0 = s->depWidth0;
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
    w->vtm = KB_Q * T;
    const D eg = 1.16 - 7.02e-4 * T * T / (T + 1108.0);
    const D ni = 1.45e10 * T * DEVdualSqrt(T) * 0.00019230584 * DEVdualExp(21.5565981 - eg / (2.0 * w->vtm));
    w->vbi = w->vtm * DEVdualLog(s->nch * 1.0e20 / (ni * ni));
    if (s->nsub > 0.0)
        w->vfbb = -m->type * w->vtm * std::log(s->nch / s->nsub);
    else
        w->vfbb = -m->type * w->vtm * DEVdualLog(-s->nsub * s->nch / (ni * ni));
    w->phi = h->phi;
    w->sqrtPhi = std::sqrt(w->phi);
    w->depWidth0 = std::sqrt(2.07188e-10 / (s->nch * Q * 1.0e6)) * w->sqrtPhi;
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
    if (exponent.v <= -34.0)
        return DevDualN<N>(EXP_34);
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
    const D sqrtXdep = DEVdualSqrt(*xdep);
    const D lt1 = m->toxFactor * sqrtXdep * SOIfloorHalf(s->dvt2 * vb);
    const D ltw = m->toxFactor * sqrtXdep * SOIfloorHalf(s->dvt2w * vb);
    *theta0 = shortChannel(-0.5 * s->dvt1 * s->leff / lt1);
    const D tv = s->dvt0 * *theta0;
    *thetavth = tv.v;
    const D deltVth = tv * (w.vbi - w.phi);
    const D deltVthw = s->dvt0w * shortChannel(-0.5 * s->dvt1w * s->weff * s->leff / ltw) * (w.vbi - w.phi);
    D eta = s->eta0 + s->etab * vb;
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
    return 0.5 * (x + DEVdualSqrt(x * x + c));
}

// Step 2.
template <int N>
void body(const M* m, I* h, const DevDualN<N>& vgs, const DevDualN<N>& vds, const DevDualN<N>& vbs,
    const DevDualN<N>& ves, const DevDualN<N>& vps, Work<N>* w)
{
    using D = DevDualN<N>;
    const S* s = h->sizeParams;
    w->vesfb = ves - w->vfbb;
    w->vgsEff = SOIgateDepletion(vgs, s->vfb, w->phi, s->ngate, m->cox, 1.6597727086e-23);
    const double x = -s->dvbd1 * s->leff / s->litl;
    w->vbs0t = w->phi - 0.5 * m->qsi / m->csi + s->vbsa
        + s->dvbd0 * (std::exp(0.5 * x) + 2.0 * std::exp(x)) * (w->vbi - w->phi);
    const double phiDelp = w->phi - s->delp;
    const double t0 = s->kb1 / (m->csiEff / m->cbox + 1.0);
    const D t1 = w->vbs0t - t0 * (w->vbs0t - w->vesfb);
    w->vbs0 = phiDelp - smoothMax(phiDelp - t1 - 0.005, 0.02);
    const D t4 = smoothMax(w->vbs0t - w->vbs0 - 0.005, 2.5e-5);
    w->vbs0mos = w->vbs0 - 0.5 * t4 * t4 * m->csiEff / m->qsiEff;
    D sqrtPhis0, xdep0, theta00;
    double thetavth = 0.0;
    w->vthfd = thresholdAt(m, s, *w, w->vbs0mos, vds, &sqrtPhis0, &xdep0, &theta00, &thetavth);
    const D t5 = smoothMax(w->vthfd - w->vgsEff - 0.02, 0.0004);
    w->vbsmos = w->vbs0t - t5;
    const D t6 = DEVdualSqrt(1.0 + 4.0 * (s->k1 * sqrtPhis0 + w->phi - w->vbs0mos) / (s->k1 * s->k1));
    const D fb = 1.0 / (1.0 + t6 * s->kb3 * m->cbox / m->cox);
    w->vbs0eff = w->vbs0 - fb * t5;
    w->vbsh = (w->vbs0eff + 0.02) + smoothMax(vbs - w->vbs0eff - 0.02 - 0.01, 1.0e-4);
    w->vbsdio = w->vbsh - w->vbs0eff;
    w->vpsh = w->vbs0eff + smoothMax(vps - w->vbs0eff + 1.0e-07, 9.999999999999998e-15);
    const D t10 = smoothMax(w->vbsmos - w->vbsh - 0.005, 2.5e-5);
    const D vbs1 = w->vbsh - 0.5 * t10 * t10 * m->csiEff / m->qsiEff;
    w->vbseff = phiDelp - smoothMax(phiDelp - vbs1 - 0.005, 0.02 * phiDelp);
    w->vth = thresholdAt(m, s, *w, w->vbseff, vds, &w->sqrtPhis, &w->xdep, &w->theta0, &thetavth);
    h->thetavth = thetavth;
    h->vth = w->vth.v;
}

// Steps 3: overdrive to the saturation voltages.
template <int N> void channel(const M* m, I* h, const DevDualN<N>& vds, Work<N>* w)
{
    using D = DevDualN<N>;
    const S* s = h->sizeParams;
    const D& vtm = w->vtm;
    const D n = SOIfloorHalf(
        (s->nfactor * 1.03594e-10 / w->xdep + (s->cdsc + s->cdscb * w->vbseff + s->cdscd * vds) * w->theta0 + s->cit)
        / m->cox);
    w->vgst = w->vgsEff - w->vth;
    const D t10 = 2.0 * n * vtm;
    const D expArg = (2.0 * s->voff - w->vgst) / t10;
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
    if (weff.v < 2.0e-8)
        weff = 2.0e-8 * (4.0e-8 - weff) / (6.0e-8 - 2.0 * weff);
    w->weff = weff;
    w->rds = w->rds0 * SOIfloorNine(s->prwg * vgsteff + s->prwb * dPhis);
    // Bulk charge.
    D abulk0(0.0), abulk(0.0);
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
    // The body factor of the dynamically depleted channel.
    const D t0 = 1.0 - w->vbsdio / (w->vgst2Vtm * s->abp) - 0.2;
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
    denomi = denomi.v >= -0.8 ? 1.0 + denomi : (0.6 + denomi) / (7.0 + 10.0 * denomi);
    w->ueff = w->u0temp / denomi;
    h->ueff = w->ueff.v;
    // Saturation voltage.
    w->esatL = 2.0 * w->vsattemp / w->ueff * s->leff;
    const D wr = w->vsattemp * weff * m->cox * w->rds;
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
    if (w->rds.v == 0.0 && w->lambda.v == 1.0) {
        w->vdsat = w->esatL * w->vgst2Vtm / (abeff * w->esatL + w->vgst2Vtm);
    } else {
        const D ta = abeff * abeff * wr + abeff * (1.0 / w->lambda - 1.0);
        const D tb = w->vgst2Vtm * (2.0 / w->lambda - 1.0) + abeff * w->esatL + 3.0 * abeff * w->vgst2Vtm * wr;
        const D tc = w->vgst2Vtm * w->esatL + 2.0 * w->vgst2Vtm * w->vgst2Vtm * wr;
        w->vdsat = (tb - DEVdualSqrt(tb * tb - 4.0 * ta * tc)) / (2.0 * ta);
    }
    h->vdsat = w->vdsat.v;
    const D t1c = w->vdsat - vds - s->delta;
    w->vdseff = w->vdsat - 0.5 * (t1c + DEVdualSqrt(t1c * t1c + 4.0 * s->delta * w->vdsat));
    if (w->vdseff.v > vds.v)
        w->vdseff = vds;
}

// A diode exponential e^(v / nvt), continued linearly above 30.
template <int N> DevDualN<N> diodeExp(const DevDualN<N>& x)
{
    if (x.v < 30.0)
        return DEVdualExp(x);
    return x * 1.0686e13 - 3.09894e14;
}

// A square root whose derivative is taken as 0 at or below 1e-20.
template <int N> DevDualN<N> rootFloor(const DevDualN<N>& x)
{
    const DevDualN<N> r = DEVdualSqrt(x);
    return r.v <= 1.0e-20 ? DevDualN<N>(r.v) : r;
}

// Step 4 and 5.
template <int N>
void currents(const M* m, I* h, const B3SOIFDbias& b, const DevDualN<N>& vgs, const DevDualN<N>& vds,
    const DevDualN<N>& vbs, const DevDualN<N>& vbd, const Work<N>& w, B3SOIFDresult<N>* out)
{
    using D = DevDualN<N>;
    const S* s = h->sizeParams;
    const D& vgsteff = w.vgsteff;
    const D& abeff = w.abeff;
    const D& vdsat = w.vdsat;
    const D& vdseff = w.vdseff;
    const D wr = w.vsattemp * w.weff * m->cox * w.rds;
    // Impact-ionisation saturation voltage.
    D vdsatii = vdsat;
    if (s->aii > 0.0) {
        D ratio(0.0);
        if (s->cii != 0.0) {
            const double t0 = s->cii / std::sqrt(3.0) + s->dii;
            const D t1 = vds - t0 - 0.1;
            const D r = s->cii / (0.5 * (t1 + DEVdualSqrt(t1 * t1 + 0.4)) + t0 - s->dii);
            ratio = r * r;
        }
        vdsatii = w.esatL * vgsteff / (w.esatL * (s->bii / s->leff + s->aii) + vgsteff * (1.0 + ratio));
    }
    const D t2 = vdsatii - vds - s->delta;
    const D vdseffii = vdsatii - 0.5 * (t2 + DEVdualSqrt(t2 * t2 + 4.0 * s->delta * vdsatii));
    const D diffVdsii = vds - vdseffii;
    // Channel current.
    const D diffVds = vds - vdseff;
    const D t0 = 1.0 - 0.5 * abeff * vdsat / w.vgst2Vtm;
    const D vasat = (w.esatL + vdsat + 2.0 * t0 * wr * vgsteff) / (abeff * wr + 2.0 / w.lambda - 1.0);
    const D vaclm = s->pclm > 0.0 && diffVds.v > 1.0e-10
        ? s->leff * (abeff + vgsteff / w.esatL) * diffVds / (abeff * s->pclm * s->litl)
        : D(BIG);
    const D vadibl = s->routTheta > 0.0
        ? (w.vgst2Vtm - w.vgst2Vtm * abeff * vdsat / (w.vgst2Vtm + abeff * vdsat)) / s->routTheta
            / SOIfloorNine(s->pdiblcb * w.vbseff)
        : D(BIG);
    const D t = s->pvag * vgsteff / w.esatL;
    const D tp = t.v > -0.9 ? 1.0 + t : (0.8 + t) / (17.0 + 20.0 * t);
    const D va = vasat + tp * vaclm * vadibl / (vaclm + vadibl);
    const D beta = w.ueff * m->cox * w.weff / s->leff;
    const D fgche1 = vgsteff * (1.0 - 0.5 * abeff * vdseff / w.vgst2Vtm);
    const D fgche2 = 1.0 + vdseff / w.esatL;
    const D gche = beta * fgche1 / fgche2;
    const D idl = gche * vdseff / (1.0 + gche * w.rds);
    const D ids = idl * (1.0 + diffVds / va);
    // Impact ionisation.
    D iii(0.0);
    const double ti = s->alpha0 / s->leff + s->alpha1;
    if (ti > 0.0 && s->beta0 > 0.0) {
        const D t1 = diffVdsii.v > s->beta0 / 34.0 ? ti * diffVdsii * DEVdualExp(-s->beta0 / diffVdsii)
                                                   : ti * diffVdsii * EXP_34;
        iii = t1 * ids;
    }
    // GIDL.
    const double tox3 = 3.0 * m->tox;
    auto gidl = [&](const D& t1) {
        if (s->agidl <= 0.0 || s->bgidl <= 0.0 || t1.v <= 0.0)
            return D(0.0);
        if ((s->bgidl / t1).v < 34.0)
            return s->weff * s->agidl * t1 * DEVdualExp(-s->bgidl / t1);
        return s->weff * s->agidl * t1 * EXP_34;
    };
    const D idgidl = gidl((vds - w.vgsEff - s->ngidl) / tox3);
    const D isgidl = gidl((-w.vgsEff - s->ngidl) / tox3);
    // Body diodes and the parasitic bipolar.
    const double wTsi = m->tsi * s->weff;
    const D nvtm1 = s->ndiode * w.vtm;
    const D nvtm2 = s->ntun * w.vtm;
    const D expVbs1 = diodeExp(vbs / nvtm1);
    const D expVbd1 = diodeExp(vbd / nvtm1);
    D ibs1(0.0), ibd1(0.0), ibs2(0.0), ibd2(0.0), ibs3(0.0), ibd3(0.0), ic(0.0), ibs4(0.0), ibd4(0.0);
    if (w.jdif.v != 0.0) {
        ibs1 = w.jdif * wTsi * (expVbs1 - 1.0);
        ibd1 = w.jdif * wTsi * (expVbd1 - 1.0);
    }
    if (w.jrec.v != 0.0) {
        ibs2 = w.jrec * wTsi * (rootFloor(expVbs1) - 1.0);
        ibd2 = w.jrec * wTsi * (rootFloor(expVbd1) - 1.0);
    }
    if (h->bjtoff != 1 && vds.v != 0.0 && w.jbjt.v != 0.0) {
        D e = (s->leff - s->kbjt1 * vds) / s->edl;
        if (e.v < 0.001)
            e = (0.002 - e) / (3.0 - 2000.0 * e);
        else if (e.v > 1.0)
            e = D(1.0);
        const D ic0 = w.jbjt * wTsi * (expVbs1 - expVbd1);
        ibs3 = 0.5 * e * e * w.jbjt * wTsi * expVbs1;
        ibd3 = 0.5 * e * e * w.jbjt * wTsi * expVbd1;
        ic = ic0 - ibs3 + ibd3;
        h->debugValues[2] = ic0.v;
    }
    if (w.jtun.v != 0.0) {
        ibs4 = w.jtun * wTsi * (1.0 - diodeExp(-vbs / nvtm2));
        ibd4 = w.jtun * wTsi * (1.0 - diodeExp(-vbd / nvtm2));
    }
    const D ibs = ibs1 + ibs2 + ibs3 + ibs4;
    const D ibd = ibd1 + ibd2 + ibd3 + ibd4;
    // The body contact.
    D ibp(0.0);
    if (h->bodyMode == B3SOIFD_BODY_RESISTOR) {
        const D vbp = w.vbsh - w.vpsh;
        D g;
        if (s->rbodyScaled < 1.0e-30) {
            g = D(h->rbodyExt <= 1.0e-30 ? 9.999999999999999e+29 : 1.0 / h->rbodyExt);
        } else {
            const double g0 = 1.0 / s->rbodyScaled;
            const D root = DEVdualSqrt(vbp.v >= 0.0 ? w.vbsdio : w.vpsh - w.vbs0eff);
            g = g0 * root / (1.0 + h->rbodyExt * g0 * root);
        }
        ibp = g * vbp;
    }
    out->ids = ids;
    out->cdrain = ids + ic;
    out->drainJunction = ibd - iii - idgidl;
    out->sourceJunction = ibs - isgidl;
    out->cbody = ibs + ibd - iii - idgidl - isgidl;
    out->ibp = ibp;
    // The values the debug nodes and the log show.
    double* v = h->logValues;
    v[0] = ids.v, v[1] = ic.v, v[2] = iii.v, v[3] = idgidl.v, v[4] = isgidl.v, v[5] = ibs.v, v[6] = ibd.v;
    v[7] = ibp.v;
    h->debugValues[0] = (ibs3 + ibs4).v;
    h->debugValues[1] = ibs1.v;
    h->debugValues[3] = ic.v;
    h->debugValues[4] = ibd1.v;
    h->vgsteff = vgsteff.v;
    h->vdseff = vdseff.v;
    h->rds = w.rds.v;
    h->qinv = -m->cox * s->weff * s->leff * (vgsteff * (1.0 - 0.5 * abeff * vdseff / w.vgst2Vtm)).v;
    // The neutral-body diffusion currents of the junction charges.
    if (b.charges) {
        const double tt = m->tt;
        const double cj = m->tsi * m->cjswg * s->weff / 1.0e-7;
        auto junction = [m, cj](const D& vb) {
            const double pb = m->pbswg;
            const double mj = m->mjswg;
            if (vb.v < 0.0) {
                const D arg = 1.0 - vb / pb;
                const D sarg = mj == 0.5 ? 1.0 / DEVdualSqrt(arg) : DEVdualExp(-mj * DEVdualLog(arg));
                return cj * pb * (1.0 - arg * sarg) / (1.0 - mj);
            }
            return cj * vb * (1.0 + 0.5 * mj * vb / pb);
        };
        const D qjs = junction(vbs) + tt * ibs1;
        const D qjd = junction(vbd) + tt * ibd1;
        out->qb += qjs + qjd;
        out->qd -= qjd;
        v[8] = qjs.v, v[9] = qjd.v;
    }
    (void)vgs;
}

// Step 5: the intrinsic charges of capmod 2 and 3 (one form) with the
// xpart partition and the box charge of the depleted body.
template <int N>
void intrinsicCharges(const M* m, I* h, const DevDualN<N>& vds, const Work<N>& w, B3SOIFDresult<N>* out)
{
    using D = DevDualN<N>;
    const S* s = h->sizeParams;
    const double coxWL = m->cox * s->weffCV * s->leffCV;
    const D& vgsteff = w.vgsteff;
    const D vfb = w.vth - w.phi - s->k1 * w.sqrtPhis;
    const D v3 = vfb - w.vgsEff + w.vbseff - 0.02;
    const D vfbeff = vfb - 0.5 * (v3 + DEVdualSqrt(v3 * v3 + (vfb.v >= 0.0 ? 0.08 : -0.08) * vfb));
    const D qac0 = coxWL * (vfbeff - vfb);
    D qsub0(0.0);
    if (s->k1 != 0.0) {
        const double t0 = 0.5 * s->k1;
        const D t3 = w.vgsEff - vfbeff - w.vbseff - vgsteff;
        const D t1 = t3.v < 0.0 ? t0 + t3 / s->k1 : DEVdualSqrt(t0 * t0 + t3);
        qsub0 = coxWL * s->k1 * (t1 - t0);
    }
    const D abulkCV = w.abulk0 * s->clcFactor;
    const D vdsatCV = vgsteff / abulkCV;
    const D v4 = vdsatCV - vds - 0.02;
    const D vdseffCV = vdsatCV - 0.5 * (v4 + DEVdualSqrt(v4 * v4 + 0.08 * vdsatCV));
    const D a = abulkCV * vdseffCV;
    const D t1 = 12.0 * (vgsteff - 0.5 * a + 1.0e-20);
    const D t3 = a * vdseffCV / t1;
    D qgate = coxWL * (vgsteff - 0.5 * vdseffCV + t3);
    D qbulk = coxWL * (1.0 - abulkCV) * (0.5 * vdseffCV - t3);
    D qsrc;
    if (m->xpart > 0.5) {
        qsrc = -coxWL * (0.5 * vgsteff + 0.25 * a - a * a / (2.0 * t1));
    } else if (m->xpart < 0.5) {
        const D t = t1 / 12.0;
        qsrc = -(0.5 * coxWL / (t * t))
            * (vgsteff * (2.0 * a * a / 3.0 + vgsteff * (vgsteff - 4.0 * a / 3.0)) - 2.0 * a * a * a / 15.0);
    } else {
        qsrc = -0.5 * (qgate + qbulk);
    }
    qgate += qac0 + qsub0;
    const D qbf = qbulk - (qac0 + qsub0);
    const double cbf = m->cbox * s->kb3 * s->weffCV * s->leffCV;
    const D qbe = -cbf * (w.vbs0eff - w.vesfb);
    out->qg = qgate;
    out->qb = qbf + qbe;
    out->qd = -(qgate + qbf + qsrc);
    out->qe = -qbe;
    double* v = h->logValues;
    v[10] = (qbf + qbe).v, v[11] = qbf.v, v[12] = qbe.v, v[13] = out->qd.v;
    v[14] = -coxWL * (vgsteff - 0.5 * a + abulkCV * t3).v;
}

} // namespace

template <int N>
void B3SOIDDevaluate(const B3SOIDDmodel* m, B3SOIDDinstance* h, const B3SOIFDbias& b, B3SOIFDresult<N>* out)
{
    using D = DevDualN<N>;
    Work<N> w;
    const D vgs = D::variable(b.vgs, B3SOIFD_VAR_G);
    const D vds = D::variable(b.vds, B3SOIFD_VAR_D);
    const D vbs = D::variable(b.vbs, B3SOIFD_VAR_B);
    const D ves = D::variable(b.ves, B3SOIFD_VAR_E);
    const D vps = D::variable(b.vps, B3SOIFD_VAR_P);
    const D vbd = vbs - vds;
    for (double& x : h->debugValues)
        x = 0.0;
    temperature(m, h, b, &w);
    if (b.selfHeat) {
        h->vtmInst = w.vtm.v;
        // The intrinsic density at T again, for the predictor's phi.
        const double T = w.T.v;
        const double eg = 1.16 - 7.02e-4 * T * T / (T + 1108.0);
        h->niInst = 1.45e10 * T * std::sqrt(T) * 0.00019230584 * std::exp(21.5565981 - eg / (2.0 * w.vtm.v));
    }
    body(m, h, vgs, vds, vbs, ves, vps, &w);
    channel(m, h, vds, &w);
    *out = B3SOIFDresult<N> {};
    if (b.charges && m->xpart >= 0.0)
        intrinsicCharges(m, h, vds, w, out);
    currents(m, h, b, vgs, vds, vbs, vbd, w, out);
    double* v = h->logValues;
    v[15] = w.vth.v, v[16] = w.vbs0eff.v, v[17] = w.vdsat.v, v[18] = w.vthfd.v, v[19] = w.vbs0mos.v;
    v[20] = w.vbs0.v, v[21] = w.vbs0t.v, v[22] = w.vbsdio.v, v[23] = w.vbseff.v;
    double* n = h->debugNodeValues;
    n[B3SOIFD_DBG_VBS] = w.vbsh.v;
    n[B3SOIFD_DBG_IDS] = v[0];
    n[B3SOIFD_DBG_IC] = v[1];
    n[B3SOIFD_DBG_IBS] = v[5];
    n[B3SOIFD_DBG_IBD] = v[6];
    n[B3SOIFD_DBG_III] = v[2];
    n[B3SOIFD_DBG_IGIDL] = v[3];
    n[B3SOIFD_DBG_ITUN] = h->debugValues[0];
    n[B3SOIFD_DBG_IBP] = v[7];
    n[B3SOIFD_DBG_ABEFF] = w.abeff.v;
    n[B3SOIFD_DBG_VBS0EFF] = w.vbs0eff.v;
    n[B3SOIFD_DBG_VBSEFF] = w.vbseff.v;
    n[B3SOIFD_DBG_QBODY] = v[10];
    n[B3SOIFD_DBG_QBF] = v[11];
    n[B3SOIFD_DBG_QJS] = v[8];
    n[B3SOIFD_DBG_QJD] = v[9];
    n[B3SOIFD_DBG_VBS0TEFF] = w.vbsmos.v;
    n[B3SOIFD_DBG_VTH] = w.vth.v;
    n[B3SOIFD_DBG_VGSTEFF] = w.vgsteff.v;
    for (int k = 0; k < 5; k++)
        n[B3SOIFD_DBG_DUM1 + k] = h->debugValues[k];
}

template void B3SOIDDevaluate<5>(
    const B3SOIDDmodel*, B3SOIDDinstance*, const B3SOIFDbias&, B3SOIFDresult<5>*);
template void B3SOIDDevaluate<6>(
    const B3SOIDDmodel*, B3SOIDDinstance*, const B3SOIFDbias&, B3SOIFDresult<6>*);
