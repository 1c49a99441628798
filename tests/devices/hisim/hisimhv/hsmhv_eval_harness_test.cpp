// The HiSIMHV load with the program's own evaluation through the device
// kit's harness: every stamp against central differences of the row
// currents (DC and transient), the small-signal capacitances against the
// integrated charges and the AC load against the DC stamps, in
// accumulation, depletion, the transition zone and inversion, forward and
// reverse, for each resistance mode, the body network, a substrate node
// and self-heating, n and p channel.
#include "hsmhv_test_support.h"
#include "kit_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// The axes: the internal vgs and vds, vbs, the internal source, the drops
// across the drain, source, gate and bulk resistors and between the body
// nodes, the substrate against the source and the temperature rise.
KitBiasRegion region(const char* name, std::pair<double, double> vgs, std::pair<double, double> vds, double sign)
{
    return KitBiasRegion { name,
        { vgs, vds, { -0.6, -0.1 }, { -0.5, 0.5 }, { 0.002, 0.01 }, { 0.002, 0.01 }, { -0.02, 0.02 }, { -0.02, 0.02 },
            { -0.02, 0.02 }, { -0.02, 0.02 }, { -1.0, 1.0 }, { 0.0, 2.0 } },
        [sign](const std::vector<double>& a) {
            const double sp = a[3];
            const double dp = sp + a[1];
            const double bp = sp + a[2];
            const double gp = sp + a[0];
            const double s = sp - a[5];
            std::map<std::string, double> x { { "x1#source", sp }, { "Source", s }, { "x1#drain", dp },
                { "Drain", dp + a[4] }, { "x1#gate", gp }, { "Gate", gp + a[6] }, { "x1#body", bp },
                { "Bulk", bp - a[7] }, { "x1#dbody", bp - a[8] }, { "x1#sbody", bp - a[9] },
                { "Substrate", s + a[10] } };
            for (auto& entry : x)
                entry.second *= sign;
            x["Temp"] = a[11];
            x["x1#temp"] = a[11];
            return x;
        } };
}

// Gate ranges by zone on the default card (threshold about 1.27 V).
KitBiasPlan plan(double sign)
{
    KitBiasPlan p;
    p.regions = {
        region("accumulation", { -3.0, -1.5 }, { 0.1, 2.0 }, sign),
        region("depletion", { 0.0, 0.6 }, { 0.1, 2.0 }, sign),
        region("threshold", { 1.0, 1.4 }, { 0.05, 2.0 }, sign),
        region("inversion", { 2.0, 5.0 }, { 0.05, 3.0 }, sign),
        region("reverse", { 2.0, 5.0 }, { -3.0, -0.05 }, sign),
        region("reverse-threshold", { 1.0, 1.4 }, { -2.0, -0.05 }, sign),
    };
    p.gridPoints = 1;
    p.randomPoints = 3;
    p.seed = 29;
    return p;
}

struct HarnessCase {
    const char* name;
    const char* model;
    const char* instance;
};

const HarnessCase harnessCases[] = {
    { "plain", "corsrd=0", "w=10u l=2u" },
    { "series", "corsrd=1 rs=1e-3", "w=10u l=2u" },
    { "seriesGate", "corsrd=1 rs=1e-3 rdvg11=0.5 rdvg12=10 rdvb=0.05", "w=10u l=2u" },
    { "substrate", "corsrd=1 rs=1e-3 cosubnode=1", "w=10u l=2u" },
    { "drift", "corsrd=2 rd20=0.5 rd21=0.8 rd22=1e-3 rd22d=0.5", "w=10u l=2u" },
    { "both", "corsrd=3 rs=1e-3 cosym=1", "w=10u l=2u" },
    { "body", "corsrd=0 corbnet=1", "w=10u l=2u" },
    { "selfheat", "corsrd=1 rs=1e-3 coselfheat=1", "w=10u l=2u" },
    { "selfheatTemp2", "corsrd=3 rs=1e-3 coselfheat=1 cotemp=2 rdtemp1=1e-3 rdvdtemp1=1e-3", "w=10u l=2u" },
};

class HsmhvEvalHarness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(HsmhvEvalHarness, PassesEveryCheck)
{
    const HarnessCase& c = GetParam();
    for (double sign : { 1.0, -1.0 }) {
        // copprv=0: the potential solves start from the same point at every
        // load, so that repeated loads at one bias leave the states
        // bit for bit where they were (the harness's settled test); a start
        // from the stored solution moves the root by rounding.
        const std::string model = std::string(sign > 0 ? "nmos " : "pmos ") + "level=62 coovlp=0 copprv=0 " + c.model;
        KitBench bench("HiSIMHV", model, c.instance);
        ASSERT_EQ(bench.failure(), "") << model;
        const std::vector<KitBiasPoint> points = kitBiasPoints(bench, plan(sign));
        KitTolerance tolerance;
        tolerance.relative = 1e-5;
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance)), "") << model;
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, tolerance)), "") << model;
        EXPECT_EQ(kitReport(kitChargeCheck(bench, points, tolerance)), "") << model;
        EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, tolerance)), "") << model;
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, HsmhvEvalHarness, ::testing::ValuesIn(harnessCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
