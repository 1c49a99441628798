// The level-3 MOSFET through the batch program: the square-law limit of
// its equations (card R), drain-source symmetry, a resistor-load stage
// (DC, sweep, step, AC gain), a CMOS inverter, a ring oscillator,
// temperature and the substrate-doping error, distortion products.
//
// Card R: vto = 1, kp = 2e-5, tox = 1e-7, W/L = 10u/2u, so Beta = kp W / L
// = 1e-4 A/V^2; eta, theta, vmax, nfs, xj, gamma, delta and nsub stay 0
// (alpha = 0: kappa shortens nothing), so fbody = 0, vdsat = Vgs - VT and
// Id = Beta (vgst vde - vde^2 / 2) with vde = min(Vds, vdsat).
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::string cardR = ".model n3 nmos level=3 vto=1 kp=2e-5 tox=1e-7";
const std::string twinR = ".model p3 pmos level=3 vto=-1 kp=2e-5 tox=1e-7";

double relative(double value, double expected)
{
    return std::fabs(value - expected) / std::fabs(expected);
}

double firstValue(const KitDeckRun& run, const char* plotName, const std::string& variable)
{
    const KitRawPlot* plot = run.plot(plotName);
    if (!plot || plot->values(variable).empty())
        return NAN;
    return plot->values(variable).at(0);
}

double opValue(const KitDeckRun& run, const std::string& variable)
{
    return firstValue(run, "Operating Point", variable);
}

