// The configuration file read into the tables: the flow, parameter and
// measurement sections, their errors, the compaction of the parameter
// table, and scaleto's mapping of the search coordinates.
#include "optimizer_testing.h"

#include "optimizer/initialize.h"
#include "optimizer/pruvex.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A configuration of the given sections for a general simulator with the
// circuit t.txt (one line per parameter symbol) and an empty command file
// per measurement name given.
class ConfigTest : public OptimizerTest {
protected:
    // The base class goes first: it changes into the test's directory and resets the tables. The
    // simulator is set afterwards, and tests that need another one set it again before load.
    void SetUp() override
    {
        OptimizerTest::SetUp();
        SimulatorId = SIMULATOR_GENERAL;
        // A general circuit needs no .end. Its single placeholder matches the row in oneParameter;
        // a placeholder without a parameter row would stop the set-up.
        write("t.txt", "title\nA #A#\n");
        write("extract/f", "# Commands #\n");
    }
    // cfg is the entire file, so a test can leave sections out or break them. The input name t
    // also picks the circuit t.txt.
    OptOutcome load(const std::string& cfg)
    {
        write("t.cfg", cfg);
        return opt_capture([] { InitializeFromCfg("t"); });
    }
};

// The section strings are joined into a configuration; each brings the empty line that closes its
// section.
const char* const flowNo = "#Optimization Flow#\nAlter:no\nMonteCarlo:no\nMinCost:0\nRFmodule:no\n\n";
const char* const oneParameter = "# Parameters #\nA:#A#:1:0:2:LIN_DOUBLE:OPT\n\n";
const char* const oneMeasurement = "# Measurements #\nf:x:MIN:0\n\n";

// The fields after ended are compared only when set-up went through, so for a row that ends the
// program their values do not matter.
struct FlowCase {
    const char* flow;
    const char* output;  // expected output, in full
    bool ended;
    double mincost;
    int altermc = 0;
    int rfactive = 0;
    int simulator = SIMULATOR_GENERAL;
};

class FlowTest : public ConfigTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(FlowTest, FlowLines)
{
    const FlowCase& c = GetParam();
    // Replaces the general simulator of SetUp. t.sp is written for the zarnell rows; the general
    // ones read t.txt.
    SimulatorId = c.simulator;
    write("t.sp", "title\nA #A#\n.end\n");
    OptOutcome outcome = load(std::string(c.flow) + oneParameter + oneMeasurement);
    EXPECT_EQ(outcome.out, c.output);
    EXPECT_EQ(outcome.ended, c.ended);
    if (!c.ended) {
        EXPECT_EQ(mincost, c.mincost);
        EXPECT_EQ(altermc, c.altermc);
        EXPECT_EQ(rfactive, c.rfactive);
    }
}

// The rows also show that yes and no are taken in capitals or small letters, that a remark after
// RFmodule:no does no harm, and that a missing flow section is only reported, with mincost and
// both flags at 0. Lines quoted in the errors come out in lower case, as in alter:maybe.
INSTANTIATE_TEST_SUITE_P(Sections, FlowTest,
    ::testing::Values(
        FlowCase { "#Optimization Flow#\nAlter:no\nMonteCarlo:NO\nMinCost:2.5\nRFmodule:no remark\n\n", "", false, 2.5 },
        // Not the header: a blank follows it.
        FlowCase { "#Optimization Flow# \nAlter:yes\nMonteCarlo:no\nMinCost:0\nRFmodule:no\n\n",
                   "INFO:  initialize - Step1 -- #Optimization Flow# key not found\n", false, 0 },
        FlowCase { "", "INFO:  initialize - Step1 -- #Optimization Flow# key not found\n", false, 0 },
        // ALTER adds 2, Monte Carlo 1.
        FlowCase { "#Optimization Flow#\nAlter:Yes\nMonteCarlo:yes\nMinCost:5\nRFmodule:YES\n\n", "", false, 5, 3, 1,
                   SIMULATOR_ZARNELL },
        FlowCase { "#Optimization Flow#\nAlter:yes\nMonteCarlo:no\nMinCost:0\nRFmodule:no\n\n", "", false, 0, 2, 0,
                   SIMULATOR_ZARNELL },
        FlowCase { "#Optimization Flow#\nAlter:no\nMonteCarlo:yes\nMinCost:0\nRFmodule:yes\n\n", "", false, 0, 1, 1 },
        // The ALTER blocks take the place of a final .end, which a general
        // deck does not have.
        FlowCase { "#Optimization Flow#\nAlter:Yes\nMonteCarlo:no\nMinCost:0\nRFmodule:no\n\n",
                   "initialize - Step1 -- Alter pass is not available for GENERAL\n", true, 0 },
        // A blank after the colon leaves the value empty.
        FlowCase { "#Optimization Flow#\nAlter: yes\nMonteCarlo:no\nMinCost:0\nRFmodule:no\n\n",
                   "Size is zero\nauxfunc - ReadSubKey -- Incorrect line format: alter: yes\n", true, 0 },
        FlowCase { "#Optimization Flow#\nAlter:maybe\nMonteCarlo:no\nMinCost:0\nRFmodule:no\n\n",
                   "initialize - Step1 -- Incorrect line format: alter:maybe\n", true, 0 },
        FlowCase { "#Optimization Flow#\nAlter:no\nMonteCarlo:no\nMinCost:-1\nRFmodule:no\n\n",
                   "initialize - Step1 -- Minumum cost=-1.000000, should be >= 0\n", true, 0 },
        // A value that does not read as a number is refused as it stands.
        FlowCase { "#Optimization Flow#\nAlter:no\nMonteCarlo:no\nMinCost:nan\nRFmodule:no\n\n",
                   "initialize - Step1 -- Minumum cost=nan, should be >= 0\n", true, 0 }));

