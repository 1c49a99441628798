// SOI3 decks through the program: the body junctions against the diode
// law, the self-heating rise against rt P, a resistor-loaded inverter in
// DC, its small-signal gain against finite differences of operating
// points, the noise sources and their sum, a four-node card, and the
// pole-zero analysis the kind has no load for.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::string cardS1 = ".model s1 nsoi level=60 nsub=1e17 tof=1e-8 tob=4e-7 tb=1e-7";

double relative(double value, double expected)
{
    return std::fabs(value - expected) / std::fabs(expected);
}

double opValue(const KitDeckRun& run, const std::string& variable)
{
    const KitRawPlot* plot = run.plot("Operating Point");
    if (!plot || plot->values(variable).empty())
        return NAN;
    return plot->values(variable).at(0);
}

// Drain, gates and source at 0, the body at 0.6 V: no channel current, so
// no heating; both junctions conduct Is (e^(0.6/vt) - 1) + gmin 0.6 with
// Is = js w = 1e-15 A, vt = 300.15 k/q: i = 2.37595e-5 A.
TEST(Soi3Deck, BodyJunctionsFollowTheDiodeLaw)
{
    const KitDeckRun run = kitRunDeck("junctions\nvb b 0 0.6\nm1 0 0 0 0 b t s1 w=10u l=10u\n" + cardS1 + "\n.op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_LT(relative(-opValue(run, "i(vb)"), 2.37595e-5), 1e-6) << opValue(run, "i(vb)");
    EXPECT_EQ(opValue(run, "v(t)"), 0.0);
}

// At Vgf = 2, Vds = 1.5 the thermal node rises by rt P with P = id vds
// (no series resistance); with a second stage by (rt + rt1) P, the stage
// node by rt1 P.
TEST(Soi3Deck, SelfHeatingRiseIsRtTimesPower)
{
    const std::string bias = "heat\nvg gf 0 2\nvd d 0 1.5\n";
    const KitDeckRun one = kitRunDeck(bias + "m1 d gf 0 0 0 t s1 w=10u l=10u\n" + cardS1 +
        "\n.op\n.control\nop\nprint @m1[id]\n.endc\n.end\n");
    ASSERT_EQ(one.status, 0) << one.err;
    const double id = -opValue(one, "i(vd)");
    const double rt = 4e-7 / (1.4 * 1e-10);
    EXPECT_GT(id, 1e-5);
    EXPECT_LT(relative(opValue(one, "v(t)"), rt * id * 1.5), 0.01);
    const KitDeckRun two = kitRunDeck(bias + "m1 d gf 0 0 0 t s1 w=10u l=10u rt1=1000\n" + cardS1 + "\n.op\n.end\n");
    ASSERT_EQ(two.status, 0) << two.err;
    const double p = -opValue(two, "i(vd)") * 1.5;
    EXPECT_LT(relative(opValue(two, "v(t)"), (rt + 1000.0) * p), 0.01);
    EXPECT_LT(relative(opValue(two, "v(m1#tout1)"), 1000.0 * p), 0.01);
}

const std::string inverter = "inv\nvdd vdd 0 3\nrl vdd d 20k\n";

// The inverter converges and its output falls monotonically as the gate
// rises.
TEST(Soi3Deck, InverterFallsMonotonically)
{
    const KitDeckRun run =
        kitRunDeck(inverter + "vg gf 0 1\nm1 d gf 0 0 0 t s1 w=10u l=10u\n" + cardS1 + "\n.dc vg 0 3 0.05\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* plot = run.plot("DC transfer");
    ASSERT_NE(plot, nullptr);
    const std::vector<double> v = plot->values("v(d)");
    ASSERT_EQ(v.size(), 61u);
    EXPECT_NEAR(v.front(), 3.0, 1e-3);
    EXPECT_LT(v.back(), 0.5);
    for (size_t k = 1; k < v.size(); k++)
        EXPECT_LE(v[k], v[k - 1] + 1e-9) << k;
}

// At 1 Hz the stage's gain is the DC slope (the thermal network's time
// constant is some 50 ns): two operating points 2 mV apart, within 0.1 %,
// with self-heating and without.
TEST(Soi3Deck, SmallSignalGainIsTheDcSlope)
{
    for (const char* heating : { "", "rt=0" }) {
        const std::string device = std::string("m1 d gf 0 0 0 t s1 w=10u l=10u ") + heating + "\n" + cardS1 + "\n";
        const KitDeckRun ac = kitRunDeck(inverter + "vg gf 0 dc 1 ac 1\n" + device + ".ac lin 1 1 1\n.end\n");
        ASSERT_EQ(ac.status, 0) << ac.err;
        const KitRawPlot* plot = ac.plot("AC");
        ASSERT_NE(plot, nullptr);
        const double gain = std::abs(plot->complexValues("v(d)").at(0));
        const KitDeckRun up = kitRunDeck(inverter + "vg gf 0 1.001\n" + device + ".op\n.end\n");
        const KitDeckRun down = kitRunDeck(inverter + "vg gf 0 0.999\n" + device + ".op\n.end\n");
        const double slope = -(opValue(up, "v(d)") - opValue(down, "v(d)")) / 0.002;
        EXPECT_GT(gain, 1.0) << heating;
        EXPECT_LT(relative(gain, slope), 1e-3) << heating << " gain " << gain << " slope " << slope;
    }
}

// The instance's noise output is the sum of its four sources; without a
// drain resistance the rd source is 0 (and its log the floor). An
// instance of m = 2 is two devices in parallel: against two instances of
// m = 1 on the same nodes (the same operating point) each of its sources
// is twice one of theirs, the flicker noise of nlev 0 too.
TEST(Soi3Deck, NoiseSourcesAndTheirSum)
{
    auto densities = [](const std::string& instances) {
        const KitDeckRun run = kitRunDeck(inverter + "vg gf 0 dc 1 ac 1\n" + instances + cardS1 +
            " rs=50 kf=1e-26\n.noise v(d) vg dec 1 100 100 1\n.end\n");
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<double> out;
        const KitRawPlot* plot = run.plot("Noise Spectral");
        EXPECT_NE(plot, nullptr);
        if (!plot)
            return out;
        for (const char* name :
            { "v(onoise_m1_rd)", "v(onoise_m1_rs)", "v(onoise_m1_id)", "v(onoise_m1_1overf)", "v(onoise_m1)" }) {
            const std::vector<double> v = plot->values(name);
            out.push_back(v.empty() ? NAN : v.at(0));
        }
        return out;
    };
    const std::vector<double> one = densities("m1 d gf 0 0 0 t s1 w=10u l=10u\n");
    ASSERT_EQ(one.size(), 5u);
    EXPECT_EQ(one[0], 0.0);
    EXPECT_GT(one[1], 0.0);
    EXPECT_GT(one[2], 0.0);
    EXPECT_GT(one[3], 0.0);
    EXPECT_LT(relative(one[0] + one[1] + one[2] + one[3], one[4]), 1e-12);
    const std::vector<double> pair = densities("m1 d gf 0 0 0 t s1 w=10u l=10u\nm2 d gf 0 0 0 t2 s1 w=10u l=10u\n");
    const std::vector<double> twice = densities("m1 d gf 0 0 0 t s1 w=10u l=10u m=2\n");
    ASSERT_EQ(pair.size(), 5u);
    ASSERT_EQ(twice.size(), 5u);
    for (int k = 1; k < 5; k++)
        EXPECT_LT(relative(twice[k], 2.0 * pair[k]), 1e-6) << k;
}

// In accumulation (gate at -2 V, no flicker noise) the device is off: the
// output noise is the load's 4kT RL within 1 %. ptspersum 0 makes no
// per-instance names.
TEST(Soi3Deck, OffDeviceLeavesTheLoadsNoise)
{
    const KitDeckRun run = kitRunDeck(inverter + "vg gf 0 dc -2 ac 1\nm1 d gf 0 0 0 t s1 w=10u l=10u\n" + cardS1 +
        "\n.noise v(d) vg dec 1 1k 1k 0\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* plot = run.plot("Noise Spectral");
    ASSERT_NE(plot, nullptr);
    const double fourKTR = 4.0 * 1.3806226e-23 * 300.15 * 20e3;
    EXPECT_LT(relative(plot->values("v(onoise_spectrum)").at(0), fourKTR), 0.01);
    EXPECT_TRUE(plot->values("v(onoise_m1)").empty());
}

// A card without body and thermal terminals: the internal nodes carry the
// floating body and the temperature rise, and the operating point
// converges.
TEST(Soi3Deck, FourNodeCardConverges)
{
    const KitDeckRun run =
        kitRunDeck(inverter + "vg gf 0 2\nm1 d gf 0 0 s1 w=10u l=10u\n" + cardS1 + "\n.op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(opValue(run, "v(m1#thermal)"), 0.0);
    EXPECT_FALSE(std::isnan(opValue(run, "v(m1#body)")));
    EXPECT_LT(opValue(run, "v(d)"), 3.0);
}

// The kind has no pole-zero load: its nodes are left without stamps, the
// matrix is singular at every trial frequency, and the analysis ends with
// the core's message for that and status 1, not a crash.
TEST(Soi3Deck, PoleZeroEndsWithTheCoresError)
{
    const KitDeckRun run = kitRunDeck(inverter + "vg in 0 dc 1 ac 1\nrg in gf 1k\nm1 d gf 0 0 0 t s1 w=10u l=10u\n" +
        cardS1 + "\n.pz in 0 d 0 vol pz\n.end\n");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("The input signal is shorted on the way to the output"), std::string::npos) << run.err;
}

// A five-stage resistor-loaded ring oscillator: it runs in transient,
// and its period, set by the loads' RC, halves (within 10 %) with them,
// with self-heating and without. The loads are large against the
// devices' own capacitances (l = 1 um: some 0.05 pF).
double ringPeriod(const std::string& load, const std::string& heating, const std::string& options = "")
{
    std::string deck = "ring\nvdd vdd 0 3\n" + options;
    for (int k = 1; k <= 5; k++) {
        const std::string n = std::to_string(k);
        const std::string in = std::to_string(k == 1 ? 5 : k - 1);
        deck += "r" + n + " vdd n" + n + " 20k\nc" + n + " n" + n + " 0 " + load + "\nm" + n + " n" + n + " n" + in +
            " 0 0 0 t" + n + " s1 w=10u l=1u " + heating + "\n";
    }
    const KitDeckRun run = kitRunDeck(deck + cardS1 + "\n.tran 1n 1u uic\n.end\n");
    EXPECT_EQ(run.status, 0) << run.err;
    const KitRawPlot* plot = run.plot("Transient");
    if (!plot)
        return NAN;
    const std::vector<double> t = plot->values("time");
    const std::vector<double> v = plot->values("v(n1)");
    std::vector<double> rising;
    for (size_t k = 1; k < v.size(); k++) {
        if (v[k - 1] < 1.5 && v[k] >= 1.5)
            rising.push_back(t[k - 1] + (1.5 - v[k - 1]) * (t[k] - t[k - 1]) / (v[k] - v[k - 1]));
    }
    if (rising.size() < 6)
        return NAN;
    // The mean of the last four periods (the start has settled).
    return (rising.back() - rising[rising.size() - 5]) / 4.0;
}

TEST(Soi3Deck, RingOscillatorPeriodFollowsTheLoads)
{
    for (const char* heating : { "", "rt=0" }) {
        const double slow = ringPeriod("1p", heating);
        const double fast = ringPeriod("0.5p", heating);
        EXPECT_GT(slow, 1e-8) << heating;
        EXPECT_NEAR(slow / fast, 2.0, 0.2) << heating << " periods " << slow << " " << fast;
    }
}

// With bypass on, the stages that sit still keep their last evaluation
// within the tolerances: the period agrees with the one without bypass
// within 1 %.
TEST(Soi3Deck, RingPeriodWithBypassAgrees)
{
    for (const char* heating : { "", "rt=0" }) {
        const double plain = ringPeriod("1p", heating);
        const double bypassed = ringPeriod("1p", heating, ".options bypass=1\n");
        EXPECT_GT(plain, 1e-8) << heating;
        EXPECT_NEAR(bypassed / plain, 1.0, 0.01) << heating << " periods " << plain << " " << bypassed;
    }
}

} // namespace
