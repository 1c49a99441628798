#include "circuit/util/numbers.h"

#include "circuit/util/hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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

// The digits and the power of ten are rounded once, to what strtod makes of
// the same decimal text.
TEST(NumbersTest, DecimalValueRoundsAsStrtod)
{
    struct Case {
        const char* digits;
        long exponent;
        bool mil;
        const char* plain; // the same number for strtod
    } cases[] = {
        { "1", 23, false, "1e23" },                 // 10^23 as a power is one ulp above
        { "22", -7, false, "2.2e-6" },              // 2.2u
        { "00047", -1, false, "4.7" },              // leading zeros
        { "", 5, false, "0" },                      // no digits
        { "000", 5, false, "0" },
        { "3", -6, true, "76.2e-6" },               // 3mil: 3 x 25.4e-6
        { "22", -7, true, "55.88e-6" },             // 2.2mil
        { "17976931348623157", 292, false, "1.7976931348623157e308" },
        { "17976931348623159", 292, false, "1.7976931348623159e308" }, // rounds to infinity
        { "1", 400, false, "1e400" },               // past the range
        { "1", -400, false, "1e-400" },             // below the smallest subnormal
        { "49406564584124654", -340, false, "4.9406564584124654e-324" }, // the smallest subnormal
        { "123456789012345678901234567890", -29, false, "1.23456789012345678901234567890" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(num_decimal_value(c.digits, c.exponent, c.mil), std::strtod(c.plain, nullptr)) << c.plain;
}

TEST(NumbersTest, DecimalTextAddsThePower)
{
    struct Case {
        const char* text;
        long power;
        const char* plain;
    } cases[] = {
        { "2.2", -6, "2.2e-6" },
        { "1e23", 3, "1e26" },
        { "3.3E-7", -3, "3.3e-10" },
        { ".5", 6, "5e5" },
        { "7.", 0, "7" },
        { "1e+2", 0, "100" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(num_decimal_text(c.text, std::strlen(c.text), c.power), std::strtod(c.plain, nullptr)) << c.text;
    // Another form is read by strtod and scaled.
    EXPECT_EQ(num_decimal_text("0x10", 4, 3), 16000.0);
}