TEST_F(ConfigTest, AFileEndingInsideTheFlowLinesStops)
{
    // Two of the four flow lines are there, so the read of the MinCost line runs into the end of
    // the file. A partial flow section is not filled up with defaults.
    OptOutcome outcome = load("#Optimization Flow#\nAlter:no\nMonteCarlo:no\n");
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc - fgets2 -- Unexpected end of file in t.cfg\n");
}

// Either failure holds the whole expected output and the numbers are unused, or it is null and the
// numbers are what the line must give once its unit suffixes are worked out.
struct ParameterCase {
    const char* line;
    const char* failure;  // expected output, or null
    double value = 0, min = 0, max = 0;
    int scale = 0;
    int optimise = 0;
};

class ParameterLineTest : public ConfigTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(ParameterLineTest, ReadsOrRefusesTheLine)
{
    const ParameterCase& c = GetParam();
    write("t.txt", "title\nX #X#\n");
    OptOutcome outcome = opt_capture([&] {
        write("t.cfg", std::string(flowNo) + "# Parameters #\n" + c.line + "\n\n" + oneMeasurement);
        InitializeFromCfg("t");
    });
    if (c.failure) {
        EXPECT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.out, c.failure);
        return;
    }
    ASSERT_FALSE(outcome.ended) << outcome.out;
    // A fixed row leaves the table at the compaction; read it from the template.
    if (!c.optimise) {
        // The template shows fixed values in the %E form, so the expected text is made the same
        // way: 3k is looked for as X 3.000000E+03.
        char value[64];
        std::snprintf(value, sizeof value, "X %E\n", c.value);
        EXPECT_NE(read(opt_host() + ".tmp").find(value), std::string::npos) << read(opt_host() + ".tmp");
        // A scale of 0 marks an empty row. The only parameter was fixed, so nothing is left for
        // the search and row 0 is already empty.
        EXPECT_EQ(parameters[0].scale, 0);
        return;
    }
    EXPECT_STREQ(parameters[0].symbol, "X");
    EXPECT_DOUBLE_EQ(parameters[0].value, c.value);
    EXPECT_DOUBLE_EQ(parameters[0].min, c.min);
    EXPECT_DOUBLE_EQ(parameters[0].max, c.max);
    EXPECT_EQ(parameters[0].scale, c.scale);
}

