// The BSIM4 (4.7) noise sources on bench instances: the family's checks
// (tests/devices/bsim4/b4_noise_checks.h) in the 4.6 forms on this kind's
// records, and tnoimod 2's channel and induced gate noise:
//   - near vds = 0 the channel is a resistor of conductance gds, and with
//     rnoia = 1/sqrt(3) (3 rnoia^2 = 1) its noise seen from the channel's
//     ends is the resistor's 4kT gds, split between ".id" and ".corl";
//   - the induced gate noise seen from the gate grows as f^2 while the
//     gate's time constant is far below the period;
//   - with tnoimod 0 and 1 ".corl" is exactly 0;
//   - with drain and source exchanged the pair follows the orientation.
#include "../b4_noise_checks.h"

#include "devices/bsim4/bsim4/bsim4_kind.h"

namespace {

using namespace b4noisechecks;

const std::string card = "version=4.7.0";

TEST(Bsim4Noise, ChannelThermalFromTheStoredValues)
{
    channelThermalFromTheStoredValues<BSIM4kind>("BSIM4", card);
}

TEST(Bsim4Noise, PartitionAndGateNoise)
{
    partitionAndGateNoise<BSIM4kind, BSIM4kind>("BSIM4", card);
}

TEST(Bsim4Noise, BodyResistorsByTheCard)
{
    bodyResistorsByTheCard<BSIM4kind>("BSIM4", card);
}

TEST(Bsim4Noise, GateCurrentsFollowTheOrientation)
{
    gateCurrentsFollowTheOrientation<BSIM4kind>("BSIM4", card);
}

// The densities at freq (the log of each the floored log of the density).
void densitiesAt(KitBench& bench, double freq, double* density)
{
    double logDensity[B4_NOISE_MAX];
    B4noiseDensities<BSIM4kind>(modelOf<BSIM4kind>(bench), instanceOf<BSIM4kind>(bench), bench.circuit(), freq,
        density, logDensity);
    for (int i = 0; i < B4_NOISE_MAX; i++)
        EXPECT_EQ(logDensity[i], std::log(std::max(density[i], 1e-38))) << i;
}

// At vds = 1 mV the channel is linear: its noise current is that of its
// conductance G, 4kT G (3 rnoia^2) with rnoia = 0.57735026919 making the
// factor 1. G is the current over the effective drain voltage, id /
// Vdseff (gds is not: it carries the slope of Vdseff's smoothing, about
// 0.98 here). With the adjoint 1 at the internal drain only, ".id" (the
// uncorrelated part, 1 - c^2) and ".corl" (the channel part c^2; the
// gate part sees no transfer) add to it; 4kT = 4 x 1.3806226e-23 x
// 300.15 = 1.65758e-20. The tolerance covers the terms of order Vdseff /
// Vgst2Vtm (0.1 %). The total of the fifteen is their sum.
TEST(Bsim4Noise, LinearChannelIsAResistor)
{
    KitBench bench("BSIM4", card + " tnoimod=2 rnoia=0.57735026919", "l=1u w=1u");
    ASSERT_EQ(bench.failure(), "");
    bias(bench, 1.0, 1e-3);
    const auto* h = instanceOf<BSIM4kind>(bench);
    ASSERT_GT(h->vdseff, 0.0);
    const double g = h->id / h->vdseff;
    transfer(bench, { { h->dNodePrime, 1.0 } });
    double d[B4_NOISE_MAX];
    densitiesAt(bench, 1e3, d);
    const double fourKT = 4.0 * k * 300.15;
    EXPECT_NEAR((d[B4_NOISE_ID] + d[B4_NOISE_CORL]) / (fourKT * g), 1.0, 5e-3);
    EXPECT_GT(d[B4_NOISE_ID], 0.0);
    double sum = 0.0;
    for (int i = 0; i < B4_NOISE_CORL + 1; i++)
        sum += d[i];
    EXPECT_NEAR(d[B4_NOISE_CORL + 1] / sum, 1.0, 1e-12);
}

// In saturation (vds = 1.2 V) the gate sees the induced noise 4kT Gamma
// (w sigma)^2 / (1 + (w sigma)^2): with w sigma << 1 at audio frequencies
// it grows as f^2, so doubling 1 kHz to 2 kHz multiplies it by 4. The
// adjoint 1 at the gate prime only; the correlated channel part sees none.
TEST(Bsim4Noise, InducedGateNoiseGrowsAsFrequencySquared)
{
    KitBench bench("BSIM4", card + " tnoimod=2", "l=1u w=1u");
    ASSERT_EQ(bench.failure(), "");
    bias(bench, 1.0, 1.2);
    const auto* h = instanceOf<BSIM4kind>(bench);
    transfer(bench, { { h->gNodePrime, 1.0 } });
    double low[B4_NOISE_MAX];
    double high[B4_NOISE_MAX];
    densitiesAt(bench, 1e3, low);
    densitiesAt(bench, 2e3, high);
    ASSERT_GT(low[B4_NOISE_CORL], 0.0);
    ASSERT_TRUE(std::isfinite(high[B4_NOISE_CORL]));
    EXPECT_NEAR(high[B4_NOISE_CORL] / low[B4_NOISE_CORL], 4.0, 1e-6);
    EXPECT_EQ(low[B4_NOISE_ID], 0.0); // the channel's ends see no transfer
}

// tnoimod 0 and 1 have no correlated pair: ".corl" is 0 with the floor's
// log whatever the transfer, and the channel noise is all in ".id".
TEST(Bsim4Noise, CorrelatedSourceIsZeroWithoutTnoimod2)
{
    for (int tnoimod : { 0, 1 }) {
        KitBench bench("BSIM4", card + " tnoimod=" + std::to_string(tnoimod), "l=1u w=1u");
        ASSERT_EQ(bench.failure(), "");
        bias(bench, 1.0, 0.6);
        const auto* h = instanceOf<BSIM4kind>(bench);
        transfer(bench, { { h->dNodePrime, 1.0 }, { h->gNodePrime, 1.0 } });
        double d[B4_NOISE_MAX];
        densitiesAt(bench, 1e3, d);
        EXPECT_EQ(d[B4_NOISE_CORL], 0.0) << tnoimod;
        EXPECT_GT(d[B4_NOISE_ID], 0.0) << tnoimod;
    }
}

} // namespace

