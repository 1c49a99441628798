// The B4SOI small-signal, pole-zero and noise loads through the batch
// program, on a common-source stage (RL 10k from 2 V, the gate at 1 V),
// against values worked by hand: the pole of the stage loaded by 1 pF
// (the gate at 1.5 V) against its AC -3 dB frequency and the stage's own
// conductances, the
// white output noise of the channel and the load, the flicker density and
// its integral, the multiplier, and the names of the noise vectors; the
// gain of each of two operating points in one run.
#include "kit_deck.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

const std::string cardN1 = ".model n1 nmos level=58 isbjt=0 isrec=0 isdif=1e-4";
constexpr double RL = 10e3;
constexpr double fourKT = 1.65758e-20; // 4 k T at 300.15 K

ProgramResult runDeck(const std::string& deck)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", deck);
    return run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"), 120);
}

double printed(const std::string& out, const std::string& name)
{
    return kitPrintedScalar(out, name);
}

// The stage with the model's extra parameters, the instance's (after its
// nodes) and extra elements, and a control block.
std::string stage(const std::string& model, const std::string& instance, const std::string& extra,
    const std::string& control)
{
    return "stage\nvdd vdd 0 2\nrl vdd d 10k\nvg g 0 dc 1 ac 1\nm1 d g 0 0 0 n1 w=10u l=1u" + instance + "\n" + extra
        + cardN1 + " " + model + "\n.control\nset numdgt=14\n" + control + ".endc\n.end\n";
}

// The real parts printed as "pole(k) = re,im", or as "all = re,im" when
// there is one pole.
std::vector<double> poles(const std::string& out)
{
    std::vector<double> values;
    for (const char* key : { "pole(", "all = " }) {
        for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
            const std::size_t equals = out.find('=', at);
            values.push_back(std::strtod(out.c_str() + equals + 1, nullptr));
        }
    }
    return values;
}

// The stage with the gate at 1.5 V (at 1 V the gate-drain capacitance's
// zero, gm / Cgd, is within a decade of the pole and moves the -3 dB
// point by 1 %) and 1 pF on the drain has one real pole at
// -(1/RL + gds) / (1 pF + Cout) rad/s: gds asked of the instance, Cout the
// drain's own capacitance (Im i / omega of the drain driven at its
// operating point, the gate held). That pole is the AC -3 dB frequency of
// the same circuit within 1 %, with self-heating (whose thermal pole lies
// a decade below, with a zero beside it), the body network and the gate
// resistor too, none of them making the pole-zero matrix singular.
TEST(B4soiSmallSignalDeck, PoleOfTheLoadedStageIsItsMinus3dBFrequency)
{
    const char* const rows[] = { "", "shmod=1 rth0=0.01", "rbodymod=1", "rgatemod=1 rshg=10" };
    auto loaded = [](const char* row, const std::string& control) {
        return "stage\nvdd vdd 0 2\nrl vdd d 10k\nvg g 0 dc 1.5 ac 1\nm1 d g 0 0 0 n1 w=10u l=1u\ncl d 0 1p\n" + cardN1
            + " " + row + "\n.control\nset numdgt=14\n" + control + ".endc\n.end\n";
    };
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        const ProgramResult op = runDeck(
            loaded(row, "op\nprint v(d) @m1[gds]\nac lin 1 1 1\nprint vm(d)\npz g 0 d 0 vol pol\nprint all\n"));
        ASSERT_EQ(op.status, 0) << op.out << op.err;
        EXPECT_EQ(op.err.find("singular"), std::string::npos) << op.err;
        const double vd = printed(op.out, "v(d)");
        const double gds = printed(op.out, "@m1[gds]");
        const double gain = printed(op.out, "vm(d)");
        ASSERT_TRUE(std::isfinite(vd) && std::isfinite(gds) && gain > 0.0) << op.out;
        const ProgramResult drive = runDeck("drain\n" + cardN1 + " " + row + "\nvg g 0 1.5\nvd d 0 dc "
            + std::to_string(vd) + " ac 1\nm1 d g 0 0 0 n1 w=10u l=1u\n.control\nset numdgt=14\nac lin 1 1e8 1e8\n"
            + "print imag(i(vd))\n.endc\n.end\n");
        const double cout = std::fabs(printed(drive.out, "imag(i(vd))")) / (2.0 * std::numbers::pi * 1e8);
        ASSERT_GT(cout, 1e-16) << drive.out << drive.err;
        const double expected = -(1.0 / RL + gds) / (1e-12 + cout);
        const std::vector<double> found = poles(op.out);
        ASSERT_FALSE(found.empty()) << op.out << op.err;
        double pole = found[0];
        for (double p : found) {
            if (std::fabs(p - expected) < std::fabs(pole - expected))
                pole = p;
        }
        EXPECT_NEAR(pole, expected, 0.01 * std::fabs(expected)) << op.out;
        // The -3 dB frequency, interpolated in log frequency.
        const ProgramResult sweep = runDeck(loaded(row, "ac dec 200 1e6 1e9\nprint vm(d)\n"));
        const std::vector<std::vector<double>> table = print_table_rows(sweep.out);
        ASSERT_GT(table.size(), 100u) << sweep.out << sweep.err;
        const double edge = gain / std::sqrt(2.0);
        double f3 = NAN;
        for (std::size_t k = 1; k < table.size() && std::isnan(f3); k++) {
            if (table[k - 1][1] >= edge && table[k][1] < edge) {
                const double u = (table[k - 1][1] - edge) / (table[k - 1][1] - table[k][1]);
                f3 = std::exp(std::log(table[k - 1][0]) + u * (std::log(table[k][0]) - std::log(table[k - 1][0])));
            }
        }
        ASSERT_TRUE(std::isfinite(f3)) << sweep.out;
        EXPECT_NEAR(std::fabs(pole) / (2.0 * std::numbers::pi), f3, 0.01 * f3);
    }
}

