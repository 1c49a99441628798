// The BSIM3v0 evaluation through the batch program: the long-channel
// threshold and current, the junction held at 0.5 V and its fixed thermal
// voltage, the mobility's temperature law, the channel and flicker noise
// of noiMod 1 (and none for a noiMod the version does not define), and an
// inverter and a common-source stage whose AC gain is their DC slope.
#include "kit_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string cardP = "version=3.0 tox=1e-8 nch=1e17 rsh=0";

double relative(double value, double expected)
{
    return std::fabs(value - expected) / std::fabs(expected);
}

// A run that wrote its plots, with no error reported, ran.
bool ran(const KitDeckRun& run)
{
    return !run.plots.empty() && run.err.find("rror") == std::string::npos;
}

// The first point of a variable in the named plot.
double first(const KitDeckRun& run, const std::string& plot, const std::string& variable)
{
    const KitRawPlot* p = run.plot(plot);
    if (!p || p->values(variable).empty())
        return NAN;
    return p->values(variable).at(0);
}

// The long channel of vth0 = 0.7, k1 = 0.5, k2 = 0 (no short-channel,
// DIBL or narrow terms), W = L = 100u, at Vgs 1.5 and Vds 0.1. With k2 = 0
// the version's vbsc is -10; at vbs = 0, T0 = 9.999 and T1 = sqrt(9.999^2 +
// 0.04) = 10.001 give Vbseff = 0 and Vth = vth0 = 0.700000. At vbs = -1,
// T0 = 8.999, T1 = sqrt(81.022001) = 9.0012222, Vbseff = -0.9998889 and
// Vth = 0.7 + 0.5 (sqrt(0.8145425 + 0.9998889) - sqrt(0.8145425)) =
// 0.922244. The current at vbs 0 is gnucap's level 49 (its 3.3 equations,
// the same as 3.0's on so long a channel): 1.105726e-5 A.
std::string longChannel(double vb)
{
    return "long channel\n.model nm nmos level=49 version=3.0 vth0=0.7 k1=0.5 k2=0 k3=0 nlx=0 dvt0=0 dvt0w=0 "
           "eta0=0 etab=0 tox=1e-8 nch=1e17\nm1 d g 0 b nm w=100u l=100u\nvd d 0 0.1\nvg g 0 1.5\nvb b 0 "
        + std::to_string(vb) + "\n.save all @m1[id] @m1[vth]\n.op\n.end\n";
}

TEST(Bsim3v0LongChannel, ThresholdAndCurrent)
{
    const KitDeckRun zero = kitRunDeck(longChannel(0.0));
    ASSERT_TRUE(ran(zero)) << zero.out << zero.err;
    EXPECT_NEAR(first(zero, "Operating", "v(@m1[vth])"), 0.700000, 2e-6);
    EXPECT_LT(relative(first(zero, "Operating", "v(@m1[id])"), 1.105726e-5), 5e-3);
    const KitDeckRun back = kitRunDeck(longChannel(-1.0));
    ASSERT_TRUE(ran(back)) << back.out << back.err;
    EXPECT_NEAR(first(back, "Operating", "v(@m1[vth])"), 0.922244, 2e-6);
}

// The source junction alone forward-biased (drain, gate and source at 0;
// as = 1e-10, js = 1e-4, so Is = 1e-14 A), its current asked back:
// ibs = Is (e^(v / vt0) - 1) + gmin v with vt0 = 0.02586418638455146 V at
// any temperature. At 0.5 V: e^19.33175 = 2.4869818e8, ibs = 2.486982e-6
// A. At 0.6 V the version holds the diode and the gmin term at their 0.5 V
// values: the same current. At 0.4 V: 5.206446e-8 A, at 27 and at 77
// degrees alike (js has no temperature law here).
double sourceJunction(double vb, double celsius)
{
    const KitDeckRun run = kitRunDeck("junction\n.model n1 nmos level=49 " + cardP + " js=1e-4\n.options temp="
        + std::to_string(celsius) + "\nm1 0 0 0 b n1 w=10u l=1u as=1e-10\nvb b 0 " + std::to_string(vb)
        + "\n.save all @m1[ibs]\n.op\n.end\n");
    EXPECT_TRUE(ran(run)) << run.out << run.err;
    return first(run, "Operating", "v(@m1[ibs])");
}

TEST(Bsim3v0Junction, HeldAtHalfAVoltAndFixedThermalVoltage)
{
    const double half = sourceJunction(0.5, 27.0);
    EXPECT_LT(relative(half, 2.486982e-6), 1e-6);
    EXPECT_LT(relative(sourceJunction(0.6, 27.0), half), 1e-12);
    const double cold = sourceJunction(0.4, 27.0);
    EXPECT_LT(relative(cold, 5.206446e-8), 1e-6);
    EXPECT_LT(relative(sourceJunction(0.4, 77.0), cold), 1e-12);
}

