// The BSIM4 (4.7) temperature pass on built circuits (a deck without
// analyses: the setup and the temperature pass run, nothing is
// evaluated): the 4.7 additions to the size records and the model pass,
// checked against values worked out by hand.
#include "devices/bsim4/bsim4/bsim4_defs.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

BSIM4instance* bsim4(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM4instance*>(run.instance(name));
}

BSIM4model* modelOf(const BSIM4instance* here)
{
    return reinterpret_cast<BSIM4model*>(here->header.model);
}

std::string deckWith(const std::string& model, const std::string& instance = "l=1u w=10u",
    const std::string& extra = "")
{
    return "bsim4\nvd d 0 0.05\nvg g 0 1\nm1 d g 0 0 nch " + instance + "\n.model nch nmos level=54 version=4.7.0 "
        + model + "\n" + extra + ".end\n";
}

constexpr double EPS0 = 8.85418e-12;

// dvtp2factor = dvtp5 + dvtp2 leff^-dvtp3 with leff = l (no offsets):
//   dvtp3 0:  0.02 + 0.1 = 0.12;
//   dvtp3 1:  0.02 + 1e-7 / 1e-6 = 0.12 as well, the length law at work;
//   dvtp3 0.5 at l = 4u: 0 + 1e-4 / sqrt(4e-6) = 0.05.
TEST(Bsim4Temp, Dvtp2FactorFollowsTheLength)
{
    struct {
        const char* card;
        const char* instance;
        double factor;
    } cases[] = {
        { "dvtp2=0.1 dvtp3=0 dvtp5=0.02", "l=1u w=10u", 0.12 },
        { "dvtp2=1e-7 dvtp3=1 dvtp5=0.02", "l=1u w=10u", 0.12 },
        { "dvtp2=1e-4 dvtp3=0.5", "l=4u w=10u", 0.05 },
        { "", "l=1u w=10u", 0.0 },
    };
    for (const auto& c : cases) {
        DeckRun run(deckWith(c.card, c.instance));
        ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
        EXPECT_NEAR(bsim4(run, "m1")->sizeParams->dvtp2factor, c.factor, 1e-12) << c.card;
    }
}

// At .temp 126.85 (T = 400 K) with tnom 27 (300.15 K), delTemp = 99.85:
//   nfactor = 1 + 0.3 x 99.85 / 300.15 = 1.0998001;
//   eta0 = 0.08 + 0.06 x 99.85 / 300.15 = 0.0999600;
//   voffcv = 0.1 x (1 + 0.002 x 99.85) = 0.119970.
// At T = Tnom nothing moves.
TEST(Bsim4Temp, TnfactorTeta0TvoffcvShiftWithTemperature)
{
    const std::string card = "tnom=27 nfactor=1 tnfactor=0.3 eta0=0.08 teta0=0.06 voffcv=0.1 tvoffcv=0.002";
    {
        // One circuit at a time: the runs share the front end.
        DeckRun hot(deckWith(card, "l=1u w=10u", ".options temp=126.85\n"));
        ASSERT_EQ(hot.run(), ERR_OK) << hot.out << hot.err;
        const BSIM4instance* here = bsim4(hot, "m1");
        EXPECT_NEAR(here->sizeParams->nfactor, 1.0 + 0.3 * 99.85 / 300.15, 1e-9);
        EXPECT_NEAR(here->sizeParams->eta0, 0.08 + 0.06 * 99.85 / 300.15, 1e-9);
        EXPECT_NEAR(here->eta0, 0.08 + 0.06 * 99.85 / 300.15, 1e-9);
        EXPECT_NEAR(here->sizeParams->voffcv, 0.1 * (1.0 + 0.002 * 99.85), 1e-9);
    }
    DeckRun nominal(deckWith(card));
    ASSERT_EQ(nominal.run(), ERR_OK) << nominal.out << nominal.err;
    EXPECT_NEAR(bsim4(nominal, "m1")->sizeParams->nfactor, 1.0, 1e-12);
    EXPECT_NEAR(bsim4(nominal, "m1")->sizeParams->voffcv, 0.1, 1e-12);
}

// mtrlmod 1 with mtrlcompatmod 1: toxp = eot epsrox / 3.9 - dtox, the
// electrical oxide is eot, and coxp uses epsrox:
//   epsrox 7.8 (r = 2), eot 2 nm, dtox 0.2 nm: toxp = 3.8 nm,
//   coxe = 3.9 e0 / 2 nm = 0.0172656 F/m^2, coxp = 7.8 e0 / 3.8 nm = 0.0181743.
// With mtrlcompatmod 0 the toxp of the eot iteration is below eot instead.
TEST(Bsim4Temp, MtrlcompatmodTakesToxpFromEot)
{
    {
        DeckRun compat(deckWith("mtrlmod=1 mtrlcompatmod=1 epsrox=7.8 eot=2n dtox=0.2n"));
        ASSERT_EQ(compat.run(), ERR_OK) << compat.out << compat.err;
        const BSIM4model* m = modelOf(bsim4(compat, "m1"));
        EXPECT_NEAR(m->toxp, 3.8e-9, 1e-20);
        EXPECT_NEAR(m->coxe, 3.9 * EPS0 / 2e-9, 1e-12);
        EXPECT_NEAR(m->coxp, 7.8 * EPS0 / 3.8e-9, 1e-12);
    }
    {
        // eot from a given toxp: (1.5 nm + 0.5 nm) / 1 = 2 nm, and toxm with it.
        DeckRun fromToxp(deckWith("mtrlmod=1 mtrlcompatmod=1 toxp=1.5n dtox=0.5n"));
        ASSERT_EQ(fromToxp.run(), ERR_OK) << fromToxp.out << fromToxp.err;
        const BSIM4model* f = modelOf(bsim4(fromToxp, "m1"));
        EXPECT_NEAR(f->eot, 2e-9, 1e-20);
        EXPECT_NEAR(f->toxm, 2e-9, 1e-20);
        EXPECT_NEAR(f->coxe, 3.9 * EPS0 / 2e-9, 1e-12);
    }
    {
        // All three given and eot r != toxp + dtox: the warning, dtox ignored.
        DeckRun all(deckWith("mtrlmod=1 mtrlcompatmod=1 eot=2n toxp=1n dtox=0.5n"));
        ASSERT_EQ(all.run(), ERR_OK) << all.out << all.err;
        EXPECT_NE(all.out.find("Warning: eot, toxp and dtox all given and eot * EPSROX / 3.9 != toxp + dtox; dtox "
                               "ignored.\n"),
            std::string::npos)
            << all.out;
        EXPECT_NEAR(modelOf(bsim4(all, "m1"))->toxp, 1e-9, 1e-20);
    }
    DeckRun iterated(deckWith("mtrlmod=1 mtrlcompatmod=0 eot=2n"));
    ASSERT_EQ(iterated.run(), ERR_OK) << iterated.out << iterated.err;
    const double toxp = modelOf(bsim4(iterated, "m1"))->toxp;
    EXPECT_LT(toxp, 2e-9);
    EXPECT_GT(toxp, 0.5e-9);
}

} // namespace
