// The start of a transient run: the "Initial Transient Solution" table and
// the variables that hide it, a failed operating point, the breakpoints of
// the front end's stop requests and of the supply ramp, and a start time
// that holds the output back.
#include "circuit/tranan.h"

#include "circuit/util/numbers.h"
#include "deck_run.h"
#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const std::string divider = "divider\nv1 1 0 10\nr1 1 2 3k\nr2 2 0 1k\n.tran 10u 100u\n.end\n";

const RecordedPlot* tranPlot(const DeckRun& run)
{
    for (const RecordedPlot* plot : run.plots()) {
        if (plot->refName == "time")
            return plot;
    }
    return nullptr;
}

bool hasPointAt(const RecordedPlot* plot, double time)
{
    for (double t : plot->references) {
        if (double_close_ulps(100, t, time))
            return true;
    }
    return false;
}

// One row of the table: the name left-aligned in 30 columns, the value
// right-aligned in 15.
std::string tableRow(const std::string& name, const std::string& value)
{
    return name + std::string(30 - name.size(), ' ') + " " + std::string(15 - value.size(), ' ') + value + "\n";
}

} // namespace

TEST(TranStart, InitialTransientSolutionTable)
{
    // The 3k/1k divider at 10 V: V(2) = 2.5 V and 2.5 mA drawn from V1,
    // whose branch current runs from V+ through the source: -2.5e-3.
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    DeckRun deck(divider);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.err;
    std::string expected = "\nInitial Transient Solution\n"
                           "--------------------------\n\n"
        + tableRow("Node", "Voltage") + tableRow("----", "-------") + tableRow("1", "10") + tableRow("2", "2.5")
        + tableRow("v1#branch", "-0.0025") + "\n";
    EXPECT_NE(deck.out.find(expected), std::string::npos) << deck.out;
}

TEST(TranStart, InternalUnknownsAreLeftOutOfTheTable)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    DeckRun deck("internal\nv1 1 0 1\nr1 1 x#mid 1k\nr2 x#mid 0 1k\n.tran 10u 100u\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.err;
    ASSERT_NE(deck.out.find("Initial Transient Solution"), std::string::npos);
    EXPECT_EQ(deck.out.find("x#mid"), std::string::npos) << deck.out;
    EXPECT_NE(deck.out.find(tableRow("v1#branch", "-0.0005")), std::string::npos) << deck.out;
    // The unknown is still an output of the run.
    EXPECT_NEAR(DeckRun::column(tranPlot(deck), "x#mid").back(), 0.5, 1e-12);
}

class TranStartQuiet : public ::testing::TestWithParam<const char*> { };

TEST_P(TranStartQuiet, VariableHidesTheTable)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    int32_t on = 1;
    cp_vset(&on, GetParam(), CP_BOOL);
    DeckRun deck(divider);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.err;
    cp_remvar(GetParam());
    EXPECT_EQ(deck.out.find("Initial Transient Solution"), std::string::npos) << deck.out;
    ASSERT_NE(tranPlot(deck), nullptr);
    EXPECT_TRUE(tranPlot(deck)->ended);
}

INSTANTIATE_TEST_SUITE_P(TranStart, TranStartQuiet, ::testing::Values("noacct", "noinit"));

TEST(TranStart, FailedOperatingPointIsReported)
{
    // Two voltage sources in parallel: no operating point exists.
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    DeckRun deck("clash\nv1 1 0 1\nv2 1 0 2\nr1 1 0 1k\n.tran 10u 100u\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    ErrorCode error = deck.run();
    EXPECT_NE(error, ERR_OK);
    EXPECT_NE(error, ERR_PAUSE);
    size_t failed = deck.out.find("\nTransient solution failed -\n");
    ASSERT_NE(failed, std::string::npos) << deck.out;
    EXPECT_EQ(deck.out.find("Initial Transient Solution"), std::string::npos);
    EXPECT_EQ(deck.out.back(), '\n');
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->points.empty());
    EXPECT_EQ(deck.circuit->statistics->transientIterations, 0);
}

