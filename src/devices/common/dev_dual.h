// A value with its first partial derivatives in the three oriented
// voltages of a MOSFET evaluation (gate, drain, bulk, each against the
// source), carried through the arithmetic, so that the drain current and
// the charges are written once as formulas and their conductances and
// capacitances are the exact derivatives of those formulas.
//
//   DevDual vgs = DevDual::variable(Vgs, 0); // d/dVgs = 1
//   DevDual ids = ...;                      // ids.g = gm, ids.d = gds, ids.b = gmbs
//
// A comparison looks at the value only (DEVdualValue); a clamp that replaces a
// value but keeps the smooth derivative sets .v alone.
#pragma once

#include <cmath>

struct DevDual {
    double v; // the value
    double g; // d/dVgs
    double d; // d/dVds
    double b; // d/dVbs

    constexpr DevDual() : v(0.0), g(0.0), d(0.0), b(0.0) { }
    constexpr DevDual(double value) : v(value), g(0.0), d(0.0), b(0.0) { }
    constexpr DevDual(double value, double dg, double dd, double db) : v(value), g(dg), d(dd), b(db) { }

    // The variable `which` (0 gate, 1 drain, 2 bulk) at `value`.
    static constexpr DevDual variable(double value, int which)
    {
        return DevDual(value, which == 0 ? 1.0 : 0.0, which == 1 ? 1.0 : 0.0, which == 2 ? 1.0 : 0.0);
    }
};

inline DevDual operator+(const DevDual& a, const DevDual& b)
{
    return { a.v + b.v, a.g + b.g, a.d + b.d, a.b + b.b };
}
inline DevDual operator-(const DevDual& a, const DevDual& b)
{
    return { a.v - b.v, a.g - b.g, a.d - b.d, a.b - b.b };
}
inline DevDual operator-(const DevDual& a)
{
    return { -a.v, -a.g, -a.d, -a.b };
}
inline DevDual operator+(const DevDual& a, double c)
{
    return { a.v + c, a.g, a.d, a.b };
}
inline DevDual operator+(double c, const DevDual& a)
{
    return { c + a.v, a.g, a.d, a.b };
}
inline DevDual operator-(const DevDual& a, double c)
{
    return { a.v - c, a.g, a.d, a.b };
}
inline DevDual operator-(double c, const DevDual& a)
{
    return { c - a.v, -a.g, -a.d, -a.b };
}
inline DevDual operator*(const DevDual& a, const DevDual& b)
{
    return { a.v * b.v, a.g * b.v + a.v * b.g, a.d * b.v + a.v * b.d, a.b * b.v + a.v * b.b };
}
inline DevDual operator*(const DevDual& a, double c)
{
    return { a.v * c, a.g * c, a.d * c, a.b * c };
}
inline DevDual operator*(double c, const DevDual& a)
{
    return { c * a.v, c * a.g, c * a.d, c * a.b };
}
inline DevDual operator/(const DevDual& a, const DevDual& b)
{
    const double q = a.v / b.v;
    const double r = 1.0 / b.v;
    return { q, (a.g - q * b.g) * r, (a.d - q * b.d) * r, (a.b - q * b.b) * r };
}
inline DevDual operator/(const DevDual& a, double c)
{
    return { a.v / c, a.g / c, a.d / c, a.b / c };
}
inline DevDual operator/(double c, const DevDual& b)
{
    const double q = c / b.v;
    const double r = -q / b.v;
    return { q, r * b.g, r * b.d, r * b.b };
}
inline DevDual& operator+=(DevDual& a, const DevDual& b)
{
    return a = a + b;
}
inline DevDual& operator-=(DevDual& a, const DevDual& b)
{
    return a = a - b;
}
inline DevDual& operator*=(DevDual& a, const DevDual& b)
{
    return a = a * b;
}
inline DevDual& operator/=(DevDual& a, const DevDual& b)
{
    return a = a / b;
}

// f(a) with f'(a) = slope.
inline DevDual DEVdualChain(const DevDual& a, double value, double slope)
{
    return { value, slope * a.g, slope * a.d, slope * a.b };
}

inline DevDual DEVdualSqrt(const DevDual& a)
{
    const double s = std::sqrt(a.v);
    return DEVdualChain(a, s, 0.5 / s);
}
inline DevDual DEVdualExp(const DevDual& a)
{
    const double e = std::exp(a.v);
    return DEVdualChain(a, e, e);
}
inline DevDual DEVdualLog(const DevDual& a)
{
    return DEVdualChain(a, std::log(a.v), 1.0 / a.v);
}
inline DevDual DEVdualSquare(const DevDual& a)
{
    return a * a;
}

// The same value with the derivatives scaled (a chain factor applied or
// taken off at the end).
inline DevDual DEVdualScaleBulk(const DevDual& a, double factor)
{
    return { a.v, a.g, a.d, a.b * factor };
}

