// The level-6 MOSFET through the batch program: the power law in
// saturation and the linear region, channel-length modulation, the
// multiplier, drain-source symmetry, a CMOS inverter (DC transfer and a
// transient edge), a ring oscillator, a common-source stage (gain, pole,
// noise), the series resistance of rsh on the first run, temperature and
// the model errors.
//
// The base card S: vto = 1, kc = 1e-4, nc = 2, kv = 1, nv = 1, no tox, at
// W = L = 1u: betac = kc W / Leff = 1e-4, vdsat = kv vgon^nv = vgon and
// idsat = betac vgon^2, so at Vgs = 3 (vgon = 2) idsat = 4e-4 A and
// vdsat = 2 V.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const std::string baseModel = ".model n6 nmos level=6 vto=1 kc=1e-4 nc=2 kv=1 nv=1";

double relative(double value, double expected)
{
    return std::fabs(value - expected) / std::fabs(expected);
}

// The one point of a plot's variable.
double firstValue(const KitDeckRun& run, const std::string& plotName, const std::string& variable)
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

// Id at Vgs = 3 with the drain at vd, on the card's extra model and
// instance parameters.
KitDeckRun powerLawRun(const std::string& extraModel, const std::string& instance, double vd)
{
    return kitRunDeck("power law\n" + baseModel + " " + extraModel + "\nM1 d g 0 0 n6 W=1u L=1u " + instance +
        "\nVD d 0 " + std::to_string(vd) + "\nVG g 0 3\n.save all @m1[id] @m1[vdsat] @m1[gm]\n.op\n.end\n");
}

// Columns: name, extra model parameters, instance parameters, Vds, the
// drain current by hand.
struct PowerLawCase {
    const char* name;
    const char* model;
    const char* instance;
    double vds;
    double id;
};

// Saturation: betac vgon^2 = 1e-4 * 4; linear (vdst = Vds / vdsat = 0.5):
// idsat (2 - vdst) vdst = 4e-4 * 0.75; lambda: times (1 + 0.02 * 5); m = 3
// triples the terminal current.
const PowerLawCase powerLawCases[] = {
    { "saturation", "", "", 5.0, 4.000e-4 },
    { "linear", "", "", 1.0, 3.000e-4 },
    { "lambda", "lambda=0.02", "", 5.0, 4.400e-4 },
    { "tripled", "", "m=3", 5.0, 1.2e-3 },
    { "tripled_linear", "", "m=3", 1.0, 9.0e-4 },
};

class Mos6PowerLaw : public ::testing::TestWithParam<PowerLawCase> { };

TEST_P(Mos6PowerLaw, DrainCurrentFollowsTheLaw)
{
    const PowerLawCase& c = GetParam();
    const KitDeckRun run = powerLawRun(c.model, c.instance, c.vds);
    ASSERT_EQ(run.status, 0) << run.err;
    // The asked id (times m) is the channel current less the drain
    // junction's gmin current (5e-12 A): within 1e-6 of the law.
    EXPECT_LT(relative(opValue(run, "v(@m1[id])"), c.id), 1e-6) << opValue(run, "v(@m1[id])");
    EXPECT_LT(relative(-opValue(run, "i(vd)"), c.id), 1e-6) << opValue(run, "i(vd)");
}

INSTANTIATE_TEST_SUITE_P(Cases, Mos6PowerLaw, ::testing::ValuesIn(powerLawCases),
    [](const auto& info) { return std::string(info.param.name); });

// Vds = 0 carries no channel current; in saturation vdsat = vgon = 2 V
// and gm = nc Id / vgon = 4e-4 S.
TEST(Mos6Deck, ZeroDrainVoltageAndSaturationValues)
{
    const KitDeckRun zero = powerLawRun("", "", 0.0);
    ASSERT_EQ(zero.status, 0) << zero.err;
    EXPECT_EQ(opValue(zero, "v(@m1[id])"), 0.0);
    EXPECT_LT(std::fabs(opValue(zero, "i(vd)")), 1e-15);
    const KitDeckRun sat = powerLawRun("", "", 5.0);
    EXPECT_NEAR(opValue(sat, "v(@m1[vdsat])"), 2.0, 1e-12);
    EXPECT_LT(relative(opValue(sat, "@m1[gm]"), 4e-4), 1e-9);
}

