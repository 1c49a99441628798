// The BSIM4v5 evaluation through the batch program, on the kind's setup
// and temperature pass: the same transistor on a 4.5 card (n5) and a 4.6
// card (n6), side by side in one deck, equal where the versions agree and
// apart where the 4.5 evaluation has its own forms; the threshold and the
// subthreshold slope by hand; the operating point with the charges the
// 4.5 kind forms in DC; and a CMOS inverter and a ring on 4.5 cards.
//
// Cards: ud = 0, l = 1u, w = 10u, as = ad = 1e-11, ps = pd = 2.2e-5, 27 C.
// With ud = 0 the 4.5 mobility has no term the 4.6 one forms otherwise;
// capmod 2 with its default ados = bdos = 1 and cvchargemod 0 and a
// positive pscbe1 make the two evaluations the same formulas, so the
// asked values agree to rounding.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string sizes = " l=1u w=10u as=1e-11 ad=1e-11 ps=2.2e-5 pd=2.2e-5";

// The printed value of `key` (15 digits), NaN when it is not there.
double printedValue(const std::string& out, const std::string& key)
{
    const std::string tag = key + " = ";
    const size_t at = out.find(tag);
    return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + tag.size(), nullptr);
}

// m5 (card n5, version 4.5.0) and m6 (n6, 4.6.5) in parallel between the
// same sources at (vgs, vds, vbs); each card gets `extra` (n6 `extra6`
// besides), the instances `instance`. The asked values of both after the
// analyses (.op unless said), by "m5[key]".
std::map<std::string, double> bothAt(const std::string& extra, const std::string& instance, double vgs, double vds,
    double vbs, const std::vector<std::string>& keys, const std::string& extra6 = "",
    const std::string& analyses = "op\n")
{
    std::string deck = "two versions\n.model n5 nmos level=54 version=4.5.0 ud=0 " + extra
        + "\n.model n6 nmos level=54 version=4.6.5 ud=0 " + extra + " " + extra6 + "\nm5 d g 0 b n5" + instance + "\nm6 d g 0 b n6"
        + instance + "\nvd d 0 " + std::to_string(vds) + "\nvg g 0 " + std::to_string(vgs) + "\nvb b 0 "
        + std::to_string(vbs) + "\n.control\nset numdgt=15\n" + analyses + "print";
    for (const std::string& k : keys)
        deck += " @m5[" + k + "] @m6[" + k + "]";
    deck += "\n.endc\n.end\n";
    const KitDeckRun run = kitRunDeck(deck, false);
    std::map<std::string, double> values;
    for (const std::string& k : keys) {
        for (const char* m : { "m5", "m6" }) {
            const double v = printedValue(run.out, std::string("@") + m + "[" + k + "]");
            if (std::isnan(v))
                ADD_FAILURE() << m << "[" << k << "] not printed\n" << run.out << run.err;
            values[std::string(m) + "[" + k + "]"] = v;
        }
    }
    return values;
}

// With ud = 0, capmod 2, vbs <= 0 and the default pscbe1 no switch of the
// 4.5 evaluation changes a formula: the currents, slopes, junction
// currents and terminal charges of n5 equal those of n6 within 1e-10
// relative, so a switch leaking into the wrong version shows here. The
// points are subthreshold, linear, saturated and reversed (vds = -0.8).
// The values are asked after a one-point .ac, whose small-signal start
// forms the 4.6 kind's charges too.
TEST(Bsim4v5Versions, SameCardGivesTheSameResultsWhereTheVersionsAgree)
{
    struct Point {
        double vgs, vds, vbs;
    };
    const std::vector<std::string> keys = { "id", "gm", "gds", "gmbs", "ibs", "ibd", "qg", "qb", "qd" };
    for (const Point& p : { Point { 0.3, 0.05, 0.0 }, Point { 1.0, 0.1, -0.3 }, Point { 1.0, 1.2, 0.0 },
             Point { 1.2, -0.8, 0.0 } }) {
        const auto v = bothAt("capmod=2", sizes, p.vgs, p.vds, p.vbs, keys, "", "op\nac lin 1 1k 1k\n");
        for (const std::string& k : keys) {
            const double a = v.at("m5[" + k + "]");
            const double b = v.at("m6[" + k + "]");
            EXPECT_NEAR(a, b, 1e-10 * std::fabs(b)) << k << " at " << p.vgs << " " << p.vds << " " << p.vbs;
        }
    }
}

