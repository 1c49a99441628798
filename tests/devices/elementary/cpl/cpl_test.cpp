// Coupled lines on decks. Two lines of r = 10 ohm/m, l = 250 nH/m and
// c = 100 pF/m, 1 m long, uncoupled in L and C: z0 = sqrt(l/c) = 50 ohm
// and the delay len * sqrt(l c) = 5 ns per line. In DC each line is its
// resistance r * len = 10 ohm; the off-diagonal resistance 0 is raised to
// 1e-4. The setup refuses inconsistent dimensions and vectors and ends
// with a failing code on characterisation failures; AC, noise and
// pole-zero analyses refuse the lines.
#include "devices/elementary/cpl/cpl_defs.h"

#include "circuit/util/memory.h"
#include "devices/elementary/line_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const char* const MODEL = ".model cm cpl r=10 0 10 l=250n 0 250n c=100p 0 100p g=0 0 0\n";

std::string pairDeck(const std::string& sources, const std::string& analysis, const char* model = MODEL,
                     const char* line = "P1 1 2 0 3 4 0 cm len=1")
{
    return "coupled\n" + sources + line + "\n" + model + analysis + "\n.end\n";
}

TEST(CplDeck, DcIsTheSeriesResistanceOfEachLine)
{
    DECK_RUN_REQUIRE("CplLines", "Resistor", "Vsource");
    // 1 V over 10 + 10 ohm gives 0.5 V; 2 V over 10 + 40 ohm gives 1.6 V.
    DeckRun deck(pairDeck("V1 1 0 1\nV2 2 0 2\nRL1 3 0 10\nRL2 4 0 40\n", ".op"));
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    const RecordedPlot* plot = deck.plots().at(0);
    EXPECT_NEAR(DeckRun::column(plot, "3")[0], 0.5, 0.5e-3);
    EXPECT_NEAR(DeckRun::column(plot, "4")[0], 1.6, 1.6e-3);

    // The model's resistance vector shows the raised off-diagonal value.
    auto* here = reinterpret_cast<CplInstance*>(deck.instance("p1"));
    ASSERT_NE(here, nullptr);
    ParamValue value {};
    ASSERT_EQ(CPLmodelAsk(deck.circuit, here->header.model, CPL_MOD_R, &value), ERR_OK);
    ASSERT_EQ(value.v.numValue, 3);
    EXPECT_EQ(value.v.vec.rVec[0], 10.0);
    EXPECT_EQ(value.v.vec.rVec[1], 1e-4);
    EXPECT_EQ(value.v.vec.rVec[2], 10.0);
    // Both modes travel at 1/sqrt(l c): 5 ns.
    for (int m = 0; m < 2; m++)
        EXPECT_NEAR(here->accepted->delay[m], 5000.0, 5.0) << m;
}

// A 1 V step behind a matched 50 ohm source into line 1, both lines
// terminated in 50 ohm at both ends.
std::string stepDeck(const char* line = "P1 1 2 0 3 4 0 cm len=1", const char* analysis = ".tran 5p 12n 0 5p")
{
    return pairDeck("V1 5 0 pulse(0 1 0.1n 10p 10p 5u 10u)\nRs 5 1 50\nR2 2 0 50\nRL1 3 0 50\nRL2 4 0 50\n",
                    analysis, MODEL, line);
}

// The first time a column reaches a level.
double crossing(const RecordedPlot* plot, const std::string& name, double level)
{
    std::vector<double> v = DeckRun::column(plot, name);
    const std::vector<double>& t = plot->references;
    for (size_t i = 1; i < v.size(); i++) {
        if (v[i - 1] < level && v[i] >= level)
            return t[i - 1] + (level - v[i - 1]) / (v[i] - v[i - 1]) * (t[i] - t[i - 1]);
    }
    return NAN;
}

