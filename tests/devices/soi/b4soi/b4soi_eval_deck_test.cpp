// The B4SOI evaluation through the batch program, against values worked
// by hand: the diode law of the two junctions (nf = 2 splitting w), zero
// drain current at zero drain voltage (to rounding), the exchange of drain and source
// negating it, the asked conductances against central differences of the
// asked current, and a CMOS inverter of mirrored devices switching at
// half the supply.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const n1 = ".model n1 nmos level=58 isbjt=0 isrec=0 isdif=1e-4\n";

ProgramResult runDeck(const std::string& deck)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", deck);
    return run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.sub("work"));
}

// The value of a "name = value" line printed by the control block.
double printed(const std::string& out, const std::string& name)
{
    const std::size_t at = out.find(name + " = ");
    if (at == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + at + name.size() + 3, nullptr);
}

// The value of a measurement line ("name   =  value").
double measured(const std::string& out, const std::string& name)
{
    const std::size_t at = out.find(name + " ");
    const std::size_t equals = at == std::string::npos ? at : out.find('=', at);
    if (equals == std::string::npos)
        return NAN;
    return std::strtod(out.c_str() + equals + 1, nullptr);
}

// The operating point of one instance between fixed sources, printing
// what `show` names.
ProgramResult operatingPoint(const std::string& sources, const std::string& element, const std::string& model,
    const std::string& show)
{
    return runDeck("b4soi\n" + sources + element + "\n" + model + ".control\nset numdgt=12\nop\n" + show + ".endc\n.end\n");
}

// Body contact at V, every other terminal at 0: each junction carries
// isdif (w tsi) (e^(V/vtm) - 1), vtm = 0.0258641864 at 27 C. w is the
// total width: two fingers of w/2 carry the same current.
TEST(B4soiEvalDeck, DiodeLawOfTheJunctions)
{
    const struct {
        double v, current;
        const char* fingers;
    } rows[] = { { 0.5, 4.97396e-8, "" }, { 0.6, 2.37595e-6, "" }, { 0.5, 4.97396e-8, " nf=2" } };
    for (const auto& row : rows) {
        const ProgramResult r = operatingPoint("vd d 0 0\nvg g 0 0\nvs s 0 0\nve e 0 0\nvp p 0 " + std::to_string(row.v)
                + "\n",
            std::string("m1 d g s e p n1 w=10u l=1u") + row.fingers, n1, "print i(vp)\n");
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NEAR(-printed(r.out, "i(vp)"), row.current, 1e-6 * row.current) << row.v << row.fingers << r.out;
    }
}

TEST(B4soiEvalDeck, DrainCurrentVanishesAtZeroDrainVoltageAndTurnsWithTheDevice)
{
    const ProgramResult zero = operatingPoint("vd d 0 0\nvg g 0 1.2\n", "m1 d g 0 0 0 n1 w=10u l=1u", n1, "print i(vd)\n");
    ASSERT_EQ(zero.status, 0) << zero.out << zero.err;
    EXPECT_LT(std::fabs(printed(zero.out, "i(vd)")), 1e-15) << zero.out; // rounding of Vdseff only
    // The same device with drain and source exchanged (as = ad, ps = pd).
    const std::string sources = "vd d 0 0.8\nvg g 0 1.2\nvs s 0 0\n";
    const std::string inst = " w=10u l=1u as=1e-12 ad=1e-12 ps=12u pd=12u";
    const char* const show = "set numdgt=15\nprint i(vd)\n";
    const ProgramResult forward = operatingPoint(sources, "m1 d g s 0 s n1" + inst, n1, show);
    const ProgramResult reverse = operatingPoint(sources, "m1 s g d 0 s n1" + inst, n1, show);
    ASSERT_EQ(forward.status, 0) << forward.err;
    ASSERT_EQ(reverse.status, 0) << reverse.err;
    const double a = printed(forward.out, "i(vd)"), b = printed(reverse.out, "i(vd)");
    EXPECT_LT(a, 0.0);
    // The body tied to the source in both: the exchange sees the same device.
    EXPECT_NEAR(b, a, 1e-12 * std::fabs(a)) << forward.out << reverse.out;
}

