// B3SOIPD's load through the batch program, against physics worked by
// hand: the body junctions' diode law at two temperatures, no drain
// current at vds = 0 and the same current with drain and source
// exchanged, the temperature rise of self-heating, the small-signal gain
// against the DC slope, the output noise of a resistor-loaded stage, the
// multiplier as instances in parallel, a symmetric inverter and a ring of
// five whose period follows its load.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

const std::string cardP1 = "tox=1e-8 tsi=1e-7 tbox=3e-7 isbjt=0 isrec=0 isdif=1e-4 alpha0=0 agidl=0 igmod=0 capmod=2";

ProgramResult runDeck(const std::string& deck)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", deck);
    return run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"), 120);
}

// The number printed after "name = " (the first after `from`).
double printed(const std::string& out, const std::string& name, std::size_t from = 0)
{
    const std::size_t at = out.find(name + " = ", from);
    if (at == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + at + name.size() + 3, nullptr);
}

// Every value printed after "name = ", in order.
std::vector<double> allPrinted(const std::string& out, const std::string& name)
{
    std::vector<double> values;
    for (std::size_t at = out.find(name + " = "); at != std::string::npos; at = out.find(name + " = ", at + 1))
        values.push_back(std::strtod(out.c_str() + at + name.size() + 3, nullptr));
    return values;
}

// The five-node twin of card P1, body tied to p: with d = g = e = s = 0
// only the two body diodes conduct, each WsTsi isdif (e^(V/Vt) - 1) with
// WsTsi = wdios tsi = 10u x 0.1u = 1e-12 m^2 and Vt = 8.617087e-5 x 300.15
// = 0.025864187 V: at 0.5 V 2e-16 (e^19.33168 - 1) = 4.97396e-8 A, at
// 0.6 V 2.37595e-6 A, drawn out of vp. At 127 C both scale by isdifT /
// isdif = exp(1.115 (400.15 / 300.15 - 1) / Vt') = 47734.55 and the new
// Vt' = 0.034481273 V.
TEST(B3soipdEvalDeck, BodyJunctionLaw)
{
    const std::string deck = "junction\n.model p1 nmos level=57 " + cardP1
        + " rbody=0 rbsh=0\nvd d 0 0\nvg g 0 0\nve e 0 0\nvp p 0 0.5\nm1 d g 0 e p p1 w=10u l=1u\n";
    const std::string control = ".control\nset numdgt=12\nop\nprint i(vp)\nalter vp 0.6\nop\nprint i(vp)\n.endc\n.end\n";
    const ProgramResult cold = runDeck(deck + control);
    const std::vector<double> i = allPrinted(cold.out, "i(vp)");
    ASSERT_EQ(i.size(), 2u) << cold.out << cold.err;
    EXPECT_NEAR(-i[0], 4.97396e-8, 4.97396e-8 * 1e-6);
    EXPECT_NEAR(-i[1], 2.37595e-6, 2.37595e-6 * 1e-6);
    const ProgramResult hot = runDeck(deck + ".temp 127\n" + control);
    const std::vector<double> h = allPrinted(hot.out, "i(vp)");
    ASSERT_EQ(h.size(), 2u) << hot.out << hot.err;
    const double vt = 8.617087e-5 * 300.15;
    const double vtHot = 8.617087e-5 * 400.15;
    const double ratio = 47734.55 * (std::exp(0.6 / vtHot) - 1.0) / (std::exp(0.6 / vt) - 1.0);
    EXPECT_NEAR(h[1] / i[1], ratio, ratio * 1e-6);
}

// No gmin (which joins the gate to the internal drain and the body to the
// internal source): at vds = 0 the drain draws nothing at all; exchanging
// the drain's and the source's voltages of a symmetric instance (as = ad,
// ps = pd) negates the drain current.
TEST(B3soipdEvalDeck, ZeroAndSymmetry)
{
    auto deck = [](double vd, double vs, double vg) {
        return "sym\n.model p1 nmos level=57 " + cardP1 + "\n.options gmin=0\nvd d 0 " + std::to_string(vd)
            + "\nvs s 0 " + std::to_string(vs) + "\nvg g 0 " + std::to_string(vg)
            + "\nve e 0 0\nm1 d g s e p1 w=10u l=1u as=1e-11 ad=1e-11 ps=12u pd=12u\n"
              ".control\nset numdgt=15\nop\nprint i(vd)\n.endc\n.end\n";
    };
    for (double vg : { 0.3, 1.5 }) {
        const ProgramResult zero = runDeck(deck(0.0, 0.0, vg));
        EXPECT_EQ(printed(zero.out, "i(vd)"), 0.0) << zero.out << zero.err;
    }
    const double forward = printed(runDeck(deck(0.5, 0.0, 1.5)).out, "i(vd)");
    const double reverse = printed(runDeck(deck(0.0, 0.5, 1.5)).out, "i(vd)");
    EXPECT_LT(forward, -1e-6);
    EXPECT_NEAR(reverse, -forward, 1e-12);
}