// Drain and source exchanged: the device runs reversed with vbd, vgd in
// the roles of vbs, vgs, and the current into node d is the same, so the
// asked drain current changes sign.
TEST(Mos6Deck, ExchangingDrainAndSourceNegatesTheDrainCurrent)
{
    const std::string model = baseModel + " gamma=0.4 gamma1=0.05 sigma=0.01 lambda0=0.02 lambda1=0.005\n";
    for (double vd : { 1.0, 5.0, -1.0, -5.0 }) {
        const std::string sources = "VD d 0 " + std::to_string(vd) + "\nVG g 0 3\nVB b 0 -1\n.op\n.end\n";
        const KitDeckRun normal = kitRunDeck("normal\n" + model + "M1 d g 0 b n6 W=1u L=1u\n" + sources);
        const KitDeckRun swapped = kitRunDeck("swapped\n" + model + "M1 0 g d b n6 W=1u L=1u\n" + sources);
        ASSERT_EQ(normal.status, 0) << normal.err;
        ASSERT_EQ(swapped.status, 0) << swapped.err;
        const double a = opValue(normal, "i(vd)");
        const double b = opValue(swapped, "i(vd)");
        EXPECT_GT(std::fabs(a), 1e-5) << vd;
        EXPECT_LT(relative(b, a), 1e-12) << vd << ": " << a << " " << b;
    }
}

const std::string inverterModels = baseModel + " lambda=0.02\n" +
    ".model p6 pmos level=6 vto=-1 kc=1e-4 nc=2 kv=1 nv=1 lambda=0.02\n";

