// The BSIM4 (4.7) evaluation on built circuits run in process (the
// program's analyses on the kind's load): the threshold and current hand
// limits, the 4.7 additions by hand, and the 4.6 equations it shares,
// compared with a BSIM4v6 transistor of the same card at the same bias.
//
// Card LC: every short-channel, body, mobility and saturation effect off,
// l = w = 100u, so Vth = vth0 = 0.7, Abulk = 1, Coxeff = coxe = 3.9 eps0 /
// 3 nm = 0.011510434 F/m2, n = 1 and Id = u0 coxe (W/L) Vgsteff (1 -
// Vdseff / (2 (Vgsteff + 2 vt))) Vdseff, Vdseff = min(Vds, Vdsat): at vgs
// = vds = 1.2, 1.06364e-4 A.
// Card HC: Vth = vth0 + k1 (sqrt(phi - Vbseff) - sqrt(phi)) with phi =
// vtm0 ln(1.7e17 / ni) + 0.4 = 0.820996: 0.700000 at vbs = 0, 0.921567 at
// vbs = -1 (Vbseff = -0.999404).
#include "devices/bsim4/bsim4/bsim4_defs.h"
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"

#include "circuit/deck_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::string nch = "nmos level=54 version=4.7.0 vth0=0.7 u0=0.067 eu=1.67";
const std::string longChannel = " k1=0 k2=0 k3=0 ua=0 ub=0 uc=0 ud=0 rdsw=0 vsat=1e9 ados=0 delta=0 pdiblc2=0"
                                " nfactor=0 cdsc=0 cit=0";
const std::string highBody = " k1=0.5 k2=0 k3=0 lpe0=0 dvt0=0 dvt0w=0 eta0=0 etab=0";

std::string oneTransistor(const std::string& card, double vds, double vgs, double vbs,
    const std::string& size = "l=100u w=100u")
{
    return "one transistor\nvd d 0 " + std::to_string(vds) + "\nvg g 0 " + std::to_string(vgs) + "\nvb b 0 "
        + std::to_string(vbs) + "\nm1 d g 0 b m " + size + "\n.model m " + card + "\n.op\n.end\n";
}

// The operating point of m1 after the deck's analyses.
BSIM4instance operatingPoint(const std::string& deck)
{
    DeckRun run(deck);
    EXPECT_EQ(run.run(), ERR_OK) << run.out << run.err;
    const auto* here = reinterpret_cast<const BSIM4instance*>(run.instance("m1"));
    return here ? *here : BSIM4instance {};
}

TEST(Bsim4Eval, HandLimitsOfTheThresholdAndTheLongChannelCurrent)
{
    EXPECT_NEAR(operatingPoint(oneTransistor(nch + highBody, 0.05, 1.0, 0.0)).vth, 0.700000, 1e-5);
    EXPECT_NEAR(operatingPoint(oneTransistor(nch + highBody, 0.05, 1.0, -1.0)).vth, 0.921567, 1e-5);
    const double id = operatingPoint(oneTransistor(nch + longChannel, 1.2, 1.2, 0.0)).id;
    EXPECT_NEAR(id, 1.06364e-4, 2e-3 * 1.06364e-4);
}

// dvtp4 1e-3 with dvtp2 0.1, dvtp3 0, dvtp5 0: dvtp2factor = 0.1 and the
// threshold falls by 0.1 tanh(1e-3 Vds) = 0.1 tanh(1e-3) = 9.99999667e-5 V
// at vds = 1 (card HC: no DIBL, so nothing else moves with vds).
TEST(Bsim4Eval, SecondDrainInducedShiftLowersTheThreshold)
{
    const double plain = operatingPoint(oneTransistor(nch + highBody, 1.0, 1.0, 0.0)).vth;
    const double shifted
        = operatingPoint(oneTransistor(nch + highBody + " dvtp4=1e-3 dvtp2=0.1 dvtp3=0 dvtp5=0", 1.0, 1.0, 0.0)).vth;
    EXPECT_NEAR(plain - shifted, 0.1 * std::tanh(1e-3), 1e-7);
    // dvtp2 without dvtp4: no shift.
    const double noDrainFactor = operatingPoint(oneTransistor(nch + highBody + " dvtp2=0.1", 1.0, 1.0, 0.0)).vth;
    EXPECT_NEAR(noDrainFactor, plain, 1e-12);
}

