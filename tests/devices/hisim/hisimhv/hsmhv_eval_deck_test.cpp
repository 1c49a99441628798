// The HiSIMHV evaluation through the program (zarnell_c -b) on the card
// `.model hv nmos level=62 coovlp=0 corsrd=0`, l=2u w=10u, 27 C, against
// values worked by hand: Cox = 3.9 eps0/30nm = 1.151044e-3 F/m^2, Pb20 =
// 0.0517025 ln(1e17/1.04e10) = 0.831318 V, Nsub 1e23 m^-3, vt 0.0258642 V.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace {

// One MOSFET m1 between d, g, 0 and b, with the sources given.
std::string deck(const std::string& sources, const std::string& model, const std::string& instance,
    const std::string& analysis = ".op\n", const std::string& nodes = "d g 0 0")
{
    return "hisimhv\n" + sources + "m1 " + nodes + " hv " + instance + "\n.model hv nmos level=62 coovlp=0 " + model
        + "\n" + analysis + ".end\n";
}

double printed(const KitDeckRun& run, const std::string& column, size_t row = 0)
{
    const auto at = run.printed.find(column);
    if (at == run.printed.end() || row >= at->second.size()) {
        ADD_FAILURE() << column << " not printed\n" << run.out << run.err;
        return NAN;
    }
    return at->second[row];
}

// The threshold without shifts, vfbc + Pb20 + sqrt(2 q eps Nsub Pb20)/Cox =
// -1 + 0.831318 + 1.442521 = 1.273839 V; the default short-channel shift at
// l = 1.5u, Vd 1 (sc1 = sc2 = 1) is 4.511 mV.
TEST(HsmhvEvalDeck, ThresholdVoltage)
{
    const struct {
        const char* model;
        const char* instance;
        double von;
    } cases[] = {
        { "corsrd=0 sc1=0 sc2=0", "l=2u w=10u", 1.273839 },
        { "corsrd=0", "l=1.5u w=10u", 1.269329 },
    };
    for (const auto& c : cases) {
        const KitDeckRun run
            = kitRunDeck(deck("vd d 0 1\nvg g 0 3\n", c.model, c.instance, ".op\n.print op @m1[von]\n"), false);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NEAR(printed(run, "@m1[von]"), c.von, 1e-5 * c.von) << c.model;
    }
}

// Strong accumulation: no channel current, and the gate sees the whole
// oxide, Cox W Leff = 1.151044e-3 * 10u * 0.97u = 1.11651e-14 F.
TEST(HsmhvEvalDeck, AccumulationGateCapacitance)
{
    const KitDeckRun run = kitRunDeck(
        deck("vd d 0 0\nvg g 0 -10\n", "corsrd=0", "l=2u w=10u", ".op\n.print op @m1[ids] @m1[cgg]\n"), false);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(printed(run, "@m1[ids]"), 0.0);
    EXPECT_NEAR(printed(run, "@m1[cgg]"), 1.11651e-14, 0.01 * 1.11651e-14);
}

// At Vd = 0 (tied drain and source) the evaluation runs, the current is 0
// and gds is the slope of the drain current between Vd = -1 mV and +1 mV,
// also with the drift-resistance correction (corsrd 2), whose written form
// is 0/0 there.
TEST(HsmhvEvalDeck, ZeroDrainBias)
{
    for (const char* model : { "corsrd=0", "corsrd=2" }) {
        const auto current = [&](const char* vd, double* ids, double* gds) {
            const KitDeckRun run = kitRunDeck(deck(std::string("vd d 0 ") + vd + "\nvg g 0 3\n", model, "l=2u w=10u",
                                                  ".op\n.print op i(vd) @m1[ids] @m1[gds]\n"),
                false);
            EXPECT_EQ(run.status, 0) << run.err;
            *ids = printed(run, "@m1[ids]");
            *gds = printed(run, "@m1[gds]");
            return -printed(run, "vd#branch");
        };
        double ids = 0.0, gds = 0.0, unused = 0.0;
        const double up = current("1e-3", &unused, &unused);
        const double down = current("-1e-3", &unused, &unused);
        current("0", &ids, &gds);
        EXPECT_EQ(ids, 0.0) << model;
        EXPECT_TRUE(std::isfinite(gds)) << model;
        EXPECT_NEAR(gds, (up - down) / 2e-3, 1e-3 * gds) << model;
    }
}

// The source junction with as = 1e-10 m^2 (d = g = s = 0): Is = js0 as =
// 5e-17 A; Is (e^(0.6/vt) - 1) + gmin 0.6 = 5.93988e-7 A; above the knee
// vt ln(vdiffj/Is + 1) = 0.778924 V the tangent gives 5.72854e-3 A at 1 V;
// at -1 V capbs = cj as/sqrt(1 + 1/pb) = 5e-14/sqrt(2).
TEST(HsmhvEvalDeck, SourceJunction)
{
    const struct {
        const char* vb;
        const char* column;
        double value;
    } cases[] = {
        { "0.6", "@m1[ibs]", 5.93988e-7 },
        { "1.0", "@m1[ibs]", 5.72854e-3 },
        { "-1", "@m1[capbs]", 3.53553e-14 },
    };
    for (const auto& c : cases) {
        const KitDeckRun run = kitRunDeck(deck(std::string("vb b 0 ") + c.vb + "\n", "corsrd=0", "l=2u w=10u as=1e-10",
                                              std::string(".op\n.print op ") + c.column + "\n", "0 0 0 b"),
            false);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NEAR(printed(run, c.column), c.value, 1e-5 * c.value) << c.vb;
    }
}

