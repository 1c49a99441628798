// BSIM3v32 temperature pass on built circuits (decks without analyses:
// setup and the temperature pass run, nothing is evaluated): the long-
// channel threshold constants by hand, the junction-current law at 77
// degrees, the junction capacitances at T over repeated passes, the size
// records and the instance values each instance takes from its own, the
// acm geometry and series resistances, and the fatal effective sizes.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

BSIM3v32instance* bsim3v32(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM3v32instance*>(run.instance(name));
}

BSIM3v32model* modelOf(const BSIM3v32instance* here)
{
    return reinterpret_cast<BSIM3v32model*>(here->head.header.model);
}

// A card without a version is the 3.3 kind's: 3.2.4 unless one is given.
std::string deckWith(const std::string& model, const std::string& instance, const std::string& extra = "")
{
    const std::string version = model.find("version=") == std::string::npos ? "version=3.2.4 " : "";
    return "bsim3v32\nvd d 0 0.1\nvg g 0 1.5\nm1 d g 0 0 nm " + instance + "\n.model nm nmos level=49 " + version
        + model + "\n" + extra + ".end\n";
}

// The long-channel threshold of the load from a size record and the
// instance's vth0 (tox = toxm, k3 = dvt0 = dvt0w = nlx = eta0 = 0, so the
// short-channel, narrow-width and DIBL terms vanish):
//   Vbseff = vbsc + (T0 + sqrt(T0^2 - 4 delta vbsc)) / 2, T0 = vbs - vbsc - delta,
//   Vth = vth0 + k1ox sqrt(phi - Vbseff) - k1 sqrt(phi) - k2ox Vbseff.
double longChannelVth(const BSIM3v32instance* here, double vbs)
{
    const BSIM3v32sizeParams* s = here->sizeDependParam;
    const double delta = 0.001;
    const double t0 = vbs - s->vbsc - delta;
    const double vbseff = s->vbsc + 0.5 * (t0 + std::sqrt(t0 * t0 - 4.0 * delta * s->vbsc));
    return here->instanceVth0 + s->k1ox * std::sqrt(s->phi - vbseff) - s->k1 * s->sqrtPhi - s->k2ox * vbseff;
}

// vth0 = 0.7, k1 = 0.5, k2 = 0, nch = 1e17 at Tnom = 300.15 K:
//   Vtm0 = 8.617087e-5 x 300.15 = 0.025864187 V, ni = 1.4500003e10 cm^-3,
//   phi = 2 Vtm0 ln(1e17 / ni) = 0.8145425 V;
// k2 = 0 gives vbsc = -30, Vbseff(-1) = -0.9999655 and
//   Vth(0) = 0.700000, Vth(-1) = 0.7 + 0.5 (sqrt(1.8145080) - sqrt(0.8145425)) = 0.922258;
// delvto = 0.1 on the instance moves vth0 to 0.800000. The same for every
// version of the kind.
TEST(Bsim3v32Temperature, LongChannelThreshold)
{
    const std::string card = "vth0=0.7 k1=0.5 k2=0 k3=0 nlx=0 dvt0=0 dvt0w=0 eta0=0 etab=0 tox=1e-8 nch=1e17";
    for (const char* version : { "3.2", "3.2.2", "3.2.3", "3.2.4" }) {
        DeckRun run(deckWith(card + " version=" + version, "w=100u l=100u"));
        ASSERT_EQ(run.run(), ERR_OK) << version << run.err;
        const BSIM3v32instance* here = bsim3v32(run, "m1");
        const BSIM3v32sizeParams* s = here->sizeDependParam;
        ASSERT_NE(s, nullptr) << version;
        EXPECT_NEAR(s->phi, 0.8145425, 1e-6) << version;
        EXPECT_EQ(s->vbsc, -30.0) << version;
        EXPECT_NEAR(longChannelVth(here, 0.0), 0.700000, 2e-6) << version;
        EXPECT_NEAR(longChannelVth(here, -1.0), 0.922258, 2e-6) << version;
    }
    DeckRun shifted(deckWith(card, "w=100u l=100u delvto=0.1"));
    ASSERT_EQ(shifted.run(), ERR_OK);
    const BSIM3v32instance* here = bsim3v32(shifted, "m1");
    EXPECT_NEAR(longChannelVth(here, 0.0), 0.800000, 2e-6);
    // The flat band moves with it: vfb = vth0 - phi - k1 sqrt(phi) for an
    // n-channel card, so instanceVfb - vfb = delvto.
    EXPECT_NEAR(here->instanceVfb - here->sizeDependParam->vfb, 0.1, 1e-15);
}

