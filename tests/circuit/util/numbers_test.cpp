#include "circuit/util/numbers.h"

#include "circuit/util/hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

int testDigits = -1;
int test_digit_count()
{
    return testDigits;
}

double ulps_above(double x, int n)
{
    for (int i = 0; i < n; i++)
        x = std::nextafter(x, std::numeric_limits<double>::infinity());
    return x;
}

} // namespace

TEST(NumbersTest, FormatNumberDigits)
{
    struct Case {
        int digits;
        double x;
        const char* text;
    } cases[] = {
        { -1, 1.23456, "1.234560e+00" },   // unset: six digits
        { -1, -1.23456, "-1.23456e+00" },  // negative: one fewer
        { 1, 1.23456, "1.234560e+00" },    // 1 is not above 1: still six
        { 3, 1.23456, "1.235e+00" },
        { 3, -1.23456, "-1.23e+00" },
        { 10, 2.5e-300, "2.5000000000e-300" },
    };
    utilHooks.digitCount = test_digit_count;
    for (const Case& c : cases) {
        testDigits = c.digits;
        char buffer[64];
        int n = format_number(buffer, c.x);
        EXPECT_STREQ(buffer, c.text) << c.digits << " " << c.x;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.text)));
    }
    // Without a front end the digit count is unset.
    utilHooks.digitCount = nullptr;
    char buffer[64];
    format_number(buffer, 1.23456);
    EXPECT_STREQ(buffer, "1.234560e+00");
}

TEST(NumbersTest, CloseInUlps)
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_TRUE(double_close_ulps(100, 1.0, ulps_above(1.0, 50)));
    EXPECT_TRUE(double_close_ulps(100, 1.0, ulps_above(1.0, 100)));
    EXPECT_FALSE(double_close_ulps(100, 1.0, ulps_above(1.0, 101)));
    EXPECT_FALSE(double_close_ulps(100, 1.0, ulps_above(1.0, 150)));
    EXPECT_TRUE(double_close_ulps(0, 0.0, -0.0));
    // The smallest subnormals of both signs are two steps apart through zero.
    EXPECT_TRUE(double_close_ulps(2, tiny, -tiny));
    EXPECT_FALSE(double_close_ulps(1, tiny, -tiny));
    // Far apart across zero: the distance must not overflow into "close".
    EXPECT_FALSE(double_close_ulps(100, 1e300, -1e300));
    EXPECT_FALSE(double_close_ulps(100, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()));
    EXPECT_FALSE(double_close_ulps(100, 1e-6, 1.0000001e-6));
}

TEST(NumbersTest, Erfc)
{
    EXPECT_DOUBLE_EQ(num_erfc(0.0), 1.0);
    // erfc is computed for |x|: the value for -1 is erfc(1).
    EXPECT_NEAR(num_erfc(-1.0), 0.157299207050285, 1e-14);
    EXPECT_EQ(num_erfc(-1.0), num_erfc(1.0));
    EXPECT_NEAR(num_erfc(4.0) / 1.541725790028e-08, 1.0, 1e-12);
    // The two branches meet at 3.23 without a jump (the series branch loses
    // a few digits to cancellation there: 1 - 0.99999...).
    double below = num_erfc(3.23);
    double above = num_erfc(std::nextafter(3.23, 4.0));
    EXPECT_NEAR(below / std::erfc(3.23), 1.0, 1e-8);
    EXPECT_NEAR(above / below, 1.0, 1e-8);
    EXPECT_EQ(num_erfc(40.0), 0.0);
}

TEST(NumbersTest, ScalePow2)
{
    EXPECT_EQ(scale_pow2(3.0, 0), 3.0);
    EXPECT_EQ(scale_pow2(0.0, 7), 0.0);
    EXPECT_EQ(scale_pow2(3.0, 4), 48.0);
    EXPECT_EQ(scale_pow2(3.0, -2), 0.75);
    EXPECT_EQ(scale_pow2(1.0, 1000), std::ldexp(1.0, 1000));
    EXPECT_EQ(scale_pow2(1.0, -1000), std::ldexp(1.0, -1000));
}
