// The HFET2 kind through the program: the drain current of the channel at
// the defaults in both directions, a common-source stage in every
// analysis, the small-signal admittances against DC difference quotients,
// the gate leakage's conductance, the gate charge against the AC
// capacitance and the temperature coefficients.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

namespace {

constexpr double vt27 = 8.617086918058125e-05 * 300.15; // 25.8642 mV

double relative(double a, double b)
{
    return std::fabs(a - b) / std::fabs(b);
}

std::string number(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// The device between the sources vd (drain) and vg (gate), source grounded.
std::string device(const std::string& model, const std::string& vg, const std::string& vd, const std::string& rest)
{
    return "hfet2\n.model zh nhfet level=6 " + model + "\nvd d 0 " + vd + "\nvg g 0 " + vg + "\nz1 d g 0 zh\n" + rest +
           ".end\n";
}

struct DrainCase {
    double vg, vd;
    double id; // -i(vd)
};

// Columns: gate and drain voltages, -i(vd). The channel at the defaults
// (vto 0.15, mu 0.4, vs 1.5e5, l 1 um, w 20 um, 27 degrees), worked out
// apart from this code; at vd = -1 the channel runs at vgs and |vds|, so
// the current is the vd = 1 one reversed.
const DrainCase drainCases[] = {
    { 0.6, 1.0, 1.7748e-3 },
    { 0.6, 0.1, 7.9513e-4 },
    { 0.3, 1.0, 4.1266e-4 },
    { 0.6, -1.0, -1.7748e-3 },
};

TEST(Hfet2Deck, DrainCurrentAtTheDefaults)
{
    for (const DrainCase& c : drainCases) {
        const KitDeckRun run = kitRunDeck(device("ggr=0", number(c.vg), number(c.vd), ".op\n"));
        ASSERT_EQ(run.status, 0) << run.err;
        const double id = -run.plot("Operating Point")->values("i(vd)").at(0);
        EXPECT_LT(relative(id, c.id), 1e-3) << "vg " << c.vg << " vd " << c.vd << ": " << id;
    }
}

TEST(Hfet2Deck, CommonSourceStageInEveryAnalysis)
{
    // 2 V over 1 kOhm; the gate pulses between 0 and 0.6 V.
    const KitDeckRun run = kitRunDeck("stage\n.model zh nhfet level=6 js=1e-3 ggr=40\nvdd dd 0 2\nrl dd d 1k\n"
                                      "vg g 0 dc 0.3 pulse(0 0.6 0.1n 0.1n 0.1n 1n 2n)\nz1 d g 0 zh\n"
                                      ".op\n.dc vg -0.5 1 0.05\n.tran 10p 4n\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* op = run.plot("Operating Point");
    ASSERT_NE(op, nullptr);
    EXPECT_NEAR(op->values("v(d)").at(0), 2.0 + 1e3 * op->values("i(vdd)").at(0), 1e-9);
    // More gate drive, more current, a lower drain; cut off at -0.5 V,
    // where only the gate-drain leakage (tens of nA, falling as the gate
    // rises) pulls the drain below the supply.
    const std::vector<double> vd = run.plot("DC transfer")->values("v(d)");
    ASSERT_EQ(vd.size(), 31u);
    for (size_t i = 1; i < vd.size(); i++)
        EXPECT_LE(vd[i], vd[i - 1] + 1e-4) << "point " << i;
    EXPECT_GT(vd.front(), 1.99);
    EXPECT_LT(vd.back(), 1.0);
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    EXPECT_NEAR(tran->values("time").back(), 4e-9, 1e-15);
}

TEST(Hfet2Deck, SmallSignalAdmittancesAreTheDcSlopes)
{
    // |i(vd)| at 1 Hz with the AC source on the gate, then on the drain,
    // against the central difference of i(vd) over +-1 mV of that
    // source. At vd = -0.5 the channel runs reversed.
    for (double vdBias : { 1.0, -0.5 }) {
        for (const char* source : { "vg", "vd" }) {
            const bool gate = source[1] == 'g';
            const double at = gate ? 0.6 : vdBias;
            const std::string sweep =
                ".dc " + std::string(source) + " " + number(at - 1e-3) + " " + number(at + 1e-3) + " 1e-3\n";
            const KitDeckRun run = kitRunDeck(device("ggr=40 js=1e-3", gate ? "0.6 ac 1" : "0.6",
                number(vdBias) + (gate ? "" : " ac 1"), ".ac lin 1 1 1\n" + sweep));
            ASSERT_EQ(run.status, 0) << run.err;
            const std::vector<double> i = run.plot("DC transfer")->values("i(vd)");
            ASSERT_EQ(i.size(), 3u);
            const double slope = (i[2] - i[0]) / 2e-3;
            const double ac = std::abs(run.plot("AC")->complexValues("i(vd)").at(0));
            EXPECT_LT(relative(ac, std::fabs(slope)), 5e-4)
                << "vd " << vdBias << ", source " << source << ": " << ac << " against " << slope;
        }
    }
}

TEST(Hfet2Deck, GateLeakageConductanceIsItsDerivative)
{
    // VG = -1, drain and source grounded, no diodes (js 0) and no gmin: two
    // branches i = ggrlw v e^(-v del / vt), ggrlw = ggr l w / 2 = 4e-10.
    // At v = -1, arg = 0.04 / vt = 1.54654 and di/dv = ggrlw e^arg (1 +
    // arg): 2 * 4e-10 * 4.69569 * 2.54654 = 9.56521e-9 S. (With 1 - arg it
    // would be -2.0529e-9.)
    const double arg = 0.04 / vt27;
    const double g = 2.0 * 4e-10 * std::exp(arg) * (1.0 + arg);
    EXPECT_LT(relative(g, 9.56521e-9), 1e-5);
    const KitDeckRun run = kitRunDeck("gate\n.model zh nhfet level=6 ggr=40\nvg g 0 -1 ac 1\nz1 0 g 0 zh\n"
                                      ".ac lin 1 1 1\n.dc vg -1.001 -0.999 1e-3\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const double ac = std::fabs(run.plot("AC")->complexValues("i(vg)").at(0).real());
    EXPECT_LT(relative(ac, g), 1e-4);
    const std::vector<double> i = run.plot("DC transfer")->values("i(vg)");
    ASSERT_EQ(i.size(), 3u);
    EXPECT_LT(relative(ac, std::fabs((i[2] - i[0]) / 2e-3)), 1e-4);
}

TEST(Hfet2Deck, GateRampDrawsTheGateCapacitance)
{
    // Drain and source grounded, the gate ramped at 1 V/ns from -0.5 to
    // 0.5 V: at each of these biases the gate draws 1e9 C, with C the
    // total gate capacitance the AC analysis sees there. The capacitance
    // grows by e every eta vt = 33 mV below the threshold, so the steps
    // are 0.2 mV: the integration's lag of one step is then under 1 %.
    const KitDeckRun ramp = kitRunDeck("ramp\n.model zh nhfet level=6\nvg g 0 pwl(0 -0.5 1n 0.5)\nz1 0 g 0 zh\n"
                                       ".tran 0.2p 1n 0 0.2p\n.end\n");
    ASSERT_EQ(ramp.status, 0) << ramp.err;
    const std::vector<double> t = ramp.plot("Transient")->values("time");
    const std::vector<double> i = ramp.plot("Transient")->values("i(vg)");
    for (double vg : { -0.25, 0.0, 0.15, 0.3 }) {
        const KitDeckRun ac = kitRunDeck("cap\n.model zh nhfet level=6\nvg g 0 " + number(vg) +
                                         " ac 1\nz1 0 g 0 zh\n.ac lin 1 1meg 1meg\n.end\n");
        ASSERT_EQ(ac.status, 0) << ac.err;
        const double c =
            std::fabs(ac.plot("AC")->complexValues("i(vg)").at(0).imag()) / (2.0 * std::numbers::pi * 1e6);
        EXPECT_GT(c, 1e-20) << vg;
        const double when = (vg + 0.5) * 1e-9;
        size_t k = 0;
        while (k + 1 < t.size() && t[k] < when - 1e-15)
            k++;
        ASSERT_NEAR(t[k], when, 1e-12) << vg;
        EXPECT_LT(relative(-i[k], 1e9 * c), 1e-2) << "vg " << vg << " at " << t[k];
    }
}

TEST(Hfet2Deck, TemperatureCoefficientsShiftTheirParameters)
{
    // At 127 degrees (100 K above tnom) lambda + klambda dT, vto + kvto dT
    // (with vto signed by the type: tVto = vto - kvto dT) and mu - kmu dT
    // stand for the shifted parameters: each pair gives one operating point.
    struct Pair {
        const char* withCoefficient;
        const char* shifted;
    };
    for (const Pair& p : { Pair { "lambda=0.05 klambda=1e-3", "lambda=0.15" },
             Pair { "vto=0.25 kvto=1e-3", "vto=0.15" }, Pair { "mu=0.5 kmu=1e-3", "mu=0.4" } }) {
        double id[2];
        for (int k = 0; k < 2; k++) {
            const KitDeckRun run = kitRunDeck(
                device(std::string("ggr=0 ") + (k ? p.shifted : p.withCoefficient), "0.5", "1", ".temp 127\n.op\n"));
            ASSERT_EQ(run.status, 0) << run.err;
            id[k] = run.plot("Operating Point")->values("i(vd)").at(0);
        }
        EXPECT_LT(relative(id[0], id[1]), 1e-10) << p.withCoefficient;
    }
}

} // namespace
