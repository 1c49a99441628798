// BSIM1's drain current and channel charges written once over a number
// type: doubles, values with first derivatives (BsimDual, the load's
// capacitances) or derivative records to third order (MosPartials, the
// distortion setup). Each test takes the branch of the values, so a
// derivative is that of the branch at the point. The load's conductances
// are the model's own closed forms (bsim1_eval.cpp); these give the
// current's value and the charges.
#pragma once

#include "devices/mos/bsim1/bsim1_defs.h"
#include "devices/mos/common/bsim_dual.h"
#include "devices/mos/common/mos_partials.h"

#include <cmath>
#include <type_traits>

inline double B1value(double x)
{
    return x;
}
inline double B1value(const BsimDual& x)
{
    return x.v;
}
inline double B1value(const MosPartials& x)
{
    return MOS2value(x);
}
inline double B1sqrt(double x)
{
    return std::sqrt(x);
}
inline BsimDual B1sqrt(const BsimDual& x)
{
    return BSIMsqrt(x);
}
inline MosPartials B1sqrt(const MosPartials& x)
{
    return sqrt(x);
}
inline MosPartials B1exp(const MosPartials& x)
{
    return exp(x);
}
inline double B1exp(double x)
{
    return std::exp(x);
}

// A constant of the number type.
template <typename T> T B1constant(double x)
{
    if constexpr (std::is_same_v<T, BsimDual>)
        return BSIMdual(x);
    else
        return T(x);
}

// A = max(1 + 0.5 G k1 / S, 1), G = 1 - 1 / (1.744 + 0.8364 Vpb).
template <typename T> T B1bodyFactor(double k1, const T& vpb, const T& s)
{
    const T g = 1.0 - 1.0 / (1.744 + 0.8364 * vpb);
    const T a = 1.0 + 0.5 * g * k1 / s;
    return B1value(a) < 1.0 ? B1constant<T>(1.0) : a;
}

template <typename T> struct B1Charges {
    T qg, qb, qd;
};

// The channel charges at (vds, vbs, vgs) with the body root S and the
// factor A given (their slopes are the caller's), CoxWL in F.
template <typename T>
B1Charges<T> B1channelCharges(
    const Bsim1Instance* here, const Bsim1Model* model, double coxWL, T vds, T vbs, T vgs, T s, T a)
{
    const double vfb = here->vfb;
    const double k1 = here->k1;
    const double phiC = here->phi > 0.1 ? here->phi : 0.1;
    const T vth0 = vfb + phiC + k1 * s;
    const T vg = vgs - vth0;
    const T a1 = a * vds;
    const T a2raw = vg - 0.5 * a1;
    const bool floored = B1value(a2raw) < 1e-8;
    const T a2 = floored ? B1constant<T>(1e-8) : a2raw;
    const double vdsSatC = B1value(vg) / B1value(a) > 0.0 ? B1value(vg) / B1value(a) : 0.0;
    const T vgb = vgs - vbs - vfb;
    B1Charges<T> q { B1constant<T>(0.0), B1constant<T>(0.0), B1constant<T>(0.0) };
    if (B1value(vgb) < 0.0) {
        q.qg = coxWL * vgb;
        q.qb = -q.qg;
    } else if (B1value(vgs) < B1value(vth0)) {
        // Without body effect the depletion charge vanishes (its limit k1 -> 0).
        if (k1 > 0.0)
            q.qg = 0.5 * coxWL * k1 * k1 * (B1sqrt(1.0 + 4.0 * vgb / (k1 * k1)) - 1.0);
        q.qb = -q.qg;
    } else if (B1value(vds) < vdsSatC) {
        const T a5 = floored ? B1constant<T>(2.0) : a1 / a2;
        q.qg = coxWL * (vgs - vfb - phiC - 0.5 * vds + a5 * vds / 12.0);
        q.qb = coxWL * (vfb - vth0 + phiC + 0.5 * (vds - a1) - (vds - a1) * a5 / 12.0);
        if (model->xpart == 0) {
            const T ent = 0.025 * a1 * a1 + vg * vg / 6.0 - 0.125 * a1 * vg;
            const T a6 = floored ? B1constant<T>(4.0 / 15.0) : ent / (a2 * a2);
            q.qd = -coxWL * (0.5 * (vg - a1) + a6 * a1);
        } else {
            q.qd = -coxWL * (0.125 * a1 * a5 + 0.5 * vg - 0.75 * a1);
        }
    } else {
        const T r = 1.0 / (3.0 * a);
        q.qg = coxWL * (vgs - vfb - phiC - r * vg);
        q.qb = coxWL * (vfb + phiC - vth0 + (1.0 - a) * r * vg);
        if (model->xpart == 0)
            q.qd = -(4.0 / 15.0) * coxWL * vg;
    }
    return q;
}