// Text before the placeholder and fields after OPT are passed over. The option words are matched
// exactly, so lin_int is refused, and so is YES in place of OPT. An INT scale checks that the
// value is whole, here failing for 2.5 and -2.5. A minimum above the maximum is refused even in a
// fixed row.
INSTANTIATE_TEST_SUITE_P(Lines, ParameterLineTest,
    ::testing::Values(
        ParameterCase { "w1:#X#:10u:1u:100u:LOG_DOUBLE:OPT", nullptr, 1e-5, 1e-6, 1e-4, LOG_DOUBLE, 1 },
        ParameterCase { "n:#X#:2:1:8:LIN_INT:OPT", nullptr, 2, 1, 8, LIN_INT, 1 },
        ParameterCase { "n:junk #X#:2:1:8:LOG_INT:OPT:ignored", nullptr, 2, 1, 8, LOG_INT, 1 },
        // A fixed value outside its range is not refused.
        ParameterCase { "r:#X#:3k:1k:2k:LIN_DOUBLE:---", nullptr, 3e3, 3e3, 3e3, LIN_DOUBLE, 0 },
        ParameterCase { "n:#X#:2.5:1:8:LIN_INT:OPT",
                        "initialize - Step2 -- Number defined as INT is not integer in line: "
                        "'n:#X#:2.5:1:8:LIN_INT:OPT'\n" },
        ParameterCase { "n:#X#:-2.5:-4:8:LIN_INT:OPT",
                        "initialize - Step2 -- Number defined as INT is not integer in line: "
                        "'n:#X#:-2.5:-4:8:LIN_INT:OPT'\n" },
        ParameterCase { "n:#X#:2:1:8:LOG_FOO:OPT", "initialize - Step2 -- Unrecognized option: LOG_FOO\n" },
        ParameterCase { "n:#X#:2:1:8:lin_int:OPT", "initialize - Step2 -- Unrecognized option: lin_int\n" },
        ParameterCase { "n:#X#:2:1:8:LIN_INT:YES", "initialize - Step2 -- Unrecognized option: YES\n" },
        ParameterCase { "r:#X#:1k:5k:2k:LIN_DOUBLE:---",
                        "initialize - Step2 -- Minimum is larger than Maximum in line: r:#X#:1k:5k:2k:LIN_DOUBLE:---\n" },
        ParameterCase { "r #X# 1", "initialize - Step2 -- Incorrect line format: r #X# 1\n" },
        // Values, minimum and maximum must read as numbers.
        ParameterCase { "r:#X#:nan:1:2:LIN_DOUBLE:OPT",
                        "initialize - Step2 -- Incorrect line format: r:#X#:nan:1:2:LIN_DOUBLE:OPT\n" },
        ParameterCase { "r:#X#:1:1k5:2k:LIN_DOUBLE:OPT",
                        "initialize - Step2 -- Incorrect line format: r:#X#:1:1k5:2k:LIN_DOUBLE:OPT\n" },
        ParameterCase { "r:#X#:1:0:{2}:LIN_DOUBLE:OPT",
                        "initialize - Step2 -- Incorrect line format: r:#X#:1:0:{2}:LIN_DOUBLE:OPT\n" }));

TEST_F(ConfigTest, CompactionKeepsTheOptimisedRowsInFileOrder)
{
    // Fixed rows P and R alternate with optimised rows Q and S, so both kept rows have to move: Q
    // from row 1 to 0 and S from row 3 to 1.
    write("t.txt", "title\nP #P#\nQ #Q#\nR #R#\nS #S#\n");
    OptOutcome outcome = load(std::string(flowNo)
                              + "# Parameters #\np:#P#:1:0:2:LIN_DOUBLE:---\n* a comment line\nq:#Q#:1:0:2:LIN_DOUBLE:OPT\n"
                                "r:#R#:5:0:9:LIN_DOUBLE:---\ns:#S#:3:1:4:LOG_DOUBLE:OPT\n\n"
                              + oneMeasurement);
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_STREQ(parameters[0].symbol, "Q");
    EXPECT_STREQ(parameters[1].symbol, "S");
    // Row 2 held R before the compaction. It has to be emptied, or a fixed parameter would still
    // look like one to be searched.
    EXPECT_EQ(parameters[2].scale, 0);
    EXPECT_STREQ(parameters[2].symbol, "");
    // The fixed ones are numbers in the template, the optimised ones placeholders.
    EXPECT_EQ(read(opt_host() + ".tmp"), "title\nP 1.000000E+00\nQ #Q#\nR 5.000000E+00\nS #S#\n\n* 1) Extract 'f'\n\n");
}

