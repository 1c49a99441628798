// The BSIM4v6 load on 1000 hand-set instances: the same matrix, right-hand
// side and states bit for bit on 1, 2 and 8 threads; an integration-order
// error returns 104 with one intact text whether one instance or all of
// them fail; an empty array loads nothing; and the shared convergence,
// initial-condition, truncation and unprepare slots.
#include "bsim4v6_rig.h"

#include "circuit/util/errors.h"
#include "devices/bsim4/common/b4_trunc.h"
#include "devices/bsim4/common/b4_slots.h"
#include "devices/common/dev_parallel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// One load of the array on `threads` threads.
ErrorCode loadOn(B4v6Many& many, int threads, int mode)
{
    DEVparallelSetThreads(threads);
    return many.load(mode);
}

const std::string allOn = "nmos rdsmod=1 rsh=10 rgatemod=3 rbodymod=1 igcmod=1 igbmod=1 agidl=1e-9 capmod=2";

// The stamp runs in array order on one thread after the parallel loop, so
// the sums in every element are the same bits at any thread count.
TEST(Bsim4v6Load, ResultsAreBitIdenticalAtAnyThreadCount)
{
    std::string first;
    for (int threads : { 1, 2, 8 }) {
        B4v6Many many(allOn, 1000);
        ASSERT_EQ(loadOn(many, threads, modeDcOp | initFloating), ERR_OK);
        ASSERT_EQ(loadOn(many, threads, modeDcOp | initFloating), ERR_OK);
        if (first.empty())
            first = many.image();
        else
            EXPECT_TRUE(many.image() == first) << threads << " threads";
    }
}

// A trapezoidal order of 3 is illegal. Bypass on and every instance at its
// stored point but one: only that one evaluates and integrates, and fails.
// Without bypass all 1000 fail. Either way the load returns 104 and leaves
// the text once, at 1 and 8 threads.
TEST(Bsim4v6Load, AnIntegrationOrderErrorReturns104WithOneIntactText)
{
    for (int threads : { 1, 8 }) {
        for (bool one : { true, false }) {
            B4v6Many many("nmos", 1000);
            ASSERT_EQ(loadOn(many, threads, modeDcOp | initFloating), ERR_OK);
            if (one)
                many.states[0][600 * B4_STATE_COUNT + B4_STATE_VDS] += 0.05;
            many.rig.circuit.bypass = one ? 1 : 0;
            many.rig.circuit.integOrder = 3;
            set_pending_error(nullptr, nullptr);
            EXPECT_EQ(loadOn(many, threads, modeTransient), ERR_BAD_ORDER) << threads << (one ? " one" : " all");
            ASSERT_NE(pendingErrorMessage, nullptr);
            EXPECT_STREQ(pendingErrorMessage, "Illegal integration order");
            set_pending_error(nullptr, nullptr);
        }
    }
}

TEST(Bsim4v6Load, AnEmptyArrayLoadsNothing)
{
    B4v6Many many("nmos", 0);
    EXPECT_EQ(loadOn(many, 2, modeDcOp | initFloating), ERR_OK);
    for (const auto& e : many.rig.elements)
        EXPECT_EQ(e.Re, 0.0);
}

// After a load at a point the convergence test passes there; a drain
// moved by 10 mV fails it, and two failing instances count once.
TEST(Bsim4Slots, ConvergenceTestCountsTheFirstFailureOnly)
{
    B4v6Many many("nmos", 3);
    ASSERT_EQ(loadOn(many, 1, modeDcOp | initFloating), ERR_OK);
    CircuitRecord* c = &many.rig.circuit;
    c->nonConverged = 0;
    EXPECT_EQ(BSIM4v6slots::convCheck(&many.rig.model.header, c), ERR_OK);
    EXPECT_EQ(c->nonConverged, 0);
    many.rhsOld[12 * 1 + RIG_DP] += 0.01;
    many.rhsOld[12 * 2 + RIG_DP] += 0.01;
    EXPECT_EQ(BSIM4v6slots::convCheck(&many.rig.model.header, c), ERR_OK);
    EXPECT_EQ(c->nonConverged, 1);
    // Off in initFixed: not tested at all.
    c->nonConverged = 0;
    c->mode = modeDcOp | initFixed;
    for (auto& h : many.insts)
        h.off = 1;
    EXPECT_EQ(BSIM4v6slots::convCheck(&many.rig.model.header, c), ERR_OK);
    EXPECT_EQ(c->nonConverged, 0);
}

