// The JFET through the program, mostly on the common-source stage
//   VDD dd 0 10; RL dd d 10k; VG g 0 ...; J1 d g 0 jn
// with the defaults vto = -2, beta = 1e-4, pb = 1, lambda = 0 at 27
// degrees. At VG = 0 the device saturates (vds = 6 > vgst = 2): Id =
// beta vgst^2 = 4e-4 A, v(d) = 10 - 4 = 6 V, gm = 2 beta vgst = 4e-4 S.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double rl = 10e3;
constexpr double beta = 1e-4;
constexpr double fourKT = 4.0 * 1.3806226e-23 * 300.15;

std::string stage(const std::string& vg, const std::string& model, const std::string& analyses)
{
    return "jfet stage\nVDD dd 0 10\nRL dd d 10k\nVG g 0 " + vg + "\nJ1 d g 0 jn\n.model jn njf" + model + "\n" +
           analyses + ".end\n";
}

double relative(double a, double b)
{
    return std::fabs(a - b) / std::fabs(b);
}

struct DrainCase {
    const char* model;
    double vd;
    double id;
};

// Columns: model, drain voltage, drain current. With b = 1 the square law:
// saturated beta vgst^2 = 4e-4, linear beta vds (2 vgst - vds) = 3e-4 at 1 V.
// With b = 0.5, bf = (1 - b) / (pb - vto) = 1/6: saturated beta vgst^2 (b
// + bf vgst) = 3.3333e-4; linear beta vds (vds (bf vds - b) + vgst (2 b +
// 3 bf (vgst - vds))) = 1e-4 (-1/3 + 3) = 2.6667e-4.
const DrainCase drainCases[] = {
    { "", 5.0, 4.0e-4 },
    { "", 1.0, 3.0e-4 },
    // Level 1 (like no level) is this kind.
    { " level=1", 5.0, 4.0e-4 },
    { " b=0.5", 5.0, 3.33333e-4 },
    { " b=0.5", 1.0, 2.66667e-4 },
    // pjf with every voltage negated draws the mirrored current.
    { "p", -5.0, -4.0e-4 },
};

TEST(JfetDeck, DrainCurrentsOfTheChannelLaw)
{
    for (const DrainCase& c : drainCases) {
        const bool p = c.model[0] == 'p';
        const std::string deck = std::string("drain\nVD d 0 ") + std::to_string(c.vd) + "\nJ1 d 0 0 jn\n.model jn " +
                                 (p ? "pjf" : std::string("njf") + c.model) + "\n.op\n.end\n";
        const KitDeckRun run = kitRunDeck(deck);
        ASSERT_EQ(run.status, 0) << run.err;
        // The source's branch current flows into its + node: -Id.
        EXPECT_LT(relative(-run.plot("Operating Point")->values("i(vd)").at(0), c.id), 1e-5) << deck;
    }
}

TEST(JfetDeck, AnOffDeviceStillReachesItsOperatingPoint)
{
    // "off" holds both junctions at 0 V through the fixed start only; the
    // operating point is then the one without it. VG = 0, VD = 5 is
    // saturation: beta*vto^2 = 1e-4*4 = 4.000e-4 A for the JFET; the
    // level-2 JFET's velocity-saturated channel gives 3.99323e-4 A there.
    const struct {
        const char* model;
        double id;
    } cases[] = { { "njf", 4.0e-4 }, { "njf level=2", 3.99323e-4 } };
    for (const auto& c : cases) {
        const KitDeckRun run =
            kitRunDeck(std::string("off\nvd d 0 5\nvg g 0 0\nj1 d g 0 jm off\n.model jm ") + c.model + "\n.op\n.end\n");
        ASSERT_EQ(run.status, 0) << c.model << run.err;
        EXPECT_LT(relative(-run.plot("Operating Point")->values("i(vd)").at(0), c.id), 1e-4) << c.model;
    }
}