TEST_F(ConfigTest, ThirtyParametersAndMeasurementsAtMost)
{
    std::string circuit = "title\n";
    std::string rows;
    std::string measures;
    // The 30 symbols X0 to X29 are distinct, while the rows share the name x and the measurements
    // share the one file extract/f.
    for (int k = 0; k < 30; k++) {
        std::string number = std::to_string(k);
        circuit.append("X").append(number).append(" #X").append(number).append("#\n");
        rows.append("x:#X").append(number).append("#:1:0:2:LIN_DOUBLE:OPT\n");
        measures += "f:x:MON:0\n";
    }
    write("t.txt", circuit);
    OptOutcome outcome = load(std::string(flowNo) + "# Parameters #\n" + rows + "\n# Measurements #\n" + measures);
    ASSERT_FALSE(outcome.ended) << outcome.out;
    // The index is added to the name, so the 30th row is f29. Row 30 exists and stays empty, which
    // leaves an end mark behind a full table.
    EXPECT_STREQ(measurements[29].name, "f29");
    EXPECT_STREQ(measurements[30].name, "");

    InitializeReset();
    // The 31st row is well formed and its symbol is in the circuit, so it is refused for the limit
    // and not for its content.
    outcome = load(std::string(flowNo) + "# Parameters #\n" + rows + "x:#X0#:1:0:2:LIN_DOUBLE:OPT\n\n" + oneMeasurement);
    EXPECT_EQ(outcome.out, "initialize - Step2 -- Maximum number of parameter reached (>30). Increase MAXPARAMETERS "
                           "in initialize\n");
    InitializeReset();
    outcome = load(std::string(flowNo) + oneParameter + "# Measurements #\n" + measures + "f:x:MON:0\n");
    EXPECT_EQ(outcome.out, "initialize - Step3 -- Maximum number of measurements reached (>30). Increase "
                           "MAXMEASUREMENTS in initialize\n");
}

TEST_F(ConfigTest, MeasurementRowsAndTheirErrors)
{
    write("extract/gain", "# Commands #\n");
    write("extract/pm", "# Commands #\n");
    OptOutcome outcome = load(std::string(flowNo) + oneParameter
                              + "# Measurements #\ngain:out:MAX:0\npm:out:GE:60\nf:x:MIN:0\ngain:in:LE:1k\n");
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_STREQ(measurements[0].name, "gain0");
    // gain is used twice. The row index keeps the two apart as gain0 and gain3, each with a node
    // and a target of its own.
    EXPECT_STREQ(measurements[3].name, "gain3");
    EXPECT_STREQ(measurements[3].node, "in");
    EXPECT_EQ(measurements[3].kind, LE);
    EXPECT_DOUBLE_EQ(measurements[3].target, 1e3);
    EXPECT_EQ(measurements[1].kind, GE);

    struct {
        const char* line;
        const char* output;
    } failures[] = {
        { "f:x:FOO:1", "initialize - Step3 -- Unrecognized option: FOO\n" },
        // An objective needs a target field too.
        { "f:x:MIN", "Last not equal\nauxfunc - ReadSubKey -- Incorrect line format: f:x:MIN\n" },
        { "f x MIN 0", "initialize - Step3 -- Incorrect line format: f x MIN 0\n" },
        { "f:x:GE:nan", "initialize - Step3 -- Incorrect line format: f:x:GE:nan\n" },
    };
    // Each bad line is the only measurement in an otherwise valid configuration, and the tables
    // are reset because the load before may have filled them.
    for (const auto& c : failures) {
        InitializeReset();
        outcome = load(std::string(flowNo) + oneParameter + "# Measurements #\n" + c.line + "\n");
        EXPECT_TRUE(outcome.ended) << c.line;
        EXPECT_EQ(outcome.out, c.output);
    }
}

TEST_F(ConfigTest, MissingSectionsAreReportedAndAMissingFileStops)
{
    // Without a parameter section the #A# of the usual circuit could not be resolved, so this
    // circuit has no placeholder.
    write("t.txt", "title\n");
    OptOutcome outcome = load(flowNo);
    EXPECT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(outcome.out, "INFO:  initialize - Step2 -- No parameters in config file\n"
                           "INFO:  initialize - Step3 -- No measurements in config file\n");
    outcome = opt_capture([] { InitializeFromCfg("missing"); });
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "initialize - Step1 -- Cannot open config file: missing.cfg\n");
}

// x is a coordinate of the search box from -10 to 10, outa and outb are the bounds of the
// parameter, and y is the value x has to map to.
struct ScaleCase {
    double x, outa, outb;
    int scale;
    double y;
};

class ScaletoTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaletoTest, MapsTheSearchBox)
{
    const ScaleCase& c = GetParam();
    OptOutcome outcome;
    double y = 0;
    outcome = opt_capture([&] { y = scaleto(c.x, -10, 10, c.outa, c.outb, c.scale); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    // The tolerance is relative, because the results range from 100 down to 3.3e-6: for the latter
    // it is 3.3e-18, where a fixed tolerance fit for 100 would be far too loose.
    EXPECT_NEAR(y, c.y, 1e-12 * std::fabs(c.y)) << c.x;
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaletoTest,
    ::testing::Values(
        // The middle of [1, 100] on a log scale is sqrt(1 * 100) = 10.
        ScaleCase { 0, 1, 100, LOG_DOUBLE, 10 },
        // x = 10 is the upper end: 5 of [1, 5].
        ScaleCase { 10, 1, 5, LIN_DOUBLE, 5 },
        ScaleCase { -10, 1, 5, LIN_DOUBLE, 1 },
        // [0.5, 9.2] widens to [0, 10]: 2.6 * 10/20 + 5 = 6.3, rounded 6.
        ScaleCase { 2.6, 0.5, 9.2, LIN_INT, 6 },
        // [1, 20] on a log scale at x = 0: sqrt(20) = 4.47, rounded 4.
        ScaleCase { 0, 1, 20, LOG_INT, 4 },
        // The ends land a rounding step outside (0.09999999999999998,
        // 100.00000000000004): they are put on the bounds.
        ScaleCase { -10, 0.1, 1.1, LIN_DOUBLE, 0.1 },
        ScaleCase { 10, 1, 100, LOG_DOUBLE, 100 },
        ScaleCase { 10, 1e-9, 3.3e-6, LOG_DOUBLE, 3.3e-6 }));

TEST(Scaleto, BoundsOutsideTheRangeEndTheProgram)
{
    // The input range is part of a case here, since equal ends are one of the errors. LOG_INT + 1
    // is a scale without a mapping of its own. x = 11 and x = -10.5 lie farther outside the box
    // than rounding explains, so they end the program instead of being put on the bound.
    struct {
        double x, ina, inb, outa, outb;
        int scale;
        const char* output;
    } cases[] = {
        { 0, 1, 1, 0, 1, LIN_DOUBLE, "initialize - scaleto -- 'ina' and 'inb' cannot be equal\n" },
        { 0, -10, 10, -1, 1, LOG_DOUBLE, "initialize - scaleto -- 'outa' cannot be negative in LOG_DOUBLE\n" },
        { 0, -10, 10, 1, 2, LOG_INT + 1, "initialize - scaleto -- Something unexpected has happened!\n" },
        { 11, -10, 10, 0, 1, LIN_DOUBLE,
          "initialize - scaleto -- Initial value in *.cfg is larger than the maximum value\n" },
        { -10.5, -10, 10, 0, 1, LIN_DOUBLE,
          "initialize - scaleto -- Initial value in *.cfg is lower than the minimum value\n" },
    };
    for (const auto& c : cases) {
        OptOutcome outcome = opt_capture([&] { scaleto(c.x, c.ina, c.inb, c.outa, c.outb, c.scale); });
        EXPECT_TRUE(outcome.ended) << c.output;
        EXPECT_EQ(outcome.out, c.output);
    }
}

// The check runs over rows set by hand, without a configuration file. A logarithm needs a lower
// bound above 0, so a minimum of 0 is refused with the same message as a negative one, and 1e-3
// passes.
TEST(Scaleto, AnOptimisedLogRowReachingZeroIsRefusedBeforeTheSearch)
{
    // Empties the other rows, so that only row 0 can cause the message.
    InitializeReset();
    parameters[0] = OptParameter { "r", "R", 1, 0, 10, LOG_DOUBLE, 1 };
    OptOutcome outcome = opt_capture(InitializeCheckLogRanges);
    EXPECT_EQ(outcome.out, "initialize - scaleto -- 'outa' cannot be negative in LOG_DOUBLE\n");
    // floor(0.5) is 0.
    parameters[0] = OptParameter { "n", "N", 1, 0.5, 10, LOG_INT, 1 };
    outcome = opt_capture(InitializeCheckLogRanges);
    EXPECT_EQ(outcome.out, "initialize - scaleto -- 'outa' cannot be negative in LOG_INT\n");
    parameters[0] = OptParameter { "r", "R", 1, 1e-3, 10, LOG_DOUBLE, 1 };
    outcome = opt_capture(InitializeCheckLogRanges);
    EXPECT_FALSE(outcome.ended) << outcome.out;
}

} // namespace
