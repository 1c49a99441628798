// The level-1 MOSFET through the device kit's harness: the DC and
// transient Jacobians, the charges against the AC capacitances and the
// small-signal loads against the DC one, over cut-off, saturation, the
// linear region, reversed conduction (vds < 0), deep reverse bulk bias
// (vbs = -1), forward bulk bias below and above the junction's corner
// voltage (tDepCorner = fc pb = 0.4 V) and with the body-effect root
// clipped (vbs = +1.5), with every part of the model on (series
// resistances, overlap, Meyer and junction capacitances, m = 2); and the
// harness fails a Mos1 whose load has one wrong stamp, naming it.
#include "kit_checks.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/mos1/mos1_defs.h"

#include <gtest/gtest.h>

namespace {

const char* const modelCard = "vto=1 kp=2e-5 gamma=0.5 phi=0.7 lambda=0.02 rd=10 rs=10 tox=1e-7 cgso=1e-10 "
                              "cgdo=1.2e-10 cgbo=2e-10 cj=1e-4 cjsw=1e-10 mj=0.5 mjsw=0.33 pb=0.8 fc=0.5 is=1e-14";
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

// The regions keep off their bounds (von is 1 V at vbs = 0 and 1.234 V at
// vbs = -1; the junction law changes at vbs = -3 vt; the Meyer caps bend
// at vgst = -tPhi, -tPhi/2 and 0). vgs up to 0.9 is cut-off, Meyer's
// depletion region.
KitBiasPlan mosPlan()
{
    KitBiasPlan plan;
    plan.regions = {
        region("cut-off", { 0.55, 0.9 }, { 0.5, 4.0 }, { -0.5, -0.1 }),
        region("accumulation", { -2.0, -0.5 }, { 0.5, 4.0 }, { -0.5, -0.1 }),
        region("saturation", { 2.0, 3.0 }, { 2.6, 5.0 }, { -0.5, -0.1 }),
        region("linear", { 3.0, 4.0 }, { 0.1, 1.4 }, { -0.5, -0.1 }),
        region("reversed", { 2.0, 3.0 }, { -3.0, -0.5 }, { -0.5, -0.1 }),
        region("vbs -1", { 2.5, 3.5 }, { 3.0, 5.0 }, { -1.05, -0.95 }),
        region("vbs +0.3", { 2.5, 3.5 }, { 3.0, 5.0 }, { 0.25, 0.35 }),
        region("above the corner", { 2.5, 3.5 }, { 3.0, 5.0 }, { 0.42, 0.6 }),
        region("vbs +1.5", { 2.5, 3.5 }, { 3.0, 5.0 }, { 1.45, 1.5 }),
    };
    // Two grid points on each of the six axes, and random ones.
    plan.gridPoints = 64;
    plan.randomPoints = 16;
    plan.seed = 29;
    return plan;
}

KitTolerance mosTolerance()
{
    KitTolerance t;
    t.relative = 1e-6;
    return t;
}

class Mos1Harness : public ::testing::TestWithParam<double> { };

TEST_P(Mos1Harness, PassesEveryCheckOverItsRegions)
{
    KitBench bench("Mos1", modelCard, instanceCard, GetParam());
    ASSERT_EQ(bench.failure(), "");
    ASSERT_GE(bench.unknownIndex("x1#drain"), 0);
    ASSERT_GE(bench.unknownIndex("x1#source"), 0);
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, mosPlan());
    ASSERT_EQ(points.size(), 9u * 80u);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, mosTolerance())), "");
}

INSTANTIATE_TEST_SUITE_P(Temperatures, Mos1Harness, ::testing::Values(-40.0, 27.0, 125.0), [](const auto& info) {
    const int t = static_cast<int>(info.param);
    return t < 0 ? "minus" + std::to_string(-t) : "plus" + std::to_string(t);
});

// The p-channel twin at mirrored voltages passes as well.
TEST(Mos1HarnessPmos, PassesAtMirroredBias)
{
    KitBench bench("Mos1", std::string("pmos ") + modelCard + " vto=-1", instanceCard);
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
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, plan);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, mosTolerance())), "");
}

// Mos1 with its (D', G) stamp off by 10 % of gm in the real load.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = MOS1load(head, circuit))
        return error;
    return DEVvisitOwned<Mos1Model, Mos1Instance>(
        head, [](Mos1Model*, Mos1Instance* here) { here->elements.dpg->Re += 0.1 * here->gm; });
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = MOS1descriptor;
    kind.deviceName = "KitWrongGateMos1";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Mos1HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateMos1", modelCard, instanceCard);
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
