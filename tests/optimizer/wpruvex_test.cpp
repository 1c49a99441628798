// The program wpruvex on the fixture "quad": a script or a fake outside
// simulator returns (A - 3)^2 + (N - 7)^2 + 1 for the deck's A and N, so a
// run's figures can be followed by hand. Also the command line, the
// local-global step, the failures of a simulator and the stop requests.
#include "optimizer_testing.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

// The final block of a run of NP 7 and genmax 0 with seed 1: the best of
// the seven members of the first draw. A = 0.6747793627 (LIN_DOUBLE over
// [-10, 10] maps x onto itself), N = rint(0.95 x + 10.5) = rint(3.04) = 3,
// so the cost is (0.6747794 - 3)^2 + (3 - 7)^2 + 1 = 22.40665084.
const char* const firstBlock[] = { "Best-so-far obj. funct. value = 22.40665084", "best[0]=0.6747793627",
                                   "best[1]=-7.851078444", "Generation=1  NFEs=7   Strategy: DE/rand/1/bin" };
const char* const firstBestLine = "+cost:2.240665E+01:    f:2.240665E+01:     A:6.747794E-01:N:3.000000E+00:";

void expect_first_block(const OptimizerProgram& program, const ProgramRun& run)
{
    EXPECT_EQ(run.status, 0) << run.out;
    std::string log = program.optimizerLog();
    for (const char* line : firstBlock)
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // No generation ran, and no end reason is given.
    EXPECT_EQ(run.out.find("INFO:  de36 -"), std::string::npos) << run.out;
    EXPECT_EQ(log.find("INFO:  de36 -"), std::string::npos) << log;
}

TEST(Wpruvex, QuadFirstDraw)
{
    OptimizerProgram program("quad");
    // The general script appends to an existing result log.
    program.write(opt_host() + ".log", "an earlier run\n");
    ProgramRun run = program.run({ "-general", "quad" });
    expect_first_block(program, run);
    std::vector<std::string> lines = program.logLines();
    // Seven candidates and the best one evaluated again.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines.front(), "an earlier run");
    EXPECT_EQ(lines.back(), firstBestLine);
    EXPECT_NE(run.out.find("INFO:  GENERAL initialization on '" + opt_host() + "'"), std::string::npos);
    EXPECT_NE(run.out.find("INFO:  PRUVEX has ended on '" + opt_host() + "'."), std::string::npos);
}

struct FakeCase {
    const char* option;
    const char* fake;
};

class FakeSimulatorTest : public ::testing::TestWithParam<FakeCase> {};

TEST_P(FakeSimulatorTest, EachSimulatorsKeyAndOutputFile)
{
    const FakeCase& c = GetParam();
    OptimizerProgram program("quad");
    program.useFake(c.fake);
    ProgramRun run = program.run({ c.option, "quad" });
    expect_first_block(program, run);
    std::vector<std::string> lines = opt_lines(program.read(opt_host() + (std::string(c.option) == "-ltspice" ? ".log.log" : ".log")));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.back(), firstBestLine);
}

INSTANTIATE_TEST_SUITE_P(Outside, FakeSimulatorTest,
    ::testing::Values(FakeCase { "-eldo", "eldo" }, FakeCase { "-hspice", "hspice" },
                      FakeCase { "-ltspice", "ltspice" }, FakeCase { "-spectre", "spectremdl" },
                      FakeCase { "-qucs", "qucsator" }));

