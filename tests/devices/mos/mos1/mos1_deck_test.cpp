// The level-1 MOSFET through the batch program: the square law, body
// effect, drain-source symmetry, Meyer capacitance, a CMOS inverter (DC
// transfer and a transient edge), a common-source stage (operating point,
// gain, noise), temperature, distortion, the model errors and the internal
// nodes of the series resistances.
//
// The base card: vto = 1, kp = 2e-5, W/L = 10, so Beta = kp W / L = 2e-4
// A/V^2 and, with lambda = 0.02 and Vds = 5, betap = 2.2e-4.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string baseModel = ".model nm nmos level=1 vto=1 kp=2e-5";

double relative(double value, double expected)
{
    return std::fabs(value - expected) / std::fabs(expected);
}

// The one point of a DC plot's variable.
double dcValue(const KitDeckRun& run, const std::string& variable)
{
    const KitRawPlot* plot = run.plot("DC transfer");
    if (!plot || plot->values(variable).empty())
        return NAN;
    return plot->values(variable).at(0);
}

double opValue(const KitDeckRun& run, const std::string& variable)
{
    const KitRawPlot* plot = run.plot("Operating Point");
    if (!plot || plot->values(variable).empty())
        return NAN;
    return plot->values(variable).at(0);
}

// Id at Vgs = 3 with the drain at vd, bulk at vb, on the card's extra
// model parameters and instance parameters.
KitDeckRun squareLawRun(const std::string& extraModel, const std::string& instance, double vd, double vb)
{
    return kitRunDeck("square law\n" + baseModel + " " + extraModel + "\nM1 d g 0 b nm W=10u L=1u " + instance +
        "\nVD d 0 " + std::to_string(vd) + "\nVG g 0 3\nVB b 0 " + std::to_string(vb) +
        "\n.save all @m1[id] @m1[gm] @m1[von]\n.dc VG 3 3 1\n.end\n");
}

// Columns: extra model parameters, instance parameters, Vds, Vbs, the drain
// current by hand.
struct SquareLawCase {
    const char* name;
    const char* model;
    const char* instance;
    double vds;
    double vbs;
    double id;
};

// Saturation: Beta/2 (Vgs - VT)^2 (1 + lambda Vds); linear region:
// Beta Vds (Vgst - Vds/2) (1 + lambda Vds). Body: VT = 1 + 0.5 (sqrt(1.7)
// - sqrt(0.7)) = 1.233590 V, Id = 1e-4 * 1.766410^2 * 1.1 = 3.43222e-4 A.
const SquareLawCase squareLawCases[] = {
    { "saturation", "", "", 5.0, 0.0, 4.000e-4 },
    { "linear", "", "", 1.0, 0.0, 3.000e-4 },
    { "lambda", "lambda=0.02", "", 5.0, 0.0, 4.400e-4 },
    { "tripled_saturation", "", "m=3", 5.0, 0.0, 1.2e-3 },
    { "tripled_linear", "", "m=3", 1.0, 0.0, 9.000e-4 },
    { "body_effect", "gamma=0.5 phi=0.7 lambda=0.02", "", 5.0, -1.0, 3.43222e-4 },
};

class Mos1SquareLaw : public ::testing::TestWithParam<SquareLawCase> { };

TEST_P(Mos1SquareLaw, DrainCurrentFollowsTheLaw)
{
    const SquareLawCase& c = GetParam();
    const KitDeckRun run = squareLawRun(c.model, c.instance, c.vds, c.vbs);
    ASSERT_EQ(run.status, 0) << run.err;
    // The asked id is the channel current less the drain junction's
    // (gmin |vbd|, 5e-12 A): within 1e-5 of the law.
    EXPECT_LT(relative(dcValue(run, "v(@m1[id])"), c.id), 1e-5) << dcValue(run, "v(@m1[id])");
    EXPECT_LT(relative(-dcValue(run, "i(vd)"), c.id), 1e-5) << dcValue(run, "i(vd)");
}

