// The ALTER pass: the blocks written from the "# ALTER #" section over the
// template's final ".end", their order, the limits of the section, the
// zarnell_c form, and the pass with and without "alter.inc".
#include "optimizer_testing.h"

#include "optimizer/auxfunc_alter.h"
#include "optimizer/initialize.h"
#include "optimizer/pruvex.h"

#include <gtest/gtest.h>

namespace {

const char* const deckTemplate = "title\nR1 a b #R1#\n\n* 1) Extract 'f'\n.meas x\n\n.end\n";
const char* const deckBody = "title\nR1 a b #R1#\n\n* 1) Extract 'f'\n.meas x\n\n";

class AlterTest : public OptimizerTest {
protected:
    void SetUp() override
    {
        OptimizerTest::SetUp();
        useSimulator(SIMULATOR_HSPICE);
        write("t.tmp", deckTemplate);
    }
    // The section's lines under "# ALTER #", then another section.
    OptOutcome sweep(const std::string& section)
    {
        write("t.cfg", "# Parameters #\nR1:#R1#:1:1:2:LIN_DOUBLE:OPT\n\n# ALTER #\n" + section + "#DE#\n");
        return opt_capture([] { WriteAlterSweep("t.cfg", "t.tmp", 1); });
    }
};

struct SweepCase {
    const char* what;
    const char* section;
    const char* blocks;  // what follows the template's lines
};

void PrintTo(const SweepCase& c, std::ostream* os)
{
    *os << c.what;
}

class SweepTest : public AlterTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, BlocksOverTheFinalEnd)
{
    const SweepCase& c = GetParam();
    OptOutcome outcome = sweep(c.section);
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(read("t.tmp"), std::string(deckBody) + c.blocks);
}

INSTANTIATE_TEST_SUITE_P(WriteAlterSweep, SweepTest,
    ::testing::Values(
        // Two swept lines of 3 and 2 values: 6 runs, the last line fastest.
        SweepCase { "odometer", ".param vdd=[1 2 3]\n.temp [0 50]\n",
                    ".ALTER @1 -> .param vdd=1; .temp 0; \n.param vdd=1\n.temp 0\n\n"
                    ".ALTER @2 -> .param vdd=1; .temp 50; \n.param vdd=1\n.temp 50\n\n"
                    ".ALTER @3 -> .param vdd=2; .temp 0; \n.param vdd=2\n.temp 0\n\n"
                    ".ALTER @4 -> .param vdd=2; .temp 50; \n.param vdd=2\n.temp 50\n\n"
                    ".ALTER @5 -> .param vdd=3; .temp 0; \n.param vdd=3\n.temp 0\n\n"
                    ".ALTER @6 -> .param vdd=3; .temp 50; \n.param vdd=3\n.temp 50\n\n" },
        // Comments, a "$" remark and blanks go; a fixed line is in every
        // block; one value never advances; an empty line is not written.
        SweepCase { "fixed lines and one value",
                    "* corners\n  .lib 'models' tt   $ typical\n.param a=[5]\n\n.param b=[1 2]\n",
                    ".ALTER @1 -> .param a=5; .param b=1; \n.lib 'models' tt\n.param a=5\n.param b=1\n\n"
                    ".ALTER @2 -> .param a=5; .param b=2; \n.lib 'models' tt\n.param a=5\n.param b=2\n\n" },
        // Seven values: the first six; without a closing bracket too.
        SweepCase { "seven values", ".param v=[1 2 3 4 5 6 7\n",
                    ".ALTER @1 -> .param v=1; \n.param v=1\n\n.ALTER @2 -> .param v=2; \n.param v=2\n\n"
                    ".ALTER @3 -> .param v=3; \n.param v=3\n\n.ALTER @4 -> .param v=4; \n.param v=4\n\n"
                    ".ALTER @5 -> .param v=5; \n.param v=5\n\n.ALTER @6 -> .param v=6; \n.param v=6\n\n" },
        // A section without lines: one header and two newlines.
        SweepCase { "no lines", "", ".ALTER @1 -> \n\n" }));

struct LimitCase {
    const char* what;
    std::string section;
    const char* message;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.what;
}

// n lines made by f(k).
template <typename F>
std::string lines_of(int n, F f)
{
    std::string text;
    for (int k = 0; k < n; k++)
        text += f(k) + "\n";
    return text;
}

class LimitTest : public AlterTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTest, RefusedBeforeTheTemplateIsTouched)
{
    const LimitCase& c = GetParam();
    OptOutcome outcome = sweep(c.section);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, c.message);
    EXPECT_EQ(read("t.tmp"), deckTemplate);
}

