// The harness's deck runner on two small decks through the batch program:
// the values of the binary raw file, and the printed columns.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 5 V through 1k into a diode (is 1e-14, gmin 1e-12 in parallel):
// (5 - v) / 1k = is (e^(v/vt) - 1) + gmin v, with vt = 300.15 k/q =
// 25.8641864 mV, by Newton's method: v = 0.69286814 V, 4.3071319 mA.
TEST(KitDeck, RawFileValuesBeyondThePrintedDigits)
{
    const KitDeckRun run = kitRunDeck("diode\nv1 1 0 5\nr1 1 2 1k\nd1 2 0 dm\n.model dm d is=1e-14\n"
                                      ".op\n.dc v1 4 5 0.5\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* op = run.plot("Operating Point");
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(op->values("v(2)").size(), 1u);
    EXPECT_NEAR(op->values("v(2)")[0], 0.69286814, 2e-7);
    EXPECT_NEAR(op->values("i(v1)")[0], -4.3071319e-3, 2e-9);
    const KitRawPlot* dc = run.plot("DC transfer");
    ASSERT_NE(dc, nullptr);
    EXPECT_FALSE(dc->complex);
    EXPECT_EQ(dc->values("v(v-sweep)"), (std::vector<double> { 4.0, 4.5, 5.0 }));
    EXPECT_TRUE(dc->values("nothing").empty());
}

// 1 kohm into 1 nF from a step: v(2) = 1 - e^(-t / 1 us); the AC plot of
// the same circuit at 1/(2 pi RC) = 159.155 kHz is 1 / (1 + j).
TEST(KitDeck, PrintedColumnsAndComplexPlots)
{
    const std::string circuit = "rc\nv1 1 0 pulse(0 1 0 1n 1n 1 2) ac 1\nr1 1 2 1k\nc1 2 0 1n\n";
    const KitDeckRun printed = kitRunDeck(circuit + ".tran 0.1u 5u\n.print tran v(2)\n.end\n", false);
    ASSERT_EQ(printed.status, 0) << printed.err;
    const std::vector<double>& time = printed.printed.at("time");
    const std::vector<double>& v2 = printed.printed.at("v(2)");
    ASSERT_EQ(time.size(), v2.size());
    ASSERT_GT(time.size(), 40u);
    for (size_t k = 0; k < time.size(); k++)
        EXPECT_NEAR(v2[k], time[k] < 1e-9 ? v2[k] : 1.0 - std::exp(-(time[k] - 1e-9) / 1e-6), 2e-3) << time[k];
    const KitDeckRun raw = kitRunDeck(circuit + ".ac lin 1 159.1549k 159.1549k\n.end\n");
    ASSERT_EQ(raw.status, 0) << raw.err;
    const KitRawPlot* ac = raw.plot("AC");
    ASSERT_NE(ac, nullptr);
    ASSERT_TRUE(ac->complex);
    const std::complex<double> gain = ac->complexValues("v(2)").at(0);
    EXPECT_NEAR(gain.real(), 0.5, 1e-6);
    EXPECT_NEAR(gain.imag(), -0.5, 1e-6);
}

} // namespace
