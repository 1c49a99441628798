// R, C, L and K cards, built into circuits of the test kinds (every
// parameter set is logged as "<instance> <keyword>=<value>").
#include "input/symtab.h"

#include "circuit/circuit.h"
#include "circuit/models.h"
#include "circuit/util/memory.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The tests build small decks and check them from three sides: the error text on a card, the
// parameter sets recorded in inputKindLog, and the instances and models found in the finished
// circuit. The log shows what was set and in which order, while find_instance shows whether a card
// made an instance and which model it hangs on. Tests on this fixture get the full set of test
// kinds; those under PassiveCardKindsTest install a shorter list themselves to see what happens
// when a kind is absent.
class PassiveCardTest : public ::testing::Test {
protected:
    void SetUp() override { input_kinds_install(); }
    void TearDown() override { input_kinds_remove(); }
};

// Looks the name up in the deck's symbol table first and passes the pointer that comes back to the
// circuit lookup. The name is copied because inp_name_find takes the address of a writable string
// pointer. Null means either that the name is not in the table or that no instance bears it, as
// for a refused card.
InstanceHeader* find_instance(const BuiltDeck& built, const char* name)
{
    char probe[64];
    std::snprintf(probe, sizeof probe, "%s", name);
    char* stored = probe;
    if (inp_name_find(&stored, built.table) != 0)
        return nullptr;
    int type = -1;
    InstanceHeader* instance = nullptr;
    return CKTlookupInstance(built.circuit, &type, &instance, stored, nullptr, nullptr) == 0 ? instance : nullptr;
}

} // namespace

TEST_F(PassiveCardTest, ResistorValueModelWordAndKeywords)
{
    BuiltDeck built("t\n"
                    "r1 1 0 abc\n"
                    "r2 1 0 r=5\n"
                    "r3 1 0 r 7\n"
                    "r4 1 0 2k m=3\n"
                    ".end\n");
    // A bad word on r1 is a card error only; the build as a whole still succeeds.
    ASSERT_EQ(built.status, 0);
    EXPECT_EQ(built.errors("r1"), " unknown parameter (abc) \n");
    EXPECT_EQ(built.errors("r2"), "");
    EXPECT_TRUE(input_logged("r2 resistance=5"));
    EXPECT_TRUE(input_logged("r3 resistance=7"));
    // A bare fourth word is the resistance with its suffix applied: 2k gives 2000.
    EXPECT_TRUE(input_logged("r4 resistance=2000"));
    EXPECT_TRUE(input_logged("r4 m=3"));
}

// "tc = a b" gets " tc2=" before b, in the card text itself.
TEST_F(PassiveCardTest, ResistorTemperatureCoefficientPair)
{
    BuiltDeck built("t\nr1 1 2 1k tc=1e-3 2e-6\nr2 1 2 1k tc1=1\n.end\n");
    card_record* card = built.card("r1");
    ASSERT_NE(card, nullptr);
    // The two blanks before tc2 are right: the card's own blank stays and the inserted text brings
    // another.
    EXPECT_STREQ(card->text, "r1 1 2 1k tc=1e-3  tc2=2e-6");
    EXPECT_TRUE(input_logged("r1 tc=0.001"));
    EXPECT_TRUE(input_logged("r1 tc2=2e-06"));
    EXPECT_STREQ(built.card("r2")->text, "r2 1 2 1k tc1=1");
}

TEST_F(PassiveCardTest, NamedModelsOfTheRightAndTheWrongKind)
{
    BuiltDeck built("t\n"
                    ".model rm r rsh=2 foo=1\n"
                    ".model ru r foo=1\n"
                    ".model cm c\n"
                    ".model dm d bar=1\n"
                    "r1 1 2 1k rm\n"
                    "r2 1 2 1k rm\n"
                    "r3 1 0 1k cm\n"
                    "c1 1 0 1u cm\n"
                    "r4 1 0 1k dm\n"
                    ".end\n");
    ASSERT_EQ(built.status, 0);
    // A model's parameter errors appear when it is first used, and only then.
    EXPECT_EQ(built.errors(".model rm"), "unrecognized parameter (foo) - ignored");
    EXPECT_EQ(built.errors(".model ru"), "");
    // r1 and r2 both use rm, yet its parameters are set a single time.
    EXPECT_EQ(std::count(inputKindLog.begin(), inputKindLog.end(), "rm rsh=2"), 1);  // made once
    InstanceHeader* r1 = find_instance(built, "r1");
    ASSERT_NE(r1, nullptr);
    EXPECT_STREQ(r1->model->modelName, "rm");

    EXPECT_EQ(built.errors("r3"), "incorrect model type for resistor");
    // A model of the wrong kind stops the card altogether; there is no fallback to the default
    // model here.
    EXPECT_EQ(find_instance(built, "r3"), nullptr);
    EXPECT_EQ(built.errors("c1"), "");
    EXPECT_STREQ(find_instance(built, "c1")->model->modelName, "cm");
}

