// B3SOIDD's load through the batch program, against physics worked by
// hand: the body diodes' law, the temperature rise of self-heating, the
// small-signal gain against the DC slope, the pole of a loaded stage,
// the output noise's body-current source, a mirrored inverter and a ring.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

const std::string cardD1
    = ".model d1 nmos level=56 tox=1e-8 tsi=1e-7 tbox=3e-7 alpha0=0 agidl=0 isbjt=0 isrec=0 istun=0 isdif=1e-4";

ProgramResult runDeck(const std::string& deck)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", deck);
    return run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"), 120);
}

// Every value printed after "name = ", in order.
std::vector<double> allPrinted(const std::string& out, const std::string& name)
{
    std::vector<double> values;
    for (std::size_t at = out.find(name + " = "); at != std::string::npos; at = out.find(name + " = ", at + 1))
        values.push_back(std::strtod(out.c_str() + at + name.size() + 3, nullptr));
    return values;
}

double printed(const std::string& out, const std::string& name)
{
    const std::vector<double> v = allPrinted(out, name);
    return v.empty() ? NAN : v.front();
}

// With d = g = s = e = 0 and the body at 0.6 V only the two body diodes
// conduct, each jdif WTsi (e^(V/Vt) - 1) with WTsi = weff tsi = 10u x
// 0.1u = 1e-12 m^2 and Vt = 8.617087e-5 x 300.15 = 0.025864187 V:
// 2e-16 (e^(0.6/Vt) - 1) = 2.37595e-6 A, drawn out of vb.
TEST(B3soiddEvalDeck, BodyJunctionLaw)
{
    const ProgramResult r = runDeck("junction\n" + cardD1
        + "\nvd d 0 0\nvg g 0 0\nve e 0 0\nvb b 0 0.6\nm1 d g 0 e b d1 w=10u l=1u\n"
          ".control\nset numdgt=12\nop\nprint i(vb)\n.endc\n.end\n");
    const double i = printed(r.out, "i(vb)");
    const double vt = 8.617087e-5 * 300.15;
    const double expected = 2.0 * 1e-12 * 1e-4 * (std::exp(0.6 / vt) - 1.0);
    EXPECT_NEAR(expected, 2.37595e-6, 1e-11);
    EXPECT_NEAR(-i, expected, expected * 1e-6) << r.out << r.err;
}

// rth0 0.01 on the 10u-wide instance of a 0.1u film over a 0.3u box:
// rthScaled = 0.01 sqrt(3e-7 / 1e-7) / 10e-6 = 1732.05 K/W, so the
// temperature node rises by 1732.05 x |i(vd)| x 1.5 V.
TEST(B3soiddEvalDeck, SelfHeatingRise)
{
    const ProgramResult r = runDeck("heat\n" + cardD1
        + " shmod=1\nvd d 0 1.5\nvg g 0 1.5\nm1 d g 0 0 0 d1 w=10u l=1u rth0=0.01\n"
          ".control\nset numdgt=12\nop\nprint i(vd) v(m1#temp)\n.endc\n.end\n");
    const double id = printed(r.out, "i(vd)");
    const double rise = printed(r.out, "v(m1#temp)");
    ASSERT_GT(std::fabs(id), 1e-6) << r.out << r.err;
    const double rth = 0.01 * std::sqrt(3e-7 / 1e-7) / 10e-6;
    EXPECT_NEAR(rth, 1732.05, 0.01);
    EXPECT_NEAR(rise, rth * std::fabs(id) * 1.5, 0.01 * rise);
}

// The stage: the instance behind 10k from 2 V, body at the source.
std::string stage(const std::string& model, const std::string& extra, const std::string& control)
{
    return "stage\n" + cardD1 + " " + model
        + "\nvdd vdd 0 2\nrl vdd d 10k\nvg g 0 dc 1 ac 1\nm1 d g 0 0 0 d1 w=10u l=1u\n" + extra
        + ".control\nset numdgt=12\n" + control + ".endc\n.end\n";
}

