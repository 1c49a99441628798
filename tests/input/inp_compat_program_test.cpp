// The compatibility rewrites of znbehavior=all through the program: a
// malformed B or E card ends a batch run with status 1 after its message,
// while a pipe session abandons the deck and goes on with its next command.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string program = ZARNELL_C_PATH;

class CompatProgram : public ::testing::Test {
protected:
    TempDir dir;
    std::string home = dir.sub("home");
    std::string work = dir.sub("work");
    EnvList env = { { "HOME", home }, { "TMPDIR", dir.sub("tmp") } };

    ProgramResult run(const std::vector<std::string>& args, const std::string& input = "")
    {
        return run_program(program, args, input, env, work);
    }
};

struct BadDeck {
    const char* card;
    const char* message;
};

const BadDeck kBadDecks[] = {
    { "b9 2 0 5", "ERROR: mal formed B line: b9 2 0 5\n" },
    { "e9 2 0 vol 5", "ERROR: mal formed E line: e9 2 0 vol 5\n" },
};

std::string bad_deck(const BadDeck& bad)
{
    return std::string("bad card\nv1 1 0 1\nr1 1 2 1k\n") + bad.card + "\nr2 2 0 1k\n.op\n.end\n";
}

class CompatBadDeck : public CompatProgram, public ::testing::WithParamInterface<BadDeck> { };

TEST_P(CompatBadDeck, BatchRunExitsOne)
{
    // The mode must be set before the deck is read: by the user's init file.
    dir.write("home/.spiceinit", "set znbehavior=all\n");
    std::string deck = dir.write("work/bad.cir", bad_deck(GetParam()));
    ProgramResult r = run({ "-b", deck });
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

TEST_P(CompatBadDeck, PipeSessionGoesOn)
{
    std::string deck = dir.write("work/bad.cir", bad_deck(GetParam()));
    ProgramResult r = run({ "-p", "-n" }, "set znbehavior=all\nsource " + deck + "\necho next\n");
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("next\n"), std::string::npos) << r.out;
}

TEST_P(CompatBadDeck, WithoutTheModeTheCardIsNoFatalError)
{
    std::string deck = dir.write("work/bad.cir", bad_deck(GetParam()));
    ProgramResult r = run({ "-p", "-n" }, "source " + deck + "\necho next\n");
    EXPECT_EQ(r.err.find("ERROR: mal formed"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("next\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Cards, CompatBadDeck, ::testing::ValuesIn(kBadDecks));

// b1 = 2k * gain + v(1) = 2000 * 3 + 2 V; the parameter reaches the
// rewritten B card through the numeric-parameter evaluation.
const char* const goodDeck = "good\nv1 1 0 2\n.param gain=3\nb1 2 0 v = 2k*gain + v(1)\n"
                             "r2 2 0 1k\n.probe v(2)\n.op\n.end\n";

TEST_F(CompatProgram, GoodDeckRunsInBatch)
{
    dir.write("home/.spiceinit", "set znbehavior=all\n");
    std::string deck = dir.write("work/good.cir", goodDeck);
    ProgramResult r = run({ "-b", deck });
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
}

TEST_F(CompatProgram, GoodDeckSolvesInAPipeSession)
{
    std::string deck = dir.write("work/good.cir", goodDeck);
    ProgramResult r = run({ "-p", "-n" }, "set znbehavior=all\nsource " + deck + "\nop\necho $&v(2)\n");
    EXPECT_NE(r.out.find("6002\n"), std::string::npos) << r.out << r.err;
}

} // namespace
