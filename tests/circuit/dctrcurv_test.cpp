// The DC transfer curve on decks built with the program's devices: the
// two-level sweep and its restored sources, the refused sweeps, the point
// counts at the ends of a range, temperature, resistor and current-source
// sweeps, and pause and resume.
#include "circuit/analysis_runs.h"

#include "deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Two independent loops: v(1) follows V1 and v(2) follows V2.
const std::string twoSources = "two sources\n"
                               "V1 1 0 5\n"
                               "R1 1 0 1k\n"
                               "V2 2 0 7\n"
                               "R2 2 0 1k\n";

std::string deckWith(const std::string& body, const std::string& card)
{
    return body + card + "\n.end\n";
}

void expectValues(const std::vector<double>& got, const std::vector<double>& want, double tolerance = 1e-9)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_NEAR(got[i], want[i], tolerance) << "point " << i;
}

TEST(DcTransferCurve, TwoLevelSweepRunsTheInnerLevelFirstAndRestoresBothSources)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck(deckWith(twoSources, ".dc v1 0 1 0.5 v2 0 2 1"));
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();

    ASSERT_EQ(deck.plots().size(), 1u);
    RecordedPlot* plot = deck.plots()[0];
    EXPECT_EQ(plot->analysisName, "DC transfer characteristic");
    EXPECT_EQ(plot->refName, "v-sweep");
    EXPECT_TRUE(plot->ended);
    expectValues(plot->references, { 0, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1 });
    expectValues(DeckRun::column(plot, "1"), { 0, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1 });
    expectValues(DeckRun::column(plot, "2"), { 0, 0, 0, 1, 1, 1, 2, 2, 2 });
    // 1 V across 1k: the source delivers 1 mA out of its + terminal.
    EXPECT_NEAR(DeckRun::column(plot, "v1#branch")[2], -1e-3, 1e-12);

    EXPECT_DOUBLE_EQ(deck.ask("v1", "dc"), 5.0);
    EXPECT_DOUBLE_EQ(deck.ask("v2", "dc"), 7.0);
}

struct RefusedSweep {
    const char* card;
    ErrorCode code;
    const char* message;
};

void PrintTo(const RefusedSweep& p, std::ostream* os)
{
    *os << p.card;
}

class DcRefusedSweep : public ::testing::TestWithParam<RefusedSweep> { };

// Nothing is swept, no plot is opened and the sources keep their values.
TEST_P(DcRefusedSweep, FailsBeforeTheFirstPoint)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck(deckWith(twoSources, GetParam().card));
    ASSERT_EQ(deck.status, 0);
    EXPECT_EQ(deck.run(), GetParam().code);
    EXPECT_NE(deck.messages().find(GetParam().message), std::string::npos) << deck.messages();
    EXPECT_TRUE(deck.plots().empty());
    EXPECT_DOUBLE_EQ(deck.ask("v1", "dc"), 5.0);
    EXPECT_DOUBLE_EQ(deck.ask("v2", "dc"), 7.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DcRefusedSweep,
    ::testing::Values(
        // an unknown name
        RefusedSweep { ".dc vx 0 1 0.1", ERR_NO_DEVICE, "Fatal error: DCtrCurv: source / resistor vx not in circuit" },
        // an unknown outer name leaves the inner source alone too
        RefusedSweep { ".dc v1 0 1 0.5 vx 0 1 1", ERR_NO_DEVICE, "source / resistor vx not in circuit" },
        // step 0 between different ends would never end
        RefusedSweep { ".dc v1 0 1 0", ERR_BAD_VALUE, "DCtrCurv: the step of v1 does not lead from start to stop" },
        // steps pointing away from the stop would give no point
        RefusedSweep { ".dc v1 0 1 -0.1", ERR_BAD_VALUE, "the step of v1 does not lead" },
        RefusedSweep { ".dc v1 1 0 0.1", ERR_BAD_VALUE, "the step of v1 does not lead" },
        RefusedSweep { ".dc v1 0 1 0.5 v2 0 2 -1", ERR_BAD_VALUE, "the step of v2 does not lead" },
        RefusedSweep { ".dc v1 0 1 0.5 v2 0 2 0", ERR_BAD_VALUE, "the step of v2 does not lead" }));

struct SweepRange {
    const char* card;
    std::vector<double> references;
};

void PrintTo(const SweepRange& p, std::ostream* os)
{
    *os << p.card;
}

class DcSweepRange : public ::testing::TestWithParam<SweepRange> { };