// The small-signal gain at 1 Hz is the DC slope, (v(d) at 0.999 V - v(d)
// at 1.001 V) / 2 mV, with the phase of an inversion; at 1 MHz the
// imaginary part grows with omega (ten times at ten times the
// frequency, while the stage's pole is far above).
TEST(B3soiddEvalDeck, SmallSignalGainIsTheDcSlope)
{
    for (const char* gate : { "1", "1.5" }) {
        const std::string sweep = std::string("alter vg dc ") + gate + "\n";
        const ProgramResult r = runDeck(stage("", "",
            sweep
                + "ac lin 1 1 1\nprint vm(d) vp(d)\nac lin 1 1e3 1e3\nprint vi(d)\nac lin 1 1e4 1e4\nprint vi(d)\n"
                  "alter vg dc "
                + std::to_string(std::atof(gate) - 1e-3) + "\nop\nprint v(d)\nalter vg dc "
                + std::to_string(std::atof(gate) + 1e-3) + "\nop\nprint v(d)\n"));
        const double gain = printed(r.out, "vm(d)");
        const double phase = printed(r.out, "vp(d)");
        const std::vector<double> imag = allPrinted(r.out, "vi(d)");
        const std::vector<double> vd = allPrinted(r.out, "v(d)");
        ASSERT_EQ(vd.size(), 2u) << r.out << r.err;
        ASSERT_EQ(imag.size(), 2u) << r.out << r.err;
        const double slope = (vd[0] - vd[1]) / 2e-3;
        EXPECT_NEAR(gain, slope, 1e-3 * slope) << gate;
        EXPECT_NEAR(std::fabs(phase) * 180.0 / std::numbers::pi, 180.0, 0.01) << gate;
        EXPECT_NEAR(imag[1] / imag[0], 10.0, 0.01) << gate;
    }
}

// The stage with 1 pF on the drain has one real pole at
// -(1/RL + gds) / (1 pF + Cdd) rad/s, gds asked of the instance and Cdd
// the drain's own capacitance, Im(i) / omega of the drain driven at its
// operating point.
TEST(B3soiddEvalDeck, PoleOfTheLoadedStage)
{
    const ProgramResult r = runDeck(
        stage("", "cl d 0 1p\n", "alter vg dc 1.5\nop\nprint v(d) @m1[gds]\npz g 0 d 0 vol pol\nprint all\n"));
    const double vd = printed(r.out, "v(d)");
    const double gds = printed(r.out, "@m1[gds]");
    ASSERT_TRUE(std::isfinite(vd) && std::isfinite(gds)) << r.out << r.err;
    const std::size_t at = r.out.find("all = ");
    ASSERT_NE(at, std::string::npos) << r.out << r.err;
    const double pole = std::strtod(r.out.c_str() + at + 6, nullptr);
    const ProgramResult drive = runDeck("drain\n" + cardD1 + "\nvg g 0 1.5\nvd d 0 dc " + std::to_string(vd)
        + " ac 1\nm1 d g 0 0 0 d1 w=10u l=1u\n.control\nset numdgt=12\nac lin 1 1e6 1e6\nprint "
          "imag(i(vd))\n.endc\n.end\n");
    const double cdd = std::fabs(printed(drive.out, "imag(i(vd))")) / (2.0 * std::numbers::pi * 1e6);
    ASSERT_GT(cdd, 1e-16) << drive.out << drive.err;
    const double expected = -(1.0 / 10e3 + gds) / (1e-12 + cdd);
    EXPECT_NEAR(pole, expected, 0.01 * std::fabs(expected));
}

// The body-current source: a body given on the card and joined to
// nothing else floats; its shot noise 2q |2 noif Ibs m| |H(sp, b)|^2 with
// Ibs = jdif WTsi (e^(vbs/Vt) - 1) at the body's own voltage, and H the
// gain from a unit current injected into the body (an AC source there).
// The instance's total is the sum of its five sources.
TEST(B3soiddEvalDeck, BodyCurrentNoise)
{
    const std::string deck = "noise\n" + cardD1
        + " noimod=1 kf=0\nvdd vdd 0 2\nrl vdd d 10k\nvg g 0 dc 1 ac 1\nib 0 b dc 0 ac 1\n"
          "m1 d g 0 0 b d1 w=10u l=1u\n.options noacct\n.control\nset numdgt=14\nop\nprint v(b)\n"
          "ac lin 1 100 100\nprint vm(d)\nnoise v(d) vg lin 1 100 100 1\nsetplot noise1\n"
          "print onoise.m1.rd onoise.m1.rs onoise.m1.id onoise.m1.1overf onoise.m1.fb onoise.m1\n.endc\n.end\n";
    const ProgramResult r = runDeck(deck);
    const double vb = printed(r.out, "v(b)");
    const double h = printed(r.out, "vm(d)");
    const double fb = printed(r.out, "onoise.m1.fb");
    ASSERT_TRUE(std::isfinite(vb) && std::isfinite(h) && fb > 0.0) << r.out << r.err;
    const double vt = 8.617087e-5 * 300.15;
    const double ibs = 1e-4 * 1e-12 * (std::exp(vb / vt) - 1.0);
    const double expected = 2.0 * 1.60219e-19 * std::fabs(2.0 * ibs) * h * h;
    EXPECT_NEAR(fb, expected, 1e-3 * expected);
    double sum = 0.0;
    for (const char* part : { "onoise.m1.rd", "onoise.m1.rs", "onoise.m1.id", "onoise.m1.1overf", "onoise.m1.fb" })
        sum += printed(r.out, part);
    const double total = printed(r.out, "onoise.m1");
    EXPECT_NEAR(total, sum, 1e-12 * total);
}

