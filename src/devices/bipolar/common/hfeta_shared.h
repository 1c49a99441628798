// What the GaAs MESFET (MESA) and the heterostructure FETs share:
//
//   HFETAtrunc         the truncation estimate of the gate-source charge
//                      (slot 10, its current at 11) and the gate-drain
//                      charge (slot 12, current at 13) of every owned
//                      instance; it reads only the instance header;
//   HFETAgateLeak      the reverse leakage of a Schottky gate,
//                      i = ggrwl v e^arg with arg = -v del / vt, and its
//                      conductance di/dv = ggrwl e^arg (1 + arg);
//   HFETAdispersionWeight  the weight (1 + tanh((f - fc) / df)) / 2 that
//                      moves an output-conductance parameter from its low-
//                      to its high-frequency value around fc;
//   HfetaDual          a value and its derivative in one variable, which
//                      the channel evaluations carry through their
//                      formulas to get exact transconductances;
//   HFETAchannel       the heterostructure channel of both HFET kinds
//                      (drain current, its conductances and the gate
//                      capacitances), over the parameters each kind gives.
#pragma once

#include "circuit/circuit.h"

#include <cmath>

ErrorCode HFETAtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);

inline void HFETAgateLeak(double ggrwl, double v, double del, double vt, double* current, double* conductance)
{
    const double arg = -v * del / vt;
    const double e = ggrwl * std::exp(arg);
    *current = e * v;
    *conductance = e * (1.0 + arg);
}

inline double HFETAdispersionWeight(double f, double fc, double df)
{
    return (1.0 + std::tanh((f - fc) / df)) / 2.0;
}

// A value and its derivative.
struct HfetaDual {
    double v;
    double d;
};

inline HfetaDual operator+(HfetaDual a, HfetaDual b) { return { a.v + b.v, a.d + b.d }; }
inline HfetaDual operator+(HfetaDual a, double b) { return { a.v + b, a.d }; }
inline HfetaDual operator+(double a, HfetaDual b) { return { a + b.v, b.d }; }
inline HfetaDual operator-(HfetaDual a, HfetaDual b) { return { a.v - b.v, a.d - b.d }; }
inline HfetaDual operator-(HfetaDual a, double b) { return { a.v - b, a.d }; }
inline HfetaDual operator-(double a, HfetaDual b) { return { a - b.v, -b.d }; }
inline HfetaDual operator*(HfetaDual a, HfetaDual b) { return { a.v * b.v, a.d * b.v + a.v * b.d }; }
inline HfetaDual operator*(double a, HfetaDual b) { return { a * b.v, a * b.d }; }
inline HfetaDual operator*(HfetaDual a, double b) { return { a.v * b, a.d * b }; }
inline HfetaDual operator/(HfetaDual a, HfetaDual b) { return { a.v / b.v, (a.d * b.v - a.v * b.d) / (b.v * b.v) }; }
inline HfetaDual operator/(HfetaDual a, double b) { return { a.v / b, a.d / b }; }
inline HfetaDual operator/(double a, HfetaDual b) { return { a / b.v, -a * b.d / (b.v * b.v) }; }
inline HfetaDual HFETAexp(HfetaDual a)
{
    const double e = std::exp(a.v);
    return { e, e * a.d };
}
inline HfetaDual HFETAsqrt(HfetaDual a)
{
    const double r = std::sqrt(a.v);
    return { r, a.d / (2.0 * r) };
}
inline HfetaDual HFETAlog(HfetaDual a) { return { std::log(a.v), a.d / a.v }; }
inline HfetaDual HFETAlog1p(HfetaDual a) { return { std::log1p(a.v), a.d / (1.0 + a.v) }; }
// (1 + x)^(-1/y) of x >= 0 (its value near 1 for small x needs no log1p).
inline HfetaDual HFETAsaturate(HfetaDual x, double y)
{
    const double r = std::exp(-std::log(1.0 + x.v) / y);
    return { r, -r / (y * (1.0 + x.v)) * x.d };
}
// x^n of x > 0; the squares and cubes the default exponents give are
// products.
inline HfetaDual HFETApow(HfetaDual x, double n)
{
    if (n == 3.0)
        return x * x * x;
    if (n == 2.0)
        return x * x;
    return HFETAexp(n * HFETAlog(x));
}
inline double HFETApow(double x, double n)
{
    if (n == 3.0)
        return x * x * x;
    if (n == 2.0)
        return x * x;
    return std::exp(n * std::log(x));
}

// What the heterostructure channel reads, filled by each kind from its
// model and instance (the temperature-adjusted values where it has them).
struct HfetaChannelParams {
    double vt; // thermal voltage of the instance
    double tVto, tMu, tLambda, nsubth, nsubth2, gchi0, imax;
    double nmax; // the sheet density's saturation (temperature-adjusted where the kind does so)
    double cf; // fringing capacitance
    double l, w;
    double eta, vs, rdi, rsi, sigma0, vsigma, vsigmat, deltaSqr, gamma, m, mc, p, d1, epsi, eta1, vt1, eta2, vt2;
    bool secondChannel; // eta2 and d2 both given: the second sheet-density term
};

// The drain current at the gate voltage vg and vds >= 0, gm = d/dvg,
// gds = d/dvds and the gate capacitances; vsate, vgte and the factors of
// the gate drive are kept for a kind's own gate-current terms (the
// derivatives are in vgt, dvgt/dvg = dvgtdvg and dvgt/dvds = sigma). An
// off channel (sheet density under 1e-38) gives zeros, capacitances cf
// and vsate 0.
struct HfetaChannel {
    double cdrain, gm, gds, capgs, capgd;
    HfetaDual vsate, vgte;
    double sigma, dvgtdvg;
    bool off;
};

HfetaChannel HFETAchannel(const HfetaChannelParams& k, double vg, double vds);