TEST(Wpruvex, GenerationsReportsAndLogLines)
{
    // Four generations of seven trials, the report every second one.
    OptimizerProgram program("quad");
    program.setting("quad.cfg", "maximum of iterations", "4");
    program.setting("quad.cfg", "output refresh cycle", "2");
    ProgramRun run = program.run({ "-general", "quad" });
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(" Generation=1  NFEs=14 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" Generation=3  NFEs=28 "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(" Generation=2 "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(" Generation=4 "), std::string::npos) << run.out;
    std::string log = program.optimizerLog();
    for (const char* line : { "nfeval=14   cmin=", "nfeval=21   cmin=", "nfeval=28   cmin=", "nfeval=35   cmin=" })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // The final block shows the generation the loop stopped at.
    EXPECT_NE(log.find(" Generation=5  NFEs=35   Strategy: DE/rand/1/bin"), std::string::npos) << log;
    EXPECT_NE(run.out.find("INFO:  de36 - Maximum number of generations reached (genmax=4)\n"), std::string::npos);
    // At most 7 + 4 * 7 candidates and the best once more: a trial
    // outside [-10, 10] costs its penalty without a run and leaves no line.
    EXPECT_LE(program.logLines().size(), 36u);
    EXPECT_GE(program.logLines().size(), 8u);
}

TEST(Wpruvex, AMissingSimulatorLeavesNoOutputFile)
{
    OptimizerProgram program("quad");
    ProgramRun run = program.run({ "-hspice", "quad" });
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("auxfunc_measurefromlis - ProcessOutputFile -- Cannot open output file: " + opt_host()
                           + ".lis\n"),
              std::string::npos)
        << run.out;
}

TEST(Wpruvex, AFailingSimulatorIsNotScoredFromTheLastOutput)
{
    // A zarnell_c that answers once, then fails without output.
    OptimizerProgram program("quad");
    program.fakeProgram("zarnell_c", "#!/bin/sh\n"
                                     "if [ -e ran ]; then exit 1; fi\n"
                                     "touch ran\n"
                                     "echo 'zf0 = 5' > \"$2\"\n");
    ProgramRun run = program.run({ "-zarnell", "quad" });
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Cannot open output file: " + opt_host() + ".out\n"), std::string::npos) << run.out;
    EXPECT_EQ(program.logLines().size(), 1u);
    EXPECT_EQ(program.read(opt_host() + "-old.out"), "zf0 = 5\n");
    // The deck of the second candidate, with the control tail.
    std::string deck = program.read(opt_host() + ".sp");
    EXPECT_EQ(deck.substr(deck.size() - 25), ".control\nquit\n.endc\n.end\n") << deck;
}

struct CommandLineCase {
    std::vector<std::string> arguments;
    const char* output;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, RefusedBeforeAnyWork)
{
    const CommandLineCase& c = GetParam();
    OptimizerProgram program("quad");
    ProgramRun run = program.run(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.output), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(program.work() + "/pruvex.log"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest,
    ::testing::Values(
        CommandLineCase { {}, "\nUsage : pruvex -<simulator> <inputfile>\n\nExamples:\n" },
        CommandLineCase { { "-general" }, "\nDefault file extension is assumed if not specified\n\n" },
        CommandLineCase { { "-Zarnell", "amp" }, "pruvex -- Unsupport SPICE simulator: Zarnell\n" },
        CommandLineCase { { "zarnellx", "amp" }, "pruvex -- Unsupport SPICE simulator: zarnellx\n" },
        CommandLineCase { { "--general", "quad" }, "pruvex -- Unsupport SPICE simulator: -general\n" },
        CommandLineCase { { "-general", "missing/quad" }, "pruvex -- Cannot change into directory missing/\n" }));

TEST(Wpruvex, TheInputInAnotherDirectoryAndWithAnExtension)
{
    for (const char* input : { "../work/quad.txt", "./quad", "quad.txt" }) {
        OptimizerProgram program("quad");
        ProgramRun run = program.run({ "general", input });
        expect_first_block(program, run);
    }
}

TEST(Wpruvex, LocalGlobalRanges)
{
    // A single-point range is searched within 10 % of its value.
    OptimizerProgram program("quad");
    program.replaceLine("quad.cfg", "A:", "A:#A#:2:2:2:LIN_DOUBLE:OPT");
    ProgramRun run = program.run({ "-general", "quad" });
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("       ...using local-global optimizer for: A \n"), std::string::npos) << run.out;
    for (const std::string& line : program.logLines()) {
        double a = std::stod(line.substr(line.find("A:") + 2));
        EXPECT_GE(a, 1.8);
        EXPECT_LE(a, 2.2);
    }
    program.replaceLine("quad.cfg", "A:", "A:#A#:0:0:0:LIN_DOUBLE:OPT");
    run = program.run({ "-general", "quad" });
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("pruvex - Value is zero when using DE in emulated local mode."), std::string::npos);
}

