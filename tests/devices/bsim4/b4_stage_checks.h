// The small-signal analyses of a BSIM4 kind through the batch program, on
// the common-source stage S: VDD 1.2 V, RL = 10k to the drain, the gate at
// 0.8 V (ac 1), W = L = 1u, 27 degrees. The AC gain against the slope of
// two operating points and against gm (RL || 1/gds), the gate capacitance
// against the asked cgg, the pole of the stage with a load capacitance,
// and the noise: the flicker and drain-resistance densities by hand, the
// integral of a 1/f density, the bookkeeping of the per-source outputs.
#pragma once

#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

// A kind's test file instantiates the three suites with its card's version
// text, e.g. INSTANTIATE_TEST_SUITE_P(Bsim4v6, B4StageAc, ::testing::Values("4.6.5")).
class B4StageAc : public ::testing::TestWithParam<const char*> { };
class B4StagePoleZero : public ::testing::TestWithParam<const char*> { };
class B4StageNoise : public ::testing::TestWithParam<const char*> { };

namespace b4stage {

inline double relative(double value, double expected)
{
    return std::fabs(value - expected) / std::fabs(expected);
}

// The first point of a variable in the named plot (NAN when missing).
inline double first(const KitDeckRun& run, const std::string& plot, const std::string& variable)
{
    const KitRawPlot* p = run.plot(plot);
    if (!p || p->values(variable).empty())
        return NAN;
    return p->values(variable).at(0);
}

// Stage S with the gate at vg; model and instance parameters after the
// card's; extra lines (elements, analyses) before .end.
inline std::string stage(
    const std::string& version, double vg, const std::string& model, const std::string& instance, const std::string& lines)
{
    return "stage S\nVDD vdd 0 1.2\nRL vdd d 10k\nVG g 0 dc " + std::to_string(vg) + " ac 1\nM1 d g 0 0 nch l=1u w=1u "
        + instance + "\n.model nch nmos level=54 version=" + version + " "
        + model + "\n.save all @m1[gm] @m1[gds] @m1[id] @m1[cgg]\n" + lines + ".end\n";
}

inline KitDeckRun runOk(const std::string& deck)
{
    KitDeckRun run = kitRunDeck(deck);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    return run;
}

} // namespace b4stage

// Columns: model parameters, instance parameters, whether gm (RL || 1/gds)
// holds (the series resistances of rdsmod 1 sit between the asked
// conductances and the terminals).
namespace b4stage {

struct GainCase {
    const char* model;
    const char* instance;
    bool intrinsic;
};

} // namespace b4stage

// The gain at 10 Hz against the slope of two operating points 2 mV apart
// (a central difference, off by h^2 v''' / 6 only) within 0.1 %, the phase
// 180 degrees within 0.01; with the asked gm and gds, |v(d)| = gm / (1e-4 +
// gds). m = 2 doubles gm and gds (asked times m).
TEST_P(B4StageAc, GainIsTheDcSlope)
{
    using namespace b4stage;
    const std::string version = GetParam();
    const GainCase cases[] = {
        { "", "", true },
        { "rdsmod=1 rsh=10", "nrd=1 nrs=1", false },
        { "", "m=2", true },
        { "", "acnqsmod=1", true },
    };
    for (const GainCase& c : cases) {
        const KitDeckRun ac = runOk(stage(version, 0.8, c.model, c.instance, ".op\n.ac dec 1 10 10\n"));
        const KitDeckRun up = runOk(stage(version, 0.801, c.model, c.instance, ".op\n"));
        const KitDeckRun down = runOk(stage(version, 0.799, c.model, c.instance, ".op\n"));
        const KitRawPlot* plot = ac.plot("AC");
        ASSERT_NE(plot, nullptr) << c.instance;
        const std::complex<double> vd = plot->complexValues("v(d)").at(0);
        const double slope = (first(up, "Operating", "v(d)") - first(down, "Operating", "v(d)")) / 2e-3;
        EXPECT_LT(relative(std::abs(vd), -slope), 1e-3) << c.model << c.instance;
        EXPECT_NEAR(std::fabs(std::arg(vd)) * 180.0 / M_PI, 180.0, 0.01) << c.model << c.instance;
        if (c.intrinsic) {
            const double gm = first(ac, "Operating", "@m1[gm]");
            const double gds = first(ac, "Operating", "@m1[gds]");
            EXPECT_LT(relative(std::abs(vd), gm / (1e-4 + gds)), 1e-3) << c.instance;
        }
    }
    // acnqsmod at 10 Hz: the pole at 1/taunet (some GHz) moves nothing.
    const KitDeckRun qs = runOk(stage(version, 0.8, "", "", ".ac dec 1 10 10\n"));
    const KitDeckRun nqs = runOk(stage(version, 0.8, "", "acnqsmod=1", ".ac dec 1 10 10\n"));
    const std::complex<double> a = qs.plot("AC")->complexValues("v(d)").at(0);
    const std::complex<double> b = nqs.plot("AC")->complexValues("v(d)").at(0);
    EXPECT_LT(std::abs(b - a) / std::abs(a), 1e-6);
}

