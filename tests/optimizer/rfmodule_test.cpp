// The RF module: a marked resistor becomes a subcircuit instance in the
// template (mode 0), whose parasitic values each deck interpolates in the
// table at the resistor's value (mode 1); the checks of rfmodule.cfg.
#include "optimizer_testing.h"

#include "optimizer/initialize.h"
#include "optimizer/pruvex.h"
#include "optimizer/rfmodule.h"

#include <gtest/gtest.h>

namespace {

// The resistor block and its table: rows at 10, 20 and 40 ohm with a
// parallel capacitance of 1, 2 and 6 pF.
const char* const config = "#res#\nDevice:resitor\nTerminal:a b\nR1 a b rval\nC1 a b 'cpar'\n"
                           "#rtab#\nrval=10 cpar=1p\nrval=20 cpar=2p\nrval=40 cpar=6p\n";

class RFTest : public OptimizerTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the settings below are the ones in force when the test
        // body begins.
        OptimizerTest::SetUp();
        useSimulator(SIMULATOR_ZARNELL);
        // The module keeps its device and table pairs in rfTable between calls. The tests count on
        // starting with none: one expects entry 1 to be unused after a single pair, another
        // expects a pair never set up to be unknown.
        RFModuleReset();
        rfactive = 1;
        write("rfmodule.cfg", config);
        // RV fixed at 25 ohm, RO optimised.
        parameter(0, "RV", 25, 0);
        parameter(1, "RO", 30, 1);
    }
    // Sets just these four fields of parameter k. With optimise 0 the module writes the value
    // itself into the template; with 1 it leaves the #symbol# for each deck. A symbol too long for
    // its array is cut, not overrun.
    void parameter(int k, const char* symbol, double value, int optimise)
    {
        std::snprintf(parameters[k].symbol, sizeof parameters[k].symbol, "%s", symbol);
        parameters[k].value = value;
        parameters[k].scale = LIN_DOUBLE;
        parameters[k].optimise = optimise;
    }
    // The line offered in the mode; what the module wrote, and its result.
    struct Offer {
        OptOutcome outcome;
        // Stays -1 when RFModule ends the run instead of returning, so a stop cannot be taken for
        // 0, the result for a line left to the caller.
        int result = -1;
        std::string written;
    };
    // Passes one line through RFModule, using a writable copy because the module takes a plain
    // char buffer. Opening out.txt with "w" empties it, so written holds the output of this call
    // alone; that is how the tests see that a second instance brings no second definition.
    Offer offer(const std::string& line, int mode)
    {
        Offer o;
        o.outcome = opt_capture([&] {
            char text[LONGSTRINGSIZE];
            std::snprintf(text, sizeof text, "%s", line.c_str());
            FILE* out = std::fopen("out.txt", "w");
            o.result = RFModule(text, mode, out);
            // Closing flushes the buffered text; without it the read below could miss the module's
            // output.
            std::fclose(out);
        });
        o.written = read("out.txt");
        return o;
    }
};

TEST_F(RFTest, AMarkedResistorBecomesASubcircuitInstance)
{
    // RV has optimise 0, so its 25 goes into the instance as "%E" text, 2.500000E+01. The marker
    // #res_rtab# names the device block before the underscore and the table after it.
    Offer o = offer("R1 in out #RV# $ #res_rtab#", 0);
    ASSERT_FALSE(o.outcome.ended) << o.outcome.out;
    EXPECT_NE(o.result, 0);
    // The fixed value is written as a number; the capacitance waits for
    // each deck.
    EXPECT_EQ(o.written, ".subckt res_sub a b  rval=1 cpar=1\nR1 a b 'rval'\nC1 a b 'cpar'\n.ENDS res_sub\n"
                         "XR1 in out  res_sub rval=2.500000E+01 cpar=_RF_ $ #res_rtab#\n");
    ASSERT_STREQ(rfTable[0].device, "res");
    EXPECT_STREQ(rfTable[0].characterization, "rtab");
    EXPECT_EQ(rfTable[0].rowCount, 3);
    // The same device again: no second definition, the same entry.
    o = offer("R2 in out #RO# $ #res_rtab#", 0);
    // RO is optimised, so its symbol stays in the line and each deck can supply a new value.
    EXPECT_EQ(o.written, "XR2 in out  res_sub rval=#RO# cpar=_RF_ $ #res_rtab#\n");
    // An empty device name shows the entry is unused: the repeated pair took no second one.
    EXPECT_EQ(rfTable[1].device[0], '\0');
}

