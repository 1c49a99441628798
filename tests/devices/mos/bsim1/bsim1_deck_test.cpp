// BSIM1 through the batch program: the square-law limit of its equations,
// drain-source symmetry, a CMOS inverter (DC transfer and a transient
// edge), a ring oscillator, a common-source stage (gain and noise), the
// missing temperature dependence and the size and oxide errors. The
// square-law decks run BSIM2's square-law card as well: both kinds load
// through the same short-channel load, and both cards give one law.
//
// BSIM1's square-law card: k1 = k2 = 0, muz = mus (no vds dependence of
// the mobility), u0 = u1 = 0, eta = 0 and n0 = 200 (no subthreshold
// current) leave VT = vfb + phi = 1 V and Beta = muz Cox W/L with Cox =
// 3.453e-13 / (0.1 1e-4) = 3.453e-8 F/cm^2: 600 * 3.453e-8 * 10 =
// 2.0718e-4 A/V^2, A = 1 and K = 1. BSIM2's: k1 = 0 (A = 1), mu20 = 0
// (tanh 0 = 0, so Beta = mu0 Cox W/L), mu30 = 0, ua0 = u10 = 0 (D = K =
// 1) and n0 = 0 (Vgeff = VgsVth): the same VT and Beta.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::string squareCard = "vfb=0.4 phi=0.6 k1=0 k2=0 muz=600 mus=600 tox=0.1 vdd=5 n0=200";
const std::string b2Card = "vfb=0.4 phi=0.6 k1=0 mu0=600 mus0=606 mu20=0 mu30=0 ua0=0 u10=0 n0=0 tox=0.1";
constexpr double beta = 2.0718e-4;

// The square-law cards of both kinds, under the model names b1 and b1p.
struct SquareKind {
    const char* name;
    std::string level;
    std::string card;
    std::string symmetric; // the card's bias dependences, for the symmetry check
};

const SquareKind squareKinds[] = {
    { "bsim1", "level=4", squareCard, "k1=0.5 k2=0.02 eta=0.01 u0=0.05 u1=0.1 x2e=-0.01 n0=1.5" },
    { "bsim2", "level=5", b2Card, "k1=0.5 u10=0.1 n0=1.4" },
};

std::string models(const SquareKind& kind, const std::string& extra = "")
{
    return ".model b1 nmos " + kind.level + " " + kind.card + " " + extra + "\n.model b1p pmos " + kind.level + " " +
        kind.card + " " + extra + "\n";
}

class BsimSquareKinds : public ::testing::TestWithParam<SquareKind> { };

double relative(double value, double expected)
{
    return std::fabs(value - expected) / std::fabs(expected);
}

double opValue(const KitDeckRun& run, const std::string& variable)
{
    const KitRawPlot* plot = run.plot("Operating Point");
    if (!plot || plot->values(variable).empty())
        return NAN;
    return plot->values(variable).at(0);
}

// Columns: name, instance parameters, Vds, the drain current by hand.
struct SquareLawCase {
    const char* name;
    const char* instance;
    double vds;
    double id;
};

// Vgs = 3: saturation Beta/2 (3 - 1)^2 = 4.1436e-4 A at Vds = 5;
// linear Beta (2 - 1/2) 1 = 3.1077e-4 A at Vds = 1; m = 3 triples both.
const SquareLawCase squareLawCases[] = {
    { "saturation", "", 5.0, beta / 2 * 4 },
    { "linear", "", 1.0, beta * 1.5 },
    { "tripled_saturation", "m=3", 5.0, 3 * beta / 2 * 4 },
    { "tripled_linear", "m=3", 1.0, 3 * beta * 1.5 },
};

class Bsim1SquareLaw : public ::testing::TestWithParam<SquareLawCase> { };

