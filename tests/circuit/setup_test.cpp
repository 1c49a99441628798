// Setting the devices up and tearing them down, the state and solution
// vectors, and the initial conditions.
#include "circuit/run.h"

#include "support/circuit_fixture.h"

#include <algorithm>

namespace {

using SetupTest = CircuitFixture;

TEST_F(SetupTest, SecondSetupWithoutTeardownGivesNoChange)
{
    addDevices({ "x1" });
    ASSERT_EQ(CKTsetupDevices(circuit), ERR_OK);
    EXPECT_EQ(CKTsetupDevices(circuit), ERR_NO_CHANGE);
    EXPECT_EQ(CKTteardownDevices(circuit), ERR_OK);
    EXPECT_EQ(CKTteardownDevices(circuit), ERR_OK) << "a circuit not set up tears down to nothing";
    EXPECT_EQ(CKTsetupDevices(circuit), ERR_OK);
    EXPECT_EQ(testDeviceLog, (std::vector<std::string> { "prepare x1", "unprepare x1", "prepare x1" }));
}

TEST_F(SetupTest, SetupMakesStatesMatrixAndVectors)
{
    addDevices({ "x1", "x2" });
    ASSERT_EQ(CKTsetupDevices(circuit), ERR_OK);
    EXPECT_EQ(circuit->numStates, 4);
    auto* x2 = reinterpret_cast<TestDeviceInstance*>(circuit->modelHeads[17]->instances);
    EXPECT_EQ(x2->header.stateBase, 0) << "x2 is first in the list";
    // maxord 2: vectors 0 to max(2, 2) + 1.
    for (int i = 0; i < 4; i++)
        EXPECT_NE(circuit->stateVectors[i], nullptr) << i;
    EXPECT_EQ(circuit->stateVectors[4], nullptr);
    ASSERT_NE(circuit->matrix, nullptr);
    EXPECT_EQ(circuit->solverFlags, SOLVER_REORDER | SOLVER_REORDER_COMPLEX | SOLVER_VECTORS_MADE);
    EXPECT_EQ(circuit->solutionSize, 3) << "two unknowns and ground";
    EXPECT_NE(circuit->irhsSpare, nullptr);

    ASSERT_EQ(CKTteardownDevices(circuit), ERR_OK);
    EXPECT_EQ(circuit->matrix, nullptr);
    EXPECT_EQ(circuit->rhs, nullptr);
    EXPECT_EQ(circuit->stateVectors[0], nullptr);
    EXPECT_EQ(circuit->circuitFlags & CIRCUIT_SET_UP, 0);
}

TEST_F(SetupTest, InitialConditionsAndNodesetsGoIntoTheRightHandSide)
{
    addDevices({ "x1" });
    NodeRecord* n1 = nullptr;
    NodeRecord* n2 = nullptr;
    ASSERT_EQ(CKTlookupNode(circuit, &n1, test_uid("n1", UID_OTHER)), ERR_OK);
    ASSERT_EQ(CKTlookupNode(circuit, &n2, test_uid("n2", UID_OTHER)), ERR_OK);
    ParamValue v {};
    v.rValue = 1.25;
    CKTnodeParamSet(circuit, n1, NODE_PARAM_NODESET, &v);
    v.rValue = 0.5;
    CKTnodeParamSet(circuit, n2, NODE_PARAM_NODESET, &v);
    v.rValue = -3;
    CKTnodeParamSet(circuit, n2, NODE_PARAM_IC, &v);
    ASSERT_EQ(CKTsetupDevices(circuit), ERR_OK);
    circuit->rhs[1] = 99;

    ASSERT_EQ(CKTapplyInitialConditions(circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(circuit->rhs[1], 1.25);
    EXPECT_DOUBLE_EQ(circuit->rhs[2], -3) << "the initial condition replaces the nodeset";
    EXPECT_NE(n1->diagonal, nullptr);
    EXPECT_NE(n2->diagonal, nullptr);
    EXPECT_TRUE(circuit->circuitFlags & CIRCUIT_NODESETS);
    EXPECT_EQ(std::count(testDeviceLog.begin(), testDeviceLog.end(), "ic"), 0);

    circuit->mode = useInitialConditions;
    ASSERT_EQ(CKTapplyInitialConditions(circuit), ERR_OK);
    EXPECT_EQ(std::count(testDeviceLog.begin(), testDeviceLog.end(), "ic"), 1);

    ASSERT_EQ(CKTteardownDevices(circuit), ERR_OK);
    EXPECT_EQ(n1->diagonal, nullptr) << "the element belonged to the released matrix";
}

// The equation counter: an unprepare that removes x?#b but keeps the older
// x?#a. Two instances in the list x2, x1 make x2#a 3, x2#b 4, x1#a 5, x1#b
// 6. Removing 4 (not the newest) must not lower the counter, or the next
// setup hands out 5 to x2#b while x1#a still holds it.

} // namespace
