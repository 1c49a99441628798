// The Monte Carlo pass: the statistical template written from a template
// and the "#Monte Carlo#" section, the resistor, inductor and capacitor
// lines, the transistors' area-scaled spreads, the lines left alone, and
// zarnell_c's control blocks.
#include "optimizer_testing.h"

#include "optimizer/auxfunc_monte.h"
#include "optimizer/initialize.h"
#include "optimizer/pruvex.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// NA 5 mV um, NB 1 % um, PA 5, PB 1, short at or below 0.5 um, short-channel
// NA 7, NB 2 %, PA 7, PB 2 %; resistors 2 %, inductors and capacitors not
// varied.
const char* const section = "#Monte Carlo#\nNA:5mV\nNB:1%\nPA:5mV\nPB:1%\nLshort:0.5u\nNAs:7mV\nNBs:2%\nPAs:7mV\n"
                            "PBs:2%\nR_DELTA:2%\nL_DELTA:0%\nC_DELTA:0%\n";

class MonteTest : public OptimizerTest {
protected:
    void SetUp() override
    {
        OptimizerTest::SetUp();
        useSimulator(SIMULATOR_ZARNELL);
    }
    // MCnetlist of the template's lines with the section; its output.
    OptOutcome netlist(const std::string& lines, const std::string& cfg = section)
    {
        write("t.cfg", "# Parameters #\n\n" + cfg + "\n#DE#\n");
        write("t.tmp", lines);
        return opt_capture([] { MCnetlist("t.cfg", "t.tmp", "t.mc"); });
    }
};

TEST_F(MonteTest, TheStatisticalTemplateForZarnell)
{
    OptOutcome outcome = netlist("mc check\nR1 in out 10k\nR2 out 0 #R2#\nM1 d g s b nmos w=10u ad=1p l=1u\n\n"
                                 ".control\nprint Zv0\n.endc\n.end\n");
    ASSERT_FALSE(outcome.ended) << outcome.out;
    // R1: 10k * 2 % / sqrt(2) = 141.42. R2's optimised value is a
    // placeholder: the spread is the value times 0.02 / sqrt(2). M1 is long
    // (1 um > 0.5 um): sqrt(W L) = sqrt(10 * 1) = 3.1623, the width spread
    // 1 % / sqrt(2) / 3.1623 * 10 um / 100 = 0.0224 um and the threshold
    // spread 5 mV / sqrt(2) / 3.1623 = 1.1180 mV. The control block moves,
    // lower-cased, before .end.
    EXPECT_EQ(read("t.mc"), "mc check\n"
                            ".param r1=AGAUSS(10k, 141.42e0, 1)\n"
                            "R1 in out r1\n"
                            ".param r2=AGAUSS(#R2#, #R2#*0.014142, 1)\n"
                            "R2 out 0 r2\n"
                            ".param w3=AGAUSS(10u, 0.0224u, 1)  vto3=AGAUSS(0, 1.1180m, 1)\n"
                            "M1 d g s b nmos w=w3 ad=1p l=1u delvto=vto3\n"
                            "\n"
                            ".control\n"
                            "print zv0\n"
                            ".endc\n"
                            ".end\n");
}

struct PassiveCase {
    const char* what;
    char letter;
    double spread;       // as stored, in percent
    const char* line;
    const char* written;
    int counter;         // after the call, from 0
};

void PrintTo(const PassiveCase& c, std::ostream* os)
{
    *os << c.what;
}

class PassiveTest : public MonteTest, public ::testing::WithParamInterface<PassiveCase> {};

TEST_P(PassiveTest, OneElement)
{
    const PassiveCase& c = GetParam();
    int counter = 0;
    OptOutcome outcome = opt_capture([&] {
        FILE* out = std::fopen("p.txt", "w");
        MCpassive(c.letter, c.spread, c.line, &counter, out);
        std::fclose(out);
    });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(read("p.txt"), c.written);
    EXPECT_EQ(counter, c.counter);
}

INSTANTIATE_TEST_SUITE_P(MCpassive, PassiveTest,
    ::testing::Values(
        // 10k * 1 % = 100, 1k * 1 % = 10.
        PassiveCase { "10k", 'r', 1, "R1 a b 10k", ".param r1=AGAUSS(10k, 100.00e0, 1)\nR1 a b r1\n", 1 },
        PassiveCase { "1k", 'r', 1, "R7 a b 1k", ".param r1=AGAUSS(1k, 10.00e0, 1)\nR7 a b r1\n", 1 },
        // 1 nF * 5 % = 50 pF, written 50.00e-12; the comment stays.
        PassiveCase { "comment", 'c', 5, "  C1 a b 1n $ #x#", ".param c1=AGAUSS(1n, 50.00e-12, 1)\nC1 a b c1 $ #x#\n", 1 },
        PassiveCase { "no spread", 'r', 0, "R1 a b 10k", "R1 a b 10k\n", 0 },
        // A quoted expression is the mean; its spread the expression times 0.03.
        PassiveCase { "expression", 'c', 3, "C2 a b 'cu*2' $ load",
                      ".param c1=AGAUSS(cu*2, cu*2*0.030000, 1)\nC2 a b c1 $ load\n", 1 },
        PassiveCase { "name=value after the value", 'r', 1, "R1 a b 10k tc1=1m", "R1 a b 10k tc1=1m\n", 0 }));

