// The HiSIM smoothing functions against values worked out by hand, and
// each derivative against a central difference of the value (the
// functions form it in closed form).
#include "devices/hisim/common/hsm_smooth.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Columns: what, the function of x, x, the value and derivative by hand.
struct SmoothCase {
    const char* what;
    std::function<HsmSmooth(double)> f;
    double x;
    double value;
    double slope;
};

const SmoothCase smoothCases[] = {
    // sz(x, d) = (x + sqrt(x^2 + 4d^2))/2, slope (1 + x/root)/2.
    { "sz at 0 is d", [](double x) { return HSMsz(x, 0.1); }, 0.0, 0.1, 0.5 },
    { "sz(3, 2): root 5", [](double x) { return HSMsz(x, 2.0); }, 3.0, 4.0, 0.8 },
    { "sz(-3, 2): root 5", [](double x) { return HSMsz(x, 2.0); }, -3.0, 1.0, 0.2 },
    // su(0.5, 1, 0.1): t = 0.4, root = sqrt(0.16 + 0.4) = 0.7483314774.
    { "su below the ceiling", [](double x) { return HSMsu(x, 1.0, 0.1); }, 0.5, 0.4258342613, 0.7672612420 },
    // sl(0.5, 1, 0.1): t = -0.6, root = sqrt(0.36 + 0.4) = 0.8717797887.
    { "sl below the floor", [](double x) { return HSMsl(x, 1.0, 0.1); }, 0.5, 1.1358898944, 0.1558763994 },
    // limit(0.6, 0.4, 0.8): x = 0.5, u = 1/1.9375; 0.4 + 0.4 (1 - u), slope u^2 3.25.
    { "rational limit", [](double v) { return HSMrationalLimit(v, 0.4, 0.8); }, 0.6, 0.5935483871, 0.8657648283 },
    { "rational step at 0", [](double q) { return HSMrationalStep(q); }, 0.0, 0.0, 1.0 },
    // 1 - 1/(1 + 1 + 1 + 1 + 1), slope (1/25) 10.
    { "rational step at 1", [](double q) { return HSMrationalStep(q); }, 1.0, 0.8, 0.4 },
    // S(x) = 1 + x/2 + ... + x^6/5040 and R(x) = S'(x).
    { "S at 0", [](double x) { return HSMexpSeries(x); }, 0.0, 1.0, 0.5 },
    { "S at 1", [](double x) { return HSMexpSeries(x); }, 1.0, 1.7182539683, 0.9998015873 },
    // E(x): (1 + x/3)^3 from -3 to 0, a quartic from 0 on.
    { "E below -3", [](double x) { return HSMpolyExp(x); }, -4.0, 0.0, 0.0 },
    { "E cubic", [](double x) { return HSMpolyExp(x); }, -1.5, 0.125, 0.25 },
    { "E at 0", [](double x) { return HSMpolyExp(x); }, 0.0, 1.0, 1.0 },
    // 1 + 1 + 1/3 + 0.0402052934513951 + 0.148148111111111, slope 1 + 2/3 + 3 (0.0402...) + 4 (0.1481...).
    { "E quartic", [](double x) { return HSMpolyExp(x); }, 1.0, 2.5216867378958394, 2.3798749914652963 },
    // sqrt(0.04) = 0.2; below 0.01 the tangent 0.1 + 5 (a - 0.01).
    { "square root", [](double a) { return HSMsqrtLinearBelow(a); }, 0.04, 0.2, 2.5 },
    { "square root, tangent", [](double a) { return HSMsqrtLinearBelow(a); }, -0.01, 0.0, 5.0 },
};

class HsmSmoothCases : public ::testing::TestWithParam<SmoothCase> { };

TEST_P(HsmSmoothCases, ValueAndSlopeByHand)
{
    const SmoothCase& c = GetParam();
    const HsmSmooth s = c.f(c.x);
    EXPECT_NEAR(s.v, c.value, 1e-9) << c.what;
    EXPECT_NEAR(s.dx, c.slope, 1e-9) << c.what;
    // The closed-form slope is the value's derivative.
    const double h = 1e-6;
    EXPECT_NEAR(s.dx, (c.f(c.x + h).v - c.f(c.x - h).v) / (2.0 * h), 1e-6) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Hsm, HsmSmoothCases, ::testing::ValuesIn(smoothCases));

// Far from their knee the limits become the identity and the bound.
TEST(HsmSmooth, LimitsReachTheirAsymptotes)
{
    EXPECT_NEAR(HSMsz(50.0, 0.01).v, 50.0, 1e-5);
    EXPECT_NEAR(HSMsz(-50.0, 0.01).v, 0.0, 1e-5);
    EXPECT_NEAR(HSMsu(-5.0, 1.0, 0.001).v, -5.0, 1e-3);
    EXPECT_NEAR(HSMsu(5.0, 1.0, 0.001).v, 1.0, 1e-3);
    EXPECT_NEAR(HSMsl(5.0, 1.0, 0.001).v, 5.0, 1e-3);
    EXPECT_NEAR(HSMsl(-5.0, 1.0, 0.001).v, 1.0, 1e-3);
    // The rational limit never passes its ceiling, and leaves b with slope 1.
    EXPECT_LT(HSMrationalLimit(1e3, 0.4, 0.8).v, 0.8);
    EXPECT_NEAR(HSMrationalLimit(0.4, 0.4, 0.8).v, 0.4, 1e-15);
    EXPECT_NEAR(HSMrationalLimit(0.4, 0.4, 0.8).dx, 1.0, 1e-15);
}

// E(x) and the square root are continuous, with their slopes, at the
// points where their forms change.
TEST(HsmSmooth, PiecewiseFormsJoin)
{
    const double h = 1e-9;
    for (double knee : { -3.0, 0.0 }) {
        EXPECT_NEAR(HSMpolyExp(knee - h).v, HSMpolyExp(knee).v, 1e-8) << knee;
        EXPECT_NEAR(HSMpolyExp(knee - h).dx, HSMpolyExp(knee).dx, 1e-8) << knee;
    }
    EXPECT_NEAR(HSMsqrtLinearBelow(0.01 + h).v, HSMsqrtLinearBelow(0.01).v, 1e-8);
    EXPECT_NEAR(HSMsqrtLinearBelow(0.01 + h).dx, HSMsqrtLinearBelow(0.01).dx, 1e-6);
}

} // namespace