// The asked gm and gds against central differences (1 mV) of the asked
// drain current.
TEST(B4soiEvalDeck, AskedConductancesAreSlopesOfTheCurrent)
{
    auto ids = [&](double vg, double vd) {
        const ProgramResult r = operatingPoint("vd d 0 " + std::to_string(vd) + "\nvg g 0 " + std::to_string(vg) + "\n",
            "m1 d g 0 0 0 n1 w=10u l=1u", n1, "print @m1[ids] @m1[gm] @m1[gds]\n");
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    };
    for (const auto& [vg, vd] : { std::pair { 1.5, 1.5 }, std::pair { 1.5, 0.05 } }) {
        const ProgramResult at = ids(vg, vd);
        const double gm = printed(at.out, "@m1[gm]"), gds = printed(at.out, "@m1[gds]");
        const double dg = (printed(ids(vg + 1e-3, vd).out, "@m1[ids]") - printed(ids(vg - 1e-3, vd).out, "@m1[ids]"))
            / 2e-3;
        const double dd = (printed(ids(vg, vd + 1e-3).out, "@m1[ids]") - printed(ids(vg, vd - 1e-3).out, "@m1[ids]"))
            / 2e-3;
        EXPECT_NEAR(gm, dg, 1e-4 * std::fabs(dg)) << vg << " " << vd << at.out;
        EXPECT_NEAR(gds, dd, 1e-4 * std::fabs(dd)) << vg << " " << vd << at.out;
        EXPECT_GT(gm, 0.0);
    }
}

// Mirrored n- and p-channel devices (each backgate and body contact at its
// own source) switch at half the supply.
TEST(B4soiEvalDeck, InverterOfMirroredDevicesSwitchesAtHalfTheSupply)
{
    const std::string deck = "inverter\nvdd vdd 0 1.2\nvin in 0 0.6\nmn out in 0 0 0 n1 w=10u l=1u\n"
                             "mp out in vdd vdd vdd p1 w=10u l=1u\n"
                             ".model n1 nmos level=58 isbjt=0 isrec=0 isdif=1e-4 vth0=0.7 u0=0.067 eu=1.67\n"
                             ".model p1 pmos level=58 isbjt=0 isrec=0 isdif=1e-4 vth0=-0.7 u0=0.067 eu=1.67\n"
                             ".control\nset numdgt=12\nop\nprint v(out)\ndc vin 0 1.2 0.01\nmeas dc cross when v(out)=0.6\n.endc\n.end\n";
    const ProgramResult r = runDeck(deck);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NEAR(printed(r.out, "v(out)"), 0.6, 1e-3) << r.out;
    EXPECT_NEAR(measured(r.out, "cross"), 0.6, 1e-3) << r.out;
}

