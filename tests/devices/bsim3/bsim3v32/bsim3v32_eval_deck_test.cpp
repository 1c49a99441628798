// The BSIM3v32 evaluation through the batch program: the common-source
// stage of card P at every revision against the 3.3 kind (the same
// equations there), transients against the 3.3 kind for the capMods whose
// charges the two share, the zero and the symmetry of the drain current,
// the acm junction areas, and the CMOS inverter against gnucap's level 49.
//
// Card P: tox 1e-8, nch 1e17, rsh 0, alpha0 1e-6, beta0 20; W = 10u, L = 1u.
// The stage: RD = 10k to 3.3 V, the gate at 1.2 V; gnucap's level 49 gives
// id = 291.74246u there.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string cardP = "tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20";

double relative(double value, double expected)
{
    return std::fabs(value - expected) / std::fabs(expected);
}

// The first point of a variable in the named plot.
double first(const KitDeckRun& run, const std::string& plot, const std::string& variable)
{
    const KitRawPlot* p = run.plot(plot);
    if (!p || p->values(variable).empty())
        return NAN;
    return p->values(variable).at(0);
}

std::string stage(const std::string& version, const std::string& model, const std::string& analyses)
{
    return "common source\nvdd vdd 0 3.3\nvg g 0 1.2\nrd vdd d 10k\nm1 d g 0 0 n1 w=10u l=1u\n"
           ".model n1 nmos level=49 version="
        + version + " " + cardP + " " + model + "\n.save all @m1[id] @m1[gm] @m1[gds] @m1[gmbs] @m1[vth]\n" + analyses
        + ".end\n";
}

// At this bias (Vds = 0.38 V, Abulk near 1) no revision branch is taken:
// every revision gives the 3.3 kind's operating point to rounding, and so
// gnucap's current.
TEST(Bsim3v32Stage, EveryRevisionMatchesThe33Kind)
{
    const KitDeckRun reference = kitRunDeck(stage("3.3.0", "", ".op\n"));
    ASSERT_EQ(reference.status, 0) << reference.out << reference.err;
    const char* quantities[] = { "v(d)", "v(@m1[id])", "@m1[gm]", "@m1[gds]", "@m1[gmbs]", "v(@m1[vth])" };
    for (const char* version : { "3.2.4", "3.2.3", "3.2.2", "3.2" }) {
        const KitDeckRun run = kitRunDeck(stage(version, "", ".op\n"));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        for (const char* q : quantities) {
            EXPECT_LT(relative(first(run, "Operating", q), first(reference, "Operating", q)), 1e-9)
                << version << " " << q;
        }
        EXPECT_LT(relative(first(run, "Operating", "v(@m1[id])"), 291.74246e-6), 1e-5) << version;
    }
}

// A step of the gate through the stage with a load capacitance: the
// transient of capMod 0, 1 and 2 (the charges the kinds share), with NQS
// once, equals the 3.3 kind's point by point. capMod 3 differs by design:
// the 3.3 version smooths VgsteffCV - DeltaPhi and its VdseffCV, the 3.2
// line does not.
TEST(Bsim3v32Stage, TransientMatchesThe33Kind)
{
    const std::string analyses = ".tran 0.1n 10n\n";
    for (const char* model : { "capmod=0", "capmod=1 xpart=0.5", "capmod=2 xpart=1" }) {
        for (const char* instance : { "", "nqsmod=1" }) {
            auto deck = [&](const char* version) {
                std::string d = stage(version, model, analyses);
                d.replace(d.find("vg g 0 1.2"), 10, "vg g 0 pulse(0 1.5 1n 1n 1n 4n 20n)\ncl d 0 50f");
                d.replace(d.find("l=1u"), 4, std::string("l=1u ad=1e-11 as=1e-11 pd=12u ps=12u ") + instance);
                return d;
            };
            const KitDeckRun a = kitRunDeck(deck("3.3.0"));
            const KitDeckRun b = kitRunDeck(deck("3.2.4"));
            ASSERT_EQ(a.status, 0) << a.err;
            ASSERT_EQ(b.status, 0) << b.err;
            const std::vector<double> va = a.plot("Transient")->values("v(d)");
            const std::vector<double> vb = b.plot("Transient")->values("v(d)");
            ASSERT_EQ(va.size(), vb.size()) << model << " " << instance;
            ASSERT_GT(va.size(), 100u);
            double worst = 0.0;
            for (size_t i = 0; i < va.size(); i++)
                worst = std::max(worst, std::fabs(va[i] - vb[i]));
            EXPECT_LT(worst, 1e-9) << model << " " << instance;
            // The drain falls from 3.3 V when the gate is up.
            EXPECT_LT(*std::min_element(vb.begin(), vb.end()), 1.0) << model;
        }
    }
}

