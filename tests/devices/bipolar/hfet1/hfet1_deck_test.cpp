// The HFET1 kind through the program: the channel's drain current at the
// defaults in both directions, a common-source stage in every analysis,
// the small-signal admittances against DC difference quotients (with and
// without the hot-electron gate current), the gate leakage's conductance,
// the output-conductance dispersion and the temperature coefficients.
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

std::string device(const std::string& model, const std::string& vg, const std::string& vd, const std::string& rest)
{
    return "hfet1\n.model zh nhfet level=5 " + model + "\nvd d 0 " + vd + "\nvg g 0 " + vg + "\nz1 d g 0 zh\n" + rest +
           ".end\n";
}

// The gate diodes off (js1s = js1d = 0) and no leakage: the channel alone,
// the same numbers as HFET2's (vto 0.15, mu 0.4, vs 1.5e5, l 1 um, w 20 um).
constexpr const char* channelOnly = "ggr=0 js1s=0 js1d=0";

TEST(Hfet1Deck, DrainCurrentAtTheDefaults)
{
    struct Case {
        double vg, vd, id;
    };
    // Columns: gate and drain voltages, -i(vd); at vd = -1 the channel runs
    // at vgs and |vds|, the current reversed.
    for (const Case& c : { Case { 0.6, 1.0, 1.7748e-3 }, Case { 0.6, 0.1, 7.9513e-4 }, Case { 0.3, 1.0, 4.1266e-4 },
             Case { 0.6, -1.0, -1.7748e-3 } }) {
        const KitDeckRun run = kitRunDeck(device(channelOnly, number(c.vg), number(c.vd), ".op\n"));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_LT(relative(-run.plot("Operating Point")->values("i(vd)").at(0), c.id), 1e-3) << c.vg << " " << c.vd;
    }
}

TEST(Hfet1Deck, CommonSourceStageInEveryAnalysis)
{
    for (const char* model : { "", "gatemod=1 a1=0.01 a2=0.1" }) {
        const KitDeckRun run = kitRunDeck(std::string("stage\n.model zh nhfet level=5 cds=1p rg=2 ri=2 rf=2 ") +
                                          model +
                                          "\nvdd dd 0 2\nrl dd d 1k\nvg g 0 dc 0.3 pulse(0 0.6 0.1n 0.1n 0.1n 1n 2n)\n"
                                          "z1 d g 0 zh\n.op\n.dc vg -0.5 0.8 0.05\n.tran 10p 4n\n.end\n");
        ASSERT_EQ(run.status, 0) << model << run.err;
        const KitRawPlot* op = run.plot("Operating Point");
        ASSERT_NE(op, nullptr);
        EXPECT_NEAR(op->values("v(d)").at(0), 2.0 + 1e3 * op->values("i(vdd)").at(0), 1e-9) << model;
        const std::vector<double> vd = run.plot("DC transfer")->values("v(d)");
        ASSERT_EQ(vd.size(), 27u) << model;
        EXPECT_GT(vd.front(), 1.9) << model;
        EXPECT_LT(vd.back(), 1.0) << model;
        EXPECT_NEAR(run.plot("Transient")->values("time").back(), 4e-9, 1e-15) << model;
    }
}

TEST(Hfet1Deck, SmallSignalAdmittancesAreTheDcSlopes)
{
    struct Case {
        const char* model;
        double vd;
    };
    // Columns: model, drain voltage (gate at 0.6 V). The hot-electron
    // derivatives take part in the AC stamps as in the DC ones.
    for (const Case& c : { Case { channelOnly, 1.0 }, Case { channelOnly, -0.5 }, Case { "", 1.0 },
             Case { "gatemod=1 a1=0.01 a2=0.1", 1.0 }, Case { "gatemod=1 a1=0.01 a2=0.1", -0.5 } }) {
        for (const char* source : { "vg", "vd" }) {
            const bool gate = source[1] == 'g';
            const double at = gate ? 0.6 : c.vd;
            const std::string sweep =
                ".dc " + std::string(source) + " " + number(at - 1e-3) + " " + number(at + 1e-3) + " 1e-3\n";
            const KitDeckRun run = kitRunDeck(device(c.model, gate ? "0.6 ac 1" : "0.6",
                number(c.vd) + (gate ? "" : " ac 1"), ".ac lin 1 1 1\n" + sweep));
            ASSERT_EQ(run.status, 0) << run.err;
            const std::vector<double> i = run.plot("DC transfer")->values("i(vd)");
            ASSERT_EQ(i.size(), 3u);
            const double slope = (i[2] - i[0]) / 2e-3;
            const double ac = std::abs(run.plot("AC")->complexValues("i(vd)").at(0));
            EXPECT_LT(relative(ac, std::fabs(slope)), 5e-4)
                << c.model << " vd " << c.vd << ", source " << source << ": " << ac << " against " << slope;
        }
    }
}

