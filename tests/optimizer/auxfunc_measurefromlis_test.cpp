// Values found in simulator output: default keys, MEASURE_VAR rows by
// column and line, transistor tables of Eldo and HSPICE listings, math
// rows, and the result sets a scan hands on.
#include "optimizer_testing.h"

#include "optimizer/auxfunc_measurefromlis.h"
#include "optimizer/de36.h"
#include "optimizer/errfunc.h"
#include "optimizer/initialize.h"
#include "optimizer/pruvex.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class ExtractionTest : public OptimizerTest {
protected:
    void SetUp() override
    {
        OptimizerTest::SetUp();
        useSimulator(SIMULATOR_ZARNELL);
    }
    OptOutcome scan(const std::string& output, int flags = 0)
    {
        write("out.txt", output);
        return opt_capture([&] { ProcessOutputFile("out.txt", flags); });
    }
    const char* value(int r) const { return measureVars[r].valueText; }
};

TEST_F(ExtractionTest, ZarnellDefaultKey)
{
    opt_measurement(0, "gain0", MON);
    opt_extraction(1, "Zgain0", "zgain0", "", true);
    struct {
        const char* output;
        const char* value;
    } cases[] = {
        { "Circuit: amp\nzgain0 = 4.02e+01\nzarnell done\n", "4.02e+01" },
        { "zgain0 =4.02e+01 dB\n", "4.02e+01" },
        // The key on the very last line, which has no line end.
        { "noise\nzgain0 = -1.5e-3", "-1.5e-3" },
        { "let zgain0 = v(out)\n", "v(out)" },
        { "nothing here\n", "" },
    };
    for (const auto& c : cases) {
        OptOutcome outcome = scan(c.output);
        ASSERT_FALSE(outcome.ended) << outcome.out;
        EXPECT_STREQ(value(1), c.value) << c.output;
    }
}

TEST_F(ExtractionTest, AKeySeenAgainClosesAResultSet)
{
    // Two result sets (two corners) and the one at the end of the file:
    // two log lines, the worst cost kept (MIN: the value itself).
    opt_measurement(0, "f0", MIN);
    opt_extraction(1, "Zf0", "zf0", "", true);
    maxcost = 0;
    OptOutcome outcome = scan("zf0 = 3\nzf0 = 7\n", 1);
    ASSERT_FALSE(outcome.ended) << outcome.out;
    std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "+cost:3.000000E+00:    f:3.000000E+00:     ");
    EXPECT_EQ(lines[1], "+cost:7.000000E+00:    f:7.000000E+00:     ");
    EXPECT_EQ(maxcost, 7);
}

TEST_F(ExtractionTest, ADeckErrorOfZarnellFailsEveryResultSet)
{
    // zarnell_c goes on after a card it could not take and prints the
    // values of another circuit; they count as missing. A MIN value that
    // is missing costs 1e30.
    const std::string failed = "+cost:1.000000E+30:    f:1.000000E+30:     ";
    const char* const unknown = "Error on line 4 : r.xr1.r1 in out rval\n unknown parameter (rval) \n";
    struct {
        const char* what;
        int simulator;
        std::string output;
        std::vector<std::string> lines;  // of the result log
        bool reported;                   // the failure is reported on the console
    } cases[] = {
        { "a card error, two result sets", SIMULATOR_ZARNELL, std::string(unknown) + "zf0 = 3\nzf0 = 5\n",
          { failed, failed }, true },
        { "a model card", SIMULATOR_ZARNELL,
          "Model issue on line 4 : .model dm d(is=1e-14 foo=3) ...\nunrecognized parameter (foo) - ignored\nzf0 = 3\n",
          { failed }, true },
        { "a card with warnings alone", SIMULATOR_ZARNELL,
          "Error on line 7 : .width out=80\n Warning: obsolete control card - ignored\nzf0 = 3\n",
          { "+cost:3.000000E+00:    f:3.000000E+00:     " }, false },
        { "the same text from a script", SIMULATOR_GENERAL, std::string(unknown) + "zf0 3\n",
          { "+cost:3.000000E+00:    f:3.000000E+00:     " }, false },
    };
    opt_measurement(0, "f0", MIN);
    opt_extraction(1, "Zf0", "zf0", "", true);
    for (const auto& c : cases) {
        useSimulator(c.simulator);
        std::filesystem::remove(opt_host() + ".log");
        OptOutcome outcome = scan(c.output, 1);
        ASSERT_FALSE(outcome.ended) << c.what << "\n" << outcome.out;
        EXPECT_EQ(logLines(), c.lines) << c.what;
        EXPECT_EQ(outcome.out.find("INFO:  auxfunc_measurefromlis - ProcessOutputFile -- Deck error in out.txt, the "
                                   "candidate fails: "
                                   + opt_lines(c.output)[0] + "\n")
                      != std::string::npos,
                  c.reported)
            << c.what << "\n" << outcome.out;
        EXPECT_EQ(measurements[0].produced, c.reported ? 0 : 1) << c.what;
        measurements[0].produced = 0;
    }
}

