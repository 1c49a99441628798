// The HiSIMHV temperature pass on built circuits (decks without analyses,
// a stand-in evaluation installed), against values worked by hand from the
// defaults (tnom 27 C, so Tn = 300.15 K; 127 C is T = 400.15 K).
#include "hsmhv_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using I = HSMHVinstance;

struct Pass {
    explicit Pass(const std::string& deck)
        : run(deck)
    {
        code = run.run();
        here = HSMHVinstanceOf(run);
    }
    HSMHVevaluationInstalled evaluation;
    DeckRun run;
    ErrorCode code = ERR_OK;
    I* here = nullptr;
};

// Relative closeness.
void expectNear(double value, double expected, double relative, const char* what)
{
    EXPECT_NEAR(value, expected, std::fabs(expected) * relative) << what;
}

TEST(HsmhvTemp, AtTheNominalTemperature)
{
    Pass p(HSMHVdeck("", "l=2u w=5u ad=1e-12"));
    ASSERT_EQ(p.code, ERR_OK) << p.run.out << p.run.err;
    const HSMHVtempValues& t = p.here->tv;
    // 1.1785 - 300.15 (9.025e-5 + 1e-7 300.15)
    expectNear(t.bandGapTnom, 1.142402, 1e-6, "bandGapTnom");
    expectNear(t.bandGap, 1.142402, 1e-6, "bandGap");
    expectNear(t.intrinsicDensity, 1.04e16, 1e-12, "intrinsicDensity");
    // 1e5 (1 + 0.3 / 2^0.3) / (1.8 + 0.4 + 0.1)
    expectNear(t.saturationVelocity, 54072.86, 1e-6, "saturationVelocity");
    // rth0 0.1 K m/W / 100 over the width 5u.
    expectNear(t.thermalResistance, 200.0, 1e-12, "thermalResistance");
    // powrat 1: Y = 0.95, Z = 0.
    expectNear(t.powerRatio, 1.0 - 0.5 * std::sqrt(0.2), 1e-12, "powerRatio");
    expectNear(t.powerRatio, 0.776393, 1e-6, "powerRatio");
    // Js at Tn is js0: 5e-7 A/m^2 over 1e-12 m^2.
    expectNear(t.junctionCurrentD, 5e-19, 1e-12, "junctionCurrentD");
    expectNear(HSMHVmodelOf(p.here)->HSMHV_vcrit, 0.730268, 1e-6, "vcrit");
}

TEST(HsmhvTemp, At127Celsius)
{
    Pass p(HSMHVdeck("rthtemp1=1e-5", "l=2u w=5u ad=1e-12", ".options temp=127\n"));
    ASSERT_EQ(p.code, ERR_OK) << p.run.out << p.run.err;
    const HSMHVtempValues& t = p.here->tv;
    // 1.142402 - 100 9.025e-5 - (400.15^2 - 300.15^2) 1e-7
    expectNear(t.bandGap, 1.126374, 1e-6, "bandGap");
    expectNear(t.intrinsicDensity, 5.03741e18, 1e-5, "intrinsicDensity");
    expectNear(t.saturationVelocity, 49529.10, 1e-6, "saturationVelocity");
    // (1e-3 + 1e-5 100) / 5e-6
    expectNear(t.thermalResistance, 400.0, 1e-12, "thermalResistance");
    // exp((xti ln(T/Tn) + E) / nj) = 175980.2 times js0 ad.
    expectNear(t.junctionCurrentD / 5e-19, 175980.2, 1e-6, "junction factor");
}

// The self-heating instance (Temp connected, rth0 > 0) leaves the second
// half to the evaluation.
TEST(HsmhvTemp, SelfHeatingSkipsTheSecondHalf)
{
    Pass p(HSMHVdeck("coselfheat=1 corsrd=0", "", "", "d g 0 0 0 t6"));
    ASSERT_EQ(p.code, ERR_OK) << p.run.out << p.run.err;
    EXPECT_GT(p.here->tv.effLength, 0.0);
    EXPECT_EQ(p.here->tv.beta, 0.0);
    EXPECT_EQ(p.here->tv.bandGap, 0.0);
}

TEST(HsmhvTemp, GateConductance)
{
    {
        // R = (10u / 3) 10 / 1.5u = 22.2 ohm.
        Pass p(HSMHVdeck("corg=1 rshg=10 corsrd=0", "w=10u l=1.5u"));
        ASSERT_EQ(p.code, ERR_OK) << p.run.out << p.run.err;
        expectNear(p.here->tv.gateConductance, 0.045, 1e-12, "gateConductance");
        EXPECT_EQ(p.run.out.find("gate conductance"), std::string::npos);
    }
    {
        Pass p(HSMHVdeck("corg=1 rshg=0 corsrd=0", "w=10u l=1.5u m=2"));
        ASSERT_EQ(p.code, ERR_OK) << p.run.out << p.run.err;
        EXPECT_EQ(p.here->tv.gateConductance, 2000.0);
        EXPECT_NE(p.run.out.find("warning(HiSIM_HV): The gate conductance reset to 1.0e3 mho.\n"), std::string::npos)
            << p.run.out;
    }
}

TEST(HsmhvTemp, LengthOfDiffusion)
{
    const struct {
        double nf, sa, sb, sd, lod;
    } cases[] = {
        // 2 nf / S, S = 2 (1/1.5u + 1/3.5u + 1/5.5u): three fingers' terms.
        { 2.5, 1e-6, 1e-6, 1e-6, 5.0 / (2e6 * (1 / 1.5 + 1 / 3.5 + 1 / 5.5)) },
        // One finger: 2 / (2 / 1.5u).
        { 1.0, 1e-6, 1e-6, 0.0, 1.5e-6 },
        { 2.0, 1e-6, 1e-6, 0.0, 0.0 },
        { 1.0, 0.0, 1e-6, 0.0, 0.0 },
    };
    for (const auto& c : cases) {
        HSMHVinstance here {};
        here.l = 1e-6;
        here.nf = c.nf;
        here.sa = c.sa;
        here.sb = c.sb;
        here.sd = c.sd;
        EXPECT_NEAR(HSMHVlengthOfDiffusion(&here), c.lod, 1e-15) << c.nf << " " << c.sd;
    }
}

// Every pass starts from the setup's binned values: a second pass without a
// new setup gives the same numbers, also with the DFM correction.
TEST(HsmhvTemp, PassesRepeat)
{
    Pass p(HSMHVdeck("codfm=1 mphdfm=-0.3", "nsubcdfm=5e17 sa=1u sb=1u"));
    ASSERT_EQ(p.code, ERR_OK) << p.run.out << p.run.err;
    const HSMHVtempValues first = p.here->tv;
    const HSMHVbinned binned = p.here->bin;
    ModelHeader* head = p.run.circuit->modelHeads[p.here->header.model->modelType];
    ASSERT_EQ(HSMHVtemp(head, p.run.circuit), ERR_OK);
    EXPECT_EQ(p.here->tv.nsubEff, first.nsubEff);
    EXPECT_EQ(p.here->tv.muephFactor, first.muephFactor);
    EXPECT_EQ(p.here->bin.nsubc, binned.nsubc);
    EXPECT_EQ(p.here->bin.mueph1, binned.mueph1);
    // nsubcdfm 5e17 cm^-3 is 5e23 m^-3 (before the width scaling, 0 here).
    EXPECT_DOUBLE_EQ(p.here->bin.nsubc, 5e23);
}

} // namespace
