// BSIM3v1 through the batch program: the model card's version choosing the
// kind, the long-channel threshold and current, the parameter check's log
// and its perimeter correction, the temperature laws, the channel noise,
// and an inverter and a common-source stage for self-consistency (the
// short-channel equations of version 3.1 differ from those of 3.3, so
// there is no oracle for them).
#include "kit_deck.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string cardP = "version=3.1 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20";

double relative(double value, double expected)
{
    return std::fabs(value - expected) / std::fabs(expected);
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The first point of a variable in the named plot.
double first(const KitDeckRun& run, const std::string& plot, const std::string& variable)
{
    const KitRawPlot* p = run.plot(plot);
    if (!p || p->values(variable).empty())
        return NAN;
    return p->values(variable).at(0);
}

// The number printed after "name = " on standard output.
double printed(const std::string& out, const std::string& name)
{
    const std::size_t at = out.find(name + " = ");
    if (at == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + at + name.size() + 3, nullptr);
}

// "3.1" reaches BSIM3v1 (its own model row "version" answers 3.1, the
// shared instance rows answer); "3.0" reaches BSIM3v0, which has no such
// row.
TEST(Bsim3v1Deck, VersionChoosesTheKind)
{
    const std::string deck = "v1\nvd d 0 0.1\nvg g 0 1.5\nm1 d g 0 0 n1 w=10u l=1u m=0\n.model n1 nmos level=49 ";
    const KitDeckRun v1 = kitRunDeck(deck + "version=3.1\n.control\nop\nprint @n1[version] @m1[m]\n.endc\n.end\n", false);
    EXPECT_NEAR(printed(v1.out, "@n1[version]"), 3.1, 1e-12) << v1.out << v1.err;
    // m = 0 is taken as 1 by setup.
    EXPECT_EQ(printed(v1.out, "@m1[m]"), 1.0) << v1.out;
    const KitDeckRun v0 = kitRunDeck(deck + "version=3.0\n.control\nprint @n1[version]\n.endc\n.end\n", false);
    EXPECT_TRUE(std::isnan(printed(v0.out, "@n1[version]"))) << v0.out;
}

// The long channel of vth0 = 0.7, k1 = 0.5, k2 = 0 (no short-channel,
// DIBL or narrow terms), W = L = 100u, Vgs 1.5, Vds 0.1. By hand:
// phi = 2 Vtm0 ln(nch / ni) = 0.8145425; at vbs 0 Vth = vth0 = 0.700000;
// at vbs -1, with k2 = 0 version 3.1 takes vbsc = -30, so Vbseff =
// -30 + 0.5 (T0 + sqrt(T0^2 + 0.12)) with T0 = 28.999 is -0.9999655 and
// Vth = 0.7 + 0.5 (sqrt(phi - Vbseff) - sqrt(phi)) = 0.922258 (gnucap's
// level 49: 0.92225834). The current at vbs 0 is gnucap's 1.105726e-5
// (its 3.3; at L = 100u the versions agree).
TEST(Bsim3v1LongChannel, ThresholdAndCurrent)
{
    auto deck = [](double vb) {
        return "long channel\n.model nm nmos level=49 version=3.1 vth0=0.7 k1=0.5 k2=0 k3=0 nlx=0 dvt0=0 "
               "dvt0w=0 eta0=0 etab=0 tox=1e-8 nch=1e17\nm1 d g 0 b nm w=100u l=100u\nvd d 0 0.1\nvg g 0 1.5\n"
               "vb b 0 "
            + std::to_string(vb) + "\n.save all @m1[id] @m1[vth]\n.op\n.end\n";
    };
    const KitDeckRun zero = kitRunDeck(deck(0.0));
    ASSERT_EQ(zero.status, 0) << zero.out << zero.err;
    EXPECT_NEAR(first(zero, "Operating", "v(@m1[vth])"), 0.700000, 2e-6);
    EXPECT_LT(relative(first(zero, "Operating", "v(@m1[id])"), 1.105726e-5), 5e-3);
    const KitDeckRun back = kitRunDeck(deck(-1.0));
    ASSERT_EQ(back.status, 0) << back.out << back.err;
    EXPECT_NEAR(first(back, "Operating", "v(@m1[vth])"), 0.922258, 2e-6);
    EXPECT_NEAR(first(back, "Operating", "v(@m1[vth])"), 0.92225834, 2e-6);
}

struct CheckRun {
    ProgramResult result;
    std::string log;
};

CheckRun checkRun(const std::string& model, const std::string& instance, const std::string& control)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir",
        "check\nvd d 0 0.1\nvg g 0 1.5\nm1 d g 0 0 n1 w=10u l=1u " + instance + "\n.model n1 nmos level=49 " + cardP
            + " " + model + "\n.control\n" + control + ".endc\n.end\n");
    CheckRun run;
    run.result = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"));
    run.log = dir.read("work/b3v3_1check.log");
    return run;
}