struct InterpolationCase {
    double value;       // of the resistor
    // Compared as text, so it must have the "%E" form with six decimals.
    const char* cpar;   // the capacitance written
};

class InterpolationTest : public RFTest, public ::testing::WithParamInterface<InterpolationCase> {};

TEST_P(InterpolationTest, TheCapacitanceAtTheResistorsValue)
{
    const InterpolationCase& c = GetParam();
    // Mode 0 must come first: it enters the pair in rfTable, and a mode 1 line whose pair is not
    // there ends the run.
    ASSERT_FALSE(offer("R1 in out #RO# $ #res_rtab#", 0).outcome.ended);
    // Changed after the template step, as a search does between decks; mode 1 has to take the
    // current value of RO, not the 30 it had at set-up.
    parameters[1].value = c.value;
    Offer o = offer("XR1 in out  res_sub rval=#RO# cpar=_RF_ $ #res_rtab#", 1);
    ASSERT_FALSE(o.outcome.ended) << o.outcome.out;
    EXPECT_EQ(o.result, 1);
    char value[32];
    std::snprintf(value, sizeof value, "%E", c.value);
    EXPECT_EQ(o.written, std::string("XR1 in out  res_sub rval=") + value + " cpar=" + c.cpar + " $ #res_rtab#\n");
}

INSTANTIATE_TEST_SUITE_P(RFModule, InterpolationTest,
    ::testing::Values(
        // 25 lies a quarter of the way from 20 to 40: 2p + 5/20 * 4p = 3p.
        InterpolationCase { 25, "3.000000E-12" },
        // 30 halfway between 20 and 40: 4p.
        InterpolationCase { 30, "4.000000E-12" },
        // On a row: its value; below the table: the first row's.
        InterpolationCase { 20, "2.000000E-12" }, InterpolationCase { 40, "6.000000E-12" },
        InterpolationCase { 10, "1.000000E-12" }, InterpolationCase { 5, "1.000000E-12" },
        // 15: 1p + 5/10 * 1p.
        InterpolationCase { 15, "1.500000E-12" }));

TEST_F(RFTest, AValueAboveTheTableStops)
{
    ASSERT_FALSE(offer("R1 in out #RO# $ #res_rtab#", 0).outcome.ended);
    // The last row is at 40 ohm. Values below the first row take that row's capacitance, but 50 is
    // not extrapolated or clamped: the run ends. The value here is a plain number, which mode 1
    // reads as well as a #symbol#.
    Offer o = offer("XR1 in out  res_sub rval=50 cpar=_RF_ $ #res_rtab#", 1);
    EXPECT_TRUE(o.outcome.ended);
    EXPECT_EQ(o.outcome.out, "rfmodule - Step9.1 -- Value (50) higher than the last value in table: XR1 in out  "
                             "res_sub rval=50 cpar=_RF_ $ #res_rtab#\n");
}

