// The surface-potential charge function and the damped Newton solve:
// the two forms of Fs meet at chi = 5, its partials are the derivatives of
// its value, the solve finds the root a bisection finds, and its step
// limit, floor, pass limit and extra evaluation behave as stated.
#include "devices/hisim/common/hsm_potential.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// At chi = 5 the polynomials stand for the exponential form:
// P1(5) = 5 (0.70710678 - 0.58925565 + 0.44700127 - 0.20466270 + 0.03981031) = 2.0000, so
// P1^2 = chi - 1 = 4; P2(5) = 125 (0.29693155 - 0.35268271 + 0.15288222) = 12.14138, so
// P2^2 = 147.4131 = e^5 - 1.
TEST(HsmFs, TheTwoFormsMeetAtFive)
{
    const HsmFsPolynomials p = HSMfsPolynomials(5.0);
    EXPECT_NEAR(p.p1 * p.p1, 4.0, 1e-5);
    EXPECT_NEAR(p.p2 * p.p2, std::exp(5.0) - 1.0, 1e-2);
    for (double cfs : { 0.0, 1e-14, 1e-3, 1.0 }) {
        const HsmFs below = HSMfs(5.0 - 1e-12, cfs);
        const HsmFs at = HSMfs(5.0, cfs);
        EXPECT_NEAR(below.fs / at.fs, 1.0, 1e-5) << cfs;
    }
}

// Columns: chi, cfs (on both sides of 5, each cfs large enough to move Fs).
TEST(HsmFs, PartialsAreTheDerivativesOfTheValue)
{
    const struct {
        double chi, cfs;
    } cases[] = { { 0.5, 0.3 }, { 3.0, 1e-3 }, { 4.9, 0.2 }, { 6.0, 1e-3 }, { 30.0, 1e-14 } };
    for (const auto& c : cases) {
        const HsmFs fs = HSMfs(c.chi, c.cfs);
        const double h = 1e-6 * c.chi;
        const double byChi = (HSMfs(c.chi + h, c.cfs).fs - HSMfs(c.chi - h, c.cfs).fs) / (2.0 * h);
        const double k = 1e-4 * c.cfs;
        const double byCfs = (HSMfs(c.chi, c.cfs + k).fs - HSMfs(c.chi, c.cfs - k).fs) / (2.0 * k);
        EXPECT_NEAR(fs.dchi / byChi, 1.0, 1e-6) << c.chi;
        EXPECT_NEAR(fs.dcfs / byCfs, 1.0, 1e-5) << c.chi;
        const HsmFsPolynomials p = HSMfsPolynomials(c.chi);
        EXPECT_NEAR(p.p1dx, (HSMfsPolynomials(c.chi + h).p1 - HSMfsPolynomials(c.chi - h).p1) / (2.0 * h), 1e-7);
        EXPECT_NEAR(p.p2dx, (HSMfsPolynomials(c.chi + h).p2 - HSMfsPolynomials(c.chi - h).p2) / (2.0 * h), 1e-5);
    }
}

// The potential equation f(psi) = Vgp - psi - fac1 Fs(beta (psi - Vbsc)),
// which falls with psi.
struct PotentialEquation {
    double vgp, vbsc, fac1, beta, cfs;

    HsmResidual operator()(double psi) const
    {
        const HsmFs fs = HSMfs(beta * (psi - vbsc), cfs);
        return { vgp - psi - fac1 * fs.fs, -1.0 - fac1 * fs.dchi * beta };
    }
};

