// The measurement kernels on small plots whose answers follow from
// straight lines drawn between the points: crossings with their counts,
// values at a scale value, extrema and means over a window, and the
// integral with its three rules.
#include "meas_fixture.h"

#include "frontend/vars/variables.h"

#include <cmath>

namespace {

// ---------------------------------------------------------------------------
// Crossings. The square wave 0 0 2 2 0 2 at t = 0 ... 5 crosses the level 1
// rising at 1.5, falling at 3.5 and rising at 4.5 (each halfway between two
// points).

struct CrossingCase {
    const char* what;
    int32_t rise;
    int32_t fall;
    int32_t cross;
    double delay;
    bool found;
    double time;
};

class Crossings : public MeasTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(Crossings, Table)
{
    const CrossingCase& c = GetParam();
    plot_record* plot = tran_plot({ 0, 1, 2, 3, 4, 5 });
    add_vector(plot, "v(x)", { 0, 0, 2, 2, 0, 2 });
    KernelRecord r("tran", "v(x)");
    r->mr_value = 1.0;
    r->mr_rise = c.rise;
    r->mr_fall = c.fall;
    r->mr_cross = c.cross;
    r->mr_delay = c.delay;
    meas_when(r.r);
    EXPECT_EQ(r->mr_found, c.found) << c.what;
    if (c.found) {
        EXPECT_DOUBLE_EQ(r->mr_result, c.time) << c.what;
    }
}

constexpr int32_t N = MEAS_COUNT_NONE;
constexpr int32_t L = MEAS_COUNT_LAST;

INSTANTIATE_TEST_SUITE_P(
    Cases, Crossings,
    ::testing::Values(CrossingCase { "no count: the first crossing", N, N, N, 0, true, 1.5 },
                      CrossingCase { "the second rise", 2, N, N, 0, true, 4.5 },
                      CrossingCase { "the first fall", N, 1, N, 0, true, 3.5 },
                      CrossingCase { "the second crossing of either kind", N, N, 2, 0, true, 3.5 },
                      CrossingCase { "CROSS=LAST: the third crossing", N, N, L, 0, true, 4.5 },
                      CrossingCase { "RISE=LAST ignores the fall", L, N, N, 0, true, 4.5 },
                      CrossingCase { "FALL=LAST", N, L, N, 0, true, 3.5 },
                      CrossingCase { "a third rise does not exist", 3, N, N, 0, false, 0 },
                      // Points before TD are not looked at: the first rise
                      // after 2.5 is the one at 4.5.
                      CrossingCase { "RISE=1 after TD=2.5", 1, N, N, 2.5, true, 4.5 }));

// Crossings inside the first interval (between the first two points) are
// reported like any later one. 0 2 2 0 0 2 at t = 0 ... 5 crosses 1 rising
// at 0.5, falling at 2.5 and rising at 4.5; 2 0 0 2 2 0 falls at 0.5, rises
// at 2.5 and falls at 4.5.
struct FirstIntervalCase {
    const char* what;
    bool risingFirst;
    int32_t rise;
    int32_t fall;
    int32_t cross;
    double time;
};

class FirstIntervalCrossings : public MeasTest, public ::testing::WithParamInterface<FirstIntervalCase> {};

TEST_P(FirstIntervalCrossings, Table)
{
    const FirstIntervalCase& c = GetParam();
    plot_record* plot = tran_plot({ 0, 1, 2, 3, 4, 5 });
    if (c.risingFirst)
        add_vector(plot, "v(x)", { 0, 2, 2, 0, 0, 2 });
    else
        add_vector(plot, "v(x)", { 2, 0, 0, 2, 2, 0 });
    KernelRecord r("tran", "v(x)");
    r->mr_value = 1.0;
    r->mr_rise = c.rise;
    r->mr_fall = c.fall;
    r->mr_cross = c.cross;
    meas_when(r.r);
    ASSERT_TRUE(r->mr_found) << c.what;
    EXPECT_DOUBLE_EQ(r->mr_result, c.time) << c.what;
}

constexpr bool risingFirst = true;
constexpr bool fallingFirst = false;

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstIntervalCrossings,
    ::testing::Values(FirstIntervalCase { "a plain WHEN: the rise at 0.5", risingFirst, N, N, N, 0.5 },
                      FirstIntervalCase { "RISE=1", risingFirst, 1, N, N, 0.5 },
                      FirstIntervalCase { "CROSS=1", risingFirst, N, N, 1, 0.5 },
                      FirstIntervalCase { "CROSS=2 is the fall after it", risingFirst, N, N, 2, 2.5 },
                      FirstIntervalCase { "FALL=1 passes the rise over", risingFirst, N, 1, N, 2.5 },
                      FirstIntervalCase { "CROSS=LAST", risingFirst, N, N, L, 4.5 },
                      FirstIntervalCase { "a plain WHEN: the fall at 0.5", fallingFirst, N, N, N, 0.5 },
                      FirstIntervalCase { "FALL=1", fallingFirst, N, 1, N, 0.5 },
                      FirstIntervalCase { "RISE=1 passes the fall over", fallingFirst, 1, N, N, 2.5 },
                      FirstIntervalCase { "FALL=LAST", fallingFirst, N, L, N, 4.5 }));

