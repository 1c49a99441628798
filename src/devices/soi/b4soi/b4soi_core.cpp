// The model core of the B4SOI evaluation (b4soi_core.h).
#include "devices/soi/b4soi/b4soi_core.h"

#include "devices/soi/common/soi_depletion.h"
#include "devices/soi/common/soi_dual.h"

#include <cmath>

namespace {

using D = B4SOIdual;
using M = B4SOImodel;
using S = B4SOIsizeParams;

constexpr double B4SOI_CHARGE = 1.60219e-19;

// e (1 + 2 e) with e = exp(a) for a > -100, else the floor exp(-100).
D B4SOIshortChannel(const D& a)
{
    // The test is negated so that a NaN argument also takes the constant branch. That branch has
    // zero slope, so a very long channel adds nothing to the derivatives.
    if (!(a.v > -100.0))
        return D(SOI_EXP_MIN);
    const D e = DEVdualExp(a);
    return e * (1.0 + 2.0 * e);
}

// x - 0.5 (t + sqrt(t^2 + c)) with t = x - v - d: v kept below x.
D B4SOIbelow(const D& x, const D& v, double d, double c)
{
    // For v far below x the result tends to v + d, and for v far above it tends to x from below.
    // With c = 4 d x a zero input maps to zero: x = 1.5, d = 0.002, c = 0.012 gives t = 1.498, a
    // root of 1.502 and a result of 0. Changing d or c alone shifts the zero-bias point.
    const D t = x - v - d;
    return x - 0.5 * (t + DEVdualSqrt(t * t + c));
}

D B4SOItanh(const D& x)
{
    const double th = std::tanh(x.v);
    return DEVdualChain(x, th, 1.0 - th * th);
}

// The threshold voltage at one body voltage: what it needs beside Vth.
struct B4SOIthreshold {
    // theta0 is the short-channel factor before its dvt0 scaling, because both the noise factor
    // and thetavth need it in that form.
    D Phis, sqrtPhis, Xdep, n, Vth, theta0;
};

// The threshold at the body voltage vb (as Vbseff) and the clamped vbh
// (as Vbsh).
B4SOIthreshold B4SOIthresholdAt(const M* m, const B4SOIinstance* h, const B4SOIdeviceTemp& t, const D& vb,
    const D& vbh, const D& vds, double leff, double toxe, double epssub)
{
    const S* s = h->sizeParams;
    B4SOIthreshold r;
    // vb must stay below phi or the square root fails. Both callers see to this: Vbseff stays
    // under 0.95 phi, and the film's voltage stays under phi - 0.02.
    r.Phis = t.phi - vb;
    r.sqrtPhis = DEVdualSqrt(r.Phis);
    r.Xdep = t.Xdep0 * r.sqrtPhis / t.sqrtPhi;
    const D sqrtXdep = DEVdualSqrt(r.Xdep);
    const D lt1 = m->factor1 * sqrtXdep * SOIfloorHalf(s->dvt2 * vb);
    const D ltw = m->factor1 * sqrtXdep * SOIfloorHalf(s->dvt2w * vb);
    r.theta0 = B4SOIshortChannel(-0.5 * s->dvt1 * leff / lt1);
    const D t5w = B4SOIshortChannel(-0.5 * s->dvt1w * s->weff * leff / ltw);
    r.n = SOIfloorHalf((s->nfactor * epssub / r.Xdep + r.theta0 * (s->cdsc + s->cdscb * vb + s->cdscd * vds) + s->cit)
        / m->cox);
    D dits(0.0);
    if (s->dvtp0 > 0.0) {
        const D arg = -s->dvtp1 * vds;
        // The argument is tested first, so a large drain voltage gives a tiny constant instead of
        // an underflowing exponential. The logarithm's argument stays between 0 and 1, which makes
        // dits negative, and subtracting it raises Vth.
        const D t2 = arg.v < -100.0 ? D(SOI_EXP_MIN) : DEVdualExp(arg);
        dits = r.n * t.vtm * DEVdualLog(leff / (leff + s->dvtp0 * (1.0 + t2)));
    }
    D eta = s->etab * vb + h->eta0;
    // Below 1e-4 a rational curve takes over with the same value and slope at the joint. It gives
    // 6.7e-5 at eta = 0 and tends to 5e-5 for very negative eta, so barrier lowering keeps its
    // sign.
    if (eta.v < 1.0e-4)
        eta = (2.0e-4 - eta) / (3.0 - 2.0e4 * eta);
    const D dibl = eta * t.theta0vb0 * vds;
    const D vbiPhi = t.vbi - t.phi;
    // The factor 2.2361 / sqrtPhi is 1 / (2 sqrt(0.05 phi)), the steepness of sqrt(phi - v) at v =
    // 0.95 phi. Once vb is held at its clamp, vbh - vb carries the body effect on along that
    // tangent. With vbh equal to vb, as in the film's call, the term vanishes.
    r.Vth = m->type * h->vth0
        + std::sqrt(1.0 + s->lpeb / leff)
            * (s->k1ox * (r.sqrtPhis - (2.2361 / t.sqrtPhi) * (vbh - vb)) - s->k1eff * t.sqrtPhi)
        - h->k2 * vb - s->dvt0 * r.theta0 * vbiPhi - s->dvt0w * t5w * vbiPhi
        + (s->k3 + s->k3b * vb) * toxe * t.phi / (s->w0 + s->weff)
        + (s->kt1 + s->kt1l / leff + s->kt2 * vb) * (t.tempRatio - 1.0)
        + (std::sqrt(1.0 + s->lpe0 / leff) - 1.0) * s->k1ox * t.sqrtPhi - dibl - dits
        - s->dvtp2factor * B4SOItanh(s->dvtp4 * vds);
    return r;
}

// The film's back-interface voltage before the limits (soimod 1-3); sets
// vbs to the ideal fully depleted body with soimod 2.
D B4SOIfilmBody(const M* m, const B4SOIinstance* h, const B4SOIdeviceTemp& t, B4SOIcore& c, const D& vds,
    double epssub)
{
    // Reads Leff, toxe, Vesfb, Vgs_eff and Vbs from c, so the caller must set these first.
    const S* s = h->sizeParams;
    const double leff = c.Leff;
    const double t0 = std::exp(-0.5 * m->dvbd1 * leff / s->litl);
    const double dvbd = m->dvbd0 * (t0 + 2.0 * t0 * t0);
    const double t1 = std::exp(-0.5 * m->dk2b * leff / s->litl);
    const double k = (m->k1b - m->k2b * (t1 + 2.0 * t1 * t1)) / (1.0 + m->csi / m->cbox);
    const double film = 0.5 * s->qsi / m->csi - m->vbsa;
    const double cAll = m->cbox + m->csi + m->cdsbs;
    // Vbs0t and Vbs0 at the surface potential p.
    D vbs0t, vbs0;
    // Writes the two captured voltages and returns nothing. It runs twice: at phi to find the
    // fully depleted threshold, then at phiOn, which depends on that threshold.
    auto backBody = [&](const D& p) {
        if (m->fdmod == 0) {
            vbs0t = p - film + dvbd * (t.vbi - t.phi);
            vbs0 = k * c.Vesfb + vbs0t / (1.0 + m->cbox / m->csi);
        } else {
            vbs0t = ((p - film) * m->csi + m->cdsbs * dvbd * (m->vsce + vds)) / cAll;
            vbs0 = vbs0t + (m->cbox / cAll) * c.Vesfb;
        }
    };
    // The film correction: v less the depletion of the charge between it
    // and Vbs0t.
    auto filmCorrected = [&](const D& v) {
        // Uses the Vbs0t left by the latest backBody call, so the order of the calls matters. b is
        // a smooth max(a, 0): for v well above Vbs0t the correction fades out, and below it grows
        // with the square of the distance.
        const D a = vbs0t - v - 0.005;
        const D b = 0.5 * (a + DEVdualSqrt(a * a + 2.5e-5));
        return v - 0.5 * b * b * m->csi / s->qsi;
    };
    backBody(t.phi);
    // The limit under phi - 0.02 keeps Phis positive in the threshold call that follows.
    const D vbs0mos = B4SOIbelow(t.phi - 0.02, filmCorrected(vbs0), 0.005, 0.02);
    const B4SOIthreshold fd = B4SOIthresholdAt(m, h, t, vbs0mos, vbs0mos, vds, leff, c.toxe, epssub);
    const D nv = m->nofffd * t.vtm;
    // vfd1 and vfd2 are smooth one-sided distances from the fully depleted threshold, below and
    // above it. Away from the threshold one of them is close to zero, so phiOn is either lowered
    // through the capacitive divider or raised by the logarithm, with a smooth passage between.
    const D vfd1 = nv * DEVdualLog(1.0 + SOIdualDexp((fd.Vth - c.Vgs_eff - m->vofffd) / nv));
    const D vfd2 = nv * DEVdualLog(1.0 + SOIdualDexp((c.Vgs_eff - fd.Vth - m->vofffd) / nv));
    const D phiOn = t.phi
        + t.vtm * DEVdualLog(1.0 + vfd2 * (vfd2 + 2.0 * s->k1eff * t.sqrtPhi) / (m->moinfd * s->k1ox * t.vtm * t.vtm))
        - (m->cox / (m->cox + 1.0 / (1.0 / m->cbox + 1.0 / m->csi))) * vfd1;
    backBody(phiOn);
    c.Vbs0 = vbs0;
    D vm;
    if (h->soimod != 2) {
        // Smooth maximum of the solved body voltage and Vbs0 + 0.02. The solved value in c.Vbs
        // stays untouched here, unlike with soimod 2, where later users of c.Vbs see the film's
        // voltage.
        const D d = c.Vbs - vbs0 - 0.02 - 0.01;
        vm = (vbs0 + 0.02) + 0.5 * (d + DEVdualSqrt(d * d + 1.0e-4));
    } else {
        vm = vbs0 + 0.02;
        c.Vbs = vm;
    }
    return filmCorrected(vm);
}

// The gate overdrive Vgsteff from Vgst and n.
D B4SOIoverdrive(const M* m, const S* s, const B4SOIdeviceTemp& t, const D& vgst, const D& n)
{
    // Needs n and Vth taken at the same body voltage, since vgst already contains that Vth.
    const D nVtm = n * t.vtm;
    const D vgstNVt = s->mstar * vgst / nVtm;
    const D expArg = (s->voff - (1.0 - s->mstar) * vgst) / nVtm;
    // The limit of the general form when its exponential would grow too large. With mstar = 0.5
    // and nVtm = 0.0259 it starts at vgst = 5.18 V.
    if (vgstNVt.v > 100.0)
        return vgst;
    // Deep below threshold the second term of the denominator dominates. Dividing out by hand
    // leaves one exponential of (vgst - voff) / nVtm and avoids a quotient with a huge divisor.
    if (expArg.v > 100.0)
        return t.vtm * t.cdep0 / m->cox * DEVdualExp((vgst - s->voff) / nVtm);
    return nVtm * DEVdualLog(1.0 + DEVdualExp(vgstNVt))
        / (s->mstar + nVtm * (m->cox / (t.vtm * t.cdep0)) * DEVdualExp(expArg));
}

// (0.02 - a) / (3 - 200 a) below 0.01.
D B4SOIabulkFloor(const D& a)
{
    return a.v < 0.01 ? (0.02 - a) / (3.0 - 200.0 * a) : a;
}

// Needs Vbsh, Xdep and Vgsteff already in c. Abulk0 leaves out the gate term, so the two factors
// agree at Vgsteff = 0.
void B4SOIbulkCharge(const S* s, const B4SOIdeviceTemp& t, B4SOIcore& c, double leff)
{
    if (s->a0 == 0.0) {
        c.Abulk0 = c.Abulk = D(1.0);
        return;
    }
    const D t10 = s->keta * c.Vbsh;
    const D t11 = 1.0 / SOIfloorNine(t10);
    const D t13 = c.Vbsh * t11 / (t.phi + s->ketas);
    // The inverse square root is replaced before its pole at 1. At t13 = 0.96 both forms give 5
    // with slope 62.5, and the second tends to 6 for large t13. Its own pole, at 0.944, lies
    // outside the range where it is used.
    const D t14 = t13.v < 0.96 ? 1.0 / DEVdualSqrt(1.0 - t13)
                               : (6.0169491525 - 6.3559322034 * t13) / (1.0 - 1.0593220339 * t13);
    const D t1 = 0.5 * std::sqrt(1.0 + s->lpeb / leff) * s->k1ox / DEVdualSqrt(t.phi + s->ketas) * t14;
    const D t5 = leff / (leff + 2.0 * DEVdualSqrt(s->xj * c.Xdep));
    const D t2 = s->a0 * t5 + s->b0 / (s->b1 + s->weff);
    c.Abulk0 = B4SOIabulkFloor(1.0 + t1 * t2);
    c.Abulk = B4SOIabulkFloor(1.0 + t1 * t2 - t1 * s->ags * s->a0 * t5 * t5 * t5 * c.Vgsteff);
}

// Divides u0temp by 1 + d, where d is the degradation chosen by mobmod. Vth, Vgsteff and Vbseff
// must be final before the call.
D B4SOImobility(const M* m, const B4SOIinstance* h, const B4SOIdeviceTemp& t, const B4SOIcore& c)
{
    const S* s = h->sizeParams;
    const double toxeMob = m->mtrlmod != 0 ? m->epsrsub * m->eot / 3.9 : m->tox;
    const D vx = m->mtrlmod != 0 ? 2.0 * m->type * (m->phig - m->easub - 0.5 * t.eg + 0.45) : D(0.0);
    D d;
    switch (m->mobmod) {
    case 1: {
        const D t0 = (c.Vgsteff + 2.0 * c.Vth - vx) / toxeMob;
        d = t0 * (t.uaT + t.ucT * c.Vbseff + t.ubT * t0);
        break;
    }
    case 2: {
        const D t0 = (c.Vgsteff - vx) / toxeMob;
        d = t0 * (t.uaT + t.ucT * c.Vbseff + t.ubT * t0);
        break;
    }
    case 3: {
        const D t0 = (c.Vgsteff + 2.0 * c.Vth - vx) / toxeMob;
        d = t0 * (t.uaT + t.ubT * t0) * (1.0 + t.ucT * c.Vbseff);
        break;
    }
    default: {
        const D t0 = (c.Vgsteff + h->vtfbphi2) * 1.0e-8 / c.toxe / 6.0;
        const D ucsT = s->ucs * SOIdualPow(t.tempRatio, s->ucste);
        const D udT = s->ud * SOIdualPow(t.tempRatio, s->ud1);
        const D base = 1.0 + c.Vgsteff / h->vgsteffvth;
        d = (t.uaT + t.ucT * c.Vbseff) * SOIdualPow(t0, s->eu) + udT / DEVdualExp(ucsT * DEVdualLog(base));
        break;
    }
    }
    // Keeps the divisor positive when the coefficients make d strongly negative. Both forms give
    // 0.2 with slope 1 at d = -0.8, and the second tends to 0.1.
    const D denomi = d.v >= -0.8 ? 1.0 + d : (0.6 + d) / (7.0 + 10.0 * d);
    return t.u0temp / denomi;
}

// Uses ueff, Weff, Rds, Abulk and Vgst2Vtm, so it comes last in the core.
void B4SOIsaturation(const M* m, const S* s, const B4SOIdeviceTemp& t, B4SOIcore& c)
{
    c.WVCox = c.Weff * t.vsattemp * m->cox;
    c.WVCoxRds = c.WVCox * c.Rds;
    c.Esat = 2.0 * t.vsattemp / c.ueff;
    c.EsatL = c.Esat * c.Leff;
    if (s->a1 == 0.0) {
        c.Lambda = D(s->a2);
    } else if (s->a1 > 0.0) {
        // Lambda starts at a2 for Vgsteff = 0 and approaches 1 smoothly from below. The negative
        // a1 case mirrors this, falling from a2 towards 0, which keeps 1 / Lambda finite below.
        const double t0 = 1.0 - s->a2;
        const D t1 = t0 - s->a1 * c.Vgsteff - 0.0001;
        c.Lambda = s->a2 + t0 - 0.5 * (t1 + DEVdualSqrt(t1 * t1 + 0.0004 * t0));
    } else {
        const D t1 = s->a2 + s->a1 * c.Vgsteff - 0.0001;
        c.Lambda = 0.5 * (t1 + DEVdualSqrt(t1 * t1 + 0.0004 * s->a2));
    }
    // The quadratic's leading coefficient is exactly zero here, so the general formula would
    // divide by zero. The remaining linear equation gives this result.
    if (c.Rds.v == 0.0 && c.Lambda.v == 1.0) {
        c.Vdsat = c.EsatL * c.Vgst2Vtm / (c.Abulk * c.EsatL + c.Vgst2Vtm);
        return;
    }
    const D t9 = c.Abulk * c.WVCoxRds;
    const D t7 = c.Vgst2Vtm * t9;
    const D t6 = c.Vgst2Vtm * c.WVCoxRds;
    const D t0 = 2.0 * c.Abulk * (t9 - 1.0 + 1.0 / c.Lambda);
    const D t1 = c.Vgst2Vtm * (2.0 / c.Lambda - 1.0) + c.Abulk * c.EsatL + 3.0 * t7;
    const D t2 = c.Vgst2Vtm * (c.EsatL + 2.0 * t6);
    // The smaller root of t0 V^2 - 2 t1 V + 2 t2 = 0.
    c.Vdsat = (t1 - DEVdualSqrt(t1 * t1 - 2.0 * t0 * t2)) / t0;
}

} // namespace

