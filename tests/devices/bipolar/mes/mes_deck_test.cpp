// The MESFET through the program, on the defaults vto = -2, beta =
// 2.5e-3, b = 0.3, alpha = 2, lambda = 0 at 27 degrees. In saturation
// (vds >= 3 / alpha = 1.5) Id = beta vgst^2 / (1 + b vgst); below it that
// times c3 = 1 - (1 - alpha vds / 3)^3. The stage is
//   VDD dd 0 5; RL dd d 500; VG g 0 ...; Z1 d g 0 zm
// where at VG = 0 (vgst 2): Id = 2.5e-3 * 4 / 1.6 = 6.25e-3 A and v(d) =
// 5 - 500 * 6.25e-3 = 1.875 V (saturated), gm = beta vgst (2 + b vgst) /
// (1 + b vgst)^2 = 2.5e-3 * 2 * 2.6 / 2.56 = 5.078125e-3 S.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double rl = 500.0;
constexpr double gm0 = 5.078125e-3;
constexpr double fourKT = 4.0 * 1.3806226e-23 * 300.15;

std::string stage(const std::string& vg, const std::string& model, const std::string& analyses)
{
    return "mes stage\nVDD dd 0 5\nRL dd d 500\nVG g 0 " + vg + "\nZ1 d g 0 zm\n.model zm nmf" + model + "\n" +
           analyses + ".end\n";
}

double relative(double a, double b)
{
    return std::fabs(a - b) / std::fabs(b);
}

struct DrainCase {
    double vd;
    double vg;
    const char* instance;
    double id; // -i(vd)
};

// Columns: drain voltage, gate voltage, instance card, drain current.
//   VD 2, VG 0:   beta vgst^2 / (1 + b vgst) = 6.2500e-3;
//   VD 0.5:       times c3 = 1 - (1 - 1/3)^3 = 19/27: 4.3981e-3;
//   VG -1, VD 2:  2.5e-3 / 1.3 = 1.9231e-3;
//   VG = VD = -0.5 (vgd 0, vds -0.5): the mirror of VD 0.5, -4.3981e-3;
//   m = 3: three devices, 1.8750e-2.
const DrainCase drainCases[] = {
    { 2.0, 0.0, "", 6.25e-3 },
    { 0.5, 0.0, "", 6.25e-3 * 19.0 / 27.0 },
    { 2.0, -1.0, "", 2.5e-3 / 1.3 },
    { -0.5, -0.5, "", -6.25e-3 * 19.0 / 27.0 },
    { 2.0, 0.0, " m=3", 3.0 * 6.25e-3 },
};

TEST(MesDeck, DrainCurrentsOfTheStatzLaw)
{
    for (const DrainCase& c : drainCases) {
        const std::string deck = "drain\nvd d 0 " + std::to_string(c.vd) + "\nvg g 0 " + std::to_string(c.vg) +
                                 "\nz1 d g 0 zm" + c.instance + "\n.model zm nmf\n.save all @z1[area]\n.op\n.end\n";
        const KitDeckRun run = kitRunDeck(deck);
        ASSERT_EQ(run.status, 0) << run.err;
        const KitRawPlot* op = run.plot("Operating Point");
        EXPECT_LT(relative(-op->values("i(vd)").at(0), c.id), 1e-4) << deck;
        if (*c.instance) {
            // A saved ask without a unit of its own is written as a voltage.
            EXPECT_EQ(op->values("v(@z1[area])").at(0), 3.0);
        }
    }
}

