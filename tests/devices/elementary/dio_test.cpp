// The junction diode on decks built with the program's device kinds: the
// forward operating point against the diode law, the half-wave rectifier,
// the fitted reverse breakdown, the temperature pass (tlevc 1 and the
// selectors treated as 0, the limited model values), the internal node of
// rs, the knee current, the charge model, limiting, bypass, the initial
// junction voltages, the asks, and the D card.
#include "devices/elementary/dio/dio_defs.h"

#include "circuit/deck_run.h"
#include "circuit/newton.h"
#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// kT/q at 300.15 K.
constexpr double VT_27 = 8.617086918058125e-05 * 300.15;

DiodeInstance* diode(const DeckRun& run, const char* name)
{
    return reinterpret_cast<DiodeInstance*>(run.instance(name));
}

const DiodeModel* modelOf(const DiodeInstance* here)
{
    return reinterpret_cast<const DiodeModel*>(here->header.model);
}

// V1 = 5 V through 1k into the diode: I = (5 - vd) / 1k and
// vd = vt ln(I / is + 1). With is = 1e-14 and vt = 25.8642 mV the pair
// that satisfies both is vd = 0.692868 V, I = 4.30713 mA.
TEST(DiodeOp, ForwardBiasFollowsTheDiodeLaw)
{
    DECK_RUN_REQUIRE("Diode", "Resistor", "Vsource");
    DeckRun run("forward diode\nV1 1 0 5\nR1 1 2 1k\nD1 2 0 dm\n.model dm d is=1e-14 n=1\n.op\n.end\n");
    ASSERT_EQ(run.status, 0);
    run.expectCleanCards();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* plot = run.plots().at(0);
    const double v2 = DeckRun::column(plot, "2").at(0);
    EXPECT_NEAR(v2, 0.692868, 1e-4);
    // The loop current, through the source's branch.
    const double current = -DeckRun::column(plot, "v1#branch").at(0);
    EXPECT_NEAR(current, 4.30713e-3, 1e-8);
    EXPECT_NEAR(current, (5.0 - v2) / 1000.0, 1e-12);
    EXPECT_NEAR(v2, VT_27 * std::log(current / 1e-14 + 1.0), 1e-6);
    // The diode's own values are those of its last load, one iteration
    // before the final solution: they agree within the convergence test's
    // tolerance (reltol * id + abstol).
    const double id = run.ask("d1", "id");
    const double vd = run.ask("d1", "vd");
    EXPECT_NEAR(id, current, 1e-3 * current + 1e-12);
    EXPECT_NEAR(vd, v2, 1e-4);
    EXPECT_NEAR(id, 1e-14 * (std::exp(vd / VT_27) - 1.0) + 1e-12 * vd, 1e-12 * id);
    // gd = is e^(vd/vt) / vt + gmin, and the power is vd * id.
    EXPECT_NEAR(run.ask("d1", "gd"), 1e-14 * std::exp(vd / VT_27) / VT_27 + 1e-12, 1e-9);
    EXPECT_NEAR(run.ask("d1", "p"), vd * id, 1e-15);
    // No rs: no internal node.
    EXPECT_EQ(diode(run, "d1")->posPrimeNode, diode(run, "d1")->header.terminalNodes[0]);
}

