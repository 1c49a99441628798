// The deck template written at set-up, the decks written from it, and the
// substitution of placeholders and measurement markers.
#include "optimizer_testing.h"

#include "optimizer/errfunc.h"
#include "optimizer/initialize.h"
#include "optimizer/pruvex.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Fixture for set-up runs in the test's own directory. load writes a whole configuration with the
// flow section switched off, so a test gives only its parameter and measurement rows, but has to
// write the circuit and the extract files first.
class TemplateTest : public OptimizerTest {
protected:
    // A configuration with the parameter and measurement lines given.
    OptOutcome load(const std::string& parameterLines, const std::string& measurementLines, const char* input = "t")
    {
        // A blank line closes the parameter section. parameterLines therefore brings its own
        // newline after each row, and an empty string leaves a section without rows.
        write(std::string(input) + ".cfg", "#Optimization Flow#\nAlter:no\nMonteCarlo:no\nMinCost:0\nRFmodule:no\n\n"
                                           "# Parameters #\n" + parameterLines + "\n# Measurements #\n"
                                               + measurementLines + "\n");
        return opt_capture([&] { InitializeFromCfg(input); });
    }
    std::string templateText() const { return read(opt_host() + ".tmp"); }
};

TEST_F(TemplateTest, ZarnellTemplateAndDeck)
{
    SimulatorId = SIMULATOR_ZARNELL;
    // The .END line has blanks around it and capitals and is still found as the end; R10 behind it
    // must show up neither in the template nor in the deck.
    write("t.sp", "divider\n"
                  "* R1 a b #RLOAD# dropped with its placeholder\n"
                  "V1 in 0 DC 1\n"
                  "R1 in out #RLOAD# $ #OLD#\n"
                  "\n"
                  "C1 out 0 #C1# #C2#\n"
                  "R9 out 0 1k $ #OLD#\n"
                  "  .END  \n"
                  "R10 after the end\n");
    // The empty line after .endc closes the command section, so the last line is not copied. The
    // marker is written in two spellings, #SYMBOL# and #Symbol#, which both give Zgain0.
    write("extract/gain", "# Commands #\n.control\nop\nlet #SYMBOL# = v(#node#)\nprint #Symbol#\n.endc\n\n"
                          "not a command\n");
    // c1 is marked --- and so is fixed: its number already stands in the template, while rload and
    // c2 stay placeholders and become the two search coordinates.
    OptOutcome outcome = load("rload:#RLOAD#:1k:100:10k:LOG_DOUBLE:OPT\nc1:#C1#:1p:1p:1p:LIN_DOUBLE:---\n"
                              "c2:#C2#:2p:1p:5p:LIN_DOUBLE:OPT\n",
                              "gain:out:MAX:0\n");
    ASSERT_FALSE(outcome.ended) << outcome.out;
    // Only placeholders before the comment are replaced, fixed ones by
    // their value; comment lines, empty lines and what follows .end stay out.
    EXPECT_EQ(templateText(), "divider\nV1 in 0 DC 1\nR1 in out #RLOAD# $ #OLD#\nC1 out 0 1.000000E-12 #C2#\n"
                              "R9 out 0 1k $ #OLD#\n\n* 1) Extract 'gain'\n.control\nop\nlet Zgain0 = v(out)\n"
                              "print Zgain0\n.endc\n\n.end\n");
    // Extraction rows count from 1 and measurements from 0, so gain0 has its row at 1. The empty
    // label in row 2 shows that nothing more was made.
    EXPECT_STREQ(measureVars[1].label, "Zgain0");
    EXPECT_STREQ(measureVars[1].search, "zgain0");
    EXPECT_STREQ(measureVars[2].label, "");

    // A candidate's deck at the middle of the search box: every placeholder
    // a number (sqrt(100 * 10k) = 1k, (1p + 5p) / 2 = 3p), the control tail
    // added. Whether a zarnell_c runs does not matter here.
    double x[2] = { 0, 0 };
    outcome = opt_capture([&] { ErrfuncEvaluate("t", x); });
    // The deck leaves out the empty lines and the heading '* 1) Extract' of the template, and its
    // .end follows the added block that quits the simulator.
    EXPECT_EQ(read(opt_host() + ".sp"), "divider\nV1 in 0 DC 1\nR1 in out 1.000000E+03 $ #OLD#\n"
                                        "C1 out 0 1.000000E-12 3.000000E-12\nR9 out 0 1k $ #OLD#\n.control\nop\n"
                                        "let Zgain0 = v(out)\nprint Zgain0\n.endc\n.control\nquit\n.endc\n.end\n");
}