// Self-heating with rth0 0.01 on the 10u-wide instance: rth0 / (wth0 +
// weff) = 1000 K/W, so the temperature node rises by 1000 x the power,
// |i(vd)| x 1.5 V.
TEST(B3soipdEvalDeck, SelfHeatingRise)
{
    const ProgramResult r = runDeck("heat\n.model p1 nmos level=57 " + cardP1
        + " shmod=1\nvd d 0 1.5\nvg g 0 1.5\nve e 0 0\nm1 d g 0 e t p1 w=10u l=1u rth0=0.01 tnodeout\n"
          ".control\nset numdgt=12\nop\nprint i(vd) v(t)\n.endc\n.end\n");
    const double id = printed(r.out, "i(vd)");
    const double rise = printed(r.out, "v(t)");
    ASSERT_GT(std::fabs(id), 1e-6) << r.out << r.err;
    EXPECT_NEAR(rise, 1000.0 * std::fabs(id) * 1.5, 0.01 * rise);
}

// The stage: the tied-body twin behind 10k from 2 V, the gate at 1 V.
std::string stage(const std::string& model, const std::string& instances, const std::string& control)
{
    return "stage\n.model p1 nmos level=57 " + cardP1 + " rbody=0 rbsh=0 " + model
        + "\nvdd vdd 0 2\nrl vdd d 10k\nvg g 0 dc 1 ac 1\nve e 0 0\nvp p 0 0\n" + instances + ".control\nset numdgt=12\n"
        + control + ".endc\n.end\n";
}

// The small-signal gain at 1 Hz is the DC slope, (v(d) at 0.999 V - v(d)
// at 1.001 V) / 2 mV, with the phase of an inversion.
TEST(B3soipdEvalDeck, SmallSignalGainIsTheDcSlope)
{
    const ProgramResult r = runDeck(stage("", "m1 d g 0 e p p1 w=10u l=1u\n",
        "ac lin 1 1 1\nprint vm(d) vp(d)\nalter vg dc 0.999\nop\nprint v(d)\nalter vg dc 1.001\nop\nprint v(d)\n"));
    const double gain = printed(r.out, "vm(d)");
    const double phase = printed(r.out, "vp(d)");
    const std::vector<double> vd = allPrinted(r.out, "v(d)");
    ASSERT_EQ(vd.size(), 2u) << r.out << r.err;
    const double slope = (vd[0] - vd[1]) / 2e-3;
    EXPECT_NEAR(gain, slope, 1e-3 * slope);
    EXPECT_NEAR(phase * 180.0 / std::numbers::pi, 180.0, 0.01);
}

// The output noise of the stage with noimod 1 and no flicker noise: the
// channel's 4kT (2/3)(gm + gds + gmbs) and the load's 4kT / RL into
// Z = RL || 1/gds, 4kT = 4 x 1.3806226e-23 x 300.15 = 1.65758e-20. The
// instance's total is the sum of its five sources; .fb is 0 (no body
// current at vbs = 0); without per-instance summaries no instance names.
TEST(B3soipdEvalDeck, StageNoise)
{
    const ProgramResult r = runDeck(stage("noimod=1 kf=0", "m1 d g 0 e p p1 w=10u l=1u\n",
        "op\nprint @m1[gm] @m1[gds] @m1[gmbs]\nnoise v(d) vg lin 1 1k 1k 1\nprint all\n"));
    const double gm = printed(r.out, "@m1[gm]");
    const double gds = printed(r.out, "@m1[gds]");
    const double gmbs = printed(r.out, "@m1[gmbs]");
    const double z = 1.0 / (1e-4 + gds);
    const double expected = 1.65758e-20 * ((2.0 / 3.0) * (gm + gds + gmbs) + 1e-4) * z * z;
    EXPECT_NEAR(printed(r.out, "onoise_spectrum"), expected, 0.01 * expected) << r.out << r.err;
    const double sources = printed(r.out, "onoise.m1.rd") + printed(r.out, "onoise.m1.rs")
        + printed(r.out, "onoise.m1.id") + printed(r.out, "onoise.m1.1overf") + printed(r.out, "onoise.m1.fb");
    EXPECT_NEAR(printed(r.out, "onoise.m1"), sources, 1e-12 * sources);
    EXPECT_EQ(printed(r.out, "onoise.m1.fb"), 0.0);
    const ProgramResult plain = runDeck(
        stage("noimod=1 kf=0", "m1 d g 0 e p p1 w=10u l=1u\n", "noise v(d) vg lin 1 1k 1k 0\nprint all\n"));
    EXPECT_EQ(plain.out.find("onoise.m1"), std::string::npos) << plain.out;
    EXPECT_NEAR(printed(plain.out, "onoise_spectrum"), expected, 0.01 * expected) << plain.out;
}

