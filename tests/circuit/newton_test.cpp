// The Newton iteration: initialisation-state transitions and iteration
// counts, the iteration limit, node damping, a singular refactorisation, a
// singular reordering and the initial-condition shortcut.
#include "circuit/newton.h"

#include "mini_devices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

class NewtonTest : public ::testing::Test {
protected:
    void SetUp() override { mini::install(); }
    void TearDown() override
    {
        net.reset();
        mini::remove();
    }
    // The 3k/1k divider at 10 V: V(2) = 10 * 1k / 4k = 2.5 V, and the
    // source carries 10 V / 4k = 2.5 mA, which flows out of its + node.
    void buildDivider()
    {
        net = std::make_unique<MiniCircuit>();
        net->add("v1", "1", "0", 10);
        net->add("r1", "1", "2", 3e3);
        net->add("r2", "2", "0", 1e3);
    }
    // A 1 ohm probe from node 1 to ground driven by its hook.
    void buildProbe()
    {
        net = std::make_unique<MiniCircuit>();
        net->add("p1", "1", "0", 1);
    }
    std::unique_ptr<MiniCircuit> net;
};

TEST_F(NewtonTest, DividerConvergesInThreeIterationsFromJunctionMode)
{
    buildDivider();
    net->setUp();
    net->circuit->mode = modeDcOp | initJunction;
    EXPECT_EQ(CKTnewtonSolve(net->circuit, 100), ERR_OK);
    EXPECT_DOUBLE_EQ(net->solution("1"), 10.0);
    EXPECT_DOUBLE_EQ(net->solution("2"), 2.5);
    EXPECT_DOUBLE_EQ(net->solution("v1#branch"), -2.5e-3);
    // 1: never converged; 2: converged in initFixed; 3: returns from
    // initFloating.
    EXPECT_EQ(net->circuit->statistics->totalIterations, 3);
    EXPECT_EQ(net->circuit->mode & initStateMask, initFloating);
}

// A device whose own convergence check says "not yet" holds the iteration
// back, although every node voltage has settled: the divider needs one
// more iteration for each check the device fails.
TEST_F(NewtonTest, DeviceConvergenceCheckHoldsTheIterationBack)
{
    buildDivider();
    net->add("p1", "2", "0", 1e9);  // 1 Gohm: V(2) moves by under a microvolt
    net->setUp();
    int refusals = 2;
    miniProbeConvHook = [&refusals](CircuitRecord*) { return refusals-- > 0 ? 1 : 0; };
    net->circuit->mode = modeDcOp | initJunction;
    EXPECT_EQ(CKTnewtonSolve(net->circuit, 100), ERR_OK);
    EXPECT_NEAR(net->solution("2"), 2.5, 1e-5);
    EXPECT_EQ(net->circuit->statistics->totalIterations, 5);
    EXPECT_EQ(refusals, -2);  // checked in iterations 2 to 5
}

struct InitStateCase {
    const char* what;
    int mode;
    ErrorCode result;
    int iterations;
};

class NewtonInitStateTest : public NewtonTest, public ::testing::WithParamInterface<InitStateCase> {};

TEST_P(NewtonInitStateTest, IterationCountFollowsTheInitialisationState)
{
    buildDivider();
    net->setUp();
    net->circuit->mode = GetParam().mode;
    EXPECT_EQ(CKTnewtonSolve(net->circuit, 100), GetParam().result);
    EXPECT_EQ(net->circuit->statistics->totalIterations, GetParam().iterations);
}

