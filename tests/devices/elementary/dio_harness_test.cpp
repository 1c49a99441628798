// The diode through the device kit's harness: the DC and transient
// Jacobians, the charges against the AC capacitances and the small-signal
// loads against the DC one, at 200 bias points over forward bias, reverse
// bias and breakdown, at -40, 27 and 125 degrees Celsius, with every part
// of the model on (series resistance, sidewall, both knees, breakdown,
// diffusion and depletion charge) and area, pj and m not 1.
#include "kit_checks.h"

#include "devices/elementary/dio/dio_defs.h"

#include <gtest/gtest.h>

namespace {

const char* const modelCard = "is=1e-14 jsw=1e-15 rs=10 n=1.1 tt=5n cjo=2p vj=0.8 m=0.4 cjp=0.5p php=0.7 mjsw=0.3 "
                              "fc=0.6 fcs=0.4 ikf=50m ikr=1n bv=6 ibv=1e-4 tcv=1e-3 tnom=27";
const char* const instanceCard = "area=2.5 pj=1.5 m=3";

// The regions by the junction voltage vd = V(x1#internal) - V(D-), with
// the anode off the internal node (the drop across rs) and the cathode off
// ground; each region keeps a margin from its bounds, where the current
// changes its law. Above 0.5 V the forward knee bends the current.
KitBiasPlan diodePlan(double breakdown, double vte)
{
    auto region = [](const char* name, double low, double high) {
        return KitBiasRegion { name, { { low, high }, { -0.2, 0.2 }, { -2.0, 2.0 } }, [](const std::vector<double>& a) {
                                  return std::map<std::string, double> { { "D-", a[2] }, { "x1#internal", a[2] + a[0] },
                                      { "D+", a[2] + a[0] + a[1] } };
                              } };
    };
    KitBiasPlan plan;
    plan.regions = {
        region("forward", -3.0 * vte + 0.005, 0.5),
        region("high injection", 0.5, 0.75),
        region("reverse", -breakdown + 0.02, -3.0 * vte - 0.005),
        region("breakdown", -breakdown - 0.8, -breakdown - 0.005),
    };
    plan.gridPoints = 27;
    plan.randomPoints = 23;
    plan.seed = 23;
    return plan;
}

class DiodeHarness : public ::testing::TestWithParam<double> { };

TEST_P(DiodeHarness, PassesEveryCheckOverItsRegions)
{
    KitBench bench("Diode", modelCard, instanceCard, GetParam());
    ASSERT_EQ(bench.failure(), "");
    const auto* d = reinterpret_cast<const DiodeInstance*>(bench.instance());
    const double vte = 1.1 * PHYS_K_OVER_Q * d->temp;
    // The fitted breakdown voltage lies below bv (the current reaches ibv
    // there) and moves with tcv.
    ASSERT_GT(d->breakdownVoltageAtT, 4.0);
    ASSERT_LT(d->breakdownVoltageAtT, 6.0);
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, diodePlan(d->breakdownVoltageAtT, vte));
    // 4 regions of 27 grid points and 23 random ones.
    ASSERT_EQ(points.size(), 200u);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e6)), "");
}

INSTANTIATE_TEST_SUITE_P(Temperatures, DiodeHarness, ::testing::Values(-40.0, 27.0, 125.0), [](const auto& info) {
    const int t = static_cast<int>(info.param);
    return t < 0 ? "minus" + std::to_string(-t) : "plus" + std::to_string(t);
});

} // namespace