TEST_F(MonteTest, AnElementLeftAloneIsNamed)
{
    OptOutcome outcome = netlist("t\nR1 a b 10k tc1=1m\nM2 d g s b nmos l=1u\n.end\n");
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(read("t.mc"), "t\nR1 a b 10k tc1=1m\nM2 d g s b nmos l=1u\n.end\n");
    EXPECT_NE(outcome.out.find("INFO:  auxfunc_monte - element not varied: R1 a b 10k tc1=1m\n"), std::string::npos);
    EXPECT_NE(outcome.out.find("INFO:  auxfunc_monte - element not varied: M2 d g s b nmos l=1u\n"), std::string::npos);
}

struct MosfetCase {
    const char* what;
    int simulator;
    const char* line;
    const char* written;
};

void PrintTo(const MosfetCase& c, std::ostream* os)
{
    *os << c.what;
}

class MosfetTest : public MonteTest, public ::testing::WithParamInterface<MosfetCase> {};

TEST_P(MosfetTest, WidthAndThresholdSpreads)
{
    const MosfetCase& c = GetParam();
    useSimulator(c.simulator);
    OptOutcome outcome = netlist(std::string("t\n") + c.line + "\n.end\n");
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(read("t.mc"), std::string("t\n") + c.written + ".end\n");
}

INSTANTIATE_TEST_SUITE_P(MCmosfet, MosfetTest,
    ::testing::Values(
        // l= first: the threshold shift follows the width.
        MosfetCase { "length first", SIMULATOR_ZARNELL, "M1 d g s b nmos l=1u w=10u m=1",
                     ".param w1=AGAUSS(10u, 0.0224u, 1)  vto1=AGAUSS(0, 1.1180m, 1)\n"
                     "M1 d g s b nmos l=1u w=w1 delvto=vto1 m=1\n" },
        // pmos, 0.5 um at the threshold is short: 7 mV and 2 % over
        // sqrt(2); m = 2: sqrt(4 * 0.5 * 2) = 2, width spread
        // 1.4142 / 2 * 4 / 100 = 0.0283 um, threshold 4.9497 / 2 = 2.4749 mV.
        MosfetCase { "short pmos with m", SIMULATOR_ZARNELL, "M2 d g s b pmos w=4u l=0.5u m=2",
                     ".param w1=AGAUSS(4u, 0.0283u, 1)  vto1=AGAUSS(0, 2.4749m, 1)\n"
                     "M2 d g s b pmos w=w1 l=0.5u delvto=vto1 m=2\n" },
        // A width given by a parameter: the spreads as expressions.
        MosfetCase { "expression zarnell", SIMULATOR_ZARNELL, "M3 d g s b nmos w='wn' l=1u",
                     ".param w1=AGAUSS(wn,0.7071/sqrt(wn*1u*1)*wn/100*1e-6,1)  "
                     "vto1=AGAUSS(0,3.5355/sqrt(wn*1u*1)*1e-9,1)\n"
                     "M3 d g s b nmos w=w1 l=1u delvto=vto1\n" },
        MosfetCase { "expression hspice", SIMULATOR_HSPICE, "M3 d g s b nmos w='wn' l=1u",
                     ".param w1=AGAUSS('wn', '0.7071/sqrt(wn*1u*1)*wn/100*1e-6', 1)  "
                     "vto1=AGAUSS(0, '3.5355/sqrt(wn*1u*1)*1e-9', 1)\n"
                     "M3 d g s b nmos w=w1 l=1u delvto=vto1\n" },
        MosfetCase { "expression eldo", SIMULATOR_ELDO, "M3 d g s b nmos w='wn' l=1u",
                     ".param w1=AGAUSS(wn, 0.7071/sqrt(wn*1u*1)*wn/100*1e-6, 1)  "
                     "vto1=AGAUSS(0, 3.5355/sqrt(wn*1u*1)*1e-9, 1)\n"
                     "M3 d g s b nmos w=w1 l=1u delvto=vto1\n" }));

TEST_F(MonteTest, AShortTransistorIsReported)
{
    OptOutcome outcome = netlist("t\nM2 d g s b pmos w=4u l=0.5u m=2\n.end\n");
    EXPECT_NE(outcome.out.find("small_1_=m2 d g s b pmos w=4u l=0.5u m=2\n"), std::string::npos) << outcome.out;
}

