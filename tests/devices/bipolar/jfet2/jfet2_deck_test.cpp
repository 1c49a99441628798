// The level-2 JFET through the program, mostly on the common-source stage
//   VDD dd 0 10; RL dd d 10k; VG g 0 ...; J1 d g 0 jn (njf level=2)
// with the defaults vto = -2, beta = 1e-4, pb = 1, p = q = 2, xi = 1000,
// z = 1 at 27 degrees.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double rl = 10e3;
constexpr double fourKT = 4.0 * 1.3806226e-23 * 300.15;

std::string stage(const std::string& vg, const std::string& model, const std::string& analyses)
{
    return "jfet2 stage\nVDD dd 0 10\nRL dd d 10k\nVG g 0 " + vg + "\nJ1 d g 0 jn\n.model jn njf level=2" + model +
           "\n" + analyses + ".end\n";
}

double relative(double a, double b)
{
    return std::fabs(a - b) / std::fabs(b);
}

// The channel with the defaults: p = q = 2 makes the power-law factor
// (p/q) / w^0 = 1 and vdp = vds; vsat = vgte / (1 + vgte / (xi (pb -
// vto))) with xi (pb - vto) = 3000; the saturation shape is sqrt(1 + z) / 2
// = 1/sqrt(2); Id = beta (vgte^2 - (vgte - vdt)^2) with vdt = sqrt(a^2 + c)
// - sqrt((a - vsat)^2 + c), a = vsat/2 + vds/sqrt(2), c = vsat^2 / 4.
struct DrainCase {
    const char* gate;
    double vd;
    double id;
};

// Columns: gate voltage, drain voltage, drain current (A).
//   vgs 0 (vgte 2, vsat 1.998668, c 0.998668):
//     vds 0.5: a 1.352887, vdt 0.492123, Id 1e-4 (4 - 1.507877^2) = 1.72631e-4;
//     vds 1:   a 1.706441, vdt 0.936341, Id 2.86863e-4;
//     vds 5:   a 4.534868, vdt 1.917690, Id 3.99323e-4;
//   vgs -1 (vgte 1, vsat 0.999667, c 0.249833), vds 5: vdt 0.989630,
//     Id 1e-4 (1 - 0.010370^2) = 9.99892e-5.
const DrainCase drainCases[] = {
    { "0", 0.5, 1.72631e-4 },
    { "0", 1.0, 2.86863e-4 },
    { "0", 5.0, 3.99323e-4 },
    { "-1", 5.0, 9.99892e-5 },
};

TEST(Jfet2Deck, DrainCurrentsOfThePowerLaw)
{
    for (const DrainCase& c : drainCases) {
        const std::string deck = std::string("drain\nVD d 0 ") + std::to_string(c.vd) + "\nVG g 0 " + c.gate +
                                 "\nJ1 d g 0 jn\n.model jn njf level=2\n.op\n.end\n";
        const KitDeckRun run = kitRunDeck(deck);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_LT(relative(-run.plot("Operating Point")->values("i(vd)").at(0), c.id), 1e-5) << deck;
    }
}

