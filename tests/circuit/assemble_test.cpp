// Load assembly: clearing a node's row, pinning nodesets and initial
// conditions in the DC modes, the shunt conductances and the complex load.
#include "circuit/newton.h"

#include "circuit/codemodel.h"

#include "mini_devices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class AssembleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mini::install();
        net = std::make_unique<MiniCircuit>();
        // The 3k/1k divider at 10 V.
        net->add("v1", "1", "0", 10);
        net->add("r1", "1", "2", 3e3);
        net->add("r2", "2", "0", 1e3);
    }
    void TearDown() override
    {
        net.reset();
        mini::remove();
    }
    SparseElement* element(int row, int column)
    {
        return sparse_find_element(net->circuit->matrix, row, column);
    }
    void setNodeParam(const char* name, int id, double value)
    {
        ParamValue v {};
        v.rValue = value;
        EXPECT_EQ(CKTnodeParamSet(net->circuit, net->node(name), id, &v), ERR_OK);
    }
    std::unique_ptr<MiniCircuit> net;
};

TEST_F(AssembleTest, LoadStampsEveryDeviceAndClearsTheOldValues)
{
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    circuit->mode = modeDcOp | initFloating;
    circuit->rhs[2] = 99.0;  // left from an earlier iteration
    ASSERT_EQ(CKTassemble(circuit), ERR_OK);
    ASSERT_EQ(CKTassemble(circuit), ERR_OK);
    int branch = circuit->nodeListTail->equation;
    EXPECT_DOUBLE_EQ(element(1, 1)->Re, 1.0 / 3e3);
    EXPECT_DOUBLE_EQ(element(2, 2)->Re, 1.0 / 3e3 + 1.0 / 1e3);
    EXPECT_DOUBLE_EQ(element(1, 2)->Re, -1.0 / 3e3);
    EXPECT_DOUBLE_EQ(element(branch, 1)->Re, 1.0);
    EXPECT_DOUBLE_EQ(circuit->rhs[branch], 10.0);
    EXPECT_DOUBLE_EQ(circuit->rhs[2], 0.0);
}

TEST_F(AssembleTest, ClearNodeRowKeepsBranchEntries)
{
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    circuit->mode = modeDcOp | initFloating;
    ASSERT_EQ(CKTassemble(circuit), ERR_OK);
    int branch = circuit->nodeListTail->equation;

    // Row 1 holds the source's branch entry: voltage columns are cleared,
    // the branch column stays and is reported.
    EXPECT_EQ(CKTclearNodeRow(circuit->nodeList, circuit->matrix, 1), 1);
    EXPECT_DOUBLE_EQ(element(1, 1)->Re, 0.0);
    EXPECT_DOUBLE_EQ(element(1, 2)->Re, 0.0);
    EXPECT_DOUBLE_EQ(element(1, branch)->Re, 1.0);
    // Row 2 has voltage entries only.
    EXPECT_EQ(CKTclearNodeRow(circuit->nodeList, circuit->matrix, 2), 0);
    EXPECT_DOUBLE_EQ(element(2, 2)->Re, 0.0);
    EXPECT_DOUBLE_EQ(element(2, 1)->Re, 0.0);
    // Other rows are untouched.
    EXPECT_DOUBLE_EQ(element(branch, 1)->Re, 1.0);
}

