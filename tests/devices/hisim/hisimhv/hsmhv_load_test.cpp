// The HiSIMHV load with the test evaluation installed
// (hsmhv_test_evaluation.h), through decks sourced in the test process,
// against values worked out by hand:
//   VDD 3 V through RL 10k into the drain, VG 1.5 V: ov = 0.05 ln(1 + e^20)
//   = 1.0000000 V, so (3 - v)/1e4 = 1e-4 tanh(2 v), solved by bisection:
//   v(d) = 2.000669 V, Id = 99.9331 uA;
//   a DC sweep of VG: 2.988691, 2.750006 and 0.879580 V at 0.6, 1.0, 2.0 V;
//   the drain and source exchanged (reverse mode) give the same v(d), the
//   p-channel copy at mirrored voltages -v(d);
//   1 kohm into the gate's 1 pF, a step to 1 V: v(g) = 1 - 1/e at 1 ns.
#include "hsmhv_test_evaluation.h"
#include "hsmhv_test_support.h"

#include "circuit/matrix.h"
#include "devices/hisim/hisimhv/hsmhv_load.h"
#include "maths/sparse/sparse.h"

#include "support/deck_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

class HsmhvLoad : public ::testing::Test {
protected:
    HSMHVtestEvaluationInstalled evaluation;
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

    // The circuit and the first HiSIMHV model of the last deck.
    HSMHVinstance* instance(CircuitRecord** circuit, ModelHeader** head)
    {
        *circuit = current_circ->ci_circuit;
        for (int t = 0; t < (*circuit)->modelHeadCount; t++) {
            if ((*circuit)->modelHeads[t] && std::string(DeviceList[t]->deviceName) == "HiSIMHV") {
                *head = (*circuit)->modelHeads[t];
                return reinterpret_cast<HSMHVinstance*>((*head)->instances);
            }
        }
        return nullptr;
    }

    // The right-hand side and the matrix, row by row, after one DC load
    // of the kind's models into zeros.
    static std::vector<double> loadFromZero(CircuitRecord* circuit, ModelHeader* head)
    {
        const int size = mat_size(circuit->matrix);
        circuit->mode = modeDcOp | initFloating;
        sparse_clear(circuit->matrix);
        for (int k = 0; k <= size; k++)
            circuit->rhs[k] = 0.0;
        EXPECT_EQ(HSMHVload(head, circuit), ERR_OK);
        std::vector<double> values;
        for (int r = 1; r <= size; r++) {
            values.push_back(circuit->rhs[r]);
            for (int k = 1; k <= size; k++) {
                const SparseElement* e = sparse_find_element(circuit->matrix, r, k);
                values.push_back(e ? e->Re : 0.0);
            }
        }
        return values;
    }
};

std::string amplifier(const std::string& device, const std::string& model, const std::string& extra = "")
{
    return "amplifier\nvdd dd 0 3\nrl dd d 10k\nvg g 0 1.5\n" + device + "\n.model hv " + model + "\n" + extra
        + ".end\n";
}

TEST_F(HsmhvLoad, OperatingPoint)
{
    session.load(amplifier("m1 d g 0 0 hv", "nmos level=62 corsrd=0"));
    session.command("option reltol=1e-9");
    session.command("op");
    EXPECT_NEAR(value("d"), 2.000669, 2e-6) << session.out << session.err;
    EXPECT_NEAR((3.0 - value("d")) / 1e4, 99.9331e-6, 2e-10);
}