// The kind list of this test has no Diode: a card naming such a model gets
// the lookup's text and an instance of the default model.
TEST(PassiveCardKindsTest, ModelOfAnUnavailableKindFallsBackToTheDefault)
{
    // There is no fixture here, so the test installs and removes its own list. The inner block
    // makes sure the deck is gone before the kinds are removed.
    input_kinds_install({ "Resistor" });
    {
        BuiltDeck built("t\n.model dm d\nr4 1 0 1k dm\n.end\n");
        EXPECT_EQ(built.errors(".model dm"), "Device type Diode not available in this binary\n");
        EXPECT_EQ(built.errors("r4"), "Unknown device type for model dm \n");
        InstanceHeader* r4 = find_instance(built, "r4");
        ASSERT_NE(r4, nullptr);
        EXPECT_STREQ(r4->model->modelName, "R");
    }
    input_kinds_remove();
}

TEST_F(PassiveCardTest, CapacitorsShareTheDefaultModelAndKeepKeywordsOfTheFourthWord)
{
    BuiltDeck built("t\nc1 1 0 1u ic=2\nc2 2 0 ic=3\nl1 1 2 1m\n.end\n");
    ASSERT_EQ(built.errors("c1") + built.errors("c2") + built.errors("l1"), "");
    // The whole log is compared, so an extra entry would fail too: c2 has ic=3 as its fourth word
    // and must not log a capacitance.
    EXPECT_EQ(inputKindLog, (std::vector<std::string> { "c1 capacitance=1e-06", "c1 ic=2", "c2 ic=3",
                                                        "l1 inductance=0.001" }));
    InstanceHeader* c1 = find_instance(built, "c1");
    InstanceHeader* c2 = find_instance(built, "c2");
    ASSERT_TRUE(c1 && c2);
    // The pointers are compared, not the names: both cards must hang on one and the same default
    // model.
    EXPECT_EQ(c1->model, c2->model);
    EXPECT_STREQ(c1->model->modelName, "C");
    EXPECT_EQ(c1->terminalNodes[0], 1);
    EXPECT_EQ(c2->terminalNodes[0], 2);
}

TEST_F(PassiveCardTest, CouplingNamesItsInductorsAndCoefficient)
{
    BuiltDeck built("t\nl1 1 0 1m\nl2 2 0 1m\nk1 l1 l2 0.9\nk2 l1 l2\n.end\n");
    EXPECT_TRUE(input_logged("k1 inductor1=l1"));
    EXPECT_TRUE(input_logged("k1 inductor2=l2"));
    EXPECT_TRUE(input_logged("k1 coefficient=0.9"));
    EXPECT_TRUE(input_logged("k2 inductor2=l2"));
    // k2 gives no coefficient, and that must not turn into a set of 0.
    for (const std::string& entry : inputKindLog)
        EXPECT_NE(entry, "k2 coefficient=0");
}

TEST(PassiveCardKindsTest, AbsentKindsGiveTheirTexts)
{
    input_kinds_install({ "Diode" });
    {
        BuiltDeck built("t\nr1 1 0 1\nc1 1 0 1\nl1 1 0 1\nk1 l1 l2 1\n.end\n");
        EXPECT_EQ(built.errors("r1"), "Device type Resistor not supported by this binary\n");
        EXPECT_EQ(built.errors("c1"), "Device type Capacitor not supported by this binary\n");
        EXPECT_EQ(built.errors("l1"), "Device type Inductor not supported by this binary\n");
        // No card defines l2, but the absent kind is the only thing reported.
        EXPECT_EQ(built.errors("k1"), "Device type mutual not supported by this binary\n");
    }
    input_kinds_remove();
}
