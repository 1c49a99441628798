// The simple lossy line on decks (the lossless Y line's delay and
// reflection are in line_kinds_test.cpp with the other kinds'): a lossy
// line delivers the step attenuated by exp(-r len/(2 Z0)) after its delay
// and settles to its series-resistance divider; DC is r*len; a delay below
// the step lowers the maximum step; times beyond 2^31 ps keep working;
// the setup refuses missing model values and a zero length with a failing
// code; the small-signal analyses refuse the line (pole-zero refuses it
// as it does every line kind).
#include "devices/elementary/txl/txl_defs.h"

#include "devices/elementary/line_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(TxlDeck, LossyLineAttenuatesAfterTheDelayAndSettlesToItsDivider)
{
    DECK_RUN_REQUIRE("TransLine", "Resistor", "Vsource");
    // l = 250n, c = 100p: Z0 = 50 ohm, td = sqrt(l c) * 1 m = 5 ns.
    // r = 50 ohm/m: r len = 50 ohm, r len/(2 Z0) = 0.5, beta = r/l = 2e8/s.
    DeckRun deck("lossy\nV1 1 0 pulse(0 1 0.1n 10p 10p 1 2)\nRs 1 2 50\nY1 2 0 3 0 ym\nRL 3 0 50\n"
                 ".model ym txl r=50 l=250n g=0 c=100p length=1\n.tran 20p 400n 0 0.2n\n.end\n");
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    const RecordedPlot* plot = linePlot(deck, "time");
    ASSERT_NE(plot, nullptr);
    // The near end first sees Z0, then the input impedance of the lossy
    // line rises as Z0 (1 + beta t/2): 0.2 ns after the edge Z = 51 ohm,
    // 51/101 = 0.50495.
    EXPECT_NEAR(lineValueAt(plot, "2", 0.11e-9), 0.5, 1e-3);
    EXPECT_NEAR(lineValueAt(plot, "2", 0.31e-9), 51.0 / 101.0, 5e-4);
    // Nothing reaches the far end before 0.1 ns + 5 ns.
    double low = 0, high = 0;
    lineRange(plot, "3", 0, 5.09e-9, &low, &high);
    EXPECT_NEAR(high, 0.0, 1e-3);
    EXPECT_NEAR(low, 0.0, 1e-3);
    // The wave front arrives attenuated by exp(-0.5): 0.5 * 0.6065 = 0.303.
    EXPECT_NEAR(lineValueAt(plot, "3", 5.3e-9), 0.5 * std::exp(-0.5), 5e-3);
    // After four delays the line is its 50 ohm series resistance: 50/150
    // at the load, 100/150 at the near end.
    EXPECT_NEAR(lineValueAt(plot, "3", 20e-9), 50.0 / 150.0, 3e-3);
    EXPECT_NEAR(lineValueAt(plot, "2", 20e-9), 100.0 / 150.0, 3e-3);
    // The three-pole fits do not follow the sqrt(s) bend of a line without
    // g at low frequencies: the fitted line's own DC resistance is
    // (td - P'(0))/Y'(0), some 17 % above r len, and the late waveform
    // slowly settles to that divider (50/(50 + 58.7) at the load) instead.
    EXPECT_NEAR(DeckRun::column(plot, "3").back(), 50.0 / 150.0, 0.025);
    EXPECT_NEAR(DeckRun::column(plot, "2").back(), 100.0 / 150.0, 0.025);
    // The line's end currents nearly balance as it settles (the slowest
    // fitted pole is about 116 ns).
    double i1 = DeckRun::column(plot, "y1#branch1").back();
    double i2 = DeckRun::column(plot, "y1#branch2").back();
    EXPECT_NEAR(i1 + i2, 0.0, 1e-4);
    EXPECT_NEAR(i1, (1.0 - DeckRun::column(plot, "2").back()) / 50.0, 1e-5);
}

TEST(TxlDeck, DcIsTheSeriesResistanceOfTheWholeLine)
{
    DECK_RUN_REQUIRE("TransLine", "Resistor", "Vsource");
    struct Case {
        const char* model;
        const char* card;
        const char* load;
        double v2;
    };
    // r len into RL from 1 V: RL/(r len + RL).
    for (Case c : { Case { ".model m txl r=50 l=250n g=0 c=100p length=2", "Y1 1 0 2 0 m", "100", 0.5 },
                    Case { ".model m txl r=50 l=250n g=0 c=100p length=2", "Y1 1 0 2 0 m len=1", "50", 0.5 },
                    Case { ".model m txl r=50 l=250n g=1m c=100p length=1", "Y1 1 0 2 0 m", "150", 0.75 },
                    // A lossless line is a short.
                    Case { ".model m txl r=0 l=250n g=0 c=100p length=1", "Y1 1 0 2 0 m", "1", 1.0 } }) {
        DeckRun deck(std::string("dc\nV1 1 0 1\n") + c.card + "\nRL 2 0 " + c.load + "\n" + c.model + "\n.op\n.end\n");
        ASSERT_EQ(deck.status, 0);
        ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
        EXPECT_NEAR(DeckRun::column(deck.plots().at(0), "2")[0], c.v2, 1e-6) << c.model << " " << c.card;
    }
}