// At Vds = 0 the drain current is 0 exactly; with equal drain and source
// junctions, exchanging the drain and source nodes exchanges the current.
TEST(Bsim3v32Physics, ZeroAndSymmetry)
{
    const std::string model = ".model n1 nmos level=49 version=3.2.4 " + cardP + "\n";
    const std::string sizes = " n1 w=10u l=1u ad=1e-11 as=1e-11 pd=12u ps=12u\n";
    const KitDeckRun zero =
        kitRunDeck("zero\n" + model + "m1 d g 0 0" + sizes + "vd d 0 0\nvg g 0 1.5\n.save all @m1[id]\n.op\n.end\n");
    ASSERT_EQ(zero.status, 0) << zero.err;
    EXPECT_EQ(first(zero, "Operating", "v(@m1[id])"), 0.0);
    for (double vd : { 0.05, 1.0, 2.5 }) {
        const std::string bias = "vd d 0 " + std::to_string(vd) + "\nvg g 0 1.5\nvb b 0 -0.5\n.op\n.end\n";
        const KitDeckRun forward = kitRunDeck("forward\n" + model + "m1 d g 0 b" + sizes + bias);
        const KitDeckRun exchanged = kitRunDeck("exchanged\n" + model + "m1 0 g d b" + sizes + bias);
        ASSERT_EQ(forward.status, 0) << forward.err;
        ASSERT_EQ(exchanged.status, 0) << exchanged.err;
        const double a = first(forward, "Operating", "i(vd)");
        const double b = first(exchanged, "Operating", "i(vd)");
        EXPECT_LT(relative(b, a), 1e-12) << vd << ": " << a << " " << b;
    }
}

