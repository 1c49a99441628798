// The BSIM4v6 temperature pass on built circuits (a deck without
// analyses: the setup and the temperature pass run, nothing is
// evaluated): the long-channel threshold from the size record, the
// temperature laws of mobility, junction capacitance, current and
// potential, the size records' sharing and their errors, the stress and
// layout values of an instance.
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

BSIM4v6instance* bsim4(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM4v6instance*>(run.instance(name));
}

BSIM4v6model* modelOf(const BSIM4v6instance* here)
{
    return reinterpret_cast<BSIM4v6model*>(here->header.model);
}

std::string deckWith(const std::string& model, const std::string& instance, const std::string& extra = "")
{
    return "bsim4v6\nvd d 0 0.05\nvg g 0 1\nm1 d g 0 0 nch " + instance + "\n.model nch nmos level=54 version=4.6.5 "
        + model + "\n" + extra + ".end\n";
}

// The threshold of a long, wide channel with every short-channel,
// narrow-width, DIBL and lateral-doping term switched off, as the
// evaluation forms it from the pass's values:
//   Vbseff: T0 = vbs - vbsc - 0.001, T1 = sqrt(T0^2 - 0.004 vbsc),
//           v = vbsc + (T0 + T1) / 2 (T0 >= 0); then with T9 = 0.95 phi,
//           T0 = T9 - v - 0.001, T1 = sqrt(T0^2 + 0.004 T9), v = T9 - (T0 + T1) / 2;
//   Vth = vth0 + k1ox sqrt(phi - Vbseff) - k1 sqrt(phi) - k2ox Vbseff
//         + (kt1 + kt1l / leff + kt2 Vbseff) (T / Tnom - 1).
double threshold(const BSIM4v6instance* here, double vbs, double temp)
{
    const BSIM4v6sizeParams* s = here->sizeParams;
    const BSIM4v6model* m = modelOf(here);
    double t0 = vbs - here->vbsc - 0.001;
    double t1 = std::sqrt(t0 * t0 - 0.004 * here->vbsc);
    double vbseff = here->vbsc + 0.5 * (t0 + t1);
    const double t9 = 0.95 * s->phi;
    t0 = t9 - vbseff - 0.001;
    t1 = std::sqrt(t0 * t0 + 0.004 * t9);
    vbseff = t9 - 0.5 * (t0 + t1);
    return here->vth0 + s->k1ox * std::sqrt(s->phi - vbseff) - s->k1 * s->sqrtPhi - here->k2ox * vbseff
        + (s->kt1 + s->kt1l / s->leff + s->kt2 * vbseff) * (temp / m->tnom - 1.0);
}

const std::string thresholdCard = "vth0=0.7 k1=0.5 k2=0 k3=0 lpe0=0 dvt0=0 dvt0w=0 eta0=0 etab=0";

