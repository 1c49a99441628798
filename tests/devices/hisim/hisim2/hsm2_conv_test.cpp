// HiSIM2's current predictions and its convergence test on a built
// circuit whose last evaluation's outputs and stored biases the test
// writes: an unchanged solution passes, a difference equal to the
// tolerance fails, a prediction that is not a number fails, the test reads
// the terminal gate and bulk (not the networks' nodes), an instance that
// is off is skipped at initFixed, and one call counts at most once.
#include "devices/hisim/hisim2/hsm2_predict.h"
#include "hsm2_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Normal mode, gm 1e-3, gds 1e-5, gmbs 2e-4, gbd 1e-9; changes Vgs 0.01,
// Vds 0.1, Vbs -0.05, Vbd (junction) -0.15:
//   cdhat = cd + 1.5e-10 - 1e-5 + 1e-5 + 1e-6 = cd + 1.00015e-6.
// Reverse mode with ids 1e-4, ibd 1e-6: the bypass's cd is ibd + ids =
// 1.01e-4, the convergence test's ids - ibd = 0.99e-4.
TEST(Hsm2Predict, DrainCurrentByHand)
{
    HSM2outputs o {};
    o.HSM2_ids = 1e-4;
    o.HSM2_gm = 1e-3;
    o.HSM2_gds = 1e-5;
    o.HSM2_gmbs = 2e-4;
    o.HSM2_gbd = 1e-9;
    const HSM2deltas d { -0.05, -0.15, 0.01, 0.1, -0.09, -0.05, -0.15 };
    HSM2prediction p = HSM2predict(o, 1, d, HSM2_PREDICT_CONVERGENCE);
    EXPECT_DOUBLE_EQ(p.cd, 1e-4);
    EXPECT_NEAR(p.cdhat - p.cd, 1.00015e-6, 1e-18);
    o.HSM2_ibd = 1e-6;
    EXPECT_DOUBLE_EQ(HSM2predict(o, -1, {}, HSM2_PREDICT_BYPASS).cd, 1.01e-4);
    EXPECT_DOUBLE_EQ(HSM2predict(o, -1, {}, HSM2_PREDICT_CONVERGENCE).cd, 0.99e-4);
    // The gate-source current in reverse mode follows Vgd and -Vds.
    o.HSM2_igs = 1e-9;
    o.HSM2_gigsg = 1e-6;
    o.HSM2_gigss = 2e-6;
    p = HSM2predict(o, -1, d, HSM2_PREDICT_CONVERGENCE);
    EXPECT_NEAR(p.igshat, 1e-9 + 1e-6 * -0.09 - 2e-6 * 0.1, 1e-20);
}

// Columns: the tolerance pair and whether it passes: strictly inside only.
TEST(Hsm2Predict, WithinIsStrictAndRefusesNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(HSM2within(1.0, 1.0, 0.0, 0x1p-20));
    EXPECT_FALSE(HSM2within(1.0 + 0x1p-20, 1.0, 0.0, 0x1p-20));
    EXPECT_TRUE(HSM2within(1.0 + 0x1p-21, 1.0, 0.0, 0x1p-20));
    EXPECT_FALSE(HSM2within(nan, 1.0, 1e-3, 1e-12));
    EXPECT_FALSE(HSM2within(1.0, nan, 1e-3, 1e-12));
}

