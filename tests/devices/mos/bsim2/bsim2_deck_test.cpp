// BSIM2 through the batch program: the subthreshold slope set by the
// model's own temperature (not the circuit's), and the size errors. The
// square-law decks both kinds share run in the BSIM1 deck tests.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::string b2Card = "vfb=0.4 phi=0.6 k1=0 mu0=600 mus0=606 mu20=0 mu30=0 ua0=0 u10=0 tox=0.1";

double opValue(const KitDeckRun& run, const std::string& variable)
{
    const KitRawPlot* plot = run.plot("Operating Point");
    if (!plot || plot->values(variable).empty())
        return NAN;
    return plot->values(variable).at(0);
}

// In the exponential region (VgsVth <= vglow; VT = 1 V) with nb = nd = 0
// and no vgs dependence of Beta, Id is Beta Vtm^2 (1 - e^(-vds/Vtm))
// exp(VgsVth / (n0 Vtm) + Vof): d ln Id / dVgs = 1 / (n0 Vtm), Vtm =
// (temp + 273) 8.625e-5: 1 / (1.4 * 0.025875) = 27.6052 /V at temp = 27,
// 1 / (1.4 * 0.0345) = 20.7039 /V at temp = 127, whatever the circuit's.
// A small gmin keeps the drain junction's gmin vbd current (5 pA at the
// default) out of the nanoampere currents at vgs = 0.8 V.
TEST(Bsim2Deck, SubthresholdSlopeFollowsTheModelTemperature)
{
    auto slope = [](const char* modelTemp, const char* circuitTemp) {
        auto current = [&](double vgs) {
            const KitDeckRun run = kitRunDeck("slope\n.model b2 nmos level=5 " + b2Card +
                " n0=1.4 nb=0 nd=0 vglow=-0.15 temp=" + modelTemp + "\nM1 d g 0 0 b2 l=1u w=10u\nVD d 0 5\nVG g 0 " +
                std::to_string(vgs) + "\n.temp " + circuitTemp + "\n.options gmin=1e-20\n.op\n.end\n");
            return -opValue(run, "i(vd)");
        };
        return (std::log(current(0.81)) - std::log(current(0.80))) / 0.01;
    };
    EXPECT_NEAR(slope("27", "27"), 27.6052, 0.001 * 27.6052);
    EXPECT_NEAR(slope("127", "27"), 20.7039, 0.001 * 20.7039);
    EXPECT_NEAR(slope("27", "127"), 27.6052, 0.001 * 27.6052);
}

TEST(Bsim2Deck, EffectiveLengthAndWidthErrorsFailTheRun)
{
    const KitDeckRun length = kitRunDeck("length\n.model b2 nmos level=5 " + b2Card +
        " dl=5\nM1 d g 0 0 b2 l=5u w=10u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_NE(length.status, 0);
    EXPECT_NE((length.out + length.err).find("B2: mosfet m1, model b2: Effective channel length <=0"),
        std::string::npos)
        << length.out << length.err;
    const KitDeckRun width = kitRunDeck("width\n.model b2 nmos level=5 " + b2Card +
        " dw=10\nM1 d g 0 0 b2 l=1u w=10u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_NE(width.status, 0);
    EXPECT_NE((width.out + width.err).find("B2: mosfet m1, model b2: Effective channel width <=0"), std::string::npos);
}

} // namespace