// With acm = 1 and no junction sizes, each junction is 2 hdif Weff by 2 Weff
// + 4 hdif: hdif = 1u, Weff = W = 10u give as = ad = 2e-11 m^2 and ps = pd
// = 24u. Both junctions forward by 0.5 V (bulk at 0.5, the rest at 0, no
// channel current at Vds = 0), js = 1e-4, jsw = 1e-10: I = 2 (js 2e-11 +
// jsw 24e-6) (e^(0.5 / vtm) - 1) with vtm = 8.617087e-5 x 300.15.
TEST(Bsim3v32Junctions, AcmAreasAndPerimeters)
{
    const KitDeckRun run = kitRunDeck("acm\n.model n1 nmos level=49 version=3.2.4 " + cardP
        + " acm=1 hdif=1u js=1e-4 jsw=1e-10 ijth=10\nm1 0 0 0 b n1 w=10u l=1u\nvb b 0 0.5\n.op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const double is = 1e-4 * 2e-11 + 1e-10 * 24e-6;
    const double expected = 2.0 * is * (std::exp(0.5 / (8.617087e-5 * 300.15)) - 1.0);
    EXPECT_LT(relative(-first(run, "Operating", "i(vb)"), expected), 1e-5);
}

// The channel thermal noise of noimod 2 at the output of the stage, with a
// channel series resistance rdsw = 2000 ohm um, so rds = 2000 / Weff[um] =
// 200 ohm (W = 10u, no width offsets, wr = 1, prwg = prwb = 0, at tnom):
// onoise.m1.id = 4kT g Z^2, Z = 1 / (1/RD + gds), 4kT = 4 x 1.3806226e-23 x
// 300.15. Code 322 takes g = ueff |qinv| / leff^2, code 324 g = ueff |qinv|
// / (leff^2 + ueff |qinv| rds): at the same operating point 1/g324 - 1/g322
// = rds. ueff, qinv and rds are not asked of this kind, so the two forms
// are checked against each other and the hand rds, not one by one.
TEST(Bsim3v32Stage, ChannelNoiseFormsOfNoimod2)
{
    auto run = [](const char* version) {
        std::string deck = stage(version, "noimod=2 kf=0 rdsw=2000", ".op\n.noise v(d) vg dec 1 1k 1k 1\n");
        deck.replace(deck.find("vg g 0 1.2\n"), 11, "vg g 0 1.2 ac 1\n");
        return kitRunDeck(deck);
    };
    const KitDeckRun v322 = run("3.2.2");
    const KitDeckRun v324 = run("3.2.4");
    ASSERT_EQ(v322.status, 0) << v322.out << v322.err;
    ASSERT_EQ(v324.status, 0) << v324.out << v324.err;
    // No branch between the two at this bias: one operating point.
    EXPECT_LT(relative(first(v322, "Operating", "v(d)"), first(v324, "Operating", "v(d)")), 1e-9);
    auto conductance = [](const KitDeckRun& r) {
        const double z = 1.0 / (1e-4 + first(r, "Operating", "@m1[gds]"));
        const KitRawPlot* noise = r.plot("Noise Spectral");
        return noise ? noise->values("v(onoise.m1.id)").at(0) / (4.0 * 1.3806226e-23 * 300.15 * z * z) : NAN;
    };
    const double g322 = conductance(v322);
    const double g324 = conductance(v324);
    EXPECT_GT(g322 * 200.0, 0.01) << g322;
    EXPECT_LT(relative(1.0 / g324 - 1.0 / g322, 200.0), 1e-4) << g322 << " " << g324;
}

// The inverter n1 10u/1u, p1 20u/1u at 3.3 V against gnucap's level 49 on
// card P (gnucap -b, .dc vin 0 3.3 0.01): 3.177836, 2.987954, 0.2693668 and
// 0.03416773 at Vin 1.0, 1.3, 1.9 and 2.5.
TEST(Bsim3v32Inverter, TransferMatchesGnucap)
{
    const std::string deck = "inverter\n.model n1 nmos level=49 version=3.2.4 " + cardP
        + "\n.model p1 pmos level=49 version=3.2.4 " + cardP
        + "\nvdd vdd 0 3.3\nvin in 0 0\nmn out in 0 0 n1 w=10u l=1u\nmp out in vdd vdd p1 w=20u l=1u\n"
          ".dc vin 0 3.3 0.05\n.end\n";
    const KitDeckRun run = kitRunDeck(deck);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<double> vout = run.plot("DC")->values("v(out)");
    ASSERT_EQ(vout.size(), 67u);
    for (size_t i = 1; i < vout.size(); i++)
        EXPECT_LE(vout[i], vout[i - 1]) << i;
    EXPECT_NEAR(vout[20], 3.177836, 1e-3);
    EXPECT_NEAR(vout[26], 2.987954, 1e-3);
    EXPECT_NEAR(vout[38], 0.2693668, 1e-3);
    EXPECT_NEAR(vout[50], 0.03416773, 1e-3);
}

// The inverter's small-signal gain at 1 Hz against the slope of its DC
// transfer, at the two sides of the switching point (Vin 1.3 and 1.9) and
// on its steep part (Vin 1.55), gains near 0.9, 4.3 and 0.8: the slope from
// two operating points 2 mV apart (a central difference, off by
// h^2 f'''/(6 f') only), the gain within 0.1 %.
TEST(Bsim3v32Inverter, AcGainIsTheDcSlope)
{
    const std::string head = "inverter\n.model n1 nmos level=49 version=3.2.4 " + cardP
        + "\n.model p1 pmos level=49 version=3.2.4 " + cardP
        + "\nvdd vdd 0 3.3\nmn out in 0 0 n1 w=10u l=1u\nmp out in vdd vdd p1 w=20u l=1u\n";
    auto outAt = [&](double v) {
        return first(kitRunDeck(head + "vin in 0 " + std::to_string(v) + "\n.op\n.end\n"), "Operating", "v(out)");
    };
    for (double vin : { 1.3, 1.55, 1.9 }) {
        const double slope = (outAt(vin - 0.001) - outAt(vin + 0.001)) / 0.002;
        const KitDeckRun ac
            = kitRunDeck(head + "vin in 0 " + std::to_string(vin) + " ac 1\n.op\n.ac lin 1 1 1\n.end\n");
        ASSERT_EQ(ac.status, 0) << ac.out << ac.err;
        const double gain = std::abs(ac.plot("AC")->complexValues("v(out)").at(0));
        EXPECT_GT(gain, 0.5) << vin;
        EXPECT_LT(relative(gain, slope), 1e-3) << vin << ": " << gain << " " << slope;
    }
}

} // namespace