TEST_P(Bsim1SquareLaw, DrainCurrentReducesToTheSquareLaw)
{
    const SquareLawCase& c = GetParam();
    for (const SquareKind& kind : squareKinds) {
        const KitDeckRun run = kitRunDeck("square law\n" + models(kind) + "M1 d g 0 0 b1 l=1u w=10u " + c.instance +
            "\nVD d 0 " + std::to_string(c.vds) + "\nVG g 0 3\n.op\n.end\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_LT(relative(-opValue(run, "i(vd)"), c.id), 1e-4) << kind.name << " " << opValue(run, "i(vd)");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Bsim1SquareLaw, ::testing::ValuesIn(squareLawCases),
    [](const auto& info) { return std::string(info.param.name); });

// A device with every bias dependence on and equal drain and source
// geometry: drain and source exchanged carry the same current through VD.
TEST_P(BsimSquareKinds, ExchangingDrainAndSourceNegatesTheDrainCurrent)
{
    const std::string model = models(GetParam(), GetParam().symmetric + " cj=1e-4 cjsw=1e-10");
    const std::string geometry = " b1 l=1u w=10u ad=1e-11 as=1e-11 pd=4e-6 ps=4e-6\n";
    for (double vd : { -5.0, -1.0, 1.0, 5.0 }) {
        const std::string sources = "VD d 0 " + std::to_string(vd) + "\nVG g 0 3\n.op\n.end\n";
        const KitDeckRun normal = kitRunDeck("normal\n" + model + "M1 d g 0 0" + geometry + sources);
        const KitDeckRun swapped = kitRunDeck("swapped\n" + model + "M1 0 g d 0" + geometry + sources);
        ASSERT_EQ(normal.status, 0) << normal.err;
        ASSERT_EQ(swapped.status, 0) << swapped.err;
        const double a = opValue(normal, "i(vd)");
        const double b = opValue(swapped, "i(vd)");
        EXPECT_NE(a, 0.0);
        EXPECT_LT(relative(b, a), 1e-12) << vd << ": " << a << " " << b;
    }
}

const std::string inverter = "M1 out in 0 0 b1 l=1u w=10u\nM2 out in vdd vdd b1p l=1u w=10u\nVDD vdd 0 5\n";

// Equal Beta on both sides and no output conductance: at Vin = 2 the n
// device saturates at Vov = 1 and the p device is linear at Vov = 2, so
// Beta/2 = Beta (2 x - x^2 / 2) with x = 5 - Vout: x = 2 - sqrt(3) and Vout
// = 4.73205; Vin = 2.25: 0.78125 = 1.75 x - x^2 / 2, Vout = 4.47474; the
// others by symmetry. 2.5 V has no unique solution and is left out.
TEST_P(BsimSquareKinds, InverterTransferCurve)
{
    const KitDeckRun run =
        kitRunDeck("inverter\n" + models(GetParam()) + inverter + "VIN in 0 0\n.dc VIN 2 3 0.25\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* dc = run.plot("DC transfer");
    ASSERT_NE(dc, nullptr);
    const std::vector<double> out = dc->values("v(out)");
    const double expected[] = { 4.73205, 4.47474, NAN, 0.52526, 0.26795 };
    ASSERT_EQ(out.size(), 5u);
    for (size_t k = 0; k < 5; k++) {
        if (!std::isnan(expected[k])) {
            EXPECT_NEAR(out[k], expected[k], 2e-3) << k;
        }
    }
}

// A 0 -> 5 V step into the inverter loading 1 pF: the output falls and
// settles at 0 V (the p device off, nothing else drawing current).
TEST_P(BsimSquareKinds, InverterDischargesItsLoad)
{
    const KitDeckRun run = kitRunDeck("inverter step\n" + models(GetParam()) + inverter +
        "C1 out 0 1p\nVIN in 0 pulse(0 5 1n 0.1n 0.1n 100n 200n)\n.tran 0.01n 20n\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    const std::vector<double> v = tran->values("v(out)");
    EXPECT_NEAR(v.front(), 5.0, 1e-3);
    EXPECT_NEAR(v.back(), 0.0, 1e-4);
}

// Five inverters in a ring, 1 pF per node, kicked by a 1 mA, 1 ns pulse:
// the period gnucap's level 4 gives on this deck is 29.00 ns; the charge
// models differ between the simulators, so within 3 %.
TEST(Bsim1Deck, RingOscillatorPeriod)
{
    const KitDeckRun run = kitRunDeck("ring\n" + models(squareKinds[0]) +
        ".subckt inv in out vdd\nM1 out in 0 0 b1 l=1u w=10u\nM2 out in vdd vdd b1p l=1u w=10u\nC1 out 0 1p\n.ends\n"
        "X1 n0 n1 vdd inv\nX2 n1 n2 vdd inv\nX3 n2 n3 vdd inv\nX4 n3 n4 vdd inv\nX5 n4 n0 vdd inv\nVDD vdd 0 5\n"
        "I1 0 n0 pulse(0 1m 0 0.1n 0.1n 1n 1)\n.tran 0.05n 200n\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    const std::vector<double> t = tran->values("time");
    const std::vector<double> v = tran->values("v(n0)");
    std::vector<double> rises;
    for (size_t k = 1; k < t.size(); k++) {
        if (t[k] > 50e-9 && v[k - 1] < 2.5 && v[k] >= 2.5)
            rises.push_back(t[k - 1] + (2.5 - v[k - 1]) * (t[k] - t[k - 1]) / (v[k] - v[k - 1]));
    }
    ASSERT_GE(rises.size(), 3u);
    const double period = (rises.back() - rises.front()) / static_cast<double>(rises.size() - 1);
    EXPECT_NEAR(period, 29.00e-9, 0.03 * 29.00e-9);
}

std::string commonSource(const SquareKind& kind)
{
    return "cs\n" + models(kind) + "M1 d g 0 0 b1 l=1u w=10u\nRL vdd d 10k\nVDD vdd 0 10\n";
}

// Vd = 10 - 10k Beta/2 (3 - 1)^2 = 5.8564 V; the gain gm RL = Beta 2 RL =
// 4.1436, which two operating points 2 mV apart give too (the law is
// quadratic, so the central difference is exact).
TEST_P(BsimSquareKinds, CommonSourceStageGain)
{
    const std::string commonSource = ::commonSource(GetParam());
    const KitDeckRun ac = kitRunDeck(commonSource + "VG g 0 dc 3 ac 1\n.op\n.ac lin 1 1k 1k\n.end\n");
    ASSERT_EQ(ac.status, 0) << ac.err;
    EXPECT_NEAR(opValue(ac, "v(d)"), 5.8564, 1e-4);
    const KitRawPlot* plot = ac.plot("AC");
    ASSERT_NE(plot, nullptr);
    const double gain = std::abs(plot->complexValues("v(d)").at(0));
    EXPECT_LT(relative(gain, 4.1436), 1e-4);
    const KitDeckRun up = kitRunDeck(commonSource + "VG g 0 3.001\n.op\n.end\n");
    const KitDeckRun down = kitRunDeck(commonSource + "VG g 0 2.999\n.op\n.end\n");
    const double difference = -(opValue(up, "v(d)") - opValue(down, "v(d)")) / 0.002;
    EXPECT_LT(relative(difference, gain), 1e-4);
}

// kf = 0: the channel's 4kT (2/3) gm and RL's 4kT / RL, both through RL:
// 4kT ((2/3) 4.1436e-4 1e8 + 1e4) = 6.2365e-16 V^2/Hz at 300.15 K.
TEST_P(BsimSquareKinds, CommonSourceStageNoise)
{
    const KitDeckRun run = kitRunDeck(commonSource(GetParam()) + "VG g 0 dc 3 ac 1\n.noise v(d) VG dec 1 1k 1k\n.end\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* noise = run.plot("Noise Spectral");
    ASSERT_NE(noise, nullptr);
    const double fourKT = 4.0 * 1.3806226e-23 * 300.15;
    const double onoise = fourKT * ((2.0 / 3.0) * 4.1436e-4 * 1e8 + 1e4);
    EXPECT_NEAR(onoise, 6.2365e-16, 1e-20);
    EXPECT_LT(relative(noise->values("v(onoise_spectrum)").at(0), onoise), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BsimSquareKinds, ::testing::ValuesIn(squareKinds),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing of BSIM1 reads the circuit temperature: a subthreshold point
// (n0 = 1.5), where a temperature would show first, is the same at 27 and
// 127 degrees.
TEST(Bsim1Deck, TheCircuitTemperatureChangesNothing)
{
    auto current = [](const char* temp) {
        const KitDeckRun run = kitRunDeck("temp\n.model b1 nmos level=4 " + squareCard +
            " n0=1.5 k1=0.5\nM1 d g 0 0 b1 l=1u w=10u\nVD d 0 5\nVG g 0 1.1\n.temp " + temp + "\n.op\n.end\n");
        return opValue(run, "i(vd)");
    };
    const double at27 = current("27");
    EXPECT_NE(at27, 0.0);
    EXPECT_EQ(current("127"), at27);
}

TEST(Bsim1Deck, EffectiveLengthAndOxideErrorsFailTheRun)
{
    const KitDeckRun length = kitRunDeck("length\n.model b1 nmos level=4 " + squareCard +
        " dl=5\nM1 d g 0 0 b1 l=5u w=10u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_NE(length.status, 0);
    EXPECT_NE((length.out + length.err).find("B1: mosfet m1, model b1: Effective channel length <=0"),
        std::string::npos)
        << length.out << length.err;
    const KitDeckRun width = kitRunDeck("width\n.model b1 nmos level=4 " + squareCard +
        " dw=10\nM1 d g 0 0 b1 l=1u w=10u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_NE(width.status, 0);
    EXPECT_NE((width.out + width.err).find("B1: mosfet m1, model b1: Effective channel width <=0"), std::string::npos);
    const KitDeckRun oxide = kitRunDeck("oxide\n.model b1 nmos level=4 vfb=0.4 phi=0.6 muz=600\n"
                                        "M1 d g 0 0 b1 l=1u w=10u\nVD d 0 5\nVG g 0 3\n.op\n.end\n");
    EXPECT_NE(oxide.status, 0);
    EXPECT_NE((oxide.out + oxide.err).find("B1: model b1: Oxide thickness tox <=0"), std::string::npos);
    EXPECT_EQ((oxide.out + oxide.err).find("nan"), std::string::npos);
}

struct DistoResult {
    double second = NAN;
    double third = NAN;
};

DistoResult distortion(const std::string& device, const std::string& gate)
{
    const KitDeckRun run = kitRunDeck("disto\n.model b1 nmos level=4 " + squareCard + "\n" + device +
        "\nVD d 0 5\nVG g 0 " + gate + "\n.disto dec 1 1k 1k\n.end\n");
    DistoResult r;
    const KitRawPlot* second = run.plot("DISTORTION - 2nd harmonic");
    const KitRawPlot* third = run.plot("DISTORTION - 3rd harmonic");
    if (second)
        r.second = std::abs(second->complexValues("i(vd)").at(0));
    if (third)
        r.third = std::abs(third->complexValues("i(vd)").at(0));
    return r;
}

// A gate tone of amplitude a in saturation: Id = Beta/2 (Vgs - 1)^2 has
// the Taylor coefficient Beta/2 in vgs, so 2f1 = (Beta/2) a^2 / 2 =
// 5.1795e-9 A at a = 0.01, four times that at 0.02, and nothing of third
// order (the law and, with A = 1, the saturated charges have none). The
// device with drain and source exchanged gives the same products.
TEST(Bsim1Deck, DistortionOfAGateTone)
{
    const std::string normal = "M1 d g 0 0 b1 l=1u w=10u";
    const DistoResult r = distortion(normal, "dc 3 distof1 0.01");
    EXPECT_LT(relative(r.second, beta / 2 * 0.01 * 0.01 / 2), 1e-4) << r.second;
    EXPECT_LT(r.third, 1e-9 * beta * 2.0 * 0.01);
    const DistoResult doubled = distortion(normal, "dc 3 distof1 0.02");
    EXPECT_LT(relative(doubled.second, 4.0 * r.second), 1e-6);
    const DistoResult swapped = distortion("M1 0 g d 0 b1 l=1u w=10u", "dc 3 distof1 0.01");
    EXPECT_LT(relative(swapped.second, r.second), 1e-6) << swapped.second;
}

// ic=vds[,vgs[,vbs]] on an instance card of either kind: one to three
// values set the initial voltages in that order, as written; four values
// are refused by the kind (code 7).
TEST(BsimInitialConditions, OneToThreeValuesSetTheInitialVoltages)
{
    const KitDeckRun run = kitRunFixture("devices/bsim_ic_vector.cir", false);
    EXPECT_EQ(run.out.find("Error on line"), std::string::npos) << run.out;
    const struct {
        const char* name;
        double vds, vgs, vbs;
    } cases[] = {
        { "m1", 1.5, 0, 0 }, { "m2", 1.5, 2, 0 }, { "m3", 1.5, 2, -0.5 },  // bsim1
        { "m4", 1.5, 0, 0 }, { "m5", 1.5, 2, 0 }, { "m6", 1.5, 2, -0.5 },  // bsim2
    };
    for (const auto& c : cases) {
        const std::string at = std::string("@") + c.name;
        EXPECT_EQ(kitPrintedScalar(run.out, at + "[vds]"), c.vds) << c.name << "\n" << run.out;
        EXPECT_EQ(kitPrintedScalar(run.out, at + "[vgs]"), c.vgs) << c.name;
        EXPECT_EQ(kitPrintedScalar(run.out, at + "[vbs]"), c.vbs) << c.name;
    }
    for (const char* level : { "level=4", "level=5" }) {
        const KitDeckRun four = kitRunDeck("four values\n.model b1 nmos " + std::string(level) + " tox=0.1\n"
                                           "M1 d g 0 0 b1 l=1u w=10u ic=1,2,3,4\nVD d 0 1\nVG g 0 3\n.op\n.end\n");
        EXPECT_NE(four.out.find("ic=1,2,3,4\nno such parameter on this device"), std::string::npos)
            << level << "\n" << four.out;
    }
}

} // namespace