TEST_F(ExtractionTest, DefaultKeysEndAtAWordBoundary)
{
    // Measurements a1 (row 0) and a (row 1) have the keys Za10 and Za1.
    SimulatorId = SIMULATOR_GENERAL;
    opt_measurement(0, "a10", MIN);
    opt_measurement(1, "a1", MIN);
    opt_extraction(1, "Za10", "Za10", "", true);
    opt_extraction(2, "Za1", "Za1", "", true);
    OptOutcome outcome = scan("Za10 5\nZa1 3\n", 1);
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_STREQ(value(1), "5");
    EXPECT_STREQ(value(2), "3");
    // One result set of cost 5 + 3.
    std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 19), "+cost:8.000000E+00:");
    // A MEASURE_VAR key is a plain text: it is found inside a longer word.
    measureVars[2].defaultKey = 0;
    scan("Za10 5\n");
    EXPECT_STREQ(value(2), "0");
}

TEST_F(ExtractionTest, ColumnsAndLinesBelowTheKey)
{
    OptMeasureVar& v = opt_extraction(1, "x", "KEY");
    v.S_COL = 1;
    v.P_LINE = 2;
    v.P_COL_first = 10;
    v.P_COL_last = 20;
    // Columns 10 to 20 of the second line below the line starting with KEY.
    scan("KEY line\nsomething\n0123456789ABCDEFGHIJKLMN\nlast\n");
    EXPECT_STREQ(value(1), "9ABCDEFGHIJ");
    // At the column the L + 2 characters count with their blanks stripped.
    scan(" KEY line\nsomething\n0123456789ABCDEFGHIJKLMN\n");
    EXPECT_STREQ(value(1), "9ABCDEFGHIJ");
    // Elsewhere the key is not the key.
    scan("xKEY line\nsomething\n0123456789ABCDEFGHIJKLMN\n");
    EXPECT_STREQ(value(1), "");
    // With S_COL 0 such a row never finds its key.
    v.S_COL = 0;
    scan("KEY line\nsomething\n0123456789ABCDEFGHIJKLMN\n");
    EXPECT_STREQ(value(1), "");
}

TEST_F(ExtractionTest, AMissingOutputFileEndsTheProgram)
{
    OptOutcome outcome = opt_capture([] { ProcessOutputFile("none.out", 1); });
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc_measurefromlis - ProcessOutputFile -- Cannot open output file: none.out\n");
}

struct MathCase {
    const char* search;
    double value;        // expected, when output is null
    const char* output;  // expected message
};

class MathTest : public ExtractionTest, public ::testing::WithParamInterface<MathCase> {};

TEST_P(MathTest, ItemsFromLeftToRight)
{
    const MathCase& c = GetParam();
    opt_extraction(1, "p", "p=", "5");
    opt_extraction(2, "q", "q=", "-4");
    opt_extraction(3, "r", c.search);
    OptOutcome outcome = opt_capture([] { DoMath(3); });
    if (c.output) {
        EXPECT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.out, c.output);
        return;
    }
    ASSERT_FALSE(outcome.ended) << outcome.out;
    char expected[64];
    std::snprintf(expected, sizeof expected, "% .5E", c.value);
    EXPECT_STREQ(value(3), expected) << c.search;
}

