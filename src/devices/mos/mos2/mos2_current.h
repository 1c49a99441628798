// The level-2 MOSFET's drain current: one evaluation, written once over a
// number type T. The load runs it with doubles; the distortion setup can
// run it with derivative records (a type with the arithmetic operators and
// sqrt, exp, pow, atan, cos found by argument lookup, and MOS2value giving
// the plain value that every branch compares), so that the two can never
// disagree.
//
// In the local frame of the conduction mode (lvbs, lvds >= 0, lvgs):
//   threshold   von = vbin + gamasd sarg, vbin = type vbi + factor (phi - lvbs),
//               gamasd the body coefficient with the junction-depth
//               correction, factor the narrow-channel term (delta);
//   weak inversion (nfs): von += vt xn, and below it the current falls off
//               as exp((lvgs - von) / (vt xn));
//   mobility    ueff = u0 (ucritField / vgst)^uexp above ucritField;
//   saturation  vdsat by Grove-Frohman, or the smallest positive root of the
//               velocity-saturation quartic (vmax);
//   current     beta1 ((lvgs - vbin - eta v / 2) v - gamasd (barg^3 -
//               sarg^3) / 1.5), v = min(lvds, vdsat), beta1 = Beta ufact /
//               clfact, clfact = 1 - lambda lvds (lambda from the depletion
//               width when not given), limited by the punch-through length.
#pragma once

#include "devices/mos/mos2/mos2_defs.h"

#include <cmath>

inline double MOS2value(double x)
{
    return x;
}

// The fixed inputs of one instance.
struct Mos2CurrentInput {
    const Mos2Model* model;
    double phiTemp;
    double vbiTemp;
    double bulkPotTemp;
    double effLen;
    double beta;
    double oxideCap; // of the channel, m w EffLen included
    double vt;
    double m;
    double w;
};

template <typename T> struct Mos2Current {
    T cdrain {};
    T gm {};
    T gds {};
    T gmbs {};
    T von {};
    T vdsat {};
};

namespace mos2_detail {

template <typename T> T MOS2max(const T& a, const T& b)
{
    return MOS2value(a) >= MOS2value(b) ? a : b;
}

template <typename T> T MOS2min(const T& a, const T& b)
{
    return MOS2value(a) <= MOS2value(b) ? a : b;
}

template <typename T> T MOS2abs(const T& a)
{
    return MOS2value(a) < 0.0 ? T(0.0) - a : a;
}

// Step 10: the saturation voltage of velocity saturation, the smallest
// positive root x of x^4 + a1 x^3 + b1 x^2 + c1 x + d1 (vdsat = x^2 -
// phiMinVbs) by the resolvent cubic; false when no root passes.
template <typename T>
bool MOS2quarticRoot(const T& a1, const T& b1, const T& c1, const T& d1, T* root)
{
    using std::atan;
    using std::cos;
    using std::exp;
    using std::log;
    using std::pow;
    using std::sqrt;
    const T qa = T(0.0) - b1;
    const T qb = a1 * c1 - 4.0 * d1;
    const T qc = (T(0.0) - d1) * (a1 * a1 - 4.0 * b1) - c1 * c1;
    const T r = (T(0.0) - qa * qa) / 3.0 + qb;
    const T qs = 2.0 * qa * qa * qa / 27.0 - qa * qb / 3.0 + qc;
    const T p = qs * qs / 4.0 + r * r * r / 27.0;
    const T p0 = MOS2abs(p);
    const T p2 = sqrt(p0);
    T y3;
    if (MOS2value(p) < 0.0) {
        const T ro = pow(sqrt(qs * qs / 4.0 + p0), 1.0 / 3.0);
        const T fi = atan((T(0.0) - 2.0 * p2) / qs);
        y3 = 2.0 * ro * cos(fi / 3.0) - qa / 3.0;
    } else {
        // Both cube roots of the magnitudes.
        y3 = pow(MOS2abs((T(0.0) - qs) / 2.0 + p2), 1.0 / 3.0) + pow(MOS2abs((T(0.0) - qs) / 2.0 - p2), 1.0 / 3.0) -
            qa / 3.0;
    }
    const T a3 = sqrt(a1 * a1 / 4.0 - b1 + y3);
    const T b3 = sqrt(y3 * y3 / 4.0 - d1);
    constexpr double sig1[4] = { 1.0, -1.0, 1.0, -1.0 };
    constexpr double sig2[4] = { 1.0, 1.0, -1.0, -1.0 };
    bool found = false;
    for (int i = 0; i < 4; i++) {
        const T a4 = a1 / 2.0 + sig1[i] * a3;
        const T b4 = y3 / 2.0 + sig2[i] * b3;
        const T delta4 = a4 * a4 / 4.0 - b4;
        if (MOS2value(delta4) < 0.0)
            continue;
        const T sd = sqrt(delta4);
        const T candidates[2] = { (T(0.0) - a4) / 2.0 + sd, (T(0.0) - a4) / 2.0 - sd };
        for (const T& x : candidates) {
            const double xv = MOS2value(x);
            const double poly = (((xv + MOS2value(a1)) * xv + MOS2value(b1)) * xv + MOS2value(c1)) * xv + MOS2value(d1);
            if (xv > 0.0 && std::fabs(poly) <= 1e-6 && (!found || xv <= MOS2value(*root))) {
                *root = x;
                found = true;
            }
        }
    }
    return found;
}

} // namespace mos2_detail

