// The HFET2 kind through the device kit's harness: the DC and transient
// Jacobians, the charges against the AC capacitances and the small-signal
// loads against the DC one, over the subthreshold, linear, saturated,
// inverted and gate-forward regions of both channel types; and an HFET2
// with one wrong stamp, which the checks catch at that entry.
#include "kit_checks.h"

#include "devices/bipolar/hfet2/hfet2_defs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// vto = 0.15. The regions in the intrinsic g-s' and d'-s' voltages (in
// the n-channel frame: a p-channel bench negates them); the internal
// nodes sit a few millivolts off their terminals.
KitBiasPlan hfet2Plan(const KitBench& bench, double type)
{
    const bool dp = bench.unknownIndex("x1#drain") >= 0;
    const bool sp = bench.unknownIndex("x1#source") >= 0;
    auto at = [=](double vgs, double vds, double vs) {
        const double vsp = vs + (sp ? 0.013 : 0.0);
        const double vdp = vsp + vds;
        std::map<std::string, double> x { { "Source", vs }, { "Gate", vsp + vgs }, { "Drain", vdp + (dp ? 0.021 : 0.0) } };
        if (sp)
            x["x1#source"] = vsp;
        if (dp)
            x["x1#drain"] = vdp;
        for (auto& entry : x)
            entry.second *= type;
        return x;
    };
    auto region = [=](const char* name, std::pair<double, double> vgs, std::pair<double, double> vds) {
        return KitBiasRegion { name, { vgs, vds, { -1.0, 1.0 } },
            [=](const std::vector<double>& a) { return at(a[0], a[1], a[2]); } };
    };
    KitBiasPlan plan;
    plan.regions = {
        region("subthreshold", { -0.25, -0.15 }, { 0.3, 1.5 }),
        region("linear", { 0.3, 0.9 }, { 0.05, 0.15 }),
        region("saturation", { 0.3, 0.9 }, { 0.9, 1.1 }),
        region("inverted", { 0.3, 0.9 }, { -0.55, -0.45 }),
        region("gate forward", { 1.1, 1.3 }, { 0.1, 1.0 }),
    };
    plan.gridPoints = 27;
    plan.randomPoints = 9;
    plan.seed = 40;
    return plan;
}

struct HarnessCase {
    const char* name;
    const char* model;
    double type;
};

// Columns: name, model card, channel type.
const HarnessCase harnessCases[] = {
    { "NChannel", "nhfet ggr=40 js=1e-3 rs=2 rd=2 rsi=1 rdi=1", 1.0 },
    { "NChannelSecondDensity", "nhfet ggr=40 js=1e-3 eta2=2 d2=2e-7 klambda=1e-3", 1.0 },
    { "PChannel", "phfet ggr=40 js=1e-3 rs=2 rd=2 vto=-0.15", -1.0 },
};

void PrintTo(const HarnessCase& c, std::ostream* os)
{
    *os << c.name;
}

class Hfet2Harness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(Hfet2Harness, PassesEveryCheckOverItsRegions)
{
    const HarnessCase& c = GetParam();
    KitBench bench("HFET2", c.model, "m=2", 50.0);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, hfet2Plan(bench, c.type));
    ASSERT_EQ(points.size(), 5u * 36u);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3)), "");
}

INSTANTIATE_TEST_SUITE_P(Cards, Hfet2Harness, ::testing::ValuesIn(harnessCases),
    [](const auto& info) { return std::string(info.param.name); });

// The HFET2 with its output conductance stamped twice at (d', d').
ErrorCode HFET2wrongGdsLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = HFET2load(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        const auto* here = reinterpret_cast<Hfet2Instance*>(i);
        here->fet.drainPrimeDrainPrime->Re += circuit->stateVectors[0][i->stateBase + FET_STATE_GDS] * here->m;
    }
    return ERR_OK;
}

DeviceDescriptor wrongGdsHfet2 = [] {
    DeviceDescriptor d = HFET2descriptor;
    d.deviceName = "KitWrongGdsHfet2";
    d.load = HFET2wrongGdsLoad;
    return d;
}();

TEST(Hfet2HarnessBites, AWrongOutputConductanceFailsAtItsEntry)
{
    KitBench::extraKinds = { &wrongGdsHfet2 };
    {
        KitBench bench("KitWrongGdsHfet2", "nhfet rs=2 rd=2", "");
        ASSERT_EQ(bench.failure(), "");
        KitTolerance all;
        all.maxReported = 10000;
        const std::vector<std::string> dc =
            kitJacobianCheck(bench, kitBiasPoints(bench, hfet2Plan(bench, 1.0)), KitForm::Dc, all);
        ASSERT_FALSE(dc.empty());
        // Every failure is in the drain's row (the doubled term also
        // enters that row's current, so its columns all show it).
        for (const std::string& line : dc)
            EXPECT_NE(line.find("row x1#drain, column"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

} // namespace