INSTANTIATE_TEST_SUITE_P(Cases, Mos1SquareLaw, ::testing::ValuesIn(squareLawCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mos1Deck, ALongInverterChainWithoutOutputConductanceReachesItsOperatingPoint)
{
    // Forty CMOS inverters without lambda: on the way a saturated pair
    // leaves a node with nothing but gmin, the plain iteration runs into
    // NaNs, and those must not pass for a converged solution. Gmin
    // stepping then finds the true point: the input is 0, so odd stages sit
    // at VDD and even ones near 0 (the off p-channel's 1e-12 S of gmin
    // against the on n-channel's 1e-4*(5-1) S: 5*1e-12/4e-4 = 1.25e-8 V).
    std::string deck = "chain\nvdd vdd 0 5\nvin n0 0 0\n.model nm nmos level=1 vto=1 kp=2e-5\n"
                       ".model pm pmos level=1 vto=-1 kp=2e-5\n";
    for (int i = 1; i <= 40; i++) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict)
        // on "literal" + std::string temporaries.
        const std::string previous = std::to_string(i - 1), stage = std::to_string(i);
        const std::string in = "n" + previous, out = "n" + stage;
        deck.append("mn").append(stage).append(" ").append(out).append(" ").append(in).append(" 0 0 nm w=10u l=2u\n");
        deck.append("mp").append(stage).append(" ").append(out).append(" ").append(in).append(" vdd vdd pm w=10u l=2u\n");
    }
    const KitDeckRun run = kitRunDeck(deck + ".op\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* op = run.plot("Operating Point");
    ASSERT_NE(op, nullptr);
    for (int i = 1; i <= 40; i++) {
        const double v = op->values("v(n" + std::to_string(i) + ")").at(0);
        if (i % 2)
            EXPECT_NEAR(v, 5.0, 1e-6) << "n" << i;
        else
            EXPECT_NEAR(v, 1.25e-8, 1e-9) << "n" << i;
    }
}

TEST(Mos1Deck, BodyEffectThresholdAndZeroDrainVoltage)
{
    const KitDeckRun body = squareLawRun("gamma=0.5 phi=0.7 lambda=0.02", "", 5.0, -1.0);
    ASSERT_EQ(body.status, 0) << body.err;
    EXPECT_NEAR(dcValue(body, "v(@m1[von])"), 1.233590, 1e-6);
    // gm = betap (Vgs - VT) = 2.2e-4 * 1.766410.
    EXPECT_LT(relative(dcValue(body, "@m1[gm]"), 2.2e-4 * 1.766410), 1e-5);
    // Vds = 0: no channel current at all; the asked id is the drain
    // junction's gmin current alone (vbd = 0: none).
    const KitDeckRun zero = squareLawRun("", "", 0.0, 0.0);
    ASSERT_EQ(zero.status, 0) << zero.err;
    EXPECT_EQ(dcValue(zero, "v(@m1[id])"), 0.0);
}

// Level 0, level 1 and no level all choose Mos1; a card without its model
// is a default Mos1 (kp 2e-5, vto 0: Id = 1e-4 * 3^2 = 9e-4 at W/L = 10).
TEST(Mos1Deck, ModelLevelsAndTheDefaultModelChooseMos1)
{
    const std::string rest = "VD d 0 5\nVG g 0 3\n.op\n.end\n";
    for (const char* level : { "level=0", "level=1", "" }) {
        const KitDeckRun run = kitRunDeck(std::string("levels\n.model nm nmos vto=1 kp=2e-5 ") + level +
            "\nM1 d g 0 0 nm W=10u L=1u\n" + rest);
        ASSERT_EQ(run.status, 0) << level << run.err;
        EXPECT_LT(relative(-opValue(run, "i(vd)"), 4e-4), 1e-5) << level;
    }
    const KitDeckRun fallback = kitRunDeck("no model\nM1 d g 0 0 nomodel W=10u L=1u\n" + rest);
    // (The card's error line makes the batch run's status 1; the run goes on.)
    EXPECT_NE((fallback.out + fallback.err).find("Unable to find definition of model nomodel - default assumed"),
        std::string::npos);
    EXPECT_LT(relative(-opValue(fallback, "i(vd)"), 9e-4), 1e-5);
}