TEST(Wpruvex, ALogRangeFromZeroIsRefusedBeforeTheFirstCandidate)
{
    OptimizerProgram program("quad");
    program.replaceLine("quad.cfg", "A:", "A:#A#:1:0:10:LOG_DOUBLE:OPT");
    ProgramRun run = program.run({ "-general", "quad" });
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("initialize - scaleto -- 'outa' cannot be negative in LOG_DOUBLE\n"), std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(program.work() + "/" + opt_host() + ".log"));
}

TEST(Wpruvex, ASettingsErrorEndsTheRun)
{
    // A population too small, and a weight that is no number (once read
    // as 0, which the range [0, 2] let through).
    struct {
        const char* label;
        const char* value;
        const char* message;
    } cases[] = {
        { "number of parents NP", "6", "de36 - NP=6, should be > 6\n" },
        { "weight F", "nan", "de36 - F=nan, should be ex [0,2]\n" },
    };
    for (const auto& c : cases) {
        OptimizerProgram program("quad");
        program.setting("quad.cfg", c.label, c.value);
        ProgramRun run = program.run({ "-general", "quad" });
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_TRUE(program.logLines().empty()) << c.label;
    }
}

TEST(Wpruvex, QucsCopiesItsResultsToTheFourthArgument)
{
    OptimizerProgram program("quad");
    program.useFake("qucsator");
    ProgramRun run = program.run({ "-qucs", "quad", "unused", "results" });
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(program.read("results.dat"), program.read(opt_host() + ".dat"));
    EXPECT_EQ(program.read("results.log"), program.read(opt_host() + ".log"));
    EXPECT_FALSE(program.read("results.log").empty());
}

TEST(Wpruvex, ZarnellStartsANewLogAndKeepsTheLastOutput)
{
    OptimizerProgram program("examples/optimizer/maxpower");
    program.setting("maxpower.cfg", "maximum of iterations", "0");
    program.setting("maxpower.cfg", "number of parents NP", "7");
    program.write(opt_host() + ".log", "an earlier run\n");
    ProgramRun run = program.run({ "-zarnell", "maxpower" }, opt_zarnell_bin());
    EXPECT_EQ(run.status, 0) << run.out;
    std::vector<std::string> lines = program.logLines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.front().substr(0, 6), "+cost:");
    // The output before the last run, as zarnell_c prints the measurement.
    EXPECT_NE(program.read(opt_host() + "-old.out").find("zpl0 = "), std::string::npos);
}

TEST(Wpruvex, EmptyOutputFailsEveryCandidate)
{
    OptimizerProgram program("quad");
    program.write("general.sh", "#!/bin/sh\n: > \"$2.out\"\n");
    program.setting("quad.cfg", "maximum of iterations", "3");
    ProgramRun run = program.run({ "-general", "quad" });
    // No candidate measured f: the search is no result.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("Warning: no candidate produced measurement f\n"), std::string::npos) << run.out;
    std::vector<std::string> lines = program.logLines();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_EQ(line.substr(0, 19), "+cost:1.000000E+30:") << line;
    EXPECT_TRUE(run.out.find("INFO:  de36 - Minimum cost variance reached") != std::string::npos
                || run.out.find("INFO:  de36 - Maximum number of generations reached (genmax=3)") != std::string::npos)
        << run.out;
}