B4SOIcore B4SOImodelCore(const M* m, B4SOIinstance* h, const B4SOIdeviceTemp& t, const B4SOIcoreInputs& in)
{
    const S* s = h->sizeParams;
    B4SOIcore c {};
    c.Leff = s->leff;
    c.toxe = m->mtrlmod != 0 ? m->eot : m->tox;
    c.epssub = m->mtrlmod != 0 ? m->epsrsub * 8.85418e-12 : 1.03594e-10;
    const double leff = c.Leff;
    // Set ahead of the body voltage, because the film calculation reads it.
    c.Vesfb = in.Ves - t.vfbb;
    // Poly depletion, written on Vg - phi so that phi's temperature slope
    // is kept: Vg - phi - T5 + phi.
    const double epsgate = m->mtrlmod != 0 ? m->epsrgate * 8.85418e-12 : c.epssub;
    const double coefficient = 1.0e6 * B4SOI_CHARGE * epsgate;
    if (epsgate != 0.0) {
        c.Vgs_eff = SOIgateDepletion(in.Vgs - t.phi, h->vfb, 0.0, s->ngate, m->cox, coefficient) + t.phi;
        c.Vgd_eff = SOIgateDepletion(in.Vgs - in.Vds - t.phi, h->vfb, 0.0, s->ngate, m->cox, coefficient) + t.phi;
    } else {
        c.Vgs_eff = in.Vgs;
        c.Vgd_eff = in.Vgs - in.Vds;
    }
    // The body voltage.
    c.Vbs = in.Vbs;
    // With soimod 2 this call replaces c.Vbs, so Vbp has to be formed after it.
    const D body = h->soimod == 0 ? in.Vbs : B4SOIfilmBody(m, h, t, c, in.Vds, c.epssub);
    c.Vbp = c.Vbs - in.Vps;
    // A smooth floor at -5 V. A body at 0 V passes unchanged: 4.999^2 + 0.02 is 5.001^2, so the
    // bracket is 10 and v1 is 0. The two limits that follow keep zero at zero too.
    const D v1 = -5.0 + 0.5 * (body + 5.0 - 0.001 + DEVdualSqrt((body + 5.0 - 0.001) * (body + 5.0 - 0.001) + 0.02));
    c.Vbsh = B4SOIbelow(D(1.5), v1, 0.002, 0.012);
    const D cap = 0.95 * t.phi;
    const D t0 = cap - c.Vbsh - 0.002;
    c.Vbseff = cap - 0.5 * (t0 + DEVdualSqrt(t0 * t0 + 0.008 * cap));
    h->debugValues[B4SOI_DBG_VBS] = c.Vbseff.v;
    // Depletion and threshold.
    const B4SOIthreshold th = B4SOIthresholdAt(m, h, t, c.Vbseff, c.Vbsh, in.Vds, leff, c.toxe, c.epssub);
    c.Phis = th.Phis, c.sqrtPhis = th.sqrtPhis, c.Xdep = th.Xdep, c.n = th.n, c.Vth = th.Vth;
    h->nstar = m->vtm / B4SOI_CHARGE * (c.epssub / c.Xdep.v + m->cox + s->cit);
    h->thetavth = s->dvt0 * th.theta0.v;
    h->vth = c.Vth.v;
    // The threshold expression again with body and drain voltage at zero, so the terms that depend
    // on them drop out and the temperature slope remains.
    if (m->capmod == 3 && in.selfheat) {
        const D lt = m->factor1 * DEVdualSqrt(t.Xdep0);
        const D theta0 = B4SOIshortChannel(-0.5 * s->dvt1 * leff / lt);
        const D t5w = B4SOIshortChannel(-0.5 * s->dvt1w * s->weff * leff / lt);
        c.vth0CV = m->type * h->vth0 - (s->dvt0 * theta0 + s->dvt0w * t5w) * (t.vbi - t.phi)
            + s->k3 * c.toxe * t.phi / (s->w0 + s->weff) + (s->kt1 + s->kt1l / leff) * (t.tempRatio - 1.0)
            + (std::sqrt(1.0 + s->lpe0 / leff) - 1.0) * s->k1ox * t.sqrtPhi;
    }
    // Overdrive, pocket factor, width, series resistance.
    c.Vgst = c.Vgs_eff - c.Vth;
    c.Vgsteff = B4SOIoverdrive(m, s, t, c.Vgst, c.n);
    h->vgsteff = c.Vgsteff.v;
    c.Vgst2Vtm = c.Vgsteff + 2.0 * t.vtm;
    c.Fp = s->fprout <= 0.0 ? D(1.0) : 1.0 / (1.0 + std::sqrt(leff) * s->fprout / c.Vgst2Vtm);
    c.Weff = s->weff - (2.0 - h->nbc) * (s->dwg * c.Vgsteff + s->dwb * (c.sqrtPhis - t.sqrtPhi));
    // A rational curve with equal value and slope at 2e-8 keeps the width positive. It tends to
    // 1e-8 however large the bias narrowing becomes.
    if (c.Weff.v < 2.0e-8)
        c.Weff = 2.0e-8 * (4.0e-8 - c.Weff) / (6.0e-8 - 2.0 * c.Weff);
    // An exact zero, which B4SOIsaturation tests for when it picks its closed form.
    if (m->rdsmod == 1) {
        c.Rds = D(0.0);
    } else {
        const D t0r = s->prwg * c.Vgsteff + s->prwb * (c.sqrtPhis - t.sqrtPhi);
        c.Rds = t.rds0 * SOIfloorNine(t0r);
    }
    h->Rds = c.Rds.v;
    B4SOIbulkCharge(s, t, c, leff);
    h->Abulk = c.Abulk.v;
    c.ueff = B4SOImobility(m, h, t, c);
    h->ueff = c.ueff.v;
    if (in.selfheat)
        h->vsattemp = t.vsattemp.v;
    h->abovVgst2Vtm = (c.Abulk / c.Vgst2Vtm).v;
    B4SOIsaturation(m, s, t, c);
    h->vdsat = c.Vdsat.v;
    return c;
}
