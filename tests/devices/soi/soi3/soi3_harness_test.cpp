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
};

class Soi3Harness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(Soi3Harness, JacobianDcAndTransient)
{
    const HarnessCase& c = GetParam();
    KitBench bench("SOI3", soi3CardS1 + " " + c.model, std::string("w=10u l=10u ") + c.instance, 27.0, "m1", soi3Nodes);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = soi3GridPoints(bench);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, soi3Tolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, soi3Tolerance())), "");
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
        HarnessCase { "ImpactNoLm", "alpha0=1e-4", "" },
        HarnessCase { "ImpactTiny", "alpha0=1e-30 lm=1e-7", "" },
        HarnessCase { "Bipolar", "betabjt=1 tauf=1e-12", "" },
        HarnessCase { "VelocitySaturation", "vsat=1e5", "" },
        HarnessCase { "LengthModulation", "lx=1e-7 vp=1 lambda=0", "" },
        HarnessCase { "SmoothedModulation", "lx=1e-7 vp=1 lambda=0 mexp=1.2", "" }),
    caseName);

} // namespace
