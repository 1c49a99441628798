// The level-3 drain current: one evaluation, written once over a number
// type T. The load runs it with doubles and uses the conductances it
// derives alongside; the distortion setup runs it with derivative records
// (MosPartials, whose arithmetic carries every derivative up to third
// order) and uses only the current, so that the two cannot disagree.
// MOS3value gives the plain value that every branch compares.
//
// In the frame of the conduction mode (vgsm, vbsm, vdsm >= 0):
//   body        sqphbs = sqrt(phi - vbsm) (for vbsm > 0 the tangent form),
//               fshort the junction-depth short-channel factor of the body
//               coefficient, fbody = gamma fshort / (4 sqphbs) + the
//               narrow-width term;
//   threshold   vth = type vbi - eta' vdsm + gamma fshort sqphbs +
//               narrow phibs / Weff, eta' = eta 8.15e-22 / (cox Leff^3);
//               weak inversion (nfs) moves the turn-on voltage to
//               vth + vt xn and below it the current falls off as
//               exp((vgsm - von) / (vt xn));
//   mobility    us = u0 / (1 + theta (vgsx - vth));
//   saturation  vdsat = (vgsx - vth) / (1 + fbody), or with velocity
//               saturation (vmax) arga + vdsc - sqrt(arga^2 + vdsc^2),
//               vdsc = Leff vmax / us;
//   current     Beta fgate (vgsx - vth - (1 + fbody) vdsx / 2) vdsx,
//               vdsx = min(vdsm, vdsat), divided by 1 + vdsx / vdsc with
//               vmax, then by 1 - delxl / Leff for the channel shortening
//               delxl (kappa, alpha; the form of badmos3 when asked),
//               limited by the punch-through length.
#pragma once

#include "devices/mos/common/mos_partials.h"
#include "devices/mos/common/mos3_defs.h"

#include <cmath>

inline double MOS3value(double x)
{
    return x;
}

inline double MOS3value(const MosPartials& x)
{
    return x.r.value;
}

// The fixed inputs of one instance.
struct Mos3CurrentInput {
    const Mos3Model* model;
    double tPhi;
    double tVbi;
    double tSurfMob;
    const Mos3Scaled* scaled;
    double vt;
    double m;
    bool badmos3; // the older channel-length modulation
};

template <typename T> struct Mos3Current {
    T cdrain {};
    T gm {};
    T gds {};
    T gmbs {};
    T von {};
    T vdsat {};
    bool channelOnly = false; // vdsx = 0: no current, gds the channel's conductance
};

namespace mos3_detail {

template <typename T> T MOS3max(const T& a, const T& b)
{
    return MOS3value(a) >= MOS3value(b) ? a : b;
}

// The channel shortening and its derivatives in the gate, drain and bulk
// voltages (dldvd: its own drain derivative, kept for the update).
template <typename T> struct Mos3Shortening {
    T delxl {}, dldvd {}, ddldvg {}, ddldvd {}, ddldvb {};
};

} // namespace mos3_detail

