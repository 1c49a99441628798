// The current-controlled sources (H and F): their controlling branch,
// found whatever the order of the elements, the issue's deck of all four
// controlled sources, the failures of their setup and their stamps.
#include "controlled_fixture.h"

#include "devices/elementary/cccs/cccs_defs.h"
#include "devices/elementary/ccvs/ccvs_defs.h"

namespace {

class CurrentControlled : public ControlledBench {
protected:
    // V1 1 0 1; E1 2 0 1 0 2; R2 2 0 1k; G1 0 3 1 0 1m; R3 3 0 1k;
    // F1 0 4 vs 2; R4 4 0 1k; H1 5 0 vs 500; R5 5 0 1k; VS 1 6 0; R6 6 0 1k,
    // with F1 and H1 made before VS. VS carries 1 V / 1k = 1 mA, so
    // v(4) = 2 * 1 mA * 1k = 2 V and v(5) = 500 * 1 mA = 0.5 V.
    void buildIssueDeck()
    {
        vsource("v1", "1", "0", 1);
        add(BENCH_VCVS, "e1", { "2", "0", "1", "0" }, { { "gain", 2 } });
        resistor("r2", "2", "0", 1e3);
        add(BENCH_VCCS, "g1", { "0", "3", "1", "0" }, { { "gain", 1e-3 } });
        resistor("r3", "3", "0", 1e3);
        f1 = controlled(BENCH_CCCS, "f1", "0", "4", "vs", 2);
        resistor("r4", "4", "0", 1e3);
        h1 = controlled(BENCH_CCVS, "h1", "5", "0", "vs", 500);
        resistor("r5", "5", "0", 1e3);
        vs = vsource("vs", "1", "6", 0);
        resistor("r6", "6", "0", 1e3);
    }

    InstanceHeader* f1 = nullptr;
    InstanceHeader* h1 = nullptr;
    InstanceHeader* vs = nullptr;
};

TEST_F(CurrentControlled, IssueDeckWithTheControlledSourcesBeforeTheirControl)
{
    buildIssueDeck();
    ASSERT_EQ(runOp(), ERR_OK) << output;
    EXPECT_NEAR(value("2"), 2.0, 1e-9);
    EXPECT_NEAR(value("3"), 1.0, 1e-9);
    EXPECT_NEAR(value("4"), 2.0, 1e-9);
    EXPECT_NEAR(value("5"), 0.5, 1e-9);
    // Both found the branch that VS itself uses; VS made no second one.
    EXPECT_EQ(unknownsNamed("vs#branch"), 1);
    EXPECT_EQ(reinterpret_cast<CccsInstance*>(f1)->controlBranch, branchOf(vs));
    EXPECT_EQ(reinterpret_cast<CcvsInstance*>(h1)->controlBranch, branchOf(vs));
    EXPECT_NEAR(ask(f1, "i"), 2e-3, 1e-12);
    EXPECT_NEAR(ask(h1, "v"), 0.5, 1e-9);
    ParamValue v {};
    ASSERT_EQ(askValue(h1, "control", &v), ERR_OK);
    EXPECT_EQ(v.uValue, test_uid("vs", UID_INSTANCE));
}

class UnknownControl : public CurrentControlled, public ::testing::WithParamInterface<int> {};

TEST_P(UnknownControl, FailsTheSetup)
{
    // The issue's deck with F2 0 7 vx 1 (or an H naming vx) added: setup
    // fails with code 7 and names the instance and the missing source.
    buildIssueDeck();
    controlled(GetParam(), "x2", "7", "0", "vx", 1);
    resistor("r7", "7", "0", 1e3);
    EXPECT_EQ(runOp(), ERR_NO_PARAM);
    EXPECT_NE(messages().find("x2: unknown controlling source vx"), std::string::npos) << messages();
}

INSTANTIATE_TEST_SUITE_P(CurrentControlledKinds, UnknownControl, ::testing::Values(BENCH_CCCS, BENCH_CCVS));

TEST_F(CurrentControlled, ACurrentSourceControlsByItsValue)
{
    // I1 0 1 2m drives 2 mA into node 1; F1 0 2 i1 3 drives three times
    // that into R2 = 1k: v(2) = 6 V. H1 3 0 i1 1k gives 2 V.
    add(BENCH_ISOURCE, "i1", { "0", "1" }, { { "dc", 2e-3 } });
    resistor("r1", "1", "0", 1e3);
    controlled(BENCH_CCCS, "f1", "0", "2", "i1", 3);
    resistor("r2", "2", "0", 1e3);
    controlled(BENCH_CCVS, "h1", "3", "0", "i1", 1e3);
    resistor("r3", "3", "0", 1e3);
    ASSERT_EQ(runOp(), ERR_OK) << output;
    EXPECT_NEAR(value("1"), 2.0, 1e-9);
    EXPECT_NEAR(value("2"), 6.0, 1e-9);
    EXPECT_NEAR(value("3"), 2.0, 1e-9);
}

TEST_F(CurrentControlled, TransresistanceInEverySlot)
{
    // H1 2 0 vs 500 and F1 3 0 vs 4: the same entries in the load, the
    // small-signal load and the pole-zero load.
    vsource("vs", "1", "0", 1);
    InstanceHeader* h1 = controlled(BENCH_CCVS, "h1", "2", "0", "vs", 500);
    controlled(BENCH_CCCS, "f1", "3", "0", "vs", 4);
    resistor("r3", "3", "0", 1e3);
    ASSERT_EQ(setUp(), ERR_OK);
    int c = branchOf(CKTmodelHead(circuit, BENCH_VSOURCE)->instances);
    int b = branchOf(h1);
    int n2 = node("2")->equation, n3 = node("3")->equation;
    for (int slot : { 0, 1, 2 }) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(stamp(slot), ERR_OK);
        EXPECT_EQ(entry(b, c), -500.0);
        EXPECT_EQ(entry(b, n2), 1.0);
        EXPECT_EQ(entry(n2, b), 1.0);
        EXPECT_EQ(entry(n3, c), 4.0);
    }
}

TEST_F(CurrentControlled, SmallSignalTransresistance)
{
    // V1 1 0 dc 0 ac 1; VS 1 2 0; R2 2 0 1k; H1 3 0 vs 500; R3 3 0 1k: at
    // 1 kHz VS carries 1 mA, so v(3) = 0.5.
    if (!analysisBuilt(ANALYSIS_AC))
        GTEST_SKIP() << "the AC analysis is not built yet";
    vsource("v1", "1", "0", 0, 1);
    vsource("vs", "1", "2", 0);
    resistor("r2", "2", "0", 1e3);
    controlled(BENCH_CCVS, "h1", "3", "0", "vs", 500);
    resistor("r3", "3", "0", 1e3);
    ASSERT_EQ(runAcPoint(1e3), ERR_OK) << output;
    EXPECT_NEAR(std::abs(phasor("3") - std::complex<double>(0.5, 0)), 0, 1e-9);
}

TEST_F(CurrentControlled, ShortedCcvsStopsTheSetup)
{
    vsource("vs", "1", "0", 1);
    controlled(BENCH_CCVS, "h1", "2", "2", "vs", 1);
    EXPECT_EQ(setUp(), ERR_UNSUPPORTED);
    EXPECT_NE(messages().find("instance h1 is a shorted CCVS"), std::string::npos) << messages();
}

} // namespace