// RISE=LAST on a signal whose only rise is inside the first interval.
TEST_F(MeasTest, TheLastRiseMayBeInTheFirstInterval)
{
    plot_record* plot = tran_plot({ 0, 1, 2, 3 });
    add_vector(plot, "v(x)", { 0, 2, 0, 0 });
    KernelRecord r("tran", "v(x)");
    r->mr_value = 1.0;
    r->mr_rise = MEAS_COUNT_LAST;
    meas_when(r.r);
    ASSERT_TRUE(r->mr_found);
    EXPECT_DOUBLE_EQ(r->mr_result, 0.5);
}

using CrossingKernel = MeasTest;

TEST_F(CrossingKernel, TwoVectorsMeetWhereTheirSegmentsIntersect)
{
    // a = t and b = 3 - t meet at t = 1.5, inside the segment from 1 to 2.
    plot_record* plot = tran_plot({ 0, 1, 2, 3 });
    add_vector(plot, "v(a)", { 0, 1, 2, 3 });
    add_vector(plot, "v(b)", { 3, 2, 1, 0 });
    KernelRecord r("tran", "v(a)", "v(b)");
    meas_when(r.r);
    ASSERT_TRUE(r->mr_found);
    EXPECT_DOUBLE_EQ(r->mr_result, 1.5);
}

TEST_F(CrossingKernel, ASegmentLyingOnTheLevelGivesItsFirstPoint)
{
    // 0, 0.5, 0.5, 1 at 0, 1m, 2m, 3m: the rise onto 0.5 is the first
    // crossing, the flat step at 0.5 the second; its time is where the
    // flat segment begins, 1 ms (the straight-line formula would divide
    // 0 by 0).
    plot_record* plot = tran_plot({ 0, 1e-3, 2e-3, 3e-3 });
    add_vector(plot, "v(x)", { 0, 0.5, 0.5, 1 });
    KernelRecord r("tran", "v(x)");
    r->mr_value = 0.5;
    r->mr_cross = 2;
    meas_when(r.r);
    ASSERT_TRUE(r->mr_found);
    EXPECT_DOUBLE_EQ(r->mr_result, 1e-3);
}

TEST_F(CrossingKernel, ASignalStartingOnTheLevelCountsARiseAtItsSecondPoint)
{
    // 0.5, 0.6, 0.7 at 0, 1, 2: the rise is counted at the second point
    // and reported from the segment after it, extended back to the level:
    // 1 + (0.5 - 0.6) / (0.7 - 0.6) = 0.
    plot_record* plot = tran_plot({ 0, 1, 2 });
    add_vector(plot, "v(x)", { 0.5, 0.6, 0.7 });
    KernelRecord r("tran", "v(x)");
    r->mr_value = 0.5;
    r->mr_rise = 1;
    meas_when(r.r);
    ASSERT_TRUE(r->mr_found);
    EXPECT_NEAR(r->mr_result, 0.0, 1e-12);
}

