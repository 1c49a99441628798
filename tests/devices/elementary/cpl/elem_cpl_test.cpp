// P cards: the count of words before "len" gives the dimension, the nodes
// go into the two name vectors whole, a card without a line is refused
// with a text, and the model must be of the coupled-line kind.
#include "devices/elementary/cpl/cpl_defs.h"

#include "circuit/deck_run.h"
#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const MODEL = ".model cm cpl r=10 0 10 l=250n 0 250n c=100p 0 100p g=0 0 0\n";

std::vector<std::string> names(DeckRun& deck, const char* instance, int id)
{
    std::vector<std::string> out;
    InstanceHeader* here = deck.instance(instance);
    if (!here)
        return out;
    ParamValue value {};
    EXPECT_EQ(CPLask(deck.circuit, here, id, &value, nullptr), ERR_OK);
    for (int i = 0; i < value.v.numValue; i++)
        out.emplace_back(value.v.vec.sVec[i]);
    mem_release(value.v.vec.sVec);
    return out;
}

TEST(CplCard, TwoConductorsWithALength)
{
    DECK_RUN_REQUIRE("CplLines");
    std::string longName(60, 'n');
    DeckRun deck("card\nP1 in1 " + longName + " 0 out1 out2 0 cm len=2.5\n" + MODEL + ".end\n");
    ASSERT_EQ(deck.status, 0);
    deck.expectCleanCards();
    auto* here = reinterpret_cast<CplInstance*>(deck.instance("p1"));
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->dimension, 2);
    EXPECT_EQ(deck.ask("p1", "length"), 2.5);
    EXPECT_EQ(names(deck, "p1", CPL_POS_NODES), (std::vector<std::string> { "in1", longName }));
    EXPECT_EQ(names(deck, "p1", CPL_NEG_NODES), (std::vector<std::string> { "out1", "out2" }));
}

TEST(CplCard, DimensionFromTheWordCount)
{
    DECK_RUN_REQUIRE("CplLines");
    struct Case {
        const char* card;
        int dimension;
        bool lengthGiven;
    };
    const Case cases[] = {
        // Without "len" every word counts: 1 2 0 3 4 0 cm -> 7 words, and
        // (7 - 2) / 2 rounds down to 2.
        { "P1 1 2 0 3 4 0 cm", 2, false },
        // The count stops at "len" (the same 7 words).
        { "P1 1 2 0 3 4 0 cm len=1", 2, true },
        // "length" ends the count like "len".
        { "P1 1 0 2 0 cm length 3", 1, true },
    };
    for (const Case& c : cases) {
        DeckRun deck(std::string("card\n") + c.card + "\n" + MODEL + ".end\n");
        ASSERT_EQ(deck.status, 0) << c.card;
        auto* here = reinterpret_cast<CplInstance*>(deck.instance("p1"));
        ASSERT_NE(here, nullptr) << c.card;
        EXPECT_EQ(here->dimension, c.dimension) << c.card;
        EXPECT_EQ(here->lengthGiven != 0, c.lengthGiven) << c.card;
    }
}

TEST(CplCard, RefusedCards)
{
    DECK_RUN_REQUIRE("CplLines", "Resistor");
    struct Case {
        const char* card;
        const char* text;
    };
    const Case cases[] = {
        // Nothing after the name gives a negative count; three words give 0.
        { "P1", "too few nodes for coupled lines" },
        { "P1 1 0 cm", "too few nodes for coupled lines" },
        { "P1 1 0 2 0 rm len=1", "incorrect model type" },
        // Four words make one line whose nodes leave no model word.
        { "P1 1 0 2 0", "model name is not found" },
    };
    for (const Case& c : cases) {
        DeckRun deck(std::string("card\n") + c.card + "\n" + MODEL + ".model rm r\nR1 1 0 1\n.end\n");
        ASSERT_EQ(deck.status, 0) << c.card;
        EXPECT_NE(deck.cardErrors("p1").find(c.text), std::string::npos) << c.card << ": " << deck.cardErrors("p1");
        EXPECT_EQ(CKTmodelHead(deck.circuit, CKTdeviceTypeIndex("CplLines")) &&
                      CKTmodelHead(deck.circuit, CKTdeviceTypeIndex("CplLines"))->instances,
                  false)
            << c.card;
    }
}

} // namespace