// The drain current's value at (vds >= 0, vbs, vgs): strong inversion and,
// below n0 = 200, the subthreshold current joined to it; `windowed` takes
// the subthreshold current only for -40 n0 Vtm <= VgsVth <= 20 n0 Vtm
// (the distortion expansion, whose exponentials stay finite there).
template <typename T>
T B1drainCurrentOf(const Bsim1Instance* here, const Bsim1Model* model, T vds, T vbs, T vgs, bool windowed)
{
    const double vdd = model->vdd;
    T ugs = here->ugs + here->ugsB * vbs;
    if (B1value(ugs) <= 0.0)
        ugs = B1constant<T>(0.0);
    T uds = here->uds + here->udsB * vbs + here->udsD * (vds - vdd);
    if (B1value(uds) <= 0.0)
        uds = B1constant<T>(0.0);
    else
        uds = uds / (1e6 * here->l - model->dl);
    T eta = here->eta + here->x2e * vbs + here->x3e * (vds - vdd);
    if (B1value(eta) <= 0.0)
        eta = B1constant<T>(0.0);
    else if (B1value(eta) > 1.0)
        eta = B1constant<T>(1.0);
    const T vpb = B1value(vbs) < 0.0 ? here->phi - vbs : B1constant<T>(here->phi);
    const T s = B1sqrt(vpb);
    const T von = here->vfb + here->phi + here->k1 * s - here->k2 * vpb - eta * vds;
    const T vgsVth = vgs - von;
    const T a = B1bodyFactor(here->k1, vpb, s);
    T b = 1.0 + ugs * vgsVth;
    if (B1value(b) < 1.0)
        b = B1constant<T>(1.0);
    T ids = B1constant<T>(0.0);
    if (B1value(vgsVth) >= 0.0) {
        const T bz = here->betaZero + here->betaZeroB * vbs;
        const T bv = here->betaVdd + here->betaVddB * vbs;
        const double d = here->betaVddD > 0.0 ? here->betaVddD : 0.0;
        T beta0 = B1constant<T>(0.0);
        if (B1value(vds) <= vdd && vdd != 0.0) {
            const T c1 = (d * vdd + bz - bv) / (vdd * vdd);
            const T c2 = 2.0 * (bv - bz) / vdd - d;
            beta0 = (c1 * vds + c2) * vds + bz;
        } else {
            beta0 = bv + d * (vds - vdd);
        }
        const T beta = beta0 / b;
        T vc = uds * vgsVth / a;
        if (B1value(vc) < 0.0)
            vc = B1constant<T>(0.0);
        const T k = 0.5 * (1.0 + vc + B1sqrt(1.0 + 2.0 * vc));
        const T vdsSat = vgsVth / (a * B1sqrt(k));
        if (B1value(vds) >= B1value(vdsSat)) {
            ids = 0.5 * beta * vgsVth * vgsVth / (a * k);
        } else {
            T e1 = 1.0 + uds * vds;
            if (B1value(e1) < 1.0)
                e1 = B1constant<T>(1.0);
            ids = beta * (vgsVth - 0.5 * a * vds) * vds / e1;
        }
    }
    const double n0Vtm = here->n0 * MOS_VT_REF;
    const bool inWindow = B1value(vgsVth) >= -40.0 * n0Vtm && B1value(vgsVth) <= 20.0 * n0Vtm;
    if (here->n0 < 200.0 && (!windowed || inWindow)) {
        const double vtm = MOS_VT_REF;
        T n = here->n0 + here->nB * vbs + here->nD * vds;
        if (B1value(n) < 0.5)
            n = B1constant<T>(0.5);
        const T w1 = B1exp(-1.0 / vtm * vds);
        const T wgs = B1exp(vgsVth / (vtm * n));
        const double x2 = 6.04965 * vtm * vtm * here->betaZero;
        const double l = 4.5 * vtm * vtm * here->betaZero;
        const T iexp = x2 * wgs * (1.0 - w1);
        ids = ids + l * iexp / (l + iexp);
    }
    return B1value(ids) < 0.0 ? B1constant<T>(0.0) : ids;
}