// The linear-region current at 77 and 27 degrees with the gate drive held
// (Vg = Vth + 1 at each temperature, Vds 0.05) and every temperature term
// but the mobility's off (vsat 1e9, ua = ub = uc = 0 with their
// temperature coefficients): ueff follows u0 (T / Tnom)^ute with ute =
// -1.5, so the ratio is (350.15 / 300.15)^-1.5 = 0.793645.
TEST(Bsim3v0Temperature, MobilityLaw)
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

// The common-source stage: RD = 10k to 3.3 V, W = 10u, L = 1u, the gate at
// 1.2 V.
std::string stage(const std::string& model, const std::string& analyses, const char* vg = "1.2")
{
    return std::string("common source\nvdd vdd 0 3.3\nvg g 0 ") + vg
        + " ac 1\nrd vdd d 10k\nm1 d g 0 0 n1 w=10u l=1u\n.model n1 nmos level=49 " + cardP + " " + model
        + "\n.save all @m1[id] @m1[gm] @m1[gds] @m1[gmbs]\n" + analyses + ".end\n";
}

// |v(d)| at 1 Hz = gm / (1 / RD + gds), and the slope of v(d) between two
// operating points 2 mV apart; the stage's balance (3.3 - v(d)) / RD = id.
TEST(Bsim3v0Stage, GainIsTheDcSlope)
{
    const KitDeckRun run = kitRunDeck(stage("", ".op\n.ac lin 1 1 1\n"));
    ASSERT_TRUE(ran(run)) << run.out << run.err;
    const double vd = first(run, "Operating", "v(d)");
    EXPECT_LT(relative((3.3 - vd) / 1e4, first(run, "Operating", "v(@m1[id])")), 1e-6);
    const KitRawPlot* ac = run.plot("AC");
    ASSERT_NE(ac, nullptr);
    const double gain = std::abs(ac->complexValues("v(d)").at(0));
    const double gm = first(run, "Operating", "@m1[gm]");
    const double gds = first(run, "Operating", "@m1[gds]");
    EXPECT_LT(relative(gain, gm / (1e-4 + gds)), 1e-4);
    auto drainAt = [](const char* vg) { return first(kitRunDeck(stage("", ".op\n", vg)), "Operating", "v(d)"); };
    EXPECT_LT(relative(gain, (drainAt("1.199") - drainAt("1.201")) / 0.002), 2e-3);
    // nqsmod changes nothing at DC, and next to nothing at 1 Hz.
    const KitDeckRun nqs = kitRunDeck(stage("nqsmod=1", ".op\n.ac lin 1 1 1\n"));
    ASSERT_TRUE(ran(nqs)) << nqs.out << nqs.err;
    EXPECT_NEAR(first(nqs, "Operating", "v(d)"), vd, 1e-9);
    EXPECT_LT(relative(std::abs(nqs.plot("AC")->complexValues("v(d)").at(0)), gain), 1e-4);
}

// The channel's thermal noise of noiMod 1 at the output: 4kT (2/3)
// |gm + gds| |Z|^2 (the version leaves gmbs out) with Z = 1 / (1/RD + gds),
// 4kT = 4 x 1.3806226e-23 x 300.15; the flicker noise of noiMod 1,
// kf |id|^af / (f^ef leff^2 cox) |Z|^2 with kf 1e-25, af = ef = 1, leff =
// 1e-6 m, cox = 3.453133e-11 / 1e-8 F/m^2, at 1 kHz; no resistor noise
// with rsh = 0. noiMod 3 is not the version's: no channel or flicker noise.
TEST(Bsim3v0Stage, ChannelAndFlickerNoise)
{
    const KitDeckRun run = kitRunDeck(stage("noimod=1 kf=1e-25 af=1 ef=1", ".op\n.noise v(d) vg dec 1 1k 1k 1\n"));
    ASSERT_TRUE(ran(run)) << run.out << run.err;
    const double gm = first(run, "Operating", "@m1[gm]");
    const double gds = first(run, "Operating", "@m1[gds]");
    const double id = first(run, "Operating", "v(@m1[id])");
    const double z = 1.0 / (1e-4 + gds);
    const double thermal = 4.0 * 1.3806226e-23 * 300.15 * 2.0 / 3.0 * std::fabs(gm + gds) * z * z;
    const double flicker = 1e-25 * id / (1e3 * 1e-12 * 3.453133e-3) * z * z;
    const KitRawPlot* noise = run.plot("Noise Spectral");
    ASSERT_NE(noise, nullptr);
    EXPECT_LT(relative(noise->values("v(onoise.m1.id)").at(0), thermal), 1e-4);
    EXPECT_LT(relative(noise->values("v(onoise.m1.1overf)").at(0), flicker), 1e-4);
    EXPECT_EQ(noise->values("v(onoise.m1.rd)").at(0), 0.0);
    EXPECT_LT(relative(noise->values("v(onoise.m1)").at(0), thermal + flicker), 1e-4);

    const KitDeckRun other = kitRunDeck(stage("noimod=3 kf=1e-25", ".op\n.noise v(d) vg dec 1 1k 1k 1\n"));
    ASSERT_TRUE(ran(other)) << other.out << other.err;
    const KitRawPlot* none = other.plot("Noise Spectral");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->values("v(onoise.m1.id)").at(0), 0.0);
    EXPECT_EQ(none->values("v(onoise.m1.1overf)").at(0), 0.0);
}

