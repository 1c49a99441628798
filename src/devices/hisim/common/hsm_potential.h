// The surface-potential equation of the HiSIM evaluations and its damped
// Newton solve.
//
// With χ = β (ψ − Vbsc) the normalised band bending and cfs the carrier
// factor (cnst1 e^{β Vbsc} at the source, its drain-end value for the
// potential at the drain), the charge function is
//   Fs(χ) = √(P1(χ)² + cfs P2(χ)²)           for χ < 5, by two polynomials
//   Fs(χ) = √(χ − 1 + cfs (e^χ − 1))          for χ ≥ 5,
// and the potential ψ solves f(ψ) = Vgp − ψ − fac1 Fs = 0.
//
// The solve (HSMdampedNewton) takes the residual as a callable returning
// f and f' at ψ and limits of its own: passes counted from 1 up to a pass
// limit; at the top of each pass f and f' are formed and the loop ends if
// the previous pass converged (so the result's f and f' belong to the
// final ψ); the step −f/f' is cut to ±scale (1 + max(1, |ψ|)); ψ is raised
// to the floor after the step; a pass converges when |step| and |f| are
// both within their tolerances.
#pragma once

#include "devices/hisim/common/hsm_smooth.h"

#include <algorithm>
#include <cmath>

// The two polynomials of the charge function below χ = 5, with their
// derivatives by χ.
struct HsmFsPolynomials {
    double p1;
    double p1dx;
    double p2;
    double p2dx;
};

inline HsmFsPolynomials HSMfsPolynomials(double chi)
{
    const double chi2 = chi * chi;
    const double p1 = chi
        * (0.7071067811865480
            + chi * (-0.117851130197758 + chi * (0.0178800506338833 + chi * (-0.00163730162779191 + chi * 6.36964918866352e-05))));
    const double p1dx = 0.7071067811865480
        + chi * (-0.235702260395516 + chi * (0.053640151901649905 + chi * (-0.00654920651116764 + chi * (5.0 * 6.36964918866352e-05))));
    const double p2 = chi * chi2 * (0.29693154855771 + chi * (-0.07053654284009761 + chi * 0.006115288895133179));
    const double p2dx
        = chi2 * (0.8907946456731299 + chi * (-0.28214617136039044 + chi * (5.0 * 0.006115288895133179)));
    return { p1, p1dx, p2, p2dx };
}

// Fs at χ for the factor cfs, and its partials by χ and by cfs.
struct HsmFs {
    double fs;
    double dchi;
    double dcfs;
};

// The point where the polynomial form hands over to the exponential one.
constexpr double HSM_FS_EXPONENTIAL_FROM = 5.0;

inline HsmFs HSMfs(double chi, double cfs)
{
    if (chi < HSM_FS_EXPONENTIAL_FROM) {
        const HsmFsPolynomials p = HSMfsPolynomials(chi);
        const double fs = std::sqrt(p.p1 * p.p1 + cfs * p.p2 * p.p2);
        return { fs, (p.p1 * p.p1dx + cfs * p.p2 * p.p2dx) / fs, 0.5 * p.p2 * p.p2 / fs };
    }
    const double e = std::exp(chi);
    const double fs = std::sqrt(chi - 1.0 + cfs * (e - 1.0));
    return { fs, 0.5 * (1.0 + cfs * e) / fs, 0.5 * (e - 1.0) / fs };
}

// The limits of one solve.
struct HsmNewtonLimits {
    int passLimit;      // passes, counted from 1
    double stepScale;   // the step is cut to ±stepScale (1 + max(1, |ψ|))
    double floor;       // ψ is raised to it after every step
    double stepTol;     // converged when |step| ≤ stepTol ...
    double residualTol; // ... and |f| ≤ residualTol
};

// The limits of the source- and drain-end potential solves.
inline HsmNewtonLimits HSMsurfacePotentialLimits(double vbsc)
{
    return { 21, 0.05, vbsc + 2.5e-13, 5e-13, 1e-8 };
}

// The residual at a point, as the callable returns it.
struct HsmResidual {
    double f;
    double df;
};

struct HsmNewtonResult {
    double x;       // the final iterate
    double f;       // the residual there ...
    double df;      // ... and its derivative
    int evaluations; // the residuals formed: the stepping passes, and one more after convergence
    bool converged;  // false: the pass limit ran out (the caller warns; f and df are then those
                     // before the last step)
};

template <class Residual>
inline HsmNewtonResult HSMdampedNewton(const Residual& residual, double start, const HsmNewtonLimits& limits)
{
    double x = std::max(start, limits.floor);
    HsmResidual r { 0.0, 0.0 };
    bool converged = false;
    int evaluations = 0;
    for (int pass = 1;; ++pass) {
        r = residual(x);
        ++evaluations;
        if (converged)
            break;
        double step = -r.f / r.df;
        const double most = limits.stepScale * (1.0 + std::max(1.0, std::fabs(x)));
        if (std::fabs(step) > most)
            step = std::copysign(most, step);
        x = std::max(x + step, limits.floor);
        converged = std::fabs(step) <= limits.stepTol && std::fabs(r.f) <= limits.residualTol;
        if (!converged && pass == limits.passLimit)
            break;
    }
    return { x, r.f, r.df, evaluations, converged };
}
