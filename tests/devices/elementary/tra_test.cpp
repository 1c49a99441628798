// The lossless line on decks (its delay, reflection, AC phase and the
// refusals of its setup and of pole-zero are in line_kinds_test.cpp with
// the other kinds'): DC is a through connection; the card reads keywords;
// "ic" sets its values in order; "delays" answers delayLast numbers.
#include "devices/elementary/tra/tra_defs.h"

#include "circuit/util/memory.h"
#include "line_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(TranlineDeck, DcIsAThroughConnection)
{
    DECK_RUN_REQUIRE("Tranline", "Resistor", "Vsource");
    DeckRun deck("dc line\nV1 1 0 1\nRs 1 2 1k\nT1 2 0 3 0 z0=50 td=1n\nRL 3 0 3k\n.op\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    const RecordedPlot* plot = deck.plots().at(0);
    // 1 V over 1k + 3k: 0.75 V on both ends of the line.
    EXPECT_NEAR(DeckRun::column(plot, "2")[0], 0.75, 1e-6);
    EXPECT_NEAR(DeckRun::column(plot, "3")[0], 0.75, 1e-6);
}

TEST(TranlineDeck, CardReadsWordsAfterTheNodesAsKeywords)
{
    DECK_RUN_REQUIRE("Tranline");
    DeckRun deck("card\nT1 1 0 2 0 zo=75 nl=0.5 f=1g ic=1,2,3\nR1 1 0 1\nR2 2 0 1\n.end\n");
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    EXPECT_EQ(deck.ask("t1", "z0"), 75.0);
    // "ic" with three values sets v1, i1 and v2 in that order.
    EXPECT_EQ(deck.ask("t1", "v1"), 1.0);
    EXPECT_EQ(deck.ask("t1", "i1"), 2.0);
    EXPECT_EQ(deck.ask("t1", "v2"), 3.0);
    EXPECT_EQ(deck.ask("t1", "i2"), 0.0);

    // A model name is not a keyword of the line.
    DeckRun named("card\nT1 1 0 2 0 mymodel z0=50\nR1 1 0 1\nR2 2 0 1\n.end\n");
    EXPECT_NE(named.cardErrors("t1").find("mymodel"), std::string::npos) << named.cardErrors("t1");
}

TEST(TranlineDeck, DelayDefaultsToNlOverFAndDelaysAnswerDelayLastNumbers)
{
    DECK_RUN_REQUIRE("Tranline", "Resistor", "Vsource");
    DeckRun deck("defaults\nV1 1 0 pulse(0 1 0 1n 1n 5n 10n)\nR1 1 2 50\nT1 2 0 3 0 z0=50\nRL 3 0 50\n"
                 ".tran 10p 2n\n.end\n");
    ASSERT_EQ(deck.status, 0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages();
    // nl 0.25 at f 1 GHz.
    EXPECT_NEAR(deck.ask("t1", "td"), 0.25e-9, 1e-24);
    EXPECT_EQ(deck.ask("t1", "rel"), 1.0);
    EXPECT_EQ(deck.ask("t1", "abs"), 1.0);

    auto* here = reinterpret_cast<TranlineInstance*>(deck.instance("t1"));
    ASSERT_NE(here, nullptr);
    ParamValue value {};
    ASSERT_EQ(TRANLINEask(deck.circuit, &here->header, TRA_DELAY, &value, nullptr), ERR_OK);
    ASSERT_EQ(value.v.numValue, here->delayLast);
    ASSERT_GE(value.v.numValue, 2);
    // The flat sequence starts with the first entry's time and values.
    EXPECT_EQ(value.v.vec.rVec[0], here->delays[0].time);
    EXPECT_EQ(value.v.vec.rVec[1], here->delays[0].value1);
    mem_release(value.v.vec.rVec);
    // The table keeps only what t - td can still reach: the oldest entry
    // is at most two steps before 2 ns - td.
    EXPECT_LE(here->delays[0].time, 2e-9 - 0.25e-9);
}

TEST(TranlineParams, IcSetsTheFirstKQuantitiesInOrder)
{
    TranlineInstance here {};
    double values[4] = { 1, 2, 3, 4 };
    ParamValue v {};
    v.v.numValue = 4;
    v.v.vec.rVec = values;
    ASSERT_EQ(TRANLINEsetParam(TRA_IC, &v, &here.header, nullptr), ERR_OK);
    EXPECT_EQ(here.v1, 1.0);
    EXPECT_EQ(here.i1, 2.0);
    EXPECT_EQ(here.v2, 3.0);
    EXPECT_EQ(here.i2, 4.0);
    EXPECT_EQ(here.given[0], 0u);
    v.v.numValue = 5;
    EXPECT_EQ(TRANLINEsetParam(TRA_IC, &v, &here.header, nullptr), ERR_NO_PARAM);
    v.v.numValue = 0;
    EXPECT_EQ(TRANLINEsetParam(TRA_IC, &v, &here.header, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(TRANLINEsetParam(99, &v, &here.header, nullptr), ERR_NO_PARAM);
}

} // namespace