// Every value printed as "name = value", in order.
std::vector<double> printedAll(const std::string& out, const std::string& name)
{
    std::vector<double> values;
    const std::string key = name + " = ";
    for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
        if (at == 0 || out[at - 1] == '\n')
            values.push_back(std::strtod(out.c_str() + at + key.size(), nullptr));
    }
    return values;
}

// Two operating points in one run (the gate altered from 1 V to 1.3 V
// between them), each followed by an AC analysis at 1 Hz: each gain is
// that operating point's gm / (1/RL + gds), the second never the first's
// (the body is grounded: gmbs adds nothing).
TEST(B4soiSmallSignalDeck, GainFollowsEachOperatingPoint)
{
    const std::string one = "op\nprint @m1[gm] @m1[gds]\nac lin 1 1 1\nprint vm(d)\n";
    const ProgramResult r = runDeck(stage("", "", "", one + "alter vg dc=1.3\n" + one));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<double> gm = printedAll(r.out, "@m1[gm]");
    const std::vector<double> gds = printedAll(r.out, "@m1[gds]");
    const std::vector<double> gain = printedAll(r.out, "vm(d)");
    ASSERT_EQ(gm.size(), 2u) << r.out;
    ASSERT_EQ(gds.size(), 2u) << r.out;
    ASSERT_EQ(gain.size(), 2u) << r.out;
    EXPECT_GT(gm[1], 10.0 * gm[0]); // the two points are far apart
    for (int k = 0; k < 2; k++)
        EXPECT_NEAR(gain[k], gm[k] / (1.0 / RL + gds[k]), 1e-4 * gain[k]) << k;
}

// The 13 sources of the instance, in their order.
const char* const sources[] = { "rd", "rs", "rg", "id", "1overf", "fb_ibs", "fb_ibd", "igs", "igd", "igb", "rbsb",
    "rbdb", "rbody" };

double sumOfSources(const std::string& out, const std::string& instance)
{
    double sum = 0.0;
    for (const char* s : sources)
        sum += printed(out, "onoise." + instance + "." + s);
    return sum;
}

// White noise with tnoimod 2 (ntnoi 1) and no flicker: no series
// resistances and diode currents far below 1e-15 A, so the channel's
// 4kT (2/3)(gm + gmbs + gds) and the load's 4kT / RL alone, into
// Z = RL || 1/gds. The instance's density is the sum of its 13 sources.
TEST(B4soiSmallSignalDeck, WhiteOutputNoiseOfTheStage)
{
    const ProgramResult r = runDeck(stage("tnoimod=2 ntnoi=1 fnoimod=0 kf=0", "", "",
        "op\nprint @m1[gm] @m1[gds] @m1[gmbs] @m1[ibs] @m1[ibd]\nnoise v(d) vg lin 1 1k 1k 1\nprint all\n"));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const double gm = printed(r.out, "@m1[gm]"), gds = printed(r.out, "@m1[gds]"), gmbs = printed(r.out, "@m1[gmbs]");
    ASSERT_GT(gm, 0.0) << r.out;
    const double z = 1.0 / (1.0 / RL + gds);
    const double expected = fourKT * ((2.0 / 3.0) * (gm + gmbs + gds) + 1.0 / RL) * z * z;
    EXPECT_NEAR(printed(r.out, "onoise_spectrum"), expected, 0.01 * expected) << r.out;
    const double total = printed(r.out, "onoise.m1");
    EXPECT_NEAR(total, sumOfSources(r.out, "m1"), 1e-12 * total);
}

