// The noise-source routines on a hand-filled adjoint solution: shot,
// thermal and gain densities, the correlated pair, and the power-law
// integration rule (flat, 1/f, a general slope, and the linear growth past
// exp(700)).
#include "circuit/noise.h"

#include "circuit/circuit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class NoiseSources : public ::testing::Test {
protected:
    void SetUp() override
    {
        circuit.rhs = rhs;
        circuit.irhs = irhs;
        circuit.temp = 300.15;
    }
    // Equations 1 and 2: transfers 3 + 4j and 1 + 1j; 3 + 0j at 3.
    double rhs[4] = { 0.0, 3.0, 1.0, 3.0 };
    double irhs[4] = { 0.0, 4.0, 1.0, 0.0 };
    CircuitRecord circuit {};
};

TEST_F(NoiseSources, SingleSources)
{
    double density = 0, logDensity = 0;
    // |T1 - T0|^2 = 25.
    noiseSourceDensity(&density, &logDensity, &circuit, NOISE_SHOT, 1, 0, -2e-3);
    EXPECT_NEAR(density, 2 * 1.6021918e-19 * 2e-3 * 25, 1e-30);
    EXPECT_NEAR(logDensity, std::log(density), 1e-12);
    noiseSourceDensity(&density, &logDensity, &circuit, NOISE_THERMAL, 1, 2, 1e-3);
    // |(3 + 4j) - (1 + 1j)|^2 = 4 + 9 = 13.
    EXPECT_NEAR(density, 4 * 1.3806226e-23 * 300.15 * 1e-3 * 13, 1e-33);
    logDensity = 7.0;
    noiseSourceDensity(&density, &logDensity, &circuit, NOISE_GAIN, 2, 0, 0.0);
    EXPECT_DOUBLE_EQ(density, 2.0);
    EXPECT_DOUBLE_EQ(logDensity, 7.0);
    // A zero density has the log floor.
    noiseSourceDensity(&density, &logDensity, &circuit, NOISE_SHOT, 1, 0, 0.0);
    EXPECT_DOUBLE_EQ(logDensity, std::log(1e-38));
}

// sqrt(w1) T12 + sqrt(w2) e^(j phase) T34 with T12 = 3 + 4j, T34 = 3.
TEST_F(NoiseSources, CorrelatedPair)
{
    double density = 0, logDensity = 0;
    noiseCorrelatedPair(&density, &logDensity, &circuit, 1, 0, 4.0, 3, 0, 1.0, M_PI / 2);
    // 2 (3 + 4j) + 1 * j * 3 = 6 + 11j: |.|^2 = 157.
    EXPECT_NEAR(density, 5.5224904e-23 * 300.15 * 157, 1e-30);
    EXPECT_NEAR(logDensity, std::log(density), 1e-12);
}

struct StepCase {
    const char* what;
    double f0, f1;       // the step
    double a, exponent;  // the density a f^exponent
    double expected;     // its integral from f0 to f1
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.what;
}

class NoiseIntegrate : public ::testing::TestWithParam<StepCase> {};

TEST_P(NoiseIntegrate, PowerLawOverTheStep)
{
    const StepCase& c = GetParam();
    NoiseData data {};
    data.freq = c.f1;
    data.lastFreq = c.f0;
    data.freqStep = c.f1 - c.f0;
    data.lnFreq = std::log(c.f1);
    data.lnLastFreq = std::log(c.f0);
    data.lnFreqStep = data.lnFreq - data.lnLastFreq;
    const double d1 = c.a * std::pow(c.f1, c.exponent);
    const double d0 = c.a * std::pow(c.f0, c.exponent);
    EXPECT_NEAR(noiseIntegrateStep(d1, std::log(d1), std::log(d0), &data), c.expected, 1e-9 * c.expected);
}

// The same laws through the per-instance update, a source and its total,
// with |H|^2 = 4 from the input to the output: the output integral is the
// law's, the input-referred one a quarter of it, both added to the
// circuit's totals and the total source's state; the output one is the
// single-step rule's number exactly.
TEST_P(NoiseIntegrate, SourceUpdateRefersTheIntegralToTheInput)
{
    const StepCase& c = GetParam();
    NoiseData data {};
    data.freq = c.f1;
    data.lastFreq = c.f0;
    data.freqStep = c.f1 - c.f0;
    data.lnFreq = std::log(c.f1);
    data.lnLastFreq = std::log(c.f0);
    data.lnFreqStep = data.lnFreq - data.lnLastFreq;
    data.gainSqInv = 0.25;
    data.lnGainInv = std::log(0.25);
    const double d1 = c.a * std::pow(c.f1, c.exponent);
    const double d0 = c.a * std::pow(c.f0, c.exponent);
    const double density[2] = { d1, d1 };
    const double logDensity[2] = { std::log(d1), std::log(d1) };
    double last[2] = { std::log(d0), std::log(d0) };
    double out[2] = { 0.0, 0.0 }, in[2] = { 0.0, 0.0 };
    CircuitRecord circuit {};
    noiseUpdateSources(&circuit, &data, 2, true, density, logDensity, NoiseSourceState { last, out, in });
    EXPECT_NEAR(out[0], c.expected, 1e-9 * c.expected);
    EXPECT_NEAR(in[0], 0.25 * c.expected, 1e-9 * c.expected);
    EXPECT_EQ(out[0], noiseIntegrateStep(d1, std::log(d1), std::log(d0), &data));
    EXPECT_EQ(out[1], out[0]);
    EXPECT_EQ(in[1], in[0]);
    EXPECT_EQ(data.outputNoiseTotal, out[0]);
    EXPECT_EQ(data.inputNoiseTotal, in[0]);
    EXPECT_EQ(last[0], std::log(d1));
}

INSTANTIATE_TEST_SUITE_P(
    Laws, NoiseIntegrate,
    ::testing::Values(
        // flat: density * step
        StepCase { "flat", 1e3, 2e3, 5e-18, 0.0, 5e-18 * 1e3 },
        // 1/f: a ln(f1 / f0)
        StepCase { "one over f", 1e3, 1e4, 2e-14, -1.0, 2e-14 * std::log(10.0) },
        // f^2: a (f1^3 - f0^3) / 3
        StepCase { "rising", 10.0, 20.0, 1e-20, 2.0, 1e-20 * (8000.0 - 1000.0) / 3.0 },
        // 1/f^2: a (1/f0 - 1/f1)
        StepCase { "falling", 100.0, 400.0, 1e-10, -2.0, 1e-10 * (0.01 - 0.0025) }));

// A steep slope whose coefficient needs exp beyond 700 grows linearly
// there: a = exp(700) (1 + x - 700) instead of overflowing. From f = 1 to
// f = 2 the coefficient x = L - e ln f is the log density at f = 1.
TEST(NoiseIntegrate, SteepSlopeStaysFinite)
{
    NoiseData data {};
    data.freq = 2.0;
    data.lastFreq = 1.0;
    data.freqStep = 1.0;
    data.lnFreq = std::log(2.0);
    data.lnLastFreq = 0.0;
    data.lnFreqStep = std::log(2.0);
    const double l0 = 800.0, l1 = -10.0;
    const double steep = noiseIntegrateStep(std::exp(l1), l1, l0, &data);
    EXPECT_TRUE(std::isfinite(steep));
    const double e1 = (l1 - l0) / std::log(2.0) + 1.0;
    const double a = std::exp(700.0) * (1.0 + l0 - 700.0);
    EXPECT_NEAR(steep, a * (std::exp(e1 * std::log(2.0)) - 1.0) / e1, 1e-9 * steep);
}

} // namespace
