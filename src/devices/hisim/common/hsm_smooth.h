// The smooth functions the HiSIM evaluations build their biases and
// potentials from, each returning its derivative by its argument beside
// the value, so that a caller carries the partials of the result by the
// chain rule (the bias partials of x times .dx) and never by differences:
//
//   sz(x, d)        smooth positive part      ½ (x + √(x² + 4d²))
//   su(x, xmax, d)  smooth upper limit        xmax − ½ (t + √(t² + 4 d xmax)), t = xmax − x − d
//   sl(x, xmin, d)  smooth lower limit        xmin + ½ (t + √(t² + 4 d xmin)), t = x − xmin − d
//   limit(v, b, c)  rational approach to c    b + (c − b)(1 − 1/(1 + x + x² + x³ + x⁴)), x = (v − b)/(c − b)
//   S(x), R(x)      (eˣ − 1)/x to the x⁶ term, and its derivative
//   E(x)            the piecewise stand-in for eˣ of the gate-poly depletion
//
// Everything here is inline: the evaluations call it at every bias.
#pragma once

#include <cmath>

// A value and its derivative by the function's argument.
struct HsmSmooth {
    double v;
    double dx;
};

inline HsmSmooth HSMsz(double x, double d)
{
    const double root = std::sqrt(x * x + 4.0 * d * d);
    return { 0.5 * (x + root), 0.5 * (1.0 + x / root) };
}

inline HsmSmooth HSMsu(double x, double xmax, double d)
{
    const double t = xmax - x - d;
    const double root = std::sqrt(t * t + 4.0 * d * xmax);
    return { xmax - 0.5 * (t + root), 0.5 * (1.0 + t / root) };
}

inline HsmSmooth HSMsl(double x, double xmin, double d)
{
    const double t = x - xmin - d;
    const double root = std::sqrt(t * t + 4.0 * d * xmin);
    return { xmin + 0.5 * (t + root), 0.5 * (1.0 + t / root) };
}

// A value v beyond the start point b approaches the ceiling c: with
// x = (v − b)/(c − b) and u = 1/(1 + x + x² + x³ + x⁴), the result is
// b + (c − b)(1 − u), its derivative by v u² (1 + 2x + 3x² + 4x³). The
// caller applies it only where v > b.
inline HsmSmooth HSMrationalLimit(double v, double b, double c)
{
    const double x = (v - b) / (c - b);
    const double u = 1.0 / (1.0 + x * (1.0 + x * (1.0 + x * (1.0 + x))));
    return { b + (c - b) * (1.0 - u), u * u * (1.0 + x * (2.0 + x * (3.0 + 4.0 * x))) };
}

// The limiter's factor alone, (1 − 1/(1 + q + q² + q³ + q⁴)), with its
// derivative by q: the form the drain-bias factor squares.
inline HsmSmooth HSMrationalStep(double q)
{
    const double u = 1.0 / (1.0 + q * (1.0 + q * (1.0 + q * (1.0 + q))));
    return { 1.0 - u, u * u * (1.0 + q * (2.0 + q * (3.0 + 4.0 * q))) };
}

// S(x) = 1 + x/2 + x²/6 + … + x⁶/5040, the series of (eˣ − 1)/x, and
// .dx = R(x) = 1/2 + x/3 + x²/8 + x³/30 + x⁴/144 + x⁵/840.
inline HsmSmooth HSMexpSeries(double x)
{
    const double s = 1.0
        + x * (1.0 / 2.0 + x * (1.0 / 6.0 + x * (1.0 / 24.0 + x * (1.0 / 120.0 + x * (1.0 / 720.0 + x / 5040.0)))));
    const double r = 1.0 / 2.0 + x * (1.0 / 3.0 + x * (1.0 / 8.0 + x * (1.0 / 30.0 + x * (1.0 / 144.0 + x / 840.0))));
    return { s, r };
}

// E(x), the stand-in for eˣ: 0 below −3; (1 + x/3)³ from −3 to 0; a
// quartic from 0 on. Value and slope are continuous at −3 and 0.
inline HsmSmooth HSMpolyExp(double x)
{
    if (x < -3.0)
        return { 0.0, 0.0 };
    if (x < 0.0)
        return { 1.0 + x * (1.0 + x * (1.0 / 3.0 + x / 27.0)), 1.0 + x * (2.0 / 3.0 + 3.0 * x / 27.0) };
    return { 1.0 + x * (1.0 + x * (1.0 / 3.0 + x * (0.0402052934513951 + 0.148148111111111 * x))),
        1.0 + x * (2.0 / 3.0 + x * (0.1206158803541853 + 4.0 * 0.148148111111111 * x)) };
}

// √a for a > 0.01; below, the tangent at 0.01, √0.01 + (a − 0.01)·½/√0.01,
// so that a short channel's square-root argument can pass through zero.
inline HsmSmooth HSMsqrtLinearBelow(double a)
{
    const double knee = 0.01;
    const double rootKnee = 0.1;
    if (a > knee) {
        const double root = std::sqrt(a);
        return { root, 0.5 / root };
    }
    return { rootKnee + (a - knee) * 0.5 / rootKnee, 0.5 / rootKnee };
}
