// The B4SOI convergence test and initial conditions on a built circuit
// whose solution, states and last linearisation the test writes: the drain
// test failing at equality and the junction test not, the reverse-mode
// prediction, off under the initial-fix mode, one increment per call, and
// the initial voltages from the nodes where not given; the time-step
// control over every instance's three charges, owned or not.
#include "devices/soi/b4soi/b4soi_defs.h"

#include "circuit/integrate.h"
#include "circuit/task.h"
#include "devices/common/dev_charge_trunc.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using I = B4SOIinstance;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

// Two instances prepared on a circuit, its solution and states replaced by
// the test's own vectors (all zero), tolerances a power of two so that the
// predictions are exact.
class B4soiConv : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        c = run.circuit;
        savedOld = c->rhsOld;
        savedRhs = c->rhs;
        for (int v = 0; v < STATE_VECTOR_COUNT; v++)
            savedStates[v] = c->stateVectors[v];
        solution.assign(64, 0.0);
        rhs.assign(64, 0.0);
        states.assign(2 * 38, 0.0);
        c->rhsOld = solution.data();
        c->rhs = rhs.data();
        c->stateVectors[0] = states.data();
        c->abstol = tol;
        c->reltol = 0.0;
        c->mode = 0;
        c->nonConverged = 0;
        m1 = reinterpret_cast<I*>(run.instance("m1"));
        m2 = reinterpret_cast<I*>(run.instance("m2"));
        head = c->modelHeads[CKTdeviceTypeIndex("B4SOI")];
    }
    void TearDown() override
    {
        c->rhsOld = savedOld;
        c->rhs = savedRhs;
        for (int v = 0; v < STATE_VECTOR_COUNT; v++)
            c->stateVectors[v] = savedStates[v];
    }
    ErrorCode check()
    {
        return B4SOIconvCheck(head, c);
    }
    static constexpr double tol = 0x1p-40;
    DeckRun run { "b4soi\nvd d 0 0.1\nm1 d g s e p n1 w=10u l=1u ic=1.2\nm2 d2 g2 s2 e2 p2 n1 w=10u l=1u off\n"
                  ".model n1 nmos level=58\n.end\n" };
    CircuitRecord* c = nullptr;
    double* savedOld = nullptr;
    double* savedRhs = nullptr;
    double* savedStates[STATE_VECTOR_COUNT] = {};
    std::vector<double> solution, rhs, states;
    I* m1 = nullptr;
    I* m2 = nullptr;
    ModelHeader* head = nullptr;
};

// A gate step of one tolerance with gm 1: the drain test fails at
// equality; half of it passes.
TEST_F(B4soiConv, DrainTestFailsAtEquality)
{
    m1->gm = 1.0;
    solution[m1->gateInternalNode] = tol;
    ASSERT_EQ(check(), ERR_OK);
    EXPECT_EQ(c->nonConverged, 1);
    c->nonConverged = 0;
    solution[m1->gateInternalNode] = tol / 2;
    ASSERT_EQ(check(), ERR_OK);
    EXPECT_EQ(c->nonConverged, 0);
}

// A body step of one tolerance with gjsb 1: the junction test passes at
// equality and fails above it.
TEST_F(B4soiConv, JunctionTestFailsAboveEquality)
{
    m1->gjsb = 1.0;
    solution[m1->bodyNode] = tol;
    ASSERT_EQ(check(), ERR_OK);
    EXPECT_EQ(c->nonConverged, 0);
    solution[m1->bodyNode] = 2 * tol;
    ASSERT_EQ(check(), ERR_OK);
    EXPECT_EQ(c->nonConverged, 1);
}

