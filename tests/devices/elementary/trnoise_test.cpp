// Transient noise and random values: the states made from descriptions,
// noise samples and their ring, the 1/f series, the reset at every
// transient run, random draws and their repeatability under "rndseed".
#include "source_fixture.h"

#include "circuit/util/random.h"
#include "devices/elementary/common/trnoise.h"
#include "frontend/vars/variables.h"

#include <cmath>
#include <vector>

namespace {

TEST(TrnoiseState, DescriptionValuesAndTheirDefaults)
{
    struct Case {
        std::vector<double> values;
        double alpha, amplitude, rts, capture, emission;
    } cases[] = {
        { { 1e-3, 1e-6 }, 0, 0, 0, 0, 0 },
        // A 1/f amplitude without an exponent is dropped.
        { { 1e-3, 1e-6, 0, 5e-3 }, 0, 0, 0, 0, 0 },
        { { 1e-3, 1e-6, 1, 5e-3 }, 1, 5e-3, 0, 0, 0 },
        // RTS means without an RTS amplitude are dropped.
        { { 1e-3, 1e-6, 0, 0, 0, 1e-5, 2e-5 }, 0, 0, 0, 0, 0 },
        { { 1e-3, 1e-6, 0, 0, 2e-3, 1e-5, 2e-5 }, 0, 0, 2e-3, 1e-5, 2e-5 },
    };
    for (const Case& c : cases) {
        TrnoiseState* state = trnoiseStateFromValues(c.values.data(), static_cast<int>(c.values.size()));
        EXPECT_EQ(state->whiteSigma, 1e-3);
        EXPECT_EQ(state->sampleStep, 1e-6);
        EXPECT_EQ(state->flickerExponent, c.alpha);
        EXPECT_EQ(state->flickerAmplitude, c.amplitude);
        EXPECT_EQ(state->rtsAmplitude, c.rts);
        EXPECT_EQ(state->rtsCaptureMean, c.capture);
        EXPECT_EQ(state->rtsEmissionMean, c.emission);
        EXPECT_EQ(state->count, 0u);
        EXPECT_EQ(state->flickerSeries, nullptr);
        if (c.rts > 0) {
            EXPECT_GE(state->rtsCaptureTime, 0.0);
            EXPECT_GE(state->rtsEmissionTime, state->rtsCaptureTime);
        }
        trnoiseFreeState(state);
    }
}

TEST(TrnoiseState, SilentSourceAndSampleZero)
{
    // No white, 1/f or RTS part: every sample is 0, and sample 0 always is.
    CircuitRecord circuit {};
    circuit.finalTime = 1e-3;
    TrnoiseState* silent = trnoiseNewState(0, 1e-6, 0, 0, 0, 0, 0);
    for (unsigned k = 0; k < 50; k++)
        EXPECT_EQ(trnoiseSampleAt(k, &circuit, silent), 0.0);
    trnoiseFreeState(silent);

    TrnoiseState* loud = trnoiseNewState(1.0, 1e-6, 0, 0, 0, 0, 0);
    EXPECT_EQ(trnoiseSampleAt(0, &circuit, loud), 0.0);
    EXPECT_NE(trnoiseSampleAt(1, &circuit, loud), 0.0);
    // Samples come in pairs; the ring still holds the last four.
    EXPECT_EQ(loud->count, 3u);
    double s5 = trnoiseSampleAt(5, &circuit, loud);
    EXPECT_EQ(trnoiseSampleAt(5, &circuit, loud), s5);
    EXPECT_EQ(loud->count, 7u);
    trnoiseFreeState(loud);
}

TEST(TrnoiseState, WhiteNoiseRmsAtTheSampleTimes)
{
    // trnoise(1m 1u) over 10 ms, read at k * 1 us: RMS 1 mV within 5 %
    // (10000 samples put the statistical spread near 0.7 %).
    CircuitRecord circuit {};
    circuit.finalTime = 10e-3;
    TrnoiseState* state = trnoiseNewState(1e-3, 1e-6, 0, 0, 0, 0, 0);
    double sum = 0;
    double sumSquares = 0;
    const int samples = 10000;
    for (int k = 1; k <= samples; k++) {
        double v = VSRCtrnoiseValue(state, &circuit, k * 1e-6);
        sum += v;
        sumSquares += v * v;
    }
    double rms = std::sqrt(sumSquares / samples);
    EXPECT_NEAR(rms, 1e-3, 0.05e-3);
    EXPECT_NEAR(sum / samples, 0.0, 0.05e-3);
    // Half-way between samples the value is their mean.
    double s3 = trnoiseSampleAt(samples - 1, &circuit, state);
    double s4 = trnoiseSampleAt(samples, &circuit, state);
    EXPECT_NEAR(VSRCtrnoiseValue(state, &circuit, (samples - 0.5) * 1e-6), 0.5 * (s3 + s4), 1e-12);
    trnoiseFreeState(state);
}

TEST(TrnoiseState, OneOverFSeriesIsTheCircularConvolution)
{
    // The series is h (*) (Q w) with h[0] = 1, h[i] = h[i-1] (alpha/2 + i - 1) / i
    // and w the next pooled normal values. The pool is made again from
    // the same seed to know w.
    const int m = 5;
    const unsigned n = 1u << m;
    const double q = 0.3;
    const double alpha = 1.0;
    rnd_gauss_pool_init();
    std::vector<double> w(n);
    for (unsigned i = 0; i < n; i++)
        w[i] = q * rnd_gauss_pool_next();
    rnd_gauss_pool_init();
    std::vector<double> out(n);
    testing::internal::CaptureStdout();
    trnoiseOneOverF(n, m, out.data(), q, alpha);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "32 (2e5) one over f values created\n");

