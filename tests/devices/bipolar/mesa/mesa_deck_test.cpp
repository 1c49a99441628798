// The MESA kind through the program: the drain current of each level at
// the table defaults, a common-source stage in every analysis, the
// small-signal admittances against DC difference quotients, the gate
// leakage's conductance, the gate charge against the AC capacitance, the
// gate diodes' temperature law, the output-conductance dispersion and the
// p-channel message.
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
    return "mesa\n.model za nmf " + model + "\nvd d 0 " + vd + "\nvg g 0 " + vg + "\nz1 d g 0 za\n" + rest + ".end\n";
}

struct DrainCase {
    const char* model;
    double vg, vd;
    double id;
};

// Columns: model, gate and drain voltages, -i(vd). The values of the
// channel equations at the table defaults, worked out apart from this
// code (vto = -1.26, beta = 0.0085, mu = 0.23, d = 1.2e-7, nd = 2e23,
// l = 1 um, w = 20 um at 27 degrees).
const DrainCase drainCases[] = {
    { "level=2", 0.0, 1.0, 2.1808e-3 },
    { "level=2", 0.0, 0.2, 1.1721e-3 },
    { "level=2", -0.5, 1.0, 9.6781e-4 },
    { "level=3", 0.0, 1.0, 1.1188e-2 },
    { "level=3", 0.0, 0.2, 2.9109e-3 },
    { "level=3", -0.5, 1.0, 5.6195e-3 },
    { "level=4", 0.0, 1.0, 2.0540e-3 },
    { "level=4", 0.0, 0.2, 9.5468e-4 },
    { "level=4", -0.5, 1.0, 1.1009e-3 },
    // The knee exponent m + alpha vgte.
    { "level=2 alpha=0.5", 0.0, 1.0, 2.2130e-3 },
    // vt0 sets the same pinch-off voltage as vto.
    { "level=2 vt0=-1.26", 0.0, 1.0, 2.1808e-3 },
};