// A series resistance makes the internal node "d1#internal", and the drop
// across it adds to the junction voltage: 5 V = I (1k + rs) + vd.
TEST(DiodeOp, SeriesResistanceMakesAnInternalNode)
{
    DECK_RUN_REQUIRE("Diode", "Resistor", "Vsource");
    DeckRun run("rs diode\nV1 1 0 5\nR1 1 2 1k\nD1 2 0 dm\n.model dm d is=1e-14 rs=100\n.op\n.end\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* plot = run.plots().at(0);
    const double v2 = DeckRun::column(plot, "2").at(0);
    const double vi = DeckRun::column(plot, "d1#internal").at(0);
    const double current = -DeckRun::column(plot, "v1#branch").at(0);
    EXPECT_NEAR(current, (5.0 - v2) / 1000.0, 1e-12);
    EXPECT_NEAR(v2 - vi, 100.0 * current, 1e-9);
    EXPECT_NEAR(vi, VT_27 * std::log(current / 1e-14 + 1.0), 1e-4);
    DiodeInstance* d1 = diode(run, "d1");
    EXPECT_NE(d1->posPrimeNode, d1->header.terminalNodes[0]);
    EXPECT_NEAR(d1->seriesConductanceAtT, 0.01, 1e-15);
    // The teardown removes the node again.
    ASSERT_EQ(CKTteardownDevices(run.circuit), ERR_OK);
    EXPECT_EQ(d1->posPrimeNode, 0);
    NodeRecord* node = nullptr;
    char name[] = "d1#internal";
    EXPECT_NE(CKTlookupNode(run.circuit, &node, name), ERR_OK);
}

// Linear interpolation of the time at which a column crosses a level
// between two times, in the given direction; NaN when it does not.
double crossing(const RecordedPlot* plot, const std::vector<double>& v, double level, bool rising, double from,
                double to)
{
    const std::vector<double>& t = plot->references;
    for (size_t i = 1; i < t.size(); i++) {
        if (t[i - 1] < from || t[i] > to)
            continue;
        bool crosses = rising ? (v[i - 1] < level && v[i] >= level) : (v[i - 1] > level && v[i] <= level);
        if (crosses)
            return t[i - 1] + (level - v[i - 1]) / (v[i] - v[i - 1]) * (t[i] - t[i - 1]);
    }
    return NAN;
}

// 10 V peak at 1 kHz through the diode into 1k: at the peak the diode
// carries 9.2873 mA and drops vt ln(9.2873e-3 / 1e-14) = 0.71274 V, so
// v(2) peaks at 9.28726 V. v(2) = 1 V needs 1 mA, at which the diode drops
// 0.65510 V: the source is then 1.65510 V = 10 sin(2 pi 1k t), at
// t = 26.46 us and, falling, at 500 us - 26.46 us = 473.54 us.
TEST(DiodeTran, HalfWaveRectifier)
{
    DECK_RUN_REQUIRE("Diode", "Resistor", "Vsource");
    DeckRun run("half wave\nV1 1 0 sin(0 10 1k)\nD1 1 2 dm\nR1 2 0 1k\n.model dm d is=1e-14\n.tran 1u 2m\n.end\n");
    ASSERT_EQ(run.status, 0);
    run.expectCleanCards();
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* plot = nullptr;
    for (const RecordedPlot* p : run.plots()) {
        if (p->refName == "time")
            plot = p;
    }
    ASSERT_NE(plot, nullptr);
    const std::vector<double> v2 = DeckRun::column(plot, "2");
    double peak = -1e9;
    double lowest = 1e9;
    for (double v : v2) {
        peak = std::max(peak, v);
        lowest = std::min(lowest, v);
    }
    EXPECT_NEAR(peak, 9.28726, 0.01 * 9.28726);
    // The negative half-wave is blocked: only the reverse current of the
    // diode (about is) flows.
    EXPECT_GT(lowest, -1e-6);
    const double width = 447.07e-6;
    for (double start : { 0.0, 1e-3 }) {
        EXPECT_NEAR(crossing(plot, v2, 1.0, true, start, start + 0.25e-3) - start, 26.46e-6, 0.01 * width);
        EXPECT_NEAR(crossing(plot, v2, 1.0, false, start + 0.25e-3, start + 0.75e-3) - start, 473.54e-6,
                    0.01 * width);
    }
}

// is = 1e-14, ibv = 1 mA, bv = 10: the first estimate bv - vt ln(1 + ibv/is)
// = 10 - 0.65510 = 9.34490 V already meets the tolerance. At -10 V the
// breakdown current is is e^((10 - 9.3449) / vt) = ibv.
TEST(DiodeBreakdown, FittedVoltageAndCurrent)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run("breakdown\nV1 0 1 10\nD1 1 0 db\n.model db d is=1e-14 bv=10\n.op\n.end\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    DiodeInstance* d1 = diode(run, "d1");
    EXPECT_NEAR(d1->breakdownVoltageAtT, 9.3449, 1e-4);
    EXPECT_NEAR(d1->breakdownVoltageAtT, 10.0 - VT_27 * std::log(1.0 + 1e-3 / 1e-14), 1e-6);
    EXPECT_NEAR(run.ask("d1", "vd"), -10.0, 1e-9);
    EXPECT_NEAR(run.ask("d1", "id"), -1e-3, 1e-6);
}

TEST(DiodeBreakdown, CurrentIsContinuousAtTheBreakdownVoltage)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run("breakdown\nV1 0 1 10\nD1 1 0 db\n.model db d is=1e-14 bv=10\n.op\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    DiodeInstance* d1 = diode(run, "d1");
    const DiodeScaled s = DIOscaled(modelOf(d1), d1);
    const double bvT = d1->breakdownVoltageAtT;
    double reverse = 0, breakdown = 0, g = 0;
    DIOjunctionCurrent(modelOf(d1), d1, s, -bvT, 0.0, &reverse, &g);
    DIOjunctionCurrent(modelOf(d1), d1, s, std::nextafter(-bvT, -20.0), 0.0, &breakdown, &g);
    EXPECT_NEAR(reverse, -1e-14, 1e-20);
    EXPECT_LT(std::fabs(reverse - breakdown), 1e-20);
}

// A breakdown voltage below the fit (ibv < is bv / vt) is kept as given.
TEST(DiodeBreakdown, SmallBreakdownCurrentKeepsBv)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run("breakdown\nV1 0 1 1\nD1 1 0 db\n.model db d is=1e-10 bv=10 ibv=1e-9\n.op\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    EXPECT_DOUBLE_EQ(diode(run, "d1")->breakdownVoltageAtT, 10.0);
}

// The temperature pass at the instance temperatures 27 and 127 degrees.
struct TemperatureCase {
    const char* model;
    const char* what;
};

class DiodeTemperature : public ::testing::TestWithParam<TemperatureCase> {};

DeckRun* temperatureDeck(const char* model)
{
    std::string text = "temperatures\nV1 1 0 0.3\nD1 1 0 dt\nD2 1 0 dt temp=127\n.model dt d ";
    text += model;
    text += "\n.op\n.end\n";
    return new DeckRun(text);
}

// tlevc 1 with cta 1e-3 and tnom 27: cj(T) = cjo (1 + cta (T - tnom)), so
// cjo at 27 degrees and 1.1 cjo at 127 degrees, and the same for the
// sidewall with ctp. The potentials follow the junction physics as with
// tlevc 0.
TEST(DiodeTemperature, TlevcOneScalesTheCapacitancesLinearly)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    std::unique_ptr<DeckRun> run(
        temperatureDeck("cjo=1p cjp=2p cta=1e-3 ctp=2e-3 tlevc=1 tnom=27"));
    ASSERT_EQ(run->run(), ERR_OK) << run->messages();
    DiodeInstance* d1 = diode(*run, "d1");
    DiodeInstance* d2 = diode(*run, "d2");
    EXPECT_NEAR(d1->junctionCapAtT, 1e-12, 1e-24);
    EXPECT_NEAR(d2->junctionCapAtT, 1.1e-12, 1e-24);
    EXPECT_NEAR(d1->sidewallCapAtT, 2e-12, 1e-24);
    EXPECT_NEAR(d2->sidewallCapAtT, 2.4e-12, 1e-24);
    EXPECT_NEAR(d1->junctionPotAtT, 1.0, 1e-12);
    EXPECT_GT(d2->junctionPotAtT, 0.1);
    EXPECT_LT(d2->junctionPotAtT, 1.0);
    EXPECT_TRUE(std::isfinite(run->ask("d2", "charge")));
}