// The debug logs: at debug 4 every evaluation of the n-channel instance
// is appended to b3soiddn.log, opened by its header line, and the AC load
// writes b3soiddac.log; at debug 0 nothing is opened.
TEST(B3soiddEvalDeck, DebugLogs)
{
    for (const char* debug : { "4", "0" }) {
        TempDir dir;
        const std::string path = dir.write("deck.cir",
            "logs\n" + cardD1 + "\nvdd vdd 0 2\nrl vdd d 10k\nvg g 0 dc 1 ac 1\nm1 d g 0 0 0 d1 w=10u l=1u debug="
                + debug + "\n.control\nop\nac lin 1 1 1\n.endc\n.end\n");
        const std::string work = dir.sub("work");
        const ProgramResult r = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, work, 120);
        const std::string log = dir.read("work/b3soiddn.log");
        const std::string ac = dir.read("work/b3soiddac.log");
        if (std::string(debug) == "0") {
            EXPECT_EQ(log, "") << r.err;
            EXPECT_EQ(ac, "") << r.err;
            continue;
        }
        EXPECT_EQ(log.rfind("******* Time : 0.00000e+00 ******* Device:  m1  Iteration:  0\n", 0), 0u) << log;
        EXPECT_NE(log.find("Convergent Criteria : vbs "), std::string::npos) << log;
        EXPECT_NE(log.find("Vthfd = "), std::string::npos) << log;
        EXPECT_NE(log.find("... INIT SMSIG ...\n"), std::string::npos) << log;
        EXPECT_EQ(ac.rfind(".......omega=6.28319e+00\n", 0), 0u) << ac;
        EXPECT_NE(ac.find("AC condunctance...\n"), std::string::npos) << ac;
        EXPECT_NE(r.err.find("DC op. point converge with "), std::string::npos) << r.err;
    }
}

// The inverter of a B3SOIDD nmos and its exact mirror (vth0 -0.7, the
// same u0, backgates at their sources): Vin = 1 V gives 1.000 V; the DC
// sweep falls through 1 V at 1 V; a transient converges.
const std::string inverterModels = ".model n1 nmos level=56 tox=1e-8 tsi=1e-7 tbox=3e-7 vth0=0.7 u0=400 isdif=1e-4\n"
                                   ".model p1 pmos level=56 tox=1e-8 tsi=1e-7 tbox=3e-7 vth0=-0.7 u0=400 isdif=1e-4\n";