// The unified flicker density with fnoimod 0, kf 1e-25, af = ef = 1:
// kf |ids| / (cox leff^2 f) with cox 3.453133e-3 and leff 1u, bf 2 ...
// 2.89592e-14 |ids| at 1 kHz, into |Z|^2. Over dec 10 1k 100k its integral
// is density(1 kHz) 1 kHz ln 100. m = 2 doubles every source of the
// instance against each of two instances in parallel, flicker included.
TEST(B4soiSmallSignalDeck, FlickerDensityItsIntegralAndTheMultiplier)
{
    const std::string model = "fnoimod=0 kf=1e-25 af=1 ef=1";
    const ProgramResult r = runDeck(stage(model, "", "",
        "op\nprint @m1[ids] @m1[gds]\nnoise v(d) vg lin 1 1k 1k 1\nprint all\nnoise v(d) vg dec 10 1k 100k 1\n"
        "setplot noise4\nprint all\n"));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const double ids = std::fabs(printed(r.out, "@m1[ids]")), gds = printed(r.out, "@m1[gds]");
    const double z = 1.0 / (1.0 / RL + gds);
    const double flicker = printed(r.out, "onoise.m1.1overf");
    EXPECT_NEAR(flicker, 2.89592e-14 * ids * z * z, 1e-3 * flicker) << r.out;
    const double integral = printed(r.out, "onoise_total.m1.1overf");
    EXPECT_NEAR(integral, flicker * 1e3 * std::log(100.0), 1e-6 * integral) << r.out;

    const std::string control = "noise v(d) vg lin 1 1k 1k 1\nprint all\n";
    const ProgramResult two = runDeck(stage(model, " m=2", "", control));
    const ProgramResult pair = runDeck(stage(model, "", "m2 d g 0 0 0 n1 w=10u l=1u\n", control));
    ASSERT_EQ(two.status, 0) << two.err;
    ASSERT_EQ(pair.status, 0) << pair.err;
    for (const char* s : sources) {
        const std::string name = std::string("onoise.m1.") + s;
        const double single = printed(pair.out, name);
        EXPECT_NEAR(printed(two.out, name), 2.0 * single, 1e-9 * std::fabs(single) + 1e-300) << name;
    }
    EXPECT_GT(printed(pair.out, "onoise.m1.1overf"), 0.0);
}

// With per-instance summaries the density vectors run from ".rd" to
// ".rbody", then the instance's total; a 200-character instance name is
// kept whole; without summaries no per-instance vector appears and the
// output noise is the same.
TEST(B4soiSmallSignalDeck, NamesOfTheNoiseVectors)
{
    auto densities = [](const std::string& name, int summaries) {
        return kitRunDeck("stage\nvdd vdd 0 2\nrl vdd d 10k\nvg g 0 dc 1 ac 1\n" + name
            + " d g 0 0 0 n1 w=10u l=1u\n" + cardN1 + " kf=1e-25\n.noise v(d) vg lin 1 1k 1k "
            + std::to_string(summaries) + "\n.end\n");
    };
    const KitDeckRun one = densities("m1", 1);
    ASSERT_EQ(one.status, 0) << one.err;
    const KitRawPlot* plot = one.plot("Noise Spectral");
    ASSERT_NE(plot, nullptr);
    std::vector<std::string> expected;
    for (const char* s : sources)
        expected.push_back(std::string("v(onoise.m1.") + s + ")");
    expected.push_back("v(onoise.m1)");
    std::vector<std::string> named;
    for (const std::string& v : plot->variables) {
        if (v.rfind("v(onoise.m1", 0) == 0)
            named.push_back(v);
    }
    EXPECT_EQ(named, expected);

    const std::string longName = "m" + std::string(199, 'x');
    const KitDeckRun wide = densities(longName, 1);
    ASSERT_EQ(wide.status, 0) << wide.err;
    const KitRawPlot* widePlot = wide.plot("Noise Spectral");
    ASSERT_NE(widePlot, nullptr);
    EXPECT_FALSE(widePlot->values("v(onoise." + longName + ".rbody)").empty());
    EXPECT_FALSE(widePlot->values("v(onoise." + longName + ")").empty());

    const KitDeckRun none = densities("m1", 0);
    ASSERT_EQ(none.status, 0) << none.err;
    const KitRawPlot* nonePlot = none.plot("Noise Spectral");
    ASSERT_NE(nonePlot, nullptr);
    for (const std::string& v : nonePlot->variables)
        EXPECT_EQ(v.find("m1"), std::string::npos) << v;
    const double spectrum = plot->values("v(onoise_spectrum)").at(0);
    EXPECT_EQ(nonePlot->values("v(onoise_spectrum)").at(0), spectrum);
}

} // namespace
