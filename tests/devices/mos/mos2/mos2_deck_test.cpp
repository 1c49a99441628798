// The level-2 MOSFET through the batch program: the square-law limit of
// its equations, drain-source symmetry, a CMOS inverter (DC transfer and a
// transient edge), a ring oscillator, a common-source stage (gain, series
// resistances through the pole-zero analysis, noise), temperature and the
// substrate-doping error.
//
// The base card: vto = 1, kp = 2e-5, W/L = 10, so Beta = kp W / L = 2e-4
// A/V^2; gamma, nsub, delta, vmax, nfs, xj, lambda and uexp stay 0, so the
// equations reduce to the square law (uexp = 0 gives ufact = 1 whatever
// the critical field).
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::string baseModel = ".model n2 nmos level=2 vto=1 kp=2e-5";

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

// Columns: name, extra model parameters, Vds, the drain current by hand.
struct SquareLawCase {
    const char* name;
    const char* model;
    double vds;
    double id;
};

// Vgs = 3, VT = 1: saturation Beta/2 (Vgs - VT)^2 = 4e-4 A at Vds = 5
// (vdsat = 2); linear Beta Vds (Vgst - Vds/2) = 3e-4 A at Vds = 1; level 2
// divides by clfact = 1 - lambda Vds = 0.9: 4.4444e-4 A (level 1's
// product form would give 4.4e-4).
const SquareLawCase squareLawCases[] = {
    { "saturation", "", 5.0, 4.0e-4 },
    { "linear", "", 1.0, 3.0e-4 },
    { "lambda", "lambda=0.02", 5.0, 4.0e-4 / 0.9 },
};

class Mos2SquareLaw : public ::testing::TestWithParam<SquareLawCase> { };

