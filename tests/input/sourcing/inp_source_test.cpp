// Sourcing a deck: what the program prints, the circuit record it makes,
// and the fatal deck errors that end a batch run but not a session.
#include "session.h"

#include "support/frontend_session.h"

#include "circuit/param.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"
#include "frontend/deck/inp_source.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "input/deck.h"
#include "input/nupa.h"
#include "input/symtab.h"
#include "input/values.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Without the unset the netlist would be left out. The bad value on r1 is reported but does not
// stop the sourcing: the netlist still follows and the control lines still run. The last check
// makes sure that the control lines show only through their output and never as text.
TEST_F(SourcingProgram, SourcePrintsTitleErrorsNetlistThenRunsTheControlLines)
{
    ProgramResult r = pipe("unset brief\nsource " + fixture("source_basic.cir") + "\n");
    std::string out = without_prompts(r.out);
    EXPECT_TRUE(in_order(out, { "\nCircuit: t\n\n", "Error on line 3 : r1 1 0 abc\n unknown parameter (abc) \n",
                                "\nProcessed Netlist\n=================\nt\n*global gnd\nv1 1 0 9\nr1 1 0 abc\n.op\n"
                                "*end\n.end\n\n",
                                "one\n", "two\n" }));
    EXPECT_EQ(out.find("echo"), std::string::npos) << out;
    EXPECT_EQ(r.status, 0);
}

TEST_F(SourcingProgram, PolyErrorsArePrintedWithTheCard)
{
    std::string path = deck("poly.cir", "poly error\ne2 6 0 poly(0) a 0 1 2\n.op\n.end\n");
    ProgramResult r = pipe("source " + path + "\n");
    EXPECT_NE(without_prompts(r.out).find("Error on line 2 : *e2 6 0 poly(0) a 0 1 2\n"
                                          "ERROR in two2three_translate -- Argument to poly() is not an integer\n"),
              std::string::npos)
        << r.out;
}

// The same deck as in the first test, without the unset. Only the netlist may disappear; the
// title, the card errors and the control output must stay.
TEST_F(SourcingProgram, BriefKeepsTheNetlistOut)
{
    // brief is set when the command language starts.
    ProgramResult r = pipe("source " + fixture("source_basic.cir") + "\n");
    std::string out = without_prompts(r.out);
    EXPECT_TRUE(in_order(out, { "\nCircuit: t\n\n", "Error on line 3", "one\n", "two\n" }));
    EXPECT_EQ(out.find("Processed Netlist"), std::string::npos);
}

// The warning alone would not show that nothing was kept, so listing is sent afterwards to ask for
// the circuit.
TEST_F(SourcingProgram, TitleOnlyDeckWarnsAndMakesNoCircuit)
{
    std::string path = deck("title.cir", "only a title\n");
    ProgramResult r = pipe("source " + path + "\nlisting\n");
    EXPECT_NE(r.err.find("Warning: no lines in input\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Error: no circuit loaded.\n"), std::string::npos) << r.err;
}

// An unknown subcircuit costs the session its circuit but not its life: the echo after it still
// runs and the exit status stays 0.
TEST_F(SourcingProgram, UnknownSubcircuitMakesNoCircuit)
{
    ProgramResult r = pipe("source " + fixture("subckt_unknown.cir") + "\nlisting\necho after\n");
    EXPECT_NE(r.err.find("Error: unknown subckt: x1 1 2 nosuch\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Error: no circuit loaded.\n"), std::string::npos) << r.err;
    EXPECT_NE(without_prompts(r.out).find("after\n"), std::string::npos);
    EXPECT_EQ(r.status, 0);
}

// One bad deck and the text that must be printed for it. The message is a substring, cut short
// where the program goes on with details of the card. The what field appears only in failure
// reports, to tell which row failed.
struct FatalDeck {
    const char* what;
    const char* text;
    const char* message;
};

// Each row is a small deck with a title and a single bad card, so the message can have only one
// cause. Neither test using the table supplies a "y" for the question about numeric-parameter
// errors, so that row takes the refusing path.
const FatalDeck kFatalDecks[] = {
    { "a malformed ternary", "t\n.param x={a?(1:2}\nr1 1 0 1k\n.op\n.end\n",
      "ERROR: problem parsing 'if' of ternary string .param x={a?(1:2}!\n" },
    { "a malformed gate source", "t\ne1 out 0 and(2 a b 0,1 1,0\n.op\n.end\n", "ERROR: mal formed line: " },
    { "a .func call of the wrong arity", "t\n.func f(x) {x}\nr1 1 0 {f(1,2)}\n.op\n.end\n",
      "ERROR: parameter mismatch for function call in str: " },
    { "a numeric-parameter error answered no", "t\nr1 1 0 {nosuch}\n.op\n.end\n",
      "Numparam expansion errors: Run Spice anyway? y/n ?\n" },
    { "an option list", "t\n.options xyz = ( 1 2 )\nr1 1 0 1k\n.op\n.end\n",
      "ERROR: enumeration value `CP_LIST' not handled in inp_dodeck\nAborting...\n" },
    { "a missing include", "t\n.include nosuch.inc\n.op\n.end\n", "Error: .include statement failed.\n" },
};