TEST(Wpruvex, ACostOfZeroStopsTheSearch)
{
    // f = (N - 7)^2 of N alone: with seed 4 the second member has N = 7,
    // rint(0.95 * -4.08236726 + 10.5) = rint(6.62) = 7.
    OptimizerProgram program("quad");
    program.write("quad.txt", "quadratic test\nN #N#\n");
    program.replaceLine("quad.cfg", "A:", "* no A");
    program.setting("quad.cfg", "seed", "4");
    program.write("general.sh", "#!/bin/sh\nawk '$1 == \"N\" { printf \"Zf0 %.9e\\n\", ($2 - 7) ^ 2 }' \"$1.txt\" > "
                                "\"$2.out\"\n");
    ProgramRun run = program.run({ "-general", "quad" });
    EXPECT_EQ(run.status, 0) << run.out;
    std::string log = program.optimizerLog();
    for (const char* text : { "Best-so-far obj. funct. value = 0 ", "best[0]=-4.08236726", "NFEs=2 ", "NP=0 ",
                              "INFO:  de36 - Cost of zero reached.\n" })
        EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    EXPECT_NE(run.out.find("INFO:  de36 - Cost of zero reached.\n"), std::string::npos);
    // Nothing was pressed.
    EXPECT_EQ(run.out.find("Ctrl-C"), std::string::npos) << run.out;
    EXPECT_EQ(log.find("Ctrl-C"), std::string::npos) << log;
    // Two candidates and the best one again.
    EXPECT_EQ(program.logLines().size(), 3u);
}

struct MissingCase {
    const char* what;
    const char* script;          // general.sh
    bool second;                 // a second measurement g, which the scripts print when they print f
    std::vector<std::string> missing;
    int status;
};

void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.what;
}

class MissingMeasurement : public ::testing::TestWithParam<MissingCase> {};

// A value missing in one candidate costs only that candidate; a
// measurement missing in every candidate of the search makes it no result.
TEST_P(MissingMeasurement, IsReportedWhenNoCandidateProducedIt)
{
    const MissingCase& c = GetParam();
    OptimizerProgram program("quad");
    program.write("general.sh", c.script);
    program.setting("quad.cfg", "maximum of iterations", "2");
    if (c.second) {
        program.replaceLine("quad.cfg", "f:", "f:x:MIN:0\ng:x:MON:0");
        program.write("extract/g", "# Commands #\n");
    }
    ProgramRun run = program.run({ "-general", "quad" });
    EXPECT_EQ(run.status, c.status) << run.out;
    std::vector<std::string> warnings;
    for (const std::string& line : opt_lines(run.out)) {
        if (line.rfind("Warning: no candidate produced measurement ", 0) == 0)
            warnings.push_back(line.substr(43));
    }
    EXPECT_EQ(warnings, c.missing) << run.out;
    // The search itself ran to its end.
    EXPECT_NE(run.out.find("INFO:  PRUVEX has ended on '"), std::string::npos) << run.out;
    EXPECT_GE(program.logLines().size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Wpruvex, MissingMeasurement,
    ::testing::Values(
        MissingCase { "an unreadable value", "#!/bin/sh\necho 'Zf0 garbage' > \"$2.out\"\n", false, { "f" }, 1 },
        MissingCase { "another key", "#!/bin/sh\necho 'Zh0 5' > \"$2.out\"\n", false, { "f" }, 1 },
        MissingCase { "one of two measurements", "#!/bin/sh\necho 'Zf0 5' > \"$2.out\"\n", true, { "g" }, 1 },
        // N = rint(0.95 x + 10.5) over [1, 20] is 10 or more for most
        // candidates, not for all: f is missing in some only.
        MissingCase { "some candidates",
                      "#!/bin/sh\nawk '$1 == \"N\" && $2 >= 10 { print \"Zf0 \" $2 }' \"$1.txt\" > \"$2.out\"\n",
                      false, {}, 0 }),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return opt_case_name(info.param.what); });

