// The level-9 MOSFET through the batch program: the level-3 device in
// every result where its effective geometry is at least 1e-6 m, its own
// geometry limit, and the multiplier in its flicker-noise density.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string card(int level, const std::string& extra = "")
{
    return ".model n3 nmos level=" + std::to_string(level) + " vto=1 kp=2e-5 tox=1e-7 " + extra + "\n";
}

// The same card at levels 3 and 9 gives the same currents bit for bit,
// with the short-channel terms on too (gamma, nsub with xj, eta, theta,
// vmax, nfs), at both of card R's points (2e-4 A at Vds = 5, 1.5e-4 A at
// Vds = 1 on the plain card) and reversed.
TEST(Mos9Deck, SameCurrentsAsLevel3)
{
    for (const char* extra : { "", "gamma=0.5 nsub=1e15 xj=0.2u eta=0.1 theta=0.05 vmax=1e5 nfs=1e11 delta=0.3" }) {
        auto run = [&](int level) {
            return kitRunDeck("levels\n" + card(level, extra)
                + "M1 d g 0 0 n3 W=10u L=2u\nVD d 0 5\nVG g 0 3\n.dc VD -5 5 1\n.end\n");
        };
        const KitDeckRun three = run(3);
        const KitDeckRun nine = run(9);
        ASSERT_EQ(three.status, 0) << three.err;
        ASSERT_EQ(nine.status, 0) << nine.err;
        const std::vector<double> a = three.plot("DC transfer")->values("i(vd)");
        const std::vector<double> b = nine.plot("DC transfer")->values("i(vd)");
        ASSERT_EQ(a.size(), 11u);
        EXPECT_EQ(a, b) << extra;
        if (std::string(extra).empty()) {
            EXPECT_NEAR(-b[10], 2.0e-4, 1e-5);
            EXPECT_NEAR(-b[6], 1.5e-4, 1e-5);
        }
    }
}

// Leff = l - 2 ld + xl: 1.5u - 0.6u = 0.9u is below the level-9 limit of
// 1e-6 m (the message keeps its wording) and fails the run; level 3
// accepts it. Leff = 1e-6 exactly and Weff = 1e-6 exactly pass at level 9;
// a width of 0.9u is refused with the width's message.
TEST(Mos9Deck, EffectiveGeometryBelowOneMicronIsRefused)
{
    const std::string sources = "VD d 0 5\nVG g 0 3\n.op\n.end\n";
    const KitDeckRun nine = kitRunDeck("geometry\n" + card(9, "ld=0.3u") + "M1 d g 0 0 n3 W=10u L=1.5u\n" + sources);
    EXPECT_EQ(nine.status, 1);
    EXPECT_NE((nine.out + nine.err).find("Fatal error: m1: effective channel length less than zero"), std::string::npos)
        << nine.out << nine.err;
    const KitDeckRun three = kitRunDeck("geometry\n" + card(3, "ld=0.3u") + "M1 d g 0 0 n3 W=10u L=1.5u\n" + sources);
    EXPECT_EQ(three.status, 0) << three.err;
    const KitDeckRun exact = kitRunDeck("geometry\n" + card(9) + "M1 d g 0 0 n3 W=1u L=1u\n" + sources);
    EXPECT_EQ(exact.status, 0) << exact.err;
    const KitDeckRun narrow = kitRunDeck("geometry\n" + card(9) + "M1 d g 0 0 n3 W=0.9u L=2u\n" + sources);
    EXPECT_EQ(narrow.status, 1);
    EXPECT_NE(
        (narrow.out + narrow.err).find("Fatal error: m1: effective channel width less than zero"), std::string::npos)
        << narrow.out << narrow.err;
}

// Vin = 1.5 on card R with kf = 1e-26, af = 1 and m = 4: the same operating
// point at both levels, the level-9 flicker density the level-3 one over
// m = 4 (kf Id / (f W m L cox^2) against kf Id / (f W L cox^2)), the
// thermal densities of the channel equal.
TEST(Mos9Deck, FlickerNoiseDividesByTheMultiplier)
{
    auto run = [](int level) {
        return kitRunDeck("noise\n" + card(level, "kf=1e-26 af=1")
            + "M1 d g 0 0 n3 W=10u L=2u m=4\nRL vdd d 10k\nVDD vdd 0 5\nVIN g 0 dc 1.5 ac 1\n"
              ".noise v(d) VIN dec 1 100 100 1\n.end\n");
    };
    const KitDeckRun three = run(3);
    const KitDeckRun nine = run(9);
    ASSERT_EQ(three.status, 0) << three.err;
    ASSERT_EQ(nine.status, 0) << nine.err;
    auto density = [](const KitDeckRun& r, const char* name) {
        const KitRawPlot* p = r.plot("Noise Spectral");
        return p ? p->values(name).at(0) : NAN;
    };
    // Level 3: Id = m Beta/2 0.5^2 = 5e-5 A through RL^2 = 1e8 (gds = 0):
    // 1e-26 5e-5 / (100 10u 2u (3.45314e-4)^2) 1e8 = 2.0966e-7 V^2/Hz.
    const double cox = 3.45314379969e-11 / 1e-7;
    const double expected = 1e-26 * 5e-5 / (100.0 * 10e-6 * 2e-6 * cox * cox) * 1e8;
    const double flicker3 = density(three, "v(onoise_m1_1overf)");
    EXPECT_NEAR(flicker3, expected, 1e-4 * expected);
    EXPECT_NEAR(density(nine, "v(onoise_m1_1overf)"), flicker3 / 4.0, 1e-12 * flicker3);
    EXPECT_EQ(density(nine, "v(onoise_m1_id)"), density(three, "v(onoise_m1_id)"));
    EXPECT_EQ(density(nine, "v(onoise_m1_rd)"), 0.0);
}

} // namespace
