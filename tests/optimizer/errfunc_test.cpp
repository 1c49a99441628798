// The cost of a result set, the values a failed measurement gets, the
// result log's line, the penalty outside the search box and the
// simulator runs of an evaluation.
#include "optimizer_testing.h"

#include "optimizer/auxfunc_measurefromlis.h"
#include "optimizer/de36.h"
#include "optimizer/errfunc.h"
#include "optimizer/initialize.h"
#include "optimizer/pruvex.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

class CostTest : public OptimizerTest {
protected:
    void SetUp() override
    {
        OptimizerTest::SetUp();
        useSimulator(SIMULATOR_ZARNELL);
    }
};

struct CostCase {
    int kind;
    double target;
    double value;
    double cost;
    int met;
};

class CostFunctionTest : public CostTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(CostFunctionTest, OneMeasurement)
{
    const CostCase& c = GetParam();
    opt_measurement(0, "m0", c.kind, c.target, c.value);
    double cost = -1;
    OptOutcome outcome = opt_capture([&] { cost = CostFunction(); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_NEAR(cost, c.cost, 1e-12 * std::max(1.0, c.cost)) << c.kind << " " << c.value;
    EXPECT_EQ(measurements[0].met, c.met);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CostFunctionTest,
    ::testing::Values(
        CostCase { MIN, 0, 5, 5, 0 }, CostCase { MAX, 0, 4, 0.25, 0 }, CostCase { MON, 0, 9, 0, 0 },
        // LE 2 reading 3: Wcon * |(2 - 3) / 2| = 5.
        CostCase { LE, 2, 3, 5, 0 }, CostCase { LE, 2, 2, 0, 1 },
        // GE 1 reading 0.5: 10 * 0.5.
        CostCase { GE, 1, 0.5, 5, 0 }, CostCase { GE, 1, 1.5, 0, 1 },
        // EQ 2: met within 1 %; 2.03 adds 10 * 0.015.
        CostCase { EQ, 2, 1.98, 0, 1 }, CostCase { EQ, 2, 2.02, 0, 1 }, CostCase { EQ, 2, 2.03, 0.15, 0 },
        CostCase { EQ, -2, -1.99, 0, 1 },
        // EQ 0: met within 0.01 either side; else the absolute error.
        CostCase { EQ, 0, 0.01, 0, 1 }, CostCase { EQ, 0, 0.02, 0.2, 0 },
        // An LE value not found (1e30) against 1e-3: 10 * 1e33.
        CostCase { LE, 1e-3, 1e30, 1e34, 0 },
        // A MAX objective reading exactly 0 is no finite cost: it fails as 1e30.
        CostCase { MAX, 0, 0, 1e30, 0 }));

TEST_F(CostTest, NegativeAndNearZeroCosts)
{
    opt_measurement(0, "m0", MAX, 0, -3);
    OptOutcome outcome = opt_capture([] { CostFunction(); });
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "errfunc - CostFunction -- Cost cannot be negative!\n");

    InitializeReset();
    outcome = opt_capture([] { EXPECT_EQ(CostFunction(), 0); });
    EXPECT_EQ(outcome.out, "INFO:  errfunc - CostFunction -- Cost is very close to zero. This can either be (a) due "
                           "to an error or because (b) there is not an objective in category # Measurements # in "
                           "the *.cfg file.\n");
    SimulatorId = SIMULATOR_GENERAL;
    outcome = opt_capture([] { CostFunction(); });
    EXPECT_EQ(outcome.out, "");

    Wobj = 11;
    outcome = opt_capture([] { CostFunction(); });
    EXPECT_EQ(outcome.out, "errfunc - CostFunction -- Wobj=11.000000 > Wcon=10.000000, should be less\n");
}

struct FailureCase {
    int kind;
    const char* text;  // the value text found
    double value;      // the measurement's value
    bool measured;     // the text counts as the measurement produced
};

class FailureValueTest : public CostTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureValueTest, AValueThatReadsZero)
{
    const FailureCase& c = GetParam();
    opt_measurement(0, "m0", c.kind, 1);
    opt_extraction(1, "Zm0", "zm0", c.text);
    OptOutcome outcome = opt_capture([] { WriteToMem(1); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    // The value as the log line gives it (LogtoFile clears the row).
    char expected[64];
    std::snprintf(expected, sizeof expected, "m:%E: ", c.value);
    std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];
    EXPECT_EQ(measurements[0].produced, c.measured ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailureValueTest,
    ::testing::Values(
        // No value found: every kind but MON fails.
        FailureCase { LE, "", 1e30, false }, FailureCase { GE, "", -1e30, false }, FailureCase { EQ, "", -1e30, false },
        FailureCase { MIN, "", 1e30, false }, FailureCase { MAX, "", 1e-30, false }, FailureCase { MON, "", 0, false },
        FailureCase { MIN, "abc", 1e30, false }, FailureCase { LE, "n/a", 1e30, false },
        // A value that is a number keeps it, 0 included.
        FailureCase { GE, "0.000e+00", 0, true }, FailureCase { EQ, "-0", 0, true }, FailureCase { MIN, ".0", 0, true },
        FailureCase { LE, "2.5", 2.5, true }));

TEST_F(CostTest, MeasurementsNoResultSetMeasuredAreReported)
{
    // gain is measured in the second set only, pm in none.
    opt_measurement(0, "gain0", MAX);
    opt_measurement(1, "pm1", GE, 60);
    opt_extraction(1, "Zgain0", "zgain0");
    opt_extraction(2, "Zpm1", "zpm1");
    for (const char* gain : { "", "40" }) {
        std::snprintf(measureVars[1].valueText, sizeof measureVars[1].valueText, "%s", gain);
        measureVars[2].valueText[0] = '\0';
        ASSERT_FALSE(opt_capture([] { WriteToMem(2); }).ended);
    }
    int missing = 0;
    OptOutcome outcome = opt_capture([&] { missing = ErrfuncReportMissing(); });
    EXPECT_EQ(outcome.out, "Warning: no candidate produced measurement pm\n");
    EXPECT_EQ(missing, 1);
}

TEST_F(CostTest, TheLogLine)
{
    // An objective gain, a met constraint pm, a failed one vout, and the
    // optimised parameters W1 and L1.
    opt_measurement(0, "gain0", MAX, 0);
    opt_measurement(1, "pm1", GE, 60);
    opt_measurement(2, "vout2", EQ, 1);
    parameters[0] = OptParameter { "w1", "W1", 2e-6, 1e-6, 1e-5, LOG_DOUBLE, 1 };
    parameters[1] = OptParameter { "l1", "L1", 5e-7, 1e-7, 1e-6, LOG_DOUBLE, 1 };
    const char* values[] = { "40", "65", "2" };
    const char* names[] = { "Zgain0", "Zpm1", "Zvout2" };
    for (int r = 1; r <= 3; r++)
        opt_extraction(r, names[r - 1], names[r - 1], values[r - 1]);
    maxcost = 0;
    OptOutcome outcome = opt_capture([] { WriteToMem(3); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    // 1/40 + 10 * |(1 - 2) / 1| = 10.025.
    EXPECT_DOUBLE_EQ(maxcost, 10.025);
    std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "-cost:1.002500E+01:    gain:4.000000E+01: +pm:6.500000E+01: -vout:2.000000E+00:     "
                        "W1:2.000000E-06:L1:5.000000E-07:");
    EXPECT_EQ(measurements[0].value, 0);

    // An unknown measurement name in a label.
    std::snprintf(measureVars[1].label, LONGSTRINGSIZE, "Zother");
    outcome = opt_capture([] { WriteToMem(3); });
    EXPECT_EQ(outcome.out, "errfunc - WriteToMem -- Symbol from SPICE simulation not found in memory: other\n");
}

TEST_F(CostTest, LtspiceValues)
{
    // LTspice logs "name: f=value" and, for AC, "(gaindB,phase°)".
    SimulatorId = SIMULATOR_LTSPICE;
    opt_measurement(0, "f0", MIN, 0);
    opt_measurement(1, "g1", MON, 0);
    opt_measurement(2, "p2", MON, 0);
    opt_extraction(1, "Zf0", "zf0:", "f=2.5");
    opt_extraction(2, "Zg1", "zg1:", "mag(v(out))=(-3.01dB,-45.2\xB0)");
    opt_extraction(3, "Zp2", "zphase2:", "ph(v(out))=(-3.01dB,-45.2\xB0)");
    OptOutcome outcome = opt_capture([] { WriteToMem(3); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    std::vector<std::string> lines = opt_lines(read(opt_host() + ".log.log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("f:2.500000E+00: g:-3.010000E+00: p:-4.520000E+01:"), std::string::npos) << lines[0];
}

TEST_F(CostTest, OutsideTheSearchBoxNothingRuns)
{
    // (0, 10.5): half a unit over, 0.5 * 9e99, and no deck written.
    double x[2] = { 0, 10.5 };
    EXPECT_DOUBLE_EQ(CostWithPenalty(2, x, "t"), 4.5e99);
    double y[2] = { -12, 11 };
    EXPECT_DOUBLE_EQ(CostWithPenalty(2, y, "t"), 3 * 9e99);
    EXPECT_FALSE(std::filesystem::exists(opt_host() + ".sp"));
    EXPECT_FALSE(std::filesystem::exists(opt_host() + ".tmp"));
}

// The evaluation with a script as the simulator.
class EvaluationTest : public CostTest {
protected:
    void SetUp() override
    {
        CostTest::SetUp();
        SimulatorId = SIMULATOR_GENERAL;
        write("t.cfg", "# Parameters #\nA:#A#:0:-10:10:LIN_DOUBLE:OPT\n\n# Measurements #\nf:x:MIN:0\n");
        write("t.txt", "title\nA #A#\n");
        write("extract/f", "# Commands #\n");
        OptOutcome outcome = opt_capture([] { InitializeFromCfg("t"); });
        ASSERT_FALSE(outcome.ended) << outcome.out;
    }
    void script(const std::string& body)
    {
        write("general.sh", "#!/bin/sh\n" + body);
        std::filesystem::permissions(dir.path() + "/general.sh", std::filesystem::perms::owner_all);
    }
};

TEST_F(EvaluationTest, TheScriptRunsOnTheCandidatesDeck)
{
    // The script reads A from the deck: cost A^2 + 1, 3^2 + 1 = 10 at x = 3.
    script("awk '$1 == \"A\" { printf \"Zf0 %g\\n\", $2 * $2 + 1 }' \"$1.txt\" > \"$2.out\"\n");
    double x[1] = { 3 };
    double cost = 0;
    OptOutcome outcome = opt_capture([&] { cost = CostWithPenalty(1, x, "t"); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_DOUBLE_EQ(cost, 10);
    EXPECT_EQ(read(opt_host() + ".txt"), "title\nA 3.000000E+00\n");
}

TEST_F(EvaluationTest, ScriptsWithoutAnInterpreterLineRunUnderSh)
{
    write("general.sh", "echo 'Zf0 4' > \"$2.out\"\n");
    std::filesystem::permissions(dir.path() + "/general.sh", std::filesystem::perms::owner_all);
    double x[1] = { 0 };
    double cost = 0;
    OptOutcome outcome = opt_capture([&] { cost = CostWithPenalty(1, x, "t"); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    EXPECT_DOUBLE_EQ(cost, 4);
}

TEST_F(EvaluationTest, ANewRunNeverReadsTheLastCandidatesOutput)
{
    // The first run writes its output, the second fails without any.
    script("if [ -e ran ]; then exit 1; fi\ntouch ran\necho 'Zf0 4' > \"$2.out\"\n");
    double x[1] = { 0 };
    OptOutcome outcome = opt_capture([&] { CostWithPenalty(1, x, "t"); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    outcome = opt_capture([&] { CostWithPenalty(1, x, "t"); });
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.out, "auxfunc_measurefromlis - ProcessOutputFile -- Cannot open output file: " + opt_host()
                               + ".out\n");
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(EvaluationTest, TheChildHasNoInputAndAGroupOfItsOwn)
{
    // Reading standard input ends at once; the group is not the test's.
    script("read line; echo \"Zf0 $(cut -d' ' -f5 /proc/$$/stat)\" > \"$2.out\"; echo \"got:$line\" >> \"$2.out\"\n");
    double x[1] = { 0 };
    OptOutcome outcome = opt_capture([&] { CostWithPenalty(1, x, "t"); });
    ASSERT_FALSE(outcome.ended) << outcome.out;
    std::vector<std::string> lines = opt_lines(read(opt_host() + ".out"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0], "Zf0 " + std::to_string(getpgrp()));
    EXPECT_EQ(lines[1], "got:");
}

} // namespace