TEST(B3soiddEvalDeck, MirroredInverter)
{
    const ProgramResult r = runDeck("inverter\n" + inverterModels
        + "vdd vdd 0 2\nvin in 0 dc 1 pulse(0 2 1n 1n 1n 5n 12n)\nmn out in 0 0 n1 w=10u l=1u\n"
          "mp out in vdd vdd p1 w=10u l=1u\ncl out 0 10f\n.control\nset numdgt=10\nop\nprint v(out)\n"
          "dc vin 0 2 0.5\nprint v(out)\ntran 0.1n 30n\nprint v(out)\n.endc\n.end\n");
    const std::vector<double> out = allPrinted(r.out, "v(out)");
    ASSERT_FALSE(out.empty()) << r.out << r.err;
    EXPECT_NEAR(out[0], 1.0, 1e-3);
    EXPECT_EQ(r.err.find("rror"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Transient Analysis"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("DC transfer characteristic"), std::string::npos) << r.out << r.err;
}

// A ring's run: the printed (time, v(n0)) table.
struct RingRun {
    std::vector<double> time, v;
    ProgramResult result;
};

RingRun ringRun(const std::string& deck)
{
    RingRun run;
    run.result = runDeck(deck);
    // The printed table: index, time, v(n0).
    std::size_t at = run.result.out.find("v(n0)");
    if (at == std::string::npos)
        return run;
    const char* p = run.result.out.c_str() + at;
    while ((p = std::strchr(p, '\n'))) {
        char* end = nullptr;
        ++p;
        std::strtol(p, &end, 10);
        if (end == p)
            continue;
        char* e2 = nullptr;
        const double time = std::strtod(end, &e2);
        if (e2 == end)
            continue;
        char* e3 = nullptr;
        const double value = std::strtod(e2, &e3);
        if (e3 != e2) {
            run.time.push_back(time);
            run.v.push_back(value);
        }
    }
    return run;
}

// The times v(n0) rises through 1 V, interpolated.
std::vector<double> risingCrossings(const RingRun& run)
{
    std::vector<double> times;
    for (std::size_t k = 1; k < run.v.size(); k++)
        if (run.v[k - 1] < 1.0 && run.v[k] >= 1.0)
            times.push_back(run.time[k - 1]
                + (1.0 - run.v[k - 1]) * (run.time[k] - run.time[k - 1]) / (run.v[k] - run.v[k - 1]));
    return times;
}

// Five such inverters in a ring oscillate: the first node crosses 1 V
// in both directions several times.
TEST(B3soiddEvalDeck, RingOscillates)
{
    std::string deck = "ring\n" + inverterModels + "vdd vdd 0 2\n";
    for (int k = 0; k < 5; k++) {
        char cards[200];
        std::snprintf(cards, sizeof cards,
            "mn%d n%d n%d 0 0 n1 w=2u l=1u\nmp%d n%d n%d vdd vdd p1 w=2u l=1u\nc%d n%d 0 20f\n", k, (k + 1) % 5, k, k,
            (k + 1) % 5, k, k, (k + 1) % 5);
        deck += cards;
    }
    deck += ".ic v(n0)=2 v(n1)=0 v(n2)=2 v(n3)=0 v(n4)=1\n.tran 0.1n 60n uic\n.print tran v(n0)\n.end\n";
    const RingRun run = ringRun(deck);
    ASSERT_GT(run.v.size(), 100u) << run.result.out << run.result.err;
    int crossings = 0;
    for (std::size_t k = 1; k < run.v.size(); k++)
        if ((run.v[k - 1] - 1.0) * (run.v[k] - 1.0) < 0.0)
            crossings++;
    EXPECT_GE(crossings, 6) << run.result.out;
}

// Five inverters of 10u/1u, floating bodies, started from zero with a
// current kick, `options` added.
std::string kickedRing(const std::string& options)
{
    const std::string common = " tox=1e-8 tsi=1e-7 tbox=3e-7 isbjt=0 isrec=0 isdif=1e-4 capmod=2 u0=0.067 ";
    std::string deck = "kicked ring\n.model n1 nmos level=56" + common + "vth0=0.7\n.model p1 pmos level=56" + common
        + "vth0=-0.7\n.subckt inv in out vdd\nmn out in 0 0 n1 w=10u l=1u\nmp out in vdd vdd p1 w=10u l=1u\n"
          "c1 out 0 10f\n.ends\n";
    for (int k = 0; k < 5; k++) {
        char card[64];
        std::snprintf(card, sizeof card, "x%d n%d n%d vdd inv\n", k, k, (k + 1) % 5);
        deck += card;
    }
    return deck + "vdd vdd 0 2\ni1 0 n0 pulse(0 100u 0 0.01n 0.01n 0.1n 1)\n" + options
        + ".tran 10p 10n uic\n.print tran v(n0)\n.end\n";
}

// With the bypass option on, an instance kept from an earlier iterate
// must still let the convergence test pass: the ring runs to its end
// (it stopped with "Timestep too small" near 1 ns when a bypassed
// instance failed that test at every iteration), and it rises through
// 1 V at the times of the run that evaluates every instance, within 1 %
// of the period.
TEST(B3soiddEvalDeck, RingWithBypassRunsAsWithout)
{
    const RingRun plain = ringRun(kickedRing(""));
    const RingRun bypassed = ringRun(kickedRing(".options bypass=1\n"));
    EXPECT_EQ(bypassed.result.out.find("Timestep too small"), std::string::npos) << bypassed.result.out;
    EXPECT_EQ(bypassed.result.err.find("Timestep too small"), std::string::npos) << bypassed.result.err;
    const std::vector<double> a = risingCrossings(plain);
    const std::vector<double> b = risingCrossings(bypassed);
    ASSERT_GE(a.size(), 3u) << plain.result.out;
    ASSERT_EQ(a.size(), b.size()) << bypassed.result.out;
    const double period = a.back() - a[a.size() - 2];
    for (std::size_t k = 0; k < a.size(); k++)
        EXPECT_NEAR(b[k], a[k], 0.01 * period) << "crossing " << k;
}

} // namespace
