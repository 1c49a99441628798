// option, state and quit: in the test process, and quit as the program
// asks it at a terminal and through a pipe.
#include "support/deck_session.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks option, state and quit in two settings. DeckSession runs commands inside the test process
// and keeps the output and errors of the latest one. Since quit ends the process, it is tried on
// the built program instead, through a pipe and at a pseudo-terminal. Those runs stop a transient
// analysis part way, which gives quit an unfinished run and an unsaved plot to warn about.
class CircuitCommands : public ::testing::Test {
protected:
    DeckSession session;
};

TEST_F(CircuitCommands, OptionAndStateNeedACircuit)
{
    // Listing and setting are both refused without a circuit. The comparison is exact: the message
    // of state below ends in a period and this one does not.
    for (const char* line : { "option", "option reltol=1e-4" }) {
        session.command(line);
        EXPECT_EQ(session.err, "Error: no circuit loaded\n") << line;
        EXPECT_EQ(session.out, "") << line;
    }
    session.command("state");
    EXPECT_EQ(session.err, "Error: no circuit loaded.\n");
}

TEST_F(CircuitCommands, OptionSetsAndListsTheCircuitsOptions)
{
    session.load(divider_deck);
    // One command takes several settings, with or without blanks around the equals sign.
    session.command("option reltol=1e-4 abstol = 1e-11");
    EXPECT_EQ(session.err, "");
    session.command("op");
    session.command("option");
    const std::string& out = session.out;
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // output begins with the text.
    EXPECT_EQ(out.rfind("******************************\n* Current simulation options *\n"
                        "******************************\n\nTemperatures:\ntemp = 300.150000\n",
                        0),
              0u)
        << out;  // 27 C in kelvin
    EXPECT_NE(out.find("\nIntegration Method = TRAPEZOIDAL\nMaxOrder = 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nabstol      (current) = 1e-11\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nreltol      (current) = 0.0001\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nITL1 = 100\nITL2 = 50\nITL4 = 10\n"), std::string::npos) << out;
    // The text compared is 21 characters long with its newline, so this line must be the very last
    // of the listing.
    EXPECT_EQ(out.substr(out.size() - 21), "Default AS: 0.000000\n");
    // The variables reach the circuit's options as with set.
    double reltol = 0;
    EXPECT_TRUE(cp_getvar("reltol", CP_DOUBLE, &reltol));
    EXPECT_DOUBLE_EQ(reltol, 1e-4);
}

TEST_F(CircuitCommands, StateWithoutARun)
{
    session.load(divider_deck);
    session.command("state");
    EXPECT_EQ(session.out, "Current circuit: divider\nNo run in progress.\n");
}

// The RC step stopped at 1 ms of its 5 ms: the circuit's run is in
// progress and its plot tran1 is not saved.
const char* const rcDeck = "rc step\nV1 1 0 pulse(0 1 0 1n 1n 10m 20m)\nR1 1 2 1k\nC1 2 0 1u\n.tran 10u 5m\n.end\n";
// Two complete command lines, so that a test can append its own commands directly.
const std::string stopped = "stop when time = 1m\nrun\n";
const std::string warning = "Warning: the following simulation is still in progress:\n"
                            "\trc step\n"
                            "and the following plot hasn't been saved:\n"
                            "tran1\trc step, Transient Analysis\n";

// Gives each test a temporary directory with the deck in it and a home directory of its own, so
// that files in the user's home cannot change the result. dir must stay declared before work and
// env, because members are initialised in order and both are made from it.
class QuitProgram : public ::testing::Test {
protected:
    TempDir dir;
    std::string work = dir.sub("work");
    EnvList env = { { "HOME", dir.sub("home") } };
    void SetUp() override { dir.write("work/rc.cir", rcDeck); }
    ProgramResult pipe(const std::string& input)
    {
        return run_program(ZARNELL_C_PATH, { "-p", "-n", "rc.cir" }, input, env, work);
    }
};