// Junction saturation current density at 77 degrees Celsius, Tnom 27:
//   Eg(350.15) = 1.16 - 7.02e-4 x 350.15^2 / 1458.15 = 1.1009740,
//   T0 = Eg0 / Vtm0 - Eg / vtm + 3 ln(350.15 / 300.15)
//      = 43.113256 - 36.488434 + 0.462231 = 7.087053, e^T0 = 1195.586;
// at 27 degrees js stays as given. The knee solves Is (e^(v / nj vtm) - 1)
// = ijth with Is = as js(T); codes 322 on also keep Is e^(v / nj vtm),
// which is then ijth + Is; code 32 leaves that current at 0.
TEST(Bsim3v32Temperature, JunctionCurrentLaw)
{
    {
        DeckRun nominal(deckWith("js=1e-4", "w=10u l=1u as=1e-10 ad=1e-10"));
        ASSERT_EQ(nominal.run(), ERR_OK);
        EXPECT_EQ(modelOf(bsim3v32(nominal, "m1"))->jsAtTemp, 1e-4);
    }
    struct KneeCase {
        const char* version;
        bool current;
    };
    for (const KneeCase c : { KneeCase { "3.2.4", true }, KneeCase { "3.2.2", true }, KneeCase { "3.2", false } }) {
        DeckRun hot(deckWith(
            std::string("js=1e-4 version=") + c.version, "w=10u l=1u as=1e-10 ad=1e-10", ".options temp=77\n"));
        ASSERT_EQ(hot.run(), ERR_OK) << c.version;
        const BSIM3v32instance* here = bsim3v32(hot, "m1");
        const BSIM3v32model* m = modelOf(here);
        EXPECT_NEAR(m->jsAtTemp / 1e-4 / 1195.586, 1.0, 1e-5) << c.version;
        EXPECT_NEAR(m->vtm, 8.617087e-5 * 350.15, 1e-15) << c.version;
        const double is = 1e-10 * m->jsAtTemp;
        EXPECT_NEAR(is * (std::exp(here->vjsm / m->vtm) - 1.0), 0.1, 1e-12) << c.version;
        EXPECT_EQ(here->vjdm, here->vjsm) << c.version;
        if (c.current)
            EXPECT_NEAR(here->IsEvjsm, 0.1 + is, 1e-12) << c.version;
        else
            EXPECT_EQ(here->IsEvjsm, 0.0) << c.version;
    }
}

// tcj = tcjsw = tcjswg = 0.001 at 77 degrees (50 K above Tnom): each
// capacitance at T is its card value times 1 + 0.001 x 50 = 1.05, on the
// first pass and on every later one, for the older codes as for 3.2.4;
// the card's values stay as given.
TEST(Bsim3v32Temperature, JunctionCapacitancesFromTheCardOnEveryPass)
{
    for (const char* version : { "3.2.2", "3.2", "3.2.4" }) {
        DeckRun run(deckWith(
            std::string("version=") + version + " cj=1e-3 cjsw=2e-10 cjswg=3e-10 tcj=0.001 tcjsw=0.001 tcjswg=0.001",
            "w=10u l=1u", ".options temp=77\n"));
        for (int pass = 0; pass < 3; pass++) {
            ASSERT_EQ(run.run(), ERR_OK) << version;
            const BSIM3v32model* m = modelOf(bsim3v32(run, "m1"));
            EXPECT_NEAR(m->cjAtTemp, 1.05e-3, 1e-18) << version << " pass " << pass;
            EXPECT_NEAR(m->cjswAtTemp, 2.1e-10, 1e-24) << version << " pass " << pass;
            EXPECT_NEAR(m->cjswgAtTemp, 3.15e-10, 1e-24) << version << " pass " << pass;
            EXPECT_EQ(m->cj, 1e-3) << version;
            EXPECT_EQ(m->cjsw, 2e-10) << version;
        }
    }
}