// Both devices have the same law; Vin = 2.5 gives 2.5 V by symmetry, and
// elsewhere one device saturates while the other is linear. The values are
// gnucap's on the same deck.
TEST(Mos6Deck, InverterTransferCurve)
{
    const KitDeckRun run = kitRunDeck("inverter\n" + inverterModels +
        "M1 out in 0 0 n6 W=1u L=1u\nM2 out in vdd vdd p6 W=1u L=1u\nVDD vdd 0 5\nVIN in 0 0\n"
        ".dc VIN 2 3 0.25\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* dc = run.plot("DC transfer");
    ASSERT_NE(dc, nullptr);
    const std::vector<double> out = dc->values("v(out)");
    const double expected[] = { 4.7065, 4.4252, 2.5000, 0.57482, 0.29347 };
    ASSERT_EQ(out.size(), 5u);
    for (size_t k = 0; k < 5; k++)
        EXPECT_NEAR(out[k], expected[k], 2e-3) << k;
}

// The value of a transient's variable at a time, linearly interpolated.
double at(const KitRawPlot& plot, const std::string& variable, double time)
{
    const std::vector<double> t = plot.values("time");
    const std::vector<double> v = plot.values(variable);
    for (size_t k = 1; k < t.size(); k++) {
        if (t[k] >= time)
            return v[k - 1] + (v[k] - v[k - 1]) * (time - t[k - 1]) / (t[k] - t[k - 1]);
    }
    return v.back();
}

// A 0 -> 5 V step into the inverter loading 1 pF: the n device saturates
// at once, so the output first falls at kc vgon^2 (1 + 0.02 Vds) / 1 pF =
// 1e-4 * 16 * 1.1 / 1p = 1.76 V/ns, and it settles at 0 V.
TEST(Mos6Deck, InverterDischargesItsLoad)
{
    const KitDeckRun run = kitRunDeck("inverter step\n" + inverterModels +
        "M1 out in 0 0 n6 W=1u L=1u\nM2 out in vdd vdd p6 W=1u L=1u\nC1 out 0 1p\nVDD vdd 0 5\n"
        "VIN in 0 pulse(0 5 1n 0.01n 0.01n 100n 200n)\n.tran 0.005n 30n\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    // Just after the edge, where Vds is still about 5 V.
    const double slope = (at(*tran, "v(out)", 1.02e-9) - at(*tran, "v(out)", 1.04e-9)) / 0.02e-9;
    EXPECT_NEAR(slope, 1.76e9, 0.01 * 1.76e9);
    EXPECT_NEAR(tran->values("v(out)").back(), 0.0, 1e-4);
}

// Five inverters in a ring, 1 pF per node, with Meyer capacitances (tox):
// gnucap gives a period of 28.14 ns on the same deck.
TEST(Mos6Deck, RingOscillatorPeriod)
{
    const std::string models = baseModel + " lambda=0.02 tox=1e-7\n" +
        ".model p6 pmos level=6 vto=-1 kc=1e-4 nc=2 kv=1 nv=1 lambda=0.02 tox=1e-7\n";
    const KitDeckRun run = kitRunDeck("ring\n" + models +
        ".subckt inv in out vdd\nM1 out in 0 0 n6 W=1u L=1u\nM2 out in vdd vdd p6 W=1u L=1u\nC1 out 0 1p\n.ends\n"
        "X1 n0 n1 vdd inv\nX2 n1 n2 vdd inv\nX3 n2 n3 vdd inv\nX4 n3 n4 vdd inv\nX5 n4 n0 vdd inv\nVDD vdd 0 5\n"
        "I1 0 n0 pulse(0 1m 0 0.1n 0.1n 1n 1)\n.tran 0.05n 200n\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    const std::vector<double> t = tran->values("time");
    const std::vector<double> v = tran->values("v(n0)");
    std::vector<double> rising;
    for (size_t k = 1; k < t.size(); k++) {
        if (t[k] > 50e-9 && v[k - 1] < 2.5 && v[k] >= 2.5)
            rising.push_back(t[k - 1] + (2.5 - v[k - 1]) * (t[k] - t[k - 1]) / (v[k] - v[k - 1]));
    }
    ASSERT_GE(rising.size(), 3u);
    const double period = (rising.back() - rising.front()) / static_cast<double>(rising.size() - 1);
    EXPECT_NEAR(period, 28.14e-9, 0.02 * 28.14e-9);
}

const std::string commonSource = "cs\n" + baseModel + "\nM1 d g 0 0 n6 W=1u L=1u\nRL vdd d 10k\nVDD vdd 0 10\n";

// Vd = 10 - 10k * 4e-4 = 6 V (saturation); gm = nc Id / vgon = 4e-4 S, so
// the gain is gm RL = 4, which two operating points 2 mV apart give too
// (the law is quadratic in Vgs, so the central difference is exact). Left
// out of the small-signal load, the transistor would give 0.
TEST(Mos6Deck, CommonSourceStageGain)
{
    const KitDeckRun ac = kitRunDeck(commonSource + "VG g 0 dc 3 ac 1\n.op\n.ac lin 1 1k 1k\n.end\n");
    ASSERT_EQ(ac.status, 0) << ac.err;
    EXPECT_NEAR(opValue(ac, "v(d)"), 6.0, 1e-6);
    const KitRawPlot* plot = ac.plot("AC");
    ASSERT_NE(plot, nullptr);
    const double gain = std::abs(plot->complexValues("v(d)").at(0));
    EXPECT_LT(relative(gain, 4.0), 1e-6);
    const KitDeckRun up = kitRunDeck(commonSource + "VG g 0 3.001\n.op\n.end\n");
    const KitDeckRun down = kitRunDeck(commonSource + "VG g 0 2.999\n.op\n.end\n");
    const double difference = -(opValue(up, "v(d)") - opValue(down, "v(d)")) / 0.002;
    EXPECT_LT(relative(difference, gain), 1e-6);
}

// The pole of the output node. With tox the gate has its Meyer
// capacitance, but in saturation Cgd = 0, so the pole is -1 / (RL CL) =
// -1e7 rad/s. With lambda = 0.02 and rd = 1k the channel's gds = lambda
// idsat = 8e-6 S sits behind rd: the node sees RL || (rd + 1/gds), so the
// pole is -(1/10k + 1/126k) / 10p = -1.0793651e7 rad/s (-1.08e7 without
// rd in the pole-zero matrix).
TEST(Mos6Deck, CommonSourceStagePole)
{
    auto pole = [](const std::string& model) {
        const KitDeckRun run = kitRunDeck("pz\n" + baseModel + " " + model +
            "\nM1 d g 0 0 n6 W=1u L=1u\nRL vdd d 10k\nCL d 0 10p\nVDD vdd 0 10\nVG g 0 dc 3 ac 1\n"
            ".pz g 0 d 0 vol pz\n.end\n");
        EXPECT_EQ(run.status, 0) << run.err;
        const KitRawPlot* plot = run.plot("Pole-Zero");
        if (!plot || plot->complexValues("v(pole(1))").empty())
            return std::complex<double>(NAN, NAN);
        return plot->complexValues("v(pole(1))").at(0);
    };
    const std::complex<double> meyer = pole("tox=1e-7");
    EXPECT_LT(relative(meyer.real(), -1e7), 1e-4) << meyer;
    EXPECT_EQ(meyer.imag(), 0.0);
    const std::complex<double> drain = pole("lambda=0.02 rd=1k");
    EXPECT_LT(relative(drain.real(), -1.0793651e7), 1e-6) << drain;
}

// The transistor adds no noise: onoise is RL's 4kT RL = 4 * 1.3806226e-23
// * 300.15 * 1e4 = 1.65758e-16 V^2/Hz alone, and the run says once that
// the level-6 device was left out.
TEST(Mos6Deck, NoiseWarnsOnceAndCountsTheResistorOnly)
{
    const KitDeckRun run = kitRunDeck(commonSource + "VG g 0 dc 3 ac 1\n.noise v(d) VG dec 1 1k 10k\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* noise = run.plot("Noise Spectral");
    ASSERT_NE(noise, nullptr);
    EXPECT_LT(relative(noise->values("v(onoise_spectrum)").at(0), 1.65758e-16), 1e-5);
    const std::string text = run.out + run.err;
    const std::string warning = "m1: level-6 MOSFETs add no noise sources";
    const size_t first = text.find(warning);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(warning, first + 1), std::string::npos) << text;
}

TEST(Mos6Deck, DistortionWarnsThatNothingIsAdded)
{
    const KitDeckRun run = kitRunDeck(commonSource + "VG g 0 dc 3 distof1 0.01\n.disto dec 1 1k 1k\n.end\n");
    EXPECT_NE((run.out + run.err).find("m1: level-6 MOSFETs add no distortion terms"), std::string::npos)
        << run.out << run.err;
}

// rsh = 10 without nrd and nrs: one square each, 10 ohms on both sides
// from the first run on, so both runs have the internal drain node (its
// number differs from the drain's) and give the same voltages. The drain
// current I satisfies I = 1e-4 (2 - 10 I)^2 (rs lowers vgs): with x = 10 I,
// x^2 - 1004 x + 4 = 0, x = 502 - sqrt(502^2 - 4), I = 3.98408e-4 A; then
// v(d) = 10 - 10k I and the intrinsic vds = v(d) - 20 I.
TEST(Mos6Deck, SheetResistanceActsOnTheFirstRun)
{
    const KitDeckRun run = kitRunDeck("rsh\n" + baseModel +
        " rsh=10\nM1 d g 0 0 n6 W=1u L=1u\nRL vdd d 10k\nVDD vdd 0 10\nVG g 0 3\n"
        ".control\nop\nprint v(d) @m1[vds] @m1[dnode] @m1[dnodeprime] @m1[rd] @m1[rs]\n"
        "op\nprint v(d) @m1[vds] @m1[dnode] @m1[dnodeprime] @m1[rd] @m1[rs]\n.endc\n.end\n",
        false);
    const std::string& out = run.out;
    auto values = [&](const std::string& name) {
        std::vector<std::string> found;
        for (size_t at = out.find(name + " = "); at != std::string::npos; at = out.find(name + " = ", at + 1))
            found.push_back(out.substr(at + name.size() + 3, out.find('\n', at) - at - name.size() - 3));
        return found;
    };
    for (const char* name : { "v(d)", "@m1[vds]", "@m1[dnode]", "@m1[dnodeprime]", "@m1[rd]", "@m1[rs]" }) {
        const std::vector<std::string> both = values(name);
        ASSERT_EQ(both.size(), 2u) << name << "\n" << out << run.err;
        EXPECT_EQ(both[0], both[1]) << name;
    }
    EXPECT_NE(values("@m1[dnode]")[0], values("@m1[dnodeprime]")[0]);
    EXPECT_EQ(std::stod(values("@m1[rd]")[0]), 10.0);
    EXPECT_EQ(std::stod(values("@m1[rs]")[0]), 10.0);
    const double current = (502.0 - std::sqrt(502.0 * 502.0 - 4.0)) / 10.0;
    const double vd = std::stod(values("v(d)")[0]);
    EXPECT_LT(relative(vd, 10.0 - 1e4 * current), 1e-6) << vd;
    EXPECT_LT(relative(std::stod(values("@m1[vds]")[0]), vd - 20.0 * current), 1e-6);
}

// In saturation sqrt(Id) = sqrt(kcTemp W / L) (Vgs - von): the square of
// its slope in Vgs is kcTemp / kc = (300.15 / 400.15)^1.5 = 0.649641 at 127
// degrees; kv stays kv, so vdsat = vgon = Vgs - von at both temperatures.
TEST(Mos6Deck, TemperatureScalesTheCurrentFactorOnly)
{
    auto slopeSquared = [](const char* temp) -> double {
        const KitDeckRun run = kitRunDeck("temp\n" + baseModel + "\nM1 d g 0 0 n6 W=1u L=1u\nVD d 0 5\n"
            "VG g 0 3\n.temp " + std::string(temp) + "\n.save all @m1[id] @m1[von] @m1[vdsat]\n.dc VG 3 3.5 0.5\n.end\n");
        const KitRawPlot* dc = run.plot("DC transfer");
        if (!dc)
            return NAN;
        const std::vector<double> id = dc->values("v(@m1[id])");
        const std::vector<double> von = dc->values("v(@m1[von])");
        const std::vector<double> vdsat = dc->values("v(@m1[vdsat])");
        for (size_t k = 0; k < 2; k++)
            EXPECT_NEAR(vdsat.at(k) + von.at(k), 3.0 + 0.5 * static_cast<double>(k), 1e-12) << temp;
        const double s = (std::sqrt(id.at(1)) - std::sqrt(id.at(0))) / 0.5;
        return s * s;
    };
    // The asked id includes the drain junction's reverse current, -is(T) =
    // -8e-10 A at 127 degrees, a few 1e-6 of the slope: 1e-5 covers it.
    const double ratio = slopeSquared("127") / slopeSquared("27");
    EXPECT_NEAR(ratio, 0.649641, 1e-5);
}

TEST(Mos6Deck, SubstrateDopingBelowIntrinsicFailsTheRun)
{
    const KitDeckRun run = kitRunDeck("nsub\n" + baseModel +
        " tox=1e-7 nsub=1e10\nM1 d g 0 0 n6 W=1u L=1u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE((run.out + run.err).find("Fatal error: n6: Nsub < Ni"), std::string::npos) << run.out << run.err;
}

TEST(Mos6Deck, NegativeEffectiveLengthWarnsWithTheModelName)
{
    const KitDeckRun run = kitRunDeck("ld\n" + baseModel +
        " ld=0.6u\nM1 d g 0 0 n6 W=1u L=1u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_NE((run.out + run.err).find("Warning: n6: effective channel length less than zero"), std::string::npos)
        << run.out << run.err;
}

} // namespace