// At Tnom 300.15 K: vtm0 = 8.617087e-5 x 300.15 = 0.0258642 V,
// Eg0 = 1.16 - 7.02e-4 x 300.15^2 / 1408.15 = 1.115088 eV, ni = 1.4500e10,
// phi = vtm0 ln(1.7e17 / ni) + 0.4 = 0.420996 + 0.4 = 0.820996 V. k2 = 0
// gives vbsc = -30 (vbm -3 is above it); toxm = toxe makes k1ox = k1.
//   vbs 0:    Vbseff = 0,          Vth = 0.700000
//   vbs -1:   Vbseff = -0.999404,  Vth = 0.7 + 0.5 (1.349222 - 0.906089) = 0.921567
//   vbs +0.3: Vbseff = 0.299367,   Vth = 0.7 + 0.5 (0.722238 - 0.906089) = 0.608075
// delvto 0.1 moves vth0 to 0.8; at 127 degrees the kt1 term adds
// -0.11 (400.15 / 300.15 - 1) = -0.036648: 0.663352. vth0 is given: a
// vth0 left to its default counts as not given, and the pass then forms
// it from vfb -1: -1 + phi + k1 sqrt(phi) = 0.274044.
TEST(Bsim4v6Temperature, LongChannelThreshold)
{
    // One run at a time: each owns the device list while it lives.
    double vfb = 0.0;
    {
        DeckRun run(deckWith(thresholdCard, "l=100u w=100u"));
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const BSIM4v6instance* here = bsim4(run, "m1");
        const BSIM4v6sizeParams* s = here->sizeParams;
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(modelOf(here)->vtm0, 0.0258642, 1e-7);
        EXPECT_NEAR(s->phi, 0.820996, 1e-6);
        EXPECT_EQ(here->vbsc, -30.0);
        EXPECT_EQ(s->k1ox, 0.5);
        EXPECT_EQ(here->k2ox, 0.0);
        EXPECT_NEAR(threshold(here, 0.0, 300.15), 0.700000, 1e-5);
        EXPECT_NEAR(threshold(here, -1.0, 300.15), 0.921567, 1e-5);
        EXPECT_NEAR(threshold(here, 0.3, 300.15), 0.608075, 1e-5);
        EXPECT_NEAR(threshold(here, 0.0, 400.15), 0.663352, 1e-5);
        vfb = here->vfb;
    }
    {
        DeckRun shifted(deckWith(thresholdCard, "l=100u w=100u delvto=0.1"));
        ASSERT_EQ(shifted.run(), ERR_OK);
        const BSIM4v6instance* moved = bsim4(shifted, "m1");
        EXPECT_NEAR(threshold(moved, 0.0, 300.15), 0.800000, 1e-5);
        // vfb moves with it: T3 = vth0 - vfb - phi is unchanged.
        EXPECT_NEAR(moved->vfb - vfb, 0.1, 1e-12);
    }
    std::string card = thresholdCard;
    DeckRun fromFlatBand(deckWith(card.erase(0, 9), "l=100u w=100u"));
    ASSERT_EQ(fromFlatBand.run(), ERR_OK);
    EXPECT_NEAR(bsim4(fromFlatBand, "m1")->vth0, -1.0 + 0.820996 + 0.5 * std::sqrt(0.820996), 1e-6);
}

// tnom 27, .temp 127 (T / Tnom = 400.15 / 300.15 = 1.333167):
//   u0temp / u0 = 1.333167^-1.5 = 0.649641 (ute -1.5, up 0);
//   cjs (1 + tcj 100) = 1.1 cjs;
//   Eg: 1.115088 -> 1.085469 eV, vtm: 0.0258642 -> 0.0344813 V,
//   jss factor exp(1.115088 / 0.0258642 - 1.085469 / 0.0344813 + 3 ln 1.333167)
//   = exp(12.49590) = 267243.8 (xtis 3, njs 1);
//   phiBS = pbs - tpb 100 = 1 - 0.1 = 0.9;
//   vcrit = vt0 ln(vt0 / (sqrt 2 1e-14)) = 0.730268 V at vt0 = 0.0258642.
TEST(Bsim4v6Temperature, TemperatureLaws)
{
    {
        DeckRun run(deckWith("tnom=27 tcj=1e-3 tpb=1e-3 jss=1e-4", "l=1u w=10u", ".options temp=127\n"));
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const BSIM4v6instance* here = bsim4(run, "m1");
        const BSIM4v6model* m = modelOf(here);
        const BSIM4v6sizeParams* s = here->sizeParams;
        EXPECT_NEAR(s->u0temp / s->u0, 0.649641, 1e-6);
        EXPECT_NEAR(m->sUnitAreaTempJctCap / m->cjs, 1.1, 1e-12);
        EXPECT_NEAR(m->vtm, 0.0344813, 1e-7);
        EXPECT_NEAR(m->sJctTempSatCurDensity / (1e-4 * 267243.8), 1.0, 2e-6);
        EXPECT_NEAR(m->phiBS, 0.9, 1e-12);
        EXPECT_NEAR(m->phiBSWS, 1.0, 1e-12); // tpbsw 0
        EXPECT_NEAR(m->vcrit, 0.730268, 1e-6);
        EXPECT_NEAR(m->eg0, 1.115088, 1e-6);
    }
    // At Tnom the densities are the card's exactly.
    DeckRun nominal(deckWith("jss=1e-4 jsws=2e-10", "l=1u w=10u"));
    ASSERT_EQ(nominal.run(), ERR_OK);
    const BSIM4v6model* n = modelOf(bsim4(nominal, "m1"));
    EXPECT_EQ(n->sJctTempSatCurDensity, 1e-4);
    EXPECT_EQ(n->sJctSidewallTempSatCurDensity, 2e-10);
    EXPECT_EQ(n->dJctTempSatCurDensity, 1e-4); // jsd follows jss
}