INSTANTIATE_TEST_SUITE_P(
    States, NewtonInitStateTest,
    ::testing::Values(
        // The first iteration never counts as converged, so a linear circuit
        // needs two iterations from initFloating ...
        InitStateCase { "floating", modeDcOp | initFloating, ERR_OK, 2 },
        // ... and one more from initFixed, which only hands over once it has
        // converged itself.
        InitStateCase { "fixed", modeDcOp | initFixed, ERR_OK, 3 },
        InitStateCase { "junction", modeDcOp | initJunction, ERR_OK, 3 },
        InitStateCase { "small-signal", modeDcOp | initSmallSignal, ERR_OK, 2 },
        InitStateCase { "transient", modeTransient | initTransient, ERR_OK, 2 },
        InitStateCase { "predictor", modeTransient | initPredictor, ERR_OK, 2 },
        // No initialisation state: one iteration, then result 1.
        InitStateCase { "none", modeDcOp, ERR_IMPOSSIBLE, 1 }),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

struct NodesetCase {
    const char* what;
    double nodeset;
    int iterations;
};

class NewtonNodesetTest : public NewtonTest, public ::testing::WithParamInterface<NodesetCase> {};

// A nodeset on node 2 pins it in the junction and fixed iterations; once
// released, one more iteration is forced even when nothing moves.
TEST_P(NewtonNodesetTest, NodesetHoldsTheFirstIterationsAndCostsOneMore)
{
    buildDivider();
    ParamValue v {};
    v.rValue = GetParam().nodeset;
    ASSERT_EQ(CKTnodeParamSet(net->circuit, net->node("2"), NODE_PARAM_NODESET, &v), ERR_OK);
    ASSERT_EQ(net->runOp(), ERR_OK);
    EXPECT_DOUBLE_EQ(net->value("2"), 2.5);
    EXPECT_EQ(net->askIntOption(OPTION_ID_TOTITER), GetParam().iterations);
}

INSTANTIATE_TEST_SUITE_P(
    Nodesets, NewtonNodesetTest,
    ::testing::Values(
        // Pinned at the true 2.5 V: iterations 1 and 2 hold it, 3 releases it
        // and would converge, but the pass after the nodesets forces a 4th.
        NodesetCase { "exact", 2.5, 4 },
        // Pinned at 5 V: iteration 3 moves to 2.5 V, iteration 4 converges.
        NodesetCase { "off", 5.0, 4 }),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(NewtonTest, IterationLimitBelowOneHundredStillAllowsOneHundred)
{
    buildProbe();
    miniProbeHook = [](MiniProbeLoad& load) { load.circuit->nonConverged++; };
    net->setUp();
    net->circuit->mode = modeDcOp | initFloating;
    EXPECT_EQ(CKTnewtonSolve(net->circuit, 10), ERR_ITERATION_LIMIT);
    // The solve of iteration 101 is the one that exceeds the limit.
    EXPECT_EQ(net->circuit->statistics->totalIterations, 101);
    EXPECT_EQ(miniProbeLoads, 101);
    ASSERT_NE(pendingErrorMessage, nullptr);
    EXPECT_STREQ(pendingErrorMessage, "Too many iterations without convergence");
}

TEST_F(NewtonTest, ALargerLimitIsKept)
{
    buildProbe();
    miniProbeHook = [](MiniProbeLoad& load) { load.circuit->nonConverged++; };
    net->setUp();
    net->circuit->mode = modeDcOp | initFloating;
    EXPECT_EQ(CKTnewtonSolve(net->circuit, 150), ERR_ITERATION_LIMIT);
    EXPECT_EQ(net->circuit->statistics->totalIterations, 151);
}

struct DampingCase {
    const char* what;
    double jump;
    bool damping;
    double seen;  // the node voltage the next load reads
};

class NewtonDampingTest : public NewtonTest, public ::testing::WithParamInterface<DampingCase> {};

// A 1 ohm probe whose current is 0 in the first load and `jump` amperes
// afterwards: the second solve moves node 1 from 0 to `jump` volts.
TEST_P(NewtonDampingTest, LargeRisesAreScaledDown)
{
    const DampingCase& c = GetParam();
    buildProbe();
    std::vector<double> seen;
    miniProbeHook = [&](MiniProbeLoad& load) {
        seen.push_back(load.circuit->rhsOld[1]);
        load.current = load.loadNumber == 1 ? 0.0 : c.jump;
    };
    net->setUp();
    if (c.damping)
        net->circuit->optionFlags |= OPTION_NODEDAMPING;
    net->circuit->mode = modeDcOp | initFloating;
    EXPECT_EQ(CKTnewtonSolve(net->circuit, 100), ERR_OK);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_NEAR(seen[2], c.seen, 1e-12);
    EXPECT_NEAR(net->solution("1"), c.jump, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, NewtonDampingTest,
    ::testing::Values(
        // 10 / 50 = 0.2 of the rise is taken.
        DampingCase { "jump50", 50.0, true, 10.0 },
        // 10 / 200 = 0.05 is raised to the smallest factor 0.1.
        DampingCase { "jump200", 200.0, true, 20.0 },
        // A rise of at most 10 V is taken whole.
        DampingCase { "jump5", 5.0, true, 5.0 },
        // A fall is not a rise: the largest rise is 0.
        DampingCase { "fall50", -50.0, true, -50.0 },
        DampingCase { "undamped50", 50.0, false, 50.0 }),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(NewtonTest, DampingOnlyActsInOperatingPointModes)
{
    buildProbe();
    std::vector<double> seen;
    miniProbeHook = [&](MiniProbeLoad& load) {
        seen.push_back(load.circuit->rhsOld[1]);
        load.current = load.loadNumber == 1 ? 0.0 : 50.0;
    };
    net->setUp();
    net->circuit->optionFlags |= OPTION_NODEDAMPING;
    net->circuit->mode = modeDcSweep | initFloating;
    EXPECT_EQ(CKTnewtonSolve(net->circuit, 100), ERR_OK);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_DOUBLE_EQ(seen[2], 50.0);
}

// The probe's conductance is its node's only diagonal entry: 0 in the third
// load makes the refactorisation singular, and the fourth iteration loads
// again and reorders.
TEST_F(NewtonTest, SingularRefactorisationCostsOneIteration)
{
    buildProbe();
    miniProbeHook = [](MiniProbeLoad& load) {
        load.current = 1.0;
        load.conductance = load.loadNumber == 3 ? 0.0 : 1.0;
    };
    net->setUp();
    net->circuit->mode = modeDcOp | initJunction;
    EXPECT_EQ(CKTnewtonSolve(net->circuit, 100), ERR_OK);
    EXPECT_EQ(net->circuit->statistics->totalIterations, 4);
    EXPECT_EQ(miniProbeLoads, 4);
    EXPECT_DOUBLE_EQ(net->solution("1"), 1.0);
    EXPECT_EQ(recording_frontend()->errors, "");
}

// Node 2 touches only a capacitor, which stamps nothing at DC.
TEST_F(NewtonTest, SingularReorderingNamesTheNodesAndFails)
{
    net = std::make_unique<MiniCircuit>();
    net->add("v1", "1", "0", 10);
    net->add("r1", "1", "0", 1e3);
    net->add("c1", "2", "0", 1e-6);
    net->setUp();
    net->circuit->mode = modeDcOp | initJunction;
    EXPECT_EQ(CKTnewtonSolve(net->circuit, 100), ERR_SINGULAR);
    EXPECT_EQ(net->circuit->statistics->totalIterations, 1);
    EXPECT_EQ(recording_frontend()->errors, "Warning: singular matrix:  check nodes 2 and 2\n\n");
}

TEST_F(NewtonTest, InitialConditionsInTransientOperatingPointOnlyLoad)
{
    buildProbe();
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    double* rhs = circuit->rhs;
    double* rhsOld = circuit->rhsOld;
    circuit->mode = modeTransientOp | initJunction | useInitialConditions;
    EXPECT_EQ(CKTnewtonSolve(circuit, 100), ERR_OK);
    EXPECT_EQ(miniProbeLoads, 1);
    EXPECT_EQ(circuit->rhs, rhsOld);
    EXPECT_EQ(circuit->rhsOld, rhs);
    EXPECT_EQ(circuit->statistics->totalIterations, 0);
    // Nothing was factored: the matrix was never preordered.
    EXPECT_FALSE(circuit->solverFlags & SOLVER_PREORDERED);
}

TEST_F(NewtonTest, NonConvergenceNamesTheUnknownThatMoved)
{
    buildDivider();
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    circuit->rhs[1] = 10.0;
    circuit->rhsOld[1] = 10.0;
    circuit->rhs[2] = 2.5;
    circuit->rhsOld[2] = 2.5 + 1e-6 + 2.5e-3 * 1.01;  // beyond reltol * 2.5 + vntol
    circuit->troubleInstance = reinterpret_cast<InstanceHeader*>(circuit);
    EXPECT_EQ(CKTnewtonConverged(circuit), 1);
    EXPECT_EQ(circuit->troubleNode, 2);
    EXPECT_EQ(circuit->troubleInstance, nullptr);

    // Within reltol * |value| + vntol it has converged.
    circuit->rhsOld[2] = 2.5 + 1e-6 + 2.5e-3 * 0.99;
    circuit->troubleNode = 0;
    EXPECT_EQ(CKTnewtonConverged(circuit), 0);
    EXPECT_EQ(circuit->troubleNode, 0);
}

TEST_F(NewtonTest, BranchCurrentsAreTestedAgainstAbstol)
{
    buildDivider();
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    int branch = circuit->nodeListTail->equation;
    ASSERT_EQ(circuit->nodeListTail->kind, NODE_CURRENT);
    // 1 nA apart: within vntol (1 uV) as a voltage would be, but beyond
    // reltol * 1 nA + abstol (1 pA) as a current.
    circuit->rhs[branch] = 0.0;
    circuit->rhsOld[branch] = 1e-9;
    EXPECT_EQ(CKTnewtonConverged(circuit), 1);
    EXPECT_EQ(circuit->troubleNode, branch);
}

TEST_F(NewtonTest, ANotANumberSolutionIsNeverConverged)
{
    // A NaN, or the same infinity twice, compares false with every
    // tolerance; the test must still count the node as moved, or a
    // solution of NaNs passes for an operating point.
    buildDivider();
    net->setUp();
    CircuitRecord* circuit = net->circuit;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double now, before;
    } cases[] = { { nan, 2.5 }, { 2.5, nan }, { nan, nan }, { inf, inf } };
    for (const auto& c : cases) {
        circuit->rhs[2] = c.now;
        circuit->rhsOld[2] = c.before;
        circuit->troubleNode = 0;
        EXPECT_EQ(CKTnewtonConverged(circuit), 1) << c.now << " after " << c.before;
        EXPECT_EQ(circuit->troubleNode, 2);
    }
}

} // namespace
