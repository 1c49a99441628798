// The HiSIM2 load with the test evaluation installed (hsm2_test_evaluation.h),
// through decks sourced in the test process, against values worked out by
// hand:
//   VDD 3 V through RL 10k into the drain, VG 1.5 V: ov = 0.05 ln(1 + e^20)
//   = 1.0000000 V, so (3 - v)/1e4 = 1e-4 tanh(2 v), solved by bisection:
//   v(d) = 2.000669 V, Id = 99.9331 uA;
//   a DC sweep of VG: 2.988691, 2.750006 and 0.879580 V at 0.6, 1.0, 2.0 V;
//   the drain and source exchanged (reverse mode) give the same v(d); the
//   p-channel copy at mirrored voltages gives -v(d);
//   1 kohm into the gate's 1 pF, a step to 1 V: v(g) = 1 - 1/e at 1 ns;
//   a drain resistance of 100 ohm: the internal drain lies 100 Id below.
#include "hsm2_test_evaluation.h"
#include "hsm2_test_support.h"

#include "devices/hisim/hisim2/hsm2_load.h"

#include "support/deck_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class Hsm2Load : public ::testing::Test {
protected:
    HSM2evaluationInstalled evaluation { HSM2testEvaluate };
    DeckSession session;

    double value(const char* name, int point = 0)
    {
        vec_record* v = vector_in(plot_cur, name);
        if (!v) {
            std::string names;
            for (vec_record* w = plot_cur ? plot_cur->pl_dvecs : nullptr; w; w = w->vr_next)
                names += std::string(w->vr_name) + " ";
            ADD_FAILURE() << name << " not in: " << names << "\n" << session.out << session.err;
        }
        if (!v || point >= v->vr_length)
            return NAN;
        return v->vr_real[point];
    }
};

std::string amplifier(const std::string& device, const std::string& model, const std::string& extra = "")
{
    return "amplifier\nvdd dd 0 3\nrl dd d 10k\nvg g 0 1.5\n" + device + "\n.model nch " + model + "\n" + extra
        + ".end\n";
}

TEST_F(Hsm2Load, OperatingPoint)
{
    session.load(amplifier("m1 d g 0 0 nch", "nmos level=61"));
    session.command("op");
    EXPECT_NEAR(value("d"), 2.000669, 2e-6) << session.out << session.err;
    EXPECT_NEAR((3.0 - value("d")) / 1e4, 99.9331e-6, 2e-10);
}

TEST_F(Hsm2Load, SweepOfTheGate)
{
    session.load(amplifier("m1 d g 0 0 nch", "nmos level=61"));
    session.command("option reltol=1e-9");
    session.command("dc vg 0.6 2.0 0.2");
    const struct {
        int point;
        double vd;
    } cases[] = { { 0, 2.988691 }, { 2, 2.750006 }, { 7, 0.879580 } };
    for (const auto& c : cases)
        EXPECT_NEAR(value("d", c.point), c.vd, 2e-6) << c.point;
}

// The source terminal at the drain node and the drain at ground: the
// device runs in reverse mode with the same current.
TEST_F(Hsm2Load, ReverseModeAndTheChannelType)
{
    session.load(amplifier("m1 0 g d 0 nch", "nmos level=61"));
    session.command("option reltol=1e-9");
    session.command("op");
    EXPECT_NEAR(value("d"), 2.000669, 2e-6) << session.out << session.err;
    session.load("mirror\nvdd dd 0 -3\nrl dd d 10k\nvg g 0 -1.5\nm1 d g 0 0 pch\n.model pch pmos level=61\n.end\n");
    session.command("op");
    EXPECT_NEAR(value("d"), -2.000669, 2e-6) << session.out << session.err;
}

// rd = 1e-3 ohm cm over Weff 10u = 1e-3 cm: 100 ohm between the drain
// terminal and the internal drain.
TEST_F(Hsm2Load, DrainResistance)
{
    session.load(amplifier("m1 d g 0 0 nch w=10u", "nmos level=61 corsrd=-1 rd=1e-3", ".save v(d) v(m1#drain)\n"));
    session.command("op");
    const double vd = value("d");
    const double id = (3.0 - vd) / 1e4;
    EXPECT_NEAR(vd - value("m1#drain"), 100.0 * id, 1e-9) << session.out << session.err;
}