TEST_F(AssembleTest, NodesetsArePinnedOnlyInTheFirstDcIterations)
{
    setNodeParam("2", NODE_PARAM_NODESET, 5.0);
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    ASSERT_EQ(CKTapplyInitialConditions(circuit), ERR_OK);
    circuit->srcFact = 0.5;

    for (int state : { initJunction, initFixed }) {
        circuit->mode = modeDcOp | state;
        ASSERT_EQ(CKTassemble(circuit), ERR_OK);
        EXPECT_DOUBLE_EQ(element(2, 2)->Re, 1.0);
        EXPECT_DOUBLE_EQ(element(2, 1)->Re, 0.0);
        EXPECT_DOUBLE_EQ(circuit->rhs[2], 2.5);  // srcFact * nodeset
    }
    circuit->mode = modeDcOp | initFloating;
    ASSERT_EQ(CKTassemble(circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(element(2, 2)->Re, 1.0 / 3e3 + 1.0 / 1e3);
    EXPECT_DOUBLE_EQ(circuit->rhs[2], 0.0);
    // Not in the transient iterations either.
    circuit->mode = modeTransient | initTransient;
    ASSERT_EQ(CKTassemble(circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(element(2, 2)->Re, 1.0 / 3e3 + 1.0 / 1e3);
}

TEST_F(AssembleTest, NodesetOnARowWithABranchEntryUsesTheLargeConductance)
{
    setNodeParam("1", NODE_PARAM_NODESET, 7.0);
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    ASSERT_EQ(CKTapplyInitialConditions(circuit), ERR_OK);
    circuit->mode = modeDcOp | initJunction;
    ASSERT_EQ(CKTassemble(circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(element(1, 1)->Re, 1e10);
    EXPECT_DOUBLE_EQ(circuit->rhs[1], 7e10);
}

// Both rows pinned in one load: each is judged on its own entries, row 1
// by the source's branch column (1e10, rhs 1e10 * 7), row 2 by its voltage
// columns alone (1, rhs 3), and the rows' other voltage entries are 0.
TEST_F(AssembleTest, EveryPinnedRowIsClearedAndJudgedOnItsOwnEntries)
{
    setNodeParam("1", NODE_PARAM_NODESET, 7.0);
    setNodeParam("2", NODE_PARAM_NODESET, 3.0);
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    ASSERT_EQ(CKTapplyInitialConditions(circuit), ERR_OK);
    circuit->mode = modeDcOp | initJunction;
    ASSERT_EQ(CKTassemble(circuit), ERR_OK);
    int branch = circuit->nodeListTail->equation;
    EXPECT_DOUBLE_EQ(element(1, 1)->Re, 1e10);
    EXPECT_DOUBLE_EQ(circuit->rhs[1], 7e10);
    EXPECT_DOUBLE_EQ(element(1, 2)->Re, 0.0);
    EXPECT_DOUBLE_EQ(element(1, branch)->Re, 1.0);
    EXPECT_DOUBLE_EQ(element(2, 2)->Re, 1.0);
    EXPECT_DOUBLE_EQ(element(2, 1)->Re, 0.0);
    EXPECT_DOUBLE_EQ(circuit->rhs[2], 3.0);
    // The branch row is no node's row: it keeps the source's stamp.
    EXPECT_DOUBLE_EQ(element(branch, 1)->Re, 1.0);
}

// With the initial condition V(2) = 1 held during the transient operating
// point, the divider's lower node stays at 1 V while node 1 follows the
// source.
TEST_F(AssembleTest, InitialConditionsHoldThroughTheTransientOperatingPoint)
{
    setNodeParam("2", NODE_PARAM_IC, 1.0);
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    ASSERT_EQ(CKTapplyInitialConditions(circuit), ERR_OK);
    circuit->mode = modeTransientOp | initJunction;
    ASSERT_EQ(CKTnewtonSolve(circuit, 100), ERR_OK);
    EXPECT_DOUBLE_EQ(net->solution("1"), 10.0);
    EXPECT_NEAR(net->solution("2"), 1.0, 1e-12);

    // A plain DC operating point ignores them.
    circuit->mode = modeDcOp | initFloating;
    ASSERT_EQ(CKTnewtonSolve(circuit, 100), ERR_OK);
    EXPECT_DOUBLE_EQ(net->solution("2"), 2.5);

    // Released with its matrix and set up again, the circuit holds the
    // condition on the new matrix's diagonal.
    ASSERT_EQ(CKTteardownDevices(circuit), ERR_OK);
    net->setUp();
    ASSERT_EQ(CKTapplyInitialConditions(circuit), ERR_OK);
    circuit->mode = modeTransientOp | initJunction;
    ASSERT_EQ(CKTnewtonSolve(circuit, 100), ERR_OK);
    EXPECT_NEAR(net->solution("2"), 1.0, 1e-12);
}

TEST_F(AssembleTest, ShuntConductanceGoesOnEveryVoltageDiagonal)
{
    net->circuit->convergenceAids->shuntEnabled = 1;
    net->circuit->convergenceAids->shuntConductance = 1e-3;
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    ASSERT_EQ(circuit->convergenceAids->shuntCount, 2);
    circuit->mode = modeDcOp | initFloating;
    ASSERT_EQ(CKTassemble(circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(element(1, 1)->Re, 1.0 / 3e3 + 1e-3);
    EXPECT_DOUBLE_EQ(element(2, 2)->Re, 1.0 / 3e3 + 1.0 / 1e3 + 1e-3);
    int branch = circuit->nodeListTail->equation;
    EXPECT_EQ(element(branch, branch), nullptr);

    ASSERT_EQ(CKTacAssemble(circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(element(1, 1)->Re, 1.0 / 3e3 + 1e-3);
    EXPECT_DOUBLE_EQ(sparse_im(element(1, 1)), 0.0);
}

TEST_F(AssembleTest, AssemblyClearsTheFirstLoadFlags)
{
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    mif_call_context.firstCall = 1;
    mif_call_context.analysisInit = 1;
    circuit->mode = modeDcOp | initFloating;
    ASSERT_EQ(CKTassemble(circuit), ERR_OK);
    EXPECT_EQ(mif_call_context.firstCall, 0);
    EXPECT_EQ(mif_call_context.analysisInit, 0);
}

} // namespace