    std::vector<double> h(n);
    h[0] = 1;
    for (unsigned i = 1; i < n; i++)
        h[i] = h[i - 1] * (alpha / 2 + i - 1) / i;
    for (unsigned j = 0; j < n; j++) {
        double expected = 0;
        for (unsigned i = 0; i < n; i++)
            expected += h[i] * w[(j + n - i) % n];
        EXPECT_NEAR(out[j], expected, 1e-12) << j;
    }

    // alpha = 2 makes every h[i] 1: the series is flat at the sum of w.
    testing::internal::CaptureStdout();
    trnoiseOneOverF(n, m, out.data(), 1.0, 2.0);
    testing::internal::GetCapturedStdout();
    for (unsigned j = 1; j < n; j++)
        EXPECT_NEAR(out[j], out[0], 1e-12);
}

TEST(TrnoiseState, SeriesSizedFromTheFinalTime)
{
    // alpha 1, 1 us samples, 1 ms: 1000 + 10 steps, so 1024 points, made
    // once at the first sample.
    CircuitRecord circuit {};
    circuit.finalTime = 1e-3;
    TrnoiseState* state = trnoiseNewState(0, 1e-6, 1, 1e-3, 0, 0, 0);
    testing::internal::CaptureStdout();
    for (unsigned k = 0; k < 1000; k++)
        trnoiseSampleAt(k, &circuit, state);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1024 (2e10) one over f values created\n");
    EXPECT_EQ(state->flickerLength, 1024u);
    // Sample k is the series at k relative to its first element.
    EXPECT_DOUBLE_EQ(trnoiseSampleAt(999, &circuit, state), state->flickerSeries[999] - state->flickerSeries[0]);
    trnoiseFreeState(state);
}

TEST(TrnoiseStateDeathTest, FetchFromThePast)
{
    CircuitRecord circuit {};
    circuit.finalTime = 1e-3;
    TrnoiseState* state = trnoiseNewState(1e-3, 1e-6, 0, 0, 0, 0, 0);
    trnoiseSampleAt(20, &circuit, state);
    EXPECT_EXIT(
        trnoiseSampleAt(3, &circuit, state), ::testing::ExitedWithCode(1), "ouch, trying to fetch from the past 3 21");
    trnoiseFreeState(state);
}

TEST(TrnoiseStateDeathTest, NoiseDataExhausted)
{
    // Sized for 10 us (20 + 10 steps: 32 points), asked for 40 us.
    CircuitRecord circuit {};
    circuit.finalTime = 10e-6;
    TrnoiseState* state = trnoiseNewState(0, 0.5e-6, 1, 1e-3, 0, 0, 0);
    testing::internal::CaptureStdout();
    trnoiseSampleAt(20, &circuit, state);
    testing::internal::GetCapturedStdout();
    EXPECT_EXIT(trnoiseSampleAt(80, &circuit, state), ::testing::ExitedWithCode(1), "ouch, noise data exhausted");
    trnoiseFreeState(state);
}

using TrnoiseRuns = SourceBench;

TEST_F(TrnoiseRuns, EveryTransientRunStartsAfresh)
{
    // A 1/f source through two transient runs, the second twice as long:
    // each run makes a series for its own final time and both complete.
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setVector(v1, VSRC_TRNOISE, { 1e-3, 1e-6, 1, 1e-3 }), ERR_OK);
    auto* here = reinterpret_cast<VsrcInstance*>(v1);
    testing::internal::CaptureStdout();
    std::vector<double> first = walk(100e-6, 1e-6);
    EXPECT_EQ(here->trnoiseState->flickerLength, 128u);
    // A DC operating point between the runs evaluates the source too.
    circuit->mode = modeDcOp | initJunction;
    evaluate();
    std::vector<double> second = walk(200e-6, 1e-6);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(first.size(), 100u);
    EXPECT_EQ(second.size(), 200u);
    EXPECT_EQ(here->trnoiseState->flickerLength, 256u);
    EXPECT_NE(out.find("128 (2e7) one over f values created\n"), std::string::npos);
    EXPECT_NE(out.find("256 (2e8) one over f values created\n"), std::string::npos);
}