TEST_P(Mos2SquareLaw, DrainCurrentReducesToTheSquareLaw)
{
    const SquareLawCase& c = GetParam();
    const KitDeckRun run = kitRunDeck(std::string("square law\n") + baseModel + " " + c.model +
        "\nM1 d g 0 0 n2 W=10u L=1u\nVD d 0 " + std::to_string(c.vds) + "\nVG g 0 3\n.op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_LT(relative(-opValue(run, "i(vd)"), c.id), 1e-5) << opValue(run, "i(vd)");
}

INSTANTIATE_TEST_SUITE_P(Cases, Mos2SquareLaw, ::testing::ValuesIn(squareLawCases),
    [](const auto& info) { return std::string(info.param.name); });

// Drain and source exchanged give the same current into node d: the
// device runs reversed (vds < 0) with the roles of its nodes exchanged.
TEST(Mos2Deck, ExchangingDrainAndSourceNegatesTheDrainCurrent)
{
    const std::string model = baseModel + " gamma=0.5 nsub=1e15 lambda=0.02\n";
    for (double vd : { -5.0, -1.0, 1.0, 5.0 }) {
        const std::string sources = "VD d 0 " + std::to_string(vd) + "\nVG g 0 3\n.op\n.end\n";
        const KitDeckRun normal = kitRunDeck("normal\n" + model + "M1 d g 0 0 n2 W=10u L=1u\n" + sources);
        const KitDeckRun swapped = kitRunDeck("swapped\n" + model + "M1 0 g d 0 n2 W=10u L=1u\n" + sources);
        ASSERT_EQ(normal.status, 0) << normal.err;
        ASSERT_EQ(swapped.status, 0) << swapped.err;
        const double a = opValue(normal, "i(vd)");
        const double b = opValue(swapped, "i(vd)");
        EXPECT_GT(std::fabs(a), 1e-6) << vd;
        EXPECT_LT(relative(b, a), 1e-12) << vd << ": " << a << " " << b;
    }
}

const std::string inverterModels = baseModel + " lambda=0.02\n.model p2 pmos level=2 vto=-1 kp=2e-5 lambda=0.02\n";
const std::string inverter = "M1 out in 0 0 n2 W=10u L=1u\nM2 out in vdd vdd p2 W=10u L=1u\nVDD vdd 0 5\n";

// Equal Beta in both devices: Vin = 2.5 gives 2.5 V by symmetry; elsewhere
// one device saturates and the other is linear, each current divided by
// its own 1 - lambda Vds (gnucap's level 2 gives the same five values).
TEST(Mos2Deck, InverterTransferCurve)
{
    const KitDeckRun run = kitRunDeck("inverter\n" + inverterModels + inverter + "VIN in 0 0\n.dc VIN 2 3 0.25\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* dc = run.plot("DC transfer");
    ASSERT_NE(dc, nullptr);
    const std::vector<double> out = dc->values("v(out)");
    const double expected[] = { 4.7037, 4.4198, 2.5000, 0.58022, 0.29627 };
    ASSERT_EQ(out.size(), 5u);
    for (size_t k = 0; k < 5; k++)
        EXPECT_NEAR(out[k], expected[k], 2e-3) << k;
}

// A 0 -> 5 V step discharges 1 pF through the n device to 0 V.
TEST(Mos2Deck, InverterDischargesItsLoad)
{
    const KitDeckRun run = kitRunDeck("inverter step\n" + inverterModels + inverter +
        "C1 out 0 1p\nVIN in 0 pulse(0 5 1n 0.1n 0.1n 100n 200n)\n.tran 0.01n 20n\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    const std::vector<double> v = tran->values("v(out)");
    EXPECT_NEAR(v.front(), 5.0, 1e-3);
    EXPECT_NEAR(v.back(), 0.0, 1e-4);
}

// The five-stage ring of these inverters with tox 1e-7 (Meyer caps) and 1
// pF per node, kicked by a current pulse: its period is gnucap's 28.23 ns
// within 2 % (the mean spacing of the rising 2.5 V crossings after 50 ns).
TEST(Mos2Deck, RingOscillatorPeriod)
{
    const KitDeckRun run = kitRunDeck("ring\n.model n2 nmos level=2 vto=1 kp=2e-5 lambda=0.02 tox=1e-7\n"
                                      ".model p2 pmos level=2 vto=-1 kp=2e-5 lambda=0.02 tox=1e-7\n"
                                      ".subckt inv in out vdd\nM1 out in 0 0 n2 W=10u L=1u\n"
                                      "M2 out in vdd vdd p2 W=10u L=1u\nC1 out 0 1p\n.ends\n"
                                      "X1 n0 n1 vdd inv\nX2 n1 n2 vdd inv\nX3 n2 n3 vdd inv\nX4 n3 n4 vdd inv\n"
                                      "X5 n4 n0 vdd inv\nVDD vdd 0 5\nI1 0 n0 pulse(0 1m 0 0.1n 0.1n 1n 1)\n"
                                      ".tran 0.05n 200n\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    const std::vector<double> t = tran->values("time");
    const std::vector<double> v = tran->values("v(n0)");
    std::vector<double> crossings;
    for (size_t k = 1; k < t.size(); k++) {
        if (t[k] > 50e-9 && v[k - 1] < 2.5 && v[k] >= 2.5)
            crossings.push_back(t[k - 1] + (2.5 - v[k - 1]) * (t[k] - t[k - 1]) / (v[k] - v[k - 1]));
    }
    ASSERT_GE(crossings.size(), 3u);
    const double period = (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
    EXPECT_LT(relative(period, 28.23e-9), 0.02) << period;
}

const std::string commonSource = "cs\n" + baseModel + "\nM1 d g 0 0 n2 W=10u L=1u\nRL vdd d 10k\nVDD vdd 0 10\n";

// Vd = 10 - 10k * 1e-4 * (3 - 1)^2 = 6 V; the gain gm RL = 4e-4 * 10k = 4,
// which two operating points 2 mV apart give too (the law is quadratic, so
// the central difference is exact).
TEST(Mos2Deck, CommonSourceStageGain)
{
    const KitDeckRun ac = kitRunDeck(commonSource + "VG g 0 dc 3 ac 1\n.op\n.ac lin 1 1k 1k\n.end\n");
    ASSERT_EQ(ac.status, 0) << ac.err;
    EXPECT_NEAR(opValue(ac, "v(d)"), 6.0, 1e-6);
    const KitRawPlot* plot = ac.plot("AC");
    ASSERT_NE(plot, nullptr);
    const double gain = std::abs(plot->complexValues("v(d)").at(0));
    EXPECT_LT(relative(gain, 4.0), 1e-4);
    const KitDeckRun up = kitRunDeck(commonSource + "VG g 0 3.001\n.op\n.end\n");
    const KitDeckRun down = kitRunDeck(commonSource + "VG g 0 2.999\n.op\n.end\n");
    const double difference = -(opValue(up, "v(d)") - opValue(down, "v(d)")) / 0.002;
    EXPECT_LT(relative(difference, gain), 1e-4);
}

// With rd = rs = 100 the gain at 1 kHz still equals the difference quotient
// of two operating points; the internal nodes keep their numbers through a
// pole-zero analysis that prepares the circuit again (it keeps them with
// their resistances), and the output pole is -1 / (RL CL) = -1e7 rad/s
// (Cgd = 0 in saturation, gds = 0 without lambda, so the series resistances
// do not move it).
TEST(Mos2Deck, SeriesResistancesThroughAcAndPoleZero)
{
    const std::string deck = "cs rd rs\n" + baseModel + " rd=100 rs=100\nM1 d g 0 0 n2 W=10u L=1u\nRL vdd d 10k\n"
                                                       "CL d 0 10p\nVDD vdd 0 10\n";
    const KitDeckRun ac = kitRunDeck(deck + "VG g 0 dc 3 ac 1\n.ac lin 1 1k 1k\n.end\n");
    ASSERT_EQ(ac.status, 0) << ac.err;
    const double gain = std::abs(ac.plot("AC")->complexValues("v(d)").at(0));
    const KitDeckRun up = kitRunDeck(deck + "VG g 0 3.001\n.op\n.end\n");
    const KitDeckRun down = kitRunDeck(deck + "VG g 0 2.999\n.op\n.end\n");
    const double difference = -(opValue(up, "v(d)") - opValue(down, "v(d)")) / 0.002;
    EXPECT_LT(relative(gain, difference), 1e-4) << gain << " " << difference;

    const KitDeckRun pz = kitRunDeck(deck + "VG g 0 dc 3 ac 1\n"
                                            ".control\nop\nprint @m1[dnodeprime] @m1[snodeprime]\n"
                                            "pz g 0 d 0 vol pol\nprint all\n"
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

// The channel's 4kT (2/3) gm and RL's 4kT / RL, both through RL:
// onoise = 4kT ((2/3) gm RL^2 + RL) = 6.07778e-16 V^2/Hz at 300.15 K.
TEST(Mos2Deck, CommonSourceStageNoise)
{
    const KitDeckRun run = kitRunDeck(commonSource + "VG g 0 dc 3 ac 1\n.noise v(d) VG dec 1 1k 1k\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const double fourKT = 4.0 * 1.3806226e-23 * 300.15;
    const double onoise = fourKT * ((2.0 / 3.0) * 4e-4 * 1e8 + 1e4);
    EXPECT_NEAR(onoise, 6.07778e-16, 1e-20);
    EXPECT_LT(relative(firstValue(run, "Noise Spectral", "v(onoise_spectrum)"), onoise), 1e-4);
}

// In saturation sqrt(Id) = sqrt(Beta/2) (Vgs - VT): the square of its slope
// in Vgs is kp(T)/kp = (300.15/400.15)^1.5 = 0.649641 at 127 degrees.
// With phi = 0.6 and gamma 0 the threshold is vbiTemp: vto + (Eg(300.15) -
// Eg(400.15))/2 + (phiTemp - phi)/2 = 0.899322 V.
TEST(Mos2Deck, TemperatureScalesTransconductanceAndThreshold)
{
    auto slopeSquared = [](const char* temp, double* von) -> double {
        const KitDeckRun run = kitRunDeck("temp\n" + baseModel + " phi=0.6\nM1 d g 0 0 n2 W=10u L=1u\nVD d 0 5\n"
            "VG g 0 3\n.temp " + temp + "\n.save all @m1[id] @m1[von]\n.dc VG 3 3.5 0.5\n.end\n");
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

// nsub = 1e10 cm^-3 is below ni = 1.45e10: a fatal error that fails the
// run, reported again by a second run (the given bit stays while nsub reads
// 0).
TEST(Mos2Deck, SubstrateDopingBelowIntrinsicFailsEveryRun)
{
    const std::string deck = "nsub\n" + baseModel + " nsub=1e10\nM1 d g 0 0 n2 W=10u L=1u\nVD d 0 5\nVG g 0 3\n";
    const KitDeckRun run = kitRunDeck(deck + ".op\n.end\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE((run.out + run.err).find("Fatal error: n2: Nsub < Ni"), std::string::npos) << run.out << run.err;
    const KitDeckRun twice = kitRunDeck(deck + ".control\nop\nop\n.endc\n.end\n", false);
    const std::string text = twice.out + twice.err;
    const size_t first = text.find("n2: Nsub < Ni");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find("n2: Nsub < Ni", first + 1), std::string::npos) << text;
}

TEST(Mos2Deck, NegativeEffectiveLengthWarnsWithTheInstanceName)
{
    const KitDeckRun run = kitRunDeck("ld\n" + baseModel +
        " ld=0.6u\nM1 d g 0 0 n2 W=10u L=1u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_NE((run.out + run.err).find("Warning: m1: effective channel length less than zero"), std::string::npos)
        << run.out << run.err;
}

} // namespace