TEST_F(RFTest, LinesTheModuleLeavesToTheCaller)
{
    // Inactive, unmarked, or no subcircuit named: nothing written.
    rfactive = 0;
    EXPECT_EQ(offer("R1 in out 25 $ #res_rtab#", 0).result, 0);
    // With the module active this same line ends the run, since its pair was never set up. The
    // result 0 shows that rfactive is tested before the pair is looked up.
    EXPECT_EQ(offer("XR1 in out  res_sub rval=25 cpar=_RF_ $ #res_rtab#", 1).result, 0);
    rfactive = 1;
    EXPECT_EQ(offer("R1 in out 25 $ plain", 0).result, 0);
    EXPECT_EQ(offer("R1 in out 25", 0).result, 0);
    // The marker is well formed, but the element is a voltage source, not a resistor.
    EXPECT_EQ(offer("V1 in 0 1 $ #res_rtab#", 0).result, 0);
    // #note# has no underscore and so names no device and table; nor may the parameter symbol #RO#
    // be taken for a marker.
    EXPECT_EQ(offer("V1 in 0 #RO# $ #note#", 1).result, 0);
    EXPECT_EQ(read("out.txt"), "");
}

TEST_F(RFTest, TwoTablesOfOneDeviceShareTheDefinition)
{
    // Rewriting the file here works because it is read when a line is offered, not during SetUp.
    write("rfmodule.cfg", std::string(config) + "#wide#\nrval=10 cpar=1p\nrval=100 cpar=9p\n");
    Offer first = offer("R1 a b 30 $ #res_rtab#", 0);
    Offer second = offer("R2 c d 30 $ #res_wide#", 0);
    EXPECT_NE(first.written.find(".subckt res_sub"), std::string::npos);
    // The definition belongs to the device and the rfTable entry to the pair, so the second table
    // adds an entry but only an instance line to the template. A value given as a number keeps its
    // own spelling, 30.
    EXPECT_EQ(second.written, "XR2 c d  res_sub rval=30 cpar=_RF_ $ #res_wide#\n");
    EXPECT_STREQ(rfTable[1].characterization, "wide");
    EXPECT_EQ(rfTable[1].rowCount, 2);
    // 30 in the wide table: 1p + 20/90 * 8p = 2.777778p.
    Offer deck = offer("XR2 c d  res_sub rval=30 cpar=_RF_ $ #res_wide#", 1);
    EXPECT_EQ(deck.written, "XR2 c d  res_sub rval=30 cpar=2.777778E-12 $ #res_wide#\n");
}

struct ParameterFormCase {
    const char* what;
    int simulator;
    const char* element;     // the first element line of the device block
    const char* definition;  // its line in the subcircuit's definition
    const char* instance;    // the instance line written for R1 in out 25 (marker .sub for LTspice)
};

// GoogleTest finds this overload through the namespace of the type, so it must stay beside the
// struct; a failing case then prints its name instead of its raw bytes.
void PrintTo(const ParameterFormCase& c, std::ostream* os)
{
    *os << c.what;
}

class ParameterFormTest : public RFTest, public ::testing::WithParamInterface<ParameterFormCase> {};

// zarnell_c reads a subcircuit parameter in a value only quoted, and the
// instance must name the first parameter as the table's rows do, or each
// deck stops at the letter-case check.
TEST_P(ParameterFormTest, TheFirstParameterReachesTheCircuit)
{
    const ParameterFormCase& c = GetParam();
    useSimulator(c.simulator);
    // LTspice opens a trailing comment with a semicolon, the other form with a dollar sign; the
    // module must find the marker behind either.
    const char* comment = c.simulator == SIMULATOR_LTSPICE ? "; #res_rtab#" : "$ #res_rtab#";
    write("rfmodule.cfg", std::string("#res#\nDevice:resitor\nTerminal:a b\n") + c.element
                              + "\nC1 a b 'cpar'\n#rtab#\nrval=10 cpar=1p\nrval=20 cpar=2p\nrval=40 cpar=6p\n");
    Offer o = offer(std::string("R1 in out 25 ") + comment, 0);
    ASSERT_FALSE(o.outcome.ended) << o.outcome.out;
    std::vector<std::string> lines = opt_lines(o.written);
    // The five lines are .subckt, R1, C1, .ENDS and the instance, which is why the definition's
    // resistor is at index 1 and the instance at index 4.
    ASSERT_EQ(lines.size(), 5u) << o.written;
    EXPECT_EQ(lines[1], c.definition);
    EXPECT_EQ(lines[4], c.instance);
    if (c.simulator != SIMULATOR_ZARNELL)
        return;
    // 25 lies a quarter of the way from 20 to 40: 2p + 5/20 * 4p = 3p.
    Offer deck = offer(lines[4], 1);
    ASSERT_FALSE(deck.outcome.ended) << deck.outcome.out;
    EXPECT_EQ(deck.written, "XR1 in out  res_sub rval=25 cpar=3.000000E-12 $ #res_rtab#\n");
}

