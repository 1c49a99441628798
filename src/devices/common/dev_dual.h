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
