// The operating point and the "OP" analysis through the simulator record
// and the recording front end: the divider, the iteration count, a
// floating node that defeats every aid, and the stepping options.
//
// Every test runs twice: on the small test kinds, and on the registry's
// resistor, voltage source and capacitor, which it skips while those
// kinds are not built.
#include "circuit/opsolve.h"

#include "devices/registry/registry.h"
#include "mini_devices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class OpRunTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        mini::install();
        if (GetParam()) {
            DEVregistryInit();
            for (const char* kind : { registryKinds.resistor, registryKinds.vsource, registryKinds.capacitor }) {
                if (CKTdeviceTypeIndex(kind) < 0)
                    GTEST_SKIP() << "the registry has no " << kind << " kind yet";
            }
        }
    }
    void TearDown() override
    {
        net.reset();
        mini::remove();
        cp_remvar("printinfo");
    }
    void printinfo()
    {
        int32_t on = 1;
        cp_vset(&on, "printinfo", CP_BOOL);
    }
    void make() { net = std::make_unique<MiniCircuit>(GetParam() ? registryKinds : miniKinds); }
    // V1 1 0 10; R1 1 2 3k; R2 2 0 1k.
    void buildDivider()
    {
        make();
        net->add("v1", "1", "0", 10);
        net->add("r1", "1", "2", 3e3);
        net->add("r2", "2", "0", 1e3);
    }
    std::vector<std::string> triedGmins() const
    {
        const std::string prefix = "Trying gmin = ";
        std::vector<std::string> tried;
        for (size_t at = net->err.find(prefix); at != std::string::npos; at = net->err.find(prefix, at + 1))
            tried.push_back(net->err.substr(at + prefix.size(), 12));
        return tried;
    }
    std::unique_ptr<MiniCircuit> net;
};

// 10 V over 3k + 1k: V(2) = 2.5 V, and 2.5 mA flows out of the source's
// + node, so its branch current is -2.5 mA.
TEST_P(OpRunTest, DividerGivesOnePointWithTheNodeVoltagesAndBranchCurrent)
{
    buildDivider();
    ASSERT_EQ(net->runOp(), ERR_OK);
    RecordingFrontEnd* recorder = recording_frontend();
    ASSERT_EQ(recorder->plots.size(), 1u);
    RecordedPlot* plot = recorder->plots[0];
    EXPECT_EQ(plot->analysisName, "op1");
    EXPECT_EQ(plot->refName, "");
    EXPECT_EQ(plot->dataType, IF_REAL);
    EXPECT_EQ(plot->names, (std::vector<std::string> { "1", "2", "v1#branch" }));
    ASSERT_EQ(plot->points.size(), 1u);
    EXPECT_EQ(plot->references, std::vector<double> { 0.0 });
    EXPECT_NEAR(net->value("1"), 10.0, 1e-12);
    EXPECT_NEAR(net->value("2"), 2.5, 1e-12);
    EXPECT_NEAR(net->value("v1#branch"), -2.5e-3, 1e-15);
    EXPECT_TRUE(plot->ended);
    EXPECT_EQ(net->out.find("DC solution failed"), std::string::npos);
}

// Iteration 1 never converges, iteration 2 converges in initFixed and
// iteration 3 returns from initFloating.
TEST_P(OpRunTest, DividerTakesThreeIterations)
{
    buildDivider();
    ASSERT_EQ(net->runOp(), ERR_OK);
    EXPECT_EQ(net->askIntOption(OPTION_ID_TOTITER), 3);
}

TEST_P(OpRunTest, TheLastLoadStoresSmallSignalValues)
{
    buildDivider();
    ASSERT_EQ(net->runOp(), ERR_OK);
    EXPECT_EQ(net->circuit->mode, modeDcOp | initSmallSignal);
}

