// The MESFET through the device kit's harness: the DC and transient
// Jacobians, the charges against the AC capacitances and the small-signal
// loads against the DC one, in both modes, saturated (|vds| >= 3 / alpha),
// on the cubic approach to saturation and cut off, with the gate on both
// sides of the junction's branch point -3 vt0 and forward; and a MESFET
// with one wrong stamp, which the checks catch at that entry.
#include "kit_checks.h"
#include "kit_fet.h"

#include "devices/bipolar/mes/mes_defs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Regions in vgs and vds, or in vgd and vds for the inverse mode
// (kit_fet.h). vto = -2,
// alpha = 2: saturation from |vds| = 1.5.
KitBiasPlan mesPlan(const KitBench& bench, double sign)
{
    const KitFetRegions fet(bench, sign);
    const double branch = -3.0 * BIP_VT_REF;
    KitBiasPlan plan;
    plan.regions = {
        fet.byGateSource("normal, saturated", { -1.8, -0.1 }, { 1.55, 4.0 }),
        fet.byGateSource("normal, cubic", { -1.8, -0.1 }, { 0.05, 1.45 }),
        fet.byGateDrain("inverse, saturated", { -1.8, -0.1 }, { -4.0, -1.55 }),
        fet.byGateDrain("inverse, cubic", { -1.8, -0.1 }, { -1.45, -0.05 }),
        fet.byGateSource("cut off", { -4.0, -2.1 }, { 0.1, 3.0 }),
        fet.byGateDrain("cut off inverse", { -4.0, -2.1 }, { -3.0, -0.1 }),
        fet.byGateSource("gate below its branch point", { branch - 1e-3, branch - 1e-3 }, { 0.5, 3.0 }),
        fet.byGateSource("gate above its branch point", { branch + 1e-3, branch + 1e-3 }, { 0.5, 3.0 }),
        fet.byGateSource("gate forward", { 0.4, 0.4 }, { 0.1, 3.0 }),
    };
    plan.gridPoints = 27;
    plan.randomPoints = 9;
    plan.seed = 38;
    return plan;
}

struct HarnessCase {
    const char* name;
    const char* model;
    const char* instance;
};

// Columns: name, model card, instance card.
const HarnessCase harnessCases[] = {
    { "Defaults", "cgs=1p cgd=1p", "" },
    { "SeriesResistances", "lambda=0.05 rd=5 rs=5 cgs=1p cgd=1p", "area=2 m=3" },
    { "LowBarrier", "lambda=0.05 b=0 pb=0.8 cgs=1p cgd=0.5p alpha=3", "" },
    { "PChannel", "pmf lambda=0.05 rd=5 rs=5 cgs=1p cgd=2p", "m=2" },
};

void PrintTo(const HarnessCase& c, std::ostream* os)
{
    *os << c.name;
}

class MesHarness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(MesHarness, PassesEveryCheckOverItsRegions)
{
    const HarnessCase& c = GetParam();
    KitBench bench("MES", c.model, c.instance);
    ASSERT_EQ(bench.failure(), "");
    const auto* model = reinterpret_cast<const MesModel*>(bench.model());
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, mesPlan(bench, model->channelType));
    ASSERT_EQ(points.size(), 9u * 36u);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3)), "");
}

INSTANTIATE_TEST_SUITE_P(Cards, MesHarness, ::testing::ValuesIn(harnessCases),
    [](const auto& info) { return std::string(info.param.name); });

// The MESFET with its gate-source conductance stamp at (g, g) doubled.
ErrorCode MESwrongGgsLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = MESload(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        const auto* here = reinterpret_cast<MesInstance*>(i);
        const double ggs = circuit->stateVectors[0][i->stateBase + FET_STATE_GGS];
        here->fet.gateGate->Re += ggs * here->m;
    }
    return ERR_OK;
}

DeviceDescriptor wrongGgsMes = [] {
    DeviceDescriptor d = MESdescriptor;
    d.deviceName = "KitWrongGgsMes";
    d.load = MESwrongGgsLoad;
    return d;
}();

TEST(MesHarnessBites, AWrongGateConductanceFailsAtItsEntry)
{
    KitBench::extraKinds = { &wrongGgsMes };
    {
        KitBench bench("KitWrongGgsMes", "", "");
        ASSERT_EQ(bench.failure(), "");
        const std::vector<KitBiasPoint> points = kitBiasPoints(bench, mesPlan(bench, 1.0));
        KitTolerance all;
        all.maxReported = 10000;
        const std::vector<std::string> dc = kitJacobianCheck(bench, points, KitForm::Dc, all);
        ASSERT_FALSE(dc.empty());
        // Only the gate's row fails (its other columns too, where the
        // doubled conductance changes with the bias), and at its diagonal.
        bool diagonal = false;
        for (const std::string& line : dc) {
            EXPECT_NE(line.find("row Gate,"), std::string::npos) << line;
            diagonal = diagonal || line.find("row Gate, column Gate") != std::string::npos;
        }
        EXPECT_TRUE(diagonal);
    }
    KitBench::extraKinds.clear();
}

} // namespace