// 1 kohm into the gate charge Cg vgs (1 pF): tau = 1 ns.
TEST_F(Hsm2Load, GateChargeStep)
{
    session.load("gate rc\nvin in 0 pulse(0 1 0 1p 1p 1 2)\nr1 in g 1k\nvdd d 0 1\nm1 d g 0 0 nch\n"
                 ".model nch nmos level=61\n.tran 1p 2n\n.end\n");
    session.command("run");
    vec_record* time = vector_in(plot_cur, "time");
    vec_record* vgate = vector_in(plot_cur, "g");
    ASSERT_NE(time, nullptr) << session.out << session.err;
    ASSERT_NE(vgate, nullptr);
    int at = 0;
    while (at + 1 < time->vr_length && time->vr_real[at] < 1e-9)
        at++;
    EXPECT_NEAR(vgate->vr_real[at], 1.0 - std::exp(-time->vr_real[at] / 1e-9), 0.01 * 0.6321);
}

// At 1 kHz the gate capacitance is negligible: v(d)/v(g) = -gm/(1/RL + gds)
// with gm = 2 K ov th = 1.998662e-4 S and gds = K ov^2 (1 - th^2)/0.5 =
// 2.674740e-7 S at v(d) = 2.000669: -1.99333, at 180 degrees; and the
// same as the slope of two operating points at VG +- 1 mV.
TEST_F(Hsm2Load, SmallSignalGain)
{
    session.load("gain\nvdd dd 0 3\nrl dd d 10k\nvg g 0 1.5 ac 1\nm1 d g 0 0 nch\n.model nch nmos level=61\n.end\n");
    session.command("option reltol=1e-9");
    session.command("ac lin 1 1k 1k");
    vec_record* vd = vector_in(plot_cur, "d");
    ASSERT_NE(vd, nullptr) << session.out << session.err;
    ASSERT_NE(vd->vr_complex, nullptr);
    EXPECT_NEAR(vd->vr_complex[0].real, -1.99333, 1e-5);
    EXPECT_NEAR(vd->vr_complex[0].imag, 0.0, 1e-4);
    double at[2];
    for (int k = 0; k < 2; k++) {
        session.load(std::string("gain\nvdd dd 0 3\nrl dd d 10k\nvg g 0 ") + (k ? "1.501" : "1.499")
            + "\nm1 d g 0 0 nch\n.model nch nmos level=61\n.end\n");
        session.command("option reltol=1e-9");
        session.command("op");
        at[k] = value("d");
    }
    EXPECT_NEAR((at[1] - at[0]) / 2e-3 / vd->vr_complex[0].real, 1.0, 1e-3);
}

// Three amplifiers of the operating-point deck side by side, two in one
// model and one in another (with the substrate and gate networks on, which
// carry no current here), each drain behind its own 10k: every instance is
// loaded once per call, so each drain is at 2.000669 V and each stage's
// gain at 1 kHz is -1.99333. An instance skipped leaves its drain at 3 V
// (gain 0); one loaded twice doubles its current.
TEST_F(Hsm2Load, EveryInstanceOfEveryModelOnce)
{
    const std::string deck = "stages\nvdd dd 0 3\nrl1 dd d1 10k\nrl2 dd d2 10k\nrl3 dd d3 10k\nvg g 0 1.5 ac 1\n"
                             "m1 d1 g 0 0 nch\nm2 d2 g 0 0 nch\nm3 d3 g 0 0 nch2\n.model nch nmos level=61\n"
                             ".model nch2 nmos level=61 corbnet=1 corg=1 rshg=10\n.end\n";
    session.load(deck);
    session.command("option reltol=1e-9");
    session.command("op");
    for (const char* drain : { "d1", "d2", "d3" })
        EXPECT_NEAR(value(drain), 2.000669, 2e-6) << drain << "\n" << session.out << session.err;
    session.load(deck);
    session.command("option reltol=1e-9");
    session.command("ac lin 1 1k 1k");
    for (const char* drain : { "d1", "d2", "d3" }) {
        vec_record* vd = vector_in(plot_cur, drain);
        ASSERT_NE(vd, nullptr) << drain << "\n" << session.out << session.err;
        ASSERT_NE(vd->vr_complex, nullptr);
        EXPECT_NEAR(vd->vr_complex[0].real, -1.99333, 1e-5) << drain;
        EXPECT_NEAR(vd->vr_complex[0].imag, 0.0, 1e-4) << drain;
    }
}