// tcj = -0.01 at 177 degrees: 1 - 0.01 x 150 = -0.5 < 0, so cj at T is
// clamped to 0 with its message, and the card's cj keeps its value.
TEST(Bsim3v32Temperature, NegativeCapacitanceClamp)
{
    DeckRun run(deckWith("version=3.2.2 cj=1e-3 tcj=-0.01", "w=10u l=1u", ".options temp=177\n"));
    ASSERT_EQ(run.run(), ERR_OK);
    const BSIM3v32model* m = modelOf(bsim3v32(run, "m1"));
    EXPECT_EQ(m->cjAtTemp, 0.0);
    EXPECT_EQ(m->cj, 1e-3);
    EXPECT_NE(
        run.err.find("Temperature effect has caused cj to be negative. Cj is clamped to zero.\n"), std::string::npos)
        << run.err;
}

int recordCount(const BSIM3v32model* model)
{
    int count = 0;
    for (const BSIM3v32sizeParams* s = model->sizeParamList; s; s = s->next)
        count++;
    return count;
}

// Sizes A, B, A under code 322 with lvth0 = 0.1 and lu0 = 0.01 (binunit 1,
// leff = l): vth0 = 0.7 + 0.1 x 1e-6 / l is 0.8 for A (l = 1u) and 0.75 for
// B (l = 2u). The third instance finds A's record and takes A's values,
// not those of B, the record made last.
TEST(Bsim3v32Temperature, InstanceValuesFromItsOwnRecord)
{
    DeckRun run("sizes\nvd d 0 1\nm1 d d 0 0 nm w=10u l=1u\nm2 d d 0 0 nm w=10u l=2u\n"
                "m3 d d 0 0 nm w=10u l=1u\n.model nm nmos level=49 version=3.2.2 vth0=0.7 lvth0=0.1 lu0=0.01\n"
                ".end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const BSIM3v32instance* a = bsim3v32(run, "m1");
    const BSIM3v32instance* b = bsim3v32(run, "m2");
    const BSIM3v32instance* again = bsim3v32(run, "m3");
    EXPECT_EQ(recordCount(modelOf(a)), 2);
    EXPECT_EQ(again->sizeDependParam, a->sizeDependParam);
    EXPECT_NEAR(a->instanceVth0, 0.8, 1e-12);
    EXPECT_NEAR(b->instanceVth0, 0.75, 1e-12);
    EXPECT_EQ(again->instanceVth0, a->instanceVth0);
    EXPECT_EQ(again->instanceVfbzb, a->instanceVfbzb);
    EXPECT_EQ(again->instanceU0, a->instanceU0);
    EXPECT_NE(again->instanceU0, b->instanceU0);
    EXPECT_EQ(again->vjsm, a->vjsm);
    // A second pass builds the list again, with the same sharing.
    ASSERT_EQ(run.run(), ERR_OK);
    EXPECT_EQ(recordCount(modelOf(a)), 2);
    EXPECT_EQ(again->sizeDependParam, a->sizeDependParam);
    EXPECT_NE(a->sizeDependParam, b->sizeDependParam);
}

// Columns: case, model card, instance card, the drain conductance, the
// source area and perimeter after the pass.
struct GeometryCase {
    const char* name;
    const char* model;
    const char* instance;
    double drainConductance, as, ps;
};

// w = 10u, hdif = 1u, rsh = 10: under acm 1 the source takes
// as = 2 hdif weff = 2e-11 and ps = 4 hdif + 2 weff = 2.4e-5; the drain's
// resistance without nrd is hdif rsh / w = 1 ohm, with nrd = 2 and rd = 5,
// ldif = 1u: rd ldif / w + rsh nrd = 0.5 + 20 = 20.5 ohm; under acm 0 rsh
// times the default single square, 10 ohm.
TEST(Bsim3v32Temperature, AcmGeometryAndSeriesResistance)
{
    const GeometryCase cases[] = {
        { "acm0", "rsh=10", "", 0.1, 0.0, 0.0 },
        { "acm1", "acm=1 rsh=10 hdif=1u", "", 1.0, 2e-11, 2.4e-5 },
        { "acm1_nrd", "acm=1 rsh=10 hdif=1u rd=5 ldif=1u", "nrd=2", 1.0 / 20.5, 2e-11, 2.4e-5 },
        { "acm1_given", "acm=1 rsh=10 hdif=1u", "as=1e-11 ps=3e-5", 1.0, 1e-11, 3e-5 },
    };
    for (const GeometryCase& c : cases) {
        DeckRun run(deckWith(c.model, std::string("w=10u l=1u ") + c.instance));
        ASSERT_EQ(run.run(), ERR_OK) << c.name << run.err;
        const BSIM3v32instance* here = bsim3v32(run, "m1");
        EXPECT_NEAR(here->drainConductance, c.drainConductance, 1e-12) << c.name;
        EXPECT_NEAR(here->as, c.as, 1e-24) << c.name;
        EXPECT_NEAR(here->ps, c.ps, 1e-18) << c.name;
    }
}

// The check's corrections act on the record the pass goes on to use:
// paramchk 1 with a2 = 2 leaves a2 1 and a1 0, paramchk 0 keeps both; a
// negative rdsw leaves no series resistance at T.
TEST(Bsim3v32Temperature, CheckCorrectsTheRecord)
{
    {
        DeckRun run(deckWith("paramchk=1 a2=2 a1=0.1 rdsw=-5", "w=10u l=1u pd=20u ps=20u"));
        ASSERT_EQ(run.run(), ERR_OK);
        const BSIM3v32sizeParams* s = bsim3v32(run, "m1")->sizeDependParam;
        EXPECT_EQ(s->a2, 1.0);
        EXPECT_EQ(s->a1, 0.0);
        EXPECT_EQ(s->rdsw, 0.0);
        EXPECT_EQ(s->rds0, 0.0);
    }
    DeckRun quiet(deckWith("a2=2 a1=0.1", "w=10u l=1u pd=20u ps=20u"));
    ASSERT_EQ(quiet.run(), ERR_OK);
    const BSIM3v32sizeParams* s = bsim3v32(quiet, "m1")->sizeDependParam;
    EXPECT_EQ(s->a2, 2.0);
    EXPECT_EQ(s->a1, 0.1);
}

// xl = -0.5u on l = 1u leaves leff = 0.5u; wint = 5u on w = 10u leaves no
// width: the pass fails with code 7 and the message names the instance,
// then the model.
TEST(Bsim3v32Temperature, EffectiveSizes)
{
    {
        DeckRun run(deckWith("xl=-0.5u", "w=10u l=1u"));
        ASSERT_EQ(run.run(), ERR_OK);
        EXPECT_NEAR(bsim3v32(run, "m1")->sizeDependParam->leff, 0.5e-6, 1e-18);
    }
    DeckRun run(deckWith("wint=5u", "w=10u l=1u"));
    EXPECT_EQ(run.run(), ERR_NO_PARAM);
    EXPECT_NE(run.messages().find("BSIM3v32: mosfet m1, model nm: Effective channel width <= 0"), std::string::npos)
        << run.messages();
}

} // namespace