// w0 = -weff (w = 10u, no width offsets): the fatal line, with its typo,
// in the log and on standard output, the banner on the error output, and
// no operating point.
TEST(Bsim3v1Check, FatalDivisionByZero)
{
    const CheckRun run = checkRun("w0=-1e-5", "", "op\nprint v(d)\n");
    const std::string line = "Fatal: (W0 + Weff) = 0 cauing divided-by-zero.\n";
    // The header, then the fatal tests' lines (the perimeter warnings of
    // the default cjsw follow).
    EXPECT_EQ(run.log.rfind("BSIM3V3.1 Parameter Check\nModel = n1\nW = 1e-05, L = 1e-06\n" + line, 0), 0u) << run.log;
    EXPECT_TRUE(contains(run.result.out, line)) << run.result.out;
    EXPECT_TRUE(contains(run.result.err, "Fatal error(s) detected during BSIM3V3.1 parameter checking for m1 in model n1"))
        << run.result.err;
    EXPECT_NE(run.result.status, 0);
    EXPECT_FALSE(contains(run.result.out, "v(d) = ")) << run.result.out;
}

// wint = 5u makes weff = w - 2 wint = 0 for w = 10u: the temperature
// pass stops before any check, and the run gives no result.
TEST(Bsim3v1Check, NoEffectiveWidth)
{
    const CheckRun run = checkRun("wint=5e-6", "", "op\nprint v(d)\n");
    EXPECT_TRUE(contains(run.result.err, "BSIM3v1: mosfet m1, model n1: Effective channel width <= 0"))
        << run.result.err;
    EXPECT_EQ(run.log, "");
    EXPECT_FALSE(contains(run.result.out, "v(d) = ")) << run.result.out;
}

// pd = 1u below weff = 10u with cjsw > 0: the warning, and the instance
// keeps weff as its drain perimeter; ps, given as 12u, stays.
TEST(Bsim3v1Check, PerimeterRaisedToTheWidth)
{
    const CheckRun run = checkRun("cjsw=5e-10", "pd=1u ps=12u", "op\nprint @m1[pd] @m1[ps]\n");
    EXPECT_FALSE(contains(run.result.err, "Fatal")) << run.result.err;
    EXPECT_TRUE(contains(run.log, "Warning: Pd = 1e-06 is less than W.\n")) << run.log;
    EXPECT_TRUE(contains(run.result.out, "Warning: Pd = 1e-06 is less than W.\n")) << run.result.out;
    EXPECT_FALSE(contains(run.log, "Ps =")) << run.log;
    EXPECT_NEAR(printed(run.result.out, "@m1[pd]"), 1e-5, 1e-18) << run.result.out;
    EXPECT_NEAR(printed(run.result.out, "@m1[ps]"), 1.2e-5, 1e-18) << run.result.out;
}