// A circuit of two instances whose solution and stored biases the test
// owns: d 2 V, g 1 V, source and bulk at ground; each instance stored
// Vbs 0, Vgs 1, Vds 2 and last carried ids 2^-10 with gm 1.
class Hsm2Conv : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = std::make_unique<DeckRun>(
            HSM2deck("corg=1 rshg=10", "", "m2 d g 0 0 nch\n"));
        ASSERT_EQ(run->run(), ERR_OK) << run->err;
        circuit = run->circuit;
        savedRhs = circuit->rhsOld;
        savedState = circuit->stateVectors[0];
        rhs.assign(256, 0.0);
        state.assign(256, 0.0);
        circuit->rhsOld = rhs.data();
        circuit->stateVectors[0] = state.data();
        circuit->reltol = 0.0;
        circuit->abstol = 0x1p-20;
        circuit->mode = modeDcOp | initFloating;
        circuit->nonConverged = 0;
        for (const char* name : { "m1", "m2" }) {
            HSM2instance* here = HSM2instanceOf(*run, name);
            here->HSM2_mode = 1;
            here->out = {};
            here->out.HSM2_ids = 0x1p-10;
            here->out.HSM2_gm = 1.0;
            double* s0 = state.data() + here->header.stateBase;
            s0[HSM2_st_vbs] = 0.0;
            s0[HSM2_st_vgs] = 1.0;
            s0[HSM2_st_vds] = 2.0;
            s0[HSM2_st_vbd] = -2.0;
        }
        m1 = HSM2instanceOf(*run, "m1");
        rhs[m1->header.terminalNodes[0]] = 2.0;
        rhs[m1->header.terminalNodes[1]] = 1.0;
        rhs[m1->gNodePrime] = 1.0;
    }
    void TearDown() override
    {
        if (!circuit)
            return;
        circuit->rhsOld = savedRhs;
        circuit->stateVectors[0] = savedState;
    }
    int countOf()
    {
        circuit->nonConverged = 0;
        ModelHeader* head = circuit->modelHeads[m1->header.model->modelType];
        EXPECT_EQ(HSM2convCheck(head, circuit), ERR_OK);
        return circuit->nonConverged;
    }

    HSM2evaluationInstalled evaluation;
    std::unique_ptr<DeckRun> run;
    CircuitRecord* circuit = nullptr;
    HSM2instance* m1 = nullptr;
    double* savedRhs = nullptr;
    double* savedState = nullptr;
    std::vector<double> rhs, state;
};

TEST_F(Hsm2Conv, UnchangedPassesAndTheToleranceFails)
{
    EXPECT_EQ(countOf(), 0);
    // gm 1 times a gate step equal to abstol: a difference equal to the
    // tolerance fails; half of it passes.
    rhs[m1->header.terminalNodes[1]] = 1.0 + 0x1p-20;
    EXPECT_EQ(countOf(), 1);
    rhs[m1->header.terminalNodes[1]] = 1.0 + 0x1p-21;
    EXPECT_EQ(countOf(), 0);
}

TEST_F(Hsm2Conv, NotANumberFails)
{
    rhs[m1->dNodePrime] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(countOf(), 1);
}

// The gate network's node moved, the terminal gate did not: converged.
// The terminal gate moved: not converged.
TEST_F(Hsm2Conv, ReadsTheTerminalGate)
{
    ASSERT_NE(m1->gNodePrime, m1->header.terminalNodes[1]);
    rhs[m1->gNodePrime] = 1.5;
    EXPECT_EQ(countOf(), 0);
    rhs[m1->header.terminalNodes[1]] = 1.5;
    EXPECT_EQ(countOf(), 1);
}

// Both instances outside tolerance count once; an instance that is off
// is skipped at initFixed only; the gate-current test runs with coiigs 0.
TEST_F(Hsm2Conv, OneCountOffAndGateCurrents)
{
    rhs[m1->header.terminalNodes[1]] = 1.5; // both share the gate
    EXPECT_EQ(countOf(), 1);
    for (const char* name : { "m1", "m2" })
        HSM2instanceOf(*run, name)->HSM2_off = 1;
    EXPECT_EQ(countOf(), 1);
    circuit->mode = modeDcOp | initFixed;
    EXPECT_EQ(countOf(), 0);
    circuit->mode = modeDcOp | initFloating;
    rhs[m1->header.terminalNodes[1]] = 1.0;
    for (const char* name : { "m1", "m2" }) {
        HSM2instance* here = HSM2instanceOf(*run, name);
        here->HSM2_off = 0;
        here->out.HSM2_gm = 0.0;
        here->out.HSM2_gigsd = 1e-3;
    }
    ASSERT_EQ(HSM2modelOf(m1)->HSM2_coiigs, 0);
    rhs[m1->header.terminalNodes[0]] = 2.1; // igs moves by 1e-4
    EXPECT_EQ(countOf(), 1);
}

} // namespace