// GIDL at vgs = -1, vds = 1.2, vbs = 0 (vbd = -1.2), agidl 1e-6: the
// gidlmod 0 current carries the cube-law body factor T5 / (cgidl + T5),
// T5 = -vbd^3 = 1.728; the gidlmod 1 form with rgidl 1, kgidl 0 does not,
// so the ratio new / old = (0.5 + 1.728) / 1.728 = 1.289352. With kgidl
// 0.5 (fgidl 0) the body factor exp(0.5 / vbd) = exp(-0.416667) =
// 0.659241 multiplies the kgidl 0 current.
TEST(Bsim4Eval, GidlmodSelectsTheNewGidlForm)
{
    const std::string card = nch + " agidl=1e-6 bgidl=2.3e9 cgidl=0.5 egidl=0.8";
    const BSIM4instance old = operatingPoint(oneTransistor(card, 1.2, -1.0, 0.0, "l=1u w=10u"));
    const BSIM4instance fresh = operatingPoint(oneTransistor(card + " gidlmod=1", 1.2, -1.0, 0.0, "l=1u w=10u"));
    const BSIM4instance body
        = operatingPoint(oneTransistor(card + " gidlmod=1 kgidl=0.5 fgidl=0", 1.2, -1.0, 0.0, "l=1u w=10u"));
    ASSERT_GT(old.igidl, 0.0);
    EXPECT_NEAR(fresh.igidl / old.igidl, (0.5 + 1.728) / 1.728, 1e-9);
    EXPECT_NEAR(body.igidl / fresh.igidl, std::exp(0.5 / -1.2), 1e-9);
    // Hand value of the gidlmod 1 current: agidl weffCJ T1 exp(-bgidl /
    // T1) with T1 = (1.2 + 1 - 0.8) / (3 toxe) = 1.4 / 9 nm and weffCJ = w
    // (no offsets).
    const double t1 = 1.4 / 9e-9;
    EXPECT_NEAR(fresh.igidl, 1e-6 * 10e-6 * t1 * std::exp(-2.3e9 / t1), 1e-6 * fresh.igidl);
}

// The default card has no GIDL, GISL or gate tunnelling current.
TEST(Bsim4Eval, DefaultCardHasNoLeakageCurrents)
{
    const BSIM4instance here = operatingPoint(oneTransistor("nmos level=54 version=4.7.0", 1.2, 1.0, -0.5, "l=1u w=10u"));
    EXPECT_EQ(here.igidl, 0.0);
    EXPECT_EQ(here.igisl, 0.0);
    EXPECT_EQ(here.igb, 0.0);
    EXPECT_EQ(here.igcs, 0.0);
    EXPECT_EQ(here.igcd, 0.0);
    EXPECT_GT(here.id, 0.0);
}

// With the 4.7 additions off, a BSIM4 transistor (version 4.7.0) and a
// BSIM4v6 one (4.6.5) of the same card beside it, at the same bias, give
// the same operating point and charges (after a one-point AC analysis)
// within 1e-10 relative. Card of the version comparison: ud 0, capmod 2,
// l 1u, w 10u, as = ad = 1e-11, ps = pd = 2.2e-5.
TEST(Bsim4Eval, SharedEquationsMatchTheBsim4v6Kind)
{
    struct Point {
        double vgs, vds, vbs;
    };
    const std::string card = " ud=0 capmod=2 vth0=0.5 k1=0.5 k2=0.01 agidl=1e-9 igcmod=1 igbmod=1";
    for (const Point& p : { Point { 0.3, 0.05, 0.0 }, Point { 1.0, 0.1, -0.3 }, Point { 1.0, 1.2, 0.0 },
             Point { 1.2, -0.8, -0.3 } }) {
        const std::string deck = "identity\nvd d 0 " + std::to_string(p.vds) + "\nvg g 0 ac 1 " + std::to_string(p.vgs)
            + "\nvb b 0 " + std::to_string(p.vbs)
            + "\nm1 d g 0 b n47 l=1u w=10u as=1e-11 ad=1e-11 ps=2.2e-5 pd=2.2e-5\n"
              "m2 d g 0 b n46 l=1u w=10u as=1e-11 ad=1e-11 ps=2.2e-5 pd=2.2e-5\n"
              ".model n47 nmos level=54 version=4.7.0"
            + card + "\n.model n46 nmos level=54 version=4.6.5" + card + "\n.op\n.ac lin 1 1 1\n.end\n";
        DeckRun run(deck);
        ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
        const auto* a = reinterpret_cast<const BSIM4instance*>(run.instance("m1"));
        const auto* b = reinterpret_cast<const BSIM4v6instance*>(run.instance("m2"));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        const struct {
            const char* name;
            double x, y;
        } values[] = {
            { "vth", a->vth, b->vth }, { "id", a->id, b->id }, { "gm", a->gm, b->gm }, { "gds", a->gds, b->gds },
            { "gmbs", a->gmbs, b->gmbs }, { "qg", a->qg, b->qg }, { "qb", a->qb, b->qb }, { "qd", a->qd, b->qd },
            { "igidl", a->igidl, b->igidl }, { "igcs", a->igcs, b->igcs }, { "igb", a->igb, b->igb },
        };
        for (const auto& v : values)
            EXPECT_NEAR(v.x, v.y, 1e-10 * std::fabs(v.y) + 1e-30) << v.name << " at " << p.vgs << " " << p.vds;
        EXPECT_NE(a->qg, 0.0);
    }
}

} // namespace