TEST_F(CrossingKernel, AnAcCrossingReadsTheDecibelsOfTheComplexValue)
{
    // |v| = 1, 0.9, 0.5, 0.1 at 1 ... 4 Hz; the -3 dB crossing lies between
    // 20 log10(0.9) at 2 Hz and 20 log10(0.5) at 3 Hz.
    plot_record* plot = add_plot("ac");
    add_complex_vector(plot, "frequency", { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 } }, SV_FREQUENCY);
    add_complex_vector(plot, "v(out)", { { 1, 0 }, { 0, 0.9 }, { 0.3, 0.4 }, { 0.1, 0 } });
    KernelRecord r("ac", "v(out)");
    r->mr_part = 'd';
    r->mr_value = -3.0;
    meas_when(r.r);
    double before = 20 * std::log10(0.9);
    double after = 20 * std::log10(0.5);
    ASSERT_TRUE(r->mr_found);
    EXPECT_NEAR(r->mr_result, 2 + (-3 - before) / (after - before), 1e-12);
}

TEST_F(CrossingKernel, AMissingVectorIsReported)
{
    tran_plot({ 0, 1 });
    KernelRecord r("tran", "v(nope)");
    meas_when(r.r);
    EXPECT_FALSE(r->mr_found);
    EXPECT_EQ(errors(), "Error: no such vector as v(nope).\n");
}

// ---------------------------------------------------------------------------
// Values at a scale value.

struct FindCase {
    const char* what;
    const char* mode;
    std::vector<double> scale;
    std::vector<double> values;
    double x;
    bool found;
    double value;
};

