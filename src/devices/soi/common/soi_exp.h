// The limited exponential of the SOI evaluations: e^x for -100 <= x <= 100;
// above 100 the linear continuation exp(100) (1 + x - 100), below -100 the
// floor exp(-100).
#pragma once

#include <cmath>

inline constexpr double SOI_EXP_MAX = 2.688117142e43; // exp(100)
inline constexpr double SOI_EXP_MIN = 3.720075976e-44; // exp(-100)

inline double SOIdexp(double x)
{
    if (x > 100.0)
        return SOI_EXP_MAX * (x - 99.0);
    if (x < -100.0)
        return SOI_EXP_MIN;
    return std::exp(x);
}