// Joins the per-test directories of SourcingProgram with a row of the table. Both TEST_P bodies
// run once for each of the six rows, which makes twelve tests; a new row is picked up by both.
class FatalDeckErrors : public SourcingProgram, public ::testing::WithParamInterface<FatalDeck> {};

// The input is empty, so nothing can answer a question the program asks. Output and error text are
// searched together because the rows do not all report on the same stream.
TEST_P(FatalDeckErrors, EndABatchRunWithOne)
{
    std::string path = deck("fatal.cir", GetParam().text);
    ProgramResult r = run({ "-b", "-n", path }, "");
    EXPECT_EQ(r.status, 1) << GetParam().what;
    EXPECT_NE((r.out + r.err).find(GetParam().message), std::string::npos) << GetParam().what << "\n" << r.out << r.err;
}

// The same decks as in the batch test, but the error must only abandon the deck. An exit status of
// 0 is not enough by itself, so the later commands are checked too.
TEST_P(FatalDeckErrors, LeaveASessionAtThePrompt)
{
    std::string path = deck("fatal.cir", GetParam().text);
    ProgramResult r = pipe("source " + path + "\nlisting\necho after\n");
    EXPECT_EQ(r.status, 0) << GetParam().what;
    EXPECT_NE((r.out + r.err).find(GetParam().message), std::string::npos) << GetParam().what << "\n" << r.out << r.err;
    // The deck was abandoned: no circuit, and the next commands run.
    EXPECT_NE(r.err.find("Error: no circuit loaded.\n"), std::string::npos) << GetParam().what << "\n" << r.err;
    EXPECT_NE(without_prompts(r.out).find("after\n"), std::string::npos) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Decks, FatalDeckErrors, ::testing::ValuesIn(kFatalDecks));

// In the test process: the record that sourcing fills.
class SourcingRecord : public ::testing::Test {
protected:
    // These tests call the sourcing functions directly, so the simulator is initialised here, and
    // brief is set by hand to keep the netlist out of output that is compared exactly.
    void SetUp() override
    {
        SIMinit();
        int32_t on = 1;
        cp_vset(&on, "brief", CP_BOOL);
    }
    // The circuits are global and outlive a test unless they are freed here. This runs before the
    // members are destroyed, so session_ still exists while they are freed.
    void TearDown() override
    {
        circ_list_free();
        nupa_reset();
    }
    // Sources one deck in this process and returns what it printed. The error text is kept in
    // errors_, replaced on each call, so that a test can show it when no circuit was made.
    std::string source(const std::string& path)
    {
        FILE* stream = std::fopen(path.c_str(), "r");
        EXPECT_NE(stream, nullptr) << path;
        testing::internal::CaptureStderr();
        inp_source_deck(stream, false, path.c_str());
        errors_ = testing::internal::GetCapturedStderr();
        return session_.output();
    }
    // Reads one real-valued instance parameter back from the current circuit. The lookup redirects
    // stored to the symbol table's own copy of the name, and that pointer is what the parameter
    // query is given. The clone is therefore kept in a second pointer, name, because after the
    // lookup stored no longer leads to the memory that has to be released. Only rValue is
    // returned, so a keyword of another type would give a meaningless number.
    double ask(const char* instance, const char* keyword)
    {
        char* name = txt_clone(instance);
        char* stored = name;
        EXPECT_EQ(inp_name_find(&stored, current_circ->ci_symbols), ERR_OK) << instance;
        mem_release(name);
        ParamValue answer {};
        int type = -1;
        InstanceHeader* found = nullptr;
        EXPECT_EQ(inp_ask_inst_param(stored, keyword, &answer, current_circ->ci_circuit, &type, &found, nullptr,
                                     nullptr),
                  ERR_OK)
            << instance << " " << keyword;
        return answer.rValue;
    }

    FrontendSession session_;
    std::string errors_;
};

// Copies the card texts in list order; a null list gives an empty vector.
std::vector<std::string> texts_of(const card_record* cards)
{
    std::vector<std::string> out;
    for (; cards; cards = cards->next)
        out.push_back(cards->text);
    return out;
}

// Compares whole texts, so ".op" is not found inside a longer card.
bool has(const std::vector<std::string>& texts, const std::string& text)
{
    for (const std::string& t : texts)
        if (t == text)
            return true;
    return false;
}

