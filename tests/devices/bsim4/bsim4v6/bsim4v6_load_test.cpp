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

// n copies of a rig's instance, each on nodes of its own (12 per
// instance), with its own 29 state slots, all stamping into the rig's 70
// elements (so the stamp order shows in their sums).
struct B4v6Many {
    B4v6Rig rig;
    std::vector<BSIM4v6instance> insts;
    std::vector<BSIM4v6instance*> array;
    std::vector<double> states[3];
    std::vector<double> rhsOld, rhs;

    B4v6Many(const std::string& card, int n) : rig(card, {})
    {
        insts.assign(n, rig.inst);
        for (int k = 0; k < 3; k++) {
            states[k].assign(static_cast<size_t>(n) * B4_STATE_COUNT, 0.0);
            rig.circuit.stateVectors[k] = states[k].data();
        }
        rhsOld.assign(static_cast<size_t>(n) * 12 + 1, 0.0);
        rhs.assign(rhsOld.size(), 0.0);
        rig.circuit.rhsOld = rhsOld.data();
        rig.circuit.rhs = rhs.data();
        for (int k = 0; k < n; k++) {
            BSIM4v6instance& h = insts[k];
            const int base = 12 * k;
            for (int t = 0; t < 4; t++)
                h.header.terminalNodes[t] = base + RIG_D + t;
            h.dNodePrime = base + RIG_DP;
            h.gNodePrime = base + RIG_GP;
            h.gNodeMid = base + RIG_GM;
            h.sNodePrime = base + RIG_SP;
            h.bNodePrime = base + RIG_BP;
            h.dbNode = base + RIG_DB;
            h.sbNode = base + RIG_SB;
            h.qNode = base + RIG_Q;
            h.header.stateBase = k * B4_STATE_COUNT;
            h.header.nextInstance = k + 1 < n ? &insts[k + 1].header : nullptr;
            array.push_back(&h);
            // A spread of biases over every region.
            const double vgs = 0.2 + (k % 7) / 6.0;
            const double vds = -0.5 + 1.7 * (k % 11) / 10.0;
            const double vbs = -0.5 + 0.6 * (k % 5) / 4.0;
            for (int node : { RIG_D, RIG_DP })
                rhsOld[base + node] = vds;
            for (int node : { RIG_G, RIG_GP, RIG_GM })
                rhsOld[base + node] = vgs;
            for (int node : { RIG_B, RIG_BP, RIG_DB, RIG_SB })
                rhsOld[base + node] = vbs;
            double* s0 = rig.circuit.stateVectors[0] + h.header.stateBase;
            s0[B4_STATE_VDS] = vds;
            s0[B4_STATE_VGS] = s0[B4_STATE_VGES] = s0[B4_STATE_VGMS] = vgs;
            s0[B4_STATE_VBS] = s0[B4_STATE_VDBS] = s0[B4_STATE_VSBS] = vbs;
            s0[B4_STATE_VBD] = s0[B4_STATE_VDBD] = vbs - vds;
            s0[B4_STATE_VDES] = vds;
        }
        rig.model.header.instances = n ? &insts[0].header : nullptr;
        rig.model.instanceCount = n;
        rig.model.instanceArray = n ? array.data() : nullptr;
    }

    ErrorCode load(int threads, int mode)
    {
        omp_set_num_threads(threads);
        for (auto& e : rig.elements)
            e.Re = 0.0;
        std::fill(rhs.begin(), rhs.end(), 0.0);
        rig.circuit.mode = mode;
        return BSIM4v6load(&rig.model.header, &rig.circuit);
    }

    // Everything a load writes, as bytes.
    std::string image() const
    {
        std::string bytes;
        auto put = [&](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
        put(rhs.data(), rhs.size() * sizeof(double));
        for (const auto& e : rig.elements)
            put(&e.Re, sizeof e.Re);
        put(states[0].data(), states[0].size() * sizeof(double));
        for (const auto& h : insts)
            put(h.stamp, sizeof h.stamp);
        return bytes;
    }
};

const std::string allOn = "nmos rdsmod=1 rsh=10 rgatemod=3 rbodymod=1 igcmod=1 igbmod=1 agidl=1e-9 capmod=2";

// The stamp runs in array order on one thread after the parallel loop, so
// the sums in every element are the same bits at any thread count.
TEST(Bsim4v6Load, ResultsAreBitIdenticalAtAnyThreadCount)
{
    std::string first;
    for (int threads : { 1, 2, 8 }) {
        B4v6Many many(allOn, 1000);
        ASSERT_EQ(many.load(threads, modeDcOp | initFloating), ERR_OK);
        ASSERT_EQ(many.load(threads, modeDcOp | initFloating), ERR_OK);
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
            ASSERT_EQ(many.load(threads, modeDcOp | initFloating), ERR_OK);
            if (one)
                many.states[0][600 * B4_STATE_COUNT + B4_STATE_VDS] += 0.05;
            many.rig.circuit.bypass = one ? 1 : 0;
            many.rig.circuit.integOrder = 3;
            set_pending_error(nullptr, nullptr);
            EXPECT_EQ(many.load(threads, modeTransient), ERR_BAD_ORDER) << threads << (one ? " one" : " all");
            ASSERT_NE(pendingErrorMessage, nullptr);
            EXPECT_STREQ(pendingErrorMessage, "Illegal integration order");
            set_pending_error(nullptr, nullptr);
        }
    }
}

TEST(Bsim4v6Load, AnEmptyArrayLoadsNothing)
{
    B4v6Many many("nmos", 0);
    EXPECT_EQ(many.load(2, modeDcOp | initFloating), ERR_OK);
    for (const auto& e : many.rig.elements)
        EXPECT_EQ(e.Re, 0.0);
}

// After a load at a point the convergence test passes there; a drain
// moved by 10 mV fails it, and two failing instances count once.
TEST(Bsim4Slots, ConvergenceTestCountsTheFirstFailureOnly)
{
    B4v6Many many("nmos", 3);
    ASSERT_EQ(many.load(1, modeDcOp | initFloating), ERR_OK);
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