// With every overlap and fringe capacitance 0 and the drain and source
// held by sources, the gate's AC current at 1 MHz is j omega cgg x 1 V:
// |i(VG)| = 2 pi 1e6 cgg within 0.1 %; m = 2 doubles it.
TEST_P(B4StageAc, GateCurrentIsOmegaCgg)
{
    using namespace b4stage;
    const std::string version = GetParam();
    const std::string model = "cgso=0 cgdo=0 cgbo=0 cgsl=0 cgdl=0 cf=0";
    double current[2] = {};
    for (int k = 0; k < 2; k++) {
        const std::string deck = "gate\nVD d 0 0.6\nVS s 0 0\nVG g 0 dc 0.8 ac 1\nM1 d g s 0 nch l=1u w=1u m="
            + std::to_string(k + 1) + "\n.model nch nmos level=54 version=" + version + " "
            + model + "\n.save all @m1[cgg]\n.op\n.ac lin 1 1meg 1meg\n.end\n";
        const KitDeckRun run = runOk(deck);
        const double cgg = first(run, "Operating", "v(@m1[cgg])");
        ASSERT_GT(cgg, 0.0);
        current[k] = std::abs(run.plot("AC")->complexValues("i(vg)").at(0));
        EXPECT_LT(relative(current[k], 2.0 * M_PI * 1e6 * cgg), 1e-3) << k;
    }
    EXPECT_LT(relative(current[1], 2.0 * current[0]), 1e-6);
}

// Stage S with CL = 1 pF: one real pole at -(1e-4 + gds) / (1 pF + Cout),
// rad/s. Cout, the device's capacitance at the drain, is some fF (below
// 0.5 % of CL), so the pole lies within 1 % of -(1e-4 + gds) / 1e-12.
// trnqsmod = 1 (a charge node the small-signal model leaves decoupled)
// moves it by less than 1e-6; acnqsmod (its pole-zero form on the charge
// node) leaves the load's pole alone.
TEST_P(B4StagePoleZero, OneRealPoleOfTheLoad)
{
    using namespace b4stage;
    const std::string version = GetParam();
    auto pole = [&](const char* instance, double* gds) {
        const KitDeckRun run = runOk(stage(version, 0.8, "", instance, "CL d 0 1p\n.op\n.pz g 0 d 0 vol pol\n"));
        *gds = first(run, "Operating", "@m1[gds]");
        const KitRawPlot* p = run.plot("Pole");
        EXPECT_NE(p, nullptr);
        // One pole (the plot also holds the saved operating-point values).
        EXPECT_TRUE(p && p->complexValues("v(pole(2))").empty());
        return p ? p->complexValues("v(pole(1))").at(0) : std::complex<double>(NAN, NAN);
    };
    double gds = 0.0;
    const std::complex<double> p = pole("", &gds);
    EXPECT_EQ(p.imag(), 0.0);
    const double expected = -(1e-4 + gds) / 1e-12;
    EXPECT_LT(relative(p.real(), expected), 1e-2) << p << " " << expected;
    // Slower than the bare load: the device adds capacitance.
    EXPECT_GT(p.real(), expected);
    double gdsNqs = 0.0;
    const std::complex<double> q = pole("trnqsmod=1", &gdsNqs);
    EXPECT_LT(std::abs(q - p) / std::abs(p), 1e-6) << q << " " << p;
    // acnqsmod without a charge node: the channel's dynamics sit on the
    // charge node, which is ground here, and no capacitance is left
    // between the primes, so the pole is the load's alone, -(1e-4 + gds +
    // gbd) / 1 pF, the drain junction's conductance gbd being the circuit's
    // gmin of 1e-12 S at zero junction area.
    double gdsAcNqs = 0.0;
    const std::complex<double> a = pole("acnqsmod=1", &gdsAcNqs);
    EXPECT_LT(relative(a.real(), -(1e-4 + gdsAcNqs + 1e-12) / 1e-12), 1e-10) << a;
}