// A pole-zero analysis through the deck: the gate's 1 pF (to the grounded
// source) behind 1 kohm is the one storage element, so v(d)/v(in) has the
// single pole -1/(1k 1p) = -1e9 rad/s; the drain holds no charge (qd = 0).
TEST_F(Hsm2Load, PoleOfTheGateNetwork)
{
    session.load("pole\nvin in 0 1.5 ac 1\nr1 in g 1k\nvdd dd 0 3\nrl dd d 10k\nm1 d g 0 0 nch\n"
                 ".model nch nmos level=61\n.end\n");
    session.command("pz in 0 d 0 vol pol");
    vec_record* pole = vector_in(plot_cur, "pole(1)");
    ASSERT_NE(pole, nullptr) << session.out << session.err;
    ASSERT_NE(pole->vr_complex, nullptr);
    EXPECT_NEAR(pole->vr_complex[0].real / -1e9, 1.0, 1e-6);
    EXPECT_NEAR(pole->vr_complex[0].imag, 0.0, 1.0);
    EXPECT_EQ(vector_in(plot_cur, "pole(2)"), nullptr);
}

// The noise at the drain, with the channel's thermal-noise conductance
// 1e-4 S and the flicker value 1e-12 (falph 1), at 300.15 K: the output
// impedance Zout = 1/(1/RL + gds) = 9973.32 ohm, so
//   .id   = 4kT 1e-4 Zout^2 = 5.5224904e-23 300.15 1e-4 9973.32^2 = 1.64874e-16 V^2/Hz,
//   .1ovf = 1e-12 / 1000 Zout^2 = 9.94672e-8 V^2/Hz at 1 kHz;
// no gate current, no series resistance: those densities are 0.
TEST_F(Hsm2Load, NoiseDensities)
{
    HSM2testDeviceNow.noithrml = 1e-4;
    HSM2testDeviceNow.noiflick = 1e-12;
    session.load("noise\nvdd dd 0 3\nrl dd d 10k\nvg g 0 1.5 ac 1\nm1 d g 0 0 nch\n.model nch nmos level=61 falph=1\n"
                 ".end\n");
    session.command("option reltol=1e-9");
    session.command("noise v(d) vg lin 1 1k 1k 1");
    HSM2testDeviceNow = {};
    EXPECT_NEAR(value("onoise.m1.id") / 1.64874e-16, 1.0, 1e-5) << session.out << session.err;
    EXPECT_NEAR(value("onoise.m1.1ovf") / 9.94672e-8, 1.0, 1e-5);
    for (const char* zero : { "onoise.m1.rd", "onoise.m1.rs", "onoise.m1.igs", "onoise.m1.igd", "onoise.m1.igb",
             "onoise.m1.ign" })
        EXPECT_EQ(value(zero), 0.0) << zero;
    EXPECT_NEAR(value("onoise.m1") / (1.64874e-16 + 9.94672e-8), 1.0, 1e-5);
}

// After an operating point, one more load at the same solution: with
// byptol > 0 (and the circuit's bypass on) the instance is bypassed and
// the evaluation count stays; with byptol 0 it is evaluated again.
TEST_F(Hsm2Load, BypassOfAnUnchangedSolution)
{
    for (double byptol : { 0.0, 0.5 }) {
        session.load(amplifier("m1 d g 0 0 nch", "nmos level=61 byptol=" + std::to_string(byptol)));
        session.command("op");
        CircuitRecord* circuit = current_circ->ci_circuit;
        ASSERT_NE(circuit, nullptr);
        circuit->bypass = 1;
        HSM2instance* here = nullptr;
        ModelHeader* head = nullptr;
        for (int t = 0; t < circuit->modelHeadCount && !here; t++) {
            if (circuit->modelHeads[t] && std::string(DeviceList[t]->deviceName) == "HiSIM2") {
                head = circuit->modelHeads[t];
                here = reinterpret_cast<HSM2instance*>(head->instances);
            }
        }
        ASSERT_NE(here, nullptr);
        const int called = here->HSM2_called;
        ASSERT_GT(called, 0);
        circuit->mode = modeDcOp | initFloating;
        // Once to store the biases of this very solution, then again.
        ASSERT_EQ(HSM2load(head, circuit), ERR_OK);
        const int before = here->HSM2_called;
        ASSERT_EQ(HSM2load(head, circuit), ERR_OK);
        EXPECT_EQ(here->HSM2_called, byptol > 0.0 ? before : before + 1) << byptol;
    }
}

} // namespace
