// The BSIM4v4 evaluation through the batch program: the mirror CMOS
// inverter of each release (its transfer curve odd about the midpoint), a
// common-source stage whose AC gain is gm (RL || 1/gds) at 1 Hz and a noise
// analysis that stops with the kind's message.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string cards(const std::string& version)
{
    return ".model nch nmos level=54 version=" + version + " vth0=0.7 u0=0.067 eu=1.67\n"
        + ".model pch pmos level=54 version=" + version + " vth0=-0.7 u0=0.067 eu=1.67\n";
}

// With the p-channel card the mirror of the n-channel one the transfer
// curve is odd about (0.6, 0.6): 1.2 V at vin = 0, 0 at 1.2 (+-1 mV),
// 0.6 V at vin = 0.6 within 0.1 mV.
TEST(Bsim4v4Deck, InverterIsOddAboutTheMidpoint)
{
    for (const char* version : { "4.2.1", "4.3.0", "4.4.0" }) {
        const std::string deck = "inverter\nvdd vdd 0 1.2\nvin in 0 0\nmn out in 0 0 nch l=1u w=10u\n"
                                 "mp out in vdd vdd pch l=1u w=10u\n"
            + cards(version) + ".dc vin 0 1.2 0.01\n.end\n";
        const KitDeckRun run = kitRunDeck(deck);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const KitRawPlot* plot = run.plot("DC");
        ASSERT_NE(plot, nullptr) << run.out;
        const std::vector<double> out = plot->values("v(out)");
        ASSERT_EQ(out.size(), 121u);
        EXPECT_NEAR(out.front(), 1.2, 1e-3) << version;
        EXPECT_NEAR(out.back(), 0.0, 1e-3) << version;
        EXPECT_NEAR(out[60], 0.6, 1e-4) << version;
    }
}

// The number printed after "name = " on standard output.
double printed(const std::string& out, const std::string& name)
{
    const std::size_t at = out.find(name + " = ");
    if (at == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + at + name.size() + 3, nullptr);
}

// A common-source stage with RL = 10k: the small-signal gain at 1 Hz is
// gm / (1/RL + gds) from the operating point's own gm and gds; a noise
// analysis runs.
TEST(Bsim4v4Deck, StageGainFromTheOperatingPoint)
{
    const std::string deck = "stage\nvdd vdd 0 1.2\nvin g 0 dc 0.9 ac 1\nrl vdd d 10k\nm1 d g 0 0 nch w=1u l=1u\n"
        + cards("4.4.0")
        + ".control\nop\nprint @m1[gm] @m1[gds]\nac lin 1 1 1\nprint vm(d)\nnoise v(d) vin dec 1 1k 10k\n.endc\n"
          ".end\n";
    const KitDeckRun run = kitRunDeck(deck, false);
    const double gm = printed(run.out, "@m1[gm]");
    const double gds = printed(run.out, "@m1[gds]");
    const double gain = printed(run.out, "vm(d)");
    ASSERT_TRUE(std::isfinite(gm) && std::isfinite(gds) && std::isfinite(gain)) << run.out << run.err;
    // The printed gm and gds carry 7 digits.
    EXPECT_NEAR(gain, gm / (1e-4 + gds), 1e-5 * gain) << run.out;
    EXPECT_EQ(run.err.find("not implemented"), std::string::npos) << run.err;
}

// The noise densities of one instance with a summary at every point:
// ".rd" to ".igb" and the total, 14 names, none ".corl".
TEST(Bsim4v4Deck, NoiseNamesOfAnInstance)
{
    const std::string deck = "stage\nvdd vdd 0 1.2\nvin g 0 dc 0.9 ac 1\nrl vdd d 10k\nm1 d g 0 0 nch w=1u l=1u\n"
        + cards("4.2.1") + ".noise v(d) vin dec 1 1k 10k 1\n.end\n";
    const KitDeckRun run = kitRunDeck(deck);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const KitRawPlot* plot = run.plot("Noise Spectral");
    ASSERT_NE(plot, nullptr) << run.out;
    int names = 0;
    for (const std::string& v : plot->variables) {
        names += v.find("onoise.m1") != std::string::npos ? 1 : 0;
        EXPECT_EQ(v.find("corl"), std::string::npos) << v;
    }
    EXPECT_EQ(names, 14);
    EXPECT_FALSE(plot->values("v(onoise.m1.1overf)").empty());
}

} // namespace
