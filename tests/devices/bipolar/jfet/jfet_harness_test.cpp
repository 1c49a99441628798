// The JFET through the device kit's harness: the DC and transient
// Jacobians, the charges against the AC capacitances and the small-signal
// loads against the DC one, over the normal and inverse modes in their
// linear, saturated and cut-off regions, the forward-biased gate and the
// cubic reverse branch of the gate junctions; and a JFET with one wrong
// stamp, which the checks catch at that entry.
#include "kit_checks.h"

#include "devices/bipolar/jfet/jfet_defs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The regions by vgst = vgs - vto of the conducting side and the ratio
// vds / vgst (linear below 1, saturated above), both modes mirrored, the
// series drops on the internal nodes when the bench has them. vto = -2.
KitBiasPlan jfetPlan(const KitBench& bench, double vto)
{
    const bool internalDrain = bench.unknownIndex("x1#drain") >= 0;
    const bool internalSource = bench.unknownIndex("x1#source") >= 0;
    // a[0] vgs, a[1] vds, a[2] the source's offset from ground.
    auto at = [=](double vgs, double vds, double vs) {
        const double sp = vs + (internalSource ? 0.013 : 0.0);
        const double dp = sp + vds;
        std::map<std::string, double> x { { "Source", vs }, { "Gate", sp + vgs }, { "Drain", dp + (internalDrain ? 0.021 : 0.0) } };
        if (internalSource)
            x["x1#source"] = sp;
        if (internalDrain)
            x["x1#drain"] = dp;
        return x;
    };
    // Normal mode: a[0] vgst, a[1] vds / vgst.
    auto normal = [=](const char* name, std::pair<double, double> vgst, std::pair<double, double> ratio) {
        return KitBiasRegion { name, { vgst, ratio, { -1.0, 1.0 } }, [=](const std::vector<double>& a) {
                                  return at(vto + a[0], a[0] * a[1], a[2]);
                              } };
    };
    // Inverse mode: the same with vgd, vds < 0.
    auto inverse = [=](const char* name, std::pair<double, double> vgdt, std::pair<double, double> ratio) {
        return KitBiasRegion { name, { vgdt, ratio, { -1.0, 1.0 } }, [=](const std::vector<double>& a) {
                                  const double vds = -a[0] * a[1];
                                  return at(vto + a[0] + vds, vds, a[2]);
                              } };
    };
    // Directly in vgs and vds, or in vgd and vds.
    auto plain = [=](const char* name, std::pair<double, double> vgs, std::pair<double, double> vds) {
        return KitBiasRegion { name, { vgs, vds, { -1.0, 1.0 } },
            [=](const std::vector<double>& a) { return at(a[0], a[1], a[2]); } };
    };
    auto byGateDrain = [=](const char* name, std::pair<double, double> vgd, std::pair<double, double> vds) {
        return KitBiasRegion { name, { vgd, vds, { -1.0, 1.0 } },
            [=](const std::vector<double>& a) { return at(a[0] + a[1], a[1], a[2]); } };
    };
    KitBiasPlan plan;
    plan.regions = {
        normal("normal linear", { 0.2, 1.9 }, { 0.05, 0.95 }),
        normal("normal saturation", { 0.2, 1.9 }, { 1.05, 3.0 }),
        inverse("inverse linear", { 0.2, 1.9 }, { 0.05, 0.95 }),
        inverse("inverse saturation", { 0.2, 1.9 }, { 1.05, 3.0 }),
        plain("cut-off", { -4.0, vto - 0.05 }, { 0.1, 3.0 }),
        byGateDrain("cut-off inverse", { -4.0, vto - 0.05 }, { -3.0, -0.1 }),
        plain("gate forward", { 0.45, 0.55 }, { 0.1, 3.0 }),
        byGateDrain("gate forward inverse", { 0.45, 0.55 }, { -3.0, -0.1 }),
        plain("cubic branch", { -1.05, -0.95 }, { 0.1, 3.0 }),
    };
    plan.gridPoints = 27;
    plan.randomPoints = 9;
    plan.seed = 36;
    return plan;
}

struct HarnessCase {
    const char* name;
    const char* model;
    const char* instance;
    double celsius;
};

// Columns: name, model card, instance card, temperature.
const HarnessCase harnessCases[] = {
    { "SquareLaw", "cgs=1p cgd=1p", "", 27.0 },
    { "DopingTail", "b=0.5 lambda=0.02 rd=10 rs=10 cgs=1p cgd=1p", "area=2 m=3", 27.0 },
    { "DopingTailHot", "b=0.5 lambda=0.02 rd=10 rs=10 cgs=1p cgd=1p is=1e-12", "", 125.0 },
    { "PChannel", "pjf b=0.5 lambda=0.02 rd=10 rs=10 cgs=1p cgd=2p", "m=2", 27.0 },
};

void PrintTo(const HarnessCase& c, std::ostream* os)
{
    *os << c.name;
}

class JfetHarness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(JfetHarness, PassesEveryCheckOverItsRegions)
{
    const HarnessCase& c = GetParam();
    KitBench bench("JFET", c.model, c.instance, c.celsius);
    ASSERT_EQ(bench.failure(), "");
    const auto* model = reinterpret_cast<const JfetModel*>(bench.model());
    KitBiasPlan plan = jfetPlan(bench, -2.0);
    if (model->channelType < 0) {
        // The p-channel device sees the negated voltages.
        for (KitBiasRegion& region : plan.regions) {
            auto solution = region.solution;
            region.solution = [solution](const std::vector<double>& a) {
                auto x = solution(a);
                for (auto& entry : x)
                    entry.second = -entry.second;
                return x;
            };
        }
    }
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, plan);
    // 9 regions of 27 grid points (3 per axis) and 9 random ones.
    ASSERT_EQ(points.size(), 9u * 36u);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3)), "");
}

INSTANTIATE_TEST_SUITE_P(Cards, JfetHarness, ::testing::ValuesIn(harnessCases),
    [](const auto& info) { return std::string(info.param.name); });

// The JFET with its transconductance stamp at (d', g) doubled.
ErrorCode JFETwrongGmLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = JFETload(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        const auto* here = reinterpret_cast<JfetInstance*>(i);
        const double gm = circuit->stateVectors[0][i->stateBase + FET_STATE_GM];
        here->fet.drainPrimeGate->Re += gm * here->m;
    }
    return ERR_OK;
}

DeviceDescriptor wrongGmJfet = [] {
    DeviceDescriptor d = JFETdescriptor;
    d.deviceName = "KitWrongGmJfet";
    d.load = JFETwrongGmLoad;
    return d;
}();

TEST(JfetHarnessBites, AWrongTransconductanceFailsAtItsEntry)
{
    KitBench::extraKinds = { &wrongGmJfet };
    {
        KitBench bench("KitWrongGmJfet", "", "");
        ASSERT_EQ(bench.failure(), "");
        const std::vector<KitBiasPoint> points = kitBiasPoints(bench, jfetPlan(bench, -2.0));
        KitTolerance all;
        all.maxReported = 10000;
        const std::vector<std::string> dc = kitJacobianCheck(bench, points, KitForm::Dc, all);
        ASSERT_FALSE(dc.empty());
        // Only the conducting points fail, each at row Drain, column Gate.
        for (const std::string& line : dc) {
            EXPECT_NE(line.find("x1"), std::string::npos) << line;
            EXPECT_NE(line.find("Drain"), std::string::npos) << line;
            EXPECT_NE(line.find("Gate"), std::string::npos) << line;
        }
    }
    KitBench::extraKinds.clear();
}

} // namespace