TEST(Wpruvex, WithoutMeasurementsTheRunSaysWhyItStopped)
{
    // Every candidate costs 0: the first one stops the search.
    OptimizerProgram program("quad");
    program.replaceLine("quad.cfg", "# Measurements #", "");
    program.replaceLine("quad.cfg", "f:", "");
    ProgramRun run = program.run({ "-general", "quad" });
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("INFO:  initialize - Step3 -- No measurements in config file\n"), std::string::npos);
    EXPECT_NE(run.out.find("INFO:  de36 - Cost of zero reached.\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Ctrl-C"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Warning:"), std::string::npos) << run.out;
    // The first candidate and the best again.
    EXPECT_EQ(program.logLines().size(), 2u);
}

TEST(Wpruvex, KeysThatEndInADigitAreWholeWords)
{
    // a1 in row 0 and a in row 1 have the keys Za10 and Za1.
    OptimizerProgram program("quad");
    program.replaceLine("quad.cfg", "f:", "a1:x:MIN:0\na:x:MIN:0");
    program.write("extract/a1", "# Commands #\n");
    program.write("extract/a", "# Commands #\n");
    program.write("general.sh", "#!/bin/sh\nprintf 'Za10 5\\nZa1 3\\n' > \"$2.out\"\n");
    ProgramRun run = program.run({ "-general", "quad" });
    EXPECT_EQ(run.status, 0) << run.out;
    std::vector<std::string> lines = program.logLines();
    ASSERT_EQ(lines.size(), 8u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("+cost:8.000000E+00:    a1:5.000000E+00: a:3.000000E+00: ", 0), 0u) << line;
}

// Candidates that take 0.3 s each, so that a signal meets one running.
void slow_candidates(const OptimizerProgram& program, int NP)
{
    program.setting("quad.cfg", "number of parents NP", std::to_string(NP));
    program.write("general.sh", "#!/bin/sh\nsleep 0.3\nprintf 'Zf0 2\\n' > \"$2.out\"\n");
}

// True once the first candidate is logged and 0.1 s more have passed: the
// next candidate's script is then asleep. (A signal to the group in the
// moment its shell is started reaches the shell before it leaves the group.)
bool second_candidate_running(const OptimizerProgram& program, int& polls)
{
    if (program.logLines().empty())
        return false;
    return ++polls > 5;
}

TEST(Wpruvex, AnInterruptEndsTheRunAfterTheRunningCandidate)
{
    OptimizerProgram program("quad");
    slow_candidates(program, 20);
    bool sent = false;
    int polls = 0;
    ProgramRun run = program.run({ "-general", "quad" }, "", 60, [&](pid_t child) {
        if (!sent && second_candidate_running(program, polls)) {
            kill(-child, SIGINT);
            sent = true;
        }
    });
    ASSERT_TRUE(sent);
    // The shell's status of a program ended by SIGINT, 128 + 2, so that a
    // script tells it from a finished search.
    EXPECT_EQ(run.status, 130) << run.out;
    EXPECT_NE(run.out.find("INFO:  de36 - SIGINTproc -- Ctrl-C has been pressed.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("INFO:  de36 - Ctrl-C key pressed.\n"), std::string::npos) << run.out;
    // The candidate that ran is logged, then the best again: a few of the
    // 20 (how many depends on how soon the signal lands on a loaded
    // machine), far fewer than the 21 lines of a run left alone.
    size_t lines = program.logLines().size();
    EXPECT_GE(lines, 3u);
    EXPECT_LE(lines, 12u);
    EXPECT_NE(program.optimizerLog().find("NP=0 "), std::string::npos);
}

TEST(Wpruvex, AQuitSignalIsOnlyReported)
{
    OptimizerProgram program("quad");
    slow_candidates(program, 7);
    bool sent = false;
    int polls = 0;
    ProgramRun run = program.run({ "-general", "quad" }, "", 60, [&](pid_t child) {
        if (!sent && second_candidate_running(program, polls)) {
            kill(-child, SIGQUIT);
            sent = true;
        }
    });
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("INFO:  de36 - SIGQUITproc -- ctrl-\\ pressed to quit\n"), std::string::npos) << run.out;
    EXPECT_EQ(program.logLines().size(), 8u);
}

} // namespace