// The evaluation at lvbs, lvds, lvgs of the local frame (vbs, vds, vgs in
// normal mode; vbd, -vds, vgd reversed).
template <typename T> Mos2Current<T> MOS2drainCurrent(const Mos2CurrentInput& in, T lvbs, T lvds, T lvgs)
{
    using namespace mos2_detail;
    using std::exp;
    using std::pow;
    using std::sqrt;
    const Mos2Model* model = in.model;
    const double effLen = in.effLen;
    const double phiTemp = in.phiTemp;
    const double gamma = model->gamma;
    const double depl = model->depletionFactor;
    const double xj = model->xj;
    const bool weak = model->nfs != 0.0 && in.oxideCap != 0.0;
    Mos2Current<T> out;

    // Steps 2 and 3: the body factors at source and drain.
    const T phiMinVbs = phiTemp - lvbs;
    const double sphi = std::sqrt(phiTemp);
    const double sphi3 = phiTemp * sphi;
    T sarg, dsrgdb, d2sdb2;
    if (MOS2value(lvbs) <= 0.0) {
        sarg = sqrt(phiMinVbs);
        dsrgdb = -0.5 / sarg;
        d2sdb2 = 0.5 * dsrgdb / phiMinVbs;
    } else {
        sarg = sphi / (1.0 + 0.5 * lvbs / phiTemp);
        const T t = sarg / sphi3;
        dsrgdb = -0.5 * sarg * t;
        d2sdb2 = (T(0.0) - dsrgdb) * t;
    }
    T barg, dbrgdb, d2bdb2;
    if (MOS2value(lvds) - MOS2value(lvbs) >= 0.0) {
        barg = sqrt(phiMinVbs + lvds);
        dbrgdb = -0.5 / barg;
        d2bdb2 = 0.5 * dbrgdb / (phiMinVbs + lvds);
    } else {
        barg = sphi / (1.0 + 0.5 * (lvbs - lvds) / phiTemp);
        const T t = barg / sphi3;
        dbrgdb = -0.5 * barg * t;
        d2bdb2 = (T(0.0) - dbrgdb) * t;
    }

    // Step 4: the narrow-channel factor.
    const double factor = 0.125 * model->delta * 2.0 * M_PI * MOS_SILICON_PERMITTIVITY / in.oxideCap * effLen;
    const double eta = 1.0 + factor;
    const T vbin = model->channelType * in.vbiTemp + factor * phiMinVbs;

    // Step 5: the body coefficient with the junction-depth correction.
    T gamasd = T(gamma);
    T dgddvb {}, dgdvds {}, dgddb2 {};
    if (gamma > 0.0 || model->nsub > 0.0) {
        const T xwd = depl * barg;
        const T xws = depl * sarg;
        T argss {}, argsd {}, dbargs {}, dbargd {};
        T argxs {}, argxd {}, args {}, argd {};
        if (xj > 0.0) {
            argxs = 1.0 + 2.0 * xws / xj;
            argxd = 1.0 + 2.0 * xwd / xj;
            args = sqrt(argxs);
            argd = sqrt(argxd);
            argss = 0.5 * xj / effLen * (args - 1.0);
            argsd = 0.5 * xj / effLen * (argd - 1.0);
        }
        gamasd = gamma * (1.0 - argss - argsd);
        const T dbxwd = depl * dbrgdb;
        const T dbxws = depl * dsrgdb;
        if (xj > 0.0) {
            dbargs = 0.5 / effLen * dbxws / args;
            dbargd = 0.5 / effLen * dbxwd / argd;
            const T dasdb2 = -depl * (d2sdb2 + dsrgdb * dsrgdb * depl / (xj * argxs)) / (effLen * args);
            const T daddb2 = -depl * (d2bdb2 + dbrgdb * dbrgdb * depl / (xj * argxd)) / (effLen * argd);
            dgddb2 = -0.5 * gamma * (dasdb2 + daddb2);
        }
        dgddvb = -gamma * (dbargs + dbargd);
        if (xj > 0.0)
            dgdvds = 0.5 * gamma * dbxwd / (effLen * argd);
    }

    // Step 6: the threshold; cut-off below vbin without weak inversion.
    T von = vbin + gamasd * sarg;
    T vdsat {};
    T xn {}, argg {};
    if (weak) {
        const double cfs = PHYS_CHARGE * model->nfs * 1e4;
        const T cdonco = T(0.0) - (gamasd * dsrgdb + dgddvb * sarg) + factor;
        xn = 1.0 + cfs / in.oxideCap * in.m * in.w * effLen + cdonco;
        von = von + in.vt * xn;
        argg = 1.0 / (in.vt * xn);
    } else if (MOS2value(lvgs) <= MOS2value(vbin)) {
        out.von = von;
        return out;
    }
    const T vgst = lvgs - von;

    // Step 7: the body terms.
    const T sarg3 = sarg * sarg * sarg;
    const double sbiarg = std::sqrt(in.bulkPotTemp);
    T body = barg * barg * barg - sarg3;
    T gdbdv = 2.0 * gamasd * (barg * barg * dbrgdb - sarg * sarg * dsrgdb);
    T dodvbs = -factor + dgddvb * sarg + gamasd * dsrgdb;
    T dxndvb {}, dxndvd {}, dodvds {};
    if (weak) {
        dxndvb = 2.0 * dgddvb * dsrgdb + gamasd * d2sdb2 + dgddb2 * sarg;
        dodvbs = dodvbs + in.vt * dxndvb;
        dxndvd = dgdvds * dsrgdb;
        dodvds = dgdvds * sarg + in.vt * dxndvd;
    }

    // Step 8: the mobility degradation (the model's u0, not u0Temp).
    const double ucritField = model->ucrit * 100.0 * MOS_SILICON_PERMITTIVITY / model->oxideCap;
    T ufact = T(1.0);
    T ueff = T(model->u0 * 1e-4);
    T dudvgs {}, dudvbs {};
    if (in.oxideCap > 0.0 && MOS2value(vgst) > ucritField) {
        ufact = pow(ucritField / vgst, model->uexp);
        ueff = model->u0 * 1e-4 * ufact;
        dudvgs = (T(0.0) - ufact) * model->uexp / vgst;
        dudvbs = model->uexp * ufact * dodvbs / vgst;
    }

    // Step 9: Grove-Frohman.
    const T vgsx = weak ? MOS2max(lvgs, von) : lvgs;
    const T gammad = gamasd / eta;
    T dsdvgs {}, dsdvbs {};
    if (MOS2value(gammad) > 0.0) {
        const T gammd2 = gammad * gammad;
        const T argv = (vgsx - vbin) / eta + phiMinVbs;
        if (MOS2value(argv) > 0.0) {
            const T a = sqrt(1.0 + 4.0 * argv / gammd2);
            vdsat = MOS2max((vgsx - vbin) / eta + gammd2 * (1.0 - a) / 2.0, T(0.0));
            dsdvgs = (1.0 - 1.0 / a) / eta;
            dsdvbs = (gammad * (1.0 - a) + 2.0 * argv / (gammad * a)) / eta * dgddvb + 1.0 / a + factor * dsdvgs;
        }
    } else {
        vdsat = MOS2max((vgsx - vbin) / eta, T(0.0));
        dsdvgs = T(1.0);
    }

    // Step 10: velocity saturation.
    const double vmax = model->vmax;
    if (vmax > 0.0) {
        const T vA = (vgsx - vbin) / eta + phiMinVbs;
        const T vB = phiMinVbs;
        const T xv = vmax * effLen / ueff;
        const T a1 = gammad / 0.75;
        const T b1 = -2.0 * (vA + xv);
        const T c1 = -2.0 * gammad * xv;
        const T d1 = 2.0 * vA * (vB + xv) - vB * vB - (4.0 / 3.0) * gammad * sarg3;
        T x {};
        if (MOS2quarticRoot(a1, b1, c1, d1, &x))
            vdsat = x * x - phiMinVbs;
    }

    // Step 11: channel-length modulation.
    T xlamda = T(model->lambda);
    T dldvgs {}, dldvds {}, dldvbs {};
    T bsarg {}, dbsrdb {}, bodys {}, gdbdvs {};
    if (MOS2value(lvds) != 0.0) {
        if (MOS2value(lvbs) - MOS2value(vdsat) <= 0.0) {
            bsarg = sqrt(vdsat + phiMinVbs);
            dbsrdb = -0.5 / bsarg;
        } else {
            bsarg = sphi / (1.0 + 0.5 * (lvbs - vdsat) / phiTemp);
            dbsrdb = -0.5 * bsarg * bsarg / sphi3;
        }
        bodys = bsarg * bsarg * bsarg - sarg3;
        gdbdvs = 2.0 * gamasd * (bsarg * bsarg * dbsrdb - sarg * sarg * dsrgdb);
        bool computed = false;
        T dldsat {};
        if (vmax <= 0.0) {
            if (model->nsub != 0.0 && MOS2value(xlamda) <= 0.0) {
                const T argv = (lvds - vdsat) / 4.0;
                const T sargv = sqrt(1.0 + argv * argv);
                xlamda = depl / (effLen * lvds) * sqrt(argv + sargv);
                dldsat = lvds * xlamda / (8.0 * sargv);
                computed = true;
            }
        } else {
            const T argv = (vgsx - vbin) / eta - vdsat;
            const double xdv = depl / std::sqrt(model->neff);
            const T xlv = vmax * xdv / (2.0 * ueff);
            const T vqchan = argv - gamasd * bsarg;
            const T dqdsat = -1.0 + gamasd * dbsrdb;
            const double vl = vmax * effLen;
            const T dfunds = vl * dqdsat - ueff * vqchan;
            const T dfundg = (vl - ueff * vdsat) / eta;
            const T dfundb = -vl * (1.0 + dqdsat - factor / eta) + ueff * (gdbdvs - dgddvb * bodys / 1.5) / eta;
            dsdvgs = (T(0.0) - dfundg) / dfunds;
            dsdvbs = (T(0.0) - dfundb) / dfunds;
            if (model->nsub != 0.0 && MOS2value(xlamda) <= 0.0) {
                const T argv2 = MOS2max(lvds - vdsat, T(0.0));
                const T xls = sqrt(xlv * xlv + argv2);
                xlamda = xdv / (effLen * lvds) * (xls - xlv);
                dldsat = xdv / (2.0 * xls) / effLen;
                computed = true;
            }
        }
        if (computed) {
            dldvgs = dldsat * dsdvgs;
            dldvds = dldsat - xlamda;
            dldvbs = dldsat * dsdvbs;
        }
    }

    // Step 12: the punch-through limit of the channel shortening.
    double xwb = depl * sbiarg;
    const double xld = effLen - xwb;
    T clfact = 1.0 - xlamda * lvds;
    dldvds = T(0.0) - xlamda - dldvds;
    T xleff = effLen * clfact;
    const T deltal = xlamda * lvds * effLen;
    if (model->nsub == 0.0)
        xwb = 2.5e-7;
    if (MOS2value(xleff) < xwb) {
        xleff = xwb / (1.0 + (deltal - xld) / xwb);
        clfact = xleff / effLen;
        const T dfact = xleff * xleff / (xwb * xwb);
        dldvgs = dldvgs * dfact;
        dldvds = dldvds * dfact;
        dldvbs = dldvbs * dfact;
    }

    // Step 13.
    const T beta1 = in.beta * ufact / clfact;
    out.von = von;
    out.vdsat = vdsat;

    // Step 14: no drain voltage: the channel conductance alone.
    if (MOS2value(lvds) <= 1e-10) {
        if (MOS2value(lvgs) > MOS2value(von))
            out.gds = beta1 * (lvgs - vbin - gamasd * sarg);
        else if (weak)
            out.gds = beta1 * (von - vbin - gamasd * sarg) * exp(argg * (lvgs - von));
        return out;
    }

    // Step 15: weak inversion below von.
    if (weak && MOS2value(lvgs) <= MOS2value(von)) {
        // Without a saturation voltage the device is off, above the
        // strong-inversion threshold too.
        if (MOS2value(vdsat) <= 0.0)
            return out;
        const bool saturated = MOS2value(lvds) > MOS2value(vdsat);
        const T vdson = MOS2min(vdsat, lvds);
        if (saturated) {
            barg = bsarg;
            dbrgdb = dbsrdb;
            body = bodys;
            gdbdv = gdbdvs;
        }
        const T cdson = beta1 * ((von - vbin - eta * vdson / 2.0) * vdson - gamasd * body / 1.5);
        const T didvds = beta1 * (von - vbin - eta * vdson - gamasd * barg);
        T gdson = (T(0.0) - cdson) * dldvds / clfact - beta1 * dgdvds * body / 1.5;
        if (MOS2value(lvds) < MOS2value(vdsat))
            gdson = gdson + didvds;
        T gbson = (T(0.0) - cdson) * dldvbs / clfact +
            beta1 * (dodvbs * vdson + factor * vdson - dgddvb * body / 1.5 - gdbdv);
        if (saturated)
            gbson = gbson + didvds * dsdvbs;
        const T expg = exp(argg * (lvgs - von));
        out.cdrain = cdson * expg;
        const T gmw = out.cdrain * argg;
        out.gm = saturated ? gmw + didvds * dsdvgs * expg : gmw;
        const T t = gmw * (lvgs - von) / xn;
        out.gds = gdson * expg - out.gm * dodvds - t * dxndvd;
        out.gmbs = gbson * expg - out.gm * dodvbs - t * dxndvb;
        return out;
    }

    // Step 16: strong inversion.
    if (MOS2value(lvds) <= MOS2value(vdsat)) {
        out.cdrain = beta1 * ((lvgs - vbin - eta * lvds / 2.0) * lvds - gamasd * body / 1.5);
        out.gm = out.cdrain * (dudvgs / ufact - dldvgs / clfact) + beta1 * lvds;
        out.gds = (T(0.0) - out.cdrain) * dldvds / clfact +
            beta1 * (lvgs - vbin - eta * lvds - gamasd * barg - dgdvds * body / 1.5);
        out.gmbs = out.cdrain * (dudvbs / ufact - dldvbs / clfact) -
            beta1 * (gdbdv + dgddvb * body / 1.5 - factor * lvds);
    } else {
        out.cdrain = beta1 * ((lvgs - vbin - eta * vdsat / 2.0) * vdsat - gamasd * bodys / 1.5);
        const T dv = beta1 * (lvgs - vbin - eta * vdsat - gamasd * bsarg);
        out.gm = out.cdrain * (dudvgs / ufact - dldvgs / clfact) + beta1 * vdsat + dv * dsdvgs;
        out.gds = (T(0.0) - out.cdrain) * dldvds / clfact - beta1 * dgdvds * bodys / 1.5;
        out.gmbs = out.cdrain * (dudvbs / ufact - dldvbs / clfact) -
            beta1 * (gdbdvs + dgddvb * bodys / 1.5 - factor * vdsat) + dv * dsdvbs;
    }
    return out;
}