// The junctions forward-biased by 0.5 V (bulk at 0.5, every other node at
// 0, no channel current at Vds = 0): I = 2 x 1e-10 js(T) (e^(0.5 / vtm) -
// 1); js(77) = js x 1195.586 (Eg(350.15) = 1.1009740, exponent 7.087053 /
// nj with nj = 1), vtm = 8.617087e-5 T. At exactly 0.5 V the tangent
// continuation starts, with the same value.
TEST(Bsim3v1Temperature, JunctionLaw)
{
    auto bulkCurrent = [](double celsius) {
        const KitDeckRun run = kitRunDeck("junctions\n.model n1 nmos level=49 " + cardP + " js=1e-4\n.options temp="
            + std::to_string(celsius) + "\nm1 0 0 0 b n1 w=10u l=1u as=1e-10 ad=1e-10\nvb b 0 0.5\n.op\n.end\n");
        EXPECT_EQ(run.status, 0) << run.err;
        return -first(run, "Operating", "i(vb)");
    };
    auto law = [](double kelvin, double js) { return 2e-10 * js * (std::exp(0.5 / (8.617087e-5 * kelvin)) - 1.0); };
    EXPECT_LT(relative(bulkCurrent(27.0), law(300.15, 1e-4)), 1e-5);
    EXPECT_LT(relative(bulkCurrent(77.0), law(350.15, 1e-4 * 1195.586)), 1e-5);
}

// The linear-region current at 77 and 27 degrees with the gate drive held
// (Vg = Vth + 1 at each temperature, Vds 0.05) and every temperature term
// but the mobility's off (vsat 1e9, ua = ub = uc = 0 with their
// temperature coefficients): ueff follows u0 (T / Tnom)^ute with ute =
// -1.5, so the ratio is (350.15 / 300.15)^-1.5 = 0.793645.
TEST(Bsim3v1Temperature, MobilityLaw)
{
    const std::string model = ".model n1 nmos level=49 " + cardP + " vsat=1e9 ua=0 ub=0 uc=0 ua1=0 ub1=0 uc1=0\n";
    auto current = [&](double celsius) {
        const std::string head =
            "hot\n" + model + ".options temp=" + std::to_string(celsius) + "\nm1 d g 0 0 n1 w=10u l=1u\nvd d 0 0.05\n";
        const KitDeckRun probe = kitRunDeck(head + "vg g 0 1.5\n.save all @m1[vth]\n.op\n.end\n");
        const double vth = first(probe, "Operating", "v(@m1[vth])");
        const KitDeckRun run =
            kitRunDeck(head + "vg g 0 " + std::to_string(vth + 1.0) + "\n.save all @m1[id] @m1[vth]\n.op\n.end\n");
        EXPECT_NEAR(first(run, "Operating", "v(@m1[vth])"), vth, 1e-6);
        return first(run, "Operating", "v(@m1[id])");
    };
    EXPECT_LT(relative(current(77.0) / current(27.0), 0.793645), 5e-3);
}

// The stage: RD = 10k to 3.3 V, the gate at 1.2 V.
std::string stage(const std::string& model, const std::string& instance, const std::string& analyses)
{
    return "common source\nvdd vdd 0 3.3\nvg g 0 1.2 ac 1\nrd vdd d 10k\nm1 d g 0 0 n1 w=10u l=1u " + instance
        + "\n.model n1 nmos level=49 " + cardP + " " + model
        + "\n.save all @m1[id] @m1[gm] @m1[gds] @m1[gmbs] @m1[vth]\n" + analyses + ".end\n";
}

// The channel's thermal noise of noiMod 1 at the output: 4kT (2/3)
// |gm + gds + gmbs| |Z|^2 with Z = 1 / (1/RD + gds), 4kT = 4 x 1.3806226e-23
// x 300.15 (version 3.1 counts gmbs, where 3.0 does not); no flicker with
// kf = 0, no resistor noise with rsh = 0.
TEST(Bsim3v1Stage, ChannelNoise)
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

