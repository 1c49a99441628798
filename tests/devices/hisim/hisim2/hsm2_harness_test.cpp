// The HiSIM2 loads through the device kit's harness with the test
// evaluation installed (every field it writes has exact derivatives): the
// DC and transient Jacobians against central differences of the currents,
// the small-signal capacitances against the integrated charges and its
// real part against the DC stamps, over forward and reverse conduction
// and a forward and reverse bulk bias, with each network on and off, n
// and p channel.
#include "hsm2_test_evaluation.h"
#include "hsm2_test_support.h"
#include "kit_checks.h"

#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <string>

namespace {

// A region by the device's vgs, vds, vbs against the internal source, with
// small drops across the series resistances and between the body nodes
// (the unknowns a deck lacks are ignored). The gate and the bulk terminal
// sit at the internal gate and body: the convergence test reads the
// terminals against the biases the load stored from the internal nodes,
// so the load settles only where no current crosses those resistors.
KitBiasRegion region(const char* name, std::pair<double, double> vgs, std::pair<double, double> vds,
    std::pair<double, double> vbs, double sign)
{
    return KitBiasRegion { name,
        { vgs, vds, vbs, { -0.5, 0.5 }, { -0.02, 0.02 }, { -0.02, 0.02 }, { -0.02, 0.02 }, { -0.01, 0.01 } },
        [sign](const std::vector<double>& a) {
            const double sp = a[3];
            const double dp = sp + a[1];
            const double bp = sp + a[2];
            std::map<std::string, double> x { { "x1#source", sp }, { "Source", sp - a[5] }, { "x1#drain", dp },
                { "Drain", dp + a[4] }, { "x1#gate", sp + a[0] }, { "Gate", sp + a[0] }, { "x1#body", bp },
                { "Bulk", bp }, { "x1#dbody", bp - a[6] }, { "x1#sbody", bp + a[7] } };
            for (auto& entry : x)
                entry.second *= sign;
            return x;
        } };
}

KitBiasPlan plan(double sign)
{
    KitBiasPlan p;
    p.regions = {
        region("forward", { 0.6, 2.0 }, { 0.05, 2.0 }, { -0.6, -0.1 }, sign),
        region("reverse", { 0.6, 2.0 }, { -2.0, -0.05 }, { -0.6, -0.1 }, sign),
        region("forward bulk", { 0.6, 2.0 }, { 0.05, 2.0 }, { 0.1, 0.3 }, sign),
    };
    // The middle of each region and random points (eight axes: a grid
    // would be large).
    p.gridPoints = 1;
    p.randomPoints = 12;
    p.seed = 7;
    return p;
}

// Columns: model card, instance card.
struct HarnessCase {
    const char* name;
    const char* model;
    const char* instance;
};

const HarnessCase harnessCases[] = {
    { "plain", "", "w=10u l=1u" },
    { "series", "corsrd=-1 rd=1e-3 rs=1e-3", "w=10u l=1u" },
    { "series_internal", "corsrd=1 rd=1e-3 rs=1e-3", "w=10u l=1u" },
    { "gate", "corg=1 rshg=10", "w=10u l=1u" },
    { "substrate", "corbnet=1", "w=10u l=1u" },
    { "everything", "corsrd=-1 rd=1e-3 rs=1e-3 corg=1 rshg=10 corbnet=1", "w=10u l=1u m=2" },
};

class Hsm2Harness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(Hsm2Harness, PassesEveryCheck)
{
    HSM2evaluationInstalled evaluation { HSM2testEvaluate };
    HSM2testDeviceNow = {};
    HSM2testDeviceNow.extras = true;
    const HarnessCase& c = GetParam();
    for (double sign : { 1.0, -1.0 }) {
        const std::string model = std::string(sign > 0 ? "nmos " : "pmos ") + "level=61 " + c.model;
        KitBench bench("HiSIM2", model, c.instance);
        ASSERT_EQ(bench.failure(), "") << model;
        const std::vector<KitBiasPoint> points = kitBiasPoints(bench, plan(sign));
        ASSERT_EQ(points.size(), 3u * 13u);
        KitTolerance tolerance;
        tolerance.relative = 1e-5;
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance)), "") << model;
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, tolerance)), "") << model;
        EXPECT_EQ(kitReport(kitChargeCheck(bench, points, tolerance)), "") << model;
        EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, tolerance)), "") << model;
    }
    HSM2testDeviceNow = {};
}

INSTANTIATE_TEST_SUITE_P(
    Networks, Hsm2Harness, ::testing::ValuesIn(harnessCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