struct KeyCase {
    int simulator;
    const char* extension;
    const char* key;
    const char* header;
};

class DefaultKeyTest : public TemplateTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DefaultKeyTest, KeyAndHeaderPerSimulator)
{
    const KeyCase& c = GetParam();
    SimulatorId = c.simulator;
    // One circuit has to serve all simulators: op1 dc x gives spectre an analysis to alias, and
    // .end satisfies the formats that refuse a circuit without it.
    write(std::string("t") + c.extension, "title\nop1 dc x\n.end\n");
    write("extract/gain", "# Commands #\n");
    write("extract/f", "# Commands #\n");
    // gain is the third measurement: index 2 gives the label Zgain2, extraction row 2 + 1 = 3 and
    // the heading number 3. With gain alone, a mix-up of rows would be harder to see.
    OptOutcome outcome = load("", "f:x:MIN:0\nf:x:MIN:0\ngain:out:MAX:0\n");
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_STREQ(measureVars[3].search, c.key);
    EXPECT_STREQ(measureVars[3].label, "Zgain2");
    // Spectre's commands go into a separate .mdl file; for the others they are part of the
    // template.
    std::string written = read(opt_host() + (c.simulator == SIMULATOR_SPECTRE ? ".mdl" : ".tmp"));
    EXPECT_NE(written.find(c.header), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(Simulators, DefaultKeyTest,
    ::testing::Values(KeyCase { SIMULATOR_ELDO, ".cir", " ZGAIN2 =", "* 3) Extract 'gain'\n" },
                      KeyCase { SIMULATOR_HSPICE, ".sp", " zgain2=", "* 3) Extract 'gain'\n" },
                      KeyCase { SIMULATOR_LTSPICE, ".net", "zgain2:", "* 3) Extract 'gain'\n" },
                      // Zgain2 padded to 18 characters, a blank and "=": 20 in all.
                      KeyCase { SIMULATOR_SPECTRE, ".scs", "Zgain2             =", "// 3) Extract 'gain'\n" },
                      KeyCase { SIMULATOR_QUCS, ".txt", "Zgain2", "# 3) Extract 'gain'\n" },
                      KeyCase { SIMULATOR_ZARNELL, ".sp", "zgain2", "* 3) Extract 'gain'\n" },
                      KeyCase { SIMULATOR_GENERAL, ".txt", "Zgain2", "* 3) Extract 'gain'\n" }));

TEST_F(TemplateTest, SpectreMeasurementFile)
{
    SimulatorId = SIMULATOR_SPECTRE;
    // The indented tran1 line counts as an analysis, and its name is used twice in the .mdl file:
    // it is run inside the alias, and the alias is run under that name.
    write("t.scs", "title\n// tran1 tran stop=1u in a comment\n  tran1 tran stop=1u\n");
    write("extract/gain", "# Commands #\nexport real #SYMBOL# = 1\n");
    OptOutcome outcome = load("", "gain:out:MAX:0\n");
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(read(opt_host() + ".mdl"), "alias measurement tran_run {\nrun tran1\n\n// 1) Extract 'gain'\n"
                                         "export real Zgain0 = 1\n\n}\n\nrun tran_run as tran1\n");
    // The template keeps the comment line; only the aliases skip it.
    EXPECT_EQ(templateText(), "title\n// tran1 tran stop=1u in a comment\n  tran1 tran stop=1u\n");

    // The first load filled the tables, and the fixture resets them only once per test.
    InitializeReset();
    write("t.scs", "title\ndc1 dc x\ntran1 tran stop=1u\n");
    outcome = load("", "gain:out:MAX:0\n");
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "initialize - Step4.3 -- Only one type of simulation is implememted at this time!\n");
}

TEST_F(TemplateTest, SetUpFailures)
{
    // Each row breaks one thing, and its message tells which check stopped the set-up. In the #RX#
    // row the parameter is #R#: a placeholder has to match as a whole, not by its beginning. '#
    // Commands # ' with a blank behind it is not taken as the header.
    struct {
        int simulator;
        const char* circuitName;
        const char* circuit;
        const char* parameterLines;
        const char* commands;  // of extract/gain; null: no file
        const char* output;
    } cases[] = {
        { SIMULATOR_ELDO, "t.cir", "title\nR1 a b 1k\n", "", "# Commands #\n",
          "initialize - Step4.1 -- End not found in t.cir\n" },
        { SIMULATOR_ZARNELL, "t.sp", "title\nR1 a b 1k\n", "", "# Commands #\n",
          "initialize - Step4.1 -- End not found in t.sp\n" },
        { SIMULATOR_LTSPICE, "t.net", "title\n", "", "# Commands #\n",
          "initialize - Step4.1 -- End not found in t.net\n" },
        { SIMULATOR_ZARNELL, "other.sp", "title\n.end\n", "", "# Commands #\n",
          "initialize - Step4 -- Cannot open input file: t.sp\n" },
        { SIMULATOR_ZARNELL, "t.sp", "title\nR1 a b #RX#\n.end\n", "r:#R#:1:0:2:LIN_DOUBLE:OPT\n", "# Commands #\n",
          "initialize - ReplaceSymbol -- Symbol in <inputfile>.* not found in <inputfile>.cfg: RX\n" },
        { SIMULATOR_ZARNELL, "t.sp", "title\n.end\n", "", nullptr,
          "initialize - Step4.2 -- Cannot find measurement file: extract/gain\n" },
        { SIMULATOR_ZARNELL, "t.sp", "title\n.end\n", "", "# Commands # \nprint 1\n",
          "initialize - Step4.2 -- Wrong format in file: extract/gain\n" },
        { SIMULATOR_ZARNELL, "t.sp", "title\n.end\n", "", "# Commands #\nprint #WHAT#\n",
          "initialize - DecodeSymbolNode -- Unrecognized option: what\n" },
        { SIMULATOR_ELDO, "t.cir", "title\n.end\n", "", "# Commands #\n  .MEAS tran x\n",
          "initialize - Step4.2.1 -- .MEAS not supported in file: extract/gain. Use .EXTRACT instead.\n" },
    };
    for (const auto& c : cases) {
        // Nothing of the case before may remain: the other.sp row needs t.sp to be absent although
        // an earlier row wrote it, and the row without commands needs extract/gain gone.
        InitializeReset();
        SimulatorId = c.simulator;
        std::filesystem::remove_all(dir.path() + "/extract");
        for (const char* name : { "t.cir", "t.sp", "t.net", "other.sp" })
            std::filesystem::remove(dir.path() + "/" + name);
        write(c.circuitName, c.circuit);
        if (c.commands)
            write("extract/gain", c.commands);
        OptOutcome outcome = load(c.parameterLines, "gain:out:MAX:0\n");
        EXPECT_TRUE(outcome.ended) << c.output;
        EXPECT_EQ(outcome.out, c.output);
    }
}

TEST_F(TemplateTest, MeasureVarLinesMakeTheirOwnRows)
{
    SimulatorId = SIMULATOR_ZARNELL;
    write("t.sp", "title\n.end\n");
    // MEASURE_VAR rows take the place of the default one. The quotes around g= are dropped, the
    // text from $ on is a remark, and a MATH row keeps everything after its label as the search
    // text.
    write("extract/gain", "# Commands #\nprint #SYMBOL#\n\n"
                          "MEASURE_VAR: #SYMBOL#: SEARCH_FOR: 'g=': S_COL: 0: P_LINE: 1: P_COL: 3: 9 $ a remark\n"
                          "MEASURE_VAR: diff: MATH: &1: 2: *\n");
    OptOutcome outcome = load("", "gain:out:MAX:0\nf:x:MIN:0\n");
    // f's file is missing; the rows of gain are made before that.
    EXPECT_EQ(outcome.out, "initialize - Step4.2 -- Cannot find measurement file: extract/f\n");
    EXPECT_STREQ(measureVars[1].label, "Zgain0");
    EXPECT_STREQ(measureVars[1].search, "g=");
    EXPECT_EQ(measureVars[1].S_COL, 0);
    EXPECT_EQ(measureVars[1].P_LINE, 1);
    EXPECT_EQ(measureVars[1].P_COL_first, 3);
    EXPECT_EQ(measureVars[1].P_COL_last, 9);
    // 0 tells that the key came from the file and was not made from the label.
    EXPECT_EQ(measureVars[1].defaultKey, 0);
    EXPECT_STREQ(measureVars[2].label, "diff");
    EXPECT_STREQ(measureVars[2].search, "MATH: &1: 2: *");
}

TEST_F(TemplateTest, A75thExtractionRowStopsTheSetUp)
{
    SimulatorId = SIMULATOR_ZARNELL;
    write("t.sp", "title\n.end\n");
    std::string lines = "# Commands #\n";
    for (int k = 0; k < 25; k++)
        lines += "MEASURE_VAR: m" + std::to_string(k) + ": math: 1\n";
    write("extract/a", lines);
    write("extract/b", lines);
    write("extract/c", lines);
    // 3 * 25 rows from row 1 on: the last would be row 75.
    OptOutcome outcome = load("", "a:x:MON:0\nb:x:MON:0\nc:x:MON:0\n");
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "initialize - ParseMeasureVar -- Maximum number of extraction rows reached (>74)\n");
    // Row 74 is the last one allowed. File c starts at row 51, so row 74 holds its m23 (51 + 23),
    // and m24 is the one refused.
    EXPECT_STREQ(measureVars[74].label, "m23");
}