INSTANTIATE_TEST_SUITE_P(Items, MathTest,
    ::testing::Values(MathCase { "math:&1:&2:-", 5 - -4, nullptr }, MathCase { "math:&2:abs", 4, nullptr },
                      MathCase { "math:&1:2:*", 10, nullptr }, MathCase { "MATH: &1: &2: /", 5 / -4.0, nullptr },
                      MathCase { "math:&1:^", 25, nullptr }, MathCase { "math:&1:&1:*:sqrt", 5, nullptr },
                      MathCase { "math:100:log10", 2, nullptr },
                      // &name: the first row before whose label holds the name.
                      MathCase { "math:&q:&p:+", 1, nullptr },
                      // An empty item ends the row.
                      MathCase { "math:&1::&2:-", 5, nullptr },
                      MathCase { "math:&9", 0, "auxfunc_measurefromlis - DoMath -- MATH &9 not recognized\n" },
                      MathCase { "math:&1:pow", 0, "auxfunc_measurefromlis - DoMath -- MATH pow not recognized\n" },
                      MathCase { "math:&1:0:/", 0, "auxfunc_measurefromlis - DoMath -- MATH divided by zero => q=\n" },
                      MathCase { "math:&2:log10", 0, "Error: MATH log(0) => q=\n" }));

TEST_F(ExtractionTest, ATransistorRowNeedsEldoOrHspice)
{
    OptOutcome outcome = opt_capture([] {
        ParseMeasureVar("MEASURE_VAR: m1: SEARCH_FOR: '0:m1': P_LINE: vth", 1, "/dev/null");
    });
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc_measurefromlis - CMOSText2Line -- zarnell not supported\n");
}

// A listing table: a header, then one line per quantity offset 2..12, a
// name of the given width and 10 characters per column, the value of
// offset k in column c being "k.c".
std::string listing_table(const std::string& header, const std::string& modelLine, int nameWidth)
{
    std::string text = "other lines\n" + header + "\n" + modelLine + "\n";
    for (int k = 2; k <= 12; k++) {
        char name[16], first[16], second[16], line[128];
        std::snprintf(name, sizeof name, "q%d", k);
        std::snprintf(first, sizeof first, "%d.1", k);
        std::snprintf(second, sizeof second, "%d.2", k);
        std::snprintf(line, sizeof line, "%-*s%-10s%-10s", nameWidth, name, first, second);
        text += line;
        text += "\n";
    }
    return text;
}

TEST_F(ExtractionTest, HspiceTransistorTable)
{
    SimulatorId = SIMULATOR_HSPICE;
    int last = ParseMeasureVar("MEASURE_VAR: m2: SEARCH_FOR: '0:m2': P_LINE: vth: id-vth", 1, "/dev/null");
    ASSERT_EQ(last, 4);
    EXPECT_STREQ(measureVars[1].label, "vth(m2)");
    EXPECT_EQ(measureVars[1].P_LINE, 9);
    EXPECT_STREQ(measureVars[2].label, "id(m2)");
    EXPECT_EQ(measureVars[2].P_LINE, 3);
    EXPECT_STREQ(measureVars[4].label, "id-vth(m2)");
    EXPECT_STREQ(measureVars[4].search, "math:&2:&3:-");
    // Columns start one before each ":": "0:m1" at 10, "0:m2" at 20.
    scan(listing_table("element  0:m1      0:m2      ", " model   0:nmos    0:pmos", 9));
    // vth stands nine lines below the header, in m2's column.
    EXPECT_STREQ(value(1), "9.2       ");
    EXPECT_STREQ(value(2), "3.2       ");
    DoMath(4);
    EXPECT_STREQ(value(4), "-6.00000E+00");
}

TEST_F(ExtractionTest, EldoTransistorTable)
{
    SimulatorId = SIMULATOR_ELDO;
    ParseMeasureVar("MEASURE_VAR: m1: SEARCH_FOR: 'M1': P_LINE: ID: 5", 1, "/dev/null");
    // Names are folded to lower case; a number is named by its offset.
    EXPECT_STREQ(measureVars[1].label, "id(m1)");
    EXPECT_STREQ(measureVars[2].label, "VDS(m1)");
    EXPECT_EQ(measureVars[2].P_LINE, 5);
    // Every "M" of the header starts a column: 9 and 19.
    scan(listing_table("        M1        M2", "        MODEL   NMOS      PMOS", 8));
    EXPECT_STREQ(value(1), "3.1       ");
    EXPECT_STREQ(value(2), "5.1       ");
}

} // namespace