// Drain and source exchanged give the same current into node d: the
// device runs reversed (vds < 0) with its other junction at d, of the
// same area and perimeter.
TEST(Mos1Deck, ExchangingDrainAndSourceGivesTheSameCurrent)
{
    const std::string model = baseModel + " gamma=0.5 phi=0.7 lambda=0.02 cj=1e-4\n";
    for (double vd : { 1.0, 5.0 }) {
        const std::string sources = "VD d 0 " + std::to_string(vd) + "\nVG g 0 3\nVB b 0 -1\n.op\n.end\n";
        const std::string geometry = " nm W=10u L=1u ad=1e-11 as=1e-11 pd=4e-6 ps=4e-6\n";
        const KitDeckRun normal = kitRunDeck("normal\n" + model + "M1 d g 0 b" + geometry + sources);
        const KitDeckRun swapped = kitRunDeck("swapped\n" + model + "M1 0 g d b" + geometry + sources);
        ASSERT_EQ(normal.status, 0) << normal.err;
        ASSERT_EQ(swapped.status, 0) << swapped.err;
        const double a = opValue(normal, "i(vd)");
        const double b = opValue(swapped, "i(vd)");
        EXPECT_LT(std::fabs(a), 1e-3);
        EXPECT_GT(std::fabs(a), 1e-5);
        EXPECT_LT(relative(b, a), 1e-9) << vd << ": " << a << " " << b;
    }
}

