// The limited exponential of the SOI evaluations: e^x for -100 <= x <= 100;
// above 100 the linear continuation exp(100) (1 + x - 100), below -100 the
// floor exp(-100).
#pragma once

#include "devices/soi/common/soi_constants.h"

#include <cmath>

inline double SOIdexp(double x)
{
    if (x > 100.0)
        return SOI_EXP_MAX * (x - 99.0);
    if (x < -100.0)
        return SOI_EXP_MIN;
    return std::exp(x);
}