namespace b4stage {

inline constexpr double fourKT = 4.0 * 1.3806226e-23 * 300.15; // 1.65758e-20

// The noise plots of stage S at the gate bias 0.8 V.
inline KitDeckRun noiseRun(
    const std::string& version, const std::string& model, const std::string& instance, const std::string& sweep)
{
    return runOk(stage(version, 0.8, model, instance, ".op\n.noise v(d) vg " + sweep + "\n"));
}

} // namespace b4stage

// fnoimod 0: kf |id|^af / (f^ef leff^2 coxe) times the squared transfer
// from the drain-source pair to v(d), Z^2 = 1 / (1e-4 + gds)^2, with leff
// = 1u and coxe = 3.9 x 8.85418e-12 / 3e-9 = 0.011510434 F/m^2:
// kf / (f leff^2 coxe) = 1e-25 / (1e3 x 1e-12 x 0.011510434) = 8.68777e-15
// per ampere at 1 kHz. Over a decade sweep 1k to 100k the density is
// exactly A / f, whose integral A ln 100 the power-law rule gives exactly:
// density(1k) x 1e3 x ln 100 = density x 4605.17.
TEST_P(B4StageNoise, FlickerByHandAndItsIntegral)
{
    using namespace b4stage;
    const std::string version = GetParam();
    const std::string flicker = "fnoimod=0 kf=1e-25 af=1 ef=1";
    const KitDeckRun spot = noiseRun(version, flicker, "", "lin 1 1k 1k 1");
    const double id = first(spot, "Operating", "v(@m1[id])");
    const double z = 1.0 / (1e-4 + first(spot, "Operating", "@m1[gds]"));
    const double density = first(spot, "Noise Spectral", "v(onoise.m1.1overf)");
    EXPECT_LT(relative(density, 8.68777e-15 * std::fabs(id) * z * z), 1e-3) << density;
    const KitDeckRun sweep = noiseRun(version, flicker, "", "dec 10 1k 100k 1");
    const double start = first(sweep, "Noise Spectral", "v(onoise.m1.1overf)");
    EXPECT_LT(relative(start, density), 1e-9);
    const double integral = first(sweep, "Integrated", "v(onoise_total.m1.1overf)");
    EXPECT_LT(relative(integral, density * 1e3 * std::log(100.0)), 1e-6) << integral;
}

// rsh = 10 and nrd = 1 make a drain resistance of 10 ohm, g = 0.1 S (nrs
// = 0: no source resistance, whose degeneration would move the drain's
// output conductance). Its noise current 4kT g between the internal and
// the outer drain reaches v(d) through |v(d) / i| = 1 / (GL + g + g GL /
// gds) (the two-node network: GL to ground at d, g between d and d', gds
// from d' to ground), so onoise.m1.rd = 4kT 0.1 / (1e-4 + 0.1 + 1e-5 /
// gds)^2.
TEST_P(B4StageNoise, DrainResistanceByHand)
{
    using namespace b4stage;
    const std::string version = GetParam();
    const KitDeckRun run = noiseRun(version, "rsh=10", "nrd=1 nrs=0", "lin 1 1k 1k 1");
    const double gds = first(run, "Operating", "@m1[gds]");
    const double denominator = 1e-4 + 0.1 + 1e-5 / gds;
    const double expected = fourKT * 0.1 / (denominator * denominator);
    EXPECT_LT(relative(first(run, "Noise Spectral", "v(onoise.m1.rd)"), expected), 5e-3);
    EXPECT_EQ(first(run, "Noise Spectral", "v(onoise.m1.rs)"), 0.0);
}