double bisect(const PotentialEquation& eq, double low, double high)
{
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (low + high);
        (eq(mid).f > 0.0 ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

// beta = 1/kT at 300.15 K; the source end (cfs = (ni/N)^2 = 1e-14) and a
// drain end with the carriers cut by e^-(beta 0.5); depletion, weak and
// strong inversion, and a body bias.
TEST(HsmNewton, SurfacePotentialEqualsTheBisectionRoot)
{
    const double beta = 1.0 / 0.02586418638455146;
    const PotentialEquation cases[] = {
        { 0.3, 0.0, 0.1, beta, 1e-14 },
        { 1.0, 0.0, 0.1, beta, 1e-14 },
        { 1.5, 0.0, 0.1, beta, 1e-14 },
        { 1.5, 0.0, 0.1, beta, 1e-14 * std::exp(-beta * 0.5) },
        { 1.5, -1.0, 0.3, beta, 1e-14 * std::exp(-beta) },
    };
    for (const PotentialEquation& eq : cases) {
        const HsmNewtonLimits limits = HSMsurfacePotentialLimits(eq.vbsc);
        const HsmNewtonResult r = HSMdampedNewton(eq, eq.vbsc + 0.5, limits);
        const double root = bisect(eq, limits.floor, eq.vgp);
        EXPECT_TRUE(r.converged) << eq.vgp;
        EXPECT_NEAR(r.x, root, 1e-10) << eq.vgp << " " << eq.cfs;
        // The residual returned is the one at the final potential.
        EXPECT_EQ(r.f, eq(r.x).f);
        EXPECT_LE(std::fabs(r.f), 1e-8);
    }
}

// A straight line f = 10 - x from 0: the step 10 is cut to
// 0.05 (1 + max(1, |x|)), 0.1 while |x| <= 1 and then 0.05 (1 + x).
TEST(HsmNewton, StepsAreCut)
{
    const auto line = [](double x) { return HsmResidual { 10.0 - x, -1.0 }; };
    const HsmNewtonLimits two { 2, 0.05, -1e30, 5e-13, 1e-8 };
    HsmNewtonResult r = HSMdampedNewton(line, 0.0, two);
    EXPECT_FALSE(r.converged);
    EXPECT_EQ(r.evaluations, 2);
    EXPECT_DOUBLE_EQ(r.x, 0.2); // 0 + 0.1 + 0.1
    const HsmNewtonLimits three { 3, 0.05, -1e30, 5e-13, 1e-8 };
    r = HSMdampedNewton(line, 2.0, three);
    EXPECT_DOUBLE_EQ(r.x, 2.0 + 0.15 + 0.05 * (1.0 + 2.15) + 0.05 * (1.0 + 2.15 + 0.05 * 3.15));
    // The residual is that before the last step when the limit runs out.
    EXPECT_DOUBLE_EQ(r.f, 10.0 - (2.0 + 0.15 + 0.05 * 3.15));
}

// The floor raises the start and every iterate; a pass converges when
// both the step and the residual are small, and one more evaluation
// follows.
TEST(HsmNewton, FloorConvergenceAndTheExtraEvaluation)
{
    // f = -(x + 1): its root -1 lies below the floor 0.
    const auto below = [](double x) { return HsmResidual { -(x + 1.0), -1.0 }; };
    const HsmNewtonLimits limits { 21, 0.05, 0.0, 5e-13, 1e-8 };
    HsmNewtonResult r = HSMdampedNewton(below, -3.0, limits);
    EXPECT_EQ(r.x, 0.0);
    EXPECT_FALSE(r.converged) << "the residual stays 1 at the floor";
    EXPECT_EQ(r.evaluations, 21);
    // f = 0.5 - x from its root: one pass converges (step 0), a second
    // evaluates there.
    const auto atRoot = [](double x) { return HsmResidual { 0.5 - x, -1.0 }; };
    r = HSMdampedNewton(atRoot, 0.5, limits);
    EXPECT_TRUE(r.converged);
    EXPECT_EQ(r.evaluations, 2);
    EXPECT_EQ(r.x, 0.5);
    // From 0.45: pass 1 steps 0.05 (not yet converged: |f| = 0.05), pass 2
    // steps 0 and converges, pass 3 evaluates.
    r = HSMdampedNewton(atRoot, 0.45, limits);
    EXPECT_TRUE(r.converged);
    EXPECT_EQ(r.evaluations, 3);
}

} // namespace