TEST(TxlDeck, DelayBelowTheStepLowersTheMaximumStep)
{
    DECK_RUN_REQUIRE("TransLine", "Resistor", "Vsource");
    // 1 mm of the lossy line: td = 5 ps, far below the 1 ns print step.
    DeckRun deck("short\nV1 1 0 pulse(0 1 0 100p 100p 1 2)\nRs 1 2 50\nY1 2 0 3 0 ym\nRL 3 0 50\n"
                 ".model ym txl r=50 l=250n g=0 c=100p length=1m\n.tran 1n 2n\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    EXPECT_NE(deck.err.find("your time step is too large for TXL tau.\n"), std::string::npos) << deck.err;
    EXPECT_NE(deck.err.find("tmax is now set to\t4.500000e-12.\n"), std::string::npos) << deck.err;
    EXPECT_NEAR(deck.circuit->maxStep, 0.9 * 5e-12, 1e-18);
    // The short line is a 50 mohm resistor between matched ends: 0.5 V.
    const RecordedPlot* plot = linePlot(deck, "time");
    ASSERT_NE(plot, nullptr);
    EXPECT_NEAR(DeckRun::column(plot, "3").back(), 50.0 / 100.05, 2e-3);
}

TEST(TxlDeck, TimesBeyondTwoToTheThirtyOnePicosecondsKeepTheDelay)
{
    DECK_RUN_REQUIRE("TransLine", "Resistor", "Vsource");
    // l = 50u, c = 20n per metre: Z0 = 50 ohm, td = 1 us. The step comes
    // at 2.5 ms, past 2147483647 ps.
    DeckRun deck("late\nV1 1 0 pulse(0 1 2.5m 1u 1u 1 2)\nRs 1 2 50\nY1 2 0 3 0 ym\nRL 3 0 50\n"
                 ".model ym txl r=0 l=50u g=0 c=20n length=1\n.tran 1u 2.51m 2.49m 0.5u\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    const RecordedPlot* plot = linePlot(deck, "time");
    ASSERT_NE(plot, nullptr);
    double low = 0, high = 0;
    lineRange(plot, "3", 2.49e-3, 2.5009e-3, &low, &high);
    EXPECT_NEAR(high, 0.0, 1e-3);
    EXPECT_NEAR(low, 0.0, 1e-3);
    expectLevel(plot, "3", 2.5025e-3, 2.51e-3, 0.5, 5e-3);
}

TEST(TxlDeck, SetupRefusesMissingValuesAndZeroLength)
{
    DECK_RUN_REQUIRE("TransLine", "Resistor", "Vsource");
    struct Case {
        const char* model;
        const char* card;
        ErrorCode code;
        const char* text;  // in the messages, or on the standard error
    };
    for (Case c : {
             Case { ".model m txl l=250n g=0 c=100p length=1", "Y1 1 0 2 0 m", ERR_NO_PARAM,
                    "Fatal error: model m: lossy line series resistance not given" },
             Case { ".model m txl r=5 l=250n c=100p length=1", "Y1 1 0 2 0 m", ERR_NO_PARAM,
                    "Fatal error: model m: lossy line parallel conductance not given" },
             Case { ".model m txl r=5 g=0 c=100p length=1", "Y1 1 0 2 0 m", ERR_NO_PARAM,
                    "Fatal error: model m: lossy line series inductance not given" },
             Case { ".model m txl r=5 l=250n g=0 length=1", "Y1 1 0 2 0 m", ERR_NO_PARAM,
                    "Fatal error: model m: lossy line parallel capacitance not given" },
             // The model's length is needed even when the card gives one.
             Case { ".model m txl r=5 l=250n g=0 c=100p", "Y1 1 0 2 0 m len=1", ERR_NO_PARAM,
                    "Fatal error: model m: lossy line length must be given" },
             Case { ".model m txl r=5 l=250n g=0 c=100p length=1", "Y1 1 0 2 0 m len=0", ERR_BAD_VALUE,
                    "(Error) transmission line of zero length\n" },
         }) {
        DeckRun deck(std::string("bad\nV1 1 0 1\n") + c.card + "\nRL 2 0 1\n" + c.model + "\n.op\n.end\n");
        ASSERT_EQ(deck.status, 0);
        EXPECT_EQ(deck.run(), c.code) << c.model;
        EXPECT_EQ(CKTsetupErrorFlag, 1) << c.model;
        EXPECT_NE((deck.messages() + deck.err).find(c.text), std::string::npos) << deck.messages() << deck.err;
        EXPECT_TRUE(deck.plots().empty()) << "no analysis ran";
    }
}

TEST(TxlDeck, SmallSignalAnalysesRefuseTheLine)
{
    DECK_RUN_REQUIRE("TransLine", "Resistor", "Vsource");
    struct Case {
        const char* analysis;
        ErrorCode code;
        const char* text;
    };
    const char* refusal = "Simple lossy transmission line y1: not supported in AC, noise or distortion analysis";
    for (Case c : { Case { ".ac lin 2 1meg 2meg", ERR_UNSUPPORTED, refusal },
                    Case { ".noise v(3) v1 lin 2 1meg 2meg", ERR_UNSUPPORTED, refusal },
                    Case { ".disto lin 2 1meg 2meg", ERR_UNSUPPORTED, refusal } }) {
        DeckRun deck(std::string("ss\nV1 1 0 dc 0 ac 1 distof1 0.1\nRs 1 2 50\nY1 2 0 3 0 ym\nRL 3 0 50\n"
                                 ".model ym txl r=5 l=250n g=0 c=100p length=1\n") +
                     c.analysis + "\n.end\n");
        ASSERT_EQ(deck.status, 0);
        EXPECT_EQ(deck.run(), c.code) << c.analysis;
        std::string texts = deck.messages() + (pendingErrorMessage ? pendingErrorMessage : "");
        EXPECT_NE(texts.find(c.text), std::string::npos) << c.analysis << ": " << texts;
        // No point of the refused analysis was written.
        for (const RecordedPlot* plot : deck.plots()) {
            if (plot->refName == "frequency") {
                EXPECT_TRUE(plot->points.empty()) << c.analysis;
            }
        }
    }
}

} // namespace