// The differences of the 4.5 evaluation, one row each, on one card for
// both kinds.
TEST(Bsim4v5Versions, ListedDifferencesShow)
{
    // An empty source junction at vbs = -0.5 (diomod 1): the 4.5 kind keeps
    // Isat = 1e-14 A, so ibs = 1e-14 (exp(-0.5 / 0.0258642) - 1) - gmin
    // 0.5 = -1e-14 - 5e-13 = -5.1000e-13 A; the 4.6 kind has the gmin
    // current alone, -1e-12 x 0.5 = -5.0000e-13 A.
    auto empty = bothAt("diomod=1", " l=1u w=10u as=0 ad=0 ps=0 pd=0", 1.0, 0.1, -0.5, { "ibs" });
    EXPECT_NEAR(empty.at("m5[ibs]"), -5.1000e-13, 1e-17);
    EXPECT_NEAR(empty.at("m6[ibs]"), -5.0000e-13, 1e-17);

    // pscbe1 < 0 with pscbe2 > 0, saturated at vds = 1.2: the 4.5 kind forms
    // VASCBE, 1 + diffVds / VASCBE > 1 raises its current; the 4.6 kind
    // takes VASCBE = MAX_EXP there.
    auto scbe = bothAt("pscbe1=-1e6 pscbe2=1e-5", sizes, 1.0, 1.2, 0.0, { "id" });
    EXPECT_GT(scbe.at("m5[id]"), scbe.at("m6[id]") * (1.0 + 1e-6));

    // agidl on, the 4.6 card with agisl = 0, at vgs = -1.5, vds = 0.1, vbs =
    // -0.5: the 4.5 source leakage uses the GIDL parameters, T1 = (-vds -
    // vgd - egidl) / (3 toxe) = (-0.1 + 1.6 - 0.8) / 3 toxe > 0, so igisl >
    // 0; the 4.6 one is 0.
    auto gisl = bothAt("agidl=1e-9", sizes, -1.5, 0.1, -0.5, { "igisl" }, "agisl=0");
    EXPECT_GT(gisl.at("m5[igisl]"), 0.0);
    EXPECT_EQ(gisl.at("m6[igisl]"), 0.0);

    // Trap-assisted tunnelling, jtss = jtsd = 1e-4 A/m2, njts = 20, both
    // junctions at -0.5 V (vds = 0): the source current's tunnelling part
    // is aseff jtss (exp(0.5 vtss / ((vtss + 0.5) vtm0 njts)) - 1) = 1e-15
    // (exp(0.5 x 10 / (10.5 x 0.0258642 x 20)) - 1) = 1.511e-15 A on both
    // kinds. The 4.5 drain takes the source's njts, so its ibd equals its
    // ibs; the 4.6 card's own njtsd = 10 makes its drain's larger.
    auto tat = bothAt("jtss=1e-4 jtsd=1e-4 njts=20", sizes, 0.0, 0.0, -0.5, { "ibs", "ibd" }, "njtsd=10");
    auto plain = bothAt("", sizes, 0.0, 0.0, -0.5, { "ibs" });
    EXPECT_NEAR(plain.at("m5[ibs]") - tat.at("m5[ibs]"), 1.511e-15, 1e-3 * 1.511e-15);
    EXPECT_NEAR(tat.at("m5[ibs]"), tat.at("m6[ibs]"), 1e-10 * std::fabs(tat.at("m6[ibs]")));
    EXPECT_EQ(tat.at("m5[ibd]"), tat.at("m5[ibs]"));
    EXPECT_LT(tat.at("m6[ibd]"), tat.at("m6[ibs]") - 1e-16);
}

// capmod 0: the 4.5 bulk slopes take dVbseffCV/dVbs = 1 and the Vbseff
// slopes unscaled. At vbs = -1 the factor dVbseff/dVbs is 1 - 5e-4 and
// the capacitances agree within 1e-3; at +0.3 Vbseff is near enough its
// 0.95 phi smoothing that the bulk column (cgb, cbb, cdb) parts by more
// than 1e-3, while the gate column stays equal.
TEST(Bsim4v5Versions, Capmod0BulkColumnPartsAtForwardBody)
{
    const std::vector<std::string> keys = { "cgg", "cgd", "cbg", "cgb", "cbb", "cdb" };
    const auto reverse = bothAt("capmod=0", sizes, 1.0, 0.1, -1.0, keys);
    for (const std::string& k : keys)
        EXPECT_NEAR(reverse.at("m5[" + k + "]"), reverse.at("m6[" + k + "]"), 1e-3 * std::fabs(reverse.at("m6[" + k + "]")))
            << k;
    const auto forward = bothAt("capmod=0", sizes, 1.0, 0.1, 0.3, keys);
    for (const char* k : { "cbb", "cdb" }) {
        const double a = forward.at(std::string("m5[") + k + "]");
        const double b = forward.at(std::string("m6[") + k + "]");
        EXPECT_GT(std::fabs(a - b), 1e-3 * std::fabs(b)) << k;
    }
    for (const char* k : { "cgg", "cgd", "cbg" })
        EXPECT_NEAR(forward.at(std::string("m5[") + k + "]"), forward.at(std::string("m6[") + k + "]"),
            1e-10 * std::fabs(forward.at(std::string("m6[") + k + "]")))
            << k;
}