class FindAt : public MeasTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindAt, Table)
{
    const FindCase& c = GetParam();
    plot_record* plot = add_plot(std::string(c.mode) == "dc" ? "dc" : "transient");
    vec_record* scale = add_real(plot, "time", c.scale, SV_TIME);
    add_real(plot, "v(x)", c.values, SV_VOLTAGE);
    ASSERT_EQ(plot->pl_scalevec, scale);
    KernelRecord r(c.mode, "v(x)");
    meas_find_at(r.r, c.x);
    EXPECT_EQ(r->mr_found, c.found) << c.what;
    if (c.found) {
        EXPECT_DOUBLE_EQ(r->mr_result, c.value) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindAt,
    ::testing::Values(
        FindCase { "between two points", "tran", { 0, 1, 2, 3 }, { 0, 10, 20, 30 }, 1.5, true, 15 },
        FindCase { "on a point: the interval ending there", "tran", { 0, 1, 2 }, { 0, 10, 40 }, 1, true, 10 },
        FindCase { "a value of 0 is found", "tran", { 0, 1, 2 }, { -1, 1, 3 }, 0.5, true, 0 },
        FindCase { "past the end", "tran", { 0, 1, 2 }, { 0, 10, 20 }, 5, false, 0 },
        FindCase { "a repeated scale value gives the earlier point", "tran", { 1, 1, 2 }, { 5, 7, 9 }, 1, true, 5 },
        FindCase { "a falling DC sweep", "dc", { 5, 4, 3 }, { 50, 40, 30 }, 3.5, true, 35 },
        FindCase { "a falling scale is no interval in a transient", "tran", { 5, 4, 3 }, { 50, 40, 30 }, 3.5,
                   false, 0 }));

// ---------------------------------------------------------------------------
// Extrema and sample means.

struct WindowCase {
    const char* what;
    const char* mode;
    int kind;
    std::vector<double> scale;
    std::vector<double> values;
    double from;
    bool fromGiven;
    double to;
    bool toGiven;
    bool found;
    double value;
    double at;
};

class MinMaxAvg : public MeasTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(MinMaxAvg, Table)
{
    const WindowCase& c = GetParam();
    bool dc = std::string(c.mode) == "dc";
    plot_record* plot = add_plot(dc ? "dc" : "transient");
    add_real(plot, dc ? "v-sweep" : "time", c.scale, dc ? SV_VOLTAGE : SV_TIME);
    add_real(plot, "v(x)", c.values, SV_VOLTAGE);
    KernelRecord r(c.mode, "v(x)");
    r->mr_from = c.from;
    r->mr_from_given = c.fromGiven;
    r->mr_to = c.to;
    r->mr_to_given = c.toGiven;
    meas_min_max_avg(r.r, c.kind);
    EXPECT_EQ(r->mr_found, c.found) << c.what;
    if (!c.found)
        return;
    EXPECT_DOUBLE_EQ(r->mr_result, c.value) << c.what;
    EXPECT_DOUBLE_EQ(r->mr_result_at, c.at) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinMaxAvg,
    ::testing::Values(
        WindowCase { "a tie for the maximum goes to the later point", "tran", AT_MAX, { 0, 1, 2 }, { 1, 3, 3 }, 0,
                     false, 0, false, true, 3, 2 },
        WindowCase { "a tie for the minimum likewise", "tran", AT_MIN, { 0, 1, 2 }, { 3, 1, 1 }, 0, false, 0, false,
                     true, 1, 2 },
        WindowCase { "a window of three points", "tran", AT_MAX, { 0, 1, 2, 3, 4 }, { 9, 1, 5, 2, 8 }, 1, true, 3,
                     true, true, 5, 2 },
        WindowCase { "a maximum of 0 is a result", "tran", AT_MAX, { 0, 1, 2 }, { -2, 0, -1 }, 0, false, 0, false,
                     true, 0, 1 },
        WindowCase { "an empty window", "tran", AT_MAX, { 0, 1, 2 }, { 1, 2, 3 }, 5, true, 6, true, false, 0, 0 },
        // (2 + 4 + 6) / 3; the scale value is where the scan stopped.
        WindowCase { "the sample mean of a sweep", "dc", AT_AVG, { 0, 1, 2, 3 }, { 2, 4, 6, 8 }, 0, true, 2, true,
                     true, 4, 3 },
        // Without FROM and TO the whole sweep counts, negative values too.
        WindowCase { "a DC minimum over the whole sweep", "dc", AT_MIN, { -1, 0, 1, 2 }, { -0.5, 0, 0.5, 1 }, 0,
                     false, 0, false, true, -0.5, -1 },
        WindowCase { "a DC maximum above FROM only", "dc", AT_MAX, { -1, 0, 1, 2 }, { 3, 0, 0.5, 1 }, 0.5, true, 0,
                     false, true, 1, 2 }));

// ---------------------------------------------------------------------------
// Integrals.

using Integral = MeasTest;

TEST_F(Integral, TheRulesFollowTheSpacingOfThePoints)
{
    // t^3 on 0, 1, 2, 3: three equal intervals take Simpson's 3/8 rule,
    // exact for a cubic: 81/4 (the trapezoid would give 22.5). t^2 on 0, 1,
    // 2 takes the 1/3 rule: 8/3 (trapezoid 3). Unequal intervals 0, 1, 3
    // take the trapezoid: 1/2 + 2 * (1 + 3) / 2 = 4.5.
    struct Case {
        std::vector<double> time;
        std::vector<double> values;
        double integral;
    };
    const Case cases[] = { { { 0, 1, 2, 3 }, { 0, 1, 8, 27 }, 81.0 / 4 },
                           { { 0, 1, 2 }, { 0, 1, 4 }, 8.0 / 3 },
                           { { 0, 1, 3 }, { 0, 1, 3 }, 4.5 } };
    for (const Case& c : cases) {
        add_plot("transient");
        add_real(plot_cur, "time", c.time, SV_TIME);
        add_real(plot_cur, "v(x)", c.values, SV_VOLTAGE);
        KernelRecord r("tran", "v(x)");
        meas_integral(r.r, AT_INTEG);
        ASSERT_TRUE(r->mr_found);
        EXPECT_DOUBLE_EQ(r->mr_result, c.integral);
    }
}

TEST_F(Integral, BoundsBetweenPointsTakeInterpolatedValues)
{
    // v = t on 0, 0.1, ... 1: from 0.25 to 0.75 the integral is
    // (0.75^2 - 0.25^2) / 2 = 0.25, exact for a straight line whatever
    // rule applies, and the bounds used are reported.
    plot_record* plot = tran_plot({ 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0 });
    add_vector(plot, "v(x)", { 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0 });
    KernelRecord r("tran", "v(x)");
    r->mr_from = 0.25;
    r->mr_to = 0.75;
    meas_integral(r.r, AT_INTEG);
    ASSERT_TRUE(r->mr_found);
    EXPECT_NEAR(r->mr_result, 0.25, 1e-12);
    EXPECT_DOUBLE_EQ(r->mr_from, 0.25);
    EXPECT_DOUBLE_EQ(r->mr_to, 0.75);
}

TEST_F(Integral, RmsAndTimeWeightedAverage)
{
    // A constant 2 has RMS 2. The steps 0, 1, 3 of 0, 1, 3 hold 4.5 by the
    // trapezoid over 3 s: an average of 1.5 (the mean of the samples would
    // be 4/3).
    plot_record* plot = tran_plot({ 0, 1, 2, 3 });
    add_vector(plot, "v(c)", { 2, 2, 2, 2 });
    KernelRecord rms("tran", "v(c)");
    meas_integral(rms.r, AT_RMS);
    ASSERT_TRUE(rms->mr_found);
    EXPECT_DOUBLE_EQ(rms->mr_result, 2.0);

    plot = tran_plot({ 0, 1, 3 });
    add_vector(plot, "v(x)", { 0, 1, 3 });
    KernelRecord avg("tran", "v(x)");
    meas_integral(avg.r, AT_AVG);
    ASSERT_TRUE(avg->mr_found);
    EXPECT_DOUBLE_EQ(avg->mr_result, 1.5);
}

TEST_F(Integral, AWindowOfNoWidthHasNoRms)
{
    plot_record* plot = tran_plot({ 0, 1, 2 });
    add_vector(plot, "v(x)", { 1, 1, 1 });
    KernelRecord r("tran", "v(x)");
    r->mr_from = 0.5;
    r->mr_to = 0.5;
    meas_integral(r.r, AT_RMS);
    EXPECT_FALSE(r->mr_found);
    EXPECT_FALSE(std::isnan(r->mr_result));
}

TEST_F(Integral, ADcIntegralWithoutBoundsTakesTheWholeSweep)
{
    // v = s over -1 ... 1: the integral is 0, a result, over the whole
    // sweep (a FROM of 0 not given must not cut the negative half).
    plot_record* plot = add_plot("dc");
    add_real(plot, "v-sweep", { -1, 0, 1 }, SV_VOLTAGE);
    add_real(plot, "v(x)", { -1, 0, 1 }, SV_VOLTAGE);
    KernelRecord r("dc", "v(x)");
    meas_integral(r.r, AT_INTEG);
    ASSERT_TRUE(r->mr_found);
    EXPECT_DOUBLE_EQ(r->mr_result, 0.0);
    EXPECT_DOUBLE_EQ(r->mr_from, -1.0);
    EXPECT_DOUBLE_EQ(r->mr_to, 1.0);
}

// ---------------------------------------------------------------------------
// Part letters.

TEST_F(CrossingKernel, PartLettersReadOnePartOfAComplexPoint)
{
    plot_record* plot = add_plot("ac");
    vec_record* v = add_complex_vector(plot, "v(out)", { { 3, 4 } });
    const double pi = std::acos(-1.0);
    EXPECT_DOUBLE_EQ(meas_complex_part(v, 0, 'm', true), 5.0);
    EXPECT_DOUBLE_EQ(meas_complex_part(v, 0, 'D', true), 20 * std::log10(5.0));
    EXPECT_DOUBLE_EQ(meas_complex_part(v, 0, 'i', true), 4.0);
    EXPECT_DOUBLE_EQ(meas_complex_part(v, 0, 'r', true), 3.0);
    EXPECT_DOUBLE_EQ(meas_complex_part(v, 0, 0, true), 3.0);
    EXPECT_DOUBLE_EQ(meas_complex_part(v, 0, 'p', true), std::atan2(4.0, 3.0));
    ft_units_degrees = true;
    EXPECT_DOUBLE_EQ(meas_complex_part(v, 0, 'p', true), std::atan2(4.0, 3.0) * 180 / pi);
    ft_units_degrees = false;
    // Outside ac and sp the real part.
    EXPECT_DOUBLE_EQ(meas_complex_part(v, 0, 'm', false), 3.0);
}

} // namespace