TEST(CplDeck, AStepArrivesAfterLenTimesSqrtLC)
{
    DECK_RUN_REQUIRE("CplLines", "Resistor", "Vsource");
    DeckRun deck(stepDeck());
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    const RecordedPlot* plot = linePlot(deck, "time");
    ASSERT_NE(plot, nullptr);
    // The source sees z0 = 50 ohm at once: 0.5 V at the input end.
    EXPECT_NEAR(lineValueAt(plot, "1", 1e-9), 0.5, 5e-3);
    // The far end is quiet until the step has travelled 5 ns ...
    double low = 0, high = 0;
    lineRange(plot, "3", 0, 5.0e-9, &low, &high);
    EXPECT_NEAR(high, 0.0, 1e-3);
    // ... and then carries about 0.5 e^(-r len / 2 z0) = 0.452 V, settling
    // towards the divider 50 / (50 + 10 + 50) = 0.4545 V.
    EXPECT_NEAR(lineValueAt(plot, "3", 8e-9), 0.4545, 0.01);
    EXPECT_NEAR(lineValueAt(plot, "3", 11.9e-9), 0.4545, 0.01);
    // Half the step arrives 5 ns after the source's half-way point
    // (0.105 ns), within 1 %.
    double arrival = crossing(plot, "3", 0.226);
    EXPECT_NEAR(arrival - 0.105e-9, 5e-9, 0.05e-9) << arrival;
    // The quiet line stays quiet: the coupling is only the raised 1e-4.
    lineRange(plot, "4", 0, 12e-9, &low, &high);
    EXPECT_LT(std::fmax(std::fabs(low), std::fabs(high)), 1e-3);
    lineRange(plot, "2", 0, 12e-9, &low, &high);
    EXPECT_LT(std::fmax(std::fabs(low), std::fabs(high)), 1e-3);
}

TEST(CplDeck, DelaysShorterThanTheStepLowerTheMaximumStep)
{
    DECK_RUN_REQUIRE("CplLines", "Resistor", "Vsource");
    // 1 cm: 50 ps, against steps of up to 1 ns.
    DeckRun deck(stepDeck("P1 1 2 0 3 4 0 cm len=0.01", ".tran 1n 10n 0 1n"));
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    EXPECT_NE(deck.err.find("your time step\twas too large for CPL tau.\n"), std::string::npos) << deck.err;
    EXPECT_NE(deck.err.find("tmax is now set to\t4.5"), std::string::npos) << deck.err;
    EXPECT_NEAR(deck.circuit->maxStep, 0.9 * 50e-12, 0.5e-12);
    // The short line is nearly a wire: 50 / (50 + 0.1 + 50).
    const RecordedPlot* plot = linePlot(deck, "time");
    ASSERT_NE(plot, nullptr);
    EXPECT_NEAR(lineValueAt(plot, "3", 9e-9), 0.4995, 0.005);
}

