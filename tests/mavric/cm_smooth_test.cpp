// The smoothing and complex services of code models against curves worked
// by hand.
#include "mavric/cm_services.h"

#include "circuit/codemodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct PwlCase {
    double x;
    double y;
    double slope;
};

TEST(PwlRounded, FollowsTheSegmentsAndRoundsTheCorner)
{
    // Points (0,0), (1,1), (2,1), fraction 0.5: the corner at 1 has half
    // width r = 0.5 * min(1, 1) = 0.5. Below 0.5 and above 1.5 the end
    // segments are extended; on 0.5..1.5 the parabola joins slope 1 to 0:
    // at u = x - 1, y = 1 + u/2 - (u^2 + 0.25)/2, dy/dx = 0.5 - u.
    const double xs[] = { 0, 1, 2 };
    const double ys[] = { 0, 1, 1 };
    const PwlCase cases[] = {
        { 0.25, 0.25, 1 },   // on the first segment
        { -1, -1, 1 },       // the first segment extended
        { 1.0, 0.875, 0.5 },  // the corner: 1 - 0.25/2
        { 0.75, 1 - 0.125 - (0.0625 + 0.25) / 2, 0.75 },
        { 1.75, 1, 0 },      // the last segment
        { 3, 1, 0 },
    };
    for (const PwlCase& c : cases) {
        double slope = NAN;
        EXPECT_DOUBLE_EQ(cm_pwl_rounded(c.x, xs, ys, 3, 0.5, &slope), c.y) << c.x;
        EXPECT_DOUBLE_EQ(slope, c.slope) << c.x;
    }
}

TEST(PwlRounded, FewerThanTwoPointsGiveTheFirstValueFlat)
{
    const double xs[] = { 1 };
    const double ys[] = { 4 };
    double slope = NAN;
    mif_call_context.errorText = "";
    EXPECT_EQ(cm_pwl_rounded(3, xs, ys, 1, 0.5, &slope), 4.0);
    EXPECT_EQ(slope, 0.0);
    EXPECT_EQ(std::string(mif_call_context.errorText), "ERROR - cm_pwl_rounded() - fewer than 2 points\n");
    EXPECT_EQ(cm_pwl_rounded(3, nullptr, nullptr, 0, 0.5, &slope), 0.0);
    EXPECT_EQ(slope, 0.0);
}

TEST(BlendStep, TwoParabolasBetweenTheLevels)
{
    // From (0, 0) to (2, 4): g = 2 * 4 / 4 = 2; y = 2 x^2 up to the middle,
    // 4 - 2 (2 - x)^2 after it, flat outside.
    struct Case {
        double x, y, slope;
    };
    for (const Case& c : { Case { -1, 0, 0 }, Case { 0.5, 0.5, 2 }, Case { 1, 2, 4 }, Case { 1.5, 3.5, 2 },
                           Case { 2, 4, 0 }, Case { 3, 4, 0 } }) {
        double y = NAN;
        double slope = NAN;
        cm_blend_step(c.x, 0, 0, 2, 4, &y, &slope);
        EXPECT_DOUBLE_EQ(y, c.y) << c.x;
        EXPECT_DOUBLE_EQ(slope, c.slope) << c.x;
    }
}

TEST(Climit, LinearInsideRoundedAtTheLimits)
{
    // Limits 0..10, range 0.1 as a fraction: r = 1, linear on 1..9; the
    // corners round over 9..11 and -1..1, then the limits hold.
    struct Case {
        double input, y, dInput, dLower, dUpper;
    };
    const Case cases[] = {
        { 5, 5, 1, 0, 0 },
        { 12, 10, 0, 0, 1 },
        { -3, 0, 0, 1, 0 },
        // At the upper corner x = 10: round_corner(10, 10, 10, 1, 1, 0)
        // gives 10 + 0.5 * 0 - (0 + 1) / 4 = 9.75 with slope 0.5; the upper
        // control's share is blend_step(10, 9, 0, 10, 1) = 1.
        { 10, 9.75, 0.5, 0, 1 },
        // At x = 0: round_corner(0, 0, 0, 1, 0, 1) = 0.25 with slope 0.5;
        // the lower control's share is blend_step(0, 0, 1, 1, 0) = 1.
        { 0, 0.25, 0.5, 1, 0 },
    };
    for (const Case& c : cases) {
        double y, dInput, dLower, dUpper;
        cm_climit(c.input, 0, 10, 0, 0, 0, 0.1, 1, 1, &y, &dInput, &dLower, &dUpper);
        EXPECT_DOUBLE_EQ(y, c.y) << c.input;
        EXPECT_DOUBLE_EQ(dInput, c.dInput) << c.input;
        EXPECT_DOUBLE_EQ(dLower, c.dLower) << c.input;
        EXPECT_DOUBLE_EQ(dUpper, c.dUpper) << c.input;
    }
}

TEST(Climit, AnEmptyLinearRangeIsReported)
{
    double y, dInput, dLower, dUpper;
    testing::internal::CaptureStdout();
    cm_climit(0, 0, 1, 0, 0, 0, 0.6, 1, 1, &y, &dInput, &dLower, &dUpper);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n**** ERROR ****\n* CLIMIT function linear range less than zero. *\n\n");
}

TEST(ComplexServices, Arithmetic)
{
    ComplexValue a = cm_complex_make(1, 2);
    ComplexValue b = cm_complex_make(3, -1);
    ComplexValue sum = cm_complex_sum(a, b);
    ComplexValue difference = cm_complex_difference(a, b);
    ComplexValue product = cm_complex_product(a, b);  // (3 + 2) + j(-1 + 6)
    ComplexValue quotient = cm_complex_divide(a, b);  // (1 + 2j)(3 + j) / 10 = (1 + 7j) / 10
    EXPECT_EQ(sum.real, 4);
    EXPECT_EQ(sum.imag, 1);
    EXPECT_EQ(difference.real, -2);
    EXPECT_EQ(difference.imag, 3);
    EXPECT_EQ(product.real, 5);
    EXPECT_EQ(product.imag, 5);
    EXPECT_DOUBLE_EQ(quotient.real, 0.1);
    EXPECT_DOUBLE_EQ(quotient.imag, 0.7);
}

TEST(ComplexServices, DividingByZeroWarnsAndStaysFinite)
{
    testing::internal::CaptureStdout();
    ComplexValue q = cm_complex_divide(cm_complex_make(1, 1), cm_complex_make(0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nWARNING: cm_complex_divide() - divide by zero\n");
    EXPECT_TRUE(std::isfinite(q.real) && std::isfinite(q.imag));
}

} // namespace