INSTANTIATE_TEST_SUITE_P(RFModule, ParameterFormTest,
    ::testing::Values(
        ParameterFormCase { "zarnell, bare", SIMULATOR_ZARNELL, "R1 a b rval", "R1 a b 'rval'",
                            "XR1 in out  res_sub rval=25 cpar=_RF_ $ #res_rtab#" },
        ParameterFormCase { "zarnell, quoted", SIMULATOR_ZARNELL, "R1 a b 'rval'", "R1 a b 'rval'",
                            "XR1 in out  res_sub rval=25 cpar=_RF_ $ #res_rtab#" },
        // The other simulators' element lines go unchanged.
        ParameterFormCase { "ltspice", SIMULATOR_LTSPICE, "R1 a b 'rval'", "R1 a b 'rval'",
                            "XR1 in out  res.sub 'rval'=25 cpar=_RF_ ; #res_rtab#" }),
    [](const ::testing::TestParamInfo<ParameterFormCase>& info) { return opt_case_name(info.param.what); });

struct ConfigErrorCase {
    const char* what;
    const char* config;
    const char* line;
    // The whole output, final newline included.
    const char* message;
};

void PrintTo(const ConfigErrorCase& c, std::ostream* os)
{
    *os << c.what;
}

class ConfigErrorTest : public RFTest, public ::testing::WithParamInterface<ConfigErrorCase> {};

TEST_P(ConfigErrorTest, StopsTheSetUp)
{
    const ConfigErrorCase& c = GetParam();
    write("rfmodule.cfg", c.config);
    Offer o = offer(c.line, 0);
    EXPECT_TRUE(o.outcome.ended);
    EXPECT_EQ(o.outcome.out, c.message);
}

// The kind must be spelt as in the fixture's configuration, "resitor"; the first case shows that
// "resistor" is refused, so changing the spelling in the other strings would make them stop at
// Step1 too. The last case has an empty configuration, yet the long name is what gets reported:
// its length is checked before the device block is missed.
INSTANTIATE_TEST_SUITE_P(RFModule, ConfigErrorTest,
    ::testing::Values(
        ConfigErrorCase { "the kind spelt resistor", "#res#\nDevice:resistor\nTerminal:a b\nR1 a b rval\n#rtab#\n",
                          "R1 a b 25 $ #res_rtab#",
                          "rfmodule - Step1 -- Incorrect line format, 'resistor' key is missing: Device:resistor\n" },
        ConfigErrorCase { "an inductor block for a resistor",
                          "#res#\nDevice:inductor\nTerminal:a b\nL1 a b lval\n#rtab#\n", "R1 a b 25 $ #res_rtab#",
                          "rfmodule - Step1 -- Line is not a inductor: R1 a b 25 $ #res_rtab#\n" },
        ConfigErrorCase { "no device block", "#cap#\n", "R1 a b 25 $ #res_rtab#",
                          "INFO:  rfmodule - Step1 -- #res# key not found\n" },
        ConfigErrorCase { "no terminal line", "#res#\nDevice:resitor\nR1 a b rval\n", "R1 a b 25 $ #res_rtab#",
                          "rfmodule - Step1 -- Incorrect format: 'Terminal' key missing in rfmodule.cfg. Subcircuit "
                          "definition 'res'\n" },
        ConfigErrorCase { "no table", "#res#\nDevice:resitor\nTerminal:a b\nR1 a b rval\n", "R1 a b 25 $ #res_rtab#",
                          "INFO:  rfmodule - Step2 -- '#rtab#' device characterization key in 'R1 a b 25 $ "
                          "#res_rtab#' not found in rfmodule.cfg\n" },
        ConfigErrorCase { "a row below 1 uOhm", "#res#\nDevice:resitor\nTerminal:a b\nR1 a b rval\n#rtab#\nrval=1n\n",
                          "R1 a b 25 $ #res_rtab#",
                          "rfmodule - Step6 -- Small resistor value (1uOhm) found in rfmodule.cfg: rval=1n\n" },
        ConfigErrorCase { "a name of 64 characters",
                          "", "R1 a b 25 $ #res_rtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtab#",
                          "rfmodule - RFModule -- Name longer than 63 characters in: R1 a b 25 $ "
                          "#res_rtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtabrtab#\n" }),
    [](const ::testing::TestParamInfo<ConfigErrorCase>& info) { return opt_case_name(info.param.what); });