// At tnom the tlevc 0 values are the model's own; the junction potential
// falls with temperature and the capacitance rises.
TEST(DiodeTemperature, TlevcZeroAtAndAboveTnom)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    std::unique_ptr<DeckRun> run(temperatureDeck("cjo=1p vj=0.8 cjp=2p php=0.7"));
    ASSERT_EQ(run->run(), ERR_OK) << run->messages();
    DiodeInstance* d1 = diode(*run, "d1");
    DiodeInstance* d2 = diode(*run, "d2");
    EXPECT_NEAR(d1->junctionPotAtT, 0.8, 1e-12);
    EXPECT_NEAR(d1->junctionCapAtT, 1e-12, 1e-24);
    EXPECT_NEAR(d1->sidewallPotAtT, 0.7, 1e-12);
    EXPECT_NEAR(d1->sidewallCapAtT, 2e-12, 1e-24);
    EXPECT_LT(d2->junctionPotAtT, 0.8);
    EXPECT_GT(d2->junctionCapAtT, 1e-12);
    // is(T) = is exp((T/tnom - 1) eg / vt(T) + xti ln(T/tnom)).
    const double t = 400.15;
    const double vt = 8.617086918058125e-05 * t;
    EXPECT_NEAR(d2->satCurrentAtT / 1e-14, std::exp((t / 300.15 - 1.0) * 1.11 / vt + 3.0 * std::log(t / 300.15)),
                1e-9 * d2->satCurrentAtT / 1e-14);
}

