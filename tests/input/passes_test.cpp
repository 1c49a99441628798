// The element pass's dispatch, the initial-condition pass and options cards.
#include "input/passes.h"

#include "input/deck.h"
#include "input/models.h"
#include "input/symtab.h"

#include "circuit/circuit.h"
#include "circuit/siminterface.h"
#include "circuit/task.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Installs the test device kinds before each test body and removes them after it. A BuiltDeck
// local to a body is destroyed before TearDown runs, so the kinds are still installed while the
// deck is released.
class PassesTest : public ::testing::Test {
protected:
    void SetUp() override { input_kinds_install(); }
    void TearDown() override { input_kinds_remove(); }
};

// Walks the circuit's node list by exact name and returns null when nothing matches; node 9 below
// is checked for that before use.
NodeRecord* find_node(const BuiltDeck& built, const char* name)
{
    for (NodeRecord* node = built.circuit->nodeList; node; node = node->next) {
        // The null test comes first because building a std::string from a null name is undefined.
        if (node->name && std::string(node->name) == name)
            return node;
    }
    return nullptr;
}

} // namespace

TEST_F(PassesTest, UnknownLettersAndSkippedCards)
{
    // Three unknown first characters, n, x and a digit, each put the error on their own card, and
    // r1 after them still parses cleanly.
    BuiltDeck built("t\nn1 1 0\nx1 1 2 sub\n1r 1 0 1\n* comment\n$ money\nr1 1 0 1\n.end\n");
    EXPECT_EQ(built.errors("n1"), " unknown device type - error \n");
    EXPECT_EQ(built.errors("x1"), " unknown device type - error \n");
    EXPECT_EQ(built.errors("1r"), " unknown device type - error \n");
    EXPECT_EQ(built.errors("* comment"), "");
    EXPECT_EQ(built.errors("r1"), "");
}

// Cards made by hand keep an upper-case letter; it dispatches as lower
// case. The pass ends at .end: the card after it is not parsed.
TEST_F(PassesTest, UpperCaseLetterDispatchesTheSameAndEndStopsThePass)
{
    int counter = 1;
    card_record* title = card_new("t", &counter);
    title->next = card_new("R7 1 0 3", &counter);
    title->next->next = card_new(".end", &counter);
    title->next->next->next = card_new("n2 1 0", &counter);
    CircuitRecord* circuit = nullptr;
    TaskRecord* task = nullptr;
    inp_symtab* table = nullptr;
    ASSERT_EQ(inp_build_circuit(title, &circuit, &task, &table), 0);
    EXPECT_TRUE(input_logged("R7 resistance=3"));
    // An n card that was parsed would carry the unknown device error, as n1 does in the test
    // above, so null text shows the pass never reached it.
    EXPECT_EQ(title->next->next->next->errorText, nullptr);
    // deleteTask takes the circuit, so it has to run before CKTfree.
    deleteTask(circuit, task);
    CKTfree(circuit);
    inp_symtab_free_names(table);
    inp_free_cards(title, 1);
}

TEST_F(PassesTest, NodesetAndIcCards)
{
    // The capture starts before the deck is built because the warning is printed during
    // construction.
    testing::internal::CaptureStderr();
    BuiltDeck built("t\nr1 1 2 1\nr2 2 0 1\n.nodeset v(1)=2 v(2)=3\n.nodeset 1=2\n.ic v(9)=1\n.end\n");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Warning : IC on non-existant node - 9\n");
    EXPECT_DOUBLE_EQ(find_node(built, "1")->nodesetValue, 2.0);
    EXPECT_DOUBLE_EQ(find_node(built, "2")->nodesetValue, 3.0);
    EXPECT_EQ(built.errors(".nodeset 1"), " Error: .nodeset syntax error.\n");
    // The warning does not stop the card: node 9, which no element uses, is created and still
    // receives its value.
    NodeRecord* nine = find_node(built, "9");
    ASSERT_NE(nine, nullptr);
    EXPECT_DOUBLE_EQ(nine->icValue, 1.0);
}

TEST_F(PassesTest, NodesetUnknownToTheSimulatorEndsThePass)
{
    BuiltDeck built("t\nr1 1 0 1\n.end\n");
    // This table has no nodeset row, so the lookup for the first card fails.
    const ParamDescriptor rows[] = { { "type", 3, PARM_IN | PARM_INT, "type" } };
    int counter = 1;
    card_record* card = card_new(".nodeset v(1)=1", &counter);
    card->next = card_new(".ic v(1)=1", &counter);
    inp_pass_initial(card, built.circuit, built.table, 1, rows);
    EXPECT_STREQ(card->errorText, "nodeset unknown to simulator. \n");
    // The table has no ic row either, so a null text here means the pass ended at the first card
    // instead of failing on both.
    EXPECT_EQ(card->next->errorText, nullptr);
    inp_free_cards(card, 1);
}

TEST_F(PassesTest, OptionsCard)
{
    testing::internal::CaptureStderr();
    BuiltDeck built("t\n.options reltol=1e-4 bogus\n.option acct numdgt=5 gmin=1e-10 method=gear\n"
                    ".opt totiter=3\n.end\n");
    // The stream holds four error lines: one for bogus, one for totiter, then two when 3 is
    // rejected and that card's accumulated text is printed again.
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(built.task, nullptr);
    EXPECT_DOUBLE_EQ(built.task->reltol, 1e-4);
    // The unknown word costs only itself; reltol, earlier on the same card, keeps its value.
    EXPECT_EQ(built.errors(".options"), " Error: unknown option - ignored\n");
    // A row that is neither settable nor askable is reported, and its value
    // is consumed.
    EXPECT_EQ(built.errors(".option "),
              " Warning: acct not yet implemented - ignored \n\n Warning: numdgt not yet implemented - ignored \n");
    // gmin and method follow the two unimplemented options on their card, so their values show
    // that parsing goes on after a warning.
    EXPECT_DOUBLE_EQ(built.task->gmin, 1e-10);
    EXPECT_EQ(built.task->method, METHOD_GEAR);
    // An output-only option is no option to set: the word and then its
    // value are unknown options.
    EXPECT_EQ(built.errors(".opt "), " Error: unknown option - ignored\n\n Error: unknown option - ignored\n");
    // Each unknown option prints the card's whole text so far at once.
    EXPECT_EQ(err, " Error: unknown option - ignored\n\n"
                   " Error: unknown option - ignored\n\n"
                   " Error: unknown option - ignored\n\n Error: unknown option - ignored\n\n");
}