namespace {

// Mirror symmetry of tnoimod 2: the transistor with drain and source
// exchanged (gate 1 V, the source terminal at 1.2 V, the drain at 0) is
// the forward one (gate 1 V, drain 1.2 V) seen from the other end, so with
// the adjoint mirrored too (1 at the gate, 0.5 at the terminal then at the
// higher voltage) every channel-side density, ".corl" included, is the
// same: the correlated pair goes from s' to d' and the gate's part is
// referred to d', the end that now acts as the source.
TEST(Bsim4Noise, CorrelatedPairFollowsTheOrientation)
{
    KitBench bench("BSIM4", card + " tnoimod=2", "l=1u w=1u");
    ASSERT_EQ(bench.failure(), "");
    double d[2][B4_NOISE_MAX];
    for (int reverse = 0; reverse < 2; reverse++) {
        std::vector<double> x(bench.unknowns().size(), 0.0);
        x[bench.unknownIndex("Gate")] = 1.0;
        x[bench.unknownIndex(reverse ? "Source" : "Drain")] = 1.2;
        ASSERT_TRUE(bench.settle(modeDcOp, x));
        ASSERT_EQ(bench.load(modeDcOp | initSmallSignal), ERR_OK);
        const auto* h = instanceOf<BSIM4kind>(bench);
        ASSERT_EQ(h->modeSign, reverse ? -1 : 1);
        transfer(bench, { { h->gNodePrime, 1.0 }, { reverse ? h->sNodePrime : h->dNodePrime, 0.5 } });
        densitiesAt(bench, 1e5, d[reverse]);
    }
    ASSERT_GT(d[0][B4_NOISE_CORL], 0.0);
    for (int i : { int(B4_NOISE_ID), int(B4_NOISE_CORL) })
        EXPECT_NEAR(d[1][i] / d[0][i], 1.0, 1e-9) << i;
}

} // namespace