TEST_P(DcSweepRange, GivesOnePointPerValueUpToTheStop)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck(deckWith(twoSources, GetParam().card));
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    expectValues(deck.plots()[0]->references, GetParam().references, 1e-12);
    // v(1) is the swept value itself.
    expectValues(DeckRun::column(deck.plots()[0], "1"), GetParam().references, 1e-9);
    EXPECT_DOUBLE_EQ(deck.ask("v1", "dc"), 5.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DcSweepRange,
    ::testing::Values(
        // ten steps of 0.1 accumulate to just under 1: still the 11th point
        SweepRange { ".dc v1 0 1 0.1", { 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0 } },
        // a negative step sweeps downwards
        SweepRange { ".dc v1 1 0 -0.25", { 1, 0.75, 0.5, 0.25, 0 } },
        // start = stop: one point, whatever the step
        SweepRange { ".dc v1 1 1 0", { 1 } }, SweepRange { ".dc v1 1 1 0.5", { 1 } },
        // a single-point inner level under a three-point outer level
        SweepRange { ".dc v1 1 1 0 v2 0 2 1", { 1, 1, 1 } }));

// R1 has tc1 = 0.01 per kelvin against 27 C: at T its resistance is
// 1k * (1 + 0.01 (T - 27)), so the source current is -1 V / that.
TEST(DcTransferCurve, TemperatureSweepReachesTheDevicesAndIsRestored)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck("temperature\nV1 1 0 1\nR1 1 0 1k tc1=0.01\n.dc temp 0 50 25\n.end\n");
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    RecordedPlot* plot = deck.plots()[0];
    EXPECT_EQ(plot->refName, "temp-sweep");
    expectValues(plot->references, { 0, 25, 50 }, 1e-12);
    expectValues(DeckRun::column(plot, "v1#branch"), { -1 / 730.0, -1 / 980.0, -1 / 1230.0 }, 1e-12);
    EXPECT_DOUBLE_EQ(deck.circuit->temp, 300.15);
    // The temperature pass ran again at 27 C.
    EXPECT_NEAR(deck.ask("r1", "temp"), 27.0, 1e-9);
}

// Every run copies the task's temperature into the circuit: the resumed
// sweep still continues from the temperature it paused at.
TEST(DcTransferCurve, ResumedTemperatureSweepContinuesAtItsTemperature)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck("temperature\nV1 1 0 1\nR1 1 0 1k tc1=0.01\n.dc temp 0 50 25\n.end\n");
    deck.recorder()->stopAnswers = { 1 };
    ASSERT_EQ(deck.run(), ERR_PAUSE);
    ASSERT_EQ(deck.run(0), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    RecordedPlot* plot = deck.plots()[0];
    expectValues(plot->references, { 0, 25, 50 }, 1e-12);
    expectValues(DeckRun::column(plot, "v1#branch"), { -1 / 730.0, -1 / 980.0, -1 / 1230.0 }, 1e-12);
    EXPECT_DOUBLE_EQ(deck.circuit->temp, 300.15);
}

// With two kinds the scale is named after the inner one.
TEST(DcTransferCurve, ScaleIsNamedAfterTheInnerLevel)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck(deckWith(twoSources, ".dc temp 0 50 50 v1 0 1 1"));
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    EXPECT_EQ(deck.plots()[0]->refName, "temp-sweep");
    expectValues(DeckRun::column(deck.plots()[0], "1"), { 0, 0, 1, 1 });
}

// R2 of 2k per unit with m = 2 is 1k, 2k, 3k in the divider with R1 = 1k:
// v(2) = R / (1k + R). The multiplier survives the restore: R2 asks 1k
// before and after, and a later operating point sees 1k again.
TEST(DcTransferCurve, ResistorSweepChangesTheConductanceAndRestoresTheResistance)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck("divider\nV1 1 0 1\nR1 1 2 1k\nR2 2 0 2k m=2\n.dc r2 2k 6k 2k\n.op\n.end\n");
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    double before = deck.ask("r2", "resistance");
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 2u);
    // The DC job (type 2) runs before the OP job (type 3).
    RecordedPlot* sweep = deck.plots()[0];
    EXPECT_EQ(sweep->refName, "res-sweep");
    expectValues(sweep->references, { 2e3, 4e3, 6e3 }, 1e-9);
    expectValues(DeckRun::column(sweep, "2"), { 0.5, 2.0 / 3.0, 0.75 });
    EXPECT_DOUBLE_EQ(deck.ask("r2", "resistance"), before);
    EXPECT_NEAR(DeckRun::column(deck.plots()[1], "2")[0], 0.5, 1e-9);
}

