// The body junctions of the HiSIMHV evaluation on an instance the
// temperature pass has filled (27 C, defaults: js0 5e-7 A/m^2, nj 1,
// vdiffj 6e-4 V, cj 5e-4 F/m^2, pb 1 V, mj 0.5), against values worked by
// hand: vt = kT/q = 0.0258642 V, Is = js0 as = 5e-17 A for as = 1e-10 m^2,
// the knee vt ln(vdiffj/Is + 1) = 0.778924 V.
#include "hsmhv_test_support.h"

#include "devices/hisim/hisimhv/hsmhv_eval_junction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Instance {
    explicit Instance(const std::string& model, const std::string& instance)
        : run(HSMHVdeck(model, instance))
    {
        code = run.run();
        here = HSMHVinstanceOf(run);
        this->model = here ? HSMHVmodelOf(here) : nullptr;
    }
    HSMHVevaluationInstalled evaluation;
    DeckRun run;
    ErrorCode code = ERR_OK;
    HSMHVinstance* here = nullptr;
    HSMHVmodel* model = nullptr;
};

constexpr double vt = 0.0258642;
constexpr double is = 5e-17;

TEST(HsmhvEvalJunction, CurrentBelowAndAboveTheKnee)
{
    Instance a("coovlp=0", "l=2u w=10u as=1e-10 ad=2e-10");
    ASSERT_EQ(a.code, ERR_OK) << a.run.out << a.run.err;
    EXPECT_NEAR(a.here->tv.junctionKneeS, 0.778924, 1e-6);
    const struct {
        double v;
        double i;
        const char* what;
    } cases[] = {
        { 0.6, 5.93988e-7 - 1e-12 * 0.6, "Is (e^(v/vt) - 1)" },
        { 1.0, 5.72854e-3, "the tangent above the knee" },
        { -0.3, is * (std::exp(-0.3 / vt) - 1.0), "reverse" },
        { -2.0, -is, "the exponential is 0 below -34" },
        { 0.0, 0.0, "zero bias" },
    };
    for (const auto& c : cases) {
        const HSMHVjunction j = HSMHVjunctionSide(a.model, a.here, false, c.v);
        EXPECT_NEAR(j.i, c.i, std::fabs(c.i) * 1e-5 + 1e-30) << c.what;
    }
    EXPECT_EQ(HSMHVjunctionSide(a.model, a.here, false, -2.0).g, 0.0);
    // The drain side has twice the area: twice the current below the knee.
    EXPECT_NEAR(
        HSMHVjunctionSide(a.model, a.here, true, 0.6).i / HSMHVjunctionSide(a.model, a.here, false, 0.6).i, 2.0, 1e-12);
}

// The conductance and capacitance are the slopes of the current and the
// charge, across the knee and zero bias too.
TEST(HsmhvEvalJunction, SlopesAreDerivatives)
{
    Instance a("coovlp=0 cjsw=1e-9", "l=2u w=10u as=1e-10 ps=30u ad=1e-10 pd=5u");
    ASSERT_EQ(a.code, ERR_OK) << a.run.out << a.run.err;
    const double kneeS = a.here->tv.junctionKneeS;
    for (bool drain : { false, true })
        for (double v : { -1.5, -0.4, -1e-4, 1e-4, 0.3, 0.7, kneeS - 1e-4, kneeS + 1e-4, 1.2 }) {
            const double h = 1e-7;
            const HSMHVjunction lo = HSMHVjunctionSide(a.model, a.here, drain, v - h);
            const HSMHVjunction hi = HSMHVjunctionSide(a.model, a.here, drain, v + h);
            const HSMHVjunction at = HSMHVjunctionSide(a.model, a.here, drain, v);
            // Relative, above the rounding of the difference itself.
            const double roundI = 1e-15 * std::fabs(at.i) / h;
            const double roundQ = 1e-15 * std::fabs(at.q) / h;
            EXPECT_NEAR(at.g, (hi.i - lo.i) / (2 * h), std::fabs(at.g) * 1e-5 + roundI) << drain << " v " << v;
            EXPECT_NEAR(at.c, (hi.q - lo.q) / (2 * h), std::fabs(at.c) * 1e-5 + roundQ) << drain << " v " << v;
        }
}

TEST(HsmhvEvalJunction, DepletionCharge)
{
    Instance a("coovlp=0 cjsw=1e-9", "l=2u w=10u as=1e-10 ad=1e-10 pd=30u ps=5u");
    ASSERT_EQ(a.code, ERR_OK) << a.run.out << a.run.err;
    // The source perimeter 5u is shorter than the width: all of it is gate
    // edge (cjswg 5e-10 F/m), no plain sidewall.
    const double width = a.here->tv.effWidthNf;
    ASSERT_GT(width, 5e-6);
    ASSERT_LT(width, 30e-6);
    const double bottom = 5e-14;
    const double edgeS = 5e-10 * 5e-6;
    const HSMHVjunction zero = HSMHVjunctionSide(a.model, a.here, false, 0.0);
    EXPECT_EQ(zero.q, 0.0);
    EXPECT_NEAR(zero.c, bottom + edgeS, 1e-27);
    // The drain perimeter 30u is longer: the gate edge takes the width, the
    // sidewall (cjsw 1e-9) the rest.
    EXPECT_NEAR(
        HSMHVjunctionSide(a.model, a.here, true, 0.0).c, bottom + 5e-10 * width + 1e-9 * (30e-6 - width), 1e-27);
    // Reverse, bottom only: C/sqrt(1 - v/pb), pb C (1 - sqrt(1 - v/pb))/(1 - mj).
    Instance b("coovlp=0", "l=2u w=10u as=1e-10");
    ASSERT_EQ(b.code, ERR_OK) << b.run.out << b.run.err;
    const HSMHVjunction reverse = HSMHVjunctionSide(b.model, b.here, false, -1.0);
    EXPECT_NEAR(reverse.c, 3.53553e-14, 3.53553e-14 * 1e-5);
    EXPECT_NEAR(reverse.q, 2.0 * bottom * (1.0 - std::sqrt(2.0)), 1e-27);
    // Forward: C (1 + mj v/pb), v C (1 + mj v/(2 pb)).
    const HSMHVjunction forward = HSMHVjunctionSide(b.model, b.here, false, 0.5);
    EXPECT_NEAR(forward.c, bottom * 1.25, 1e-27);
    EXPECT_NEAR(forward.q, 0.5 * bottom * 1.125, 1e-27);
}

} // namespace
