// The smoothing and limiting forms of the SOI evaluations on the kit's
// derivative numbers (DevDualN), so that an evaluation is written once as
// its formulas and its conductances are their exact derivatives:
//
//   SOIdualDexp(x)       e^x in [-100, 100]; above, exp(100) (1 + x - 100)
//                        (slope exp(100)); below, the floor exp(-100)
//                        with zero slope
//   SOIdualExpFloor(x)   e^x, or the floor exp(-100) (zero slope) for an
//                        argument at or below -100
//   SOIdualPow(x, p)     x^p for x > 0
//   SOIfloorHalf(x)      1 + x for x >= -0.5, else (1 + 3x) / (3 + 8x)
//   SOIfloorNine(x)      1 + x for x >= -0.9, else (0.8 + x) / (17 + 20x)
// A value a step replaces by a constant is built as DevDualN(constant).
#pragma once

#include "devices/common/dev_dual.h"
#include "devices/soi/common/soi_exp.h"

#include <cmath>

template <int N> inline DevDualN<N> SOIdualDexp(const DevDualN<N>& x)
{
    if (x.v > 100.0)
        return DEVdualChain(x, SOI_EXP_MAX * (1.0 + x.v - 100.0), SOI_EXP_MAX);
    if (x.v < -100.0)
        return DevDualN<N>(SOI_EXP_MIN);
    return DEVdualExp(x);
}

template <int N> inline DevDualN<N> SOIdualExpFloor(const DevDualN<N>& x)
{
    if (x.v <= -100.0)
        return DevDualN<N>(SOI_EXP_MIN);
    return DEVdualExp(x);
}

template <int N> inline DevDualN<N> SOIdualPow(const DevDualN<N>& x, double p)
{
    const double value = std::pow(x.v, p);
    return DEVdualChain(x, value, p * value / x.v);
}

template <int N> inline DevDualN<N> SOIfloorHalf(const DevDualN<N>& x)
{
    if (x.v >= -0.5)
        return 1.0 + x;
    return (1.0 + 3.0 * x) / (3.0 + 8.0 * x);
}

template <int N> inline DevDualN<N> SOIfloorNine(const DevDualN<N>& x)
{
    if (x.v >= -0.9)
        return 1.0 + x;
    return (0.8 + x) / (17.0 + 20.0 * x);
}