// V1 1 0 10; R1 1 0 1k; C1 2 0 1u: node 2 touches only the capacitor, an
// open circuit at DC, so the matrix is singular without a shunt. Every aid
// of the default options runs and fails.
TEST_P(OpRunTest, FloatingNodeRunsEveryAidAndFailsCleanly)
{
    make();
    net->add("v1", "1", "0", 10);
    net->add("r1", "1", "0", 1e3);
    net->add("c1", "2", "0", 1e-6);
    EXPECT_EQ(net->runOp(), ERR_ITERATION_LIMIT);

    const std::string& errors = recording_frontend()->errors;
    const std::string singular = "Warning: singular matrix:  check nodes 2 and 2\n";
    EXPECT_GE(countOf(errors, singular), 3);
    // Plain Newton fails first, then dynamic gmin stepping (which solves
    // every step with a shunt but not the final solve without), then
    // dynamic source stepping.
    size_t plain = errors.find(singular);
    size_t gmin = errors.find("Warning: Dynamic gmin stepping failed\n");
    size_t source = errors.find("Warning: source stepping failed\n");
    ASSERT_NE(gmin, std::string::npos);
    ASSERT_NE(source, std::string::npos);
    EXPECT_LT(plain, gmin);
    EXPECT_LT(gmin, source);
    EXPECT_NE(net->err.find("Trying gmin =   1.0000E-03 "), std::string::npos);
    EXPECT_NE(net->err.find("Supplies reduced to   0.0000% "), std::string::npos);

    EXPECT_NE(net->out.find("\nDC solution failed -\n"), std::string::npos);
    EXPECT_NE(net->out.find("Last Node Voltages\n------------------\n\n"), std::string::npos);
    EXPECT_EQ(net->out.find("nan"), std::string::npos);
    EXPECT_EQ(net->out.find("inf"), std::string::npos);

    // The aids leave no shunt and no scaled supply behind, and no point
    // was written.
    EXPECT_EQ(net->circuit->diagGmin, net->circuit->gshunt);
    EXPECT_EQ(net->circuit->srcFact, 1.0);
    ASSERT_EQ(recording_frontend()->plots.size(), 1u);
    EXPECT_TRUE(recording_frontend()->plots[0]->points.empty());
}

TEST_P(OpRunTest, DynamicGminSteppingOnTheDivider)
{
    buildDivider();
    net->setIntOption(OPTION_ID_NOOPITER, 1);
    net->setIntOption(OPTION_ID_GMINSTEPS, 1);
    net->setIntOption(OPTION_ID_SRCSTEPS, 0);
    ASSERT_EQ(net->runOp(), ERR_OK);
    std::vector<std::string> tried = triedGmins();
    ASSERT_FALSE(tried.empty());
    EXPECT_EQ(tried.front(), "  1.0000E-03");
    EXPECT_NEAR(net->value("2"), 2.5, 1e-12);
}

TEST_P(OpRunTest, ClassicGminSteppingOnTheDivider)
{
    buildDivider();
    net->setIntOption(OPTION_ID_NOOPITER, 1);
    net->setIntOption(OPTION_ID_GMINSTEPS, 3);
    net->setRealOption(OPTION_ID_GMINFACTOR, 10);
    net->setIntOption(OPTION_ID_SRCSTEPS, 0);
    ASSERT_EQ(net->runOp(), ERR_OK);
    EXPECT_EQ(triedGmins(), (std::vector<std::string> { "  1.0000E-09", "  1.0000E-10", "  1.0000E-11",
                                                         "  1.0000E-12" }));
    // The final solve is at gshunt, 0: the divider exactly.
    EXPECT_EQ(net->circuit->diagGmin, 0.0);
    EXPECT_NEAR(net->value("2"), 2.5, 1e-12);
}

TEST_P(OpRunTest, ClassicSourceSteppingOnTheDivider)
{
    printinfo();
    buildDivider();
    net->setIntOption(OPTION_ID_NOOPITER, 1);
    net->setIntOption(OPTION_ID_GMINSTEPS, 0);
    net->setIntOption(OPTION_ID_SRCSTEPS, 4);
    ASSERT_EQ(net->runOp(), ERR_OK);
    // Factors 0, 0.25, 0.5, 0.75 and 1.
    EXPECT_EQ(countOf(recording_frontend()->errors, "Note: One successful source step\n"), 5);
    EXPECT_NEAR(net->value("2"), 2.5, 1e-12);
}

TEST_P(OpRunTest, NoopiterWithoutSteppingFailsWithOne)
{
    buildDivider();
    net->setIntOption(OPTION_ID_NOOPITER, 1);
    net->setIntOption(OPTION_ID_GMINSTEPS, 0);
    net->setIntOption(OPTION_ID_SRCSTEPS, 0);
    EXPECT_EQ(net->runOp(), 1);
    EXPECT_EQ(net->askIntOption(OPTION_ID_TOTITER), 0);
    EXPECT_NE(net->out.find("\nDC solution failed -\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DeviceSets, OpRunTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "registry" : "mini"); });

} // namespace