TEST_F(RFTest, AtMostTenPairs)
{
    std::string tables = "#res#\nDevice:resitor\nTerminal:a b\nR1 a b rval\n";
    // Eleven tables, t0 to t10, all exist in the file, so the eleventh offer can stop only at the
    // limit and not at a missing key. All share the device res, which shows that pairs are
    // counted, not devices.
    for (int k = 0; k < 11; k++)
        tables += "#t" + std::to_string(k) + "#\nrval=10\n";
    write("rfmodule.cfg", tables);
    for (int k = 0; k < 10; k++)
        ASSERT_FALSE(offer("R1 a b 25 $ #res_t" + std::to_string(k) + "#", 0).outcome.ended) << k;
    Offer o = offer("R1 a b 25 $ #res_t10#", 0);
    EXPECT_TRUE(o.outcome.ended);
    EXPECT_EQ(o.outcome.out,
              "rfmodule - Step3 -- Maximum limit of 10 subcircuits reached. Increase MAXRFSUBCKT in rfmodule\n");
}

TEST_F(RFTest, ADeckLineOfAnUnknownPairStops)
{
    // Both res and rtab are in the file, but no mode 0 call has entered them. Mode 1 searches the
    // entries already made and does not load the pair itself.
    Offer o = offer("XR1 in out  res_sub rval=25 cpar=_RF_ $ #res_rtab#", 1);
    EXPECT_TRUE(o.outcome.ended);
    EXPECT_EQ(o.outcome.out, "rfmodule - Step8 -- Not found in rfmodule.cfg: res and/or rtab from line 'XR1 in out  "
                             "res_sub rval=25 cpar=_RF_ $ #res_rtab#'\n");
}

TEST_F(RFTest, ValuePositionAndReplacement)
{
    // Positions count from 0. In "R1 in out #RV# $ #res_rtab#" the value begins at 10, and with
    // second argument 0 the result is 17, where the marker begins. A line with no value gives 0.
    EXPECT_EQ(ExtractDeviceValuePosition("R1 in out #RV# $ #res_rtab#", 1), 10);
    EXPECT_EQ(ExtractDeviceValuePosition("R1 in out #RV# $ #res_rtab#", 0), 17);
    EXPECT_EQ(ExtractDeviceValuePosition("R1", 1), 0);
    char line[LONGSTRINGSIZE] = "X1 a b c=_RF_ d=_RF_ $ _RF_";
    // One call fills one placeholder, the leftmost, and leaves the later ones, even in the
    // comment. The line grows in place by 8 characters here, from 4 to 12, so the buffer needs
    // room to spare.
    ReplaceRFValue(line, 2e-12);
    EXPECT_STREQ(line, "X1 a b c=2.000000E-12 d=_RF_ $ _RF_");
}

} // namespace