// The small-signal gain at 1 Hz is gm / (1 / RD + gds) from the asked
// values and the slope of v(d) between two operating points 2 mV apart.
TEST(Bsim3v1Stage, GainIsTheDcSlope)
{
    const KitDeckRun run = kitRunDeck(stage("", "", ".op\n.ac lin 1 1 1\n"));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const KitRawPlot* ac = run.plot("AC");
    ASSERT_NE(ac, nullptr);
    const double gain = std::abs(ac->complexValues("v(d)").at(0));
    const double gm = first(run, "Operating", "@m1[gm]");
    const double gds = first(run, "Operating", "@m1[gds]");
    EXPECT_LT(relative(gain, gm / (1e-4 + gds)), 1e-4);
    // The stage's own balance: (3.3 - v(d)) / 10k = id.
    EXPECT_LT(relative((3.3 - first(run, "Operating", "v(d)")) / 1e4, first(run, "Operating", "v(@m1[id])")), 1e-6);
    auto drainAt = [](const char* vg) {
        std::string deck = stage("", "", ".op\n");
        deck.replace(deck.find("vg g 0 1.2 ac 1"), 15, std::string("vg g 0 ") + vg);
        return first(kitRunDeck(deck), "Operating", "v(d)");
    };
    EXPECT_LT(relative(gain, (drainAt("1.199") - drainAt("1.201")) / 0.002), 2e-3);
    // nqsmod changes nothing at DC, and little at 1 Hz.
    const KitDeckRun nqs = kitRunDeck(stage("", "nqsmod=1", ".op\n.ac lin 1 1 1\n"));
    ASSERT_EQ(nqs.status, 0) << nqs.out << nqs.err;
    EXPECT_LT(relative(first(nqs, "Operating", "v(d)"), first(run, "Operating", "v(d)")), 1e-9);
    EXPECT_LT(relative(std::abs(nqs.plot("AC")->complexValues("v(d)").at(0)), gain), 1e-4);
}

// The inverter n1 10u/1u, p1 20u/1u at 3.3 V: the transfer falls
// monotonically from the supply to ground, and at the switching point
// (v(out) = 1.65) the slope of the sweep is the AC gain there.
TEST(Bsim3v1Inverter, TransferAndGain)
{
    const std::string cards = "inverter\n.model n1 nmos level=49 " + cardP + "\n.model p1 pmos level=49 " + cardP
        + "\nvdd vdd 0 3.3\nmn out in 0 0 n1 w=10u l=1u\nmp out in vdd vdd p1 w=20u l=1u\n";
    const KitDeckRun sweep = kitRunDeck(cards + "vin in 0 0\n.dc vin 0 3.3 0.01\n.end\n");
    ASSERT_EQ(sweep.status, 0) << sweep.out << sweep.err;
    const std::vector<double> vin = sweep.plots.at(0).values("v(v-sweep)");
    const std::vector<double> vout = sweep.plots.at(0).values("v(out)");
    ASSERT_EQ(vout.size(), 331u);
    EXPECT_NEAR(vout.front(), 3.3, 1e-6);
    EXPECT_NEAR(vout.back(), 0.0, 1e-6);
    std::size_t mid = 0;
    for (std::size_t i = 1; i < vout.size(); i++) {
        EXPECT_LE(vout[i], vout[i - 1]) << i;
        if (vout[i - 1] > 1.65 && vout[i] <= 1.65)
            mid = i;
    }
    ASSERT_GT(mid, 0u);
    const double vm = vin[mid];
    const std::string at = "vin in 0 " + std::to_string(vm) + " ac 1\n";
    const KitDeckRun ac = kitRunDeck(cards + at + ".ac lin 1 1 1\n.end\n");
    ASSERT_EQ(ac.status, 0) << ac.out << ac.err;
    const double gain = std::abs(ac.plot("AC")->complexValues("v(out)").at(0));
    auto outAt = [&](double v) {
        return first(kitRunDeck(cards + "vin in 0 " + std::to_string(v) + "\n.op\n.end\n"), "Operating", "v(out)");
    };
    const double slope = (outAt(vm - 1e-4) - outAt(vm + 1e-4)) / 2e-4;
    EXPECT_LT(relative(gain, slope), 1e-2) << gain << " " << slope;
}

} // namespace