// In saturation the Meyer gate-source capacitance is (2/3) Cox W L, with
// Cox = 3.9 e0 / tox = 3.45314e-4 F/m^2: 0.230210 pF; the gate draws
// 2 pi 1 MHz times that per volt, 1.44645 uA.
TEST(Mos1Deck, MeyerCapacitanceInSaturation)
{
    const KitDeckRun run = kitRunDeck("meyer\n" + baseModel +
        " tox=1e-7\nM1 d g 0 0 nm W=100u L=10u\nVD d 0 5\nVG g 0 dc 3 ac 1\n.ac lin 1 1meg 1meg\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* ac = run.plot("AC");
    ASSERT_NE(ac, nullptr);
    EXPECT_LT(relative(std::abs(ac->complexValues("i(vg)").at(0)), 1.44645e-6), 1e-4);
}

// The gate ramped from 3 to 4 V in 10 ns keeps the device in saturation,
// where the Meyer charges are linear in the gate voltage: Cgs = (2/3) Cox
// W L = 0.230210 pF, Cgd = Cgb = 0, so the gate draws Cgs dV/dt = 23.0210 uA
// along the ramp, under either integration rule (the trapezoidal one and
// Gear's take different paths through the gate charges' companions).
TEST(Mos1Deck, GateDrawsMeyerCapacitanceTimesRampSlope)
{
    for (const char* method : { "trap", "gear" }) {
        const KitDeckRun run = kitRunDeck(std::string("meyer ramp\n") + baseModel +
            " tox=1e-7\nM1 d g 0 0 nm W=100u L=10u\nVD d 0 5\nVG g 0 pwl(0 3 10n 3 20n 4 40n 4)\n"
            ".options method=" + method + "\n.tran 0.1n 30n\n.end\n");
        ASSERT_EQ(run.status, 0) << method << ": " << run.err;
        const KitRawPlot* tran = run.plot("Transient");
        ASSERT_NE(tran, nullptr) << method;
        const std::vector<double> t = tran->values("time");
        const std::vector<double> ig = tran->values("i(vg)");
        ASSERT_EQ(t.size(), ig.size());
        int inside = 0;
        for (size_t k = 0; k < t.size(); k++) {
            if (t[k] > 12e-9 && t[k] < 19e-9) {
                inside++;
                EXPECT_LT(relative(std::fabs(ig[k]), 23.0210e-6), 1e-3) << method << " t = " << t[k];
            } else if (t[k] > 25e-9) {
                EXPECT_LT(std::fabs(ig[k]), 1e-8) << method << " t = " << t[k];
            }
        }
        EXPECT_GT(inside, 5) << method;
    }
}

const std::string inverterModels = baseModel + " lambda=0.02\n.model pm pmos level=1 vto=-1 kp=2e-5 lambda=0.02\n";

// Both devices conduct with equal Beta; at the output the currents match:
// Vin = 2.5 gives 2.5 V by symmetry; elsewhere one device saturates and the
// other is linear, solved by hand from the square law with (1 + 0.02 Vds).
TEST(Mos1Deck, InverterTransferCurve)
{
    const KitDeckRun run = kitRunDeck("inverter\n" + inverterModels +
        "M1 out in 0 0 nm W=10u L=1u\nM2 out in vdd vdd pm W=10u L=1u\nVDD vdd 0 5\nVIN in 0 0\n"
        ".dc VIN 2 3 0.25\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* dc = run.plot("DC transfer");
    ASSERT_NE(dc, nullptr);
    const std::vector<double> out = dc->values("v(out)");
    const double expected[] = { 4.706533, 4.425178, 2.5, 0.574822, 0.293467 };
    ASSERT_EQ(out.size(), 5u);
    for (size_t k = 0; k < 5; k++)
        EXPECT_NEAR(out[k], expected[k], 2e-3) << k;
}

// A 0 -> 5 V step into the inverter loading 1 pF: the n device saturates
// at once, so the output falls at Beta/2 (5 - 1)^2 (1 + 0.02 Vds) / 1 pF,
// 1.76 V/ns at Vds = 5, and the output settles at 0 V.
TEST(Mos1Deck, InverterDischargesItsLoad)
{
    const KitDeckRun run = kitRunDeck("inverter step\n" + inverterModels +
        "M1 out in 0 0 nm W=10u L=1u\nM2 out in vdd vdd pm W=10u L=1u\nC1 out 0 1p\nVDD vdd 0 5\n"
        "VIN in 0 pulse(0 5 1n 0.1n 0.1n 100n 200n)\n.tran 0.01n 20n\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    const std::vector<double> t = tran->values("time");
    const std::vector<double> v = tran->values("v(out)");
    auto at = [&](double time) {
        for (size_t k = 1; k < t.size(); k++) {
            if (t[k] >= time)
                return v[k - 1] + (v[k] - v[k - 1]) * (time - t[k - 1]) / (t[k] - t[k - 1]);
        }
        return v.back();
    };
    // Just after the edge, where Vds is still about 4.9 V.
    const double slope = (at(1.15e-9) - at(1.2e-9)) / 0.05e-9;
    EXPECT_NEAR(slope, 1.76e9, 0.01 * 1.76e9);
    EXPECT_NEAR(v.back(), 0.0, 1e-4);
}

const std::string commonSource = "cs\n" + baseModel + "\nM1 d g 0 0 nm W=10u L=1u\nRL vdd d 10k\nVDD vdd 0 10\n";

// Vd = 10 - 10k * 1e-4 * (3 - 1)^2 = 6 V; the gain gm RL = 4e-4 * 10k = 4,
// which two operating points 2 mV apart give too (the law is quadratic, so
// the central difference is exact).
TEST(Mos1Deck, CommonSourceStageGain)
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

// The channel's 4kT (2/3) gm and RL's 4kT / RL, both through RL:
// onoise = 4kT ((2/3) gm RL^2 + RL) = 6.07778e-16 V^2/Hz at 300.15 K, and
// the input-referred noise is that over the gain squared, 16.
TEST(Mos1Deck, CommonSourceStageNoise)
{
    const KitDeckRun run = kitRunDeck(commonSource + "VG g 0 dc 3 ac 1\n.noise v(d) VG dec 1 1k 1k\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* noise = run.plot("Noise Spectral");
    ASSERT_NE(noise, nullptr);
    const double fourKT = 4.0 * 1.3806226e-23 * 300.15;
    const double onoise = fourKT * ((2.0 / 3.0) * 4e-4 * 1e8 + 1e4);
    EXPECT_LT(relative(noise->values("v(onoise_spectrum)").at(0), onoise), 1e-4);
    EXPECT_LT(relative(noise->values("v(inoise_spectrum)").at(0), onoise / 16.0), 1e-4);
    EXPECT_NEAR(onoise, 6.07778e-16, 1e-20);
}

// In saturation sqrt(Id) = sqrt(Beta/2) (Vgs - VT): the square of its slope
// in Vgs is kp(T)/kp = (300.15/400.15)^1.5 = 0.649641 at 127 degrees.
// With phi = 0.6 and gamma 0 the threshold is tVbi: vto + (Eg(300.15) -
// Eg(400.15))/2 + (tPhi - phi)/2 = 0.899322 V.
TEST(Mos1Deck, TemperatureScalesTransconductanceAndThreshold)
{
    auto slopeSquared = [](const char* temp, double* von) -> double {
        const KitDeckRun run = kitRunDeck("temp\n" + baseModel + " phi=0.6\nM1 d g 0 0 nm W=10u L=1u\nVD d 0 5\n"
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
    EXPECT_NEAR(ratio, 0.649641, 0.001 * 0.649641);
    EXPECT_NEAR(von27, 1.0, 1e-12);
    EXPECT_NEAR(von127, 0.899322, 1e-6);
}

// The magnitude of i(VD) at 2 f1 and 3 f1 for a gate or bulk tone of
// amplitude a (the analysis reports c2 a^2 / 2 at 2 f1 for the Taylor
// coefficient c2 of Id in the toned voltage).
struct DistoResult {
    double second = NAN;
    double third = NAN;
};

DistoResult distortion(const std::string& model, const std::string& gate, const std::string& bulk)
{
    const KitDeckRun run = kitRunDeck("disto\n" + baseModel + " " + model +
        "\nM1 d g 0 b nm W=10u L=1u\nVD d 0 5\nVG g 0 " + gate + "\nVB b 0 " + bulk + "\n.disto dec 1 1k 1k\n.end\n");
    DistoResult r;
    const KitRawPlot* second = run.plot("DISTORTION - 2nd harmonic");
    const KitRawPlot* third = run.plot("DISTORTION - 3rd harmonic");
    if (second)
        r.second = std::abs(second->complexValues("i(vd)").at(0));
    if (third)
        r.third = std::abs(third->complexValues("i(vd)").at(0));
    return r;
}

// Gate tone: idXX = betap / 2 = 1.1e-4, so 2 f1 = 1.1e-4 * 0.01^2 / 2 =
// 5.5e-9 A, four times that at twice the amplitude, and no third order
// (the square law has none in vgs).
TEST(Mos1Deck, DistortionOfAGateTone)
{
    const DistoResult r = distortion("lambda=0.02", "dc 3 distof1 0.01", "0");
    EXPECT_LT(relative(r.second, 5.5e-9), 1e-4);
    EXPECT_LT(r.third, 1e-9 * 1.1e-4 * 2.0 * 0.01);
    const DistoResult doubled = distortion("lambda=0.02", "dc 3 distof1 0.02", "0");
    EXPECT_LT(relative(doubled.second, 4.0 * r.second), 1e-6);
}

// Bulk tone at vbs = -1: with sarg = sqrt(1.7), b1 = -gamma / (2 sarg) and
// b2 = d2 von / d vbs^2 = b1 / (2 sarg^2), idYY = betap (b1^2 - vgst b2) / 2
// = 1.50019e-5 and 2 f1 = idYY 0.01^2 / 2 = 7.5009e-10 A.
TEST(Mos1Deck, DistortionOfABulkTone)
{
    const DistoResult r = distortion("lambda=0.02 gamma=0.5 phi=0.7", "dc 3", "dc -1 distof1 0.01");
    EXPECT_LT(relative(r.second, 7.5009e-10), 1e-4) << r.second;
}

TEST(Mos1Deck, SubstrateDopingBelowIntrinsicFailsTheRun)
{
    const KitDeckRun run = kitRunDeck("nsub\n" + baseModel +
        " tox=1e-7 nsub=1e10\nM1 d g 0 0 nm W=10u L=1u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE((run.out + run.err).find("Fatal error: nm: Nsub < Ni"), std::string::npos) << run.out << run.err;
}

TEST(Mos1Deck, NegativeEffectiveLengthWarnsAndRuns)
{
    const KitDeckRun run = kitRunDeck("ld\n" + baseModel +
        " ld=0.6u\nM1 d g 0 0 nm W=10u L=1u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE((run.out + run.err).find("Warning: nm: effective channel length less than zero"), std::string::npos)
        << run.out << run.err;
}

// rd = 10 makes the internal node m1#drain; two runs in one session give
// the same results and node numbers (the node is removed and made anew),
// and a pole-zero analysis after the operating point keeps it and finds
// the output pole -1 / (RL CL) = -1e8 rad/s (gds is 0 without lambda, so
// rd in series with the channel's current source does not move it).
TEST(Mos1Deck, InternalDrainNodeAcrossRuns)
{
    const KitDeckRun run = kitRunDeck("rd\n" + baseModel + " rd=10\nM1 d g 0 0 nm W=10u L=1u\nRL vdd d 10k\n"
        "CL d 0 1p\nVDD vdd 0 10\nVG g 0 dc 3 ac 1\n"
        ".control\nop\nprint v(d) @m1[dnodeprime] @m1[rd]\nop\nprint v(d) @m1[dnodeprime]\n"
        "pz g 0 d 0 vol pol\nprint all\nprint @m1[dnodeprime]\n.endc\n.end\n", false);
    // (The batch run ends with status 1 after its control block: the deck
    // has no analysis lines of its own.)
    const std::string& out = run.out;
    auto lineAt = [&](size_t at) { return out.substr(at, out.find('\n', at) - at); };
    const size_t first = out.find("@m1[dnodeprime] = ");
    const size_t second = out.find("@m1[dnodeprime] = ", first + 1);
    const size_t third = out.find("@m1[dnodeprime] = ", second + 1);
    ASSERT_NE(third, std::string::npos) << out;
    EXPECT_EQ(lineAt(first), lineAt(second));
    EXPECT_EQ(lineAt(first), lineAt(third));
    EXPECT_EQ(out.find("@m1[dnodeprime] = 0.0"), std::string::npos) << out;
    EXPECT_NE(out.find("@m1[rd] = 1.000000e+01"), std::string::npos) << out;
    // Vd = 10 - 10k * 0.4 mA = 6 V in both runs (rd carries the same 0.4
    // mA inside the device).
    const size_t v1 = out.find("v(d) = ");
    const size_t v2 = out.find("v(d) = ", v1 + 1);
    ASSERT_NE(v2, std::string::npos);
    EXPECT_EQ(lineAt(v1), "v(d) = 6.000000e+00");
    EXPECT_EQ(lineAt(v1), lineAt(v2));
    EXPECT_NE(out.find("-1.00000e+08"), std::string::npos) << out;
}

// The bulk held 0.5 V above the other three terminals forward-biases both
// junctions at the same voltage in three operating points: the supply
// draws 2 Is (exp(0.5 / vt) - 1) with vt = k 300.15 K / q = 25.8649 mV,
// 2e-12 * 2.4870e8 = 4.974e-4 A at is = 1e-12; four times that once is is
// altered to 4e-12; at 77 C Is grows about 770 times (T^3 and the band
// gap) while exp(0.5 / vt) falls about 16 times: some 48 times the
// current. The junction voltage is the same in every run, so each run
// must take its own saturation current and vt.
TEST(Mos1Deck, ForwardJunctionFollowsSaturationCurrentAndTemperatureAtOneVoltage)
{
    const KitDeckRun run = kitRunDeck("junction\n" + baseModel + " is=1e-12\nM1 0 0 0 b nm W=10u L=1u\nVB b 0 0.5\n"
        ".control\nop\nprint i(vb)\naltermod nm is=4e-12\nop\nprint i(vb)\nalter m1 temp=77\nop\nprint i(vb)\n"
        ".endc\n.end\n", false);
    std::vector<double> currents;
    for (size_t at = run.out.find("i(vb) = "); at != std::string::npos; at = run.out.find("i(vb) = ", at + 1))
        currents.push_back(-std::stod(run.out.substr(at + 8)));
    ASSERT_EQ(currents.size(), 3u) << run.out;
    EXPECT_LT(relative(currents[0], 4.974e-4), 1e-3) << currents[0];
    EXPECT_LT(relative(currents[1], 4.0 * currents[0]), 1e-5) << currents[1];
    EXPECT_GT(currents[2], 30.0 * currents[1]);
    EXPECT_LT(currents[2], 70.0 * currents[1]);
}

} // namespace