TEST_F(TrnoiseRuns, NotrnoiseSetBetweenRunsTakesEffect)
{
    InstanceHeader* v1 = add(BENCH_VSRC, "v1", "in", "0");
    ASSERT_EQ(setVector(v1, VSRC_TRNOISE, { 1e-3, 1e-6 }), ERR_OK);
    ASSERT_EQ(setReal(v1, VSRC_DC, 1), ERR_OK);
    std::vector<double> values;
    walk(10e-6, 1e-6, v1, &values);
    EXPECT_NE(values[3], 1.0);
    int32_t on = 1;
    cp_vset(&on, "notrnoise", CP_BOOL);
    values.clear();
    std::vector<double> times = walk(10e-6, 1e-6, v1, &values);
    EXPECT_EQ(times.size(), 1u);
    EXPECT_EQ(values, (std::vector<double> { 1.0 }));
    cp_remvar("notrnoise");
    // Cleared again, the next run has its noise back.
    values.clear();
    walk(10e-6, 1e-6, v1, &values);
    EXPECT_EQ(values.size(), 10u);
}

TEST(TrrandomState, DescriptionValuesAndTheirDefaults)
{
    double given[] = { 2.7, 1e-3, 5e-3, 0.5, 0.1 };
    TrrandomState* state = trrandomStateFromValues(given, 5);
    EXPECT_EQ(state->kind, 2);
    EXPECT_EQ(state->valueStep, 1e-3);
    EXPECT_EQ(state->startDelay, 5e-3);
    EXPECT_EQ(state->scale, 0.5);
    EXPECT_EQ(state->offset, 0.1);
    EXPECT_EQ(state->value, 0.0);
    trrandomFreeState(state);
    double bare[] = { -1.5, 1e-3 };
    state = trrandomStateFromValues(bare, 2);
    EXPECT_EQ(state->kind, -1);
    EXPECT_EQ(state->startDelay, 0.0);
    EXPECT_EQ(state->scale, 1.0);
    EXPECT_EQ(state->offset, 0.0);
    EXPECT_EQ(trrandomValue(state), 0.0) << "a kind outside 1 to 4 gives 0";
    trrandomFreeState(state);
}

TEST(TrrandomState, DistributionsHaveTheirMeansAndRanges)
{
    struct Case {
        int kind;
        double scale, offset;
        double mean, spread; // expected mean and standard deviation
        double low, high; // bounds of every draw
    } cases[] = {
        { 1, 1, 0, 0.0, 1 / std::sqrt(3.0), -1, 1 },
        { 1, 0.5, 2, 2.0, 0.5 / std::sqrt(3.0), 1.5, 2.5 },
        { 2, 0.2, 1, 1.0, 0.2, -1e9, 1e9 },
        { 3, 2, 1, 3.0, 2.0, 1, 1e9 },
        { 4, 4, 0, 4.0, 2.0, 0, 1e9 },
    };
    const int draws = 20000;
    for (const Case& c : cases) {
        TrrandomState* state = trrandomNewState(c.kind, 1e-3, 0, c.scale, c.offset);
        double sum = 0;
        double sumSquares = 0;
        for (int i = 0; i < draws; i++) {
            double v = trrandomValue(state);
            ASSERT_GE(v, c.low) << c.kind;
            ASSERT_LT(v, c.high) << c.kind;
            sum += v;
            sumSquares += v * v;
        }
        double mean = sum / draws;
        double sd = std::sqrt(sumSquares / draws - mean * mean);
        EXPECT_NEAR(mean, c.mean, 5 * c.spread / std::sqrt(static_cast<double>(draws))) << c.kind;
        EXPECT_NEAR(sd, c.spread, 0.05 * c.spread) << c.kind;
        trrandomFreeState(state);
    }
}

// What one fresh process draws with rndseed 5: values of the four kinds
// and the first RTS switching times.
std::vector<double> seededDraws()
{
    rnd_reset_state();
    cp_vars_reset();
    cp_vars_install_hooks();
    int32_t seed = 5;
    cp_vset(&seed, "rndseed", CP_INT);
    std::vector<double> draws;
    testing::internal::CaptureStdout();
    for (int kind = 1; kind <= 4; kind++) {
        TrrandomState* state = trrandomNewState(kind, 1e-3, 0, 1, 0);
        for (int i = 0; i < 5; i++)
            draws.push_back(trrandomValue(state));
        trrandomFreeState(state);
    }
    TrnoiseState* noise = trnoiseNewState(0, 0, 0, 0, 1, 1e-5, 2e-5);
    draws.push_back(noise->rtsCaptureTime);
    draws.push_back(noise->rtsEmissionTime);
    trnoiseRenewRts(noise, noise->rtsEmissionTime);
    draws.push_back(noise->rtsCaptureTime);
    draws.push_back(noise->rtsEmissionTime);
    trnoiseFreeState(noise);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Seed value for random number generator is set to 5\n");
    cp_vars_reset();
    return draws;
}

TEST(TrrandomState, RndseedRepeatsValuesAndSwitchingTimes)
{
    std::vector<double> first = seededDraws();
    std::vector<double> second = seededDraws();
    EXPECT_EQ(first, second);
    // The draws are not all alike.
    EXPECT_NE(first[0], first[1]);
    EXPECT_LT(first[20], first[21]);
}

} // namespace