// Follows each kind of card to its place. The .print and .save cards move to the output lines and
// leave the expanded deck, .op stands in both, and .meas is both an output line and a measurement
// card.
TEST_F(SourcingRecord, KeepsOutputCardsParametersAndMeasurementsApart)
{
    std::string deck = std::string(ZN_TEST_DECKS) + "/input/source_cards.cir";
    std::string out = source(deck);
    ASSERT_NE(current_circ, nullptr) << errors_;
    EXPECT_STREQ(current_circ->ci_title, "output cards and parameters");
    EXPECT_STREQ(current_circ->ci_file_name, deck.c_str());
    EXPECT_EQ(words_of(current_circ->ci_output_lines),
              (std::vector<std::string> { ".print dc v(2)", ".save v(2)", ".op", ".meas op x find v(2)" }));
    std::vector<std::string> expanded = texts_of(current_circ->ci_expanded);
    EXPECT_FALSE(has(expanded, ".print dc v(2)"));
    EXPECT_FALSE(has(expanded, ".save v(2)"));
    EXPECT_TRUE(has(expanded, ".op"));
    EXPECT_EQ(texts_of(current_circ->ci_meas_cards), (std::vector<std::string> { ".meas op x find v(2)" }));
    ASSERT_NE(current_circ->ci_param_cards, nullptr);
    EXPECT_STREQ(current_circ->ci_param_cards->text, ".param k=2");
    // The deck as read, control block and all, is the unexpanded deck.
    std::vector<std::string> source = texts_of(current_circ->ci_source_lines);
    EXPECT_TRUE(has(source, ".control"));
    EXPECT_TRUE(has(source, "echo in the block"));
    EXPECT_TRUE(has(source, ".print dc v(2)"));
    // Compares pointers, not contents: the source lines and the physical lines of the expanded
    // deck's first card are the same list, so they must not be freed separately.
    EXPECT_EQ(current_circ->ci_source_lines, current_circ->ci_expanded->physicalLines);
    // The control commands ran in file order, the *# line among them.
    EXPECT_EQ(out, "\nCircuit: output cards and parameters\n\nfrom a star-hash card\nin the block\n");
    // The brace value reached the source, the joined card its resistor.
    EXPECT_EQ(ask("v1", "dc"), 6.0);
    EXPECT_EQ(ask("r1", "resistance"), 1000.0);
    // Line count and parse time depend on the deck and the machine, so only their lower bounds are
    // checked.
    EXPECT_GT(current_circ->ci_stats.decklineno, 0);
    EXPECT_GE(current_circ->ci_stats.netparsetime, 0.0);
    EXPECT_EQ(current_circ->ci_default_task, current_circ->ci_current_task);
    EXPECT_NE(current_circ->ci_default_opts, nullptr);
}

// An inner device is named by its letter, the subcircuit call and its own name, as in r.x1.r1. The
// two calls must keep different resistances, which fails if one call's values leak into the other.
TEST_F(SourcingRecord, SubcircuitValuesReachTheCircuit)
{
    source(std::string(ZN_TEST_DECKS) + "/input/subckt_params.cir");
    ASSERT_NE(current_circ, nullptr) << errors_;
    EXPECT_EQ(ask("r.x1.r1", "resistance"), 2000.0);
    EXPECT_EQ(ask("r.x2.r1", "resistance"), 1000.0);
}

// A new circuit is put at the head of the list: after both calls circ_list leads to the
// subckt_params circuit and its next link to the source_basic one. The symbol table moves along
// with the current circuit, and the error flag describes only the latest deck, so the second,
// correct deck clears it.
TEST_F(SourcingRecord, NewestCircuitIsCurrentAndFirst)
{
    source(std::string(ZN_TEST_DECKS) + "/input/source_basic.cir");
    EXPECT_TRUE(inp_deck_error_flag);  // r1 1 0 abc
    circ_record* first = current_circ;
    source(std::string(ZN_TEST_DECKS) + "/input/subckt_params.cir");
    ASSERT_NE(current_circ, nullptr);
    EXPECT_NE(current_circ, first);
    EXPECT_EQ(circ_list, current_circ);
    EXPECT_EQ(current_circ->ci_next_circ, first);
    EXPECT_EQ(inp_current_symtab, current_circ->ci_symbols);
    EXPECT_FALSE(inp_deck_error_flag);
}

// The option is given before any deck exists and without a leading dot. It must turn up on the
// next circuit as a complete .options card and as a parsed variable.
TEST_F(SourcingRecord, PendingOptionCardsServeADeckWithoutItsOwn)
{
    inp_make_options_card("option reltol=0.01");
    source(std::string(ZN_TEST_DECKS) + "/input/source_basic.cir");
    ASSERT_NE(current_circ, nullptr);
    ASSERT_NE(current_circ->ci_option_cards, nullptr);
    EXPECT_STREQ(current_circ->ci_option_cards->text, ".options reltol=0.01");
    ASSERT_NE(current_circ->ci_option_vars, nullptr);
    EXPECT_STREQ(current_circ->ci_option_vars->name, "reltol");
    // The pending list is global and the fixture does not clear it, so the test frees it and
    // resets the pointer to keep it out of later tests.
    inp_free_cards(inp_pending_options, 1);
    inp_pending_options = nullptr;
}

} // namespace