TEST(CplDeck, SetupRefusals)
{
    DECK_RUN_REQUIRE("CplLines", "Resistor", "Vsource");
    struct Case {
        const char* what;
        std::string deck;
        ErrorCode code;
        const char* text;  // in the messages or on the standard error
    };
    std::string nine = "P1";
    for (int i = 1; i <= 9; i++)
        nine += " a" + std::to_string(i);
    nine += " 0";
    for (int i = 1; i <= 9; i++)
        nine += " b" + std::to_string(i);
    nine += " 0 cm len=1";
    const Case cases[] = {
        { "more lines than a history entry holds", pairDeck("V1 a1 0 1\n", ".op", MODEL, nine.c_str()),
          ERR_BAD_VALUE, "p1: 9 coupled lines given, at most 8 are supported" },
        { "a model vector of the wrong length",
          pairDeck("V1 1 0 1\n", ".op", ".model cm cpl r=10 10 l=250n 0 250n c=100p 0 100p g=0 0 0\n"),
          ERR_BAD_VALUE, "model cm: r has 2 values, 2 lines need 3" },
        { "a missing conductance", pairDeck("V1 1 0 1\n", ".op", ".model cm cpl r=10 0 10 l=250n 0 250n c=100p 0 100p\n"),
          ERR_NO_PARAM, "model cm: lossy line parallel conductance not given" },
        { "no length anywhere", pairDeck("V1 1 0 1\n", ".op", MODEL, "P1 1 2 0 3 4 0 cm"), ERR_NO_PARAM,
          "model cm: lossy line length must be given" },
        { "a capacitance matrix that is not positive definite",
          pairDeck("V1 1 0 1\n", ".op", ".model cm cpl r=10 0 10 l=250n 0 250n c=100p 200p 100p g=0 0 0\n"),
          ERR_BAD_VALUE, "(Error) The capacitance matrix of the multiconductor system is not positive definite." },
        { "a negative inductance", pairDeck("V1 1 0 1\n", ".op", ".model cm cpl r=10 0 10 l=-250n 0 -250n c=100p 0 100p g=0 0 0\n"),
          ERR_BAD_VALUE, "A mode frequency is not positive.  Abort!" },
        { "zero length", pairDeck("V1 1 0 1\n", ".op", MODEL, "P1 1 2 0 3 4 0 cm len=0"), ERR_BAD_VALUE,
          "(Error) in routine POLINT\n...now exiting to system ...\n" },
    };
    for (const Case& c : cases) {
        DeckRun deck(c.deck);
        ASSERT_EQ(deck.status, 0) << c.what;
        EXPECT_EQ(deck.run(), c.code) << c.what;
        std::string texts = deck.messages() + deck.err;
        EXPECT_NE(texts.find(c.text), std::string::npos) << c.what << ": " << texts;
    }
}

TEST(CplDeck, SmallSignalAndPoleZeroAnalysesAreRefused)
{
    DECK_RUN_REQUIRE("CplLines", "Resistor", "Vsource");
    struct Case {
        const char* analysis;
        ErrorCode code;
        const char* text;
    };
    const Case cases[] = {
        { ".ac lin 3 1meg 10meg", ERR_UNSUPPORTED, "not supported in AC, noise or distortion analysis" },
        { ".noise v(3) v1 lin 3 1meg 10meg", ERR_UNSUPPORTED, "not supported in AC, noise or distortion analysis" },
        { ".disto lin 3 1meg 10meg", ERR_UNSUPPORTED, "not supported in AC, noise or distortion analysis" },
        { ".pz 1 0 3 0 vol pol", ERR_PZ_LINES, "Transmission lines not supported" },
    };
    for (const Case& c : cases) {
        DeckRun deck(pairDeck("V1 1 0 dc 0 ac 1\nRL1 3 0 50\nRL2 4 0 50\nR2 2 0 50\n", c.analysis));
        ASSERT_EQ(deck.status, 0) << c.analysis;
        EXPECT_EQ(deck.run(), c.code) << c.analysis << deck.messages();
        std::string texts = deck.messages() + deck.err + (pendingErrorMessage ? pendingErrorMessage : "");
        EXPECT_NE(texts.find(c.text), std::string::npos) << c.analysis << ": " << texts;
        // No frequency point was written.
        for (const RecordedPlot* plot : deck.plots()) {
            if (plot->refName == "frequency") {
                EXPECT_TRUE(plot->points.empty()) << c.analysis;
            }
        }
    }
}

} // namespace

namespace {

// Long after the reflections have died away the lines are their series
// resistances: 1 V over 50 + 10 + 50 ohm puts 0.4545 V on the far end;
// nothing in the fitted responses may grow on the way.
TEST(CplDeck, ALongRunSettlesOnTheDivider)
{
    DECK_RUN_REQUIRE("CplLines", "Resistor", "Vsource");
    DeckRun deck(stepDeck("P1 1 2 0 3 4 0 cm len=1", ".tran 1n 2u 0 1n"));
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    const RecordedPlot* plot = linePlot(deck, "time");
    ASSERT_NE(plot, nullptr);
    double low = 0, high = 0;
    expectLevel(plot, "3", 1e-6, 2e-6, 0.4545, 0.0045);
    lineRange(plot, "4", 0, 2e-6, &low, &high);
    EXPECT_LT(std::fmax(std::fabs(low), std::fabs(high)), 1e-3);
}

} // namespace