// The clamps: tcj 100 = -1 gives 0 silently, below -1 the texts for the
// positive cjs and cjd; ijthsfwd 0 prints its reset with the value 0.
TEST(Bsim4v6Temperature, CapacitanceClampAndResets)
{
    {
        DeckRun run(deckWith("tcj=-0.01 ijthsfwd=0", "l=1u w=10u", ".options temp=127\n"));
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const BSIM4v6model* m = modelOf(bsim4(run, "m1"));
        EXPECT_NEAR(m->sUnitAreaTempJctCap, 0.0, 1e-18);
        EXPECT_EQ(run.err.find("cjs to be negative"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Ijthsfwd reset to 0.\n"), std::string::npos) << run.err;
        EXPECT_EQ(m->ijthsfwd, 0.0);
    }
    DeckRun below(deckWith("tcj=-0.02", "l=1u w=10u", ".options temp=127\n"));
    ASSERT_EQ(below.run(), ERR_OK);
    EXPECT_EQ(modelOf(bsim4(below, "m1"))->sUnitAreaTempJctCap, 0.0);
    EXPECT_NE(below.err.find("Temperature effect has caused cjs to be negative. Cjs is clamped to zero.\n"),
        std::string::npos);
    EXPECT_NE(below.err.find("Temperature effect has caused cjd to be negative. Cjd is clamped to zero.\n"),
        std::string::npos);
}

// Equal (l, w, nf) share a record; nf differing makes another. A u0 above
// 1 is read in cm^2/Vs. The binning with binunit 1 scales by 1e-6: lvth0
// 0.1 at leff 1e-6 adds 0.1 x 1e-6 / 1e-6 = 0.1.
TEST(Bsim4v6Temperature, SizeRecordsSharedAndBinned)
{
    DeckRun run(
        "sizes\nvd d 0 0.05\nm1 d d 0 0 nch l=1u w=10u\nm2 d d 0 0 nch l=1u w=10u\n"
        "m3 d d 0 0 nch l=1u w=10u nf=2\n.model nch nmos level=54 version=4.6.5 u0=500 vth0=0.7 lvth0=0.1\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const BSIM4v6instance* m1 = bsim4(run, "m1");
    const BSIM4v6instance* m3 = bsim4(run, "m3");
    EXPECT_EQ(m1->sizeParams, bsim4(run, "m2")->sizeParams);
    EXPECT_NE(m1->sizeParams, m3->sizeParams);
    int records = 0;
    for (const BSIM4v6sizeParams* s = modelOf(m1)->sizeParamsList; s; s = s->next)
        records++;
    EXPECT_EQ(records, 2);
    EXPECT_NEAR(m1->sizeParams->u0, 0.05, 1e-15);
    EXPECT_NEAR(m1->sizeParams->vth0, 0.8, 1e-12);
    // nf 2 halves the finger width: weff 5e-6 against 1e-5.
    EXPECT_NEAR(m3->sizeParams->weff, 5e-6, 1e-18);
    EXPECT_NEAR(m1->sizeParams->weff, 1e-5, 1e-18);
}

// Columns: instance card, the text of the first effective size that is
// not positive.
struct SizeErrorCase {
    const char* card;
    const char* text;
};

class Bsim4v6SizeErrors : public ::testing::TestWithParam<SizeErrorCase> { };

TEST_P(Bsim4v6SizeErrors, ReportedWithTheNamesAndPassFails)
{
    DeckRun run(deckWith(GetParam().card, "l=1u w=1u"));
    EXPECT_EQ(run.run(), ERR_NO_PARAM);
    EXPECT_NE(run.messages().find(GetParam().text), std::string::npos) << run.messages();
}

// lint 0.6u: leff = 1u - 1.2u; dlc 0.6u only: leffCV; dwc 0.6u: weffCV
// (and weffCJ would follow, but the C-V width comes first); dwj 0.6u only:
// the junction width.
INSTANTIATE_TEST_SUITE_P(Bsim4v6, Bsim4v6SizeErrors,
    ::testing::Values(SizeErrorCase { "lint=0.6u", "BSIM4v6: mosfet m1, model nch: Effective channel length <= 0" },
        SizeErrorCase { "wint=0.6u", "BSIM4v6: mosfet m1, model nch: Effective channel width <= 0" },
        SizeErrorCase { "dlc=0.6u", "BSIM4v6: mosfet m1, model nch: Effective channel length for C-V <= 0" },
        SizeErrorCase { "dwc=0.6u", "BSIM4v6: mosfet m1, model nch: Effective channel width for C-V <= 0" },
        SizeErrorCase { "dwj=0.6u", "BSIM4v6: mosfet m1, model nch: Effective channel width for S/D junctions <= 0" }));

// The stress sums over the fingers: nf 2, sa = sb = 1u, sd 0.5u,
// l 1u: Inv_sa = (1 / (1.5u) + 1 / (3u)) / 2 = 5e5, likewise Inv_sb; with
// saref = sbref = 1u the reference is 2 / 1.5u = 1.333333e6. kvth0 1e-7
// and kvth0Geom sqrt(1 + 1e-9): vth0 moves by 1e-7 (1e6 - 1.333333e6)
// = -0.0333333.
TEST(Bsim4v6Temperature, LayoutStressOverTheFingers)
{
    {
        DeckRun run(deckWith("kvth0=1e-7 saref=1u sbref=1u", "l=1u w=10u nf=2 sa=1u sb=1u sd=0.5u"));
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const BSIM4v6instance* here = bsim4(run, "m1");
        EXPECT_NEAR(here->sizeParams->invOdRef, 1.333333e6, 1.0);
        EXPECT_NEAR(here->vth0 - here->sizeParams->vth0, -0.0333333, 1e-7);
    }
    // sb 0: no correction at all.
    DeckRun none(deckWith("kvth0=1e-7", "l=1u w=10u sa=1u"));
    ASSERT_EQ(none.run(), ERR_OK);
    EXPECT_EQ(bsim4(none, "m1")->vth0, bsim4(none, "m1")->sizeParams->vth0);
}

// rsh 10, nrs 2 given: a source node and 1 / 20 ohm; nrd not given with
// rgeomod 0: no drain node, no conductance. Perimeters and areas follow
// the layout of one finger with geomod 0: pd = ps = 2 (weffCJ + dmcg) +
// ... here with dmcg = dmci = 0 the strip widths give as = ad = 0.
TEST(Bsim4v6Temperature, SeriesConductances)
{
    DeckRun run(deckWith("rsh=10", "l=1u w=10u nrs=2"));
    ASSERT_EQ(run.run(), ERR_OK) << run.err;
    const BSIM4v6instance* here = bsim4(run, "m1");
    EXPECT_NE(here->sNodePrime, here->header.terminalNodes[2]);
    EXPECT_EQ(here->dNodePrime, here->header.terminalNodes[0]);
    EXPECT_NEAR(here->sourceConductance, 0.05, 1e-15);
    EXPECT_EQ(here->drainConductance, 0.0);
    EXPECT_EQ(here->aseff, 0.0);
}

// A finger count of 0 makes no division by it: the sizes stay finite and
// the check rejects the instance, the pass failing with its text.
TEST(Bsim4v6Temperature, NoFingersRejectedByTheCheck)
{
    DeckRun run(deckWith("", "l=1u w=10u nf=0"));
    EXPECT_EQ(run.run(), ERR_NO_PARAM);
    const BSIM4v6sizeParams* s = bsim4(run, "m1")->sizeParams;
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(std::isfinite(s->weff) && std::isfinite(s->rds0) && std::isfinite(s->rd0));
    EXPECT_NE(run.out.find("Fatal: Number of finger = 0 is smaller than one.\n"), std::string::npos) << run.out;
    EXPECT_NE(run.messages().find("Fatal error(s) detected during BSIM4.6.4 parameter checking for m1 in model nch"),
        std::string::npos)
        << run.messages();
}

} // namespace
