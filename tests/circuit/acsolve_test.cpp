// The complex solution steps: an RC low-pass at two frequencies, the
// adjoint solve of the noise analysis and the distortion solve with a
// right-hand side of its own.
#include "circuit/newton.h"

#include "mini_devices.h"

#include <gtest/gtest.h>

namespace {

class AcSolveTest : public ::testing::Test {
protected:
    void SetUp() override { mini::install(); }
    void TearDown() override
    {
        net.reset();
        mini::remove();
    }
    std::unique_ptr<MiniCircuit> net;
};

// V(2) / V(1) = 1 / (1 + j omega R C); with R C = 1 ms, omega = 1000 gives
// 1 / (1 + j) = 0.5 - 0.5j and omega = 2000 gives 1 / (1 + 2j) = 0.2 - 0.4j.
TEST_F(AcSolveTest, LowPassAtTwoFrequencies)
{
    net = std::make_unique<MiniCircuit>();
    net->add("v1", "1", "0", 1.0);
    net->add("r1", "1", "2", 1e3);
    net->add("c1", "2", "0", 1e-6);
    net->setUp();
    CircuitRecord* circuit = net->circuit;

    circuit->omega = 1000.0;
    ASSERT_EQ(CKTacSolve(circuit), ERR_OK);
    EXPECT_NEAR(circuit->rhsOld[2], 0.5, 1e-12);
    EXPECT_NEAR(circuit->irhsOld[2], -0.5, 1e-12);
    EXPECT_NEAR(circuit->rhsOld[1], 1.0, 1e-12);
    EXPECT_FALSE(circuit->solverFlags & SOLVER_REORDER_COMPLEX);

    // The second frequency refactors in the order found at the first.
    circuit->omega = 2000.0;
    ASSERT_EQ(CKTacSolve(circuit), ERR_OK);
    EXPECT_NEAR(circuit->rhsOld[2], 0.2, 1e-12);
    EXPECT_NEAR(circuit->irhsOld[2], -0.4, 1e-12);
    EXPECT_EQ(circuit->rhsOld[0], 0.0);
    EXPECT_EQ(circuit->irhsOld[0], 0.0);
}

// For the 3k/1k divider, the adjoint solution for the output V(2) holds
// the sensitivity of V(2) to every excitation: 0.25 to the source voltage
// (the branch row), 3k || 1k = 750 ohm to a current into node 2, and 0 to
// a current into node 1, which the source holds.
TEST_F(AcSolveTest, AdjointSolveGivesTheTransferToTheOutput)
{
    net = std::make_unique<MiniCircuit>();
    net->add("v1", "1", "0", 10.0);
    net->add("r1", "1", "2", 3e3);
    net->add("r2", "2", "0", 1e3);
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    circuit->omega = 0.0;
    ASSERT_EQ(CKTacSolve(circuit), ERR_OK);
    int branch = circuit->nodeListTail->equation;

    double* adjoint = CKTnoiseAdjointSolve(circuit, 2, 0);
    EXPECT_EQ(adjoint, circuit->rhs);
    EXPECT_NEAR(adjoint[2], 750.0, 1e-9);
    EXPECT_NEAR(adjoint[branch], 0.25, 1e-12);
    EXPECT_NEAR(adjoint[1], 0.0, 1e-12);
    EXPECT_EQ(adjoint[0], 0.0);
    EXPECT_NEAR(circuit->irhs[2], 0.0, 1e-12);

    // The output between node 2 and node 1: the negative side's unit
    // current adds nothing through the held node 1.
    adjoint = CKTnoiseAdjointSolve(circuit, 2, 1);
    EXPECT_NEAR(adjoint[2], 750.0, 1e-9);
    EXPECT_NEAR(adjoint[branch], 0.25 - 1.0, 1e-12);
}

TEST_F(AcSolveTest, DistortionSolveUsesTheGivenRightHandSide)
{
    net = std::make_unique<MiniCircuit>();
    net->add("v1", "1", "0", 10.0);
    net->add("r1", "1", "2", 3e3);
    net->add("r2", "2", "0", 1e3);
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    ASSERT_EQ(CKTacSolve(circuit), ERR_OK);

    // The distortion analysis loads the matrix and puts its own currents
    // into the right-hand side: 1 mA into node 2 (the source at 0) gives
    // 0.75 V on the 750 ohm seen there.
    ASSERT_EQ(CKTacAssemble(circuit), ERR_OK);
    for (int i = 0; i < circuit->solutionSize; i++) {
        circuit->rhs[i] = 0.0;
        circuit->irhs[i] = 0.0;
    }
    circuit->rhs[2] = 1e-3;
    circuit->irhs[2] = 2e-3;
    ASSERT_EQ(CKTdistoSolve(circuit), ERR_OK);
    EXPECT_NEAR(circuit->rhsOld[2], 0.75, 1e-12);
    EXPECT_NEAR(circuit->irhsOld[2], 1.5, 1e-12);
    EXPECT_NEAR(circuit->rhsOld[1], 0.0, 1e-12);
}

} // namespace