// The breakdown voltage moves with tcv: tlev 0 subtracts tcv dt from the
// fitted voltage, tlev 1 scales it by 1 - tcv dt; other selectors count as
// 0, and so do tlevc values other than 0 and 1 (d2 is 100 degrees above
// tnom).
TEST(DiodeTemperature, SelectorsOtherThanZeroAndOneCountAsZero)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    // One deck at a time: each installs the recording front end.
    struct Values {
        double cap, pot, bv;
    };
    auto values = [](const char* model) {
        std::unique_ptr<DeckRun> run(temperatureDeck(model));
        EXPECT_EQ(run->run(), ERR_OK) << run->messages();
        std::vector<Values> found;
        for (const char* name : { "d1", "d2" }) {
            const DiodeInstance* d = diode(*run, name);
            found.push_back({ d->junctionCapAtT, d->junctionPotAtT, d->breakdownVoltageAtT });
        }
        return found;
    };
    const std::vector<Values> fit = values("cjo=1p cta=1e-3 bv=10");
    const std::vector<Values> level0 = values("cjo=1p cta=1e-3 bv=10 tcv=1e-3");
    const std::vector<Values> level1 = values("cjo=1p cta=1e-3 bv=10 tcv=1e-3 tlev=1");
    const std::vector<Values> odd = values("cjo=1p cta=1e-3 bv=10 tcv=1e-3 tlev=7 tlevc=5");
    const double dt[2] = { 0.0, 100.0 };
    for (size_t i = 0; i < 2; i++) {
        EXPECT_NEAR(level0[i].bv, fit[i].bv - 1e-3 * dt[i], 1e-12) << i;
        EXPECT_NEAR(level1[i].bv, fit[i].bv * (1.0 - 1e-3 * dt[i]), 1e-12) << i;
        EXPECT_DOUBLE_EQ(odd[i].bv, level0[i].bv) << i;
        EXPECT_DOUBLE_EQ(odd[i].cap, level0[i].cap) << i;
        EXPECT_DOUBLE_EQ(odd[i].pot, level0[i].pot) << i;
    }
    // tlevc 0 (and 5) leave cta aside: the capacitance follows the
    // potential, not 1 + cta dt.
    EXPECT_DOUBLE_EQ(odd[0].cap, 1e-12);
    EXPECT_GT(odd[1].cap, 1e-12);
    EXPECT_NE(odd[1].cap, 1.1e-12);
}

TEST(DiodeTemperature, OutOfRangeModelValuesAreLimitedWithAWarning)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    std::unique_ptr<DeckRun> run(temperatureDeck("m=1 fc=1 fcs=2 eg=0.01"));
    ASSERT_EQ(run->run(), ERR_OK);
    const std::string& messages = run->messages();
    EXPECT_NE(messages.find("Warning: dt: grading coefficient too large, limited to 0.9"), std::string::npos);
    EXPECT_NE(messages.find("Warning: dt: coefficient Fc too large, limited to 0.95"), std::string::npos);
    EXPECT_NE(messages.find("Warning: dt: coefficient Fcs too large, limited to 0.95"), std::string::npos);
    EXPECT_NE(messages.find("Warning: dt: activation energy too small, limited to 0.1"), std::string::npos);
    const DiodeModel* model = modelOf(diode(*run, "d1"));
    EXPECT_DOUBLE_EQ(model->gradingCoeff, 0.9);
    EXPECT_DOUBLE_EQ(model->depletionCapCoeff, 0.95);
    EXPECT_DOUBLE_EQ(model->activationEnergy, 0.1);
    // tm1 pushes the instance's grading above 0.9 only when hot.
    std::unique_ptr<DeckRun> hot(temperatureDeck("m=0.85 tm1=1e-3"));
    ASSERT_EQ(hot->run(), ERR_OK);
    EXPECT_NE(hot->messages().find("Warning: d2: temperature adjusted grading coefficient too large, limited to 0.9"),
              std::string::npos);
    EXPECT_EQ(hot->messages().find("d1: temperature adjusted"), std::string::npos);
    EXPECT_DOUBLE_EQ(diode(*hot, "d2")->gradingAtT, 0.9);
}

// The load's laws, evaluated directly on an instance set up in a deck.
class DiodeLaws : public ::testing::Test {
protected:
    void build(const std::string& model)
    {
        run.reset(new DeckRun("laws\nV1 1 0 0.6\nD1 1 0 dl\n.model dl d " + model + "\n.op\n.end\n"));
        ASSERT_EQ(run->run(), ERR_OK) << run->messages();
        d1 = diode(*run, "d1");
        s = DIOscaled(modelOf(d1), d1);
    }
    std::unique_ptr<DeckRun> run;
    DiodeInstance* d1 = nullptr;
    DiodeScaled s {};
};