TEST(JfetDeck, StageOperatingPointGainAndSweep)
{
    const KitDeckRun run = kitRunDeck(stage("dc 0 ac 1", "", ".op\n.ac lin 1 1k 1k\n.dc VG -2.5 0 0.05\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(run.plot("Operating Point")->values("v(d)").at(0), 6.0, 1e-6);
    // -gm RL = -2 beta vgst RL = -4.
    const std::complex<double> gain = run.plot("AC")->complexValues("v(d)").at(0);
    EXPECT_LT(relative(gain.real(), -4.0), 5e-4);
    EXPECT_LT(std::fabs(gain.imag()), 1e-6);
    // The sweep converges at every point: cut off up to -2 V (v(d) = 10),
    // then 10 - RL beta (VG + 2)^2.
    const KitRawPlot* dc = run.plot("DC transfer");
    ASSERT_NE(dc, nullptr);
    const std::vector<double> vg = dc->values("v(v-sweep)");
    const std::vector<double> vd = dc->values("v(d)");
    ASSERT_EQ(vg.size(), 51u);
    for (size_t k = 0; k < vg.size(); k++) {
        const double vgst = std::max(vg[k] + 2.0, 0.0);
        EXPECT_NEAR(vd[k], 10.0 - rl * beta * vgst * vgst, 1e-5) << vg[k];
    }
}

// The amplitude of harmonic n of v over the last whole period [t1 - T, t1]
// of a transient: v taken at 1000 even points of the period (linearly
// between the transient's points, which lie on that grid when the step
// divides it) and its discrete Fourier sum.
double harmonic(const std::vector<double>& t, const std::vector<double>& v, double period, int n)
{
    constexpr int points = 1000;
    const double t0 = t.back() - period;
    double a = 0.0;
    double b = 0.0;
    size_t k = 1;
    for (int i = 0; i < points; i++) {
        const double at = t0 + period * i / points;
        while (k + 1 < t.size() && t[k] < at)
            k++;
        const double f = (at - t[k - 1]) / (t[k] - t[k - 1]);
        const double value = v[k - 1] + f * (v[k] - v[k - 1]);
        const double phase = 2.0 * std::numbers::pi * n * i / points;
        a += value * std::cos(phase);
        b += value * std::sin(phase);
    }
    return 2.0 / points * std::hypot(a, b);
}

TEST(JfetDeck, SinusoidOfTheSquareLawAndTheDopingTail)
{
    // VG = 0.1 sin(wt): with b = 1, v(d) = 10 - RL beta (2 + v)^2 = 6 - 4v -
    // v^2, fundamental 0.4 V, 2f 0.1^2 / 2 = 5e-3 V. With b = 0.5, id =
    // beta (2 + v)^2 (0.5 + (2 + v) / 6) has v^2 coefficient beta (b + 6
    // bf) = 1.5e-4 and v^3 coefficient beta bf: 2f RL 1.5e-4 M^2 / 2 =
    // 7.5e-3 V, 3f RL beta bf M^3 / 4 = 4.1667e-5 V.
    struct Case {
        const char* model;
        double first, second, third;
    };
    for (const Case& c : { Case { "", 0.4, 5.0e-3, 0.0 }, Case { " b=0.5", 0.0, 7.5e-3, 4.16667e-5 } }) {
        const KitDeckRun run = kitRunDeck(stage("sin(0 0.1 1k)", c.model, ".tran 1u 2m 0 1u\n"));
        ASSERT_EQ(run.status, 0) << run.err;
        const KitRawPlot* tran = run.plot("Transient");
        ASSERT_NE(tran, nullptr);
        const std::vector<double> t = tran->values("time");
        const std::vector<double> v = tran->values("v(d)");
        if (c.first > 0.0) {
            EXPECT_LT(relative(harmonic(t, v, 1e-3, 1), c.first), 1e-3) << c.model;
        }
        EXPECT_LT(relative(harmonic(t, v, 1e-3, 2), c.second), 5e-3) << c.model;
        if (c.third > 0.0) {
            EXPECT_LT(relative(harmonic(t, v, 1e-3, 3), c.third), 2e-2) << c.model;
        } else {
            EXPECT_LT(harmonic(t, v, 1e-3, 3), 1e-6) << c.model;
        }
    }
}

TEST(JfetDeck, DistortionOfTheLoadsOwnCurrent)
{
    // The same products from the distortion analysis: 2f RL c2 M^2 / 2 and
    // 3f RL c3 M^3 / 4 with the load's coefficients. The square law has no
    // third-order term.
    struct Case {
        const char* model;
        double second, third;
    };
    for (const Case& c : { Case { "", 5.0e-3, 0.0 }, Case { " b=0.5", 7.5e-3, 4.16667e-5 } }) {
        const KitDeckRun run = kitRunDeck(stage("dc 0 distof1 0.1", c.model, ".disto dec 1 1k 1k\n"));
        ASSERT_EQ(run.status, 0) << run.err;
        const KitRawPlot* two = run.plot("DISTORTION - 2nd harmonic");
        const KitRawPlot* three = run.plot("DISTORTION - 3rd harmonic");
        ASSERT_TRUE(two && three);
        EXPECT_LT(relative(std::abs(two->complexValues("v(d)").at(0)), c.second), 5e-3) << c.model;
        if (c.third > 0.0) {
            EXPECT_LT(relative(std::abs(three->complexValues("v(d)").at(0)), c.third), 5e-3) << c.model;
        } else {
            EXPECT_LT(std::abs(three->complexValues("v(d)").at(0)), 1e-8) << c.model;
        }
    }
}

TEST(JfetDeck, GateCurrentOfTheReverseJunctions)
{
    // VG = -1 with drain and source grounded: both junctions on the cubic
    // branch, ig = 2 (-csat (1 + a) - gmin), a = (3 vt / (vgs e))^3. At 27
    // degrees csat = is = 1e-14: -2.0200e-12 A. At 127, csat = is exp(1.11
    // (400.15 / 300.15 - 1) / vt(400.15)) = 4.5483e-10 and a = -5.51e-5:
    // -9.1162e-10 A.
    for (const auto& [temp, ig] : { std::pair { "", -2.0200e-12 }, std::pair { ".temp 127\n", -9.1162e-10 } }) {
        const KitDeckRun run =
            kitRunDeck(std::string("gate\nVG g 0 -1\nJ1 0 g 0 jn\n.model jn njf\n") + temp + ".op\n.end\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_LT(relative(run.plot("Operating Point")->values("i(vg)").at(0), -ig), 1e-4) << temp;
    }
}

TEST(JfetDeck, NoiseOfTheStage)
{
    // Output: RL's 4kT RL and the channel's 4kT (2/3) gm RL^2 = 6.07778e-16
    // V^2/Hz; input: that over the gain 4 squared, 3.79861e-17.
    const KitDeckRun run = kitRunDeck(stage("dc 0 ac 1", "", ".noise v(d) VG dec 1 1k 1k\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const KitRawPlot* noise = run.plot("Noise Spectral Density");
    ASSERT_NE(noise, nullptr);
    const double out = fourKT * rl + fourKT * (2.0 / 3.0) * 4e-4 * rl * rl;
    EXPECT_NEAR(out, 6.07778e-16, 1e-20);
    EXPECT_LT(relative(noise->values("v(onoise_spectrum)").at(0), out), 2e-3);
    EXPECT_LT(relative(noise->values("v(inoise_spectrum)").at(0), out / 16.0), 2e-3);
}

} // namespace
