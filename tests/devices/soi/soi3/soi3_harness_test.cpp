// SOI3 through the device kit's harness, on circuits built by the kind's
// real setup and temperature pass: the stamped Jacobian against central
// differences of the terminal currents G x - b (step 1 uV or 1 uK), in the
// DC and the transient form, over weak and strong inversion, linear,
// saturation, reverse mode and forward body bias, with series resistances,
// impact ionisation, the parasitic bipolar transistor, velocity
// saturation, both length-modulation forms, and no, one and three thermal
// stages.
#include "soi3_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct HarnessCase {
    const char* name;
    const char* model;
    const char* instance;
    // The absolute floor of the comparison: with betabjt 1 the collector
    // current is the junction current within 1e-10, and the body row's
    // current is their small difference, whose central differences round
    // off at some 1e-14; the source charge is minus the sum of the others,
    // whose roundoff the transient form's ag0 scales to the same size.
    double floor = 1e-15;
};

class Soi3Harness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(Soi3Harness, JacobianDcAndTransient)
{
    const HarnessCase& c = GetParam();
    KitBench bench("SOI3", soi3CardS1 + " " + c.model, std::string("w=10u l=10u ") + c.instance, 27.0, "m1", soi3Nodes);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = soi3GridPoints(bench);
    KitTolerance tolerance = soi3Tolerance();
    tolerance.absolute = c.floor;
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, tolerance)), "");
}

std::string caseName(const ::testing::TestParamInfo<HarnessCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Soi3, Soi3Harness,
    ::testing::Values(HarnessCase { "Plain", "", "" },
        HarnessCase { "Isothermal", "", "rt=0" },
        HarnessCase { "ThreeStages", "", "rt=1000 rt1=500 rt2=200 ct1=1e-11 ct2=1e-10" },
        HarnessCase { "Series", "rd=10 rs=10", "" },
        HarnessCase { "Impact", "alpha0=1e-4 lm=1e-7", "" },
        HarnessCase { "Bipolar", "betabjt=1 tauf=1e-12", "", 1e-13 },
        HarnessCase { "VelocitySaturation", "vsat=1e5", "", 1e-13 },
        HarnessCase { "LengthModulation", "lx=1e-7 vp=1 lambda=0", "" },
        HarnessCase { "SmoothedModulation", "lx=1e-7 vp=1 lambda=0 mexp=1.2", "" }),
    caseName);

} // namespace

namespace {

// The capacitances the AC load stamps against the charges the transient
// load integrates, and the AC load's conductances against the DC stamps
// (the kind has no pole-zero load).
TEST_P(Soi3Harness, ChargesAndSmallSignal)
{
    const HarnessCase& c = GetParam();
    KitBench bench("SOI3", soi3CardS1 + " " + c.model, std::string("w=10u l=10u ") + c.instance, 27.0, "m1", soi3Nodes);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = soi3GridPoints(bench);
    KitTolerance tolerance = soi3Tolerance();
    tolerance.absolute = c.floor;
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, tolerance)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 1e3, tolerance)), "");
}

} // namespace