TEST(MesaDeck, DrainCurrentOfEachLevel)
{
    // All cases in one deck, one device and its two sources each.
    std::string deck = "levels\n";
    int k = 0;
    for (const DrainCase& c : drainCases) {
        const std::string n = std::to_string(k++);
        deck += ".model za" + n + " nmf ggr=0 " + c.model + "\nvd" + n + " d" + n + " 0 " + number(c.vd) + "\nvg" +
                n + " g" + n + " 0 " + number(c.vg) + "\nz" + n + " d" + n + " g" + n + " 0 za" + n + "\n";
    }
    const KitDeckRun run = kitRunDeck(deck + ".op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* op = run.plot("Operating Point");
    ASSERT_NE(op, nullptr);
    k = 0;
    for (const DrainCase& c : drainCases) {
        const double id = -op->values("i(vd" + std::to_string(k++) + ")").at(0);
        EXPECT_LT(relative(id, c.id), 1e-3) << c.model << " vg " << c.vg << " vd " << c.vd << ": " << id;
    }
}

TEST(MesaDeck, AnOffDeviceLeavesItsFixedStart)
{
    // "off" holds the gate junctions at 0 through the fixed-start pass;
    // the operating point then settles where it would without it.
    const KitDeckRun run =
        kitRunDeck("off\n.model za nmf level=2 ggr=0\nvd d 0 1\nvg g 0 0\nz1 d g 0 za off\n.op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_LT(relative(-run.plot("Operating Point")->values("i(vd)").at(0), 2.1808e-3), 1e-3);
}

TEST(MesaDeck, CommonSourceStageInEveryAnalysis)
{
    // VDD 3 V over 1 kOhm; the gate pulses between -0.6 and 0 V.
    for (const char* level : { "level=2", "level=3", "level=4" }) {
        const std::string deck = std::string("stage\n.model za nmf ggr=0 ") + level +
                                 "\nvdd dd 0 3\nrl dd d 1k\nvg g 0 dc -0.3 pulse(-0.6 0 0.1n 0.1n 0.1n 1n 2n)\n"
                                 "z1 d g 0 za\n.op\n.dc vg -1.5 0.2 0.05\n.tran 10p 4n\n.end\n";
        const KitDeckRun run = kitRunDeck(deck);
        ASSERT_EQ(run.status, 0) << level << run.err;
        // The operating point's drain voltage is the supply less the drop
        // of the drain current on the load.
        const KitRawPlot* op = run.plot("Operating Point");
        ASSERT_NE(op, nullptr);
        EXPECT_NEAR(op->values("v(d)").at(0), 3.0 + 1e3 * op->values("i(vdd)").at(0), 1e-9) << level;
        // Every sweep point: more gate drive, more current, a lower drain.
        const KitRawPlot* dc = run.plot("DC transfer");
        ASSERT_NE(dc, nullptr);
        const std::vector<double> vd = dc->values("v(d)");
        ASSERT_EQ(vd.size(), 35u) << level;
        for (size_t i = 1; i < vd.size(); i++)
            EXPECT_LE(vd[i], vd[i - 1] + 1e-9) << level << " point " << i;
        // Below the threshold only the subthreshold current flows (35 uA at
        // level 3, less at the others); fully on, the load takes most of
        // the supply.
        EXPECT_GT(vd.front(), 2.9) << level;
        EXPECT_LT(vd.back(), 1.5) << level;
        // The transient reaches its end.
        const KitRawPlot* tran = run.plot("Transient");
        ASSERT_NE(tran, nullptr);
        EXPECT_NEAR(tran->values("time").back(), 4e-9, 1e-15) << level;
    }
}

// |i(vd)| of the AC run at 1 Hz with the AC source on `source`, and the
// central difference of -i(vd) in that source's DC value over +-1 mV.
struct AdmittanceCase {
    const char* model;
    double vg, vd;
};

// Columns: model, gate and drain voltages. The last two are inverted
// (vds < 0: the channel runs from the source side).
const AdmittanceCase admittanceCases[] = {
    { "level=2 alpha=0.5", 0.0, 1.0 },
    { "level=3", 0.0, 1.0 },
    { "level=4", 0.0, 1.0 },
    { "level=2", -0.5, -0.5 },
    { "level=4", -0.5, -0.5 },
};

TEST(MesaDeck, SmallSignalAdmittancesAreTheDcSlopes)
{
    for (const AdmittanceCase& c : admittanceCases) {
        for (const char* source : { "vg", "vd" }) {
            const bool gate = source[1] == 'g';
            const double at = gate ? c.vg : c.vd;
            const std::string vg = number(c.vg) + (gate ? " ac 1" : "");
            const std::string vd = number(c.vd) + (gate ? "" : " ac 1");
            const std::string sweep = ".dc " + std::string(source) + " " + number(at - 1e-3) + " " +
                                      number(at + 1e-3) + " 1e-3\n";
            const KitDeckRun run = kitRunDeck(device(std::string("ggr=0 ") + c.model, vg, vd, ".ac lin 1 1 1\n" + sweep));
            ASSERT_EQ(run.status, 0) << run.err;
            const std::vector<double> i = run.plot("DC transfer")->values("i(vd)");
            ASSERT_EQ(i.size(), 3u);
            const double slope = (i[2] - i[0]) / 2e-3;
            const double ac = std::abs(run.plot("AC")->complexValues("i(vd)").at(0));
            EXPECT_LT(relative(ac, std::fabs(slope)), 5e-4)
                << c.model << " at vg " << c.vg << " vd " << c.vd << ", source " << source << ": " << ac << " against "
                << slope;
        }
    }
}

TEST(MesaDeck, GateLeakageConductanceIsItsDerivative)
{
    // VG = -1, drain and source grounded, no Schottky current (astar 0):
    // two leakage branches i = ggrwl v e^(-v del / vt), ggrwl = ggr l w =
    // 40 * 1e-6 * 2e-5 = 8e-10. At v = -1, arg = 0.04 / vt = 1.54654 and
    // di/dv = ggrwl e^arg (1 + arg): 2 (8e-10 * 4.69569 * 2.54654 + gmin)
    // = 1.91324e-8 S. (With 1 - arg in its place it would be -4.1038e-9.)
    const double arg = 0.04 / vt27;
    const double g = 2.0 * (8e-10 * std::exp(arg) * (1.0 + arg) + 1e-12);
    EXPECT_LT(relative(g, 1.91324e-8), 1e-5);
    const KitDeckRun run = kitRunDeck("gate\n.model za nmf level=2 ggr=40 astar=0\nvg g 0 -1 ac 1\nz1 0 g 0 za\n"
                                      ".ac lin 1 1 1\n.dc vg -1.001 -0.999 1e-3\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const double ac = std::fabs(run.plot("AC")->complexValues("i(vg)").at(0).real());
    EXPECT_LT(relative(ac, g), 1e-4);
    const std::vector<double> i = run.plot("DC transfer")->values("i(vg)");
    ASSERT_EQ(i.size(), 3u);
    EXPECT_LT(relative(ac, std::fabs((i[2] - i[0]) / 2e-3)), 1e-4);
}

TEST(MesaDeck, GateRampDrawsTheGateCapacitance)
{
    // Drain and source grounded, the gate ramped at 1 V/ns through -0.5 V
    // (at 0.5 ns): the gate draws C dv/dt = 1e9 C, with C the total gate
    // capacitance the AC analysis sees at -0.5 V, |imag(i(vg))| / omega.
    const KitDeckRun ac = kitRunDeck("cap\n.model za nmf level=2 ggr=0\nvg g 0 -0.5 ac 1\nz1 0 g 0 za\n"
                                     ".ac lin 1 1meg 1meg\n.end\n");
    ASSERT_EQ(ac.status, 0) << ac.err;
    const double c = std::fabs(ac.plot("AC")->complexValues("i(vg)").at(0).imag()) / (2.0 * std::numbers::pi * 1e6);
    // About w l eps / d = 2e-5 * 1e-6 * 1.0841e-10 / 1.2e-7 = 1.8e-14 F.
    EXPECT_GT(c, 1e-14);
    EXPECT_LT(c, 5e-14);
    const KitDeckRun ramp = kitRunDeck("ramp\n.model za nmf level=2 ggr=0\nvg g 0 pwl(0 -1 1n 0)\nz1 0 g 0 za\n"
                                       ".tran 5p 1n 0 5p\n.end\n");
    ASSERT_EQ(ramp.status, 0) << ramp.err;
    const KitRawPlot* tran = ramp.plot("Transient");
    ASSERT_NE(tran, nullptr);
    const std::vector<double> t = tran->values("time");
    const std::vector<double> i = tran->values("i(vg)");
    size_t k = 0;
    while (k + 1 < t.size() && t[k] < 0.5e-9)
        k++;
    ASSERT_NEAR(t[k], 0.5e-9, 5e-12);
    EXPECT_LT(relative(-i[k], 1e9 * c), 1e-2) << t[k];
}

TEST(MesaDeck, GateDiodesFollowRichardsonsLaw)
{
    // VG = 0.3, drain and source grounded, n = 1: two diodes of
    // is(T) = astar T^2 e^(-phib / kT) l w / 2, phib = 0.5 eV:
    //   300.15 K: is = 1.44899e-10, 2 is (e^(0.3/vt) - 1) = 3.1586e-5 A;
    //   350.15 K: is = 3.11719e-9, 1.2967e-4 A.
    for (const auto& [temp, ig] : { std::pair { "", 3.1586e-5 }, std::pair { ".temp 77\n", 1.2967e-4 } }) {
        const KitDeckRun run = kitRunDeck(
            std::string("diodes\n.model za nmf level=2 ggr=0\nvg g 0 0.3\nz1 0 g 0 za\n") + temp + ".op\n.end\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_LT(relative(-run.plot("Operating Point")->values("i(vg)").at(0), ig), 1e-3) << temp;
    }
}

TEST(MesaDeck, OutputConductanceMovesWithFrequency)
{
    // fl = flo e^(ts / tf) = e MHz at the default tf = ts, width delf =
    // e 100 kHz: at fl lambda is halfway between 0.045 and 0.135, at 1 Hz
    // (ten widths below) it is lambda, at 1 GHz lambdahf. The drain
    // admittance's real part is linear in lambda.
    auto conductance = [](const std::string& f) {
        const KitDeckRun run = kitRunDeck(device("level=2 ggr=0 flo=1meg delfo=100k lambda=0.045 lambdahf=0.135", "0",
            "1 ac 1", ".ac lin 1 " + f + " " + f + "\n"));
        EXPECT_EQ(run.status, 0) << run.err;
        return run.plot("AC")->complexValues("i(vd)").at(0).real();
    };
    const double low = conductance("1");
    const double high = conductance("1g");
    const double middle = conductance(number(std::numbers::e * 1e6));
    EXPECT_GT(std::fabs(high), 1.5 * std::fabs(low));
    EXPECT_LT(relative(middle, (low + high) / 2.0), 1e-6);
}

TEST(MesaDeck, PChannelCardSaysSoOnceAndRuns)
{
    const KitDeckRun run = kitRunDeck(
        "pmf\n.model zp pmf level=2 ggr=0\nvd d 0 1\nvg g 0 0\nz1 d g 0 zp\n.op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = "Only nmf model type supported, set to nmf\n";
    const size_t first = run.err.find(text);
    ASSERT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(text, first + 1), std::string::npos) << run.err;
    // It runs as the n-channel device.
    EXPECT_LT(relative(-run.plot("Operating Point")->values("i(vd)").at(0), 2.1808e-3), 1e-3);
}

} // namespace