TEST(TranStart, StopRequestsAtATimeBecomeBreakpoints)
{
    // "stop when time = 37u" (kind 4) lands a point at 37 us; entries of
    // another kind, another variable or a time that is not positive add
    // none. With zndebug the breakpoint is announced.
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    char timeName[] = "TIME";
    char otherName[] = "v(1)";
    db_record stopAtTime {};
    stopAtTime.dr_kind = 4;
    stopAtTime.dr_node = timeName;
    stopAtTime.dr_value2 = 37e-6;
    db_record otherVariable = stopAtTime;
    otherVariable.dr_node = otherName;
    otherVariable.dr_value2 = 53e-6;
    db_record notPositive = stopAtTime;
    notPositive.dr_value2 = -1;
    db_record trace = stopAtTime;
    trace.dr_kind = 2;
    trace.dr_value2 = 71e-6;
    stopAtTime.dr_next = &otherVariable;
    otherVariable.dr_next = &notPositive;
    notPositive.dr_next = &trace;
    db_list = &stopAtTime;
    int32_t on = 1;
    cp_vset(&on, "zndebug", CP_BOOL);

    DeckRun deck(divider);
    ErrorCode error = deck.run();
    db_list = nullptr;
    cp_remvar("zndebug");
    ASSERT_EQ(error, ERR_OK) << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(hasPointAt(plot, 37e-6));
    EXPECT_FALSE(hasPointAt(plot, 53e-6));
    EXPECT_FALSE(hasPointAt(plot, 71e-6));
    EXPECT_NE(deck.out.find("breakpoint set to time = 3.7e-05\n"), std::string::npos) << deck.out;
    EXPECT_EQ(deck.out.find("breakpoint set to time = 5.3e-05\n"), std::string::npos);
}

TEST(TranStart, RampTimeIsABreakpoint)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    DeckRun deck("ramp\n.options ramptime=23u\nv1 1 0 10\nr1 1 0 1k\n.tran 10u 100u\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.err;
    EXPECT_TRUE(hasPointAt(tranPlot(deck), 23e-6));
}

TEST(TranStart, StartTimeHoldsTheOutputBack)
{
    // tstart 0.5 ms: the run still starts at 0 (the RC charges as before)
    // but no point before 0.5 ms is output.
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Capacitor");
    const std::string rc = "rc\nv1 1 0 pulse(0 1 0 1n 1n 10m 20m)\nr1 1 2 1k\nc1 2 0 1u\n";
    double full = NAN;
    {
        DeckRun deck(rc + ".tran 10u 1m\n.end\n");
        ASSERT_EQ(deck.run(), ERR_OK);
        full = DeckRun::column(tranPlot(deck), "2").back();
    }
    DeckRun deck(rc + ".tran 10u 1m 0.5m\n.end\n");
    ASSERT_EQ(deck.run(), ERR_OK) << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    ASSERT_FALSE(plot->references.empty());
    EXPECT_GE(plot->references.front(), 0.5e-3);
    EXPECT_TRUE(double_close_ulps(100, plot->references.back(), 1e-3));
    EXPECT_NEAR(DeckRun::column(plot, "2").back(), full, 1e-6);
    EXPECT_NEAR(full, 1 - std::exp(-1.0), 0.002);
    EXPECT_TRUE(plot->ended);
}

TEST(TranStart, StatisticsCountTheTransientShare)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Capacitor");
    DeckRun deck("rc\nv1 1 0 pulse(0 1 0 1n 1n 10m 20m)\nr1 1 2 1k\nc1 2 0 1u\n.op\n.tran 10u 1m\n.end\n");
    ASSERT_EQ(deck.run(), ERR_OK) << deck.err;
    const CircuitStatistics* statistics = deck.circuit->statistics;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    // Every output point was accepted (the operating point included).
    EXPECT_EQ(statistics->acceptedPoints, static_cast<int>(plot->points.size()));
    // The transient iterations leave out those of the two operating
    // points, but count at least one per accepted step.
    EXPECT_GE(statistics->transientIterations, statistics->acceptedPoints - 1);
    EXPECT_LT(statistics->transientIterations, statistics->totalIterations);
    EXPECT_GE(statistics->timePointCount, statistics->acceptedPoints);
    EXPECT_GE(statistics->tranTime, 0.0);
}
