// The BSIM4v6 load on 1000 hand-set instances: the same matrix, right-hand
// side and states bit for bit on 1, 2 and 8 threads; an integration-order
// error returns 104 with one intact text whether one instance or all of
// them fail; an empty array loads nothing; and the shared convergence,
// initial-condition, truncation and unprepare slots.
#include "bsim4v6_rig.h"

#include "circuit/util/errors.h"
#include "devices/bsim4/common/b4_trunc.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstring>

namespace {

// One load of the array on `threads` threads.
ErrorCode loadOn(B4v6Many& many, int threads, int mode)
{
    omp_set_num_threads(threads);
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
    EXPECT_EQ(BSIM4v6convCheck(&many.rig.model.header, c), ERR_OK);
    EXPECT_EQ(c->nonConverged, 0);
    many.rhsOld[12 * 1 + RIG_DP] += 0.01;
    many.rhsOld[12 * 2 + RIG_DP] += 0.01;
    EXPECT_EQ(BSIM4v6convCheck(&many.rig.model.header, c), ERR_OK);
    EXPECT_EQ(c->nonConverged, 1);
    // Off in initFixed: not tested at all.
    c->nonConverged = 0;
    c->mode = modeDcOp | initFixed;
    for (auto& h : many.insts)
        h.off = 1;
    EXPECT_EQ(BSIM4v6convCheck(&many.rig.model.header, c), ERR_OK);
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
    DEVmarkGiven(h.given, BSIM4v6_INST_ICVDS_GIVEN);
    EXPECT_EQ(BSIM4v6initialCond(&many.rig.model.header, &many.rig.circuit), ERR_OK);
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

// Unprepare clears an internal drain or source node that differs from its
// terminal and keeps the other internal nodes.
TEST(Bsim4Slots, UnprepareClearsTheDrainAndSourceNodes)
{
    B4v6Many many("nmos", 2);
    many.insts[1].dNodePrime = many.insts[1].header.terminalNodes[0];
    EXPECT_EQ(BSIM4v6unprepare(&many.rig.model.header, &many.rig.circuit), ERR_OK);
    EXPECT_EQ(many.insts[0].dNodePrime, 0);
    EXPECT_EQ(many.insts[0].sNodePrime, 0);
    EXPECT_EQ(many.insts[0].gNodePrime, RIG_GP);
    EXPECT_EQ(many.insts[1].dNodePrime, 12 + RIG_D);
}

} // namespace