// Initial conditions come from rhs across the external terminals, without
// the channel type's sign, and never overwrite a given value.
TEST(Bsim4Slots, InitialConditionsFillOnlyWhatWasNotGiven)
{
    B4v6Many many("pmos", 1);
    BSIM4v6instance& h = many.insts[0];
    many.rhs[RIG_D] = -1.0;
    many.rhs[RIG_G] = -0.8;
    many.rhs[RIG_S] = 0.2;
    many.rhs[RIG_B] = 0.5;
    h.icVDS = 0.3;
    DEVmarkGivenOf<BSIM4v6instanceTable, &BSIM4v6instance::icVDS>(&h);
    EXPECT_EQ(BSIM4v6slots::initialCond(&many.rig.model.header, &many.rig.circuit), ERR_OK);
    EXPECT_EQ(h.icVDS, 0.3);
    EXPECT_DOUBLE_EQ(h.icVGS, -1.0);
    EXPECT_DOUBLE_EQ(h.icVBS, 0.3);
}

// The charges truncation examines, in order: three plain, seven with the
// NQS, body and mid-gate charges.
TEST(Bsim4Slots, TruncationExaminesThreeToSevenCharges)
{
    B4v6Rig rig("nmos", {});
    int slots[7];
    ASSERT_EQ(B4truncSlots(&rig.inst, slots), 3);
    EXPECT_EQ(slots[0], B4_STATE_QB);
    EXPECT_EQ(slots[2], B4_STATE_QD);
    rig.inst.trnqsmod = 1;
    rig.inst.rbodymod = 1;
    rig.inst.rgatemod = 3;
    ASSERT_EQ(B4truncSlots(&rig.inst, slots), 7);
    const int order[7] = { B4_STATE_QB, B4_STATE_QG, B4_STATE_QD, B4_STATE_QCDUMP, B4_STATE_QBS, B4_STATE_QBD,
        B4_STATE_QGMID };
    for (int k = 0; k < 7; k++)
        EXPECT_EQ(slots[k], order[k]) << k;
}

// The truncation of an instance with every charge: the same step as
// lowering the proposal with CKTchargeTruncation on its seven charges in
// order, and never on the source or NQS channel charge.
TEST(Bsim4Slots, TruncationEqualsTheChargesOneByOne)
{
    B4v6Many many("nmos", 2);
    for (auto& h : many.insts) {
        h.trnqsmod = 1;
        h.rbodymod = 1;
        h.rgatemod = 3;
    }
    CircuitRecord* c = &many.rig.circuit;
    c->integMethod = METHOD_TRAPEZOIDAL;
    c->integOrder = 1;
    c->stepSize = 1e-9;
    c->pastSteps[0] = 1e-9;
    c->pastSteps[1] = 1e-9;
    c->trtol = 7.0;
    c->chgtol = 1e-14;
    // Charges and currents that differ from slot to slot and point to point.
    for (int v = 0; v < 3; v++)
        for (size_t k = 0; k < many.states[v].size(); k++)
            many.states[v][k] = 1e-13 * std::sin(0.7 * k + 1.3 * v) * (1 + v * v);
    // The source and NQS channel charges wildly off: they must not count.
    for (const auto& h : many.insts)
        for (int slot : { B4_STATE_QS, B4_STATE_QCHEQ })
            many.states[0][h.header.stateBase + slot] = 1.0;
    double folded = 1e-6;
    EXPECT_EQ(BSIM4v6slots::trunc(&many.rig.model.header, c, &folded), ERR_OK);
    double oneByOne = 1e-6;
    const int slots[7] = { B4_STATE_QB, B4_STATE_QG, B4_STATE_QD, B4_STATE_QCDUMP, B4_STATE_QBS, B4_STATE_QBD,
        B4_STATE_QGMID };
    for (const auto& h : many.insts)
        for (int slot : slots)
            CKTchargeTruncation(h.header.stateBase + slot, c, &oneByOne);
    EXPECT_EQ(folded, oneByOne);
    EXPECT_LT(folded, 1e-6);
}

