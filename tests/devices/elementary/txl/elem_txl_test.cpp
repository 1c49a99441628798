// The Y card: a txl model with a large r/l becomes a lumped RC ladder whose
// elements and nodes are named after the line, so that two ladders stay
// apart; an undefined model takes the default Y model with its text; a
// model of another kind and a missing model name are refused; a txl model
// that the model card made a coupled line is read as a P card.
#include "devices/elementary/line_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TxlCard, TwoLaddersKeepTheirOwnElementsAndNodes)
{
    DECK_RUN_REQUIRE("TransLine", "Resistor", "Capacitor", "Vsource");
    // r/l = 1e12/1e-2 = 1e14 > 1.6e10: each line is a ladder of three
    // resistors r len/3 = 1e9/3 and capacitors c len/6 = 1e-13/6 at the
    // ends, twice that inside. 1e9 ohm of ladder into 1e9 ohm: 0.5 V.
    DeckRun deck("ladders\nV1 1 0 1\nY1 1 0 2 0 ym len=1e-3\nR2 2 0 1e9\n"
                 "V3 3 0 1\nY2 3 0 4 0 ym len=1e-3\nR4 4 0 1e9\n"
                 ".model ym txl r=1e12 l=1e-2 c=1e-10\n.op\n.end\n");
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();  // no "device already exists" for the second line
    // The line's model is made, but no line instance.
    ModelHeader* lines = CKTmodelHead(deck.circuit, CKTdeviceTypeIndex("TransLine"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->instances, nullptr);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.messages() << deck.err;
    for (const char* line : { "y1", "y2" }) {
        std::string name = line;
        for (const char* r : { "_txlres1", "_txlres2", "_txlres3" })
            EXPECT_NEAR(deck.ask((name + r).c_str(), "resistance"), 1e9 / 3, 1e-6 * 1e9 / 3) << name + r;
        EXPECT_NEAR(deck.ask((name + "_txlcap1").c_str(), "capacitance"), 1e-13 / 6, 1e-19) << name;
        EXPECT_NEAR(deck.ask((name + "_txlcap2").c_str(), "capacitance"), 2e-13 / 6, 1e-19) << name;
        EXPECT_NEAR(deck.ask((name + "_txlcap3").c_str(), "capacitance"), 2e-13 / 6, 1e-19) << name;
        EXPECT_NEAR(deck.ask((name + "_txlcap4").c_str(), "capacitance"), 1e-13 / 6, 1e-19) << name;
    }
    const RecordedPlot* op = deck.plots().at(0);
    // v(2) = v(4) = 0.5; the inner nodes divide the ladder in thirds:
    // 1 - 0.5/3 and 1 - 1/3.
    for (auto [node, volts] : { std::pair { "2", 0.5 }, std::pair { "4", 0.5 }, std::pair { "y1_txlnd1", 5.0 / 6 },
                                std::pair { "y1_txlnd2", 4.0 / 6 }, std::pair { "y2_txlnd1", 5.0 / 6 },
                                std::pair { "y2_txlnd2", 4.0 / 6 } })
        EXPECT_NEAR(DeckRun::column(op, node)[0], volts, 1e-9) << node;
}

TEST(TxlCard, LineCardsMakeInstancesWithTheirLength)
{
    DECK_RUN_REQUIRE("TransLine", "Resistor");
    DeckRun deck("lines\nY1 1 0 2 0 nomodel len=2\nY2 1 0 3 0 ym len 3\nY3 1 0 4 0 ym\nR1 1 0 1\n"
                 ".model ym txl r=5 l=250n g=0 c=100p length=1\n.end\n");
    ASSERT_EQ(deck.status, 0);
    EXPECT_EQ(deck.cardErrors("y1"), "Unable to find definition of model nomodel - default assumed \n");
    EXPECT_EQ(deck.cardErrors("y2"), "");
    EXPECT_EQ(deck.cardErrors("y3"), "");
    InstanceHeader* y1 = deck.instance("y1");
    ASSERT_NE(y1, nullptr);
    EXPECT_STREQ(y1->model->modelName, "Y");
    EXPECT_EQ(deck.ask("y1", "length"), 2.0);
    EXPECT_EQ(deck.ask("y2", "length"), 3.0);
    EXPECT_EQ(deck.ask("y3", "length"), 0.0) << "the model's length serves";
    InstanceHeader* y2 = deck.instance("y2");
    ASSERT_NE(y2, nullptr);
    EXPECT_STREQ(y2->model->modelName, "ym");
    // Y+ is the input node, Y- the output node; the references are not bound.
    NodeRecord* node = nullptr;
    char* name = nullptr;
    ASSERT_EQ(CKTterminalNode(deck.circuit, y2, 1, &node, &name), ERR_OK);
    EXPECT_STREQ(name, "1");
    ASSERT_EQ(CKTterminalNode(deck.circuit, y2, 2, &node, &name), ERR_OK);
    EXPECT_STREQ(name, "3");
}

TEST(TxlCard, RefusesAWrongModelAndAMissingName)
{
    DECK_RUN_REQUIRE("TransLine", "Resistor");
    DeckRun deck("bad\nY1 1 0 2 0 rm\nY2 1 0 2 0\nR1 1 0 1\n.model rm r\n.end\n");
    EXPECT_EQ(deck.cardErrors("y1"), "incorrect model type");
    EXPECT_EQ(deck.cardErrors("y2"), "model name is not found");
    EXPECT_EQ(CKTmodelHead(deck.circuit, CKTdeviceTypeIndex("TransLine")), nullptr);
}

TEST(TxlCard, CoupledLineModelReadsTheCardAsAPCard)
{
    DECK_RUN_REQUIRE("TransLine", "CplLines", "Resistor");
    // r/l = 1e9/0.1 = 1e10 lies in (1.6e9, 1.6e10]: the model card made a
    // coupled line, and the Y card is parsed as a one-conductor P card.
    DeckRun deck("cpl\nY1 1 0 2 0 cm len=1\nR1 1 0 1\n.model cm txl r=1e9 l=0.1 c=1e-10 g=0 length=1\n.end\n");
    ASSERT_EQ(deck.status, 0);
    EXPECT_EQ(CKTmodelHead(deck.circuit, CKTdeviceTypeIndex("TransLine")), nullptr);
    ModelHeader* coupled = CKTmodelHead(deck.circuit, CKTdeviceTypeIndex("CplLines"));
    ASSERT_NE(coupled, nullptr) << deck.cardErrors("y1");
    ASSERT_NE(coupled->instances, nullptr) << deck.cardErrors("y1");
    EXPECT_STREQ(coupled->instances->instanceName, "y1");
}

} // namespace
