// The level-6 MOSFET through the device kit's harness: the DC and
// transient Jacobians, the charges against the AC capacitances and the
// small-signal and pole-zero loads against the DC one (the two the kind
// adds over its load), over cut-off, saturation, the linear region,
// reversed conduction (vds < 0), deep reverse bulk bias (vbs = -1), both
// branches of the junction law (below and above vbs = -3 vt), forward bulk
// bias below and above the junction's corner (tDepCorner = fc pb = 0.4 V)
// and with the body-effect root clipped (vbs = +1.5), with the bulk and
// drain terms of the threshold on (gamma, gamma1, sigma, lambda1) and
// every part of the model present (series resistances, overlap, Meyer and
// junction capacitances, m = 2); and the harness fails a Mos6 whose load
// has one wrong stamp, naming it.
#include "kit_checks.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/mos6/mos6_defs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const modelCard = "vto=1 kc=1e-4 nc=2 kv=1 nv=1 gamma=0.4 gamma1=0.05 sigma=0.01 lambda0=0.02 "
                              "lambda1=0.005 phi=0.6 rd=10 rs=10 tox=1e-7 cgso=1e-10 cgdo=1.2e-10 cgbo=2e-10 "
                              "cj=1e-4 cjsw=1e-10 mj=0.5 mjsw=0.33 pb=0.8 fc=0.5 is=1e-14";
const char* const instanceCard = "w=10u l=1u ad=1e-11 as=1.2e-11 pd=4e-6 ps=5e-6 m=2";

// A region by the intrinsic voltages vgs, vds, vbs (against the internal
// source node, which sits at an offset), with the drops across rd and rs.
KitBiasRegion region(const char* name, std::pair<double, double> vgs, std::pair<double, double> vds,
    std::pair<double, double> vbs)
{
    return KitBiasRegion { name, { vgs, vds, vbs, { -1.0, 1.0 }, { -0.05, 0.05 }, { -0.05, 0.05 } },
        [](const std::vector<double>& a) {
            const double sp = a[3];
            const double dp = sp + a[1];
            return std::map<std::string, double> { { "Gate", sp + a[0] }, { "Bulk", sp + a[2] },
                { "x1#source", sp }, { "Source", sp - a[5] }, { "x1#drain", dp }, { "Drain", dp + a[4] } };
        } };
}

// The regions keep off their bounds (the reversed one keeps vbd = vbs -
// vds below 0, where the root is not clipped). vbi = vto - gamma sqrt(phi) =
// 0.690 V, so von = 0.690 + 0.4 sqrt(0.6 - vbs) - 0.05 vbs - 0.01 vds: 1.0
// V at vbs = 0 and 1.246 V at vbs = -1; vdsat = vgon (kv = nv = 1), below
// 2.5 V in saturation and above 1.9 V in the linear region; the junction
// law changes at vbs = -3 vt = -0.078 V; the Meyer caps bend at vgon =
// -phi, -phi/2 and 0 and at vds = vdsat; the root is clipped beyond vbs =
// 2 phi = 1.2 V.
KitBiasPlan mosPlan()
{
    KitBiasPlan plan;
    plan.regions = {
        region("cut-off", { 0.55, 0.9 }, { 0.5, 4.0 }, { -0.5, -0.1 }),
        region("accumulation", { -2.0, -0.5 }, { 0.5, 4.0 }, { -0.5, -0.1 }),
        region("saturation", { 2.0, 3.0 }, { 2.6, 5.0 }, { -0.5, -0.1 }),
        region("linear", { 3.0, 4.0 }, { 0.1, 1.4 }, { -0.5, -0.1 }),
        region("reversed", { 2.0, 3.0 }, { -2.0, -0.5 }, { -2.5, -2.05 }),
        region("vbs -1", { 2.5, 3.5 }, { 3.0, 5.0 }, { -1.05, -0.95 }),
        region("exponential junction", { 2.5, 3.5 }, { 3.0, 5.0 }, { -0.06, -0.01 }),
        region("vbs +0.3", { 2.5, 3.5 }, { 3.0, 5.0 }, { 0.25, 0.35 }),
        region("above the corner", { 2.5, 3.5 }, { 3.0, 5.0 }, { 0.42, 0.6 }),
    };
    // Two grid points on each of the six axes, and random ones.
    plan.gridPoints = 64;
    plan.randomPoints = 16;
    plan.seed = 34;
    return plan;
}

KitTolerance mosTolerance()
{
    KitTolerance t;
    t.relative = 1e-6;
    return t;
}

void expectEveryCheckPasses(KitBench& bench, const std::vector<KitBiasPoint>& points)
{
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, mosTolerance())), "");
}

class Mos6Harness : public ::testing::TestWithParam<double> { };

TEST_P(Mos6Harness, PassesEveryCheckOverItsRegions)
{
    KitBench bench("Mos6", modelCard, instanceCard, GetParam());
    ASSERT_EQ(bench.failure(), "");
    ASSERT_GE(bench.unknownIndex("x1#drain"), 0);
    ASSERT_GE(bench.unknownIndex("x1#source"), 0);
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, mosPlan());
    ASSERT_EQ(points.size(), 9u * 80u);
    expectEveryCheckPasses(bench, points);
}

INSTANTIATE_TEST_SUITE_P(Temperatures, Mos6Harness, ::testing::Values(-40.0, 27.0, 125.0), [](const auto& info) {
    const int t = static_cast<int>(info.param);
    return t < 0 ? "minus" + std::to_string(-t) : "plus" + std::to_string(t);
});

