// The two-dimensional numerical MOS transistor through the program: an
// n-channel device (p 1e16 substrate, n+ 1e20 source and drain boxes, gate
// oxide 0.05 um, channel 2 um, n+ polysilicon gate, W = 10 um, both
// electron mobility populations 1000 cm^2/Vs, no surface or field
// mobility; model `mn` in tests/decks/grelt/numos/nmos_model.cir).
//
// Hand figures: Cox = 3.45306e-13 / 5e-6 = 6.90612e-8 F/cm^2, so mu Cox
// W / L = 1000 x 6.90612e-8 x 5 = 3.453e-4 A/V^2. The level-1 oracle
// (kp 6.906e-5, vto = VFB + 2 phiF + sqrt(2 q eps NA 2 phiF) / Cox =
// -0.867 + 0.708 + 0.701 = 0.543 V) gives 4.20e-5 A at vgs 3, vds 0.05.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string nmosModel()
{
    std::ifstream in(std::string(ZN_TEST_DECKS) + "/grelt/numos/nmos_model.cir");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each terminal on its own source (vd, vg, vs, vb), so that the sources'
// currents are the terminal currents.
std::string biasedDeck(const std::string& control)
{
    return "biased numos\nvd d 0 0.05\nvg g 0 3\nvs s 0 0\nvb b 0 0\nm1 d g s b mn\n" + nmosModel() + ".control\n" +
           control + ".endc\n.end\n";
}

// The inverter VDD = 3 V, RD = 100 k from the drain, source and
// substrate grounded.
std::string inverterDeck(const std::string& gate, const std::string& analysis)
{
    return "numos inverter\nvdd vdd 0 3\nrd vdd d 100k\nm1 d g 0 0 mn\nvg g 0 " + gate + "\n" + nmosModel() + analysis +
           "\n.end\n";
}

// In the linear region (vds 0.05 V) the output conductance grows with vgs
// by mu Cox W / L whatever the threshold: (gds(3.5) - gds(2.5)) / 1 V
// within 5 % of 3.453e-4; the drain current at vgs 3 within 10 % of the
// level-1 oracle. The four terminal currents sum to zero within 1e-12 of
// the largest and the gate draws none.
TEST(NumosDeck, LinearRegionAgainstHandFigures)
{
    const KitDeckRun run = kitRunDeck(
        biasedDeck("op\nlet id0 = -i(vd)\nlet ig0 = -i(vg)\nlet ksum = i(vd) + i(vg) + i(vs) + i(vb)\n"
                   "print id0 ig0 ksum\nalter vg 2.5\nop\nlet glow = @m1[g11]\nprint glow\n"
                   "alter vg 3.5\nop\nlet ghigh = @m1[g11]\nprint ghigh\n"),
        false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const double id = kitPrintedScalar(run.out, "id0");
    const double ig = kitPrintedScalar(run.out, "ig0");
    EXPECT_NEAR(id, 4.20e-5, 0.10 * 4.20e-5) << run.out;
    EXPECT_NEAR(kitPrintedScalar(run.out, "ksum"), 0.0, 1e-12 * std::fabs(id)) << run.out;
    EXPECT_NEAR(ig, 0.0, 1e-12 * std::fabs(id));
    const double slope = kitPrintedScalar(run.out, "ghigh") - kitPrintedScalar(run.out, "glow");
    EXPECT_NEAR(slope, 3.453e-4, 0.05 * 3.453e-4) << run.out;
}

// The asked conductances are the derivatives of the terminal currents:
// g11 by the drain, g12 by the gate and g13 by the source voltage equal
// central differences (1 mV) of the drain current within 1e-3; g21, the
// gate row, is gmin-small.
TEST(NumosDeck, AskedConductancesAreCurrentDerivatives)
{
    auto name = [](int k, int side) { return std::string(1, 'i') + char('0' + k) + char('0' + side); };
    std::string control = "op\nlet g11 = @m1[g11]\nlet g12 = @m1[g12]\nlet g13 = @m1[g13]\nlet g21 = @m1[g21]\n"
                          "print g11 g12 g13 g21\n";
    const char* sources[] = { "vd", "vg", "vs" };
    const double bias[] = { 0.05, 3.0, 0.0 };
    for (int k = 0; k < 3; ++k) {
        for (int side = 0; side < 2; ++side) {
            const double v = bias[k] + (side ? 1e-3 : -1e-3);
            control += "alter " + std::string(sources[k]) + " " + std::to_string(v) + "\nop\nlet " + name(k, side) +
                       " = -i(vd)\nprint " + name(k, side) + "\n";
        }
        control += "alter " + std::string(sources[k]) + " " + std::to_string(bias[k]) + "\n";
    }
    const KitDeckRun run = kitRunDeck(biasedDeck(control), false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const char* asked[] = { "g11", "g12", "g13" };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(asked[k]);
        const double difference =
            (kitPrintedScalar(run.out, name(k, 1)) - kitPrintedScalar(run.out, name(k, 0))) / 2e-3;
        const double g = kitPrintedScalar(run.out, asked[k]);
        EXPECT_NEAR(g, difference, 1e-3 * std::fabs(difference) + 1e-9) << run.out;
    }
    EXPECT_LT(std::fabs(kitPrintedScalar(run.out, "g21")), 1e-11) << run.out;
}

// The inverter's transfer curve falls monotonically from 3 V as the gate
// rises from 0 to 3 V.
TEST(NumosDeck, InverterTransferCurveFalls)
{
    const KitDeckRun run = kitRunDeck(inverterDeck("0", ".dc vg 0 3 0.25\n.print dc v(d)"), false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto column = run.printed.find("v(d)");
    ASSERT_NE(column, run.printed.end()) << run.out;
    const std::vector<double>& out = column->second;
    ASSERT_EQ(out.size(), 13u);
    EXPECT_NEAR(out.front(), 3.0, 1e-3);
    for (std::size_t k = 1; k < out.size(); ++k)
        EXPECT_LE(out[k], out[k - 1]) << k;
    EXPECT_LT(out.back(), 0.1);
}

// A common-source stage in saturation (vgs 0.8 V, RD 100 k), solved
// tightly (dreltol 1e-9, reltol 1e-7): the 1 kHz gain equals the DC gain
// (v(d) at vg -/+ 1 mV over 2 mV) within 0.1 %; the block iteration and
// the direct solve agree within 1e-6.
TEST(NumosDeck, AmplifierGainMatchesTheDcSlope)
{
    auto run = [&](const std::string& cards) {
        std::string deck = inverterDeck("dc 0.8 ac 1",
                                        ".options reltol=1e-7 abstol=1e-15 vntol=1e-9\n.control\n"
                                        "dc vg 0.799 0.801 0.002\nlet dcgain = (v(d)[0] - v(d)[1]) / 2e-3\n"
                                        "print dcgain\nac lin 1 1k 1k\nlet acre = real(v(d))\nlet acim = imag(v(d))\n"
                                        "print acre acim\n.endc");
        deck.insert(deck.find("+ options"), "+ method dreltol=1e-9\n" + cards);
        return kitRunDeck(deck, false);
    };
    const KitDeckRun sor = run("");
    const KitDeckRun direct = run("+ method ac.analysis=direct\n");
    ASSERT_EQ(sor.status, 0) << sor.out << sor.err;
    ASSERT_EQ(direct.status, 0) << direct.out << direct.err;
    const double dcGain = kitPrintedScalar(sor.out, "dcgain");
    ASSERT_GT(dcGain, 1.0) << sor.out;
    const std::complex<double> ySor(kitPrintedScalar(sor.out, "acre"), kitPrintedScalar(sor.out, "acim"));
    const std::complex<double> yDirect(kitPrintedScalar(direct.out, "acre"), kitPrintedScalar(direct.out, "acim"));
    EXPECT_NEAR(std::abs(ySor), dcGain, 1e-3 * dcGain) << sor.out;
    EXPECT_LT(std::abs(ySor - yDirect), 1e-6 * std::abs(yDirect));
}

// A 0 -> 3 V gate step: the transient converges and settles at the
// operating point of a 3 V gate.
TEST(NumosDeck, InverterStepResponseSettles)
{
    const KitDeckRun op = kitRunDeck(inverterDeck("3", ".op\n.print op v(d)"), false);
    const KitDeckRun tran = kitRunDeck(inverterDeck("pulse(0 3 1n 1n 1n 20n 40n)", ".tran 0.5n 6n\n.print tran v(d)"), false);
    ASSERT_EQ(op.status, 0) << op.out << op.err;
    ASSERT_EQ(tran.status, 0) << tran.out << tran.err;
    auto settled = op.printed.find("v(d)");
    auto wave = tran.printed.find("v(d)");
    ASSERT_NE(settled, op.printed.end()) << op.out;
    ASSERT_NE(wave, tran.printed.end()) << tran.out;
    ASSERT_FALSE(wave->second.empty());
    EXPECT_NEAR(wave->second.front(), 3.0, 1e-3);
    EXPECT_NEAR(wave->second.back(), settled->second.front(), 0.01 * settled->second.front());
}

} // namespace
