// Breakpoints of the source waveforms: a walk from breakpoint to breakpoint
// (as the transient analysis lands on them) must meet every corner.
#include "source_fixture.h"

#include "devices/elementary/common/trnoise.h"

#include <cmath>

namespace {

using SourceBreakpoints = SourceBench;

constexpr double m = 1e-3;
constexpr double u = 1e-6;
constexpr double n = 1e-9;

TEST_F(SourceBreakpoints, PulseCornersOfEveryPeriod)
{
    // pulse(0 1 0 1n 1n 10m 20m) to 25 ms: the corners 1 ns, 10.000001 ms,
    // 10.000002 ms, 20 ms and 20.000001 ms, then the final time.
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setVector(v1, VSRC_PULSE, { 0, 1, 0, 1 * n, 1 * n, 10 * m, 20 * m }), ERR_OK);
    std::vector<double> times = walk(25 * m, 100 * u);
    ASSERT_EQ(times.size(), 6u);
    const double corners[] = { 1 * n, 10.000001 * m, 10.000002 * m, 20 * m, 20.000001 * m, 25 * m };
    for (size_t i = 0; i < 6; i++)
        EXPECT_TRUE(double_close_ulps(100, times[i], corners[i])) << i << ": " << times[i];
}

TEST_F(SourceBreakpoints, DelayedPulseWithPhase)
{
    // TD 1, TR = TF = 0.1, PW 1, PER 4, PHASE 90: d = -3, the first rise
    // starts at 4 and the corners follow at 4.1, 5.1, 5.2, then 8, 8.1, ...
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setVector(v1, VSRC_PULSE, { 0, 1, 1, 0.1, 0.1, 1, 4, 90 }), ERR_OK);
    std::vector<double> values;
    std::vector<double> times = walk(10, 0.1, v1, &values);
    for (double corner : { 4.0, 4.1, 5.1, 5.2, 8.0, 8.1, 9.1, 9.2, 10.0 })
        EXPECT_TRUE(bench_visits(times, corner)) << corner;
    ASSERT_FALSE(times.empty());
    EXPECT_TRUE(double_close_ulps(100, times.front(), 4.0)) << "nothing before the first rise";
}

TEST_F(SourceBreakpoints, DelayedPwlCornersLandWhereTheLoadPutsThem)
{
    // pwl(0 0 1u 1 2u 0) td=1m, final 2 ms: the pulse sits at 1 ms to
    // 1.002 ms, and a point lands on its top at 1.001 ms with the value 1.
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setVector(v1, VSRC_PWL, { 0, 0, 1 * u, 1, 2 * u, 0 }), ERR_OK);
    ASSERT_EQ(setReal(v1, VSRC_TD, 1 * m), ERR_OK);
    std::vector<double> values;
    std::vector<double> times = walk(2 * m, 100 * u, v1, &values);
    ASSERT_EQ(times.size(), 4u);
    EXPECT_TRUE(double_close_ulps(100, times[0], 1.000 * m));
    EXPECT_TRUE(double_close_ulps(100, times[1], 1.001 * m));
    EXPECT_TRUE(double_close_ulps(100, times[2], 1.002 * m));
    EXPECT_NEAR(values[1], 1.0, 1e-9);
    EXPECT_NEAR(values[2], 0.0, 1e-9);
}

TEST_F(SourceBreakpoints, RepeatedPwlCornersOfEveryRepetition)
{
    // pwl(0 0 1 1 2 0) r=0 td=0.5: corners every second from 0.5 on; the
    // walk sees the triangle's peaks (1) and valleys (0) alternate.
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setVector(v1, VSRC_PWL, { 0, 0, 1, 1, 2, 0 }), ERR_OK);
    ASSERT_EQ(setReal(v1, VSRC_R, 0), ERR_OK);
    ASSERT_EQ(setReal(v1, VSRC_TD, 0.5), ERR_OK);
    std::vector<double> values;
    std::vector<double> times = walk(7, 0.1, v1, &values);
    ASSERT_EQ(times.size(), 8u);
    for (size_t i = 0; i < 7; i++) {
        EXPECT_TRUE(double_close_ulps(100, times[i], 0.5 + static_cast<double>(i))) << times[i];
        EXPECT_NEAR(values[i], i % 2 == 0 ? 0.0 : 1.0, 1e-12) << times[i];
    }
}

