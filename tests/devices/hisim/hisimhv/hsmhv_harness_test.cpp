// The HiSIMHV loads through the device kit's harness with the test
// evaluation installed (every field it writes has exact derivatives, the
// external, substrate, temperature and NQS ones included): the DC and
// transient Jacobians against central differences of the row currents,
// the small-signal capacitances against the integrated charges, the AC
// load's real part against the DC stamps and the pole-zero load against
// the AC load, in forward and reverse conduction, for each network (series
// resistors with bias-dependent values, gate resistor, body network,
// substrate node, self-heating, NQS), n and p channel.
#include "hsmhv_test_evaluation.h"
#include "kit_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// The axes: the internal vgs, vds, vbs, the internal source, the drops
// across the drain, source, gate and bulk resistors and between the body
// nodes, the substrate against the source, the temperature rise and the
// two NQS charges. Unknowns a bench lacks are ignored. The series drops
// keep vdse - vds away from 0, where the heating voltage changes its form
// (a kink the differences would straddle).
KitBiasRegion region(const char* name, std::pair<double, double> vgs, std::pair<double, double> vds, double sign)
{
    return KitBiasRegion { name,
        { vgs, vds, { -0.6, -0.1 }, { -0.5, 0.5 }, { 0.01, 0.05 }, { 0.01, 0.05 }, { -0.02, 0.02 },
            { -0.02, 0.02 }, { -0.02, 0.02 }, { -0.02, 0.02 }, { -1.0, 1.0 }, { 0.0, 0.5 }, { -2e-13, 2e-13 },
            { -1e-13, 1e-13 } },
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
            x["x1#qi_nqs"] = a[12];
            x["x1#qb_nqs"] = a[13];
            return x;
        } };
}

KitBiasPlan plan(double sign)
{
    KitBiasPlan p;
    p.regions = {
        region("forward", { 0.6, 2.0 }, { 0.05, 2.0 }, sign),
        region("reverse", { 0.6, 2.0 }, { -2.0, -0.05 }, sign),
    };
    p.gridPoints = 1;
    p.randomPoints = 3;
    p.seed = 11;
    return p;
}

// Columns: name, model card, instance card.
struct HarnessCase {
    const char* name;
    const char* model;
    const char* instance;
};

const HarnessCase harnessCases[] = {
    { "plain", "corsrd=0", "w=10u l=2u" },
    { "series", "corsrd=1 rs=1e-3", "w=10u l=2u" },
    { "gate", "corsrd=0 corg=1 rshg=10", "w=10u l=2u" },
    { "body", "corsrd=0 corbnet=1", "w=10u l=2u" },
    { "selfheat", "corsrd=0 coselfheat=1", "w=5u l=2u" },
    { "nqs", "corsrd=0 conqs=1", "w=10u l=2u" },
    { "everything", "corsrd=3 rs=1e-3 corg=1 rshg=10 corbnet=1 coselfheat=1 conqs=1", "w=5u l=2u m=2" },
};

class HsmhvHarness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(HsmhvHarness, PassesEveryCheck)
{
    const HarnessCase& c = GetParam();
    HSMHVtestEvaluationInstalled evaluation;
    HSMHVtestDeviceNow = {};
    HSMHVtestDeviceNow.extras = true;
    HSMHVtestDeviceNow.rd = 100.0;
    for (double sign : { 1.0, -1.0 }) {
        const std::string model = std::string(sign > 0 ? "nmos " : "pmos ") + "level=62 coovlp=0 " + c.model;
        KitBench bench("HiSIMHV", model, c.instance);
        ASSERT_EQ(bench.failure(), "") << model;
        const std::vector<KitBiasPoint> points = kitBiasPoints(bench, plan(sign));
        ASSERT_EQ(points.size(), 2u * 4u);
        // The bulk and source rows' charge currents are sums in which the NQS
        // charges cancel (the bulk one by charge conservation, the source
        // one from the stored currents); at the difference step, large for
        // a charge unknown, the rounding of those sums exceeds the floor
        // where the true entry is 0.
        std::vector<KitStampException> exceptions;
        const char* reason = "the rounding of the NQS charges' cancelled currents";
        for (const char* row : { "Bulk", "x1#body" })
            exceptions.push_back({ row, "x1#qi_nqs", reason });
        for (const char* row : { "Source", "x1#source" })
            exceptions.push_back({ row, "x1#qb_nqs", reason });
        KitTolerance tolerance;
        tolerance.relative = 1e-5;
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance, exceptions)), "") << model;
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, tolerance, exceptions)), "") << model;
        EXPECT_EQ(kitReport(kitChargeCheck(bench, points, tolerance, exceptions)), "") << model;
        EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, tolerance, exceptions)), "") << model;
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, HsmhvHarness, ::testing::ValuesIn(harnessCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