// The predictor with equal steps extrapolates to 2 (previous) - (before);
// a bypassed evaluation keeps its stored voltages and skips the count of
// non-converged instances (its limited flag is never cleared, as the
// junction limiting does not run).
TEST(Bsim4v6Bias, PredictorAndBypass)
{
    B4v6Many many("nmos", 1);
    CircuitRecord* c = &many.rig.circuit;
    double* s1 = many.states[1].data();
    double* s2 = many.states[2].data();
    s1[B4_STATE_VDS] = 0.8;
    s2[B4_STATE_VDS] = 0.6;
    s1[B4_STATE_VGS] = 1.0;
    s2[B4_STATE_VGS] = 1.0;
    c->stepSize = 1e-9;
    c->pastSteps[1] = 1e-9;
    c->integCoeffs[0] = 1e9;
    c->integCoeffs[1] = -1e9;
    c->mode = modeTransient | initPredictor;
    ASSERT_EQ(BSIM4v6evaluateInstance(&many.insts[0], c), ERR_OK);
    // 2 x 0.8 - 0.6 = 1.0 V (within the drain-source limiting of a 0.2 V step).
    EXPECT_DOUBLE_EQ(many.states[0][B4_STATE_VDS], 1.0);

    // At its stored point with bypass on, a plain iteration is bypassed:
    // the voltage slots keep their values and nothing is counted.
    B4v6Many again("nmos", 1);
    ASSERT_EQ(again.load(modeDcOp | initFloating), ERR_OK);
    const std::vector<double> saved = again.states[0];
    again.rig.circuit.bypass = 1;
    again.rig.circuit.nonConverged = 0;
    again.rhsOld[RIG_DP] += 1e-9; // within vntol
    ASSERT_EQ(again.load(modeDcOp | initFloating), ERR_OK);
    EXPECT_EQ(again.states[0][B4_STATE_VDS], saved[B4_STATE_VDS]);
    EXPECT_EQ(again.rig.circuit.nonConverged, 0);
    // A step above tolerance evaluates in full and saves the new voltage.
    again.rhsOld[RIG_DP] += 1e-3;
    ASSERT_EQ(again.load(modeDcOp | initFloating), ERR_OK);
    EXPECT_NE(again.states[0][B4_STATE_VDS], saved[B4_STATE_VDS]);
}

// Unprepare clears an internal drain or source node that differs from its
// terminal and keeps the other internal nodes.
TEST(Bsim4Slots, UnprepareClearsTheDrainAndSourceNodes)
{
    B4v6Many many("nmos", 2);
    many.insts[1].dNodePrime = many.insts[1].header.terminalNodes[0];
    EXPECT_EQ(BSIM4v6slots::unprepare(&many.rig.model.header, &many.rig.circuit), ERR_OK);
    EXPECT_EQ(many.insts[0].dNodePrime, 0);
    EXPECT_EQ(many.insts[0].sNodePrime, 0);
    EXPECT_EQ(many.insts[0].gNodePrime, RIG_GP);
    EXPECT_EQ(many.insts[1].dNodePrime, 12 + RIG_D);
}

} // namespace
