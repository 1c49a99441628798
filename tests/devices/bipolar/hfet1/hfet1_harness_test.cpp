// The HFET1 kind through the device kit's harness: the DC and transient
// Jacobians, the charges against the AC capacitances and the small-signal
// loads against the DC one, over the subthreshold, linear, saturated,
// inverted and gate-forward regions, with every series resistance and the
// drain-source capacitance; with the series gate diodes off and on, and
// with the hot-electron gate current of gatemod.
#include "kit_checks.h"

#include "devices/bipolar/hfet1/hfet1_defs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// vto = 0.15. The regions in the intrinsic g'-s' and d'-s' voltages; the
// internal nodes sit a few millivolts off their terminals.
KitBiasPlan hfet1Plan(const KitBench& bench, bool reverseGate)
{
    auto has = [&](const char* name) { return bench.unknownIndex(name) >= 0; };
    const bool dp = has("x1#drain"), sp = has("x1#source"), gp = has("x1#gate");
    const bool spp = has("x1#gs"), dpp = has("x1#gd");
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
        region("linear", { 0.3, 0.9 }, { 0.05, 0.15 }),
        region("saturation", { 0.3, 0.9 }, { 0.9, 1.1 }),
        region("inverted", { 0.3, 0.9 }, { -0.55, -0.45 }),
        region("gate forward", { 0.95, 1.05 }, { 0.1, 1.0 }),
    };
    if (reverseGate)
        plan.regions.push_back(region("subthreshold", { -0.25, -0.15 }, { 0.3, 1.5 }));
    plan.gridPoints = 27;
    plan.randomPoints = 9;
    plan.seed = 40;
    return plan;
}

constexpr const char* series = " ggr=40 rg=2 rs=2 rd=2 ri=2 rf=2 rsi=1 rdi=1 cds=1p";

TEST(Hfet1Harness, PassesEveryCheckWithTheGateDiodesOff)
{
    KitBench bench("HFET1", std::string("nhfet js1s=0 js1d=0") + series, "m=2");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_EQ(bench.unknowns().size(), 8u);
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, hfet1Plan(bench, true));
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3)), "");
}

TEST(Hfet1Harness, PassesWithTheSeriesGateDiodes)
{
    // The diodes' conductance 1 / (R + vt1 / (is1 + i) + vt2 / (is2 + i))
    // is taken at the current after one Newton step on the implicit series
    // law, not the derivative of that current: at the defaults (R = 90,
    // is1 = 1e-11, is2 = 1.15e-5 A, m1 = 1.32, m2 = 6.9) they differ by up
    // to 15.5 % where the two diodes hand over (0.48 V; 3.5 % at 0.4 V,
    // 0.2 % at 1 V, nothing below 0.2 V), so the DC Jacobian is held to
    // 16 % here; the charges and the small-signal loads exactly.
    KitBench bench("HFET1", std::string("nhfet") + series, "");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, hfet1Plan(bench, true));
    KitTolerance loose;
    loose.relative = 0.16;
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, loose)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3)), "");
}

TEST(Hfet1Harness, PassesWithTheHotElectronGateCurrent)
{
    // Below -5 vt the thermionic gate-source diode stamps its secant
    // conductance gmin - i0 / v: the reverse region is left out.
    KitBench bench("HFET1", std::string("nhfet gatemod=1 a1=0.01 a2=0.1") + series, "");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, hfet1Plan(bench, false));
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3)), "");
}

// The HFET1 with the gate-drain derivative dcgdVds left out of (g', d').
ErrorCode HFETAwrongLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = HFETAload(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        const auto* here = reinterpret_cast<Hfet1Instance*>(i);
        here->e.gatePrimeDrainPrime->Re -= circuit->stateVectors[0][i->stateBase + HFETA_S_DCGDVDS] * here->m;
    }
    return ERR_OK;
}

DeviceDescriptor wrongHfet1 = [] {
    DeviceDescriptor d = HFETAdescriptor;
    d.deviceName = "KitWrongHfet1";
    d.load = HFETAwrongLoad;
    return d;
}();

TEST(Hfet1HarnessBites, AMissingHotElectronDerivativeFailsAtItsRow)
{
    KitBench::extraKinds = { &wrongHfet1 };
    {
        KitBench bench("KitWrongHfet1", std::string("nhfet gatemod=1") + series, "");
        ASSERT_EQ(bench.failure(), "");
        KitTolerance all;
        all.maxReported = 10000;
        const std::vector<std::string> dc =
            kitJacobianCheck(bench, kitBiasPoints(bench, hfet1Plan(bench, false)), KitForm::Dc, all);
        ASSERT_FALSE(dc.empty());
        for (const std::string& line : dc)
            EXPECT_NE(line.find("row x1#gate, column"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

} // namespace