TEST(Jfet2Deck, AcGainIsTheDcGainOfTheStage)
{
    // lambda = 0.05 and no feedback: the AC gain at 1 kHz is the slope of
    // v(d) over VG = -1 mV .. +1 mV (the dispersion returns gm and gds
    // unchanged).
    const KitDeckRun run =
        kitRunDeck(stage("dc 0 ac 1", " lambda=0.05", ".ac lin 1 1k 1k\n.dc VG -1m 1m 2m\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<double> vd = run.plot("DC transfer")->values("v(d)");
    ASSERT_EQ(vd.size(), 2u);
    const double dcGain = (vd[1] - vd[0]) / 2e-3;
    const std::complex<double> ac = run.plot("AC")->complexValues("v(d)").at(0);
    EXPECT_LT(relative(ac.real(), dcGain), 5e-4);
    EXPECT_LT(std::fabs(ac.imag()), 1e-6);
    // About -gm RL / (1 + gds RL): a gain of a few volts per volt.
    EXPECT_LT(dcGain, -2.0);
}

TEST(Jfet2Deck, GateCurrentOfTheReverseJunctions)
{
    // VG = -1 with drain and source grounded: a = vgs / vt = -38.7 <= -10,
    // so each junction gives gmin vgs - csat: 2 (-1e-12 - 1e-14) = -2.0200e-12
    // A at 27 degrees and, with csat = 4.5483e-10 at 127, -9.1167e-10 A.
    for (const auto& [temp, ig] : { std::pair { "", -2.0200e-12 }, std::pair { ".temp 127\n", -9.1167e-10 } }) {
        const KitDeckRun run =
            kitRunDeck(std::string("gate\nVG g 0 -1\nJ1 0 g 0 jn\n.model jn njf level=2\n") + temp + ".op\n.end\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_LT(relative(run.plot("Operating Point")->values("i(vg)").at(0), -ig), 1e-4) << temp;
    }
}

TEST(Jfet2Deck, PoleOfTheDrainSourceCapacitance)
{
    // cds = 1 pF alone: one pole at -(1/RL + gds) / cds with the gds of the
    // operating point (2.157e-7 S): -(1e-4 + 2.157e-7) / 1e-12 = -1.00216e8.
    const KitDeckRun run = kitRunDeck(stage("dc 0 ac 1", " cds=1p", ".save all @j1[gds]\n.op\n.pz g 0 d 0 vol pol\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const double gds = run.plot("Operating Point")->values("@j1[gds]").at(0);
    EXPECT_LT(relative(gds, 2.157e-7), 1e-3);
    const KitRawPlot* pz = run.plot("Pole-Zero");
    ASSERT_NE(pz, nullptr);
    const std::complex<double> pole = pz->complexValues("v(pole(1))").at(0);
    EXPECT_LT(relative(pole.real(), -(1.0 / rl + gds) / 1e-12), 2e-5);
    EXPECT_EQ(pole.imag(), 0.0);
    EXPECT_TRUE(pz->complexValues("v(pole(2))").empty());
}

TEST(Jfet2Deck, DrainSourceCapacitanceTakesAShortGateStep)
{
    // cds = 10 pF, the gate stepped by 0.1 V in 10 ps and 1 ps steps: the
    // transient completes (the capacitance's conductance is in the load's
    // gds). The drain current grows by dId = 4.0889e-5 A, which the
    // capacitance takes at first: v(d) falls by dId (t - 5 ps) / cds (1 - t /
    // (2 RL cds)) = 4.048 mV at 1 ns.
    const KitDeckRun run = kitRunDeck(stage("pulse(0 0.1 0 10p 10p 1 2)", " cds=10p", ".tran 1p 1n 0 1p\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    const std::vector<double> t = tran->values("time");
    const std::vector<double> vd = tran->values("v(d)");
    ASSERT_NEAR(t.back(), 1e-9, 1e-15);
    const double fall = vd.front() - vd.back();
    const double expected = 4.0889e-5 * (1e-9 - 5e-12) / 10e-12 * (1.0 - 1e-9 / (2.0 * rl * 10e-12));
    EXPECT_NEAR(expected, 4.048e-3, 1e-6);
    EXPECT_LT(relative(fall, expected), 2e-2);
}

TEST(Jfet2Deck, NoiseOfTheStage)
{
    // At the drain node, RL parallel with 1/gds: 4kT (1/RL + (2/3) gm) |Z|^2
    // with Z = RL / (1 + gds RL), gm and gds of the operating point.
    const KitDeckRun run =
        kitRunDeck(stage("dc 0 ac 1", "", ".save all @j1[gm] @j1[gds]\n.op\n.noise v(d) VG dec 1 1k 1k\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const double gm = run.plot("Operating Point")->values("@j1[gm]").at(0);
    const double gds = run.plot("Operating Point")->values("@j1[gds]").at(0);
    const double z = rl / (1.0 + gds * rl);
    const double out = fourKT * (1.0 / rl + (2.0 / 3.0) * gm) * z * z;
    const KitRawPlot* noise = run.plot("Noise Spectral Density");
    ASSERT_NE(noise, nullptr);
    EXPECT_LT(relative(noise->values("v(onoise_spectrum)").at(0), out), 2e-3);
    // The input-referred noise: over the gain gm Z squared.
    EXPECT_LT(relative(noise->values("v(inoise_spectrum)").at(0), out / (gm * z * gm * z)), 2e-3);
}

} // namespace