INSTANTIATE_TEST_SUITE_P(WriteAlterSweep, LimitTest,
    ::testing::Values(
        LimitCase { "24 lines", lines_of(24, [](int k) { return ".param p" + std::to_string(k) + "=1"; }),
                    "auxfunc_alter - Maximum number of 23 lines reached. Increase ALTERLINES in auxfunc_alter\n" },
        // 21 swept lines of one value each: 1 run, but too many lines to sweep.
        LimitCase { "21 swept lines", lines_of(21, [](int k) { return ".param p" + std::to_string(k) + "=[1]"; }),
                    "auxfunc_alter - Maximum number of 20 variables to sweep reached. Increase SWEEPLINES in "
                    "auxfunc_alter\n" },
        // 2^21 runs, but the swept lines are counted first.
        LimitCase { "21 swept lines of two values",
                    lines_of(21, [](int k) { return ".param p" + std::to_string(k) + "=[1 2]"; }),
                    "auxfunc_alter - Maximum number of 20 variables to sweep reached. Increase SWEEPLINES in "
                    "auxfunc_alter\n" },
        // 6^7 = 279936 runs.
        LimitCase { "6^7 runs", lines_of(7, [](int k) { return ".param p" + std::to_string(k) + "=[1 2 3 4 5 6]"; }),
                    "auxfunc_alter - More than 65536 simulations reached\n" },
        // 20 lines of 6 values, 6^20 runs, wraps in 32 bits to 0.
        LimitCase { "6^20 runs", lines_of(20, [](int k) { return ".param p" + std::to_string(k) + "=[1 2 3 4 5 6]"; }),
                    "auxfunc_alter - More than 65536 simulations reached\n" },
        LimitCase { "two blanks", ".param v=[1  2]\n", "auxfunc_alter - More than one space exist in: [1  2]\n" },
        LimitCase { "an empty first value", ".param v=[ 2]\n",
                    "Size is zero\nauxfunc - ReadSubKey -- Incorrect line format: .param v=[ 2]\n" }),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return opt_case_name(info.param.what); });

TEST_F(AlterTest, AMissingSectionOrFileEndsTheProgram)
{
    write("t.cfg", "# Parameters #\n\n");
    OptOutcome outcome = opt_capture([] { WriteAlterSweep("t.cfg", "t.tmp", 1); });
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc_alter - # ALTER # key not found\n");
    outcome = opt_capture([] { WriteAlterSweep("none.cfg", "t.tmp", 1); });
    EXPECT_EQ(outcome.out, "auxfunc_alter - Cannot open config file: none.cfg\n");
    outcome = opt_capture([] { WriteAlterSweep("t.cfg", "none.tmp", 1); });
    EXPECT_EQ(outcome.out, "auxfunc_alter - Cannot write to output file: none.tmp\n");
}

TEST_F(AlterTest, ZarnellBlocksAreCommentsAndTheirLinesCommands)
{
    useSimulator(SIMULATOR_ZARNELL);
    OptOutcome outcome = sweep(".control\nlet zvout0 = v(out)*[0.9 1.1]\nprint zvout0\n.endc\n");
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(read("t.tmp"), std::string(deckBody)
                                 + "*ALTER @1 -> let zvout0 = v(out)*0.9; \n.control\nlet zvout0 = v(out)*0.9\n"
                                   "print zvout0\n.endc\n\n"
                                   "*ALTER @2 -> let zvout0 = v(out)*1.1; \n.control\nlet zvout0 = v(out)*1.1\n"
                                   "print zvout0\n.endc\n\n");
    // A circuit line would stand in the deck once more and run no corner.
    write("t.tmp", deckTemplate);
    outcome = sweep(".control\nprint v(out)\n.endc\n.param vdd=[1 2]\n");
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc_alter - Line outside .control/.endc for zarnell: .param vdd=[1 2]\n");
    EXPECT_EQ(read("t.tmp"), deckTemplate);
}

TEST_F(AlterTest, StripClosingBracket)
{
    char value[16] = "1.1]";
    char copy[16];
    StripClosingBracket(copy, value);
    EXPECT_STREQ(copy, "1.1");
    EXPECT_STREQ(value, "1.1");
    char plain[16] = "0.9";
    StripClosingBracket(copy, plain);
    EXPECT_STREQ(copy, "0.9");
}

TEST_F(AlterTest, ThePassLogsItsStartAndEndsTheTemplateAgain)
{
    write("t.cfg", "# ALTER #\n.temp [0 50]\n");
    altermc = 3;
    OptOutcome outcome = opt_capture([] { AlterPass("t", opt_host().c_str()); });
    // Nothing to read: no template of the host's name yet.
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "errfunc - Step7 -- Cannot read from tmp file: " + opt_host() + ".tmp\n");

    write(opt_host() + ".tmp", deckTemplate);
    write(opt_host() + ".log", "");
    altermc = 3;
    outcome = opt_capture([] { AlterPass("t", opt_host().c_str()); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(altermc, 1);
    EXPECT_EQ(logLines(), std::vector<std::string> { "Alter: 2 - altermc=3" });
    EXPECT_EQ(read(opt_host() + ".tmp"), std::string(deckBody)
                                             + ".ALTER @1 -> .temp 0; \n.temp 0\n\n"
                                               ".ALTER @2 -> .temp 50; \n.temp 50\n\n.end\n");
}

TEST_F(AlterTest, AnAlterIncludeFileIsUsedInsteadOfTheSection)
{
    // The section is not even read: a broken one does no harm.
    write("t.cfg", "# ALTER #\n.param v=[1  2]\n");
    write("alter.inc", ".alter\n.temp 100\n");
    write(opt_host() + ".tmp", deckTemplate);
    altermc = 2;
    OptOutcome outcome = opt_capture([] { AlterPass("t", opt_host().c_str()); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(altermc, 0);
    EXPECT_EQ(read(opt_host() + ".tmp"), std::string(deckBody) + ".INCLUDE alter.inc\n.end\n");
}

} // namespace