// The drain node behind 10k from 1.2 V, the gate at 1 V: the 4.5 kind
// forms and integrates its charges in DC too, with zero integration
// coefficients, so its operating point is the one without charges, the
// 4.6 kind's, within 1e-9 V.
TEST(Bsim4v5Versions, OperatingPointWithChargesIsTheOneWithout)
{
    auto vd = [](const std::string& version) {
        const std::string deck = "dc\n.model n nmos level=54 ud=0 version=" + version + "\nm1 d g 0 0 n" + sizes
            + "\nRL vdd d 10k\nVDD vdd 0 1.2\nVG g 0 1\n.control\nset numdgt=15\nop\nprint v(d)\n.endc\n.end\n";
        const KitDeckRun run = kitRunDeck(deck, false);
        return printedValue(run.out, "v(d)");
    };
    const double v5 = vd("4.5.0");
    const double v6 = vd("4.6.5");
    ASSERT_TRUE(std::isfinite(v5) && std::isfinite(v6));
    EXPECT_GT(v5, 0.0);
    EXPECT_LT(v5, 1.2);
    EXPECT_NEAR(v5, v6, 1e-9);
}

const std::string nch = "nmos level=54 version=4.5.0 ud=0 vth0=0.7 u0=0.067 eu=1.67";
const std::string pch = "pmos level=54 version=4.5.0 ud=0 vth0=-0.7 u0=0.067 eu=1.67";
// Card HC: Vth = vth0 + k1 (sqrt(phi - Vbseff) - sqrt(phi)) with phi =
// vtm0 ln(1.7e17 / ni) + 0.4 = 0.820996 and Vbseff(-1) = -0.999404:
// 0.7 + 0.5 (sqrt(1.820400) - sqrt(0.820996)) = 0.921567.
const std::string highBody
    = "nmos level=54 version=4.5.0 ud=0 vth0=0.7 k1=0.5 k2=0 k3=0 lpe0=0 dvt0=0 dvt0w=0 eta0=0 etab=0";

double askedAt(const std::string& card, double vds, double vgs, double vbs, const std::string& key,
    const std::string& extra = "")
{
    const std::string deck = "one transistor\nvd d 0 " + std::to_string(vds) + "\nvg g 0 " + std::to_string(vgs)
        + "\nvb b 0 " + std::to_string(vbs) + "\nm1 d g 0 b m l=100u w=100u\n.model m " + card + "\n" + extra
        + ".control\nset numdgt=15\nop\nprint @m1[" + key + "]\n.endc\n.end\n";
    const KitDeckRun run = kitRunDeck(deck, false);
    const double v = printedValue(run.out, "@m1[" + key + "]");
    if (std::isnan(v))
        ADD_FAILURE() << run.out << run.err;
    return v;
}

TEST(Bsim4v5Channel, ThresholdFollowsTheBodyBias)
{
    EXPECT_NEAR(askedAt(highBody, 0.05, 1.0, 0.0, "vth"), 0.700000, 1e-5);
    EXPECT_NEAR(askedAt(highBody, 0.05, 1.0, -1.0, "vth"), 0.921567, 1e-5);
}

// With nfactor = cdsc = cit = 0 the swing factor n is 1, so deep in
// subthreshold ln(id(0.25) / id(0.20)) / 0.05 V = q / (k T): 1 /
// (8.617087e-5 x 300.15) = 38.6635 per volt at 27 C, 1 / (8.617087e-5 x
// 400.15) = 29.0012 at 127 C, within 1 %.
TEST(Bsim4v5Channel, SubthresholdSlopeIsTheThermalVoltage)
{
    const std::string card = nch + " nfactor=0 cdsc=0 cit=0";
    for (auto [celsius, slope] : { std::pair { 27.0, 38.6635 }, std::pair { 127.0, 29.0012 } }) {
        const std::string temp = ".temp " + std::to_string(celsius) + "\n";
        const double high = askedAt(card, 0.6, 0.25, 0.0, "id", temp);
        const double low = askedAt(card, 0.6, 0.20, 0.0, "id", temp);
        EXPECT_NEAR(std::log(high / low) / 0.05, slope, 0.01 * slope) << celsius;
    }
}

