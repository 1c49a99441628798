// The BSIM4 (4.7) kind through the batch program: the CMOS inverter exact
// by mirror symmetry (the p-channel card the mirror of the n-channel one,
// so v(out) = 0.6 V at vin = 0.6), in DC and at its operating point, with
// the 4.7 terms on in both cards; its noise is its transistors'.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string extra47 = " dvtp4=1e-3 dvtp2=0.1 gidlmod=1 agidl=1e-9 agisl=1e-9";
const std::string nch = "nmos level=54 version=4.7.0 vth0=0.7 u0=0.067 eu=1.67" + extra47;
const std::string pch = "pmos level=54 version=4.7.0 vth0=-0.7 u0=0.067 eu=1.67" + extra47;

std::string inverter(const std::string& analysis, const std::string& input)
{
    return "inverter\nvdd vdd 0 1.2\nvin in 0 " + input
        + "\nmn out in 0 0 nch l=1u w=10u\nmp out in vdd vdd pch l=1u w=10u\n.model nch " + nch + "\n.model pch "
        + pch + "\n" + analysis + ".end\n";
}

// ngate and nsd above 1e23 are taken as cm^-3 and divided by 1e6; 1e23
// itself is m^-3 and stays. The card's 1e23 must read as the double nearest
// 1e23, not one built a unit in the last place above it; the next double
// above 1e23 is above the limit.
TEST(Bsim4Deck, DopingAtTheUnitLimitStaysAsWritten)
{
    std::ifstream file(std::string(ZN_TEST_DECKS) + "/devices/bsim4_doping_units.cir");
    std::stringstream deck;
    deck << file.rdbuf();
    const KitDeckRun run = kitRunDeck(deck.str(), false);
    const struct {
        const char* key;
        double value;
    } cases[] = { { "@nm[ngate] = ", 1e23 }, { "@nm[nsd] = ", 1e23 }, { "@n5[ngate] = ", 1e23 },
        { "@n5[nsd] = ", 1e17 } };
    for (const auto& c : cases) {
        const size_t at = run.out.find(c.key);
        ASSERT_NE(at, std::string::npos) << c.key << run.out;
        EXPECT_NEAR(std::strtod(run.out.c_str() + at + std::strlen(c.key), nullptr), c.value, 1e-12 * c.value)
            << c.key;
    }
}

TEST(Bsim4Deck, InverterIsOddAboutTheMidpoint)
{
    const KitDeckRun run = kitRunDeck(inverter(".dc vin 0 1.2 0.01\n", "0"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("OpenMP: 2 threads are requested in BSIM4\n"), std::string::npos) << run.out;
    const KitRawPlot* plot = run.plot("DC");
    ASSERT_NE(plot, nullptr) << run.out;
    const std::vector<double> out = plot->values("v(out)");
    ASSERT_EQ(out.size(), 121u);
    EXPECT_NEAR(out.front(), 1.2, 1e-3);
    EXPECT_NEAR(out.back(), 0.0, 1e-3);
    EXPECT_NEAR(out[60], 0.6, 1e-4);
    const KitDeckRun op = kitRunDeck(inverter(".op\n", "0.6"));
    ASSERT_EQ(op.status, 0) << op.out << op.err;
    const KitRawPlot* point = op.plot("Operating");
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->values("v(out)").at(0), 0.6, 1e-4);
}

// The inverter's output noise is that of its two transistors: the
// circuit's spectrum is the sum of the two instances' totals (the sources
// are noiseless), each with its ".corl" (0 at tnoimod 0).
TEST(Bsim4Deck, InverterNoiseIsItsTransistors)
{
    const KitDeckRun run = kitRunDeck(inverter(".noise v(out) vin dec 1 1k 10k 1\n", "0.6 ac 1"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const KitRawPlot* plot = run.plot("Noise Spectral");
    ASSERT_NE(plot, nullptr) << run.out;
    const std::vector<double> spectrum = plot->values("v(onoise_spectrum)");
    ASSERT_EQ(spectrum.size(), 2u);
    for (size_t k = 0; k < spectrum.size(); k++) {
        const double sum = plot->values("v(onoise.mn)").at(k) + plot->values("v(onoise.mp)").at(k);
        EXPECT_GT(sum, 0.0);
        EXPECT_NEAR(spectrum[k] / sum, 1.0, 1e-12) << k;
        EXPECT_EQ(plot->values("v(onoise.mn.corl)").at(k), 0.0);
    }
}

} // namespace
