// The two-dimensional numerical bipolar transistor through the program:
// an n+ 1e19 / p 1e17 / n 1e16 silicon slab (emitter 0-1 um, base 1-2 um,
// collector 2-3 um) uniform in y (3 y lines over 10 um, defw = 1e-5), the
// base contact one node on the base's top edge; collector, base and
// emitter each on its own source.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string transistorDeck(const std::string& cards, const std::string& control)
{
    return "nbjt2\nvc c 0 1\nvb b 0 0.6\nve e 0 0\nq1 c b e qn\n.model qn nbjt level=2\n"
           "+ x.mesh location=0\n+ x.mesh width=3 number=30\n+ y.mesh location=0\n+ y.mesh location=10 number=3\n"
           "+ material number=1 silicon\n+ domain number=1 material=1\n"
           "+ electrode number=1 x.low=3 x.high=3\n+ electrode number=2 x.low=1.5 x.high=1.5 y.low=0 y.high=0\n"
           "+ electrode number=3 x.low=0 x.high=0\n"
           "+ doping uniform n.type conc=1e19 x.low=0 x.high=1\n+ doping uniform p.type conc=1e17 x.low=1 x.high=2\n"
           "+ doping uniform n.type conc=1e16 x.low=2 x.high=3\n" + cards + "+ options defw=1e-5\n"
           ".options reltol=1e-7 abstol=1e-18 vntol=1e-9\n.control\nset numdgt=15\n" + control + ".endc\n.end\n";
}

// Forward active (vbe 0.6, vce 1): the three terminal currents sum to zero
// within 1e-12 of the largest, and the collector current is an ideal
// diffusion current, d ic / d vbe = ic / Vt within 2 % (Vt = 25.864 mV).
TEST(Nbjt2Deck, ForwardActiveCurrents)
{
    const KitDeckRun run = kitRunDeck(
        transistorDeck("+ method dreltol=1e-9\n", "op\nlet ic = -i(vc)\nlet ksum = i(vc) + i(vb) + i(ve)\n"
                                                  "let gm = @q1[g12]\nprint ic ksum gm\n"),
        false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const double ic = kitPrintedScalar(run.out, "ic");
    ASSERT_GT(ic, 0.0) << run.out;
    EXPECT_NEAR(kitPrintedScalar(run.out, "ksum"), 0.0, 1e-12 * ic) << run.out;
    EXPECT_NEAR(kitPrintedScalar(run.out, "gm"), ic / 0.025864186681, 0.02 * ic / 0.025864186681) << run.out;
}

// The asked 3 x 3 conductances are the derivatives of the terminal
// currents (into each terminal) by the collector and base voltages:
// central differences within 1e-4 in cut-off, forward active and
// saturation. The step is 0.1 mV: a 1 mV difference of e^(V / Vt) is
// itself off by h^2 / (6 Vt^2) = 2.5e-4.
TEST(Nbjt2Deck, AskedConductancesAreCurrentDerivatives)
{
    struct Bias {
        double vbe, vce;
    };
    const Bias biases[] = { { 0.0, 1.0 }, { 0.6, 1.0 }, { 0.65, 0.1 } };
    for (const Bias& bias : biases) {
        SCOPED_TRACE(std::to_string(bias.vbe) + " " + std::to_string(bias.vce));
        const std::string vb = std::to_string(bias.vbe), vc = std::to_string(bias.vce);
        std::string control = "alter vb " + vb + "\nalter vc " + vc + "\nop\n";
        const char* asked[] = { "g11", "g12", "g21", "g22", "g31", "g32" };
        for (const char* g : asked)
            control += std::string("let ") + g + " = @q1[" + g + "]\nprint " + g + "\n";
        const char* sources[] = { "vc", "vb" };
        const std::string centre[] = { vc, vb };
        const double values[] = { bias.vce, bias.vbe };
        for (int k = 0; k < 2; ++k) {
            for (int side = 0; side < 2; ++side) {
                const std::string tag = std::string(1, char('a' + k)) + char('0' + side);
                control += "alter " + std::string(sources[k]) + " " + std::to_string(values[k] + (side ? 1e-4 : -1e-4)) +
                           "\nop\nlet c" + tag + " = -i(vc)\nlet b" + tag + " = -i(vb)\nlet e" + tag +
                           " = -i(ve)\nprint c" + tag + " b" + tag + " e" + tag + "\n";
            }
            control += "alter " + std::string(sources[k]) + " " + centre[k] + "\n";
        }
        const KitDeckRun run = kitRunDeck(transistorDeck("+ method dreltol=1e-9\n", control), false);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const char rows[] = { 'c', 'b', 'e' };
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column) {
                const std::string tag(1, char('a' + column));
                const double difference = (kitPrintedScalar(run.out, std::string(1, rows[row]) + tag + "1") -
                                           kitPrintedScalar(run.out, std::string(1, rows[row]) + tag + "0")) / 2e-4;
                const double g = kitPrintedScalar(run.out, asked[row * 2 + column]);
                EXPECT_NEAR(g, difference, 1e-4 * std::fabs(difference) + 1e-12) << asked[row * 2 + column];
            }
        }
    }
}

// The block iteration and the direct solve give the same admittances at
// 1 kHz within 1e-6.
TEST(Nbjt2Deck, SorAndDirectAdmittancesAgree)
{
    const std::string control = "op\nlet yre = real(@q1[y11])\nlet c12 = @q1[c12]\nprint yre c12\n";
    auto asked = [&](const std::string& cards) {
        const KitDeckRun run = kitRunDeck(transistorDeck("+ method frequency=1k\n" + cards, control), false);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        return std::pair(kitPrintedScalar(run.out, "yre"), kitPrintedScalar(run.out, "c12"));
    };
    const auto sor = asked("");
    const auto direct = asked("+ method ac.analysis=direct\n");
    EXPECT_NEAR(sor.first, direct.first, 1e-6 * std::fabs(direct.first));
    EXPECT_NEAR(sor.second, direct.second, 1e-6 * std::fabs(direct.second));
}

} // namespace
