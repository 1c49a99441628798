// The BSIM3 evaluation through the batch program: a common-source stage
// (operating point, gain against the DC slope, the NQS forms, noise), the
// long-channel threshold, current and subthreshold swing, the zero and the
// symmetry of the drain current, a CMOS inverter against gnucap's level 49
// on the same card, the temperature laws, and the values the setup's
// corrections and a second setup give.
//
// Card P: tox 1e-8, nch 1e17, rsh 0, alpha0 1e-6, beta0 20; W = 10u, L = 1u.
// The stage: RD = 10k to 3.3 V, the gate at 1.2 V. Its oracle values come
// from a value-only evaluation of the model's equations and agree with
// gnucap's level 49 to 7 digits (291.74246u, 509.73166u, 352.04302u,
// 0.45150564).
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string cardP = "version=3.3.0 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20";

double relative(double value, double expected)
{
    return std::fabs(value - expected) / std::fabs(expected);
}

// The first point of a variable in the named plot.
double first(const KitDeckRun& run, const std::string& plot, const std::string& variable)
{
    const KitRawPlot* p = run.plot(plot);
    if (!p || p->values(variable).empty())
        return NAN;
    return p->values(variable).at(0);
}

std::string stage(const std::string& model, const std::string& instance, const std::string& analyses)
{
    return "common source\nvdd vdd 0 3.3\nvg g 0 1.2 ac 1\nrd vdd d 10k\nm1 d g 0 0 n1 w=10u l=1u " + instance
        + "\n.model n1 nmos level=49 " + cardP + " " + model
        + "\n.save all @m1[id] @m1[gm] @m1[gds] @m1[gmbs] @m1[vth]\n" + analyses + ".end\n";
}

