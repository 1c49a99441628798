// A value with its first derivatives in the three bias voltages of the
// short-channel kinds (vgs, vds, vbs), for their charge models: the nine
// capacitances are the derivatives of the three charges, taken through
// the same formulas. A quantity whose slope the model defines otherwise
// (a clamped value, a body term held across vbs = 0) is made with
// BSIMdual and that slope.
#pragma once

#include "devices/mos/common/bsim_common.h"

#include <cmath>

struct BsimDual {
    double v;  // the value
    double dg; // d / d vgs
    double dd; // d / d vds
    double db; // d / d vbs
};

inline BsimDual BSIMdual(double v, double dg = 0.0, double dd = 0.0, double db = 0.0)
{
    return { v, dg, dd, db };
}

inline BsimDual operator+(BsimDual a, BsimDual b)
{
    return { a.v + b.v, a.dg + b.dg, a.dd + b.dd, a.db + b.db };
}
inline BsimDual operator-(BsimDual a, BsimDual b)
{
    return { a.v - b.v, a.dg - b.dg, a.dd - b.dd, a.db - b.db };
}
inline BsimDual operator-(BsimDual a)
{
    return { -a.v, -a.dg, -a.dd, -a.db };
}
inline BsimDual operator*(BsimDual a, BsimDual b)
{
    return { a.v * b.v, a.dg * b.v + a.v * b.dg, a.dd * b.v + a.v * b.dd, a.db * b.v + a.v * b.db };
}
inline BsimDual operator*(double k, BsimDual a)
{
    return { k * a.v, k * a.dg, k * a.dd, k * a.db };
}
inline BsimDual operator*(BsimDual a, double k)
{
    return k * a;
}
inline BsimDual operator+(BsimDual a, double k)
{
    return { a.v + k, a.dg, a.dd, a.db };
}
inline BsimDual operator+(double k, BsimDual a)
{
    return a + k;
}
inline BsimDual operator-(BsimDual a, double k)
{
    return { a.v - k, a.dg, a.dd, a.db };
}
inline BsimDual operator-(double k, BsimDual a)
{
    return { k - a.v, -a.dg, -a.dd, -a.db };
}
inline BsimDual operator/(BsimDual a, BsimDual b)
{
    const double q = a.v / b.v;
    return { q, (a.dg - q * b.dg) / b.v, (a.dd - q * b.dd) / b.v, (a.db - q * b.db) / b.v };
}
inline BsimDual operator/(BsimDual a, double k)
{
    return { a.v / k, a.dg / k, a.dd / k, a.db / k };
}
inline BsimDual operator/(double k, BsimDual b)
{
    return BSIMdual(k) / b;
}
inline BsimDual BSIMsqrt(BsimDual a)
{
    const double s = std::sqrt(a.v);
    const double f = 0.5 / s;
    return { s, f * a.dg, f * a.dd, f * a.db };
}

inline BsimDual BSIMexp(BsimDual a)
{
    const double e = std::exp(a.v);
    return { e, e * a.dg, e * a.dd, e * a.db };
}

// The value held at a bound with the slopes of the unbounded expression:
// where the model floors or caps a quantity but keeps its derivatives.
inline BsimDual BSIMatLeast(BsimDual a, double bound)
{
    if (a.v < bound)
        a.v = bound;
    return a;
}
inline BsimDual BSIMatMost(BsimDual a, double bound)
{
    if (a.v > bound)
        a.v = bound;
    return a;
}

// The three charges into an evaluation's result, with the nine
// capacitances cXgb = dqX/dvgs, cXdb = dqX/dvds, cXsb = -(cXgb + cXdb +
// dqX/dvbs).
inline void BSIMstoreCharges(const BsimDual& qg, const BsimDual& qb, const BsimDual& qd, BsimEval* e)
{
    e->qg = qg.v;
    e->qb = qb.v;
    e->qd = qd.v;
    e->cggb = qg.dg;
    e->cgdb = qg.dd;
    e->cgsb = -(qg.dg + qg.dd + qg.db);
    e->cbgb = qb.dg;
    e->cbdb = qb.dd;
    e->cbsb = -(qb.dg + qb.dd + qb.db);
    e->cdgb = qd.dg;
    e->cddb = qd.dd;
    e->cdsb = -(qd.dg + qd.dd + qd.db);
}