TEST_F(SourceBreakpoints, CurrentSourcePwlCornersAtItsTimePoints)
{
    InstanceHeader* i1 = add(BENCH_ISRC, "i1", "in", "0");
    ASSERT_EQ(setVector(i1, ISRC_PWL, { 1 * m, 0, 2 * m, 1e-3, 3 * m, 0 }), ERR_OK);
    std::vector<double> values;
    std::vector<double> times = walk(5 * m, 0.5 * m, i1, &values);
    ASSERT_EQ(times.size(), 4u);
    EXPECT_TRUE(double_close_ulps(100, times[1], 2 * m));
    EXPECT_NEAR(values[1], 1e-3, 1e-15);
}

TEST_F(SourceBreakpoints, EveryNoiseSampleIsABreakpoint)
{
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setVector(v1, VSRC_TRNOISE, { 1 * m, 1 * u }), ERR_OK);
    std::vector<double> times = walk(20 * u, 1 * u);
    ASSERT_EQ(times.size(), 20u);
    for (size_t k = 0; k < 20; k++)
        EXPECT_TRUE(double_close_ulps(100, times[k], static_cast<double>(k + 1) * u)) << k;
}

TEST_F(SourceBreakpoints, NotrnoiseLeavesTheDcValueAndNoBreakpoints)
{
    int32_t on = 1;
    cp_vset(&on, "notrnoise", CP_BOOL);
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setVector(v1, VSRC_TRNOISE, { 1 * m, 1 * u, 0, 0, 1 * m, 2 * u, 2 * u }), ERR_OK);
    ASSERT_EQ(setReal(v1, VSRC_DC, 0.5), ERR_OK);
    std::vector<double> values;
    std::vector<double> times = walk(20 * u, 1 * u, v1, &values);
    ASSERT_EQ(times.size(), 1u) << "only the final time";
    EXPECT_DOUBLE_EQ(values[0], 0.5);
    cp_remvar("notrnoise");
}

TEST_F(SourceBreakpoints, TelegraphNoiseSwitchesAtItsBreakpoints)
{
    // Only RTS noise (no sample step): the level is 0 before the capture
    // time, the amplitude from capture to emission, and both times are
    // breakpoints, renewed after each emission.
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setVector(v1, VSRC_TRNOISE, { 0, 0, 0, 0, 1.0, 10 * u, 5 * u }), ERR_OK);
    std::vector<double> values;
    std::vector<double> times = walk(1 * m, 10 * u, v1, &values, 1 * u);
    ASSERT_GT(times.size(), 1000u);
    int switches = 0;
    for (size_t i = 1; i < values.size(); i++) {
        EXPECT_TRUE(values[i] == 0.0 || values[i] == 1.0) << values[i];
        if (values[i] != values[i - 1])
            switches++;
    }
    // About 2 switches per 15 us on average over 1 ms.
    EXPECT_GT(switches, 60);
    EXPECT_LT(switches, 250);
}

TEST_F(SourceBreakpoints, RandomValueRenewedAtEachStepAfterItsDelay)
{
    // trrandom(1 1m 2.5m): 0 until 2.5 ms, then a new uniform value in
    // [-1, 1) at 2.5, 3.5, 4.5 ms.
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setVector(v1, VSRC_TRRANDOM, { 1, 1 * m, 2.5 * m }), ERR_OK);
    std::vector<double> values;
    std::vector<double> times = walk(5 * m, 0.5 * m, v1, &values);
    ASSERT_EQ(times.size(), 4u);
    const double expected[] = { 2.5 * m, 3.5 * m, 4.5 * m, 5 * m };
    for (size_t i = 0; i < 4; i++)
        EXPECT_TRUE(double_close_ulps(100, times[i], expected[i])) << times[i];
    // The value drawn at a renewal is loaded from the next point on.
    EXPECT_EQ(values[0], 0.0);
    for (size_t i = 1; i < 4; i++) {
        EXPECT_GE(values[i], -1.0);
        EXPECT_LT(values[i], 1.0);
    }
    EXPECT_NE(values[1], values[2]);
}

TEST_F(SourceBreakpoints, NothingOutsideATransientRun)
{
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setVector(v1, VSRC_PULSE, { 0, 1, 1 * m }), ERR_OK);
    walk(1 * m, 0.1 * m);
    int before = circuit->breakpointCount;
    circuit->mode = modeDcOp;
    circuit->currentTime = 0;
    circuit->breakFlag = 1;
    EXPECT_EQ(VSRCstepAccepted(circuit, CKTmodelHead(circuit, BENCH_VSRC)), ERR_OK);
    EXPECT_EQ(circuit->breakpointCount, before);
}

} // namespace
