// Gmin stepping and source stepping, dynamic and classic: the values they
// step through, their progress lines and notes, their recovery from a
// failed step, and what they leave behind.
#include "circuit/opsolve.h"

#include "mini_devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class SteppingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mini::install();
        int32_t on = 1;
        cp_vset(&on, "printinfo", CP_BOOL);
    }
    void TearDown() override
    {
        net.reset();
        mini::remove();
        cp_remvar("printinfo");
    }
    // The 3k/1k divider at 10 V: V(2) = 2.5 V.
    void buildDivider()
    {
        net = std::make_unique<MiniCircuit>();
        net->add("v1", "1", "0", 10);
        net->add("r1", "1", "2", 3e3);
        net->add("r2", "2", "0", 1e3);
    }
    // The divider with a 1 Mohm probe from node 2 to ground, whose hook
    // plays a device that is hard to converge.
    void buildDividerWithProbe()
    {
        buildDivider();
        net->add("p1", "2", "0", 1e6);
    }
    void options(int gminsteps, int srcsteps, bool noopiter)
    {
        net->setIntOption(OPTION_ID_GMINSTEPS, gminsteps);
        net->setIntOption(OPTION_ID_SRCSTEPS, srcsteps);
        net->setIntOption(OPTION_ID_NOOPITER, noopiter ? 1 : 0);
    }
    // The gmin values of the "Trying gmin = " lines, in order.
    std::vector<std::string> triedGmins() const
    {
        const std::string prefix = "Trying gmin = ";
        std::vector<std::string> tried;
        for (size_t at = net->err.find(prefix); at != std::string::npos; at = net->err.find(prefix, at + 1))
            tried.push_back(net->err.substr(at + prefix.size(), 12));
        return tried;
    }
    // The distinct source factors the loads saw, in order.
    static std::vector<double> distinctFactors()
    {
        std::vector<double> factors;
        for (double f : miniSourceFactors)
            if (factors.empty() || factors.back() != f)
                factors.push_back(f);
        return factors;
    }
    std::string& notes() const { return recording_frontend()->errors; }
    std::unique_ptr<MiniCircuit> net;
};

TEST_F(SteppingTest, DynamicGminStartsAtOneThousandthAndReachesGmin)
{
    buildDivider();
    options(1, 0, true);
    EXPECT_EQ(net->runOp(), ERR_OK);
    std::vector<std::string> tried = triedGmins();
    ASSERT_GE(tried.size(), 10u);
    EXPECT_EQ(tried[0], "  1.0000E-03");
    EXPECT_NE(net->err.find("Trying gmin =   1.0000E-03 "), std::string::npos);
    EXPECT_EQ(tried[1], "  1.0000E-04");
    EXPECT_EQ(tried.back(), "  1.0000E-12");
    // The final solve is at gshunt (0).
    EXPECT_EQ(miniSourceGmins.back(), 0.0);
    EXPECT_DOUBLE_EQ(net->value("2"), 2.5);
    EXPECT_EQ(notes().rfind("Note: Starting dynamic gmin stepping\n", 0), 0u);
    EXPECT_NE(notes().find("Note: Dynamic gmin stepping completed\n"), std::string::npos);
    EXPECT_EQ(countOf(notes(), "Note: One successful gmin step\n"), static_cast<int>(tried.size()));
}

// With gmin 1e-12, gminsteps 3 and gminfactor 10 the first step is
// 1e-12 * 10^3 = 1e-9, and each success divides by 10.
TEST_F(SteppingTest, ClassicGminStepsDownByTheFactor)
{
    buildDivider();
    options(3, 0, true);
    net->setRealOption(OPTION_ID_GMINFACTOR, 10);
    EXPECT_EQ(net->runOp(), ERR_OK);
    EXPECT_EQ(triedGmins(), (std::vector<std::string> { "  1.0000E-09", "  1.0000E-10", "  1.0000E-11",
                                                         "  1.0000E-12" }));
    EXPECT_EQ(miniSourceGmins.back(), 0.0);
    EXPECT_EQ(net->circuit->diagGmin, 0.0);
    EXPECT_DOUBLE_EQ(net->value("2"), 2.5);
    EXPECT_EQ(countOf(notes(), "Note: One successful gmin step\n"), 4);
    EXPECT_NE(notes().find("Note: Starting gmin stepping\n"), std::string::npos);
    EXPECT_NE(notes().find("Note: gmin stepping completed\n"), std::string::npos);
}