TEST(Bsim3Stage, OperatingPointMatchesTheOracle)
{
    const KitDeckRun run = kitRunDeck(stage("", "", ".op\n"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NEAR(first(run, "Operating", "v(d)"), 0.382575, 5e-6);
    EXPECT_LT(relative(first(run, "Operating", "v(@m1[id])"), 2.917425e-4), 1e-5);
    EXPECT_LT(relative(first(run, "Operating", "@m1[gm]"), 5.09732e-4), 1e-5);
    EXPECT_LT(relative(first(run, "Operating", "@m1[gds]"), 3.52043e-4), 1e-5);
    EXPECT_LT(relative(first(run, "Operating", "v(@m1[vth])"), 0.451506), 1e-5);
    // The stage's own balance: (3.3 - v(d)) / 10k = id.
    EXPECT_LT(relative((3.3 - first(run, "Operating", "v(d)")) / 1e4, first(run, "Operating", "v(@m1[id])")), 1e-6);
}

// |v(d)| = gm / (1 / RD + gds) = 5.09732e-4 / (1e-4 + 3.52043e-4) =
// 1.127618 at 1 Hz, and the slope of v(d) between Vg 1.199 and 1.201.
TEST(Bsim3Stage, GainIsTheDcSlope)
{
    const KitDeckRun run = kitRunDeck(stage("", "", ".op\n.ac lin 1 1 1\n"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const KitRawPlot* ac = run.plot("AC");
    ASSERT_NE(ac, nullptr);
    const double gain = std::abs(ac->complexValues("v(d)").at(0));
    EXPECT_LT(relative(gain, 1.127618), 1e-3) << gain;
    // Two operating points 2 mV apart (a sweep would bypass the instance
    // between its close points and solve the linearised model there).
    auto drainAt = [](const char* vg) {
        std::string deck = stage("", "", ".op\n");
        deck.replace(deck.find("vg g 0 1.2 ac 1"), 15, std::string("vg g 0 ") + vg);
        return first(kitRunDeck(deck), "Operating", "v(d)");
    };
    EXPECT_LT(relative(gain, (drainAt("1.199") - drainAt("1.201")) / 0.002), 2e-3);
    const double gm = first(run, "Operating", "@m1[gm]");
    const double gds = first(run, "Operating", "@m1[gds]");
    EXPECT_LT(relative(gain, gm / (1e-4 + gds)), 1e-4);

    // The NQS forms: acnqsmod changes nothing at 1 Hz (omega taunet is some
    // 1e-10), nqsmod nothing at DC.
    const KitDeckRun acnqs = kitRunDeck(stage("", "acnqsmod=1", ".ac lin 1 1 1\n"));
    ASSERT_EQ(acnqs.status, 0) << acnqs.out << acnqs.err;
    EXPECT_LT(relative(std::abs(acnqs.plot("AC")->complexValues("v(d)").at(0)), gain), 1e-6);
    const KitDeckRun nqs = kitRunDeck(stage("", "nqsmod=1", ".op\n.ac lin 1 1 1\n"));
    ASSERT_EQ(nqs.status, 0) << nqs.out << nqs.err;
    EXPECT_NEAR(first(nqs, "Operating", "v(d)"), 0.382575, 5e-6);
    EXPECT_LT(relative(std::abs(nqs.plot("AC")->complexValues("v(d)").at(0)), gain), 1e-4);
}

// The channel's thermal noise of noiMod 1 at the output: 4kT (2/3)
// |gm + gds + gmbs| |Z|^2 with Z = 1 / (1/RD + gds), 4kT = 4 x 1.3806226e-23
// x 300.15; no flicker with kf = 0, no resistor noise with rsh = 0.
TEST(Bsim3Stage, ChannelNoise)
{
    const KitDeckRun run = kitRunDeck(stage("noimod=1 kf=0", "", ".op\n.noise v(d) vg dec 1 1k 1k 1\n"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const double gm = first(run, "Operating", "@m1[gm]");
    const double gds = first(run, "Operating", "@m1[gds]");
    const double gmbs = first(run, "Operating", "@m1[gmbs]");
    const double z = 1.0 / (1e-4 + gds);
    const double expected = 4.0 * 1.3806226e-23 * 300.15 * 2.0 / 3.0 * std::fabs(gm + gds + gmbs) * z * z;
    const KitRawPlot* noise = run.plot("Noise Spectral");
    ASSERT_NE(noise, nullptr);
    EXPECT_LT(relative(noise->values("v(onoise.m1.id)").at(0), expected), 1e-4);
    EXPECT_EQ(noise->values("v(onoise.m1.1overf)").at(0), 0.0);
    EXPECT_EQ(noise->values("v(onoise.m1.rd)").at(0), 0.0);
    EXPECT_LT(relative(noise->values("v(onoise.m1)").at(0), expected), 1e-4);
}

// The flicker noise of noiMod 1: kf |id|^af / (f^ef leff^2 cox) |Z|^2 with
// kf 1e-25, af = ef = 1, leff = L = 1e-6 m, cox = 3.453133e-11 / 1e-8 =
// 3.453133e-3 F/m^2, at 1 kHz.
TEST(Bsim3Stage, FlickerNoise)
{
    const KitDeckRun run = kitRunDeck(stage("noimod=1 kf=1e-25 af=1 ef=1", "", ".op\n.noise v(d) vg dec 1 1k 1k 1\n"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const double id = first(run, "Operating", "v(@m1[id])");
    const double gds = first(run, "Operating", "@m1[gds]");
    const double z = 1.0 / (1e-4 + gds);
    const double expected = 1e-25 * id / (1e3 * 1e-12 * 3.453133e-3) * z * z;
    const KitRawPlot* noise = run.plot("Noise Spectral");
    ASSERT_NE(noise, nullptr);
    EXPECT_LT(relative(noise->values("v(onoise.m1.1overf)").at(0), expected), 1e-4);
}

// The long channel of vth0 = 0.7, k1 = 0.5, k2 = 0 (no short-channel,
// DIBL or narrow terms), W = L = 100u: the threshold by hand is 0.700000
// at vbs 0 and 0.922258 at vbs -1 (phi = 0.8145425, vbsc = -30, Vbseff =
// -0.9999655); the drain currents at Vgs 1.5, Vds 0.1 are gnucap's.
std::string longChannel(double vg, double vd, double vb)
{
    return "long channel\n.model nm nmos level=49 version=3.3.0 vth0=0.7 k1=0.5 k2=0 k3=0 nlx=0 dvt0=0 dvt0w=0 "
           "eta0=0 etab=0 tox=1e-8 nch=1e17\nm1 d g 0 b nm w=100u l=100u\nvd d 0 "
        + std::to_string(vd) + "\nvg g 0 " + std::to_string(vg) + "\nvb b 0 " + std::to_string(vb)
        + "\n.save all @m1[id] @m1[vth]\n.op\n.end\n";
}

TEST(Bsim3LongChannel, ThresholdAndCurrent)
{
    const struct {
        double vb, vth, id;
    } cases[] = { { 0.0, 0.700000, 1.105726e-5 }, { -1.0, 0.922258, 7.49746e-6 } };
    for (const auto& c : cases) {
        const KitDeckRun run = kitRunDeck(longChannel(1.5, 0.1, c.vb));
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NEAR(first(run, "Operating", "v(@m1[vth])"), c.vth, 2e-6) << c.vb;
        EXPECT_LT(relative(first(run, "Operating", "v(@m1[id])"), c.id), 1e-5) << c.vb;
    }
}

// Within one run the threshold follows the body bias and the temperature,
// on the 3.3 and the 3.2 kinds (the long channel above, Vds 0.1, Vgs 1.5):
// at Vbs 0, -0.5 and -1 it is 0.7, 0.822004 (Vbseff -0.499983: 0.7 +
// 0.5 (sqrt(phi - Vbseff) - sqrt(phi))) and 0.922258; at Vbs -1 from 27
// to 77 degrees kt1 = -0.11 and kt2 = 0.022 move it by (kt1 + kt2 Vbseff)
// (T / Tnom - 1) = -0.1319992 x 0.1665834 = -0.021989, to 0.900269.
TEST(Bsim3LongChannel, ThresholdFollowsBodyAndTemperature)
{
    for (const char* version : { "3.3.0", "3.2.4" }) {
        const KitDeckRun run = kitRunDeck(std::string("body and temperature\n.model nm nmos level=49 version=")
            + version
            + " vth0=0.7 k1=0.5 k2=0 k3=0 nlx=0 dvt0=0 dvt0w=0 eta0=0 etab=0 tox=1e-8 nch=1e17\n"
              "m1 d g 0 b nm w=100u l=100u\nvd d 0 0.1\nvg g 0 1.5\nvb b 0 -1\n.save all @m1[vth]\n"
              ".dc vb 0 -1 -0.5\n.dc temp 27 77 50\n.end\n");
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_EQ(run.plots.size(), 2u) << version;
        // The two sweeps, told apart by their point counts.
        const bool bodyFirst = run.plots[0].values("v(@m1[vth])").size() == 3;
        const std::vector<double> body = run.plots[bodyFirst ? 0 : 1].values("v(@m1[vth])");
        const std::vector<double> hot = run.plots[bodyFirst ? 1 : 0].values("v(@m1[vth])");
        ASSERT_EQ(body.size(), 3u) << version;
        ASSERT_EQ(hot.size(), 2u) << version;
        const double expected[] = { 0.7, 0.822004, 0.922258, 0.922258, 0.900269 };
        const double got[] = { body[0], body[1], body[2], hot[0], hot[1] };
        for (int i = 0; i < 5; i++)
            EXPECT_NEAR(got[i], expected[i], 2e-6) << version << " " << i;
    }
}

// Below threshold the current grows by a decade per n Vtm ln 10 with
// n = 1 + epsSi / (Xdep0 cox): Xdep0 = sqrt(2 epsSi / (q nch)) sqrt(phi) =
// 1.02632e-7 m, cox = 3.453133e-3 F/m^2, so n = 1.29231 and the swing is
// 1.29231 x 0.0258642 x 2.302585 = 76.96 mV per decade.
TEST(Bsim3LongChannel, SubthresholdSwing)
{
    const KitDeckRun low = kitRunDeck(longChannel(0.35, 0.5, 0.0));
    const KitDeckRun high = kitRunDeck(longChannel(0.45, 0.5, 0.0));
    ASSERT_EQ(low.status, 0) << low.err;
    ASSERT_EQ(high.status, 0) << high.err;
    const double swing = 0.1 / std::log10(first(high, "Operating", "v(@m1[id])") / first(low, "Operating", "v(@m1[id])"));
    EXPECT_LT(relative(swing, 0.07696), 0.03) << swing;
}

// At Vds = 0 the drain current is 0 exactly; with equal drain and source
// junctions, exchanging the drain and source nodes exchanges the current:
// the drain source's current is the same to rounding.
TEST(Bsim3Physics, ZeroAndSymmetry)
{
    const std::string model = ".model n1 nmos level=49 " + cardP + "\n";
    const std::string sizes = " n1 w=10u l=1u ad=1e-11 as=1e-11 pd=12u ps=12u\n";
    const KitDeckRun zero = kitRunDeck("zero\n" + model + "m1 d g 0 0" + sizes
        + "vd d 0 0\nvg g 0 1.5\n.save all @m1[id]\n.op\n.end\n");
    ASSERT_EQ(zero.status, 0) << zero.err;
    EXPECT_EQ(first(zero, "Operating", "v(@m1[id])"), 0.0);
    for (double vd : { 0.05, 1.0, 2.5 }) {
        const std::string bias = "vd d 0 " + std::to_string(vd) + "\nvg g 0 1.5\nvb b 0 -0.5\n.op\n.end\n";
        const KitDeckRun forward = kitRunDeck("forward\n" + model + "m1 d g 0 b" + sizes + bias);
        const KitDeckRun exchanged = kitRunDeck("exchanged\n" + model + "m1 0 g d b" + sizes + bias);
        ASSERT_EQ(forward.status, 0) << forward.err;
        ASSERT_EQ(exchanged.status, 0) << exchanged.err;
        const double a = first(forward, "Operating", "i(vd)");
        const double b = first(exchanged, "Operating", "i(vd)");
        EXPECT_LT(relative(b, a), 1e-12) << vd << ": " << a << " " << b;
    }
}

// The inverter n1 10u/1u, p1 20u/1u at 3.3 V against gnucap's level 49 on
// the same cards (gnucap -b, .dc vin 0 3.3 0.01): 3.177836, 2.987954,
// 0.2693668 and 0.03416773 at Vin 1.0, 1.3, 1.9 and 2.5, and v(out) =
// 1.65 at Vin 1.60291 (interpolated between gnucap's points 0.0005 apart).
TEST(Bsim3Inverter, TransferMatchesGnucap)
{
    const std::string deck = "inverter\n.model n1 nmos level=49 " + cardP + "\n.model p1 pmos level=49 " + cardP
        + "\nvdd vdd 0 3.3\nvin in 0 0\nmn out in 0 0 n1 w=10u l=1u\nmp out in vdd vdd p1 w=20u l=1u\n"
          ".dc vin 0 3.3 0.05\n.dc vin 1.595 1.615 0.0005\n.end\n";
    const KitDeckRun run = kitRunDeck(deck);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(run.plots.size(), 2u);
    // The two sweeps, told apart by their point counts.
    const bool coarseFirst = run.plots[0].real.size() == 67;
    const KitRawPlot& coarse = run.plots[coarseFirst ? 0 : 1];
    const KitRawPlot& near = run.plots[coarseFirst ? 1 : 0];
    const std::vector<double> vout = coarse.values("v(out)");
    ASSERT_EQ(vout.size(), 67u);
    for (size_t i = 1; i < vout.size(); i++)
        EXPECT_LE(vout[i], vout[i - 1]) << i;
    EXPECT_NEAR(vout[20], 3.177836, 1e-3);
    EXPECT_NEAR(vout[26], 2.987954, 1e-3);
    EXPECT_NEAR(vout[38], 0.2693668, 1e-3);
    EXPECT_NEAR(vout[50], 0.03416773, 1e-3);
    const std::vector<double> vin = near.values("v(v-sweep)");
    const std::vector<double> fine = near.values("v(out)");
    double crossing = NAN;
    for (size_t i = 1; i < fine.size(); i++) {
        if (fine[i - 1] > 1.65 && fine[i] <= 1.65)
            crossing = vin[i - 1] + (vin[i] - vin[i - 1]) * (fine[i - 1] - 1.65) / (fine[i - 1] - fine[i]);
    }
    EXPECT_NEAR(crossing, 1.60291, 5e-3);
}

// The linear-region current at 77 and 27 degrees with the gate drive held
// (Vg = Vth + 1 at each temperature, Vds 0.05) and every temperature term
// but the mobility's off (vsat 1e9, ua = ub = uc = 0 with their
// temperature coefficients): ueff follows u0 (T / Tnom)^ute with ute =
// -1.5, so the ratio is (350.15 / 300.15)^-1.5 = 0.793645.
TEST(Bsim3Temperature, MobilityLaw)
{
    const std::string model =
        ".model n1 nmos level=49 " + cardP + " vsat=1e9 ua=0 ub=0 uc=0 ua1=0 ub1=0 uc1=0\n";
    auto current = [&](double celsius) {
        const std::string head = "hot\n" + model + ".options temp=" + std::to_string(celsius)
            + "\nm1 d g 0 0 n1 w=10u l=1u\nvd d 0 0.05\n";
        const KitDeckRun probe = kitRunDeck(head + "vg g 0 1.5\n.save all @m1[vth]\n.op\n.end\n");
        const double vth = first(probe, "Operating", "v(@m1[vth])");
        const KitDeckRun run =
            kitRunDeck(head + "vg g 0 " + std::to_string(vth + 1.0) + "\n.save all @m1[id] @m1[vth]\n.op\n.end\n");
        EXPECT_NEAR(first(run, "Operating", "v(@m1[vth])"), vth, 1e-6);
        return first(run, "Operating", "v(@m1[id])");
    };
    EXPECT_LT(relative(current(77.0) / current(27.0), 0.793645), 5e-3);
}

// The junctions forward-biased by 0.5 V (bulk at 0.5, every other node at
// 0, no channel current at Vds = 0): I = 2 x 1e-10 js(T) (e^(0.5 / vtm) -
// 1); js(77) = js x 1195.586 (Eg(350.15) = 1.1009740, exponent 7.087053),
// vtm = 8.617087e-5 T.
TEST(Bsim3Temperature, JunctionLaw)
{
    auto bulkCurrent = [](double celsius) {
        const KitDeckRun run = kitRunDeck("junctions\n.model n1 nmos level=49 " + cardP
            + " js=1e-4 ijth=10\n.options temp=" + std::to_string(celsius)
            + "\nm1 0 0 0 b n1 w=10u l=1u as=1e-10 ad=1e-10\nvb b 0 0.5\n.op\n.end\n");
        EXPECT_EQ(run.status, 0) << run.err;
        return -first(run, "Operating", "i(vb)");
    };
    auto law = [](double kelvin, double js) { return 2e-10 * js * (std::exp(0.5 / (8.617087e-5 * kelvin)) - 1.0); };
    EXPECT_LT(relative(bulkCurrent(27.0), law(300.15, 1e-4)), 1e-5);
    EXPECT_LT(relative(bulkCurrent(77.0), law(350.15, 1e-4 * 1195.586)), 1e-5);
}

// paramchk = 1 sets a2 = 2 to 1 and a1 to 0: the current of a2 = 1, a1 = 0.
// A second setup of the same circuit (the internal drain node kept) with
// nqsmod 1 gives the same operating point.
TEST(Bsim3Setup, CorrectionsAndASecondSetup)
{
    const KitDeckRun corrected = kitRunDeck(stage("paramchk=1 a2=2", "", ".op\n"));
    const KitDeckRun plain = kitRunDeck(stage("a2=1 a1=0", "", ".op\n"));
    ASSERT_EQ(corrected.status, 0) << corrected.err;
    EXPECT_EQ(first(corrected, "Operating", "v(@m1[id])"), first(plain, "Operating", "v(@m1[id])"));

    const std::string deck = "two runs\nvdd vdd 0 3.3\nvg g 0 1.2\nrd vdd d 10k\nm1 d g 0 0 n1 w=10u l=1u nrd=1 "
                             "nrs=0\n.model n1 nmos level=49 tox=1e-8 nch=1e17 rsh=10 alpha0=1e-6 beta0=20\n"
                             ".control\nop\nprint v(d) @m1[id]\nalter m1 nqsmod=1\nop\nprint v(d) @m1[id]\n.endc\n.end\n";
    // (A batch run whose deck prints nothing ends with status 1.)
    const KitDeckRun twice = kitRunDeck(deck, false);
    const size_t a = twice.out.find("v(d) = ");
    const size_t b = twice.out.find("v(d) = ", a + 1);
    ASSERT_NE(b, std::string::npos) << twice.out;
    EXPECT_EQ(twice.out.substr(a, twice.out.find('\n', a) - a), twice.out.substr(b, twice.out.find('\n', b) - b));
    const size_t c = twice.out.find("@m1[id] = ");
    const size_t d = twice.out.find("@m1[id] = ", c + 1);
    ASSERT_NE(d, std::string::npos);
    EXPECT_EQ(twice.out.substr(c, twice.out.find('\n', c) - c), twice.out.substr(d, twice.out.find('\n', d) - d));
}

} // namespace
