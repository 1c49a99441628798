// The BSIM4v6 evaluation through the batch program, on the setup and
// temperature pass of the kind: the long-channel currents and the
// threshold worked out by hand, at 27 and 127 C; a gate-resistance card
// asked twice; a CMOS inverter exact by mirror symmetry, in DC and in a
// transient.
//
// Card LC: every short-channel, body, mobility and saturation effect off,
// l = w = 100u, so Vth = vth0 = 0.7, Abulk = 1, Coxeff = coxe = 3.9 eps0 /
// 3 nm = 0.011510434 F/m2, n = 1 and Id = u0 coxe (W/L) Vgsteff (1 -
// Vdseff / (2 (Vgsteff + 2 vt))) Vdseff, Vdseff = min(Vds, Vdsat).
// Card HC: Vth = vth0 + k1 (sqrt(phi - Vbseff) - sqrt(phi)) with phi =
// vtm0 ln(1.7e17 / ni) + 0.4 = 0.820996.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string nch = "nmos level=54 version=4.6.5 vth0=0.7 u0=0.067 eu=1.67";
const std::string pch = "pmos level=54 version=4.6.5 vth0=-0.7 u0=0.067 eu=1.67";
const std::string longChannel = " k1=0 k2=0 k3=0 ua=0 ub=0 uc=0 ud=0 rdsw=0 vsat=1e9 ados=0 delta=0 pdiblc2=0"
                                " nfactor=0 cdsc=0 cit=0";
// vth0 is on the card: without it the size record derives vth0 from vfb
// = -1 (0.274 V for this doping).
const std::string highBody
    = "nmos level=54 version=4.6.5 vth0=0.7 k1=0.5 k2=0 k3=0 lpe0=0 dvt0=0 dvt0w=0 eta0=0 etab=0";

// The operating point of one transistor (drain, gate, bulk sources), the
// asked value of m1.
double askedAt(const std::string& card, double vds, double vgs, double vbs, const std::string& key,
    const std::string& extra = "")
{
    const std::string deck = "one transistor\nvd d 0 " + std::to_string(vds) + "\nvg g 0 " + std::to_string(vgs)
        + "\nvb b 0 " + std::to_string(vbs) + "\nm1 d g 0 b m l=100u w=100u\n.model m " + card + "\n" + extra
        + ".control\nop\nprint @m1[" + key + "]\n.endc\n.end\n";
    // The deck has no analysis card of its own, so the batch run ends with
    // "no simulations run"; the control block's print is the result.
    const KitDeckRun run = kitRunDeck(deck, false);
    const std::string tag = "@m1[" + key + "] = ";
    const size_t at = run.out.find(tag);
    if (at == std::string::npos) {
        ADD_FAILURE() << run.out << run.err;
        return NAN;
    }
    return std::stod(run.out.substr(at + tag.size()));
}

// vgs 1.2, vds 0.01: 3.82088e-6 A; vgs 1.2, vds 1.2: 1.06364e-4 A; vgs
// 1.0, vds 1.2: 4.05458e-5 A; at 127 C (ua1 = ub1 = uc1 = 0) u0 falls by
// (400.15 / 300.15)^-1.5 = 0.649641, Vth to 0.663352 and vt rises to
// 0.0344813: 2.66463e-6 A at vgs 1.2, vds 0.01. Each within 0.2 %.
TEST(Bsim4v6Deck, LongChannelCurrentsMatchTheHandFormula)
{
    struct Case {
        double vgs, vds, id;
    };
    for (const Case& c : { Case { 1.2, 0.01, 3.82088e-6 }, Case { 1.2, 1.2, 1.06364e-4 }, Case { 1.0, 1.2, 4.05458e-5 } }) {
        const double id = askedAt(nch + longChannel, c.vds, c.vgs, 0.0, "id");
        EXPECT_NEAR(id, c.id, 2e-3 * c.id) << c.vgs << " " << c.vds;
    }
    const double hot = askedAt(nch + longChannel + " ua1=0 ub1=0 uc1=0", 0.01, 1.2, 0.0, "id", ".temp 127\n");
    EXPECT_NEAR(hot, 2.66463e-6, 2e-3 * 2.66463e-6);
}

// 0.700000 at vbs = 0, 0.921567 at -1 (Vbseff -0.999404), 0.608075 at
// +0.3; at 127 C the kt1 term: 0.7 - 0.11 (400.15 / 300.15 - 1) =
// 0.663352 (vds 0.05, printed to six digits).
TEST(Bsim4v6Deck, ThresholdFollowsTheBodyBiasAndTemperature)
{
    EXPECT_NEAR(askedAt(highBody, 0.05, 1.0, 0.0, "vth"), 0.700000, 1e-5);
    EXPECT_NEAR(askedAt(highBody, 0.05, 1.0, -1.0, "vth"), 0.921567, 1e-5);
    EXPECT_NEAR(askedAt(highBody, 0.05, 1.0, 0.3, "vth"), 0.608075, 1e-5);
    EXPECT_NEAR(askedAt(highBody, 0.05, 1.0, 0.0, "vth", ".temp 127\n"), 0.663352, 1e-5);
}