TEST_F(SteppingTest, ClassicGminStartsFromGshuntWhenSet)
{
    buildDivider();
    options(2, 0, true);
    net->setRealOption(OPTION_ID_GSHUNT, 1e-9);
    EXPECT_EQ(net->runOp(), ERR_OK);
    EXPECT_EQ(triedGmins(), (std::vector<std::string> { "  1.0000E-07", "  1.0000E-08", "  1.0000E-09" }));
    EXPECT_EQ(miniSourceGmins.back(), 1e-9);
    EXPECT_EQ(net->circuit->diagGmin, 1e-9);
}

TEST_F(SteppingTest, ClassicSourceSteppingSolvesAtEvenFactors)
{
    buildDivider();
    options(0, 4, true);
    EXPECT_EQ(net->runOp(), ERR_OK);
    EXPECT_EQ(distinctFactors(), (std::vector<double> { 0.0, 0.25, 0.5, 0.75, 1.0 }));
    EXPECT_EQ(countOf(notes(), "Note: One successful source step\n"), 5);
    EXPECT_NE(notes().find("Note: Starting source stepping\n"), std::string::npos);
    EXPECT_NE(notes().find("Note: Source stepping completed\n"), std::string::npos);
    EXPECT_EQ(net->circuit->srcFact, 1.0);
    EXPECT_DOUBLE_EQ(net->value("2"), 2.5);
}

