// A derivative record (circuit/partials.h) with the arithmetic of a
// number, so that a drain-current law written once over a number type runs
// with doubles in the load and with derivative records in the distortion
// setup. MOSvalue gives the plain value every branch of such a law
// compares.
#pragma once

#include "circuit/partials.h"

struct MosPartials {
    PartialsRecord r;
    MosPartials()
        : r {}
    {
    }
    MosPartials(double value)
        : r {}
    {
        r.value = value;
    }
};

// The drain current's record at vds = 0, where the law gives no current
// but the channel conductance G (record g): G r to third order in r
// (dI/dr = G, d2I/dr2 = dG/dr, d3I/dr3 = d2G/dr2).
inline MosPartials MOSchannelRecord(const PartialsRecord& g)
{
    MosPartials current;
    current.r.d1_r = g.value;
    current.r.d2_r2 = g.d1_r;
    current.r.d3_r3 = g.d2_r2;
    return current;
}

// A variable: its value and a first derivative of 1 in p (0), q (1) or r (2).
inline MosPartials MOSseed(double value, int which)
{
    MosPartials x(value);
    (which == 0 ? x.r.d1_p : which == 1 ? x.r.d1_q : x.r.d1_r) = 1.0;
    return x;
}

inline double MOS2value(const MosPartials& x)
{
    return x.r.value;
}

inline MosPartials operator+(const MosPartials& a, const MosPartials& b)
{
    MosPartials out;
    partialsSum(&a.r, &b.r, &out.r);
    return out;
}

inline MosPartials operator-(const MosPartials& a, const MosPartials& b)
{
    MosPartials negated;
    partialsScale(&b.r, -1.0, &negated.r);
    return a + negated;
}

inline MosPartials operator-(const MosPartials& a)
{
    MosPartials out;
    partialsScale(&a.r, -1.0, &out.r);
    return out;
}

inline MosPartials operator*(const MosPartials& a, const MosPartials& b)
{
    MosPartials out;
    partialsProduct(&a.r, &b.r, &out.r);
    return out;
}

inline MosPartials operator*(double a, const MosPartials& b)
{
    MosPartials out;
    partialsScale(&b.r, a, &out.r);
    return out;
}

inline MosPartials operator*(const MosPartials& a, double b)
{
    return b * a;
}

inline MosPartials operator/(const MosPartials& a, const MosPartials& b)
{
    MosPartials out;
    partialsQuotient(&a.r, &b.r, &out.r);
    return out;
}

inline MosPartials operator/(const MosPartials& a, double b)
{
    return (1.0 / b) * a;
}

inline MosPartials operator/(double a, const MosPartials& b)
{
    MosPartials out;
    partialsReciprocal(&b.r, &out.r);
    return a * out;
}

inline MosPartials operator+(const MosPartials& a, double b)
{
    MosPartials out = a;
    out.r.value += b;
    return out;
}

inline MosPartials operator+(double a, const MosPartials& b)
{
    return b + a;
}

inline MosPartials operator-(const MosPartials& a, double b)
{
    return a + (-b);
}

inline MosPartials operator-(double a, const MosPartials& b)
{
    return a + (-b);
}

inline MosPartials sqrt(const MosPartials& a)
{
    MosPartials out;
    partialsSqrt(&a.r, &out.r);
    return out;
}

inline MosPartials exp(const MosPartials& a)
{
    MosPartials out;
    partialsExp(&a.r, &out.r);
    return out;
}

inline MosPartials pow(const MosPartials& a, double x)
{
    MosPartials out;
    partialsPower(&a.r, x, &out.r);
    return out;
}

inline MosPartials atan(const MosPartials& a)
{
    MosPartials out;
    partialsAtan(&a.r, &out.r);
    return out;
}

inline MosPartials cos(const MosPartials& a)
{
    MosPartials out;
    partialsCos(&a.r, &out.r);
    return out;
}