// The charge form of noiMod 2 near Vds = 0: the channel is a resistor of
// conductance G = ueff |qinv| / leff^2 = ueff cox (W / L) Vgsteff, and its
// thermal noise is 4kT G |Z|^2. There gds = G dVdseff/dVds (to Abulk Vds /
// (2 Vgst2Vtm), some 1.3e-3): the version's smooth Vdseff has the slope
// (1 + T1 / T2) / 2 with T1 = Vdsat - Vds - delta, T2 = sqrt(T1^2 + 4 delta
// Vdsat), delta = 0.01 (0.984 at Vdsat 0.6). The long channel's drain at
// about 1.8 mV through 1k from 2 mV, Z = 1 / (1/1k + gds).
TEST(Bsim3v0LongChannel, ChargeFormThermalNoise)
{
    const std::string deck = "charge noise\n.model nm nmos level=49 version=3.0 vth0=0.7 k1=0.5 k2=0 k3=0 nlx=0 "
                             "dvt0=0 dvt0w=0 eta0=0 etab=0 tox=1e-8 nch=1e17 noimod=2\nm1 d g 0 0 nm w=100u l=100u\n"
                             "vdd vdd 0 0.002\nrd vdd d 1k\nvg g 0 1.5 ac 1\n.save all @m1[gds] @m1[vdsat]\n.op\n"
                             ".noise v(d) vg dec 1 1k 1k 1\n.end\n";
    const KitDeckRun run = kitRunDeck(deck);
    ASSERT_TRUE(ran(run)) << run.out << run.err;
    const double gds = first(run, "Operating", "@m1[gds]");
    const double vdsat = first(run, "Operating", "v(@m1[vdsat])");
    const double vds = first(run, "Operating", "v(d)");
    const double t1 = vdsat - vds - 0.01;
    const double slope = 0.5 * (1.0 + t1 / std::sqrt(t1 * t1 + 0.04 * vdsat));
    const double z = 1.0 / (1e-3 + gds);
    const double expected = 4.0 * 1.3806226e-23 * 300.15 * gds / slope * z * z;
    const KitRawPlot* noise = run.plot("Noise Spectral");
    ASSERT_NE(noise, nullptr);
    EXPECT_LT(relative(noise->values("v(onoise.m1.id)").at(0), expected), 3e-3);
}

// The inverter n1 10u/1u, p1 20u/1u at 3.3 V: the transfer falls from the
// supply to ground, and near its switching point the AC gain at 1 Hz is
// the slope of the DC transfer (self-consistency only: the short-channel
// equations of 3.0 differ from other versions').
TEST(Bsim3v0Inverter, TransferAndGain)
{
    const std::string head = "inverter\n.model n1 nmos level=49 " + cardP + "\n.model p1 pmos level=49 " + cardP
        + "\nvdd vdd 0 3.3\nmn out in 0 0 n1 w=10u l=1u\nmp out in vdd vdd p1 w=20u l=1u\n";
    const KitDeckRun sweep = kitRunDeck(head + "vin in 0 0\n.dc vin 0 3.3 0.05\n.end\n");
    ASSERT_TRUE(ran(sweep)) << sweep.out << sweep.err;
    ASSERT_EQ(sweep.plots.size(), 1u);
    const std::vector<double> vout = sweep.plots[0].values("v(out)");
    ASSERT_EQ(vout.size(), 67u);
    EXPECT_NEAR(vout.front(), 3.3, 1e-3);
    EXPECT_NEAR(vout.back(), 0.0, 1e-3);
    int crossing = -1;
    for (size_t i = 1; i < vout.size(); i++) {
        EXPECT_LE(vout[i], vout[i - 1] + 1e-9) << i;
        if (vout[i - 1] > 1.65 && vout[i] <= 1.65)
            crossing = static_cast<int>(i);
    }
    ASSERT_GT(crossing, 0);
    // A point on the transfer's steep part, below the crossing.
    const double vin = 0.05 * (crossing - 1) - 0.05;
    auto outAt = [&](double v) {
        return first(kitRunDeck(head + "vin in 0 " + std::to_string(v) + "\n.op\n.end\n"), "Operating", "v(out)");
    };
    const double slope = (outAt(vin + 0.001) - outAt(vin - 0.001)) / 0.002;
    const KitDeckRun ac = kitRunDeck(head + "vin in 0 " + std::to_string(vin) + " ac 1\n.op\n.ac lin 1 1 1\n.end\n");
    ASSERT_TRUE(ran(ac)) << ac.out << ac.err;
    const double gain = std::abs(ac.plot("AC")->complexValues("v(out)").at(0));
    EXPECT_GT(gain, 1.0);
    EXPECT_LT(relative(gain, std::fabs(slope)), 2e-3) << gain << " " << slope;
}

} // namespace
