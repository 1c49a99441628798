// A value with its first partial derivatives in the three oriented
// voltages of a BSIM3 evaluation (gate, drain, bulk, each against the
// source), carried through the arithmetic, so that the drain current and
// the charges are written once as formulas and their conductances and
// capacitances are the exact derivatives of those formulas.
//
//   B3Dual vgs = B3Dual::variable(Vgs, 0); // d/dVgs = 1
//   B3Dual ids = ...;                      // ids.g = gm, ids.d = gds, ids.b = gmbs
//
// A comparison looks at the value only (B3value); a clamp that replaces a
// value but keeps the smooth derivative sets .v alone.
#pragma once

#include <cmath>

struct B3Dual {
    double v; // the value
    double g; // d/dVgs
    double d; // d/dVds
    double b; // d/dVbs

    constexpr B3Dual() : v(0.0), g(0.0), d(0.0), b(0.0) { }
    constexpr B3Dual(double value) : v(value), g(0.0), d(0.0), b(0.0) { }
    constexpr B3Dual(double value, double dg, double dd, double db) : v(value), g(dg), d(dd), b(db) { }

    // The variable `which` (0 gate, 1 drain, 2 bulk) at `value`.
    static constexpr B3Dual variable(double value, int which)
    {
        return B3Dual(value, which == 0 ? 1.0 : 0.0, which == 1 ? 1.0 : 0.0, which == 2 ? 1.0 : 0.0);
    }
};

inline B3Dual operator+(const B3Dual& a, const B3Dual& b)
{
    return { a.v + b.v, a.g + b.g, a.d + b.d, a.b + b.b };
}
inline B3Dual operator-(const B3Dual& a, const B3Dual& b)
{
    return { a.v - b.v, a.g - b.g, a.d - b.d, a.b - b.b };
}
inline B3Dual operator-(const B3Dual& a)
{
    return { -a.v, -a.g, -a.d, -a.b };
}
inline B3Dual operator+(const B3Dual& a, double c)
{
    return { a.v + c, a.g, a.d, a.b };
}
inline B3Dual operator+(double c, const B3Dual& a)
{
    return { c + a.v, a.g, a.d, a.b };
}
inline B3Dual operator-(const B3Dual& a, double c)
{
    return { a.v - c, a.g, a.d, a.b };
}
inline B3Dual operator-(double c, const B3Dual& a)
{
    return { c - a.v, -a.g, -a.d, -a.b };
}
inline B3Dual operator*(const B3Dual& a, const B3Dual& b)
{
    return { a.v * b.v, a.g * b.v + a.v * b.g, a.d * b.v + a.v * b.d, a.b * b.v + a.v * b.b };
}
inline B3Dual operator*(const B3Dual& a, double c)
{
    return { a.v * c, a.g * c, a.d * c, a.b * c };
}
inline B3Dual operator*(double c, const B3Dual& a)
{
    return { c * a.v, c * a.g, c * a.d, c * a.b };
}
inline B3Dual operator/(const B3Dual& a, const B3Dual& b)
{
    const double q = a.v / b.v;
    const double r = 1.0 / b.v;
    return { q, (a.g - q * b.g) * r, (a.d - q * b.d) * r, (a.b - q * b.b) * r };
}
inline B3Dual operator/(const B3Dual& a, double c)
{
    return { a.v / c, a.g / c, a.d / c, a.b / c };
}
inline B3Dual operator/(double c, const B3Dual& b)
{
    const double q = c / b.v;
    const double r = -q / b.v;
    return { q, r * b.g, r * b.d, r * b.b };
}
inline B3Dual& operator+=(B3Dual& a, const B3Dual& b)
{
    return a = a + b;
}
inline B3Dual& operator-=(B3Dual& a, const B3Dual& b)
{
    return a = a - b;
}
inline B3Dual& operator*=(B3Dual& a, const B3Dual& b)
{
    return a = a * b;
}
inline B3Dual& operator/=(B3Dual& a, const B3Dual& b)
{
    return a = a / b;
}

// f(a) with f'(a) = slope.
inline B3Dual B3chain(const B3Dual& a, double value, double slope)
{
    return { value, slope * a.g, slope * a.d, slope * a.b };
}

inline B3Dual B3sqrt(const B3Dual& a)
{
    const double s = std::sqrt(a.v);
    return B3chain(a, s, 0.5 / s);
}
inline B3Dual B3exp(const B3Dual& a)
{
    const double e = std::exp(a.v);
    return B3chain(a, e, e);
}
inline B3Dual B3log(const B3Dual& a)
{
    return B3chain(a, std::log(a.v), 1.0 / a.v);
}
inline B3Dual B3square(const B3Dual& a)
{
    return a * a;
}

// The same value with the derivatives scaled (a chain factor applied or
// taken off at the end).
inline B3Dual B3scaleBulk(const B3Dual& a, double factor)
{
    return { a.v, a.g, a.d, a.b * factor };
}