TEST_F(MonteTest, TransistorsThatCannotBeVaried)
{
    OptOutcome outcome = netlist("t\nM1 d g s b mymodel w=1u l=1u\n.end\n");
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc_corner - MCmosfet -- element not nmos or pmos m1 d g s b mymodel w=1u l=1u\n");
    useSimulator(SIMULATOR_LTSPICE);
    outcome = netlist("t\nM1 d g s b nmos w={wn} l=1u\n.end\n");
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc_monte - MCmosfet -- Monte Carlo not implemente for LTspice\n");
}

TEST_F(MonteTest, AMissingSpreadLineIsNoSpread)
{
    // Without R_DELTA, L_DELTA further down is still found: 1 uH * 3 %
    // over sqrt(2) = 21.21 nH.
    std::string cfg = "#Monte Carlo#\nNA:5mV\nNB:1%\nPA:5mV\nPB:1%\nLshort:0.5u\nNAs:7mV\nNBs:2%\nPAs:7mV\nPBs:2%\n"
                      "L_DELTA:3%\n";
    OptOutcome outcome = netlist("t\nR1 a b 1k\nL1 a b 1u\nC1 a b 1p\n.end\n", cfg);
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(read("t.mc"), "t\nR1 a b 1k\n.param l1=AGAUSS(1u, 21.21e-9, 1)\nL1 a b l1\nC1 a b 1p\n.end\n");
}

TEST_F(MonteTest, SectionErrors)
{
    OptOutcome outcome = netlist("t\n.end\n", "# ALTER #\n");
    EXPECT_EQ(outcome.out, "auxfunc_monte - #Monte Carlo# key not found\n");
    outcome = netlist("t\n.end\n", "#Monte Carlo#\nNA:5\n");
    EXPECT_EQ(outcome.out, "Last not equal\nauxfunc - ReadSubKey -- Incorrect line format: NA:5\n");
    // A value that is no plain number, not a spread of 0.
    for (const char* line : { "NA:fivemV", "NA:nanmV" }) {
        outcome = netlist("t\n.end\n", std::string("#Monte Carlo#\n") + line + "\n");
        EXPECT_EQ(outcome.out, std::string("auxfunc_monte - MCnetlist -- Incorrect line format: ") + line + "\n");
    }
    std::string spreads = section;
    spreads.replace(spreads.find("R_DELTA:2%"), 10, "R_DELTA:x%");
    outcome = netlist("t\n.end\n", spreads);
    EXPECT_EQ(outcome.out, "auxfunc_monte - MCnetlist -- Incorrect line format: R_DELTA:x%\n");
    write("t.cfg", "#Monte Carlo#\nNA:5mV\n");
    outcome = opt_capture([] { MCnetlist("t.cfg", "t.tmp", "t.mc"); });
    EXPECT_EQ(outcome.out, "auxfunc - fgets2 -- Unexpected end of file in t.cfg\n");
    outcome = opt_capture([] { MCnetlist("none.cfg", "t.tmp", "t.mc"); });
    EXPECT_EQ(outcome.out, "auxfunc_corner - Cannot open config file: none.cfg\n");
    outcome = opt_capture([] { MCnetlist("t.cfg", "none.tmp", "t.mc"); });
    EXPECT_EQ(outcome.out, "auxfunc_corner - Cannot open input file: none.tmp\n");
}

TEST_F(MonteTest, AtMost4096ControlLinesAreHeld)
{
    std::string lines = "t\n.control\n";
    for (int k = 0; k < 4097; k++)
        lines += "print v(" + std::to_string(k) + ")\n";
    OptOutcome outcome = netlist(lines + ".endc\n.end\n");
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc_monte - MCnetlist -- Maximum number of 4096 control lines reached. Increase "
                           "CONTROLLINES in auxfunc_monte\n");
}

TEST_F(MonteTest, ThePassReplacesTheTemplate)
{
    write("t.cfg", std::string(section));
    write(opt_host() + ".tmp", "t\nR1 a b 1k\n.end\n");
    altermc = 1;
    OptOutcome outcome = opt_capture([] { MonteCarloPass("t", opt_host().c_str()); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_EQ(altermc, 0);
    EXPECT_EQ(logLines(), std::vector<std::string> { "Alter: 1 - altermc=1" });
    // 1k * 2 % / sqrt(2) = 14.14.
    EXPECT_EQ(read(opt_host() + ".tmp"), "t\n.param r1=AGAUSS(1k, 14.14e0, 1)\nR1 a b r1\n.end\n");
    EXPECT_EQ(read(opt_host() + ".mc"), read(opt_host() + ".tmp"));
}

} // namespace