namespace b4stage {

inline const char* const sources[] = { ".rd", ".rs", ".rg", ".rbps", ".rbpd", ".rbpb", ".rbsb", ".rbdb", ".id", ".1overf",
    ".igs", ".igd", ".igb" };

} // namespace b4stage

// The total is the sum of the thirteen sources; the gate currents are off
// on the default card and the body resistors without rbodymod: their
// densities are exactly 0 (the rest of the card: drain and source
// resistances, channel and flicker noise).
TEST_P(B4StageNoise, TotalIsTheSumAndAbsentSourcesAreZero)
{
    using namespace b4stage;
    const std::string version = GetParam();
    for (const char* instance : { "", "rbodymod=1 rgatemod=1" }) {
        const bool body = *instance != '\0';
        const KitDeckRun run = noiseRun(version, "rsh=10", std::string("nrd=1 nrs=1 ") + instance, "dec 10 1k 10k 1");
        const KitRawPlot* plot = run.plot("Noise Spectral");
        ASSERT_NE(plot, nullptr);
        const std::vector<double> total = plot->values("v(onoise.m1)");
        ASSERT_EQ(total.size(), 11u);
        for (size_t k = 0; k < total.size(); k++) {
            double sum = 0.0;
            for (const char* s : sources)
                sum += plot->values(std::string("v(onoise.m1") + s + ")").at(k);
            EXPECT_LT(relative(total[k], sum), 1e-12) << k;
        }
        for (const char* s : { ".igs", ".igd", ".igb" })
            EXPECT_EQ(plot->values(std::string("v(onoise.m1") + s + ")").at(0), 0.0) << s;
        for (const char* s : { ".rbps", ".rbpd", ".rbpb", ".rbsb", ".rbdb" }) {
            const double v = plot->values(std::string("v(onoise.m1") + s + ")").at(0);
            if (body)
                EXPECT_GT(v, 0.0) << s;
            else
                EXPECT_EQ(v, 0.0) << s;
        }
        EXPECT_EQ(plot->values("v(onoise.m1.rg)").at(0) > 0.0, body);
        for (const char* s : { ".rd", ".rs", ".id", ".1overf" })
            EXPECT_GT(plot->values(std::string("v(onoise.m1") + s + ")").at(0), 0.0) << s;
        // The integrated total is the sum of the sources' integrals.
        double integral = 0.0;
        for (const char* s : sources)
            integral += first(run, "Integrated", std::string("v(onoise_total.m1") + s + ")");
        EXPECT_LT(relative(first(run, "Integrated", "v(onoise_total.m1)"), integral), 1e-12);
    }
}

// "ptspersum" 0 makes no per-instance outputs, and the circuit's spectrum
// is the same; a 100-character instance name keeps its full name.
TEST_P(B4StageNoise, PerInstanceOutputsAndLongNames)
{
    using namespace b4stage;
    const std::string version = GetParam();
    const KitDeckRun with = noiseRun(version, "", "", "dec 10 1k 10k 1");
    std::string deck = stage(version, 0.8, "", "", ".noise v(d) vg dec 10 1k 10k\n");
    const KitDeckRun without = runOk(deck);
    const KitRawPlot* a = with.plot("Noise Spectral");
    const KitRawPlot* b = without.plot("Noise Spectral");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a->values("v(onoise.m1.id)").empty());
    for (const std::string& v : b->variables)
        EXPECT_NE(v.rfind("v(onoise.", 0), 0u) << v;
    for (const char* s : sources)
        EXPECT_FALSE(a->values(std::string("v(onoise.m1") + s + ")").empty()) << s;
    EXPECT_EQ(a->values("v(onoise_spectrum)"), b->values("v(onoise_spectrum)"));

    const std::string name = "m" + std::string(99, 'x');
    deck = stage(version, 0.8, "", "", ".noise v(d) vg lin 1 1k 1k 1\n");
    deck.replace(deck.find("M1 d g"), 2, name);
    const KitDeckRun longName = runOk(deck);
    const KitRawPlot* c = longName.plot("Noise Spectral");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->values("v(onoise." + name + ".rd)").empty()) << c->variables.size();
}

