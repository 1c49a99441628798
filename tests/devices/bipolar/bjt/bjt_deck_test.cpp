// The BJT through the program, on the common-emitter stage
//   VCC vcc 0 5; RC vcc c 10k; VBE b 0 0.7; Q1 c b 0 qn; .model qn npn is=1e-16 bf=100
// at 27 degrees: vt = 300.15 k/q = 0.0258641864 V and, with vbc < 0 far
// below the cubic corner, Ic = is e^(0.7/vt) = 5.67468e-5 A, Ib = Ic / bf
// (gmin's 1e-12 vbe is 1e-5 of it), gm = Ic / vt.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double vt = 300.15 * 8.617086918058125e-5;
const double ic = 1e-16 * std::exp(0.7 / vt);
constexpr double rc = 10e3;

std::string stage(const std::string& vbe, const std::string& model, const std::string& analyses,
    const std::string& instance = "")
{
    return "bjt stage\nVCC vcc 0 5\nRC vcc c 10k\nVBE b 0 " + vbe + "\nQ1 c b 0 qn" + instance
        + "\n.model qn npn is=1e-16 bf=100" + model + "\n" + analyses + ".end\n";
}

double relative(double a, double b)
{
    return std::fabs(a - b) / std::fabs(b);
}

TEST(BjtDeck, OperatingPointOfTheStage)
{
    ASSERT_NEAR(ic, 5.67468e-5, 1e-10);
    const KitDeckRun run = kitRunDeck(stage("0.7", "", ".save all @q1[ib] @q1[ic]\n.op\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* op = run.plot("Operating Point");
    ASSERT_NE(op, nullptr);
    // v(c) = 5 - RC Ic = 4.432532 V.
    EXPECT_NEAR(op->values("v(c)").at(0), 4.432532, 2e-5);
    EXPECT_LT(relative(op->values("v(@q1[ib])").at(0), ic / 100.0), 5e-4);
    EXPECT_LT(relative(op->values("v(@q1[ic])").at(0), ic), 1e-4);
}

TEST(BjtDeck, MultiplierAndEarlyVoltage)
{
    // m = 3: three transistors in parallel draw 3 Ic = 1.70241e-4 A.
    const KitDeckRun three = kitRunDeck(stage("0.7", "", ".op\n", " m=3"));
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_LT(relative(-three.plot("Operating Point")->values("i(vcc)").at(0), 1.70241e-4), 1e-4);
    // VCE = 5 from a source and vaf = 50: qb = 1 - vbc / vaf with
    // vbc = -4.3, Ic = 5.67468e-5 (1 + 4.3/50) = 6.16271e-5 A.
    const KitDeckRun early = kitRunDeck(
        "early\nVCE c 0 5\nVBE b 0 0.7\nQ1 c b 0 qn\n.model qn npn is=1e-16 bf=100 vaf=50\n.op\n.end\n");
    ASSERT_EQ(early.status, 0) << early.err;
    EXPECT_LT(relative(-early.plot("Operating Point")->values("i(vce)").at(0), 6.16271e-5), 1e-4);
}

TEST(BjtDeck, LevelsAndTheMirroredPnp)
{
    // Levels 1 and 2 (and none) are this transistor; the pnp stage with
    // every voltage negated mirrors the npn one: v(c) = -4.432532 V.
    for (const char* level : { "", " level=1", " level=2" }) {
        const KitDeckRun run = kitRunDeck(stage("0.7", level, ".op\n"));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NEAR(run.plot("Operating Point")->values("v(c)").at(0), 4.432532, 2e-5) << level;
    }
    const KitDeckRun pnp = kitRunDeck("pnp stage\nVCC vcc 0 -5\nRC vcc c 10k\nVBE b 0 -0.7\nQ1 c b 0 qp\n"
                                      ".model qp pnp is=1e-16 bf=100\n.op\n.end\n");
    ASSERT_EQ(pnp.status, 0) << pnp.err;
    EXPECT_NEAR(pnp.plot("Operating Point")->values("v(c)").at(0), -4.432532, 2e-5);
    // Level 3 is no bipolar model of this program.
    const KitDeckRun three = kitRunDeck(stage("0.7", " level=3", ".op\n"));
    EXPECT_NE(three.out.find("Only BJT levels 1-2, 4,6-9 are supported in this binary"), std::string::npos)
        << three.out << three.err;
}

TEST(BjtDeck, SweptBaseVoltageGivesTheExponentialLaw)
{
    const KitDeckRun run = kitRunDeck(stage("0.7", "", ".dc VBE 0.6 0.75 0.01\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* dc = run.plot("DC transfer");
    ASSERT_NE(dc, nullptr);
    const std::vector<double> vbe = dc->values("v(v-sweep)");
    const std::vector<double> vc = dc->values("v(c)");
    ASSERT_EQ(vbe.size(), 16u);
    auto current = [&](double v) {
        for (size_t k = 0; k < vbe.size(); k++) {
            if (std::fabs(vbe[k] - v) < 1e-9)
                return (5.0 - vc[k]) / rc;
        }
        return 0.0;
    };
    // Ic(0.72) / Ic(0.66) = e^(0.06 / vt) = 10.1737.
    EXPECT_LT(relative(current(0.72) / current(0.66), std::exp(0.06 / vt)), 1e-3);
    EXPECT_NEAR(std::exp(0.06 / vt), 10.1737, 1e-4);
}

TEST(BjtDeck, SmallSignalGainIsMinusGmRc)
{
    const KitDeckRun run = kitRunDeck(stage("dc 0.7 ac 1", "", ".ac lin 1 1k 1k\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::complex<double> gain = run.plot("AC")->complexValues("v(c)").at(0);
    // -gm RC = -Ic RC / vt = -21.9403.
    EXPECT_LT(relative(gain.real(), -ic * rc / vt), 5e-4);
    EXPECT_NEAR(ic * rc / vt, 21.9403, 1e-4);
    EXPECT_LT(std::fabs(gain.imag()), 1e-3);
}

TEST(BjtDeck, SmallSinusoidFollowsTheSinhLaw)
{
    // vbe = 0.7 + 1m sin(wt): Ic = Ic0 e^(1m sin/vt), whose swing is
    // (max - min) / 2 = Ic0 sinh(1 mV / vt); the charges (cje, tf) move
    // the 1 kHz output by far less than the 1 % allowed.
    const KitDeckRun run = kitRunDeck(stage("sin(0.7 1m 1k)", " cje=1p tf=0.1n", ".tran 10u 2m\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* tran = run.plot("Transient");
    ASSERT_NE(tran, nullptr);
    const std::vector<double> time = tran->values("time");
    const std::vector<double> vc = tran->values("v(c)");
    double high = -1e9;
    double low = 1e9;
    for (size_t k = 0; k < time.size(); k++) {
        if (time[k] >= 1e-3) {
            high = std::max(high, vc[k]);
            low = std::min(low, vc[k]);
        }
    }
    const double swing = rc * ic * std::sinh(1e-3 / vt);
    EXPECT_NEAR(swing, 21.946e-3, 1e-6);
    EXPECT_LT(relative((high - low) / 2.0, swing), 1e-2);
}

TEST(BjtDeck, TemperatureLaws)
{
    // 127 degrees: is(T) = is e^((T/Tn - 1) eg / vt(T) + xti ln(T/Tn)) =
    // 1.07772e-11 A and Ic = is(T) e^(0.7 / vt(T)) = 7.06420 mA.
    const KitDeckRun hot
        = kitRunDeck("hot\nVCE c 0 5\nVBE b 0 0.7\nQ1 c b 0 qn\n.model qn npn is=1e-16 bf=100\n.temp 127\n.op\n.end\n");
    ASSERT_EQ(hot.status, 0) << hot.err;
    const double t = 400.15;
    const double vtHot = t * 8.617086918058125e-5;
    const double isT = 1e-16 * std::exp((t / 300.15 - 1.0) * 1.11 / vtHot + 3.0 * std::log(t / 300.15));
    EXPECT_NEAR(isT, 1.07772e-11, 1e-15);
    EXPECT_LT(relative(-hot.plot("Operating Point")->values("i(vce)").at(0), 7.06420e-3), 5e-4);
    // tlev 1, xtb 1, 10 degrees above tnom: bf (1 + xtb dt) = 1100.
    const KitDeckRun warm = kitRunDeck("warm\nVCE c 0 5\nVBE b 0 0.7\nQ1 c b 0 qn\n"
                                       ".model qn npn is=1e-16 bf=100 tlev=1 xtb=1\n.temp 37\n.op\n.end\n");
    ASSERT_EQ(warm.status, 0) << warm.err;
    const KitRawPlot* op = warm.plot("Operating Point");
    EXPECT_LT(relative(op->values("i(vce)").at(0) / op->values("i(vbe)").at(0), 1100.0), 1e-3);
}

TEST(BjtDeck, NoiseOfTheStage)
{
    // The collector shot noise and RC's thermal noise at the output:
    // 2 q Ic RC^2 + 4 k T RC = 1.98414e-15 V^2/Hz (VBE shorts the base
    // shot noise), referred to the input by the gain 21.9403^2.
    const KitDeckRun run = kitRunDeck(stage("dc 0.7 ac 1", "", ".noise v(c) VBE dec 1 1k 1k\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* noise = run.plot("Noise Spectral Density");
    ASSERT_NE(noise, nullptr);
    const double out = 2 * 1.6021918e-19 * ic * rc * rc + 4 * 1.3806226e-23 * 300.15 * rc;
    EXPECT_NEAR(out, 1.98414e-15, 1e-19);
    EXPECT_LT(relative(noise->values("v(onoise_spectrum)").at(0), out), 2e-3);
    const double gain = ic * rc / vt;
    EXPECT_LT(relative(noise->values("v(inoise_spectrum)").at(0), out / (gain * gain)), 2e-3);
}

TEST(BjtDeck, HarmonicDistortionOfTheExponential)
{
    // i = Ic e^(v/vt): c2 = Ic / (2 vt^2), c3 = Ic / (6 vt^3). A drive of
    // amplitude M gives at 2f RC c2 M^2 / 2 = 2.12072e-2 V and at 3f
    // RC c3 M^3 / 4 = 1.36658e-3 V (inverted by the stage); twice the
    // drive gives 4 and 8 times as much.
    const double c2 = ic / (2 * vt * vt);
    const double c3 = ic / (6 * vt * vt * vt);
    for (double drive : { 0.01, 0.02 }) {
        char source[64];
        std::snprintf(source, sizeof source, "dc 0.7 distof1 %g", drive);
        const KitDeckRun run = kitRunDeck(stage(source, "", ".disto dec 1 1k 1k\n"));
        ASSERT_EQ(run.status, 0) << run.err;
        const KitRawPlot* second = run.plot("DISTORTION - 2nd harmonic");
        const KitRawPlot* third = run.plot("DISTORTION - 3rd harmonic");
        ASSERT_NE(second, nullptr);
        ASSERT_NE(third, nullptr);
        const double h2 = std::abs(second->complexValues("v(c)").at(0));
        const double h3 = std::abs(third->complexValues("v(c)").at(0));
        EXPECT_LT(relative(h2, rc * c2 * drive * drive / 2), 5e-3) << drive;
        EXPECT_LT(relative(h3, rc * c3 * drive * drive * drive / 4), 5e-3) << drive;
        if (drive == 0.01) {
            EXPECT_NEAR(rc * c2 * drive * drive / 2, 2.12072e-2, 1e-6);
            EXPECT_NEAR(rc * c3 * drive * drive * drive / 4, 1.36658e-3, 1e-7);
        }
    }
}

} // namespace

namespace {

TEST(BjtDeck, IntermodulationOfTheExponential)
{
    // Two tones of M = 0.01 at f1 and f2 = 0.9 f1: c2 (v1 + v2)^2 has
    // c2 M1 M2 at f1 + f2 and f1 - f2, RC c2 M^2 = 4.24145e-2 V; the cubic
    // c3 (v1 + v2)^3 has (3/4) c3 M1^2 M2 at 2f1 - f2, RC 3 c3 M^3 / 4 =
    // 4.09973e-3 V (the source holds the base, so no second-order response
    // mixes back).
    const KitDeckRun run = kitRunDeck(stage("dc 0.7 distof1 0.01 distof2 0.01", "", ".disto dec 1 1k 1k 0.9\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const double c2 = ic / (2 * vt * vt);
    const double c3 = ic / (6 * vt * vt * vt);
    const struct {
        const char* plot;
        double expected;
    } products[] = {
        { "DISTORTION - IM: f1+f2", rc * c2 * 1e-4 },
        { "DISTORTION - IM: f1-f2", rc * c2 * 1e-4 },
        { "DISTORTION - IM: 2f1-f2", rc * 3.0 * c3 * 1e-6 / 4.0 },
    };
    for (const auto& p : products) {
        const KitRawPlot* plot = run.plot(p.plot);
        ASSERT_NE(plot, nullptr) << p.plot;
        EXPECT_LT(relative(std::abs(plot->complexValues("v(c)").at(0)), p.expected), 5e-3) << p.plot;
    }
    EXPECT_NEAR(rc * c2 * 1e-4, 4.24145e-2, 1e-6);
    EXPECT_NEAR(rc * 3.0 * c3 * 1e-6 / 4.0, 4.09973e-3, 1e-8);
}

TEST(BjtDeck, SubstrateOrientationIsAskedAsItsNumber)
{
    // The subs row is an integer: +1 vertical (an npn's default), -1
    // lateral (a pnp's default, or subs=-1); vectors and listings both
    // read the number.
    const KitDeckRun run = kitRunFixture("devices/bjt_subs_ask.cir", false);
    ASSERT_EQ(run.err.find("no fixture"), std::string::npos) << run.err;
    EXPECT_EQ(kitPrintedScalar(run.out, "@qn[subs]"), 1.0) << run.out;
    EXPECT_EQ(kitPrintedScalar(run.out, "@qp[subs]"), -1.0);
    EXPECT_EQ(kitPrintedScalar(run.out, "@ql[subs]"), -1.0);
    const size_t row = run.out.find("       subs ");
    ASSERT_NE(row, std::string::npos) << run.out;
    std::istringstream fields(run.out.substr(row, run.out.find('\n', row) - row));
    std::vector<std::string> words;
    for (std::string word; fields >> word;)
        words.push_back(word);
    EXPECT_EQ(words, (std::vector<std::string> { "subs", "-1", "-1", "1" })) << "models ql, qp, qn";
}

} // namespace