// --- N partial derivatives ---------------------------------------------------
//
// DevDualN<N> is the same value-with-derivatives for an evaluation in N
// variables (the SOI kinds: gate, drain, body, the temperature rise and
// more, each against the source), with the same operators and functions:
//
//   using D = DevDualN<4>;
//   D vgs = D::variable(Vgs, 0);
//   D ids = ...;                      // ids.d[k] = d ids / d variable k
//
// A comparison looks at the value only; a value replaced by a constant is
// DevDualN(constant), whose derivatives are 0.
template <int N> struct DevDualN {
    double v;
    double d[N];

    constexpr DevDualN() : v(0.0), d {} { }
    constexpr DevDualN(double value) : v(value), d {} { }

    // The variable `which` (0 to N - 1) at `value`.
    static constexpr DevDualN variable(double value, int which)
    {
        DevDualN x(value);
        x.d[which] = 1.0;
        return x;
    }
};

template <int N> inline DevDualN<N> operator+(const DevDualN<N>& a, const DevDualN<N>& b)
{
    DevDualN<N> r(a.v + b.v);
    for (int k = 0; k < N; k++)
        r.d[k] = a.d[k] + b.d[k];
    return r;
}
template <int N> inline DevDualN<N> operator-(const DevDualN<N>& a, const DevDualN<N>& b)
{
    DevDualN<N> r(a.v - b.v);
    for (int k = 0; k < N; k++)
        r.d[k] = a.d[k] - b.d[k];
    return r;
}
template <int N> inline DevDualN<N> operator-(const DevDualN<N>& a)
{
    DevDualN<N> r(-a.v);
    for (int k = 0; k < N; k++)
        r.d[k] = -a.d[k];
    return r;
}
template <int N> inline DevDualN<N> operator+(const DevDualN<N>& a, double c)
{
    DevDualN<N> r = a;
    r.v += c;
    return r;
}
template <int N> inline DevDualN<N> operator+(double c, const DevDualN<N>& a)
{
    DevDualN<N> r = a;
    r.v = c + a.v;
    return r;
}
template <int N> inline DevDualN<N> operator-(const DevDualN<N>& a, double c)
{
    DevDualN<N> r = a;
    r.v -= c;
    return r;
}
template <int N> inline DevDualN<N> operator-(double c, const DevDualN<N>& a)
{
    DevDualN<N> r(c - a.v);
    for (int k = 0; k < N; k++)
        r.d[k] = -a.d[k];
    return r;
}
template <int N> inline DevDualN<N> operator*(const DevDualN<N>& a, const DevDualN<N>& b)
{
    DevDualN<N> r(a.v * b.v);
    for (int k = 0; k < N; k++)
        r.d[k] = a.d[k] * b.v + a.v * b.d[k];
    return r;
}
template <int N> inline DevDualN<N> operator*(const DevDualN<N>& a, double c)
{
    DevDualN<N> r(a.v * c);
    for (int k = 0; k < N; k++)
        r.d[k] = a.d[k] * c;
    return r;
}
template <int N> inline DevDualN<N> operator*(double c, const DevDualN<N>& a)
{
    DevDualN<N> r(c * a.v);
    for (int k = 0; k < N; k++)
        r.d[k] = c * a.d[k];
    return r;
}
template <int N> inline DevDualN<N> operator/(const DevDualN<N>& a, const DevDualN<N>& b)
{
    const double q = a.v / b.v;
    const double inverse = 1.0 / b.v;
    DevDualN<N> r(q);
    for (int k = 0; k < N; k++)
        r.d[k] = (a.d[k] - q * b.d[k]) * inverse;
    return r;
}
template <int N> inline DevDualN<N> operator/(const DevDualN<N>& a, double c)
{
    DevDualN<N> r(a.v / c);
    for (int k = 0; k < N; k++)
        r.d[k] = a.d[k] / c;
    return r;
}
template <int N> inline DevDualN<N> operator/(double c, const DevDualN<N>& b)
{
    const double q = c / b.v;
    const double slope = -q / b.v;
    DevDualN<N> r(q);
    for (int k = 0; k < N; k++)
        r.d[k] = slope * b.d[k];
    return r;
}
template <int N> inline DevDualN<N>& operator+=(DevDualN<N>& a, const DevDualN<N>& b)
{
    return a = a + b;
}
template <int N> inline DevDualN<N>& operator-=(DevDualN<N>& a, const DevDualN<N>& b)
{
    return a = a - b;
}
template <int N> inline DevDualN<N>& operator*=(DevDualN<N>& a, const DevDualN<N>& b)
{
    return a = a * b;
}
template <int N> inline DevDualN<N>& operator/=(DevDualN<N>& a, const DevDualN<N>& b)
{
    return a = a / b;
}

// f(a) with f'(a) = slope.
template <int N> inline DevDualN<N> DEVdualChain(const DevDualN<N>& a, double value, double slope)
{
    DevDualN<N> r(value);
    for (int k = 0; k < N; k++)
        r.d[k] = slope * a.d[k];
    return r;
}

template <int N> inline DevDualN<N> DEVdualSqrt(const DevDualN<N>& a)
{
    const double s = std::sqrt(a.v);
    return DEVdualChain(a, s, 0.5 / s);
}
template <int N> inline DevDualN<N> DEVdualExp(const DevDualN<N>& a)
{
    const double e = std::exp(a.v);
    return DEVdualChain(a, e, e);
}
template <int N> inline DevDualN<N> DEVdualLog(const DevDualN<N>& a)
{
    return DEVdualChain(a, std::log(a.v), 1.0 / a.v);
}