// With ikf given, an ideal current equal to ikf is halved:
// i0 / (1 + sqrt(i0 / ik)) = ik / 2. The same for ikr in reverse.
TEST_F(DiodeLaws, KneeCurrentsHalveTheCurrentAtTheKnee)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    build("is=1e-14 ikf=1e-3 ikr=1e-12 bv=50");
    const double vd = VT_27 * std::log(1e-3 / 1e-14 + 1.0);
    double id = 0, gd = 0;
    DIOjunctionCurrent(modelOf(d1), d1, s, vd, 0.0, &id, &gd);
    EXPECT_NEAR(id, 0.5e-3, 1e-12);
    // The conductance is the derivative of the bent current.
    double up = 0, down = 0, g = 0;
    DIOjunctionCurrent(modelOf(d1), d1, s, vd + 1e-6, 0.0, &up, &g);
    DIOjunctionCurrent(modelOf(d1), d1, s, vd - 1e-6, 0.0, &down, &g);
    EXPECT_NEAR(gd, (up - down) / 2e-6, 1e-6 * gd);
    // In breakdown, where the ideal current is -1e-12 A, the reverse knee
    // of 1e-12 A halves it too.
    const double vr = -d1->breakdownVoltageAtT - VT_27 * std::log(1e-12 / 1e-14);
    DIOjunctionCurrent(modelOf(d1), d1, s, vr, 0.0, &id, &gd);
    EXPECT_NEAR(id, -0.5e-12, 1e-18);
}

// Below -3 vte the reverse current approaches -is as (3 vte / (vd e))^3.
TEST_F(DiodeLaws, ReverseCurrentAndConductance)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    build("is=1e-12");
    const double vd = -1.0;
    const double a = std::pow(3.0 * VT_27 / (vd * std::exp(1.0)), 3.0);
    double id = 0, gd = 0;
    DIOjunctionCurrent(modelOf(d1), d1, s, vd, 1e-12, &id, &gd);
    EXPECT_NEAR(id, -1e-12 * (1.0 + a) - 1e-12, 1e-24);
    EXPECT_NEAR(gd, 3.0 * 1e-12 * a / vd + 1e-12, 1e-24);
}

// The depletion capacitance is continuous at the threshold fc * vj, and
// the capacitance is the derivative of the charge on both sides.
TEST_F(DiodeLaws, DepletionCapacitanceAroundTheThreshold)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    build("cjo=1p vj=0.8 m=0.4 tt=1n");
    const double thr = d1->depletionCapThreshold;
    EXPECT_NEAR(thr, 0.4, 1e-12);
    double q = 0, below = 0, above = 0;
    DIOjunctionCharge(modelOf(d1), d1, s, thr - 1e-9, 0.0, 0.0, &q, &below);
    DIOjunctionCharge(modelOf(d1), d1, s, thr + 1e-9, 0.0, 0.0, &q, &above);
    EXPECT_NEAR(below, above, 1e-6 * above);
    // C = cjo / (1 - v / vj)^m below the threshold.
    double c = 0;
    DIOjunctionCharge(modelOf(d1), d1, s, -1.0, 0.0, 0.0, &q, &c);
    EXPECT_NEAR(c, 1e-12 / std::pow(1.0 + 1.0 / 0.8, 0.4), 1e-20);
    for (double v : { -1.0, 0.2, 0.6 }) {
        double q1 = 0, q2 = 0, cap = 0, unused = 0;
        DIOjunctionCharge(modelOf(d1), d1, s, v + 1e-6, 0.0, 0.0, &q2, &unused);
        DIOjunctionCharge(modelOf(d1), d1, s, v - 1e-6, 0.0, 0.0, &q1, &unused);
        DIOjunctionCharge(modelOf(d1), d1, s, v, 0.0, 0.0, &q, &cap);
        EXPECT_NEAR((q2 - q1) / 2e-6, cap, 1e-6 * cap) << v;
    }
    // The diffusion part adds tt * id to the charge and tt * gd to C.
    double qd = 0, cd = 0;
    DIOjunctionCharge(modelOf(d1), d1, s, 0.2, 1e-3, 0.04, &qd, &cd);
    double q0 = 0, c0 = 0;
    DIOjunctionCharge(modelOf(d1), d1, s, 0.2, 0.0, 0.0, &q0, &c0);
    EXPECT_NEAR(qd - q0, 1e-12, 1e-20);
    EXPECT_NEAR(cd - c0, 4e-11, 1e-19);
}

// One load of a circuit with a set mode: the junction voltage, the
// limiting and the non-convergence report.
class DiodeLoad : public ::testing::Test {
protected:
    void build(const char* card)
    {
        run.reset(new DeckRun(std::string("load\nV1 1 0 5\n") + card + "\n.model dl d is=1e-14\n.op\n.end\n"));
        ASSERT_EQ(run->status, 0);
        ASSERT_EQ(run->run(), ERR_OK) << run->messages();
        d1 = diode(*run, "d1");
        circuit = run->circuit;
    }
    double load(int mode)
    {
        circuit->mode = mode;
        circuit->nonConverged = 0;
        EXPECT_EQ(CKTassemble(circuit), ERR_OK);
        return circuit->stateVectors[0][d1->header.stateBase + DIO_STATE_VOLTAGE];
    }
    std::unique_ptr<DeckRun> run;
    DiodeInstance* d1 = nullptr;
    CircuitRecord* circuit = nullptr;
};