// The inverter: with the p-channel card the mirror of the n-channel one,
// the transfer curve is odd about (0.6, 0.6): 1.2 V at vin = 0, 0 at 1.2
// (+-1 mV) and 0.6 V at vin = 0.6 within 0.1 mV; the operating point at
// 0.6 agrees.
std::string inverter(const std::string& analysis, const std::string& input)
{
    return "inverter\nvdd vdd 0 1.2\nvin in 0 " + input
        + "\nmn out in 0 0 nch l=1u w=10u\nmp out in vdd vdd pch l=1u w=10u\n.model nch " + nch + "\n.model pch "
        + pch + "\n" + analysis + ".end\n";
}

TEST(Bsim4v6Deck, InverterIsOddAboutTheMidpoint)
{
    const KitDeckRun run = kitRunDeck(inverter(".dc vin 0 1.2 0.01\n", "0"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const KitRawPlot* plot = run.plot("DC");
    ASSERT_NE(plot, nullptr) << run.out;
    const std::vector<double> out = plot->values("v(out)");
    ASSERT_EQ(out.size(), 121u);
    EXPECT_NEAR(out.front(), 1.2, 1e-3);
    EXPECT_NEAR(out.back(), 0.0, 1e-3);
    EXPECT_NEAR(out[60], 0.6, 1e-4);
    const KitDeckRun op = kitRunDeck(inverter(".op\n", "0.6"));
    ASSERT_EQ(op.status, 0) << op.out << op.err;
    const KitRawPlot* point = op.plot("Operating");
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->values("v(out)").at(0), 0.6, 1e-4);
}

// A 1.2 V pulse with 10 ps edges into the inverter loaded by 10 fF: the
// 10-90 % rise and fall times of the output agree within 1 % (mirror
// devices charge and discharge the load alike).
TEST(Bsim4v6Deck, InverterRiseAndFallTimesAgree)
{
    const std::string deck = "inverter step\nvdd vdd 0 1.2\nvin in 0 pulse(0 1.2 100p 10p 10p 1n 2.2n)\n"
                             "mn out in 0 0 nch l=1u w=10u\nmp out in vdd vdd pch l=1u w=10u\ncl out 0 10f\n.model nch "
        + nch + "\n.model pch " + pch + "\n.tran 1p 2.4n\n.end\n";
    const KitDeckRun run = kitRunDeck(deck);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const KitRawPlot* plot = run.plot("Transient");
    ASSERT_NE(plot, nullptr);
    const std::vector<double> t = plot->values("time");
    const std::vector<double> v = plot->values("v(out)");
    // The first crossing of a level after a time, interpolated.
    auto crossing = [&](double level, double after, bool rising) -> double {
        for (size_t i = 1; i < t.size(); i++) {
            if (t[i] <= after)
                continue;
            const bool crossed = rising ? (v[i - 1] < level && v[i] >= level) : (v[i - 1] > level && v[i] <= level);
            if (crossed)
                return t[i - 1] + (level - v[i - 1]) * (t[i] - t[i - 1]) / (v[i] - v[i - 1]);
        }
        return NAN;
    };
    const double fall = crossing(0.12, 100e-12, false) - crossing(1.08, 100e-12, false);
    const double rise = crossing(1.08, 1.2e-9, true) - crossing(0.12, 1.2e-9, true);
    ASSERT_TRUE(std::isfinite(fall) && std::isfinite(rise)) << fall << " " << rise;
    EXPECT_NEAR(rise, fall, 0.01 * fall);
}

// rgatemod 1 with series resistances: two runs and two "print all" give
// the same text.
TEST(Bsim4v6Deck, GateResistanceCardPrintsTheSameTwice)
{
    const std::string deck = "gate resistance\nvd d 0 1.0\nvg g 0 1.0\nm1 d g 0 0 m l=1u w=10u rgatemod=1 nrd=1 nrs=1\n"
                             ".model m "
        + nch + " rsh=10\n.control\nrun\nprint all\nrun\nprint all\n.endc\n.op\n.end\n";
    const KitDeckRun run = kitRunDeck(deck, false);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The "name = value" lines of the two prints (a name without blanks),
    // in order.
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < run.out.size()) {
        size_t end = run.out.find('\n', at);
        if (end == std::string::npos)
            end = run.out.size();
        const std::string line = run.out.substr(at, end - at);
        const size_t eq = line.find(" = ");
        if (eq != std::string::npos && eq > 0 && line.substr(0, eq).find(' ') == std::string::npos)
            lines.push_back(line);
        at = end + 1;
    }
    ASSERT_GE(lines.size(), 2u) << run.out;
    ASSERT_EQ(lines.size() % 2, 0u) << run.out;
    const size_t half = lines.size() / 2;
    for (size_t i = 0; i < half; i++)
        EXPECT_EQ(lines[i], lines[half + i]);
}

} // namespace
