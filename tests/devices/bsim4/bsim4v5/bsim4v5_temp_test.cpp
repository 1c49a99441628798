// The BSIM4v5 temperature pass on built circuits (setup and the pass, no
// analysis): the model's values at 127 C against a tnom of 27 C worked by
// hand, the size record's 4.5 forms, records shared by equal sizes, and
// the effective-size error.
#include "devices/bsim4/bsim4v5/bsim4v5_defs.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

BSIM4v5instance* v5(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM4v5instance*>(run.instance(name));
}

BSIM4v5model* modelOf(const BSIM4v5instance* here)
{
    return reinterpret_cast<BSIM4v5model*>(here->header.model);
}

std::string deckWith(const std::string& model, const std::string& instances, const std::string& cards = "")
{
    return "v5\nvd d 0 0.1\nvg g 0 1.5\n" + instances + ".model nm nmos level=54 version=4.5.0 " + model + "\n" +
        cards + ".end\n";
}

// At 127 C (400.15 K) with tnom 27 C (300.15 K):
//   vtm0 = 8.617087e-5 x 300.15 = 0.0258642 V, vtm = 8.617087e-5 x 400.15 = 0.0344813 V;
//   Eg(300.15) = 1.16 - 7.02e-4 x 300.15^2 / 1408.15 = 1.115088 eV,
//   Eg(400.15) = 1.16 - 7.02e-4 x 400.15^2 / 1508.15 = 1.085469 eV;
//   jss factor exp(1.115088 / 0.0258642 - 1.085469 / 0.0344813 + 3 ln(400.15 / 300.15)) = 267243.8;
//   tcj 1e-3: cjs (1 + 1e-3 x 100) = 1.1 cjs; tpb 1e-3: phiBS = pbs - 0.1 = 0.9;
//   u0 at T: 0.067 x (400.15 / 300.15)^-1.5 = 0.067 x 0.649641 (up 0);
//   vcrit = vt0 ln(vt0 / (sqrt 2 x 1e-14)) with vt0 = 0.0258642: 0.730268 V.
TEST(Bsim4v5Temp, ModelValuesAt127C)
{
    DeckRun run(deckWith("tnom=27 tcj=1e-3 tpb=1e-3 jss=1e-4 cjs=5e-4", "m1 d g 0 0 nm w=10u l=1u\n", ".options temp=127\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    BSIM4v5instance* here = v5(run, "m1");
    ASSERT_NE(here, nullptr);
    const BSIM4v5model* m = modelOf(here);
    EXPECT_NEAR(m->vtm0, 0.0258642, 1e-7);
    EXPECT_NEAR(m->vtm, 0.0344813, 1e-7);
    EXPECT_NEAR(m->sJctTempSatCurDensity / 1e-4, 267243.8, 0.5);
    EXPECT_NEAR(m->sUnitAreaTempJctCap, 1.1 * 5e-4, 1e-12);
    EXPECT_NEAR(m->phiBS, 0.9, 1e-12);
    EXPECT_NEAR(m->vcrit, 0.730268, 1e-6);
    ASSERT_NE(here->sizeParams, nullptr);
    EXPECT_NEAR(here->sizeParams->u0temp / 0.067, 0.649641, 1e-6);
    EXPECT_NEAR(here->u0temp / 0.067, 0.649641, 1e-6); // no stress: the record's
}

// At tnom: phi = vtm0 ln(ndep / ni) + 0.4 with ni = 1.45e10 and ndep 1.7e17:
// 0.0258642 x ln(1.17241e7) + 0.4 = 0.820996 V. The 4.5 litl has no
// epsrox factor: sqrt(3 xj toxe) = sqrt(3 x 1.5e-7 x 3e-9) = 3.67423e-8 m.
// Instances of equal l, w and nf share a record; another nf makes another.
TEST(Bsim4v5Temp, SizeRecordsAndTheirValues)
{
    DeckRun run(deckWith("", "m1 d g 0 0 nm w=10u l=1u\nm2 d g 0 0 nm w=10u l=1u\nm3 d g 0 0 nm w=10u l=1u nf=2\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    BSIM4v5instance* m1 = v5(run, "m1");
    BSIM4v5instance* m2 = v5(run, "m2");
    BSIM4v5instance* m3 = v5(run, "m3");
    ASSERT_NE(m1->sizeParams, nullptr);
    EXPECT_EQ(m1->sizeParams, m2->sizeParams);
    EXPECT_NE(m1->sizeParams, m3->sizeParams);
    EXPECT_NEAR(m1->sizeParams->phi, 0.820996, 1e-6);
    EXPECT_NEAR(m1->sizeParams->litl, 3.67423e-8, 1e-13);
    EXPECT_DOUBLE_EQ(m3->sizeParams->nf, 2);
    int records = 0;
    for (const BSIM4v5sizeParams* s = modelOf(m1)->sizeParamsList; s; s = s->next)
        records++;
    EXPECT_EQ(records, 2);
}

// lint 0.5u on a 1u channel: leff = 1u - 2 x 0.5u = 0, the first size
// error, and the pass fails with 7.
TEST(Bsim4v5Temp, EffectiveLengthNotPositive)
{
    DeckRun run(deckWith("lint=0.5u", "m1 d g 0 0 nm w=10u l=1u\n"));
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.run(), ERR_OK);
    EXPECT_NE(run.messages().find("BSIM4v5: mosfet m1, model nm: Effective channel length <= 0"), std::string::npos)
        << run.messages();
}

// The 4.5 junction steps: ps given as 0 is taken less weffCJ nf (permod 1)
// with no clamp, pseff = 0 - 1e-5 = -1e-5; with no positive area or
// perimeter the saturation current is 1e-14, so the forward limit is
// still made: vjsmFwd = vtm njs ln(1 + ijthsfwd / 1e-14)
// = 0.0258642 x ln(1 + 1e13) = 0.0258642 x 29.933606 = 0.774208 V, and
// ivjsmFwd = 1e-14 exp(vjsmFwd / vtm) = 1e-14 (1 + 1e13) = 0.1 A.
TEST(Bsim4v5Temp, JunctionLimitsWithoutArea)
{
    DeckRun run(deckWith("", "m1 d g 0 0 nm w=10u l=1u as=0 ps=0\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    BSIM4v5instance* here = v5(run, "m1");
    ASSERT_NE(here, nullptr);
    EXPECT_NEAR(here->pseff, -1e-5, 1e-18);
    EXPECT_DOUBLE_EQ(here->aseff, 0.0);
    EXPECT_NEAR(here->vjsmFwd, 0.774208, 1e-6);
    EXPECT_NEAR(here->ivjsmFwd, 0.1, 1e-12);
}

// The 4.5 check ends with the well-proximity distances: a negative sca is
// set to 0 with its warning (paramchk 1), whatever wpemod says.
TEST(Bsim4v5Temp, CheckRepairsNegativeWellDistances)
{
    DeckRun run(deckWith("", "m1 d g 0 0 nm w=10u l=1u sca=-1 sc=-2\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    BSIM4v5instance* here = v5(run, "m1");
    ASSERT_NE(here, nullptr);
    EXPECT_DOUBLE_EQ(here->sca, 0.0);
    EXPECT_DOUBLE_EQ(here->sc, 0.0);
    EXPECT_NE(run.out.find("Warning: SCA = -1 is negative. Set to 0.0.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Warning: SC = -2 is negative. Set to 0.0.\n"), std::string::npos) << run.out;
}

// The 4.5 forms of the size record and the well proximity:
//   one gate-edge tunnelling factor, aechvbEdge = A weff dlcig toxRatioEdge
//   with A = 4.97232e-7 (nmos), weff 1e-5, dlcig 1e-8 and toxRatioEdge =
//   (toxref / toxe)^ntox / toxe^2 = 1 / 9e-18 = 1.11111e17: 5.52480e-3;
//   with wpemod 1 and only sc = 1e-6 given: T1 = sc + w = 1.1e-5 and
//   sca = scref^2 / (sc T1) = 1e-12 / 1.1e-11 = 0.0909091; without any of
//   the four the 4.5 kind says nothing (4.6 warns "No WPE").
TEST(Bsim4v5Temp, EdgeFactorAndWellProximity)
{
    DeckRun run(deckWith("dlcig=1e-8 wpemod=1", "m1 d g 0 0 nm w=10u l=1u sc=1u\nm2 d g 0 0 nm w=10u l=2u\n"));
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    BSIM4v5instance* m1 = v5(run, "m1");
    ASSERT_NE(m1, nullptr);
    ASSERT_NE(m1->sizeParams, nullptr);
    EXPECT_NEAR(m1->sizeParams->aechvbEdge, 5.52480e-3, 1e-8);
    EXPECT_NEAR(m1->sca, 0.0909091, 1e-7);
    EXPECT_EQ(run.out.find("No WPE"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("No WPE"), std::string::npos) << run.err;
}

} // namespace