// m = 3 is three instances in parallel: the same drain voltage and output
// noise, and ids and gm asked three times the single instance's.
TEST(B3soipdEvalDeck, MultiplierIsInstancesInParallel)
{
    const std::string control = "op\nprint v(d) @m1[ids] @m1[gm]\nnoise v(d) vg lin 1 1k 1k 1\nprint all\n";
    const ProgramResult one = runDeck(stage("noimod=1 kf=1e-25", "m1 d g 0 e p p1 w=10u l=1u m=3\n", control));
    const ProgramResult three = runDeck(stage("noimod=1 kf=1e-25",
        "m1 d g 0 e p p1 w=10u l=1u\nm2 d g 0 e p p1 w=10u l=1u\nm3 d g 0 e p p1 w=10u l=1u\n", control));
    const double vd = printed(three.out, "v(d)");
    EXPECT_NEAR(printed(one.out, "v(d)"), vd, 1e-9) << one.out << one.err;
    EXPECT_NEAR(printed(one.out, "@m1[ids]"), 3.0 * printed(three.out, "@m1[ids]"), 1e-9 * printed(one.out, "@m1[ids]"));
    EXPECT_NEAR(printed(one.out, "@m1[gm]"), 3.0 * printed(three.out, "@m1[gm]"), 1e-6 * printed(one.out, "@m1[gm]"));
    const double noise = printed(three.out, "onoise_spectrum");
    EXPECT_NEAR(printed(one.out, "onoise_spectrum"), noise, 1e-6 * noise);
    for (const char* source : { "onoise.m1.id", "onoise.m1.1overf" }) {
        const double single = printed(three.out, source);
        EXPECT_NEAR(printed(one.out, source), 3.0 * single, 1e-6 * single) << source;
    }
}

// The inverter of card P1 (vth0 0.7) and its mirror (pmos, vth0 -0.7, the
// same u0, source and backgate at vdd): symmetric, so at Vin = Vdd / 2 the
// output is Vdd / 2; the DC sweep falls monotonically through 1 V at 1 V.
std::string inverterModels(const std::string& extra = "")
{
    return ".model n1 nmos level=57 " + cardP1 + " vth0=0.7 u0=0.067" + extra + "\n.model p1 pmos level=57 " + cardP1
        + " vth0=-0.7 u0=0.067" + extra + "\n";
}

TEST(B3soipdEvalDeck, SymmetricInverter)
{
    const ProgramResult r = runDeck("inverter\n" + inverterModels()
        + "vdd vdd 0 2\nvin in 0 1\nmn out in 0 0 n1 w=10u l=1u\nmp out in vdd vdd p1 w=10u l=1u\n"
          ".control\nset numdgt=12\nop\nprint v(out)\ndc vin 0 2 0.01\nprint v(out)\n.endc\n.end\n");
    EXPECT_NEAR(printed(r.out, "v(out)"), 1.0, 1e-3) << r.out << r.err;
    const std::vector<std::vector<double>> rows = print_table_rows(r.out);
    ASSERT_EQ(rows.size(), 201u);
    for (std::size_t k = 1; k < rows.size(); k++)
        EXPECT_LE(rows[k][1], rows[k - 1][1]) << "vin " << rows[k][0];
    EXPECT_GT(rows[99][1], 1.0);
    EXPECT_LT(rows[101][1], 1.0);
}

// Five inverters in a ring (w 0.2u, l 0.1u, so that their own capacitance
// is small beside the load): it oscillates, and halving the load from 10
// to 5 fF halves the period.
double ringPeriod(const std::string& load)
{
    std::string deck = "ring\n";
    deck += inverterModels();
    deck += ".subckt inv in out vdd\nmn out in 0 0 n1 w=0.2u l=0.1u\nmp out in vdd vdd p1 w=0.2u l=0.1u\nc1 out 0 ";
    deck += load;
    deck += "\n.ends\n";
    for (int k = 0; k < 5; k++) {
        char line[40];
        std::snprintf(line, sizeof line, "x%d n%d n%d vdd inv\n", k, k, (k + 1) % 5);
        deck += line;
    }
    deck += "vdd vdd 0 2\ni1 0 n0 pulse(0 10u 0 0.01n 0.01n 0.05n 1)\n.tran 0.005n 30n\n"
            ".control\nrun\nmeas tran t3 when v(n0)=1 rise=3\nmeas tran t5 when v(n0)=1 rise=5\n.endc\n.end\n";
    const ProgramResult r = runDeck(deck);
    const std::size_t t3 = r.out.find("t3 ");
    const std::size_t t5 = r.out.find("t5 ");
    if (t3 == std::string::npos || t5 == std::string::npos)
        return NAN;
    const double rise3 = std::strtod(r.out.c_str() + r.out.find('=', t3) + 1, nullptr);
    const double rise5 = std::strtod(r.out.c_str() + r.out.find('=', t5) + 1, nullptr);
    return (rise5 - rise3) / 2.0;
}

TEST(B3soipdEvalDeck, RingPeriodFollowsItsLoad)
{
    const double slow = ringPeriod("10f");
    const double fast = ringPeriod("5f");
    ASSERT_TRUE(std::isfinite(slow) && std::isfinite(fast)) << slow << " " << fast;
    EXPECT_GT(slow, 1e-10);
    EXPECT_NEAR(fast / slow, 0.5, 0.05);
}

} // namespace