// The evaluation at vgsm, vbsm, vdsm of the conduction mode's frame.
template <typename T> Mos3Current<T> MOS3drainCurrent(const Mos3CurrentInput& in, T vgsm, T vbsm, T vdsm)
{
    using namespace mos3_detail;
    using std::exp;
    using std::sqrt;
    constexpr double coeff0 = 0.0631353;
    constexpr double coeff1 = 0.8013292;
    constexpr double coeff2 = -0.01110777;
    const Mos3Model* model = in.model;
    const Mos3Scaled& s = *in.scaled;
    const double leff = s.leff;
    const double weff = s.weff;
    const double tPhi = in.tPhi;
    const double vt = in.vt;
    const double xj = model->xj;
    const double xd = model->xd;
    const double gamma = model->gamma;
    const double narrow = model->narrowFactor / weff;
    const double nfs = model->nfs;
    const double vmax = model->vmax;
    const double alpha = model->alpha;
    const double kappa = model->kappa;
    Mos3Current<T> out;

    const double oneoverxl = 1.0 / leff;
    const double eta = model->eta * 8.15e-22 / (model->oxideCapFactor * leff * leff * leff);

    // The square-root term of the bulk potential.
    T phibs, sqphbs, dsqdvb;
    if (MOS3value(vbsm) <= 0.0) {
        phibs = tPhi - vbsm;
        sqphbs = sqrt(phibs);
        dsqdvb = -0.5 / sqphbs;
    } else {
        const double sqphis = std::sqrt(tPhi);
        const double sqphs3 = tPhi * sqphis;
        sqphbs = sqphis / (1.0 + vbsm / (tPhi + tPhi));
        phibs = sqphbs * sqphbs;
        dsqdvb = (T(0.0) - phibs) / (sqphs3 + sqphs3);
    }

    // The short-channel factor of the body coefficient.
    T fshort = T(1.0);
    T dfsdvb {};
    if (xj != 0.0 && xd != 0.0) {
        const T wps = xd * sqphbs;
        const double oneoverxj = 1.0 / xj;
        const double xjonxl = xj * oneoverxl;
        const double djonxj = model->ld * oneoverxj;
        const T wponxj = wps * oneoverxj;
        const T wconxj = coeff0 + coeff1 * wponxj + coeff2 * wponxj * wponxj;
        const T arga = wconxj + djonxj;
        const T argc = wponxj / (1.0 + wponxj);
        const T argb = sqrt(1.0 - argc * argc);
        fshort = 1.0 - xjonxl * (arga * argb - djonxj);
        const T dwpdvb = xd * dsqdvb;
        const T dadvb = (coeff1 + coeff2 * (wponxj + wponxj)) * dwpdvb * oneoverxj;
        const T dbdvb = (T(0.0) - argc) * argc * (1.0 - argc) * dwpdvb / (argb * wps);
        dfsdvb = -xjonxl * (dadvb * argb + arga * dbdvb);
    }

    // The body effect.
    const T gammas = gamma * fshort;
    const T fbodys = 0.5 * gammas / (sqphbs + sqphbs);
    const T fbody = fbodys + narrow;
    const T onfbdy = 1.0 / (1.0 + fbody);
    const T dfbdvb = (T(0.0) - fbodys) * dsqdvb / sqphbs + fbodys * dfsdvb / fshort;
    const T qbonco = gammas * sqphbs + narrow * phibs;
    const T dqbdvb = gammas * dsqdvb + gamma * dfsdvb * sqphbs - narrow;

    // The threshold and the turn-on voltage.
    const T vbix = model->channelType * in.tVbi - eta * vdsm;
    const T vth = vbix + qbonco;
    const double dvtdvd = -eta;
    const T dvtdvb = dqbdvb;
    T von = vth;
    T xn = T(1.0);
    T dxndvb {}, dvodvb {};
    double dvodvd = 0.0;
    if (nfs != 0.0) {
        const double csonco = PHYS_CHARGE * nfs * 1e4 * leff * weff * in.m / s.cox;
        const T cdonco = qbonco / (phibs + phibs);
        xn = 1.0 + csonco + cdonco;
        von = vth + vt * xn;
        dxndvb = dqbdvb / (phibs + phibs) - qbonco * dsqdvb / (phibs * sqphbs);
        dvodvd = dvtdvd;
        dvodvb = dvtdvb + vt * dxndvb;
    } else if (MOS3value(vgsm) <= MOS3value(von)) {
        // Cut off: no current, vdsat 0.
        out.von = von;
        return out;
    }
    out.von = von;

    // The mobility modulation.
    const T vgsx = MOS3max(vgsm, von);
    const T onfg = 1.0 + model->theta * (vgsx - vth);
    const T fgate = 1.0 / onfg;
    const T us = in.tSurfMob * 1e-4 * fgate;
    const T dfgdvg = -model->theta * fgate * fgate;
    const T dfgdvd = (T(0.0) - dfgdvg) * dvtdvd;
    const T dfgdvb = (T(0.0) - dfgdvg) * dvtdvb;

    // The saturation voltage.
    T vdsat = (vgsx - vth) * onfbdy;
    T dvsdvg, dvsdvd, dvsdvb;
    T onvdsc {};
    if (vmax <= 0.0) {
        dvsdvg = onfbdy;
        dvsdvd = (T(0.0) - dvsdvg) * dvtdvd;
        dvsdvb = (T(0.0) - dvsdvg) * dvtdvb - vdsat * dfbdvb * onfbdy;
    } else {
        const T vdsc = leff * vmax / us;
        onvdsc = 1.0 / vdsc;
        const T arga = (vgsx - vth) * onfbdy;
        const T argb = sqrt(arga * arga + vdsc * vdsc);
        vdsat = arga + vdsc - argb;
        const T dvsdga = (1.0 - arga / argb) * onfbdy;
        dvsdvg = dvsdga - (1.0 - vdsc / argb) * vdsc * dfgdvg * onfg;
        dvsdvd = (T(0.0) - dvsdvg) * dvtdvd;
        dvsdvb = (T(0.0) - dvsdvg) * dvtdvb - arga * dvsdga * dfbdvb;
    }
    out.vdsat = vdsat;

    // No drain voltage: the channel's conductance alone.
    const bool saturated = MOS3value(vdsm) > MOS3value(vdsat);
    const T vdsx = saturated ? vdsat : vdsm;
    T beta = T(s.beta);
    if (MOS3value(vdsx) == 0.0) {
        out.channelOnly = true;
        beta = beta * fgate;
        out.gds = beta * (vgsx - vth);
        if (nfs != 0.0 && MOS3value(vgsm) < MOS3value(von))
            out.gds = out.gds * exp((vgsm - von) / (vt * xn));
        return out;
    }

    // The linear-region factors.
    const T cdo = vgsx - vth - 0.5 * (1.0 + fbody) * vdsx;
    const T dcodvb = (T(0.0) - dvtdvb) - 0.5 * dfbdvb * vdsx;
    const T cdnorm = cdo * vdsx;
    T gm = vdsx;
    T gds = saturated ? (T(0.0) - dvtdvd) * vdsx : vgsx - vth - (1.0 + fbody + dvtdvd) * vdsx;
    T gmbs = dcodvb * vdsx;
    const T cd1 = beta * cdnorm;
    beta = beta * fgate;
    T cdrain = beta * cdnorm;
    gm = beta * gm + dfgdvg * cd1;
    gds = beta * gds + dfgdvd * cd1;
    gmbs = beta * gmbs + dfgdvb * cd1;

    // Velocity saturation.
    T fdrain {}, dfddvg {}, dfddvd {}, dfddvb {};
    if (vmax > 0.0) {
        fdrain = 1.0 / (1.0 + vdsx * onvdsc);
        const T fd2 = fdrain * fdrain;
        const T arga = fd2 * vdsx * onvdsc * onfg;
        dfddvg = (T(0.0) - dfgdvg) * arga;
        dfddvd = saturated ? (T(0.0) - dfgdvd) * arga : (T(0.0) - dfgdvd) * arga - fd2 * onvdsc;
        dfddvb = (T(0.0) - dfgdvb) * arga;
        gm = fdrain * gm + dfddvg * cdrain;
        gds = fdrain * gds + dfddvd * cdrain;
        gmbs = fdrain * gmbs + dfddvb * cdrain;
        cdrain = fdrain * cdrain;
        beta = beta * fdrain;
    }

    // The channel-length modulation.
    Mos3Shortening<T> sh;
    bool modulated = false;
    if (!saturated) {
        if (!(vmax > 0.0 || alpha == 0.0 || in.badmos3)) {
            const T arga = vdsm / vdsat;
            const T delxl = sqrt(kappa * alpha * vdsat / 8.0);
            sh.dldvd = 4.0 * delxl * arga * arga * arga / vdsat;
            const T arga2 = arga * arga;
            sh.delxl = delxl * arga2 * arga2;
            sh.ddldvd = T(0.0) - sh.dldvd;
            modulated = true;
        }
    } else if (vmax <= 0.0) {
        const T x = in.badmos3 ? vdsm - vdsat : vdsm - vdsat + vdsat / 8.0;
        sh.delxl = sqrt(kappa * x * alpha);
        sh.dldvd = 0.5 * sh.delxl / x;
        sh.ddldvd = T(0.0) - sh.dldvd;
        modulated = true;
    } else if (alpha != 0.0) {
        const T cdsat = cdrain;
        const T gdsat = MOS3max(T(1e-12), cdsat * (1.0 - fdrain) * onvdsc);
        const T gdoncd = gdsat / cdsat;
        const T gdonfd = gdsat / (1.0 - fdrain);
        const T gdonfg = gdsat * onfg;
        const T dgdvg = gdoncd * gm - gdonfd * dfddvg + gdonfg * dfgdvg;
        const T dgdvd = gdoncd * gds - gdonfd * dfddvd + gdonfg * dfgdvd;
        const T dgdvb = gdoncd * gmbs - gdonfd * dfddvb + gdonfg * dfgdvb;
        const T emax = in.badmos3 ? cdsat * oneoverxl / gdsat : kappa * cdsat * oneoverxl / gdsat;
        const T emoncd = emax / cdsat;
        const T emongd = emax / gdsat;
        const T demdvg = emoncd * gm - emongd * dgdvg;
        const T demdvd = emoncd * gds - emongd * dgdvd;
        const T demdvb = emoncd * gmbs - emongd * dgdvb;
        const T arga = 0.5 * emax * alpha;
        const double argc = kappa * alpha;
        const T argb = sqrt(arga * arga + argc * (vdsm - vdsat));
        sh.delxl = argb - arga;
        T dldem {};
        if (MOS3value(argb) != 0.0) {
            sh.dldvd = argc / (argb + argb);
            dldem = 0.5 * (arga / argb - 1.0) * alpha;
        }
        sh.ddldvg = dldem * demdvg;
        sh.ddldvd = dldem * demdvd - sh.dldvd;
        sh.ddldvb = dldem * demdvb;
        modulated = true;
    }
    T gds0 {};
    if (modulated) {
        // The punch-through limit.
        if (MOS3value(sh.delxl) > 0.5 * leff) {
            sh.delxl = leff - leff * leff / (4.0 * sh.delxl);
            const T left = leff - sh.delxl;
            const T arga = 4.0 * left * left / (leff * leff);
            sh.ddldvg = sh.ddldvg * arga;
            sh.ddldvd = sh.ddldvd * arga;
            sh.ddldvb = sh.ddldvb * arga;
            sh.dldvd = sh.dldvd * arga;
        }
        const T xlfact = 1.0 / (1.0 - sh.delxl * oneoverxl);
        cdrain = cdrain * xlfact;
        const T diddl = cdrain / (leff - sh.delxl);
        gds0 = diddl * sh.ddldvd;
        gm = gm * xlfact + diddl * sh.ddldvg + gds0 * dvsdvg;
        gmbs = gmbs * xlfact + diddl * sh.ddldvb + gds0 * dvsdvb;
        gds = gds * xlfact + diddl * sh.dldvd + gds0 * dvsdvd;
    }

    // Weak inversion below the turn-on voltage (nfs only).
    if (MOS3value(vgsm) < MOS3value(von)) {
        const T onxn = 1.0 / xn;
        const T ondvt = onxn / vt;
        const T wfact = exp((vgsm - von) * ondvt);
        cdrain = cdrain * wfact;
        const T gms = gm * wfact;
        const T gmw = cdrain * ondvt;
        gm = gmw;
        if (saturated)
            gm = gm + gds0 * dvsdvg * wfact;
        gds = gds * wfact + (gms - gmw) * dvodvd;
        gmbs = gmbs * wfact + (gms - gmw) * dvodvb - gmw * (vgsm - von) * onxn * dxndvb;
    }
    out.cdrain = cdrain;
    out.gm = gm;
    out.gds = gds;
    out.gmbs = gmbs;
    return out;
}