// Works on the global tables without the fixture, so it resets them itself at the start and sets
// SimulatorId back to 0 at the end.
TEST(Substitution, DecodeSymbolNodeAndReplaceSymbol)
{
    InitializeReset();
    std::snprintf(measurements[2].name, sizeof measurements[2].name, "gain2");
    std::snprintf(measurements[2].node, sizeof measurements[2].node, "out");
    char line[LONGSTRINGSIZE] = "meas ac #SYMBOL# max vdb(#node#)";
    DecodeSymbolNode(line, 2);
    EXPECT_STREQ(line, "meas ac Zgain2 max vdb(out)");
    // A node field holding a marker is put in once, not again and again.
    std::snprintf(measurements[2].node, sizeof measurements[2].node, "#node#");
    std::snprintf(line, sizeof line, "print v(#NODE#)");
    DecodeSymbolNode(line, 2);
    EXPECT_STREQ(line, "print v(#node#)");

    SimulatorId = SIMULATOR_GENERAL;
    parameters[0] = OptParameter { "a", "A", 1.5, 0, 2, LIN_DOUBLE, 1 };
    parameters[1] = OptParameter { "b", "B", -2, -2, -2, LIN_DOUBLE, 0 };
    std::snprintf(line, sizeof line, "#A##B# x #A#");
    // With 0 only the fixed rows are put in: B, whose last field is 0, becomes -2, and A stays a
    // placeholder. With 1 the optimised rows are replaced as well.
    ReplaceSymbol(line, 0);
    EXPECT_STREQ(line, "#A#-2.000000E+00 x #A#");
    ReplaceSymbol(line, 1);
    EXPECT_STREQ(line, "1.500000E+00-2.000000E+00 x 1.500000E+00");
    // A line handed over without a complete first placeholder.
    std::snprintf(line, sizeof line, "R1 #A");
    OptOutcome outcome = opt_capture([&] { ReplaceSymbol(line, 1); });
    EXPECT_EQ(outcome.out, "Last not equal\nauxfunc - ReadSubKey -- Incorrect line format: R1 #A\n");
    SimulatorId = 0;
}

} // namespace