TEST(Hfet1Deck, GateLeakageConductanceIsItsDerivative)
{
    // VG = -1, drain and source grounded: the series diodes are at v <= -10
    // m1 vt (gmin alone) and each side leaks ggrwl v e^(-v del / vt),
    // ggrwl = 40 l w / 2 = 4e-10: di/dv = 2 * 4e-10 e^arg (1 + arg) =
    // 9.56521e-9 S at arg = 0.04 / vt = 1.54654, plus 2 gmin.
    const double arg = 0.04 / vt27;
    const double g = 2.0 * 4e-10 * std::exp(arg) * (1.0 + arg);
    EXPECT_LT(relative(g, 9.56521e-9), 1e-5);
    const KitDeckRun run = kitRunDeck("gate\n.model zh nhfet level=5\nvg g 0 -1 ac 1\nz1 0 g 0 zh\n"
                                      ".ac lin 1 1 1\n.dc vg -1.001 -0.999 1e-3\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const double ac = std::fabs(run.plot("AC")->complexValues("i(vg)").at(0).real());
    EXPECT_LT(relative(ac, g + 2e-12), 1e-4);
    const std::vector<double> i = run.plot("DC transfer")->values("i(vg)");
    ASSERT_EQ(i.size(), 3u);
    EXPECT_LT(relative(ac, std::fabs((i[2] - i[0]) / 2e-3)), 1e-4);
}

TEST(Hfet1Deck, GateRampDrawsTheGateCapacitance)
{
    // Drain and source grounded, the gate ramped at 1 V/ns from -0.5 to
    // 0.5 V, no gate diodes: at each of these biases the gate draws 1e9 C,
    // with C the total gate capacitance of the AC analysis there. Steps of
    // 0.2 mV keep the integration's lag of one step under 1 % where the
    // capacitance grows by e every eta vt = 33 mV.
    const KitDeckRun ramp = kitRunDeck(std::string("ramp\n.model zh nhfet level=5 ") + channelOnly +
                                       "\nvg g 0 pwl(0 -0.5 1n 0.5)\nz1 0 g 0 zh\n.tran 0.2p 1n 0 0.2p\n.end\n");
    ASSERT_EQ(ramp.status, 0) << ramp.err;
    const std::vector<double> t = ramp.plot("Transient")->values("time");
    const std::vector<double> i = ramp.plot("Transient")->values("i(vg)");
    for (double vg : { -0.25, 0.0, 0.15, 0.3 }) {
        const KitDeckRun ac = kitRunDeck(std::string("cap\n.model zh nhfet level=5 ") + channelOnly + "\nvg g 0 " +
                                         number(vg) + " ac 1\nz1 0 g 0 zh\n.ac lin 1 1meg 1meg\n.end\n");
        ASSERT_EQ(ac.status, 0) << ac.err;
        const double c =
            std::fabs(ac.plot("AC")->complexValues("i(vg)").at(0).imag()) / (2.0 * std::numbers::pi * 1e6);
        // At least the two fringing capacitances, epsi w / 2 each = 1.08e-15 F.
        EXPECT_GT(c, 2e-15) << vg;
        const double when = (vg + 0.5) * 1e-9;
        size_t k = 0;
        while (k + 1 < t.size() && t[k] < when - 1e-15)
            k++;
        ASSERT_NEAR(t[k], when, 1e-12) << vg;
        EXPECT_LT(relative(-i[k], 1e9 * c), 1e-2) << "vg " << vg << " at " << t[k];
    }
}

TEST(Hfet1Deck, OutputConductanceRisesByKappa)
{
    // kappa 1, fgds 1 MHz and delf 100 kHz at the default tf = temp:
    // fgdsT = e MHz, where gds is 1.5 times its value far below; without
    // kappa it is the same at 1 Hz and 1 GHz.
    auto conductance = [](const std::string& model, const std::string& f) {
        const KitDeckRun run =
            kitRunDeck(device(std::string(channelOnly) + " " + model, "0.6", "1 ac 1", ".ac lin 1 " + f + " " + f + "\n"));
        EXPECT_EQ(run.status, 0) << run.err;
        return run.plot("AC")->complexValues("i(vd)").at(0).real();
    };
    const std::string kappa = "kappa=1 fgds=1meg delf=100k";
    EXPECT_LT(relative(conductance(kappa, number(std::numbers::e * 1e6)), 1.5 * conductance(kappa, "1")), 1e-6);
    EXPECT_LT(relative(conductance("fgds=1meg delf=100k", "1g"), conductance("fgds=1meg delf=100k", "1")), 1e-9);
}

TEST(Hfet1Deck, TemperatureCoefficientsShiftTheirParameters)
{
    struct Pair {
        const char* withCoefficient;
        const char* shifted;
    };
    // At 127 degrees, 100 K above tnom: lambda + klambda dT, vto - kvto dT
    // and mu - kmu dT stand for the shifted parameters.
    for (const Pair& p : { Pair { "lambda=0.05 klambda=1e-3", "lambda=0.15" },
             Pair { "vto=0.25 kvto=1e-3", "vto=0.15" },
             Pair { "mu=0.5 kmu=1e-3", "mu=0.4" } }) {
        double id[2];
        for (int k = 0; k < 2; k++) {
            const KitDeckRun run = kitRunDeck(device(std::string(channelOnly) + " " + (k ? p.shifted : p.withCoefficient),
                "0.5", "1", ".temp 127\n.op\n"));
            ASSERT_EQ(run.status, 0) << run.err;
            id[k] = run.plot("Operating Point")->values("i(vd)").at(0);
        }
        EXPECT_LT(relative(id[0], id[1]), 1e-10) << p.withCoefficient;
    }
}

} // namespace