// Self-heating with rthEff = rth0 / w = 1000 K/W: the temperature node
// rises by 1000 ids vds.
TEST(B4soiEvalDeck, SelfHeatingRiseIsPowerTimesThermalResistance)
{
    const ProgramResult r = operatingPoint("vd d 0 1.5\nvg g 0 1.5\n", "m1 d g 0 0 0 b t n1 w=10u l=1u",
        ".model n1 nmos level=58 isbjt=0 isrec=0 isdif=1e-4 shmod=1 rth0=0.01\n", "print v(t) @m1[ids]\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const double ids = printed(r.out, "@m1[ids]");
    ASSERT_GT(ids, 0.0) << r.out;
    EXPECT_NEAR(printed(r.out, "v(t)"), 1000.0 * ids * 1.5, 0.01 * 1000.0 * ids * 1.5) << r.out;
}

// A five-stage ring of the inverters runs in a transient; halving the
// load capacitors (which dominate the node capacitance) about halves the
// period.
TEST(B4soiEvalDeck, RingOscillatorPeriodFollowsTheLoad)
{
    auto period = [](const char* cap, const char* stop) {
        std::string deck = "ring\nvdd vdd 0 1.2\n";
        for (int i = 0; i < 5; i++) {
            char lines[256];
            std::snprintf(lines, sizeof lines,
                "mn%d n%d n%d 0 0 0 n1 w=10u l=1u\nmp%d n%d n%d vdd vdd vdd p1 w=10u l=1u\nc%d n%d 0 %s\n", i,
                (i + 1) % 5, i, i, (i + 1) % 5, i, i, (i + 1) % 5, cap);
            deck += lines;
        }
        deck += ".model n1 nmos level=58 isbjt=0 isrec=0 isdif=1e-4 vth0=0.7 u0=0.067 eu=1.67\n"
                ".model p1 pmos level=58 isbjt=0 isrec=0 isdif=1e-4 vth0=-0.7 u0=0.067 eu=1.67\n"
                ".ic v(n0)=0 v(n1)=1.2 v(n2)=0 v(n3)=1.2 v(n4)=0\n.tran 0.1n "
            + std::string(stop) + " uic\n.control\nrun\nmeas tran t3 when v(n0)=0.6 rise=3\n"
                                  "meas tran t5 when v(n0)=0.6 rise=5\n.endc\n.end\n";
        const ProgramResult r = runDeck(deck);
        EXPECT_EQ(r.status, 0) << r.err;
        return (measured(r.out, "t5") - measured(r.out, "t3")) / 2.0;
    };
    const double full = period("1p", "800n"), half = period("0.5p", "400n");
    ASSERT_GT(full, 0.0);
    EXPECT_NEAR(half / full, 0.5, 0.05) << full << " " << half;
}

// A common-source stage (RL 10k from 2 V): the small-signal gain at 1 Hz
// is the DC slope of v(d) by central differences (VG 1 +- 1 mV) within
// 0.1 %, with the phase of an inverting stage, for the network variants.
TEST(B4soiEvalDeck, SmallSignalGainIsTheDcSlope)
{
    const char* rows[][3] = {
        { "", "", "" },
        { "shmod=1 rth0=0.01", "", " b t" }, // 0.1 us thermal time constant: 1 Hz is DC
        { "rgatemod=1 rshg=10", "", "" },
        { "rbodymod=1", "", "" },
        { "rdsmod=1 rsh=10", " nrd=1 nrs=1", "" },
        { "", " m=2", "" },
    };
    for (const auto& row : rows) {
        auto stage = [&](const char* vg, const char* control) {
            const ProgramResult r = runDeck(std::string("stage\nvdd vdd 0 2\nrl vdd d 10k\nvg g 0 dc ") + vg
                + " ac 1\nm1 d g 0 0 0" + row[2] + " n1 w=10u l=1u" + row[1]
                + "\n.model n1 nmos level=58 isbjt=0 isrec=0 isdif=1e-4 " + row[0] + "\n.control\nset numdgt=12\n"
                + control + ".endc\n.end\n");
            EXPECT_EQ(r.status, 0) << r.err;
            return r;
        };
        const double up = printed(stage("1.001", "op\nprint v(d)\n").out, "v(d)");
        const double down = printed(stage("0.999", "op\nprint v(d)\n").out, "v(d)");
        const ProgramResult ac = stage("1", "ac dec 1 1 1\nprint vm(d) vp(d)\n");
        const double gain = (up - down) / 2e-3;
        ASSERT_LT(gain, 0.0) << row[0] << row[1];
        EXPECT_NEAR(printed(ac.out, "vm(d)"), -gain, 1e-3 * -gain) << row[0] << row[1] << ac.out;
        EXPECT_NEAR(std::fabs(printed(ac.out, "vp(d)")), M_PI, 0.01 * M_PI / 180.0) << row[0] << row[1];
    }
}

// Without overlaps the gate's AC current at 1 MHz is 2 pi f cgg 1 V from
// the asked cgg; m = 2 doubles it.
TEST(B4soiEvalDeck, GateCurrentIsOmegaTimesTheAskedCgg)
{
    double single = 0.0;
    for (const char* multiplier : { "", " m=2" }) {
        const ProgramResult r = runDeck(std::string("cg\nvd d 0 1\nvg g 0 dc 1.5 ac 1\nm1 d g 0 0 0 n1 w=10u l=1u")
            + multiplier
            + "\n.model n1 nmos level=58 isbjt=0 isrec=0 isdif=1e-4 cgso=0 cgdo=0 cgsl=0 cgdl=0 cf=0 cgeo=0\n"
              ".control\nset numdgt=12\nop\nprint @m1[cgg]\nac lin 1 1meg 1meg\nprint mag(i(vg))\n.endc\n.end\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const double cgg = printed(r.out, "@m1[cgg]"), current = printed(r.out, "mag(i(vg))");
        ASSERT_GT(cgg, 0.0) << r.out;
        if (!*multiplier) {
            single = current;
            EXPECT_NEAR(current, 2.0 * M_PI * 1e6 * cgg, 1e-3 * current) << r.out;
        } else {
            EXPECT_NEAR(current, 2.0 * single, 1e-3 * current) << r.out;
        }
    }
}

} // namespace
