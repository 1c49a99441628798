// Finding models, making them on first use, and size binning.
#include "input/models.h"

#include "input/deck.h"
#include "input/symtab.h"

#include "circuit/circuit.h"
#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

#include "input_kinds.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class ModelGetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        input_kinds_install({ "Resistor", "BSIM3", "CplLines" });
        table = inp_symtab_new(16);
        inp_current_symtab = table;
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
    }
    void TearDown() override
    {
        inp_free_models();
        inp_free_cards(cards, 1);
        CKTfree(circuit);
        inp_symtab_free_names(table);
        cp_vars_reset();
        input_kinds_remove();
    }

    void add(const char* text)
    {
        card_record* card = card_new(text, &counter);
        card->next = cards;
        cards = card;
        char* message = inp_model_card(table, card);
        mem_release(message);
    }

    std::string get(const char* name, inp_model** entry)
    {
        *entry = nullptr;
        char* text = inp_model_get(entry, name, circuit, table);
        std::string result = text ? text : "";
        mem_release(text);
        return result;
    }

    inp_symtab* table = nullptr;
    CircuitRecord* circuit = nullptr;
    card_record* cards = nullptr;
    int counter = 1;
};

size_t logged_count(const std::string& entry)
{
    return static_cast<size_t>(std::count(inputKindLog.begin(), inputKindLog.end(), entry));
}

} // namespace

TEST_F(ModelGetTest, UndefinedAndUnavailableModels)
{
    add(".model dm d");
    inp_model* entry = reinterpret_cast<inp_model*>(1);
    EXPECT_EQ(get("xyz", &entry), "Unable to find definition of model xyz - default assumed \n");
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(get("dm", &entry), "Unknown device type for model dm \n");
    EXPECT_EQ(entry, nullptr);
}

TEST_F(ModelGetTest, ModelIsMadeOnceWithTheParametersOfItsCard)
{
    add(".model rm r (rsh=3 level=2 foo 7)");
    inp_model* first = nullptr;
    inp_model* second = nullptr;
    EXPECT_EQ(get("rm", &first), "");
    EXPECT_EQ(get("rm", &second), "");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->used, 1);
    ASSERT_NE(first->model, nullptr);
    // The type word is a flag of the kind's table; the level's value is
    // consumed; a number after an unknown word passes silently.
    EXPECT_EQ(logged_count("rm r=1"), 1u);
    EXPECT_EQ(logged_count("rm rsh=3"), 1u);
    EXPECT_STREQ(cards->errorText, "unrecognized parameter (foo) - ignored");
}

// A value the kind refuses, or a number out of the double range, is
// reported on the .model card under its keyword; the rest of the card is
// read and the model is made, so the element card that names it gets it
// (a second lookup found the model made and fell back to a default).
TEST_F(ModelGetTest, RefusedValueIsReportedOnTheModelCard)
{
    add(".model rr r refuse=1 rsh=1e400 rsh=2");
    inp_model* entry = nullptr;
    EXPECT_EQ(get("rr", &entry), "");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->used, 1);
    EXPECT_EQ(logged_count("rr rsh=2"), 1u);
    EXPECT_STREQ(cards->errorText,
        "refuse: parameter value out of range or the wrong type\n"
        "rsh: parameter value out of range or the wrong type");
    inp_model* again = nullptr;
    EXPECT_EQ(get("rr", &again), "");
    EXPECT_EQ(again, entry);
}

// Through the program: kp=1e400 is named on the .model card, the run ends
// with status 1, and m1 runs on the model as read (vto=0.5 after the bad
// value, the kind's kp): 5e-5 A, where a default model drew 1e-4 A.
TEST(ModelGetProgramTest, AValueOutOfRangeIsNamedAndTheModelStillServes)
{
    TempDir dir;
    ProgramResult run
        = run_program(ZARNELL_C_PATH, { "-b", std::string(ZN_TEST_DECKS) + "/input/model_value_out_of_range.cir" }, "",
            { { "HOME", dir.sub("home") } }, dir.sub("work"));
    EXPECT_NE(
        run.out.find("kp=1e400 vto=0.5 ...\nkp: parameter value out of range or the wrong type\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Error on line 9"), std::string::npos) << run.out;
    const size_t at = run.out.find("\ni(vd) = ");
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_NEAR(std::strtod(run.out.c_str() + at + 9, nullptr), -5e-5, 1e-11);
    EXPECT_EQ(run.status, 1);
}

TEST_F(ModelGetTest, TxlCardOfCoupledLinesSetsTheCplFlag)
{
    add(".model t1 txl r=1e9 l=0.1");
    inp_model* entry = nullptr;
    EXPECT_EQ(get("t1", &entry), "");
    EXPECT_EQ(logged_count("t1 cpl=1"), 1u);
    EXPECT_EQ(logged_count("t1 r=1e+09"), 1u);
}

TEST_F(ModelGetTest, BinningChoosesTheModelWhoseRangesHoldTheSize)
{
    add(".model nch.1 nmos level=49 version=3.3 lmin=1u lmax=10u wmin=1u wmax=10u");
    add(".model nch.2 nmos level=49 version=3.3 lmin=10u lmax=100u wmin=1u wmax=10u");
    inp_model* entry = nullptr;
    EXPECT_EQ(inp_model_bin("nch", circuit, &entry, table, "l=20u w=5u"), 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->name, "nch.2");
    EXPECT_EQ(entry->used, 1);

    // The same sizes in micrometres with the variable scale.
    double scale = 1e-6;
    cp_vset(&scale, "scale", CP_DOUBLE);
    entry = nullptr;
    inp_model_bin("nch", circuit, &entry, table, "l=20 w=5");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->name, "nch.2");

    // An edge belongs to the first bin in list order that has it.
    entry = nullptr;
    inp_model_bin("nch", circuit, &entry, table, "l=10 w=5");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->name, "nch.1");

    // Without both l and w there is no binned model.
    entry = reinterpret_cast<inp_model*>(1);
    inp_model_bin("nch", circuit, &entry, table, "l=10");
    EXPECT_EQ(entry, nullptr);
}

TEST(BinRangeTest, EdgesWithinTolerance)
{
    EXPECT_EQ(inp_in_bin_range(5e-6, 1e-6, 10e-6), 1);
    EXPECT_EQ(inp_in_bin_range(10e-6 + 5e-16, 1e-6, 10e-6), 1);
    EXPECT_EQ(inp_in_bin_range(10e-6 + 5e-15, 1e-6, 10e-6), 0);
    EXPECT_EQ(inp_in_bin_range(0.5e-6, 1e-6, 10e-6), 0);
}

TEST(LineValuesTest, KeysFoundAnywhereAndMissingValuesAreZero)
{
    const char* const keys[] = { "l", "w" };
    double values[2] = { -1, -1 };
    int found[2] = {};
    EXPECT_EQ(inp_line_values("m1 d g s b nch w=2u ad=1 l=1u", keys, 2, values, found), 1);
    EXPECT_DOUBLE_EQ(values[0], 1e-6);
    EXPECT_DOUBLE_EQ(values[1], 2e-6);
    // A word that is no number is read as the next word.
    EXPECT_EQ(inp_line_values("w= l 3", keys, 2, values, found), 1);
    EXPECT_DOUBLE_EQ(values[0], 3.0);
    EXPECT_EQ(inp_line_values("w= x", keys, 2, values, found), 0);
    EXPECT_EQ(found[1], 1);
    EXPECT_DOUBLE_EQ(values[1], 0.0);
}