TEST_F(DiodeLoad, InitialJunctionVoltages)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    build("D1 1 0 dl");
    // vcrit = vt ln(vt / (sqrt 2 is)).
    const double vcrit = VT_27 * std::log(VT_27 / (std::sqrt(2.0) * 1e-14));
    EXPECT_NEAR(d1->criticalVoltage, vcrit, 1e-12);
    EXPECT_NEAR(load(modeDcOp | initJunction), vcrit, 1e-12);
    EXPECT_EQ(circuit->nonConverged, 1);
}

TEST_F(DiodeLoad, AnOffDiodeStartsAndStaysAtZero)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    build("D1 1 0 dl off");
    EXPECT_DOUBLE_EQ(load(modeDcOp | initJunction), 0.0);
    EXPECT_EQ(circuit->nonConverged, 1);
    EXPECT_DOUBLE_EQ(load(modeDcOp | initFixed), 0.0);
    EXPECT_EQ(circuit->nonConverged, 0);
}

// From the operating point near 0.7 V, a solution that jumps to 5 V is
// limited to vold + vt (2 + ln((5 - vold) / vt - 2)) and reported.
TEST_F(DiodeLoad, ALargeForwardStepIsLimitedLogarithmically)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    build("D1 1 2 dl\nR1 2 0 1k");
    const double vold = circuit->stateVectors[0][d1->header.stateBase + DIO_STATE_VOLTAGE];
    circuit->rhsOld[d1->posPrimeNode] = 5.0;
    circuit->rhsOld[d1->header.terminalNodes[1]] = 0.0;
    const double vd = load(modeDcOp | initFloating);
    EXPECT_NEAR(vd, vold + VT_27 * (2.0 + std::log((5.0 - vold) / VT_27 - 2.0)), 1e-12);
    EXPECT_EQ(circuit->nonConverged, 1);
    EXPECT_EQ(circuit->troubleInstance, &d1->header);
}

// With bypass on and a solution that has not moved, the load stamps the
// stored values, writes no state and reports nothing.
TEST_F(DiodeLoad, BypassStampsTheStoredValues)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    build("D1 1 2 dl\nR1 2 0 1k");
    double* state0 = circuit->stateVectors[0];
    const int base = d1->header.stateBase;
    const double vold = state0[base + DIO_STATE_VOLTAGE];
    circuit->rhsOld[d1->posPrimeNode] = vold;
    circuit->rhsOld[d1->header.terminalNodes[1]] = 0.0;
    state0[base + DIO_STATE_CURRENT] = 1.0;  // a marker the load would overwrite
    circuit->bypass = 1;
    load(modeDcOp | initFloating);
    EXPECT_EQ(circuit->nonConverged, 0);
    EXPECT_DOUBLE_EQ(state0[base + DIO_STATE_CURRENT], 1.0);
    // The stamped current is the stored one: ieq = iold - gold vold.
    const double gold = state0[base + DIO_STATE_CONDUCTANCE];
    EXPECT_NEAR(circuit->rhs[d1->header.terminalNodes[1]], 1.0 - gold * vold, 1e-12);
    EXPECT_NEAR(circuit->rhs[d1->posPrimeNode], -(1.0 - gold * vold), 1e-12);
    circuit->bypass = 0;
    load(modeDcOp | initFloating);
    EXPECT_NE(state0[base + DIO_STATE_CURRENT], 1.0);
}