TEST_F(QuitProgram, ThroughAPipeTheWarningAloneThenQuit)
{
    // The echo after quit would show if the program went on reading, or took that line for an
    // answer and carried on.
    ProgramResult r = pipe(stopped + "state\nquit\necho never\n");
    EXPECT_NE(r.out.find("Type of run: Transient Analysis\nNumber of points so far: "), std::string::npos) << r.out;
    // No question: the next line of the pipe is no answer.
    EXPECT_NE(r.out.find(warning + "zarnell-23 done\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Are you sure"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("never"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
    // The end of the input quits the same way.
    r = pipe(stopped);
    // No quit was sent this time; the program prints the word itself when the input ends.
    EXPECT_NE(r.out.find("quit\n" + warning + "zarnell-23 done\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

TEST_F(QuitProgram, NoaskAndNoaskquitSkipTheWarning)
{
    // The argument works in either letter case, and the variable does the same for a plain quit.
    // The run is unfinished in all three cases, so the warning would otherwise appear.
    for (const char* line : { "quit noask\n", "quit NOASK\n", "set noaskquit\nquit\n" }) {
        ProgramResult r = pipe(stopped + line);
        EXPECT_EQ(r.out.find("Warning: the following"), std::string::npos) << line << r.out;
        EXPECT_NE(r.out.find("zarnell-23 done\n"), std::string::npos) << line << r.out;
        EXPECT_EQ(r.status, 0) << line;
    }
}

TEST_F(QuitProgram, AtATerminalTheAnswerDecides)
{
    PtySession pty(ZARNELL_C_PATH, { "-n", "rc.cir" }, env, work);
    ASSERT_TRUE(pty.started());
    // Waiting for each numbered prompt makes sure that the previous command is done before the
    // next one is sent.
    ASSERT_TRUE(pty.expect("zarnell 1 -> ")) << pty.transcript();
    pty.send("stop when time = 1m\n");
    ASSERT_TRUE(pty.expect("zarnell 2 -> ")) << pty.transcript();
    pty.send("run\n");
    ASSERT_TRUE(pty.expect("zarnell 3 -> ")) << pty.transcript();
    pty.send("quit\n");
    // The terminal turns each line end into a carriage return and a line
    // feed.
    std::string asked = warning + "\nAre you sure you want to quit (yes)? ";
    std::string atTerminal;
    for (char c : asked) {
        if (c == '\n')
            atTerminal += '\r';
        atTerminal += c;
    }
    ASSERT_TRUE(pty.expect(atTerminal)) << pty.transcript();
    pty.send("n\n");
    // The prompt moves from 3 to 4 for the quit that was typed; the answer n is not counted as a
    // command.
    ASSERT_TRUE(pty.expect("zarnell 4 -> ")) << pty.transcript();
    // Declining must leave the stopped run as it was, so state still finds it.
    pty.send("state\n");
    ASSERT_TRUE(pty.expect("Type of run: Transient Analysis")) << pty.transcript();
    ASSERT_TRUE(pty.expect("zarnell 5 -> ")) << pty.transcript();
    pty.send("quit\n");
    ASSERT_TRUE(pty.expect("Are you sure you want to quit (yes)? ")) << pty.transcript();
    pty.send("y\n");
    EXPECT_TRUE(pty.expect("zarnell-23 done")) << pty.transcript();
    EXPECT_EQ(pty.wait(), 0);
}

TEST_F(QuitProgram, AtATerminalTheEndOfInputAsksToo)
{
    PtySession pty(ZARNELL_C_PATH, { "-n", "rc.cir" }, env, work);
    ASSERT_TRUE(pty.expect("zarnell 1 -> ")) << pty.transcript();
    // Both lines are sent at once, so the next prompt to wait for is number 3.
    pty.send(stopped);
    ASSERT_TRUE(pty.expect("zarnell 3 -> ")) << pty.transcript();
    // This is the control-D character, which a terminal on an empty line turns into the end of
    // input.
    pty.send("\x04");
    ASSERT_TRUE(pty.expect("Are you sure you want to quit (yes)? ")) << pty.transcript();
    pty.send("no\n");
    // The number is still 3, unlike after a typed quit: the end of input is not counted as a
    // command. The program must also be able to read on after it.
    ASSERT_TRUE(pty.expect("zarnell 3 -> ")) << pty.transcript();
    // An empty answer quits.
    pty.send("quit\n");
    ASSERT_TRUE(pty.expect("Are you sure you want to quit (yes)? ")) << pty.transcript();
    pty.send("\n");
    EXPECT_TRUE(pty.expect("zarnell-23 done")) << pty.transcript();
    EXPECT_EQ(pty.wait(), 0);
}

} // namespace