// Beyond vbs = 2 phi the body-effect root is clipped at 0 and the load
// takes the bulk factor arg as 0 there, though the threshold keeps its
// linear term -gamma1 vbs: gmbs then lacks gm gamma1, so the four stamps
// that carry gmbs are not the derivatives. Without gamma1 they are, and
// with it the rest of the matrix still is.
TEST(Mos6HarnessClippedRoot, OnlyTheLinearBulkTermIsLeftOutOfGmbs)
{
    KitBiasPlan plan = mosPlan();
    plan.regions = { region("vbs +1.5", { 2.5, 3.5 }, { 3.0, 5.0 }, { 1.45, 1.5 }),
        region("reversed, vbd +1.5", { 2.5, 3.5 }, { -3.0, -2.9 }, { -1.45, -1.4 }) };
    plan.gridPoints = 8;
    plan.randomPoints = 8;
    KitBench plain("Mos6", std::string(modelCard) + " gamma1=0", instanceCard);
    ASSERT_EQ(plain.failure(), "");
    expectEveryCheckPasses(plain, kitBiasPoints(plain, plan));
    KitBench linear("Mos6", modelCard, instanceCard);
    ASSERT_EQ(linear.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(linear, plan);
    EXPECT_NE(kitReport(kitJacobianCheck(linear, points, KitForm::Dc, mosTolerance())), "");
    const std::vector<KitStampException> gmbs = {
        { "x1#drain", "Bulk", "gmbs without gm gamma1 where the root is clipped" },
        { "x1#drain", "x1#source", "gmbs without gm gamma1 where the root is clipped" },
        { "x1#source", "Bulk", "gmbs without gm gamma1 where the root is clipped" },
        { "x1#source", "x1#drain", "gmbs without gm gamma1 where the root is clipped" },
    };
    EXPECT_EQ(kitReport(kitJacobianCheck(linear, points, KitForm::Dc, mosTolerance(), gmbs)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(linear, points, KitForm::Transient, mosTolerance(), gmbs)), "");
}

// Other exponents (powers that are no square nor identity), without series
// resistances (rd = rs = 0 given: D' = D, S' = S), and the sheet resistance
// in place of rd and rs (nrd, nrs not given: one square each, so the
// internal nodes exist from the first preparation on).
TEST(Mos6HarnessVariants, FractionalExponentsAndSheetResistance)
{
    const std::string card = std::string(modelCard) + " nc=1.3 nv=0.6 kv=1.5";
    KitBench bench("Mos6", card + " rd=0 rs=0", instanceCard);
    ASSERT_EQ(bench.failure(), "");
    KitBench sheet("Mos6",
        "vto=1 kc=1e-4 nc=1.3 kv=1.5 nv=0.6 gamma=0.4 gamma1=0.05 sigma=0.01 lambda0=0.02 lambda1=0.005 rsh=10 "
        "tox=1e-7 cj=1e-4",
        instanceCard);
    ASSERT_EQ(sheet.failure(), "");
    ASSERT_GE(sheet.unknownIndex("x1#drain"), 0);
    ASSERT_GE(sheet.unknownIndex("x1#source"), 0);
    // The drain-source limiting steps from below 3.5 V to at most 4 V, and
    // the bench settles once the convergence test passes (reltol 1e-3 of
    // the current): a bias just above 4 V would be stamped at 4 V. Without
    // series resistances nothing moves the intrinsic vds off the axis, so
    // these regions stay below 4 V.
    KitBiasPlan plan = mosPlan();
    for (KitBiasRegion& r : plan.regions)
        r.axes[1].second = std::min(r.axes[1].second, 3.9);
    plan.gridPoints = 1;
    plan.randomPoints = 12;
    expectEveryCheckPasses(bench, kitBiasPoints(bench, plan));
    expectEveryCheckPasses(sheet, kitBiasPoints(sheet, plan));
}

// The p-channel twin at mirrored voltages passes as well.
TEST(Mos6HarnessPmos, PassesAtMirroredBias)
{
    KitBench bench("Mos6", std::string("pmos ") + modelCard + " vto=-1", instanceCard);
    ASSERT_EQ(bench.failure(), "");
    KitBiasPlan plan = mosPlan();
    for (KitBiasRegion& r : plan.regions) {
        auto solution = r.solution;
        r.solution = [solution](const std::vector<double>& a) {
            std::map<std::string, double> x = solution(a);
            for (auto& entry : x)
                entry.second = -entry.second;
            return x;
        };
    }
    plan.gridPoints = 1;
    plan.randomPoints = 8;
    expectEveryCheckPasses(bench, kitBiasPoints(bench, plan));
}

// Mos6 with its (D', G) stamp off by 10 % of gm in the real load.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = MOS6load(head, circuit))
        return error;
    return DEVvisitOwned<Mos6Model, Mos6Instance>(
        head, [](Mos6Model*, Mos6Instance* here) { here->elements.dpg->Re += 0.1 * here->m * here->gm; });
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = MOS6descriptor;
    kind.deviceName = "KitWrongGateMos6";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Mos6HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateMos6", modelCard, instanceCard);
        ASSERT_EQ(bench.failure(), "");
        KitBiasPlan plan;
        plan.regions = { region("saturation", { 2.0, 3.0 }, { 2.6, 5.0 }, { -0.5, -0.1 }) };
        plan.gridPoints = 1;
        plan.randomPoints = 2;
        const std::vector<std::string> failures =
            kitJacobianCheck(bench, kitBiasPoints(bench, plan), KitForm::Dc, mosTolerance());
        ASSERT_FALSE(failures.empty());
        for (const std::string& line : failures) {
            if (line.find("more") != std::string::npos)
                continue;
            EXPECT_NE(line.find("x1#drain"), std::string::npos) << line;
        }
        EXPECT_NE(kitReport(failures).find("Gate"), std::string::npos) << kitReport(failures);
    }
    KitBench::extraKinds.clear();
}

} // namespace