// Vgs = 3, VT = 1: saturation Beta/2 (Vgs - VT)^2 = 2e-4 A at Vds = 5
// (vdsat = 2); linear Beta Vds (Vgst - Vds/2) = 1.5e-4 A at Vds = 1. The
// reverse-biased bulk-drain junction adds gmin Vds + Is = 5e-12 A at most
// (2.5e-8 relative).
TEST(Mos3Deck, CardRReducesToTheSquareLaw)
{
    for (auto [vds, id] : { std::pair { 5.0, 2.0e-4 }, std::pair { 1.0, 1.5e-4 } }) {
        const KitDeckRun run = kitRunDeck("card R\n" + cardR + "\nM1 d g 0 0 n3 W=10u L=2u\nVD d 0 "
            + std::to_string(vds) + "\nVG g 0 3\n.op\n.end\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_LT(relative(-opValue(run, "i(vd)"), id), 5e-8) << vds;
    }
}

// Drain and source exchanged give the same current into node d: the
// device runs reversed (vds < 0) with the roles of its nodes exchanged.
TEST(Mos3Deck, ExchangingDrainAndSourceNegatesTheDrainCurrent)
{
    const std::string model = cardR + " gamma=0.5 nsub=1e15 xj=0.2u eta=0.1 theta=0.05\n";
    for (double vd : { -5.0, -1.0, 1.0, 5.0 }) {
        const std::string sources = "VD d 0 " + std::to_string(vd) + "\nVG g 0 3\n.op\n.end\n";
        const KitDeckRun normal = kitRunDeck("normal\n" + model + "M1 d g 0 0 n3 W=10u L=2u\n" + sources);
        const KitDeckRun swapped = kitRunDeck("swapped\n" + model + "M1 0 g d 0 n3 W=10u L=2u\n" + sources);
        ASSERT_EQ(normal.status, 0) << normal.err;
        ASSERT_EQ(swapped.status, 0) << swapped.err;
        const double a = opValue(normal, "i(vd)");
        const double b = opValue(swapped, "i(vd)");
        EXPECT_GT(std::fabs(a), 1e-6) << vd;
        EXPECT_LT(relative(b, a), 1e-12) << vd << ": " << a << " " << b;
    }
}

// nsub = 1e15 with gamma, phi and vto given leaves the square law but
// gives alpha = 2 eps_si / (q nsub 1e6) = 1.29316e-12 m^2/V, so kappa =
// 0.2 shortens the channel by delxl, Id = Id0 / (1 - delxl / L):
//   linear (Vds = 1, vdsat = 2): sqrt(kappa alpha vdsat / 8) (Vds/vdsat)^4
//     = 1.5892e-8 m; badmos3: none;
//   saturation (Vds = 5): sqrt(kappa alpha (Vds - vdsat + vdsat / 8)) =
//     9.1682e-7 m; badmos3: sqrt(kappa alpha (Vds - vdsat)) = 8.8085e-7 m.
TEST(Mos3Deck, Badmos3SelectsTheOlderChannelLengthModulation)
{
    const double alpha = 2.0718862798139998e-10 / (1.6021918e-19 * 1e21);
    const double kappa = 0.2;
    const double length = 2e-6;
    struct Case {
        double vds;
        bool badmos3;
        double id0;
        double delxl;
    };
    const Case cases[] = {
        { 1.0, false, 1.5e-4, std::sqrt(kappa * alpha * 2.0 / 8.0) * std::pow(0.5, 4) },
        { 1.0, true, 1.5e-4, 0.0 },
        { 5.0, false, 2e-4, std::sqrt(kappa * alpha * (3.0 + 0.25)) },
        { 5.0, true, 2e-4, std::sqrt(kappa * alpha * 3.0) },
    };
    for (const Case& c : cases) {
        const KitDeckRun run = kitRunDeck("badmos3\n" + cardR + " nsub=1e15 gamma=0 phi=0.6 kappa=0.2\n"
            + (c.badmos3 ? ".options badmos3\n" : "") + "M1 d g 0 0 n3 W=10u L=2u\nVD d 0 " + std::to_string(c.vds)
            + "\nVG g 0 3\n.op\n.end\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_LT(relative(-opValue(run, "i(vd)"), c.id0 / (1.0 - c.delxl / length)), 5e-8)
            << c.vds << " " << c.badmos3;
    }
}

std::string stage(const char* rl)
{
    return "stage\n" + cardR + "\nM1 d in 0 0 n3 W=10u L=2u\nRL vdd d " + rl + "\nVDD vdd 0 5\n";
}

// RL = 10k: Vin = 0 leaves the drain at VDD; Vin = 3 saturates it with
// 2e-4 A, v(d) = 5 - 10k 2e-4 = 3 V (above vdsat = 2). RL = 100k at Vin = 3
// is linear: 1e-4 (2 Vd - Vd^2 / 2) = (5 - Vd) / 1e5, 5 Vd^2 - 21 Vd + 5 = 0,
// Vd = (21 - sqrt(341)) / 10 = 0.253381 V.
TEST(Mos3Deck, ResistorLoadStageOperatingPoints)
{
    struct Case {
        const char* rl;
        double vin;
        double vd;
    };
    for (const Case& c : { Case { "10k", 0.0, 5.0 }, Case { "10k", 3.0, 3.0 },
             Case { "100k", 3.0, (21.0 - std::sqrt(341.0)) / 10.0 } }) {
        const KitDeckRun run = kitRunDeck(stage(c.rl) + "VIN in 0 " + std::to_string(c.vin) + "\n.op\n.end\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NEAR(opValue(run, "v(d)"), c.vd, 1e-4 * c.vd) << c.rl << " " << c.vin;
    }
}

// The transfer curve falls monotonically from 5 V; a 0 -> 3 V input step
// settles at the 3 V operating point (1 pF at the drain).
TEST(Mos3Deck, ResistorLoadStageSweepAndStep)
{
    const KitDeckRun dc = kitRunDeck(stage("10k") + "VIN in 0 0\n.dc VIN 0 5 0.1\n.end\n");
    ASSERT_EQ(dc.status, 0) << dc.err;
    const std::vector<double> vd = dc.plot("DC transfer")->values("v(d)");
    ASSERT_EQ(vd.size(), 51u);
    EXPECT_NEAR(vd.front(), 5.0, 1e-6);
    for (size_t k = 1; k < vd.size(); k++)
        EXPECT_LE(vd[k], vd[k - 1]) << k;

    const KitDeckRun tran
        = kitRunDeck(stage("10k") + "CL d 0 1p\nVIN in 0 pulse(0 3 1n 1n 1n 1 2)\n.tran 1n 200n\n.end\n");
    ASSERT_EQ(tran.status, 0) << tran.err;
    EXPECT_NEAR(tran.plot("Transient")->values("v(d)").back(), 3.0, 1e-3);
}

// Vin = 1.5 saturates the device with Id = Beta/2 0.5^2 = 1.25e-5 A, Vd =
// 4.875 V; the gain gm RL = Beta 0.5 10k = 0.5, which two operating points
// 2 mV apart give too (the law is quadratic: the central difference is
// exact). The junction's gmin Vd through RL moves v(d) by 5e-8 V.
TEST(Mos3Deck, ResistorLoadStageGain)
{
    const KitDeckRun ac = kitRunDeck(stage("10k") + "VIN in 0 dc 1.5 ac 1\n.op\n.ac lin 1 1k 1k\n.end\n");
    ASSERT_EQ(ac.status, 0) << ac.err;
    EXPECT_NEAR(opValue(ac, "v(d)"), 4.875, 1e-7);
    const double gain = std::abs(ac.plot("AC")->complexValues("v(d)").at(0));
    EXPECT_LT(relative(gain, 0.5), 1e-6);
    const KitDeckRun up = kitRunDeck(stage("10k") + "VIN in 0 1.501\n.op\n.end\n");
    const KitDeckRun down = kitRunDeck(stage("10k") + "VIN in 0 1.499\n.op\n.end\n");
    const double difference = -(opValue(up, "v(d)") - opValue(down, "v(d)")) / 0.002;
    EXPECT_LT(relative(difference, gain), 1e-6);
}

// With rd = rs = 100 the internal nodes keep their numbers through a
// pole-zero analysis that prepares the circuit again (it keeps them with
// their resistances), and the output pole is -1 / (RL CL) = -1e7 rad/s
// (Cgd = 0 in saturation, gds = 0 without modulation, so the series
// resistances do not move it).
TEST(Mos3Deck, SeriesResistancesThroughPoleZero)
{
    const std::string deck = "cs rd rs\n" + cardR
        + " rd=100 rs=100\nM1 d in 0 0 n3 W=10u L=2u\nRL vdd d 10k\n"
          "CL d 0 10p\nVDD vdd 0 5\nVIN in 0 dc 3 ac 1\n";
    const KitDeckRun pz = kitRunDeck(deck
            + ".control\nop\nprint @m1[dnodeprime] @m1[snodeprime]\n"
              "pz in 0 d 0 vol pol\nprint all\n"
              "print @m1[dnodeprime] @m1[snodeprime]\n.endc\n.end\n",
        false);
    const std::string& out = pz.out;
    auto lineAt = [&](size_t at) { return out.substr(at, out.find('\n', at) - at); };
    for (const char* node : { "@m1[dnodeprime] = ", "@m1[snodeprime] = " }) {
        const size_t first = out.find(node);
        const size_t second = out.find(node, first + 1);
        ASSERT_NE(second, std::string::npos) << out;
        EXPECT_EQ(lineAt(first), lineAt(second));
        EXPECT_EQ(lineAt(first).find("= 0"), std::string::npos) << lineAt(first);
    }
    EXPECT_NE(out.find("-1.00000e+07"), std::string::npos) << out;
}

// Card R and its p-channel twin: equal Beta, no channel-length
// modulation. Elsewhere than Vin = 2.5 (ill-posed: both devices saturated
// with equal currents at any output) one device saturates and the other
// is linear; gnucap's level 3 gives 4.7321, 4.4747, 0.52526, 0.26795 V.
TEST(Mos3Deck, InverterTransferCurve)
{
    const KitDeckRun run = kitRunDeck("inverter\n" + cardR + "\n" + twinR
        + "\nM1 out in 0 0 n3 W=10u L=2u\nM2 out in vdd vdd p3 W=10u L=2u\nVDD vdd 0 5\nVIN in 0 0\n"
          ".dc VIN 2 3 0.25\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<double> out = run.plot("DC transfer")->values("v(out)");
    ASSERT_EQ(out.size(), 5u);
    const double expected[] = { 4.7321, 4.4747, NAN, 0.52526, 0.26795 };
    for (size_t k : { 0u, 1u, 3u, 4u })
        EXPECT_NEAR(out[k], expected[k], 2e-3) << k;
}

// The five-stage ring of these inverters (Meyer caps from tox 1e-7, 1 pF
// per node), kicked by a current pulse: its period is gnucap's 60.41 ns
// within 2 % (the mean spacing of the rising 2.5 V crossings after 100 ns).
TEST(Mos3Deck, RingOscillatorPeriod)
{
    const KitDeckRun run = kitRunDeck("ring\n" + cardR + "\n" + twinR
        + "\n.subckt inv in out vdd\nM1 out in 0 0 n3 W=10u L=2u\nM2 out in vdd vdd p3 W=10u L=2u\nC1 out 0 1p\n"
          ".ends\nX1 n0 n1 vdd inv\nX2 n1 n2 vdd inv\nX3 n2 n3 vdd inv\nX4 n3 n4 vdd inv\nX5 n4 n0 vdd inv\n"
          "VDD vdd 0 5\nI1 0 n0 pulse(0 1m 0 0.1n 0.1n 1n 1)\n.tran 0.1n 400n\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    const std::vector<double> t = tran->values("time");
    const std::vector<double> v = tran->values("v(n0)");
    std::vector<double> crossings;
    for (size_t k = 1; k < t.size(); k++) {
        if (t[k] > 100e-9 && v[k - 1] < 2.5 && v[k] >= 2.5)
            crossings.push_back(t[k - 1] + (2.5 - v[k - 1]) * (t[k] - t[k - 1]) / (v[k] - v[k - 1]));
    }
    ASSERT_GE(crossings.size(), 3u);
    const double period = (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
    EXPECT_LT(relative(period, 60.41e-9), 0.02) << period;
}

// In saturation sqrt(Id) = sqrt(Beta/2) (Vgs - VT): the square of its slope
// in Vgs is tTransconductance(127) / tTransconductance(27) = (300.15 /
// 400.15)^1.5 = 0.649641. With phi = 0.6 and gamma 0 the threshold is
// tVbi = vto + (Eg(300.15) - Eg(400.15)) / 2 + (tPhi - phi) / 2 =
// 0.899322 V at 127 degrees.
TEST(Mos3Deck, TemperatureScalesTransconductanceAndThreshold)
{
    auto slopeSquared = [](const char* temp, double* von) -> double {
        const KitDeckRun run = kitRunDeck("temp\n" + cardR
            + "\nM1 d g 0 0 n3 W=10u L=2u\nVD d 0 5\n"
              "VG g 0 3\n.temp "
            + temp + "\n.save all @m1[id] @m1[von]\n.dc VG 3 3.5 0.5\n.end\n");
        const KitRawPlot* dc = run.plot("DC transfer");
        if (!dc)
            return NAN;
        const std::vector<double> id = dc->values("v(@m1[id])");
        *von = dc->values("v(@m1[von])").at(0);
        const double s = (std::sqrt(id.at(1)) - std::sqrt(id.at(0))) / 0.5;
        return s * s;
    };
    double von27 = 0.0;
    double von127 = 0.0;
    const double ratio = slopeSquared("127", &von127) / slopeSquared("27", &von27);
    EXPECT_NEAR(ratio, 0.649641, 1e-5 * 0.649641);
    EXPECT_NEAR(von27, 1.0, 1e-12);
    EXPECT_NEAR(von127, 0.899322, 1e-6);
}

// ni(tnom) = 1.45e16 (300.15/300)^1.5 exp(Eg/2 (1/300 - 1/300.15) / (k/q))
// = 1.467e16 m^-3: nsub = 1.4e10 cm^-3 is refused, a fatal error that
// fails the run (the message keeps its trailing blank).
TEST(Mos3Deck, SubstrateDopingAtOrBelowIntrinsicFails)
{
    const KitDeckRun run
        = kitRunDeck("nsub\n" + cardR + " nsub=1.4e10\nM1 d g 0 0 n3 W=10u L=2u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE((run.out + run.err).find("Fatal error: n3: Nsub < Ni \n"), std::string::npos) << run.out << run.err;
    const KitDeckRun above
        = kitRunDeck("nsub\n" + cardR + " nsub=1.5e10\nM1 d g 0 0 n3 W=10u L=2u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_EQ(above.status, 0) << above.err;
}

// A gate tone of 0.01 V on a saturated device at Vgs = 1.5: the 2 f1
// current idXX A^2 / 2 grows by 4 when the amplitude doubles, the 3 f1
// current by 8. Card R is a pure square law (idXX = Beta / 2 = 5e-5 A/V^2,
// 2.5e-9 A at 0.01 V, no third order); theta = 0.05 gives the 3 f1 term.
TEST(Mos3Deck, DistortionProductsScaleWithTheAmplitude)
{
    auto harmonic = [](const std::string& extra, double amplitude, const char* plot) {
        const KitDeckRun run = kitRunDeck("disto\n" + cardR + " " + extra
            + "\nM1 d g 0 0 n3 W=10u L=2u\nVD d 0 5\n"
              "VG g 0 dc 1.5 distof1 "
            + std::to_string(amplitude) + "\n.disto dec 1 1k 1k\n.end\n");
        const KitRawPlot* p = run.plot(plot);
        return p ? std::abs(p->complexValues("i(vd)").at(0)) : NAN;
    };
    const double second = harmonic("", 0.01, "DISTORTION - 2nd harmonic");
    EXPECT_NEAR(second, 2.5e-9, 1e-4 * 2.5e-9);
    EXPECT_NEAR(harmonic("", 0.02, "DISTORTION - 2nd harmonic") / second, 4.0, 1e-6);
    const double third = harmonic("theta=0.05", 0.01, "DISTORTION - 3rd harmonic");
    EXPECT_GT(third, 1e-13);
    EXPECT_NEAR(harmonic("theta=0.05", 0.02, "DISTORTION - 3rd harmonic") / third, 8.0, 1e-6);
}

} // namespace
