// The poly-gate depletion of the SOI evaluations: the gate voltage the
// channel sees when the gate's own doping ngate (1e18 < ngate < 1e25)
// depletes under a gate bias above phi + vfb,
//   T1 = coefficient ngate / cox^2,  T4 = sqrt(1 + 2 (Vgs - vfb - phi) / T1),
//   T2 = T1 (T4 - 1),  T3 = 0.5 T2^2 / T1,  T7 = 1.12 - T3 - 0.05,
//   T6 = sqrt(T7^2 + 0.224),  T5 = 1.12 - 0.5 (T7 + T6),
//   Vgs_eff = Vgs - T5,
// else Vgs itself. The coefficient is q epssi in the kind's units
// (1.6597727086e-23 for the B3SOI kinds). Written for any value type with
// a number's arithmetic and a square root found by argument-dependent
// lookup or the overload below (double, the kit's derivative numbers).
#pragma once

#include "devices/common/dev_dual.h"

#include <cmath>

namespace soi_depletion_detail {

inline double SOIsqrt(double x)
{
    return std::sqrt(x);
}
template <int N> inline DevDualN<N> SOIsqrt(const DevDualN<N>& x)
{
    return DEVdualSqrt(x);
}
inline double SOIvalue(double x)
{
    return x;
}
template <int N> inline double SOIvalue(const DevDualN<N>& x)
{
    return x.v;
}

} // namespace soi_depletion_detail

template <class V>
V SOIgateDepletion(const V& vgs, double vfb, double phi, double ngate, double cox, double coefficient)
{
    using namespace soi_depletion_detail;
    if (!(ngate > 1.0e18 && ngate < 1.0e25 && SOIvalue(vgs) > phi + vfb))
        return vgs;
    const double t1 = coefficient * ngate / (cox * cox);
    const V t4 = SOIsqrt(1.0 + 2.0 * (vgs - vfb - phi) / t1);
    const V t2 = t1 * (t4 - 1.0);
    const V t3 = 0.5 * t2 * t2 / t1;
    const V t7 = 1.12 - t3 - 0.05;
    const V t6 = SOIsqrt(t7 * t7 + 0.224);
    const V t5 = 1.12 - 0.5 * (t7 + t6);
    return vgs - t5;
}
