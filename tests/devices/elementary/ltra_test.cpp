// The lossy line (an LC line behaving as the lossless line of the same Z0
// and td, matched, mismatched and in AC, and the refusals of its setup and
// of pole-zero are in line_kinds_test.cpp with the other kinds): RC and
// RLC lines settle to their DC resistance, DC is r*len, the RG type is its
// DC solution in AC, compaction keeps a ramp exact, and the numerical
// helpers match tabulated values.
#include "devices/elementary/ltra/ltra_defs.h"

#include "line_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

namespace {

TEST(LtraDeck, DcIsTheSeriesResistanceOfTheWholeLine)
{
    DECK_RUN_REQUIRE("LTRA", "Resistor", "Vsource");
    struct Case {
        const char* model;
        const char* load;
        double v2;
    };
    // RC: len * r = 2 * 100 = 200 ohm into 200 ohm. RLC: 10 * 1 = 10 ohm
    // into 10 ohm.
    for (Case c : { Case { ".model m ltra r=100 c=1p len=2", "200", 0.5 },
                    Case { ".model m ltra r=1 l=1u c=1p len=10", "10", 0.5 },
                    Case { ".model m ltra r=1 l=1u c=1p len=10", "30", 0.75 } }) {
        DeckRun deck(std::string("dc\nV1 1 0 1\nO1 1 0 2 0 m\nRL 2 0 ") + c.load + "\n" + c.model + "\n.op\n.end\n");
        ASSERT_EQ(deck.status, 0);
        ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
        EXPECT_NEAR(DeckRun::column(deck.plots().at(0), "2")[0], c.v2, 1e-9) << c.model;
    }
}

TEST(LtraDeck, RcLineSettlesToItsDcDivider)
{
    DECK_RUN_REQUIRE("LTRA", "Resistor", "Vsource");
    // R = 200 ohm, C = 2 pF along the line: settled well within 20 ns.
    DeckRun deck("rc\nV1 1 0 pulse(0 1 0 10p 10p 1 2)\nO1 1 0 2 0 rcl\nRL 2 0 200\n"
                 ".model rcl ltra r=100 c=1p len=2\n.tran 20p 20n\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    const RecordedPlot* plot = linePlot(deck, "time");
    ASSERT_NE(plot, nullptr);
    EXPECT_NEAR(DeckRun::column(plot, "2").back(), 0.5, 5e-3);
    // Charging a distributed capacitance: the far end starts at 0.
    EXPECT_NEAR(lineValueAt(plot, "2", 5e-12), 0.0, 1e-2);
}

TEST(LtraDeck, RlcLineSettlesToItsDcDivider)
{
    DECK_RUN_REQUIRE("LTRA", "Resistor", "Vsource");
    // r*len = 5 ohm in series with 50 + 50: 50/105 at the load.
    DeckRun deck("rlc\nV1 1 0 pulse(0 1 0.1n 10p 10p 1 2)\nRs 1 2 50\nO1 2 0 3 0 rlc\nRL 3 0 50\n"
                 ".model rlc ltra r=5 l=50n c=20p len=1\n.tran 10p 30n\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    const RecordedPlot* plot = linePlot(deck, "time");
    ASSERT_NE(plot, nullptr);
    EXPECT_NEAR(DeckRun::column(plot, "3").back(), 50.0 / 105.0, 5e-3);
    double low = 0, high = 0;
    lineRange(plot, "3", 0, 1.05e-9, &low, &high);
    EXPECT_NEAR(high, 0.0, 1e-3);
    // The wave arrives after td attenuated by exp(-r/(2 Z0)) = exp(-0.05).
    EXPECT_NEAR(lineValueAt(plot, "3", 1.3e-9), 0.5 * std::exp(-0.05), 2e-2);
}

TEST(LtraDeck, RgLineInAcIsItsDcSolution)
{
    DECK_RUN_REQUIRE("LTRA", "Resistor", "Vsource");
    DeckRun deck("rg\nV1 1 0 dc 1 ac 1\nO1 1 0 2 0 rgl\nRL 2 0 100\nO2 1 0 3 0 lcl\nR3 3 0 50\n"
                 ".model rgl ltra r=1 g=0.01 len=10\n.model lcl ltra r=0 l=50n c=20p len=1\n"
                 ".op\n.ac lin 2 1meg 1g\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    const RecordedPlot* op = nullptr;
    for (const RecordedPlot* plot : deck.plots()) {
        if (plot->job && plot->job->type == ANALYSIS_OP)
            op = plot;
    }
    ASSERT_NE(op, nullptr);
    double dc = DeckRun::column(op, "2")[0];
    // x = sqrt(r g) len = 1, Zc = sqrt(r/g) = 10: v1 = (cosh 1 + sinh 1 * Zc / RL) v2,
    // so v2 = 1 / (1.543081 + 0.117520).
    EXPECT_NEAR(dc, 1 / (std::cosh(1.0) + std::sinh(1.0) * 10 / 100), 1e-6);
    const RecordedPlot* ac = linePlot(deck, "frequency");
    ASSERT_NE(ac, nullptr);
    for (size_t point = 0; point < 2; point++) {
        std::complex<double> v2 = DeckRun::complexAt(ac, point, "2");
        EXPECT_NEAR(v2.real(), dc, 1e-9);
        EXPECT_NEAR(v2.imag(), 0.0, 1e-12);
    }
}

TEST(LtraDeck, CompactionKeepsAStraightRampShortAndExact)
{
    DECK_RUN_REQUIRE("LTRA", "Resistor", "Vsource");
    // A 1 V/ns ramp into a matched LC line: the far end is the ramp 1 ns
    // later at half height, and the straight histories are compacted.
    DeckRun deck("ramp\n.options trytocompact\nV1 1 0 pwl(0 0 10n 10)\nRs 1 2 50\nO1 2 0 3 0 lcl\nRL 3 0 50\n"
                 ".model lcl ltra r=0 l=50n c=20p len=1\n.tran 10p 5n\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    EXPECT_NE(deck.messages().find("lcl: using linear interpolation because trytocompact option specified"),
              std::string::npos)
        << deck.messages();
    const RecordedPlot* plot = linePlot(deck, "time");
    ASSERT_NE(plot, nullptr);
    for (double t : { 2e-9, 3e-9, 4.5e-9 })
        EXPECT_NEAR(lineValueAt(plot, "3", t), 0.5 * (t - 1e-9) * 1e9, 5e-3) << t;
    // Far fewer points are kept than were accepted.
    EXPECT_LT(deck.circuit->timePointLast + 1, static_cast<int>(plot->references.size()) / 4);
}

TEST(LtraDeck, CardRefusesAModelOfAnotherKind)
{
    DECK_RUN_REQUIRE("LTRA", "Resistor");
    DeckRun deck("o card\nO1 1 0 2 0 rm\nR2 2 0 1k\n.model rm r\n.end\n");
    EXPECT_NE(deck.cardErrors("o1").find("incorrect model type"), std::string::npos) << deck.cardErrors("o1");
}

TEST(LtraMath, BesselFunctionsMatchTables)
{
    EXPECT_EQ(LTRAbesselI0(0), 1.0);
    EXPECT_EQ(LTRAbesselI1(0), 0.0);
    EXPECT_EQ(LTRAbesselI1DivX(0), 0.5);
    struct Case {
        double x;
        double i0;
        double i1;
    };
    // Tabulated I0 and I1 on both sides of the 3.75 seam.
    for (Case c : { Case { 1, 1.266065878, 0.565159104 }, Case { 3, 4.880792586, 3.953370217 },
                    Case { 5, 27.23987182, 24.33564214 }, Case { 10, 2815.716628, 2670.988304 } }) {
        EXPECT_NEAR(LTRAbesselI0(c.x), c.i0, 2e-7 * c.i0 * 10) << c.x;
        EXPECT_NEAR(LTRAbesselI1(c.x), c.i1, 2e-7 * c.i1 * 10) << c.x;
        EXPECT_EQ(LTRAbesselI1(-c.x), -LTRAbesselI1(c.x));
        EXPECT_NEAR(LTRAbesselI1DivX(c.x), c.i1 / c.x, 2e-6 * c.i1 / c.x) << c.x;
    }
}

TEST(LtraMath, WeightsAreasAndStraightLines)
{
    double w1 = 0, w2 = 0, w3 = 0;
    ASSERT_EQ(LTRAquadWeights(1.5, 0, 1, 3, &w1, &w2, &w3), 0);
    // A parabola is reproduced exactly: t^2 at 1.5 from 0, 1, 9.
    EXPECT_NEAR(w1 * 0 + w2 * 1 + w3 * 9, 2.25, 1e-12);
    EXPECT_NEAR(w1 + w2 + w3, 1.0, 1e-12);
    ASSERT_EQ(LTRAquadWeights(1, 0, 1, 3, &w1, &w2, &w3), 0);
    EXPECT_EQ(w2, 1.0);
    EXPECT_EQ(LTRAquadWeights(2, 0, 1, 1, &w1, &w2, &w3), 1);
    ASSERT_EQ(LTRAlinWeights(0.25, 0, 1, &w1, &w2), 0);
    EXPECT_EQ(w1, 0.75);
    EXPECT_EQ(w2, 0.25);
    EXPECT_EQ(LTRAlinWeights(0.25, 1, 1, &w1, &w2), 1);
    // The line through (0, 1) and (2, 3) integrated from 0 to 2: 4.
    EXPECT_NEAR(LTRAlineArea(0, 2, 1, 3, 0, 2), 4.0, 1e-12);
    // int_0^2 int_0^s (1 + u) du ds = int_0^2 (s + s^2/2) ds = 2 + 4/3.
    EXPECT_NEAR(LTRAlineDoubleArea(0, 2, 0, 1, 3, 0, 2), 2 + 4.0 / 3, 1e-12);
    EXPECT_EQ(LTRAstraightTest(0, 2, 1, 2, 2, 2, 0, 1e-12), 1);
    EXPECT_EQ(LTRAstraightTest(0, 0, 1, 1, 2, 0, 1e-3, 1e-12), 0);
}

TEST(LtraParams, IcSetsTheFirstKQuantitiesInOrder)
{
    LtraInstance here {};
    double values[2] = { 7, 8 };
    ParamValue v {};
    v.v.numValue = 2;
    v.v.vec.rVec = values;
    ASSERT_EQ(LTRAsetParam(LTRA_IC, &v, &here.header, nullptr), ERR_OK);
    EXPECT_EQ(here.v1, 7.0);
    EXPECT_EQ(here.i1, 8.0);
    EXPECT_EQ(here.v2, 0.0);
    v.v.numValue = 5;
    EXPECT_EQ(LTRAsetParam(LTRA_IC, &v, &here.header, nullptr), ERR_NO_PARAM);
}

} // namespace
