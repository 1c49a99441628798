// setcirc, removecirc, where and inventory on the list of loaded circuits,
// and reset and remcirc.
#include "support/deck_session.h"

#include <gtest/gtest.h>

namespace {

// Drives the circuit commands through a session and checks which circuit is current afterwards,
// mostly by its title. Loading puts a circuit at the head of the list, so after loadThree the
// numbers 1, 2 and 3 mean "third", "second" and "first". The commands share the globals
// current_circ and circ_list, and the tests read these directly after each step.
class CircuitCommands : public ::testing::Test {
protected:
    DeckSession session;

    // Three circuits; the newest, "third", is first in the list.
    void loadThree()
    {
        for (const char* title : { "first", "second", "third" })
            session.load(std::string(title) + "\nV1 1 0 1\nR1 1 0 1k\n.op\n.end\n");
    }
    // Gives "" both without a circuit and for a circuit without a title, so the checks never
    // dereference null.
    std::string title() const { return current_circ && current_circ->ci_title ? current_circ->ci_title : ""; }
};

TEST_F(CircuitCommands, SetcircByNumber)
{
    loadThree();
    ASSERT_EQ(title(), "third");
    session.command("setcirc 3");
    EXPECT_EQ(session.out, "\tfirst\n");
    EXPECT_EQ(title(), "first");
    // The symbol table in use has to move together with the current circuit.
    EXPECT_EQ(inp_current_symtab, current_circ->ci_symbols);
    // Zero is accepted too and leads to the head of the list, away from "first".
    session.command("setcirc 0");
    EXPECT_EQ(title(), "third");
    session.command("setcirc 4");
    EXPECT_EQ(session.err, "Warning: no such circuit \"4\"\n");
    // The whole word must be a number; the leading 2 is not taken, and the title below stays
    // "third".
    session.command("setcirc 2x");
    EXPECT_EQ(session.err, "Warning: no such circuit \"2x\"\n");
    EXPECT_EQ(title(), "third");
}

TEST_F(CircuitCommands, SetcircAsksWhenGivenNoNumber)
{
    loadThree();
    // The command input is the standard one, which no command closes.
    FILE* answer = stream_of("2\n");
    cp_std_in = cp_cur_in = answer;
    session.command("setcirc");
    // Both pointers go back to stdin before the stream is closed, so neither is left on a closed
    // file.
    cp_std_in = cp_cur_in = stdin;
    std::fclose(answer);
    EXPECT_EQ(session.out, "\tType the number of the desired circuit:\n\n"
                           "Current\t1\tthird\n"
                           "\t2\tsecond\n"
                           "\t3\tfirst\n"
                           "? ");
    EXPECT_EQ(title(), "second");
}

TEST_F(CircuitCommands, RemovecircMakesTheNextOrThePreviousCurrent)
{
    loadThree();
    session.command("setcirc 2");
    session.command("run");
    ASSERT_NE(plot_named("op1"), nullptr);
    session.command("removecirc");
    EXPECT_EQ(title(), "first");  // the one that followed "second"
    EXPECT_EQ(session.out, "\tfirst\n");
    EXPECT_EQ(plot_named("op1"), nullptr);  // its plots went with it
    session.command("removecirc");
    EXPECT_EQ(title(), "third");  // the removed one was the last of the list
    // "third" was the only circuit left, so both the current pointer and the list become null.
    session.command("removecirc");
    EXPECT_EQ(current_circ, nullptr);
    EXPECT_EQ(circ_list, nullptr);
    session.command("removecirc");
    EXPECT_EQ(session.err, "Error: there is no circuit loaded.\n");
}

TEST_F(CircuitCommands, ResetDropsTheStoppedRunAndTheOutputLines)
{
    session.load(rc_deck);
    session.command("stop after 5");
    session.command("run");
    // The stop leaves the run unfinished, which is the state reset has to clear.
    ASSERT_EQ(current_circ->ci_running, 1);
    circ_record* record = current_circ;
    session.command("reset");
    // The record is kept and only its contents are rebuilt, so pointers to it stay good across a
    // reset.
    EXPECT_EQ(current_circ, record);
    EXPECT_EQ(record->ci_running, 0);
    EXPECT_EQ(record->ci_output_lines, nullptr);
    EXPECT_NE(record->ci_circuit, nullptr);
    EXPECT_EQ(record->ci_special_task, nullptr);
    EXPECT_STREQ(record->ci_title, "rc step");
    // The rebuilt circuit runs from the start.
    session.command("delete all");
    session.command("run");
    // The stopped run made tran1, so the new run is found under tran2.
    vec_record* time = vector_in(plot_named("tran2"), "time");
    ASSERT_NE(time, nullptr) << session.err;
    EXPECT_DOUBLE_EQ(time->vr_real[time->vr_length - 1], 5e-3);
}

TEST_F(CircuitCommands, RemcircMakesTheHeadCurrent)
{
    loadThree();
    session.command("setcirc 2");
    session.command("remcirc");
    // Unlike removecirc, which would go on to "first" here, remcirc returns to the head.
    EXPECT_EQ(title(), "third");
    int count = 0;
    for (circ_record* c = circ_list; c; c = c->ci_next_circ)
        count++;
    EXPECT_EQ(count, 2);
}

TEST_F(CircuitCommands, InventoryAndWhere)
{
    session.command("inventory");
    EXPECT_EQ(session.err, "There is no current circuit\n");
    session.command("where");
    EXPECT_EQ(session.err, "There is no current circuit\n");

    session.load("counts\nV1 1 0 1\nR1 1 2 1k\nR2 2 0 1k\nC1 2 0 1u\n.op\n.end\n");
    session.command("inventory");
    EXPECT_EQ(session.out.substr(0, 19), "Circuit Inventory\n\n");
    EXPECT_NE(session.out.find("\nResistor: 2\n"), std::string::npos) << session.out;
    EXPECT_NE(session.out.find("\nCapacitor: 1\n"), std::string::npos) << session.out;
    EXPECT_NE(session.out.find("\nVsource: 1\n"), std::string::npos) << session.out;
    // Device types that the circuit does not use are listed too, with a count of 0.
    EXPECT_NE(session.out.find("\nInductor: 0\n"), std::string::npos) << session.out;
    session.command("where");
    EXPECT_EQ(session.err, "No unconverged node found.\n");
}

} // namespace