TEST(MesDeck, StageOperatingPointAndGain)
{
    // |v(d)| at 1 kHz is gm RL = 2.5391 (lambda 0, so no output
    // conductance), and the slope of v(d) over VG = -1 mV .. +1 mV.
    const KitDeckRun run = kitRunDeck(stage("dc 0 ac 1", "", ".op\n.ac lin 1 1k 1k\n.dc VG -1m 1m 2m\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(run.plot("Operating Point")->values("v(d)").at(0), 1.875, 1e-9);
    const double gain = std::abs(run.plot("AC")->complexValues("v(d)").at(0));
    EXPECT_LT(relative(gain, gm0 * rl), 1e-4);
    const std::vector<double> vd = run.plot("DC transfer")->values("v(d)");
    ASSERT_EQ(vd.size(), 2u);
    EXPECT_LT(relative(-(vd[1] - vd[0]) / 2e-3, gain), 5e-4);
}

TEST(MesDeck, GateCapacitanceOfTheSmoothedCharge)
{
    // D and S grounded: the gate sees d q(V, V) / dV, below and above vnew
    // = 0.5 (at +0.5 the charge goes on linearly), as the imaginary gate
    // current at 1 MHz over omega.
    struct Case {
        const char* vg;
        double capacitance;
    };
    for (const Case& c : { Case { "0", 2.15586e-12 }, Case { "-1", 1.75289e-12 }, Case { "0.5", 2.41235e-12 } }) {
        const KitDeckRun run = kitRunDeck(std::string("cap\nvg g 0 dc ") + c.vg +
                                          " ac 1\nz1 0 g 0 zm\n.model zm nmf cgs=1p cgd=1p\n.ac lin 1 1meg 1meg\n.end\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::complex<double> i = run.plot("AC")->complexValues("i(vg)").at(0);
        EXPECT_LT(relative(std::fabs(i.imag()) / (2.0 * std::numbers::pi * 1e6), c.capacitance), 1e-4) << c.vg;
    }
}

TEST(MesDeck, SweepAndTransientConverge)
{
    const KitDeckRun sweep = kitRunDeck(stage("dc 0", " cgs=1p cgd=1p", ".dc VG -2.5 0.3 0.05\n"));
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const std::vector<double> vd = sweep.plot("DC transfer")->values("v(d)");
    ASSERT_EQ(vd.size(), 57u);
    // Cut off below vto: no current through RL.
    EXPECT_NEAR(vd.front(), 5.0, 1e-6);
    const KitDeckRun tran = kitRunDeck(stage("sin(0 50m 10meg)", " cgs=0.5p cgd=0.5p", ".tran 1n 300n\n"));
    ASSERT_EQ(tran.status, 0) << tran.err;
    const KitRawPlot* plot = tran.plot("Transient");
    ASSERT_NE(plot, nullptr);
    EXPECT_NEAR(plot->values("time").back(), 300e-9, 1e-15);
    // The swing about 1.875 V: about gm RL 50 mV.
    const std::vector<double> v = plot->values("v(d)");
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    EXPECT_NEAR(*high - *low, 2.0 * gm0 * rl * 0.05, 0.05);
}

TEST(MesDeck, TemperatureChangesNothing)
{
    for (const std::string& deck : { stage("dc 0", "", ".op\n"),
             std::string("drain\nvd d 0 0.5\nvg g 0 0\nz1 d g 0 zm\n.model zm nmf\n.op\n.end\n") }) {
        const KitDeckRun cold = kitRunDeck(deck);
        const std::string hotDeck = deck.substr(0, deck.rfind(".end")) + ".temp 127\n.end\n";
        const KitDeckRun hot = kitRunDeck(hotDeck);
        ASSERT_EQ(cold.status, 0) << cold.err;
        ASSERT_EQ(hot.status, 0) << hot.err;
        const KitRawPlot* a = cold.plot("Operating Point");
        const KitRawPlot* b = hot.plot("Operating Point");
        ASSERT_EQ(a->variables, b->variables);
        for (const std::string& name : a->variables)
            EXPECT_EQ(a->values(name), b->values(name)) << name;
    }
}

TEST(MesDeck, NoiseOfTheStage)
{
    // 4kT ((2/3) gm RL^2 + RL) = 2.23168e-17 V^2/Hz at the output; over
    // the gain (gm RL)^2 at the input, 3.46167e-18.
    const KitDeckRun run = kitRunDeck(stage("dc 0 ac 1", "", ".noise v(d) VG dec 1 1k 1k\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* noise = run.plot("Noise Spectral Density");
    ASSERT_NE(noise, nullptr);
    const double out = fourKT * ((2.0 / 3.0) * gm0 * rl * rl + rl);
    EXPECT_NEAR(out, 2.23168e-17, 1e-21);
    EXPECT_LT(relative(noise->values("v(onoise_spectrum)").at(0), out), 1e-4);
    EXPECT_LT(relative(noise->values("v(inoise_spectrum)").at(0), out / (gm0 * rl * gm0 * rl)), 1e-4);
}

TEST(MesDeck, DistortionOfTheStatzCurrent)
{
    // In saturation Id = beta vgst^2 / (1 + b vgst) has, in v = VG, the
    // coefficients c2 = beta / (1 + b vgst)^3 and c3 = -beta b / (1 + b
    // vgst)^4: 2f is RL c2 M^2 / 2 = 1.52588e-5 V and 3f RL |c3| M^3 / 4 =
    // 1.43051e-8 V at M = 10 mV; 4 and 8 times at 20 mV.
    const double c2 = 2.5e-3 / std::pow(1.6, 3);
    const double c3 = 2.5e-3 * 0.3 / std::pow(1.6, 4);
    for (double amplitude : { 0.01, 0.02 }) {
        const KitDeckRun run = kitRunDeck(
            stage("dc 0 ac 1 distof1 " + std::to_string(amplitude), "", ".disto dec 1 1k 1k\n"));
        ASSERT_EQ(run.status, 0) << run.err;
        const double two = std::abs(run.plot("DISTORTION - 2nd harmonic")->complexValues("v(d)").at(0));
        const double three = std::abs(run.plot("DISTORTION - 3rd harmonic")->complexValues("v(d)").at(0));
        EXPECT_LT(relative(two, rl * c2 * amplitude * amplitude / 2.0), 1e-3) << amplitude;
        EXPECT_LT(relative(three, rl * c3 * amplitude * amplitude * amplitude / 4.0), 1e-3) << amplitude;
    }
    EXPECT_NEAR(rl * c2 * 1e-4 / 2.0, 1.52588e-5, 1e-10);
    EXPECT_NEAR(rl * c3 * 1e-6 / 4.0, 1.43051e-8, 1e-13);
}

} // namespace