// Reverse mode predicts from vgd: a gate step with the drain moved by the
// same amount leaves only gds delvds (forward mode would see gm delvgs).
TEST_F(B4soiConv, ReverseModeUsesGateDrain)
{
    m1->gm = 1.0;
    m1->gds = 1.0;
    m1->mode = -1;
    solution[m1->gateInternalNode] = tol;
    solution[m1->head.drainPrimeNode] = tol;
    ASSERT_EQ(check(), ERR_OK);
    EXPECT_EQ(c->nonConverged, 1); // gds delvds alone is one tolerance
    c->nonConverged = 0;
    m1->gds = 0.0;
    ASSERT_EQ(check(), ERR_OK);
    EXPECT_EQ(c->nonConverged, 0);
}

// Both instances outside: one increment per call. The one with off is
// skipped in the initial-fix mode.
TEST_F(B4soiConv, OneIncrementAndOffSkipped)
{
    m1->gm = 1.0;
    m2->gm = 1.0;
    solution[m1->gateInternalNode] = tol;
    solution[m2->gateInternalNode] = tol;
    ASSERT_EQ(check(), ERR_OK);
    EXPECT_EQ(c->nonConverged, 1);
    c->nonConverged = 0;
    solution[m1->gateInternalNode] = 0.0;
    c->mode = initFixed;
    ASSERT_EQ(check(), ERR_OK);
    EXPECT_EQ(c->nonConverged, 0);
    c->mode = 0;
    ASSERT_EQ(check(), ERR_OK);
    EXPECT_EQ(c->nonConverged, 1);
}

// ic=1.2 keeps icVDS; the other four come from the nodes relative to the
// source terminal.
TEST_F(B4soiConv, InitialVoltagesFromTheNodes)
{
    rhs[m1->sourceNode] = 0.5;
    rhs[m1->drainNode] = 3.0;
    rhs[m1->gateInternalNode] = 1.5;
    rhs[m1->bodyNode] = 0.75;
    rhs[m1->backgateNode] = -1.0;
    ASSERT_EQ(B4SOIinitialCond(head, c), ERR_OK);
    EXPECT_EQ(m1->icVDS, 1.2);
    EXPECT_EQ(m1->icVGS, 1.0);
    EXPECT_EQ(m1->icVBS, 0.25);
    EXPECT_EQ(m1->icVES, -1.5);
    EXPECT_EQ(m1->icVPS, 0.25); // the body is tied to the contact p
}

// The step is that of CKTchargeTruncation on slots 12, 14 and 16 of every
// instance in list order, the one another process owns included (whose
// fast charges make the step the smaller); the owned-only walk misses it.
TEST_F(B4soiConv, TruncationOverEveryInstance)
{
    // m1's charges change slowly, m2's fast.
    std::vector<double> history[3];
    for (int v = 0; v < 3; v++) {
        history[v].assign(states.size(), 0.0);
        for (int slot : { 12, 14, 16 }) {
            history[v][m1->head.header.stateBase + slot] = 1e-15 * (1 + slot) * (3 - v);
            history[v][m2->head.header.stateBase + slot] = 1e-11 * (1 + slot) * (3 - v) * (3 - v);
        }
        c->stateVectors[v] = history[v].data();
    }
    m2->head.header.owner = processOwnerId + 1;
    c->integMethod = METHOD_TRAPEZOIDAL;
    c->integOrder = 1;
    c->stepSize = 1e-9;
    c->pastSteps[0] = 1e-9;
    c->pastSteps[1] = 1e-9;
    c->trtol = 7.0;
    c->chgtol = 1e-14;
    c->reltol = 1e-3;
    c->abstol = 1e-12;
    double all = 1e-6;
    ASSERT_EQ(B4SOIdescriptor.trunc(head, c, &all), ERR_OK);
    double oneByOne = 1e-6;
    for (InstanceHeader* here = head->instances; here; here = here->nextInstance)
        for (int slot : { 12, 14, 16 })
            CKTchargeTruncation(here->stateBase + slot, c, &oneByOne);
    EXPECT_EQ(all, oneByOne);
    double owned = 1e-6;
    ASSERT_EQ(B1trunc(head, c, &owned), ERR_OK);
    EXPECT_LT(all, owned);
    m2->head.header.owner = processOwnerId;
}

} // namespace