// A linear circuit converges in a few iterations at every factor, so the
// raise grows by half each step from 0.001: the factors are 0, 0.001,
// 0.002, 0.0035, ... until 1.
TEST_F(SteppingTest, DynamicSourceSteppingRaisesTheFactorFasterAfterEasySteps)
{
    buildDivider();
    options(0, 1, true);
    EXPECT_EQ(net->runOp(), ERR_OK);
    std::vector<double> factors = distinctFactors();
    std::vector<double> expected { 0.0, 0.001 };
    double raise = 0.001;
    while (expected.back() < 1.0) {
        expected.push_back(std::min(expected.back() + raise, 1.0));
        raise *= 1.5;
    }
    ASSERT_EQ(factors.size(), expected.size());
    for (size_t i = 0; i < factors.size(); i++)
        EXPECT_NEAR(factors[i], expected[i], 1e-12) << i;
    // The first progress line is the one at 0, the next at 0.1 %.
    size_t first = net->err.find("Supplies reduced to ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(net->err.substr(first, 30), "Supplies reduced to   0.0000% ");
    EXPECT_NE(net->err.find("Supplies reduced to   0.1000% "), std::string::npos);
    EXPECT_NE(net->err.find("Supplies reduced to 100.0000% "), std::string::npos);
    EXPECT_NE(notes().find("Note: Source stepping completed\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(net->value("2"), 2.5);
}

// The probe refuses to converge whenever the factor has moved by more than
// 0.2 since the last factor it accepted: the stepping must back off.
TEST_F(SteppingTest, DynamicSourceSteppingBacksOffAfterAFailedStep)
{
    buildDividerWithProbe();
    options(0, 1, true);
    double accepted = 0.0;
    double largestStep = 0.0;
    miniProbeHook = [&](MiniProbeLoad& load) {
        double f = load.circuit->srcFact;
        if (f - accepted > 0.2) {
            load.circuit->nonConverged++;
            return;
        }
        largestStep = std::max(largestStep, f - accepted);
        accepted = f;
    };
    EXPECT_EQ(net->runOp(), ERR_OK);
    EXPECT_EQ(accepted, 1.0);
    EXPECT_LE(largestStep, 0.2);
    EXPECT_NE(notes().find("Note: Source stepping completed\n"), std::string::npos);
    EXPECT_NEAR(net->value("2"), 10.0 * (1e3 * 1e6 / (1e3 + 1e6)) / (3e3 + 1e3 * 1e6 / (1e3 + 1e6)), 1e-9);
}

// With every supply at 0 the probe does not converge without a shunt:
// dynamic source stepping first finds that solution with gmin 1e-2 down to
// 1e-12 (eleven decades), then raises the supplies.
TEST_F(SteppingTest, DynamicSourceSteppingHelpsTheZeroPointWithGmin)
{
    buildDividerWithProbe();
    options(0, 1, true);
    miniProbeHook = [](MiniProbeLoad& load) {
        if (load.circuit->srcFact == 0.0 && load.circuit->diagGmin == 0.0)
            load.circuit->nonConverged++;
    };
    EXPECT_EQ(net->runOp(), ERR_OK);
    std::vector<std::string> tried = triedGmins();
    ASSERT_EQ(tried.size(), 11u);
    EXPECT_EQ(tried.front(), "  1.0000E-02");
    EXPECT_EQ(tried.back(), "  1.0000E-12");
    EXPECT_NE(net->err.find("Supplies reduced to   0.0000% \nTrying gmin =   1.0000E-02 "), std::string::npos);
    EXPECT_EQ(countOf(notes(), "Note: One successful gmin step\n"), 11);
    EXPECT_NE(notes().find("Note: Source stepping completed\n"), std::string::npos);
}

// The probe fails whenever diagGmin has dropped more than a factor 5 below
// the last value it accepted, so the first step (by 10) is refused.
TEST_F(SteppingTest, DynamicGminTakesSmallerStepsAfterAFailure)
{
    buildDividerWithProbe();
    options(1, 0, true);
    double accepted = 0.01;
    double largestRatio = 1.0;
    miniProbeHook = [&](MiniProbeLoad& load) {
        double g = load.circuit->diagGmin;
        if (g == 0.0)
            return;
        if (g < accepted / 5) {
            load.circuit->nonConverged++;
            return;
        }
        largestRatio = std::max(largestRatio, accepted / g);
        accepted = g;
    };
    EXPECT_EQ(net->runOp(), ERR_OK);
    EXPECT_NE(notes().find("Warning: Further gmin increment\n"), std::string::npos);
    EXPECT_LE(largestRatio, 5.0);
    EXPECT_NEAR(accepted, 1e-12, 1e-24);
    EXPECT_NE(notes().find("Note: Dynamic gmin stepping completed\n"), std::string::npos);
}

// The probe cannot converge with a shunt below 1 uS: the factor shrinks
// until the last step fails, then the final solve (at gshunt 0) succeeds.
TEST_F(SteppingTest, DynamicGminGivesUpWhenTheFactorIsExhausted)
{
    buildDividerWithProbe();
    options(1, 0, true);
    miniProbeHook = [](MiniProbeLoad& load) {
        double g = load.circuit->diagGmin;
        if (g > 0.0 && g < 0.99e-6)
            load.circuit->nonConverged++;
    };
    EXPECT_EQ(net->runOp(), ERR_OK);
    EXPECT_NE(notes().find("Warning: Last gmin step failed\n"), std::string::npos);
    EXPECT_GE(countOf(notes(), "Warning: Further gmin increment\n"), 5);
    EXPECT_NE(notes().find("Note: Dynamic gmin stepping completed\n"), std::string::npos);
}

TEST_F(SteppingTest, NoopiterWithoutSteppingTriesNothing)
{
    buildDivider();
    options(0, 0, true);
    EXPECT_EQ(net->runOp(), ERR_IMPOSSIBLE);
    EXPECT_TRUE(miniSourceFactors.empty());
    EXPECT_NE(net->out.find("\nDC solution failed -\n"), std::string::npos);
}

TEST_F(SteppingTest, PlainNewtonIsTheLastAttemptOnlyWithoutStepping)
{
    buildDividerWithProbe();
    std::vector<int> seen;
    miniProbeHook = [&](MiniProbeLoad& load) { seen.push_back(load.circuit->convergenceAids->lastAttempt); };
    options(0, 0, false);
    EXPECT_EQ(net->runOp(), ERR_OK);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 1);
}

TEST_F(SteppingTest, PlainNewtonWithSteppingConfiguredIsNotTheLastAttempt)
{
    buildDividerWithProbe();
    std::vector<int> seen;
    miniProbeHook = [&](MiniProbeLoad& load) { seen.push_back(load.circuit->convergenceAids->lastAttempt); };
    options(1, 1, false);
    EXPECT_EQ(net->runOp(), ERR_OK);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    // Nothing but plain Newton was needed.
    EXPECT_EQ(net->err, "");
}

} // namespace