// corsrd=2: the drift resistance rd23/Weff = 5e-5/10u = 5 ohm in series
// with the channel, analytically: 1/ids - 1/ids(corsrd 0) = 5 ohm at Vd 1.
TEST(HsmhvEvalDeck, DriftResistanceCorrection)
{
    double inverse[2];
    const char* models[] = { "corsrd=0", "corsrd=2" };
    for (int k = 0; k < 2; k++) {
        const KitDeckRun run
            = kitRunDeck(deck("vd d 0 1\nvg g 0 3\n", models[k], "l=2u w=10u", ".op\n.print op @m1[ids]\n"), false);
        ASSERT_EQ(run.status, 0) << run.err;
        inverse[k] = 1.0 / printed(run, "@m1[ids]");
    }
    EXPECT_NEAR(inverse[1] - inverse[0], 5.0, 0.01);
}

// Drain and source exchanged on the card (the device runs in reverse mode):
// the same current.
TEST(HsmhvEvalDeck, SwappedTerminals)
{
    const KitDeckRun forward
        = kitRunDeck(deck("vd d 0 1\nvg g 0 3\n", "corsrd=0", "l=2u w=10u", ".op\n.print op i(vd)\n"), false);
    const KitDeckRun swapped = kitRunDeck(
        deck("vd d 0 1\nvg g 0 3\n", "corsrd=0", "l=2u w=10u", ".op\n.print op i(vd)\n", "0 g d 0"), false);
    ASSERT_EQ(forward.status, 0) << forward.err;
    ASSERT_EQ(swapped.status, 0) << swapped.err;
    const double i = printed(forward, "vd#branch");
    EXPECT_NEAR(printed(swapped, "vd#branch"), i, 1e-6 * std::fabs(i));
}

// The constant gate-drain overlap (cgdo given) and the poly fringe:
// cgdo W + 2.19833e-11 W ln(1 + tpoly/tox) = 1e-15 + 4.47774e-16 F, a
// positive capacitor (the AC drain current leads the drain voltage by 90
// degrees, as that of a 1.44777e-15 F capacitor does), with the channel in
// accumulation.
TEST(HsmhvEvalDeck, ConstantOverlapCapacitorSign)
{
    const std::string ac = ".ac lin 1 1meg 1meg\n";
    const KitDeckRun device
        = kitRunDeck(deck("vd d 0 dc 0 ac 1\nvg g 0 -10\n", "corsrd=0 cgdo=1e-10", "l=2u w=10u", ac), true);
    const KitDeckRun capacitor
        = kitRunDeck("capacitor\nvd d 0 dc 0 ac 1\nvg g 0 -10\nc1 g d 1.44777e-15\n" + ac + ".end\n", true);
    ASSERT_EQ(device.status, 0) << device.err;
    ASSERT_EQ(capacitor.status, 0) << capacitor.err;
    const KitRawPlot* a = device.plot("AC");
    const KitRawPlot* b = capacitor.plot("AC");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const std::vector<std::complex<double>> ia = a->complexValues("i(vd)");
    const std::vector<std::complex<double>> ib = b->complexValues("i(vd)");
    ASSERT_EQ(ia.size(), 1u);
    ASSERT_EQ(ib.size(), 1u);
    const double im = ib[0].imag();
    EXPECT_NE(im, 0.0);
    EXPECT_NEAR(ia[0].imag(), im, 1e-3 * std::fabs(im));
}

// The noise switches and the saturation voltage are refused by name; the
// operating point still runs.
TEST(HsmhvEvalDeck, NoiseAndSaturationVoltageRefusals)
{
    const KitDeckRun noise = kitRunDeck(
        deck("vd d 0 1\nvg g 0 3 ac 1\n", "corsrd=0 coflick=1", "l=2u w=10u", ".op\n.noise v(d) vg dec 1 1k 10k\n"),
        false);
    EXPECT_NE(noise.err.find("COFLICK needs the HiSIM_HV 1.21 1/f noise equations"), std::string::npos)
        << noise.out << noise.err;
    const KitDeckRun vdsat
        = kitRunDeck(deck("vd d 0 1\nvg g 0 3\n", "corsrd=0", "l=2u w=10u", ".op\n.print op @m1[vdsat]\n"), false);
    EXPECT_NE(vdsat.err.find("VDSAT needs the HiSIM_HV 1.21 saturation-voltage equations"), std::string::npos)
        << vdsat.err;
}

} // namespace
