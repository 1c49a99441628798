// HiSIMHV's convergence test on a built circuit whose last evaluation's
// outputs and stored biases the test writes: an unchanged solution
// passes, a difference equal to the tolerance fails, a prediction that is
// not a number fails, one call counts at most once, an instance that is
// off is skipped at initFixed only, and in reverse mode the drain test's
// gate-drain current takes the gate-source derivatives.
#include "hsmhv_test_support.h"

#include "devices/hisim/hisimhv/hsmhv_load.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Two instances on d 2 V, g 1 V, source and bulk at ground; each stored
// vgs 1, vds 2, vgse 1, vdse 2 and last carried ids 2^-10 with gm 1.
class HsmhvConv : public ::testing::Test {
protected:
    void SetUp() override
    {
        run = std::make_unique<DeckRun>(HSMHVdeck("corsrd=0", "", "m2 d g 0 0 hv\n"));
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
        for (const char* name : { "m1", "m2" }) {
            HSMHVinstance* here = HSMHVinstanceOf(*run, name);
            here->block->deviceMode = 1;
            here->block->eval = {};
            here->block->eval.ids = 0x1p-10;
            here->block->eval.gm = 1.0;
            double* s0 = state.data() + here->header.stateBase;
            s0[HSMHV_st_vgs] = s0[HSMHV_st_vgse] = 1.0;
            s0[HSMHV_st_vds] = s0[HSMHV_st_vdse] = 2.0;
        }
        m1 = HSMHVinstanceOf(*run, "m1");
        rhs[m1->header.terminalNodes[0]] = 2.0;
        rhs[m1->header.terminalNodes[1]] = 1.0;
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
        EXPECT_EQ(HSMHVconvCheck(head, circuit), ERR_OK);
        return circuit->nonConverged;
    }

    HSMHVevaluationInstalled evaluation;
    std::unique_ptr<DeckRun> run;
    CircuitRecord* circuit = nullptr;
    HSMHVinstance* m1 = nullptr;
    double* savedRhs = nullptr;
    double* savedState = nullptr;
    std::vector<double> rhs, state;
};

TEST_F(HsmhvConv, UnchangedPassesAndTheToleranceFails)
{
    EXPECT_EQ(countOf(), 0);
    // gm 1 times a gate step equal to abstol: a difference equal to the
    // tolerance fails (both instances share the gate: still one count);
    // half of it passes.
    rhs[m1->header.terminalNodes[1]] = 1.0 + 0x1p-20;
    EXPECT_EQ(countOf(), 1);
    rhs[m1->header.terminalNodes[1]] = 1.0 + 0x1p-21;
    EXPECT_EQ(countOf(), 0);
}

TEST_F(HsmhvConv, NotANumberFails)
{
    rhs[m1->drainPrimeNode] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(countOf(), 1);
}

TEST_F(HsmhvConv, OffInstancesAtInitFixed)
{
    rhs[m1->header.terminalNodes[1]] = 1.5;
    for (const char* name : { "m1", "m2" }) {
        HSMHVinstanceOf(*run, name)->off = 1;
        HSMHVcopyToBlock(HSMHVinstanceOf(*run, name));
    }
    EXPECT_EQ(countOf(), 1);
    circuit->mode = modeDcOp | initFixed;
    EXPECT_EQ(countOf(), 0);
}

// Reverse mode: the drain test (-ids + igisl - igd) pairs igd with the
// stored igs derivative set. With igs' slope 0.5 by vgs, igisl's 0.5 and
// igb's -0.5, a gate step of 2^-19 (0.5 of it is the tolerance) cancels in
// the drain and gate tests and leaves the source test unmoved: converged.
// Were igd paired with its own (zero) set, the drain test would fail, as
// it does once igisl's slope is taken away.
TEST_F(HsmhvConv, ReverseModePairsTheGateCurrents)
{
    auto slopes = [&](double igisl) {
        for (const char* name : { "m1", "m2" }) {
            HSMHVevaluation& e = HSMHVinstanceOf(*run, name)->block->eval;
            HSMHVinstanceOf(*run, name)->block->deviceMode = -1;
            e.gm = 0.0;
            e.igsDvgs = 0.5;
            e.igdDvgs = 0.0;
            e.igbDvgs = -0.5;
            e.igislDvgs = igisl;
        }
    };
    rhs[m1->header.terminalNodes[1]] = 1.0 + 0x1p-19;
    slopes(0.5);
    EXPECT_EQ(countOf(), 0);
    slopes(0.0);
    EXPECT_EQ(countOf(), 1);
}

} // namespace
