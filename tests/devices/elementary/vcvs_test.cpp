// The voltage-controlled sources (E and G) in real operating points and
// small-signal runs, their matrix stamps and their branch.
#include "controlled_fixture.h"

#include "devices/elementary/vcvs/vcvs_defs.h"

namespace {

using VoltageControlled = ControlledBench;

TEST_F(VoltageControlled, VcvsGainAcrossAFloatingControlPair)
{
    // V1 3 0 3; V2 4 0 2; E1 2 0 3 4 2; R2 2 0 1k: the control difference
    // is 1 V, so v(2) = 2 V and the source carries -2 mA (2 mA leave pos
    // into R2); its power is -4 mW.
    vsource("v1", "3", "0", 3);
    vsource("v2", "4", "0", 2);
    InstanceHeader* e1 = add(BENCH_VCVS, "e1", { "2", "0", "3", "4" }, { { "gain", 2 } });
    resistor("r2", "2", "0", 1e3);
    ASSERT_EQ(runOp(), ERR_OK) << output;
    EXPECT_NEAR(value("2"), 2.0, 1e-9);
    EXPECT_NEAR(value("e1#branch"), -2e-3, 1e-12);
    EXPECT_NEAR(ask(e1, "v"), 2.0, 1e-9);
    EXPECT_NEAR(ask(e1, "i"), -2e-3, 1e-12);
    EXPECT_NEAR(ask(e1, "p"), -4e-3, 1e-12);
    ParamValue v {};
    ASSERT_EQ(askValue(e1, "cont_n_node", &v), ERR_OK);
    EXPECT_EQ(v.iValue, node("4")->equation);
}

TEST_F(VoltageControlled, VccsCurrentFlowsFromPosThroughTheSourceToNeg)
{
    // V1 1 0 1; G1 0 3 1 0 1m; R3 3 0 1k: 1 mA from ground through G1 into
    // node 3 gives v(3) = 1 V. G2 4 0 1 0 1m drives it the other way:
    // v(4) = -1 V.
    vsource("v1", "1", "0", 1);
    InstanceHeader* g1 = add(BENCH_VCCS, "g1", { "0", "3", "1", "0" }, { { "gain", 1e-3 } });
    resistor("r3", "3", "0", 1e3);
    add(BENCH_VCCS, "g2", { "4", "0", "1", "0" }, { { "gain", 1e-3 } });
    resistor("r4", "4", "0", 1e3);
    ASSERT_EQ(runOp(), ERR_OK) << output;
    EXPECT_NEAR(value("3"), 1.0, 1e-9);
    EXPECT_NEAR(value("4"), -1.0, 1e-9);
    EXPECT_NEAR(ask(g1, "i"), 1e-3, 1e-12);
    EXPECT_NEAR(ask(g1, "v"), -1.0, 1e-9);
    EXPECT_NEAR(ask(g1, "p"), -1e-3, 1e-12);
}

TEST_F(VoltageControlled, SmallSignalGainEqualsTheDcGain)
{
    // V1 1 0 dc 0 ac 1; E1 2 0 1 0 2 and G1 0 3 1 0 1m with 1k loads: at
    // 1 kHz v(2) = 2 and v(3) = 1, both in phase.
    if (!analysisBuilt(ANALYSIS_AC))
        GTEST_SKIP() << "the AC analysis is not built yet";
    vsource("v1", "1", "0", 0, 1);
    add(BENCH_VCVS, "e1", { "2", "0", "1", "0" }, { { "gain", 2 } });
    resistor("r2", "2", "0", 1e3);
    add(BENCH_VCCS, "g1", { "0", "3", "1", "0" }, { { "gain", 1e-3 } });
    resistor("r3", "3", "0", 1e3);
    ASSERT_EQ(runAcPoint(1e3), ERR_OK) << output;
    EXPECT_NEAR(std::abs(phasor("2") - std::complex<double>(2, 0)), 0, 1e-9);
    EXPECT_NEAR(std::abs(phasor("3") - std::complex<double>(1, 0)), 0, 1e-9);
}

TEST_F(VoltageControlled, PoleZeroAndSmallSignalStampsAreTheLoad)
{
    // E1 2 0 1 3 2 and G1 4 0 1 3 5m: every slot stamps the same entries,
    // and none puts anything into the right-hand side.
    add(BENCH_VCVS, "e1", { "2", "0", "1", "3" }, { { "gain", 2 } });
    add(BENCH_VCCS, "g1", { "4", "0", "1", "3" }, { { "gain", 5e-3 } });
    resistor("r3", "3", "0", 1e3);
    ASSERT_EQ(setUp(), ERR_OK);
    int n1 = node("1")->equation, n2 = node("2")->equation, n3 = node("3")->equation, n4 = node("4")->equation;
    int b = branchOf(CKTmodelHead(circuit, BENCH_VCVS)->instances);
    for (int slot : { 0, 1, 2 }) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(stamp(slot), ERR_OK);
        EXPECT_EQ(entry(n2, b), 1.0);
        EXPECT_EQ(entry(b, n2), 1.0);
        EXPECT_EQ(entry(b, n1), -2.0);
        EXPECT_EQ(entry(b, n3), 2.0);
        EXPECT_EQ(entry(n4, n1), 5e-3);
        EXPECT_EQ(entry(n4, n3), -5e-3);
        for (int i = 0; i < circuit->solutionSize; i++)
            EXPECT_EQ(circuit->rhs[i], 0.0) << "no right-hand side";
    }
}

TEST_F(VoltageControlled, ShortedOutputStopsTheSetup)
{
    vsource("v1", "1", "0", 1);
    add(BENCH_VCVS, "e1", { "2", "2", "1", "0" }, { { "gain", 2 } });
    EXPECT_EQ(setUp(), ERR_UNSUPPORTED);
    EXPECT_NE(messages().find("instance e1 is a shorted VCVS"), std::string::npos) << messages();
}

TEST_F(VoltageControlled, VcvsBranchControlsACurrentControlledSource)
{
    // F1 declared before E1, controlled by E1's branch: E1 carries -2 mA,
    // so F1 (gain 1) drives -2 mA into node 5 and v(5) = -2 V. Only one
    // branch unknown exists for E1.
    controlled(BENCH_CCCS, "f1", "0", "5", "e1", 1);
    resistor("r5", "5", "0", 1e3);
    vsource("v1", "1", "0", 1);
    add(BENCH_VCVS, "e1", { "2", "0", "1", "0" }, { { "gain", 2 } });
    resistor("r2", "2", "0", 1e3);
    ASSERT_EQ(runOp(), ERR_OK) << output;
    EXPECT_NEAR(value("5"), -2.0, 1e-9);
    EXPECT_EQ(unknownsNamed("e1#branch"), 1);
}

TEST_F(VoltageControlled, AnotherSetupMakesTheBranchAgain)
{
    // The teardown removes the branch; the next setup makes one new branch.
    vsource("v1", "1", "0", 1);
    InstanceHeader* e1 = add(BENCH_VCVS, "e1", { "2", "0", "1", "0" }, { { "gain", 3 } });
    resistor("r2", "2", "0", 1e3);
    ASSERT_EQ(runOp(), ERR_OK) << output;
    ASSERT_EQ(CKTteardownDevices(circuit), ERR_OK);
    EXPECT_EQ(branchOf(e1), 0);
    EXPECT_EQ(unknownsNamed("e1#branch"), 0);
    ASSERT_EQ(run(), ERR_OK) << output;
    EXPECT_EQ(unknownsNamed("e1#branch"), 1);
    EXPECT_NEAR(value("2"), 3.0, 1e-9);
}

} // namespace