TEST_F(HsmhvLoad, SweepOfTheGate)
{
    session.load(amplifier("m1 d g 0 0 hv", "nmos level=62 corsrd=0"));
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
// device runs in reverse mode with the same current; the p-channel copy
// at mirrored voltages mirrors it.
TEST_F(HsmhvLoad, ReverseModeAndTheChannelType)
{
    session.load(amplifier("m1 0 g d 0 hv", "nmos level=62 corsrd=0"));
    session.command("option reltol=1e-9");
    session.command("op");
    EXPECT_NEAR(value("d"), 2.000669, 2e-6) << session.out << session.err;
    CircuitRecord* circuit = nullptr;
    ModelHeader* head = nullptr;
    ASSERT_NE(instance(&circuit, &head), nullptr);
    EXPECT_EQ(instance(&circuit, &head)->block->deviceMode, -1);
    session.load("mirror\nvdd dd 0 -3\nrl dd d 10k\nvg g 0 -1.5\nm1 d g 0 0 hv\n.model hv pmos level=62 corsrd=0\n"
                 ".end\n");
    session.command("option reltol=1e-9");
    session.command("op");
    EXPECT_NEAR(value("d"), -2.000669, 2e-6) << session.out << session.err;
}

// Eight amplifiers of one model, each with its own drain and gate
// voltage, every other one with drain and source exchanged: the load's
// walk, which asks for instances ahead of the one it loads, gives each
// instance its own nodes and elements (the sweep's values above).
TEST_F(HsmhvLoad, EachOfManyInstancesAtItsOwnPoint)
{
    const struct {
        const char* gate;
        double vd;
    } cases[] = { { "0.6", 2.988691 }, { "1.0", 2.750006 }, { "1.5", 2.000669 }, { "2.0", 0.879580 } };
    std::ostringstream deck;
    deck << "amplifiers\nvdd dd 0 3\n";
    for (int k = 0; k < 8; k++) {
        deck << "vg" << k << " g" << k << " 0 " << cases[k % 4].gate << "\nrl" << k << " dd d" << k << " 10k\n";
        if (k % 2 == 0)
            deck << "m" << k << " d" << k << " g" << k << " 0 0 hv\n";
        else
            deck << "m" << k << " 0 g" << k << " d" << k << " 0 hv\n";
    }
    deck << ".model hv nmos level=62 corsrd=0\n.end\n";
    session.load(deck.str());
    session.command("option reltol=1e-9");
    session.command("op");
    const char* drains[] = { "d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7" };
    for (int k = 0; k < 8; k++)
        EXPECT_NEAR(value(drains[k]), cases[k % 4].vd, 2e-6) << k << session.err;
}

// Amplifiers enough for the instances' blocks to take megabytes (the
// array then has pages of its own), four gate voltages among them and
// every other one reversed: each drain at the sweep's value for its gate,
// in a first circuit and in a larger one that replaces it.
TEST_F(HsmhvLoad, ArraysOfThousandsOfInstances)
{
    const struct {
        const char* gate;
        double vd;
    } gates[] = { { "0.6", 2.988691 }, { "1.0", 2.750006 }, { "1.5", 2.000669 }, { "2.0", 0.879580 } };
    for (const int count : { 2000, 3001 }) {
        std::ostringstream deck;
        deck << "amplifiers\nvdd dd 0 3\n";
        for (int g = 0; g < 4; g++)
            deck << "vg" << g << " g" << g << " 0 " << gates[g].gate << "\n";
        for (int k = 0; k < count; k++) {
            deck << "rl" << k << " dd d" << k << " 10k\n";
            if (k % 2 == 0)
                deck << "m" << k << " d" << k << " g" << k % 4 << " 0 0 hv\n";
            else
                deck << "m" << k << " 0 g" << k % 4 << " d" << k << " 0 hv\n";
        }
        deck << ".model hv nmos level=62 corsrd=0\n.end\n";
        session.load(deck.str());
        session.command("option reltol=1e-9");
        session.command("op");
        CircuitRecord* circuit = nullptr;
        ModelHeader* head = nullptr;
        ASSERT_NE(instance(&circuit, &head), nullptr);
        const auto* model = reinterpret_cast<const HSMHVmodel*>(head);
        ASSERT_EQ(model->blockCount, count);
        EXPECT_GE(sizeof(HSMHVblock) * static_cast<std::size_t>(count), std::size_t { 4 } << 20);
        int wrong = 0;
        for (int k = 0; k < count; k++) {
            char name[16];
            std::snprintf(name, sizeof name, "d%d", k);
            const double vd = value(name);
            if (!(std::fabs(vd - gates[k % 4].vd) < 2e-6) && wrong++ < 5)
                ADD_FAILURE() << count << " instances: " << name << " at " << vd << " V, not " << gates[k % 4].vd;
        }
        EXPECT_EQ(wrong, 0) << count;
    }
}

// 1 kohm into the gate charge Cg vgs (1 pF): tau = 1 ns.
TEST_F(HsmhvLoad, GateChargeStep)
{
    session.load("gate rc\nvin in 0 pulse(0 1 0 1p 1p 1 2)\nr1 in g 1k\nvdd d 0 1\nm1 d g 0 0 hv\n"
                 ".model hv nmos level=62 corsrd=0\n.options method=gear\n.tran 1p 2n\n.end\n");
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

// Self-heating with w = 5u (Rth = 1e-3/5u = 200 K/W, Gth 5e-3 S): the
// power P0 = Id Vds = 99.9331u 2.000669 = 1.99933e-4 W, capped smoothly at
// Pmax = shemax Gth = 2.5 W with delta = 0.1 Gth: P = 1.99893e-4 W, so
// the temperature node sits at P Rth = 0.0399786 K (the test evaluation's
// current does not depend on it).
TEST_F(HsmhvLoad, SelfHeatingPower)
{
    session.load(amplifier("m1 d g 0 0 hv w=5u", "nmos level=62 corsrd=0 coselfheat=1", ".save v(d) v(m1#temp)\n"));
    session.command("option reltol=1e-9");
    session.command("op");
    EXPECT_NEAR(value("d"), 2.000669, 2e-6) << session.out << session.err;
    EXPECT_NEAR(value("m1#temp"), 0.0399786, 1e-7);
}

// At 1 kHz the gate capacitance is negligible: v(d)/v(g) = -gm/(1/RL + gds)
// with gm = 2 K ov th = 1.998662e-4 S and gds = K ov^2 (1 - th^2)/0.5 =
// 2.674740e-7 S at v(d) = 2.000669: -1.99333, at 180 degrees; and the
// same as the slope of two operating points at VG +- 1 mV.
TEST_F(HsmhvLoad, SmallSignalGain)
{
    const std::string deck = "gain\nvdd dd 0 3\nrl dd d 10k\nvg g 0 %s\nm1 d g 0 0 hv\n"
                             ".model hv nmos level=62 corsrd=0\n.end\n";
    auto withGate = [&](const char* vg) {
        std::string d = deck;
        return d.replace(d.find("%s"), 2, vg);
    };
    session.load(withGate("1.5 ac 1"));
    session.command("option reltol=1e-9");
    session.command("ac lin 1 1k 1k");
    vec_record* vd = vector_in(plot_cur, "d");
    ASSERT_NE(vd, nullptr) << session.out << session.err;
    ASSERT_NE(vd->vr_complex, nullptr);
    EXPECT_NEAR(vd->vr_complex[0].real, -1.99333, 1e-5);
    EXPECT_NEAR(vd->vr_complex[0].imag, 0.0, 1e-4);
    double at[2];
    for (int k = 0; k < 2; k++) {
        session.load(withGate(k ? "1.501" : "1.499"));
        session.command("option reltol=1e-9");
        session.command("op");
        at[k] = value("d");
    }
    EXPECT_NEAR((at[1] - at[0]) / 2e-3 / vd->vr_complex[0].real, 1.0, 1e-3);
}

// The noise at the drain, with the channel's thermal-noise conductance
// 1e-4 S at 300.15 K: Zout = 1/(1/RL + gds) = 9973.32 ohm, so
//   .id = 4kT 1e-4 Zout^2 = 5.5224904e-23 300.15 1e-4 9973.32^2 = 1.64874e-16 V^2/Hz;
// corsrd 2 has no resistance noise, nor any other source here.
TEST_F(HsmhvLoad, NoiseDensities)
{
    HSMHVtestDeviceNow.noiseThermal = 1e-4;
    session.load("noise\nvdd dd 0 3\nrl dd d 10k\nvg g 0 1.5 ac 1\nm1 d g 0 0 hv\n"
                 ".model hv nmos level=62 corsrd=2\n.end\n");
    session.command("option reltol=1e-9");
    session.command("noise v(d) vg lin 1 1k 1k 1");
    EXPECT_NEAR(value("onoise.m1.id") / 1.64874e-16, 1.0, 1e-5) << session.out << session.err;
    for (const char* zero : { "onoise.m1.rd", "onoise.m1.rs", "onoise.m1.1ovf", "onoise.m1.ign" })
        EXPECT_EQ(value(zero), 0.0) << zero;
    EXPECT_NEAR(value("onoise.m1") / 1.64874e-16, 1.0, 1e-5);
}

// A noise switch the binary cannot honour lets the operating point run and
// refuses the noise analysis, naming the first switch that is on.
TEST_F(HsmhvLoad, NoiseSwitchesAreRefused)
{
    const struct {
        const char* model;
        const char* text;
    } cases[] = {
        { "coflick=1 cothrml=1", "COFLICK needs the HiSIM_HV 1.21 1/f noise equations" },
        { "cothrml=1 coign=1", "COTHRML needs the HiSIM_HV 1.21 channel thermal noise equations" },
        { "coign=1", "COIGN needs the HiSIM_HV 1.21 induced gate noise equations" },
    };
    for (const auto& c : cases) {
        session.load(std::string("noise\nvdd dd 0 3\nrl dd d 10k\nvg g 0 1.5 ac 1\nm1 d g 0 0 hv\n"
                                 ".model hv nmos level=62 corsrd=2 ")
            + c.model + "\n.end\n");
        session.command("op");
        EXPECT_LT(value("d"), 2.9) << c.model << " conducts at its operating point\n" << session.err;
        session.command("noise v(d) vg lin 1 1k 1k 1");
        EXPECT_NE(session.err.find(std::string("Fatal error: HiSIM_HV: MOSFET(m1) MODEL(hv): ") + c.text
                      + ", which are not available in this binary\n"),
            std::string::npos)
            << c.model << "\n"
            << session.err;
    }
}

// After an operating point, one more load at the same solution with the
// circuit's bypass on: the instance is bypassed (its evaluation count
// stays) unless the model heats itself.
TEST_F(HsmhvLoad, BypassOfAnUnchangedSolution)
{
    for (int selfHeat : { 0, 1 }) {
        session.load(amplifier("m1 d g 0 0 hv", "nmos level=62 corsrd=0 coselfheat=" + std::to_string(selfHeat)));
        session.command("op");
        CircuitRecord* circuit = nullptr;
        ModelHeader* head = nullptr;
        HSMHVinstance* here = instance(&circuit, &head);
        ASSERT_NE(here, nullptr);
        circuit->bypass = 1;
        circuit->mode = modeDcOp | initFloating;
        // Once to store the biases of this very solution, then again.
        ASSERT_EQ(HSMHVload(head, circuit), ERR_OK);
        const int before = here->block->evaluationCount;
        ASSERT_EQ(HSMHVload(head, circuit), ERR_OK);
        EXPECT_EQ(here->block->evaluationCount, selfHeat ? before + 1 : before) << selfHeat;
    }
}

// A bypassed load stamps what an evaluating load at the same solution
// stamps, entry by entry and on the right-hand side: the stored
// evaluation is that of these very biases. Forward and reverse (drain and
// source exchanged), with and without the series resistances, with NQS
// and with a body node on a source behind a resistor.
TEST_F(HsmhvLoad, BypassStampsWhatTheEvaluationStamps)
{
    const struct {
        const char* device;
        const char* model;
    } cases[] = {
        { "m1 d g 0 0 hv", "corsrd=0" },
        { "m1 0 g d 0 hv", "corsrd=0" },
        { "m1 d g s b hv\nrs s 0 10\nvb b 0 -0.2", "corsrd=1 rs=1e-3 rd=1e-3 corg=1 rshg=10 corbnet=1" },
        { "m1 s g d b hv\nrs s 0 10\nvb b 0 -0.2", "corsrd=1 rs=1e-3 rd=1e-3 conqs=1" },
    };
    for (const auto& c : cases) {
        session.load(amplifier(c.device, std::string("nmos level=62 ") + c.model));
        session.command("op");
        CircuitRecord* circuit = nullptr;
        ModelHeader* head = nullptr;
        HSMHVinstance* here = instance(&circuit, &head);
        ASSERT_NE(here, nullptr) << c.device << "\n" << session.err;
        auto loaded = [&](int bypass) {
            circuit->bypass = bypass;
            return loadFromZero(circuit, head);
        };
        const std::vector<double> evaluated = loaded(0);
        const int count = here->block->evaluationCount;
        const std::vector<double> bypassed = loaded(1);
        EXPECT_EQ(here->block->evaluationCount, count) << c.device << " " << c.model << ": not bypassed";
        ASSERT_EQ(bypassed.size(), evaluated.size());
        int nonzero = 0;
        for (std::size_t k = 0; k < evaluated.size(); k++) {
            EXPECT_EQ(bypassed[k], evaluated[k]) << c.device << " " << c.model << " entry " << k;
            nonzero += evaluated[k] != 0.0;
        }
        EXPECT_GE(nonzero, 3) << c.device << " " << c.model;
    }
}

// The sensitivity analysis narrows a model's list to one instance and
// loads it: three amplifiers of one model on drains and gates of their
// own, so that no matrix or right-hand-side entry (but the ground's) gets
// two instances' additions. The loads of the list narrowed to each
// instance in turn add up, entry by entry, to the load of the whole list;
// each evaluates its instance alone, and the whole list after them loads
// all three again.
TEST_F(HsmhvLoad, ANarrowedListLoadsItsInstancesAlone)
{
    std::ostringstream deck;
    deck << "amplifiers\nvdd dd 0 3\n";
    const char* gates[] = { "0.6", "1.5", "2.0" };
    for (int k = 0; k < 3; k++)
        deck << "vg" << k << " g" << k << " 0 " << gates[k] << "\nrl" << k << " dd d" << k << " 10k\nm" << k << " d"
             << k << " g" << k << " 0 0 hv\n";
    deck << ".model hv nmos level=62 corsrd=0\n.end\n";
    session.load(deck.str());
    session.command("op");
    CircuitRecord* circuit = nullptr;
    ModelHeader* head = nullptr;
    HSMHVinstance* first = instance(&circuit, &head);
    ASSERT_NE(first, nullptr) << session.err;
    std::vector<HSMHVinstance*> all;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance)
        all.push_back(reinterpret_cast<HSMHVinstance*>(i));
    ASSERT_EQ(all.size(), 3u);
    auto loaded = [&] { return loadFromZero(circuit, head); };
    auto counts = [&] {
        std::vector<int> n;
        for (HSMHVinstance* here : all)
            n.push_back(here->block->evaluationCount);
        return n;
    };
    const std::vector<double> whole = loaded();
    std::vector<double> sum(whole.size(), 0.0);
    for (std::size_t k = 0; k < all.size(); k++) {
        InstanceHeader* next = all[k]->header.nextInstance;
        head->instances = &all[k]->header;
        all[k]->header.nextInstance = nullptr;
        const std::vector<int> before = counts();
        const std::vector<double> alone = loaded();
        const std::vector<int> after = counts();
        all[k]->header.nextInstance = next;
        head->instances = &all[0]->header;
        int nonzero = 0;
        for (std::size_t e = 0; e < alone.size(); e++) {
            sum[e] += alone[e];
            nonzero += alone[e] != 0.0;
        }
        EXPECT_GE(nonzero, 3) << k;
        for (std::size_t j = 0; j < all.size(); j++)
            EXPECT_EQ(after[j] - before[j], j == k ? 1 : 0) << "narrowed to " << k << ", instance " << j;
    }
    for (std::size_t e = 0; e < whole.size(); e++)
        EXPECT_EQ(sum[e], whole[e]) << "entry " << e;
    const std::vector<int> before = counts();
    loaded();
    const std::vector<int> after = counts();
    for (std::size_t j = 0; j < all.size(); j++)
        EXPECT_EQ(after[j] - before[j], 1) << j;
}

// A temperature-rise jump of 10 K in one iteration becomes 1 + log10(10) =
// 2 K, and counts as not converged; a jump of 0.5 K is kept.
TEST_F(HsmhvLoad, TemperatureRiseLimit)
{
    session.load(amplifier("m1 d g 0 0 hv w=5u", "nmos level=62 corsrd=0 coselfheat=1"));
    session.command("op");
    CircuitRecord* circuit = nullptr;
    ModelHeader* head = nullptr;
    HSMHVinstance* here = instance(&circuit, &head);
    ASSERT_NE(here, nullptr);
    const int t = here->header.terminalNodes[5];
    ASSERT_GE(t, 1);
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    for (const auto& c : { std::pair { 10.0, 2.0 }, std::pair { 0.5, 0.5 } }) {
        circuit->mode = modeDcOp | initFloating;
        const double old = s0[HSMHV_st_deltemp];
        circuit->rhsOld[t] = old + c.first;
        circuit->nonConverged = 0;
        ASSERT_EQ(HSMHVload(head, circuit), ERR_OK);
        EXPECT_NEAR(s0[HSMHV_st_deltemp] - old, c.second, 1e-12) << c.first;
        EXPECT_EQ(circuit->nonConverged, c.first > 1.0 ? 1 : 0) << c.first;
        EXPECT_EQ(circuit->troubleInstance, c.first > 1.0 ? &here->header : circuit->troubleInstance);
    }
}

// The truncation bounds the step by the channel, junction and fringing
// charges (slots 13 to 21, 25, 27), never by the thermal charge (23): after
// a transient run, with every charge's history flat the step is not
// lowered, a thermal charge that jumps from step to step leaves it so, and
// the same jump in the gate charge lowers it.
TEST_F(HsmhvLoad, TruncationLeavesTheThermalCharge)
{
    session.load("gate rc\nvin in 0 pulse(0 1 0 1p 1p 1 2)\nr1 in g 1k\nvdd d 0 1\nm1 d g 0 0 hv\n"
                 ".model hv nmos level=62 corsrd=0\n.options method=gear\n.tran 1p 20p\n.end\n");
    session.command("run");
    CircuitRecord* circuit = nullptr;
    ModelHeader* head = nullptr;
    HSMHVinstance* here = instance(&circuit, &head);
    ASSERT_NE(here, nullptr) << session.out << session.err;
    ASSERT_GE(circuit->integOrder, 1);
    auto history = [&](int jumping) {
        for (int k = 0; k <= circuit->integOrder + 1; k++) {
            double* s = circuit->stateVectors[k] + here->header.stateBase;
            for (int slot = 13; slot < HSMHV_STATE_COUNT; slot += 2)
                s[slot] = slot == jumping ? (k % 2 ? 1e-9 : -1e-9) : 0.0;
        }
        double step = 1.0;
        EXPECT_EQ(HSMHVtrunc(head, circuit, &step), ERR_OK);
        return step;
    };
    EXPECT_EQ(history(-1), 1.0);
    EXPECT_EQ(history(HSMHV_st_qth), 1.0);
    EXPECT_LT(history(HSMHV_st_qg), 1e-9);
}

// A second run of the same circuit (its setup keeps the internal drain
// node it made) prints the same operating point.
TEST_F(HsmhvLoad, RunTwicePrintsTheSame)
{
    session.load(amplifier("m1 d g 0 0 hv", "nmos level=62", ".op\n"));
    std::string printed[2];
    for (std::string& text : printed) {
        session.command("run");
        session.command("print all");
        text = session.out;
    }
    CircuitRecord* circuit = nullptr;
    ModelHeader* head = nullptr;
    HSMHVinstance* here = instance(&circuit, &head);
    ASSERT_NE(here, nullptr);
    EXPECT_NE(here->drainPrimeNode, here->header.terminalNodes[0]);
    EXPECT_NE(printed[0].find("d = 2.00066"), std::string::npos) << printed[0];
    EXPECT_EQ(printed[0], printed[1]);
}

// The small-signal loads add what the small-signal initialisation stored
// through the elements of the latest setup: set up again into another
// matrix (as a pole-zero setup may do on a set-up circuit), the instance
// gives that matrix, entry by entry, what it gave the first one. A
// p-channel device with every network, so that the temperature row's
// entries carry the type factor and none of the places is on the ground.
TEST_F(HsmhvLoad, SmallSignalLoadsFollowANewSetup)
{
    session.load("resetup\nvdd dd 0 -3\nrl dd d 10k\nvg g 0 -1.5 ac 1\nvb b 0 0.1\nm1 d g s b hv w=5u\n"
                 "rs s 0 10\n.model hv pmos level=62 corsrd=1 rs=1e-3 corg=1 rshg=10 corbnet=1 coselfheat=1\n.end\n");
    session.command("ac lin 1 1k 1k");
    CircuitRecord* circuit = nullptr;
    ModelHeader* head = nullptr;
    ASSERT_NE(instance(&circuit, &head), nullptr) << session.out << session.err;
    SparseMatrix* first = circuit->matrix;
    const int size = mat_size(first);
    ComplexValue s { 0.5, 2.0 * M_PI * 1e3 };
    auto loaded = [&](SparseMatrix* matrix, bool poleZero) {
        sparse_clear(matrix);
        EXPECT_EQ(poleZero ? HSMHVpzLoad(head, circuit, &s) : HSMHVloadAc(head, circuit), ERR_OK);
        std::vector<ComplexValue> values;
        for (int r = 1; r <= size; r++) {
            for (int c = 1; c <= size; c++) {
                const SparseElement* e = sparse_find_element(matrix, r, c);
                values.push_back(e ? ComplexValue { e->Re, sparse_im(e) } : ComplexValue { 0.0, 0.0 });
            }
        }
        return values;
    };
    const std::vector<ComplexValue> ac = loaded(first, false);
    const std::vector<ComplexValue> pz = loaded(first, true);
    int nonzero = 0;
    for (const ComplexValue& v : ac)
        nonzero += v.real != 0.0 || v.imag != 0.0;
    EXPECT_GT(nonzero, 20);
    SparseMatrix* second = nullptr;
    ASSERT_EQ(mat_create(&second), ERR_OK);
    int states = 0;
    session.capture([&] { EXPECT_EQ(HSMHVprepare(second, head, circuit, &states), ERR_OK); });
    const std::vector<ComplexValue> acAgain = loaded(second, false);
    const std::vector<ComplexValue> pzAgain = loaded(second, true);
    for (std::size_t k = 0; k < ac.size(); k++) {
        const int r = static_cast<int>(k) / size + 1, c = static_cast<int>(k) % size + 1;
        EXPECT_EQ(acAgain[k].real, ac[k].real) << r << " " << c;
        EXPECT_EQ(acAgain[k].imag, ac[k].imag) << r << " " << c;
        EXPECT_EQ(pzAgain[k].real, pz[k].real) << r << " " << c;
        EXPECT_EQ(pzAgain[k].imag, pz[k].imag) << r << " " << c;
    }
    // Back on the circuit's own matrix before it is torn down.
    session.capture([&] { EXPECT_EQ(HSMHVprepare(first, head, circuit, &states), ERR_OK); });
    sparse_destroy(second);
}

} // namespace