// The convergence test compares the linearised current at the newest
// solution (in rhs while the Newton iteration tests it) with the load's.
TEST_F(DiodeLoad, ConvergenceTest)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    build("D1 1 2 dl\nR1 2 0 1k");
    const int base = d1->header.stateBase;
    circuit->rhs[d1->posPrimeNode] = circuit->stateVectors[0][base + DIO_STATE_VOLTAGE];
    circuit->rhs[d1->header.terminalNodes[1]] = 0.0;
    circuit->nonConverged = 0;
    ASSERT_EQ(DIOconvCheck(circuit->modelHeads[d1->header.model->modelType], circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 0);
    // 10 uV more is gd * 10 uV = 1.7e-6 A: within reltol * 4.3 mA.
    circuit->rhs[d1->posPrimeNode] += 1e-5;
    ASSERT_EQ(DIOconvCheck(circuit->modelHeads[d1->header.model->modelType], circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 0);
    // 1 mV more is 1.7e-4 A: not converged.
    circuit->rhs[d1->posPrimeNode] += 1e-3;
    ASSERT_EQ(DIOconvCheck(circuit->modelHeads[d1->header.model->modelType], circuit), ERR_OK);
    EXPECT_EQ(circuit->nonConverged, 1);
    EXPECT_EQ(circuit->troubleInstance, &d1->header);
}

// The small-signal load stamps the conductance of the operating point and
// the capacitance of the small-signal initialisation.
TEST(DiodeAc, SmallSignalStampsTheStoredConductanceAndCapacitance)
{
    DECK_RUN_REQUIRE("Diode", "Vsource", "Resistor");
    DeckRun run("ac\nV1 1 0 dc 5 ac 1\nR1 1 2 1k\nD1 2 0 dm\n.model dm d is=1e-14 cjo=10p\n.ac lin 1 1meg 1meg\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK) << run.messages();
    const RecordedPlot* plot = run.plots().at(0);
    DiodeInstance* d1 = diode(run, "d1");
    const double gd = run.circuit->stateVectors[0][d1->header.stateBase + DIO_STATE_CONDUCTANCE];
    const double c = run.circuit->stateVectors[0][d1->header.stateBase + DIO_STATE_CHARGE_CURRENT];
    EXPECT_GT(c, 10e-12);
    // v2 = 1 / (1 + 1k (gd + j w C)).
    const std::complex<double> expected = 1.0 / (1.0 + 1000.0 * std::complex<double>(gd, 2 * M_PI * 1e6 * c));
    const std::complex<double> v2 = DeckRun::complexAt(plot, 0, "2");
    EXPECT_NEAR(std::abs(v2 - expected), 0.0, 1e-9);
}

// "p" is refused while an AC analysis runs, with the pending message
// naming the routine; "id" is still given.
TEST(DiodeAsk, PowerIsRefusedDuringAnAcAnalysis)
{
    DECK_RUN_REQUIRE("Diode", "Vsource", "Resistor");
    DeckRun run("ask\nV1 1 0 5\nR1 1 2 1k\nD1 2 0 dm\n.model dm d\n.op\n.end\n");
    ASSERT_EQ(run.run(), ERR_OK);
    InstanceHeader* d1 = run.instance("d1");
    run.circuit->currentAnalysis = 0x4;
    ParamValue value {};
    EXPECT_EQ(CKTinstanceParamGet(run.circuit, d1, DIO_POWER, &value, nullptr), ERR_ASK_POWER);
    char* text = inp_error_text(ERR_ASK_POWER);
    EXPECT_STREQ(text, "Current and power not available for ac analysis detected in routine \"DIOask\"\n");
    mem_release(text);
    EXPECT_EQ(CKTinstanceParamGet(run.circuit, d1, DIO_CURRENT, &value, nullptr), ERR_OK);
    EXPECT_NEAR(value.rValue, 4.30713e-3, 1e-3 * 4.30713e-3);
    EXPECT_EQ(CKTinstanceParamGet(run.circuit, d1, DIO_AREA_SENS, &value, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(CKTinstanceParamGet(run.circuit, d1, DIO_QUEST_SENS_DC, &value, nullptr), ERR_OK);
}

// The round trip of every row is in tests/devices/registry; here the
// record's given words: af's bit alone in the second, and cond and d, which
// go one way only.
TEST(DiodeParams, GivenWordsAndOneWayRows)
{
    DECK_RUN_REQUIRE("Diode");
    DeckRun run("params\n.model dm d is=1e-15 af=1.5 tcv=1e-3\nD1 1 0 dm\n.end\n");
    ASSERT_EQ(run.status, 0);
    ModelHeader* model = run.instance("d1")->model;
    const DeviceDescriptor* kind = DEVdescriptor(model->modelType);
    EXPECT_EQ(*kind->modelParamCount, 45);
    EXPECT_EQ(*kind->instanceParamCount, 22);
    const auto* dm = reinterpret_cast<const DiodeModel*>(model);
    EXPECT_EQ(dm->given[0], (1u << DIO_IS_GIVEN) | (1u << DIO_TCV_GIVEN));
    EXPECT_EQ(dm->given[1], 1u) << "af is the one bit of the second word";
    ParamValue value {};
    EXPECT_EQ(CKTmodelParamGet(run.circuit, model, DIO_MOD_COND, &value), ERR_OK);
    EXPECT_EQ(CKTmodelParamGet(run.circuit, model, DIO_MOD_D, &value), ERR_NO_PARAM);
    EXPECT_EQ(CKTmodelParamSet(run.circuit, model, DIO_MOD_COND, &value), ERR_NO_PARAM);
    EXPECT_EQ(CKTmodelParamSet(run.circuit, model, DIO_MOD_D, &value), ERR_OK);
}

// Instance parameters: temp in degrees, the off flag, ic marked given so
// that the initial-condition pass keeps it.
TEST(DiodeParams, InstanceParametersAndTheInitialConditionPass)
{
    DECK_RUN_REQUIRE("Diode", "Vsource");
    DeckRun run("params\nV1 1 0 0.5\nD1 1 0 dm area=2 pj=3 m=4 temp=50 ic=0.3 off\nD2 1 0 dm\n.model dm d\n.op\n.end\n");
    ASSERT_EQ(run.status, 0);
    run.expectCleanCards();
    EXPECT_DOUBLE_EQ(run.ask("d1", "area"), 2.0);
    EXPECT_DOUBLE_EQ(run.ask("d1", "pj"), 3.0);
    EXPECT_DOUBLE_EQ(run.ask("d1", "m"), 4.0);
    EXPECT_NEAR(run.ask("d1", "temp"), 50.0, 1e-12);
    EXPECT_DOUBLE_EQ(run.ask("d1", "ic"), 0.3);
    EXPECT_TRUE(DEVgiven(diode(run, "d1")->given, DIO_OFF));
    ASSERT_EQ(run.run(), ERR_OK);
    EXPECT_NEAR(diode(run, "d1")->temp, 323.15, 1e-12);
    // The pass copies the node voltages into an ic that was not given.
    run.circuit->rhs[diode(run, "d1")->header.terminalNodes[0]] = 0.5;
    ASSERT_EQ(DIOinitialCond(run.instance("d1")->model, run.circuit), ERR_OK);
    EXPECT_DOUBLE_EQ(diode(run, "d1")->ic, 0.3);
    EXPECT_DOUBLE_EQ(diode(run, "d2")->ic, 0.5);
    // Defaults of prepare.
    EXPECT_DOUBLE_EQ(run.ask("d2", "area"), 1.0);
    EXPECT_DOUBLE_EQ(run.ask("d2", "pj"), 0.0);
    EXPECT_DOUBLE_EQ(run.ask("d2", "m"), 1.0);
}

struct CardCase {
    const char* cards;
    const char* errorText;  // the D card's text, "" for none
    double area;            // of d1, or NaN when no instance is made
};

class DiodeCard : public ::testing::TestWithParam<CardCase> {};

TEST_P(DiodeCard, BuildsTheInstance)
{
    DECK_RUN_REQUIRE("Diode", "Resistor");
    DeckRun run(std::string("d card\n") + GetParam().cards + "\n.end\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.cardErrors("d1"), GetParam().errorText);
    char name[] = "d1";
    char* uid = nullptr;
    activeFrontEnd->newUid(run.circuit, &uid, nullptr, name, UID_INSTANCE, nullptr);
    InstanceHeader* found = nullptr;
    int type = -1;
    ErrorCode error = CKTlookupInstance(run.circuit, &type, &found, uid, nullptr, nullptr);
    if (std::isnan(GetParam().area)) {
        EXPECT_NE(error, ERR_OK);
        return;
    }
    ASSERT_EQ(error, ERR_OK);
    EXPECT_STREQ(DEVdescriptor(found->model->modelType)->deviceName, "Diode");
    EXPECT_DOUBLE_EQ(reinterpret_cast<DiodeInstance*>(found)->area, GetParam().area);
}

INSTANTIATE_TEST_SUITE_P(Cards, DiodeCard,
    ::testing::Values(
        // a leading value is the area
        CardCase { "D1 1 0 dm 3\n.model dm d is=1e-15", "", 3.0 },
        CardCase { "D1 1 0 dm area=2.5\n.model dm d", "", 2.5 },
        // no model word: reported as any unknown model, then the default D model
        CardCase { "D1 1 0", "Unable to find definition of model  - default assumed \n", 0.0 },
        // a model of another kind stops the card
        CardCase { "D1 1 0 rm\n.model rm r rsh=1", "incorrect model type", NAN },
        // an unknown model name falls back to the default model
        CardCase { "D1 1 0 nomodel", "Unable to find definition of model nomodel - default assumed \n", 0.0 }));

// Modes 2 and 3 are no distortion modes of the diode.
TEST(DiodeDistortion, UnknownModesAreRefused)
{
    DECK_RUN_REQUIRE("Diode");
    DeckRun run("modes\nD1 1 0 dm\n.model dm d\n.end\n");
    ModelHeader* head = run.instance("d1")->model;
    EXPECT_EQ(DIOdistortion(2, head, run.circuit), ERR_NO_PARAM);
    EXPECT_EQ(DIOdistortion(3, head, run.circuit), ERR_NO_PARAM);
    EXPECT_EQ(DIOdistortion(11, head, run.circuit), ERR_NO_PARAM);
}

}  // namespace
