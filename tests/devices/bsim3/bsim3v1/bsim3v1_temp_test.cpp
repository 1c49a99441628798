// BSIM3v1 setup and temperature pass on built circuits (the kit's bench,
// one instance): the instance defaults version 3.1 adds, the lower limit
// of the body bias by its own rule, the flat band without vth0, the
// mobility's unit, and the corrections of the parameter check.
#include "kit_bench.h"

#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const BSIM3v1instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<const BSIM3v1instance*>(bench.instance());
}

// hdif 1e-6 with w = 1e-5: ad = as = 2 hdif w = 2e-11, pd = ps = 4 hdif +
// 2 w = 2.4e-5; m = 0 is 1.
// One bench at a time: each in its own scope.
TEST(Bsim3v1Setup, HdifAndMultiplier)
{
    {
        KitBench bench("BSIM3v1", "hdif=1e-6", "w=1e-5 l=1e-6 m=0");
        ASSERT_EQ(bench.failure(), "");
        const BSIM3v0instance& v = instanceOf(bench)->v0;
        EXPECT_DOUBLE_EQ(v.ad, 2e-11);
        EXPECT_DOUBLE_EQ(v.as, 2e-11);
        EXPECT_DOUBLE_EQ(v.pd, 2.4e-5);
        EXPECT_DOUBLE_EQ(v.ps, 2.4e-5);
        EXPECT_EQ(v.m, 1.0);
    }
    // Given sizes stay.
    KitBench given("BSIM3v1", "hdif=1e-6", "w=1e-5 l=1e-6 ad=3e-11 pd=3e-5");
    ASSERT_EQ(given.failure(), "");
    EXPECT_EQ(instanceOf(given)->v0.ad, 3e-11);
    EXPECT_EQ(instanceOf(given)->v0.pd, 3e-5);
    EXPECT_DOUBLE_EQ(instanceOf(given)->v0.as, 2e-11);
}

// Columns: card, the vbsc the 3.1 rule gives. With k2 >= 0 it is -30;
// with k2 = -0.0186 and k1 = 0.53: T0 = 0.5 k1 / k2 = -14.247, 0.9 (phi -
// T0^2) is far below -30, so -30; with k1 = 0.01 and k2 = -0.1, T0 =
// -0.05 and 0.9 (phi - 0.0025) is above -3, so -3; a vbm of -2 is above
// that and changes nothing; vbm = -40 is below -30 and becomes vbsc.
TEST(Bsim3v1Temperature, BodyBiasLimit)
{
    const struct {
        const char* card;
        double vbsc;
    } cases[] = { { "k1=0.5 k2=0", -30.0 }, { "k1=0.5 k2=0.01", -30.0 }, { "k1=0.53 k2=-0.0186", -30.0 },
        { "k1=0.01 k2=-0.1", -3.0 }, { "k1=0.01 k2=-0.1 vbm=-2", -3.0 }, { "k1=0.5 k2=0 vbm=-40", -40.0 } };
    for (const auto& c : cases) {
        KitBench bench("BSIM3v1", c.card, "w=10u l=1u");
        ASSERT_EQ(bench.failure(), "") << c.card;
        EXPECT_EQ(instanceOf(bench)->sizeParams->vbsc, c.vbsc) << c.card;
    }
}

// Without vth0 the flat band is -1 and vth0 = type (vfb + phi + k1
// sqrtPhi); with it, vfb = type vth0 - phi - k1 sqrtPhi. A binned u0
// above 1 (670 cm^2/V s) is used as 0.067 m^2/V s.
TEST(Bsim3v1Temperature, FlatBandAndMobilityUnit)
{
    {
        KitBench plain("BSIM3v1", "k1=0.5 k2=0 u0=670", "w=10u l=1u");
        ASSERT_EQ(plain.failure(), "");
        const BSIM3v1sizeParams* s = instanceOf(plain)->sizeParams;
        EXPECT_EQ(s->vfb, -1.0);
        EXPECT_DOUBLE_EQ(s->vth0, -1.0 + s->phi + 0.5 * s->sqrtPhi);
        EXPECT_DOUBLE_EQ(s->u0, 0.067);
    }
    KitBench given("BSIM3v1", "pmos k1=0.5 k2=0 vth0=-0.8", "w=10u l=1u");
    ASSERT_EQ(given.failure(), "");
    const BSIM3v1sizeParams* g = instanceOf(given)->sizeParams;
    EXPECT_DOUBLE_EQ(g->vfb, 0.8 - g->phi - 0.5 * g->sqrtPhi);
}

// paramchk 1: a2 = 1.5 becomes 1 and a1 0, rdsw = -10 becomes 0 with
// rds0; a negative cgdo becomes 0 in the model. paramchk 0 keeps a2.
TEST(Bsim3v1Check, CorrectionsWithParamchk)
{
    {
        KitBench checked("BSIM3v1", "paramchk=1 a2=1.5 a1=0.1 rdsw=-10 cgdo=-1e-10", "w=10u l=1u");
        ASSERT_EQ(checked.failure(), "");
        const BSIM3v1sizeParams* s = instanceOf(checked)->sizeParams;
        EXPECT_EQ(s->a2, 1.0);
        EXPECT_EQ(s->a1, 0.0);
        EXPECT_EQ(s->rdsw, 0.0);
        EXPECT_EQ(s->rds0, 0.0);
        EXPECT_EQ(reinterpret_cast<const BSIM3v1model*>(checked.model())->cgdo, 0.0);
    }
    KitBench plain("BSIM3v1", "a2=1.5 a1=0.1", "w=10u l=1u");
    ASSERT_EQ(plain.failure(), "");
    EXPECT_EQ(instanceOf(plain)->sizeParams->a2, 1.5);
    EXPECT_EQ(instanceOf(plain)->sizeParams->a1, 0.1);
}

} // namespace