// The inverter on 4.5 cards, the p-channel card the mirror of the
// n-channel one: 0.6 V out at 0.6 V in within 0.1 mV, and the 10-90 % rise
// and fall times into 10 fF equal within 1 %.
std::string inverter(const std::string& analysis, const std::string& input, const std::string& load = "")
{
    return "inverter\nvdd vdd 0 1.2\nvin in 0 " + input
        + "\nmn out in 0 0 nch l=1u w=10u\nmp out in vdd vdd pch l=1u w=10u\n" + load + ".model nch " + nch
        + "\n.model pch " + pch + "\n" + analysis + ".end\n";
}

TEST(Bsim4v5Circuits, InverterIsOddAboutTheMidpoint)
{
    const KitDeckRun op = kitRunDeck(inverter(".op\n", "0.6"));
    ASSERT_EQ(op.status, 0) << op.out << op.err;
    const KitRawPlot* point = op.plot("Operating");
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->values("v(out)").at(0), 0.6, 1e-4);
}

// The first crossing of a level after a time, interpolated.
double crossing(const std::vector<double>& t, const std::vector<double>& v, double level, double after, bool rising)
{
    for (size_t i = 1; i < t.size(); i++) {
        if (t[i] <= after)
            continue;
        const bool crossed = rising ? (v[i - 1] < level && v[i] >= level) : (v[i - 1] > level && v[i] <= level);
        if (crossed)
            return t[i - 1] + (level - v[i - 1]) * (t[i] - t[i - 1]) / (v[i] - v[i - 1]);
    }
    return NAN;
}

TEST(Bsim4v5Circuits, InverterRiseAndFallTimesAgree)
{
    const KitDeckRun run
        = kitRunDeck(inverter(".tran 1p 2.4n\n", "pulse(0 1.2 100p 10p 10p 1n 2.2n)", "cl out 0 10f\n"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const KitRawPlot* plot = run.plot("Transient");
    ASSERT_NE(plot, nullptr);
    const std::vector<double> t = plot->values("time");
    const std::vector<double> v = plot->values("v(out)");
    const double fall = crossing(t, v, 0.12, 100e-12, false) - crossing(t, v, 1.08, 100e-12, false);
    const double rise = crossing(t, v, 1.08, 1.2e-9, true) - crossing(t, v, 0.12, 1.2e-9, true);
    ASSERT_TRUE(std::isfinite(fall) && std::isfinite(rise)) << fall << " " << rise;
    EXPECT_NEAR(rise, fall, 0.01 * fall);
}

// A 101-stage ring on 4.5 cards (10 fF loads), started by .ic: each stage
// drives the next gates, some 2 x 115 fF (coxe W L = 0.0115 x 10u x 1u),
// a stage takes about 0.7 ns and the period is about 140 ns; over 260 ns
// every node swings rail to rail (within 50 mV) and n0 crosses 0.6 V at
// least twice after the first 100 ns.
TEST(Bsim4v5Circuits, RingOscillatesRailToRail)
{
    const int stages = 101;
    std::string deck = "ring oscillator\nvdd vdd 0 1.2\n.model nch " + nch + "\n.model pch " + pch + "\n";
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
    // "literal" + std::string temporaries.
    for (int i = 0; i < stages; i++) {
        const std::string stage = std::to_string(i);
        const std::string next = std::to_string((i + 1) % stages);
        const std::string in = "n" + stage;
        const std::string out = "n" + next;
        deck.append("mn").append(stage).append(" ").append(out).append(" ").append(in).append(" 0 0 nch l=1u w=10u\n");
        deck.append("mp").append(stage).append(" ").append(out).append(" ").append(in).append(" vdd vdd pch l=1u w=10u\n");
        deck.append("c").append(stage).append(" ").append(out).append(" 0 10f\n");
    }
    deck += ".ic v(n0)=0 v(n1)=1.2\n.tran 50p 260n uic\n.end\n";
    const KitDeckRun run = kitRunDeck(deck);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const KitRawPlot* plot = run.plot("Transient");
    ASSERT_NE(plot, nullptr);
    const std::vector<double> t = plot->values("time");
    for (const char* node : { "v(n0)", "v(n50)", "v(n100)" }) {
        const std::vector<double> v = plot->values(node);
        double low = 1e9, high = -1e9;
        for (size_t i = 0; i < t.size(); i++)
            if (t[i] > 100e-9) {
                low = std::min(low, v[i]);
                high = std::max(high, v[i]);
            }
        EXPECT_LT(low, 0.05) << node;
        EXPECT_GT(high, 1.15) << node;
    }
    const std::vector<double> v0 = plot->values("v(n0)");
    int crossings = 0;
    for (size_t i = 1; i < t.size(); i++)
        if (t[i] > 100e-9 && (v0[i - 1] - 0.6) * (v0[i] - 0.6) < 0.0)
            crossings++;
    EXPECT_GE(crossings, 2);
}

} // namespace
