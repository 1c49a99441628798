// The MESA kind through the device kit's harness: the DC and transient
// Jacobians, the charges against the AC capacitances and the small-signal
// loads against the DC one, at levels 2 (with and without the knee
// exponent's drive term), 3 and 4, over the subthreshold, linear,
// saturated, inverted and gate-forward regions, with every series
// resistance and its internal node in place; and a MESA with one wrong
// stamp, which the checks catch at that entry.
#include "kit_checks.h"

#include "devices/bipolar/mesa/mesa_defs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// vto = -1.26. The regions in the intrinsic g'-s' and d'-s' voltages;
// every internal node sits a few millivolts off its terminal, so that
// each series resistance carries a current.
KitBiasPlan mesaPlan(const KitBench& bench)
{
    auto has = [&](const char* name) { return bench.unknownIndex(name) >= 0; };
    const bool dp = has("x1#drain"), sp = has("x1#source"), gp = has("x1#gate");
    const bool spp = has("x1#gs"), dpp = has("x1#gd");
    // a[0] vgs, a[1] vds, a[2] the source's offset from ground.
    auto at = [=](double vgs, double vds, double vs) {
        const double vsp = vs + (sp ? 0.013 : 0.0);
        const double vgp = vsp + vgs;
        const double vdp = vsp + vds;
        std::map<std::string, double> x { { "Source", vs }, { "Gate", vgp + (gp ? 0.011 : 0.0) },
            { "Drain", vdp + (dp ? 0.021 : 0.0) } };
        if (sp)
            x["x1#source"] = vsp;
        if (gp)
            x["x1#gate"] = vgp;
        if (dp)
            x["x1#drain"] = vdp;
        if (spp)
            x["x1#gs"] = vsp + 0.007;
        if (dpp)
            x["x1#gd"] = vdp - 0.009;
        return x;
    };
    auto region = [=](const char* name, std::pair<double, double> vgs, std::pair<double, double> vds) {
        return KitBiasRegion { name, { vgs, vds, { -1.0, 1.0 } },
            [=](const std::vector<double>& a) { return at(a[0], a[1], a[2]); } };
    };
    KitBiasPlan plan;
    plan.regions = {
        region("subthreshold", { -1.5, -1.42 }, { 0.5, 2.0 }),
        region("linear", { -0.8, 0.3 }, { 0.05, 0.15 }),
        region("saturation", { -0.8, 0.3 }, { 1.8, 2.2 }),
        region("inverted", { -0.55, -0.45 }, { -0.55, -0.45 }),
        region("gate forward", { 0.55, 0.65 }, { 0.1, 2.0 }),
    };
    plan.gridPoints = 27;
    plan.randomPoints = 9;
    plan.seed = 39;
    return plan;
}

struct HarnessCase {
    const char* name;
    const char* model;
};

constexpr const char* resistances = " ggr=40 rs=2 rd=2 rg=1 ri=3 rf=3 rsi=1 rdi=1 ks=0";

// Columns: name, model card (the series resistances are added).
const HarnessCase harnessCases[] = {
    { "Level2", "level=2" },
    { "Level2Knee", "level=2 alpha=0.5 theta=0.05 tc=0.1" },
    { "Level3", "level=3" },
    { "Level4", "level=4" },
};

void PrintTo(const HarnessCase& c, std::ostream* os)
{
    *os << c.name;
}

class MesaHarness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(MesaHarness, PassesEveryCheckOverItsRegions)
{
    const HarnessCase& c = GetParam();
    KitBench bench("MESA", std::string("nmf ") + c.model + resistances, "m=2");
    ASSERT_EQ(bench.failure(), "");
    // The three terminals and the five internal nodes.
    ASSERT_EQ(bench.unknowns().size(), 8u);
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, mesaPlan(bench));
    ASSERT_EQ(points.size(), 5u * 36u);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3)), "");
}

INSTANTIATE_TEST_SUITE_P(Cards, MesaHarness, ::testing::ValuesIn(harnessCases),
    [](const auto& info) { return std::string(info.param.name); });

// Without series resistances every element folds onto the terminals.
TEST(MesaHarnessFolded, PassesWithoutInternalNodes)
{
    KitBench bench("MESA", "nmf level=2 ggr=40", "");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_EQ(bench.unknowns().size(), 3u);
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, mesaPlan(bench));
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3)), "");
}

// The MESA with its gate-source diode conductance stamped twice at (g', s').
ErrorCode MESAwrongGgsLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = MESAload(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        const auto* here = reinterpret_cast<MesaInstance*>(i);
        const double ggs = circuit->stateVectors[0][i->stateBase + MESA_S_GGS];
        here->e.gatePrimeSourcePrime->Re -= ggs * here->m;
    }
    return ERR_OK;
}

DeviceDescriptor wrongGgsMesa = [] {
    DeviceDescriptor d = MESAdescriptor;
    d.deviceName = "KitWrongGgsMesa";
    d.load = MESAwrongGgsLoad;
    return d;
}();

TEST(MesaHarnessBites, AWrongGateConductanceFailsAtItsEntry)
{
    KitBench::extraKinds = { &wrongGgsMesa };
    {
        KitBench bench("KitWrongGgsMesa", std::string("nmf level=2") + resistances, "");
        ASSERT_EQ(bench.failure(), "");
        const std::vector<KitBiasPoint> points = kitBiasPoints(bench, mesaPlan(bench));
        KitTolerance all;
        all.maxReported = 10000;
        const std::vector<std::string> dc = kitJacobianCheck(bench, points, KitForm::Dc, all);
        ASSERT_FALSE(dc.empty());
        // Every failure is in the internal gate's row (the doubled term
        // also enters that row's current, so its columns all show it).
        for (const std::string& line : dc)
            EXPECT_NE(line.find("row x1#gate, column"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

} // namespace