// A source without a DC value is swept and then solved at its operating
// point: once the sweep is done it is again a source without a DC value,
// so the operating point takes its waveform at time 0, 0.5 + 1 sin(0) =
// 0.5 V (the sweep's values were 0, 1 and 2 V, the restored dc 0).
TEST(DcTransferCurve, ASourceGetsBackItsGivenFlagWithItsValue)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource", "Isource");
    DeckRun deck("restore\nV1 1 0 sin(0.5 1 1k)\nR1 1 0 1k\nV2 2 0 dc 3\nR2 2 0 1k\nI1 0 3 sin(1m 1m 1k)\n"
                 "R3 3 0 1k\n.dc v1 0 2 1 i1 0 1m 1m\n.op\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 2u);
    expectValues(DeckRun::column(deck.plots()[0], "1"), { 0, 1, 2, 0, 1, 2 });
    expectValues(DeckRun::column(deck.plots()[0], "3"), { 0, 0, 0, 1, 1, 1 });
    const RecordedPlot* op = deck.plots()[1];
    EXPECT_NEAR(DeckRun::column(op, "1")[0], 0.5, 1e-9);
    EXPECT_NEAR(DeckRun::column(op, "2")[0], 3.0, 1e-9);
    EXPECT_NEAR(DeckRun::column(op, "3")[0], 1.0, 1e-9) << "the current source's waveform at time 0, 1 mA";
    EXPECT_DOUBLE_EQ(deck.ask("v1", "dc"), 0.0);
    EXPECT_DOUBLE_EQ(deck.ask("i1", "dc"), 0.0);
}

// I1 drives its current from node 0 through itself into node 1.
TEST(DcTransferCurve, CurrentSourceSweep)
{
    DECK_RUN_REQUIRE("Resistor", "Isource");
    DeckRun deck("current\nI1 0 1 3m\nR1 1 0 1k\n.dc i1 0 2m 1m\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    EXPECT_EQ(deck.plots()[0]->refName, "i-sweep");
    expectValues(DeckRun::column(deck.plots()[0], "1"), { 0, 1, 2 });
    EXPECT_DOUBLE_EQ(deck.ask("i1", "dc"), 3e-3);
}

struct PausePoint {
    std::vector<int> answers; // stopRequested answers of the first run
    int pointsBeforePause;
    int resumeLevel;
};

void PrintTo(const PausePoint& p, std::ostream* os)
{
    *os << "pause after " << p.pointsBeforePause << " points";
}

class DcPause : public ::testing::TestWithParam<PausePoint> { };

// The pause keeps the plot; the run without reset re-opens it and
// completes the same nine points.
TEST_P(DcPause, ResumeCompletesTheSweepInTheSamePlot)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck(deckWith(twoSources, ".dc v1 0 1 0.5 v2 0 2 1"));
    deck.recorder()->stopAnswers = GetParam().answers;
    ASSERT_EQ(deck.run(), ERR_PAUSE);
    ASSERT_EQ(deck.plots().size(), 1u);
    RecordedPlot* plot = deck.plots()[0];
    EXPECT_EQ(static_cast<int>(plot->points.size()), GetParam().pointsBeforePause);
    EXPECT_FALSE(plot->ended);
    EXPECT_EQ(reinterpret_cast<DcJob*>(deck.job(ANALYSIS_DC))->resumeLevel, GetParam().resumeLevel);

    ASSERT_EQ(deck.run(0), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 1u);
    EXPECT_EQ(plot->reopenCount, 1);
    EXPECT_TRUE(plot->ended);
    expectValues(plot->references, { 0, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1 });
    expectValues(DeckRun::column(plot, "2"), { 0, 0, 0, 1, 1, 1, 2, 2, 2 });
    EXPECT_DOUBLE_EQ(deck.ask("v1", "dc"), 5.0);
    EXPECT_DOUBLE_EQ(deck.ask("v2", "dc"), 7.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DcPause,
    ::testing::Values(
        // after the third point, inside the first pass of the inner level
        PausePoint { { 0, 0, 1 }, 3, 0 },
        // after the outer level moved on (the fourth poll follows its advance)
        PausePoint { { 0, 0, 0, 1 }, 3, 1 }));

// A fresh run of a paused sweep starts over, and still restores the
// values the sources had before the first run.
TEST(DcTransferCurve, FreshRunAfterAPauseStartsOverAndRestoresTheOriginalValues)
{
    DECK_RUN_REQUIRE("Resistor", "Vsource");
    DeckRun deck(deckWith(twoSources, ".dc v1 0 1 0.5 v2 0 2 1"));
    deck.recorder()->stopAnswers = { 0, 0, 0, 0, 1 };
    ASSERT_EQ(deck.run(), ERR_PAUSE);
    ASSERT_EQ(deck.run(1), ERR_OK) << deck.messages();
    ASSERT_EQ(deck.plots().size(), 2u);
    EXPECT_EQ(deck.plots()[1]->points.size(), 9u);
    EXPECT_EQ(deck.plots()[1]->references.front(), 0.0);
    EXPECT_DOUBLE_EQ(deck.ask("v1", "dc"), 5.0);
    EXPECT_DOUBLE_EQ(deck.ask("v2", "dc"), 7.0);
}

} // namespace
