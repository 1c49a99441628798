// The transient analysis on decks built with the program's device kinds:
// an RC step against 1 - exp(-t/RC), landing on the corners of a pulse,
// energy and period of an LC tank, delayed PWL corners, the current source
// under a pulse, transient noise, "Timestep too small", pause and resume,
// an operating point after a run on coupled inductors, and the fresh
// ordering at the start of a run whose operating point was ordered on its
// values.
#include "circuit/tranan.h"

#include "circuit/util/hooks.h"
#include "circuit/util/numbers.h"
#include "deck_run.h"
#include "hooked_resistor.h"
#include "frontend/vars/variables.h"
#include "maths/sparse/sparse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The plot of the transient run ("time" as its scale); null when none.
const RecordedPlot* tranPlot(const DeckRun& run, size_t which = 0)
{
    size_t seen = 0;
    for (const RecordedPlot* plot : run.plots()) {
        if (plot->refName == "time" && seen++ == which)
            return plot;
    }
    return nullptr;
}

// The index of the first accepted point within 100 ulps of a time, or -1.
int pointAt(const RecordedPlot* plot, double time)
{
    for (size_t i = 0; i < plot->references.size(); i++) {
        if (double_close_ulps(100, plot->references[i], time))
            return static_cast<int>(i);
    }
    return -1;
}

void expectIncreasingTimes(const RecordedPlot* plot)
{
    for (size_t i = 1; i < plot->references.size(); i++)
        ASSERT_GT(plot->references[i], plot->references[i - 1]) << "point " << i;
}

// The value of a column at the accepted point of a time; NaN when no
// point lies there.
double valueAtPoint(const RecordedPlot* plot, const std::vector<double>& column, double time)
{
    int index = pointAt(plot, time);
    return index < 0 ? NAN : column[static_cast<size_t>(index)];
}

// Linear interpolation of a column at a time inside the run.
double valueAt(const RecordedPlot* plot, const std::vector<double>& column, double time)
{
    const std::vector<double>& t = plot->references;
    for (size_t i = 1; i < t.size(); i++) {
        if (t[i] >= time) {
            double f = (time - t[i - 1]) / (t[i] - t[i - 1]);
            return column[i - 1] + f * (column[i] - column[i - 1]);
        }
    }
    return NAN;
}

// The shortest accepted step lying wholly inside [from, to].
double smallestStepIn(const RecordedPlot* plot, double from, double to)
{
    double smallest = INFINITY;
    const std::vector<double>& t = plot->references;
    for (size_t i = 1; i < t.size(); i++) {
        if (t[i - 1] >= from && t[i] <= to)
            smallest = std::min(smallest, t[i] - t[i - 1]);
    }
    return smallest;
}

const std::string rcPulse = "rc step\n"
                            "v1 in 0 pulse(0 1 0 1n 1n 10m 20m)\n"
                            "r1 in out 1k\n"
                            "c1 out 0 1u\n";

} // namespace

TEST(TranRun, RcStepFollowsTheExponential)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Capacitor");
    DeckRun deck(rcPulse + ".tran 10u 1m\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->analysisName, "Transient Analysis");
    EXPECT_TRUE(plot->ended);
    expectIncreasingTimes(plot);
    EXPECT_EQ(plot->references.front(), 0.0);
    EXPECT_TRUE(double_close_ulps(100, plot->references.back(), 1e-3));
    // RC = 1 ms: at t = RC the output is 1 - 1/e = 0.632121.
    std::vector<double> out = DeckRun::column(plot, "out");
    EXPECT_NEAR(out.back(), 1 - std::exp(-1.0), 0.002 * 0.632121);
    // Along the way too, within 0.5 % of the step.
    for (double t : { 0.1e-3, 0.3e-3, 0.6e-3 })
        EXPECT_NEAR(valueAt(plot, out, t), 1 - std::exp(-t / 1e-3), 0.005) << t;
}

TEST(TranRun, PointsLandOnThePulseCorners)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Capacitor");
    DeckRun deck(rcPulse + ".tran 100u 25m\n.end\n");
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    expectIncreasingTimes(plot);
    // td 0, tr 1n, pw 10m, tf 1n, per 20m: the rise ends at 1 ns, the fall
    // starts at 10.000001 ms and ends at 10.000002 ms, the next period
    // starts at 20 ms and its rise ends at 20.000001 ms.
    for (double corner : { 1e-9, 10.000001e-3, 10.000002e-3, 20e-3, 20.000001e-3, 25e-3 })
        EXPECT_GE(pointAt(plot, corner), 0) << "no point at " << corner;
    // The source at the corners: 1 during the pulse, 0 after the fall.
    std::vector<double> in = DeckRun::column(plot, "in");
    EXPECT_NEAR(valueAtPoint(plot, in, 10.000001e-3), 1.0, 1e-9);
    EXPECT_NEAR(valueAtPoint(plot, in, 10.000002e-3), 0.0, 1e-9);
    // The capacitor discharges from 1 - e^-10 through 1k: at 20 ms it has
    // (1 - e^-10) e^-10 = 4.54e-5 V left.
    std::vector<double> out = DeckRun::column(plot, "out");
    EXPECT_NEAR(valueAtPoint(plot, out, 20e-3), (1 - std::exp(-10.0)) * std::exp(-10.0), 1e-5);
}

TEST(TranRun, FirstStepIsAHundredthOfTheShorterLimit)
{
    // tstop 1 ms, tstep 1 us: min(1e-5, 1e-6) / 10 = 1e-7, divided again by
    // 10 at the breakpoint at 0: the first point after 0 is at 10 ns.
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Capacitor");
    DeckRun deck("first step\nv1 1 0 1\nr1 1 2 1k\nc1 2 0 1n\n.tran 1u 1m\n.end\n");
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    ASSERT_GE(plot->references.size(), 2u);
    EXPECT_NEAR(plot->references[1], 1e-8, 1e-20);
    // The step then grows, but never beyond tmax = min(1u, 1m / 50) = 1 us.
    for (size_t i = 1; i < plot->references.size(); i++)
        EXPECT_LE(plot->references[i] - plot->references[i - 1], 1e-6 * (1 + 1e-9)) << i;
}

TEST(TranRun, LcTankKeepsItsEnergyAndPeriod)
{
    DECK_RUN_REQUIRE("Capacitor", "Inductor");
    DeckRun deck("lc tank\nc1 1 0 1u ic=1\nl1 1 0 1m\n.tran 1u 2m 0 2u uic\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    std::vector<double> v = DeckRun::column(plot, "1");
    std::vector<double> i = DeckRun::column(plot, "l1#branch");
    ASSERT_GT(v.size(), 100u);
    // The initial condition lives in the capacitor, not in a node: the
    // point at t = 0 shows 0 V.
    EXPECT_EQ(plot->references[0], 0.0);
    EXPECT_EQ(v[0], 0.0);
    // C V^2 + L I^2 stays C * 1^2 = 1e-6 within 0.1 %.
    for (size_t k = 1; k < v.size(); k++) {
        double energy = 1e-6 * v[k] * v[k] + 1e-3 * i[k] * i[k];
        ASSERT_NEAR(energy, 1e-6, 1e-9) << "t = " << plot->references[k];
    }
    // T = 2 pi sqrt(LC) = 198.692 us; V(1) = cos(2 pi t / T) first crosses
    // zero at T/4 = 49.673 us.
    double crossing = NAN;
    for (size_t k = 2; k < v.size(); k++) {
        if (v[k - 1] > 0 && v[k] <= 0) {
            const std::vector<double>& t = plot->references;
            crossing = t[k - 1] + (t[k] - t[k - 1]) * v[k - 1] / (v[k - 1] - v[k]);
            break;
        }
    }
    EXPECT_NEAR(crossing, 49.673e-6, 0.005 * 49.673e-6);
    EXPECT_TRUE(double_close_ulps(100, plot->references.back(), 2e-3));
}

TEST(TranRun, DelayedPwlCornersAreReached)
{
    // The pulse of the pwl lies at 1 ms to 1.002 ms; tmax = 40 us would
    // step over it unless its corners, delayed by td, are breakpoints.
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    DeckRun deck("pwl delayed\nv1 1 0 pwl(0 0 1u 1 2u 0) td=1m\nr1 1 0 1k\n.tran 100u 2m\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    std::vector<double> v = DeckRun::column(plot, "1");
    EXPECT_NEAR(valueAtPoint(plot, v, 1.001e-3), 1.0, 1e-9);
    EXPECT_NEAR(valueAtPoint(plot, v, 1.002e-3), 0.0, 1e-9);
}

struct CurrentSourceCase {
    const char* what;
    const char* value;
    double tstop;
    double current; // the source's value at tstop
};

class CurrentSourceTran : public ::testing::TestWithParam<CurrentSourceCase> { };

TEST_P(CurrentSourceTran, VoltageAndPowerFollowTheSource)
{
    // The current runs from I+ through the source to I-, so it leaves node
    // 1 through the source: V(1) = -I * 1k; the branch carries I, "v" is
    // V(1) and the power the source delivers, -I * v, is I^2 * 1k.
    DECK_RUN_REQUIRE("Isource", "Resistor");
    const CurrentSourceCase& c = GetParam();
    char tran[64];
    std::snprintf(tran, sizeof tran, ".tran 10u %g\n", c.tstop);
    DeckRun deck(std::string("isrc\ni1 1 0 ") + c.value + "\nr1 1 0 1k\n" + tran + ".end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_NEAR(DeckRun::column(plot, "1").back(), -c.current * 1e3, 1e-9);
    EXPECT_NEAR(DeckRun::column(plot, "i1#branch").back(), c.current, 1e-12);
    EXPECT_NEAR(deck.ask("i1", "v"), -c.current * 1e3, 1e-9);
    EXPECT_NEAR(deck.ask("i1", "p"), c.current * c.current * 1e3, 1e-12);
}

// pulse(0 1m 0 1m 1m 1m 4m): a 1 ms rise, 1 ms at 1 mA, a 1 ms fall.
INSTANTIATE_TEST_SUITE_P(TranRun, CurrentSourceTran,
    ::testing::Values(CurrentSourceCase { "dc", "1m", 0.5e-3, 1e-3 },
        CurrentSourceCase { "rising", "pulse(0 1m 0 1m 1m 1m 4m)", 0.5e-3, 0.5e-3 },
        CurrentSourceCase { "top", "pulse(0 1m 0 1m 1m 1m 4m)", 1.5e-3, 1e-3 },
        CurrentSourceCase { "falling", "pulse(0 1m 0 1m 1m 1m 4m)", 2.5e-3, 0.5e-3 },
        CurrentSourceCase { "after", "pulse(0 1m 0 1m 1m 1m 4m)", 3.5e-3, 0.0 }),
    [](const auto& info) { return std::string(info.param.what); });

struct WaveformCase {
    const char* what;
    const char* source;
    const char* tran;
    double time;
    double value;
    double tolerance;
};

class WaveformInARun : public ::testing::TestWithParam<WaveformCase> { };

TEST_P(WaveformInARun, ValueAtATime)
{
    // The time functions as a run sees them, read (linearly between the
    // points) across a 1k load.
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    const WaveformCase& c = GetParam();
    DeckRun deck(std::string("wave\nv1 1 0 ") + c.source + "\nr1 1 0 1k\n" + c.tran + "\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    std::vector<double> v = DeckRun::column(plot, "1");
    double got = c.time == 0 ? v[0] : valueAt(plot, v, c.time);
    EXPECT_NEAR(got, c.value, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(TranRun, WaveformInARun,
    ::testing::Values(
        // The bare pulse rises over tstep = 1 ms: half-way at 0.5 ms.
        WaveformCase { "barePulse", "pulse(0 1)", ".tran 1m 10m", 0.5e-3, 0.5, 1e-6 },
        // TD 1, PER 4, PHASE 90: the phase moves the start one period-
        // quarter earlier, so the second rise begins at 4 and is half-way
        // at 4 + tr/2 with tr = tstep = 0.1.
        WaveformCase { "phasedPulseLow", "pulse(0 1 1 0.1 0.1 1 4 90)", ".tran 0.1 6", 3.99, 0.0, 1e-6 },
        WaveformCase { "phasedPulseRise", "pulse(0 1 1 0.1 0.1 1 4 90)", ".tran 0.1 6", 4.05, 0.5, 1e-6 },
        // The crest, read between points 1 us apart: (2 pi 1k 1u)^2 / 8 = 5e-6
        // below it at most.
        WaveformCase { "sineQuarter", "dc 2 sin(0 1 1k)", ".tran 1u 1m", 0.25e-3, 1.0, 1e-5 },
        // pwl (0 0 1 1 2 0) repeated from r = 0: 0.5 at 2.5 s, 1 at 3 s;
        // delayed by td = 1, the same values come 1 s later.
        WaveformCase { "pwlRepeatHalf", "pwl(0 0 1 1 2 0) r=0", ".tran 0.1 4", 2.5, 0.5, 1e-6 },
        WaveformCase { "pwlRepeatTop", "pwl(0 0 1 1 2 0) r=0", ".tran 0.1 4", 3.0, 1.0, 1e-6 },
        WaveformCase { "pwlDelayedHalf", "pwl(0 0 1 1 2 0) r=0 td=1", ".tran 0.1 5", 3.5, 0.5, 1e-6 },
        // exp(0 1 1m 1m 3m 1m): 1 - e^-1 at 2 ms.
        WaveformCase { "exp", "exp(0 1 1m 1m 3m 1m)", ".tran 1u 4m", 2e-3, 1 - std::exp(-1.0), 1e-6 },
        // sffm(0 1 1k 2 100) at 0.25 ms: sin(pi/2 + 2 sin(pi/20)) =
        // cos(0.312869) = 0.951451 (read between 1 us points: 2e-5).
        WaveformCase { "sffm", "sffm(0 1 1k 2 100)", ".tran 1u 1m", 0.25e-3, 0.951451, 2e-5 },
        // am(1 1 100 1k 0 99 90): the phase is the seventh value, 90
        // degrees, and the sixth is not used: at 1 ms
        // (1 + cos(0.2 pi)) cos(2 pi) = 1.809017.
        WaveformCase { "am", "am(1 1 100 1k 0 99 90)", ".tran 1u 2m", 1e-3, 1.809017, 2e-5 }),
    [](const auto& info) { return std::string(info.param.what); });

TEST(TranRun, SineSourceInTheTwoOperatingPoints)
{
    // DC 2 with sin(0 1 1k): the DC operating point takes the DC value,
    // the transient one the sine at t = 0, its offset 0.
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    DeckRun deck("sine\nv1 1 0 dc 2 sin(0 1 1k)\nr1 1 0 1k\n.op\n.tran 10u 1m\n.end\n");
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    ASSERT_EQ(deck.plots().size(), 2u);
    EXPECT_NEAR(DeckRun::column(deck.plots()[0], "1")[0], 2.0, 1e-12);
    EXPECT_NEAR(DeckRun::column(tranPlot(deck), "1")[0], 0.0, 1e-12);
}

TEST(TranRun, WhiteNoiseAtItsSampleTimes)
{
    // trnoise(1m 1u): every sample time k * 1 us is a breakpoint and the
    // samples there have an RMS of 1 mV (10000 samples: about 0.7 %
    // spread).
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    DeckRun deck("noise\nv1 1 0 dc 0 trnoise(1m 1u)\nr1 1 0 1k\n.tran 1u 10m\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    std::vector<double> v = DeckRun::column(plot, "1");
    double sumSquares = 0;
    int samples = 0;
    for (size_t k = 1; k < v.size(); k++) {
        double index = plot->references[k] / 1e-6;
        if (std::fabs(index - std::round(index)) < 1e-6) {
            sumSquares += v[k] * v[k];
            samples++;
        }
    }
    EXPECT_GE(samples, 9990);
    EXPECT_NEAR(std::sqrt(sumSquares / samples), 1e-3, 0.05e-3);
}

TEST(TranRun, NotrnoiseLeavesTheDcValueAndNoBreakpoints)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    int32_t on = 1;
    cp_vset(&on, "notrnoise", CP_BOOL);
    DeckRun deck("quiet\nv1 1 0 dc 0.25 trnoise(1m 1u)\nr1 1 0 1k\n.tran 100u 10m\n.end\n");
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    cp_remvar("notrnoise");
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    for (double value : DeckRun::column(plot, "1"))
        ASSERT_EQ(value, 0.25);
    // Without sample breakpoints a resistive circuit doubles its step up
    // to tmax = 100 us: a hundred points and a few, not ten thousand.
    EXPECT_LT(plot->references.size(), 150u);
}

TEST(TranRun, NoiseRunsTwiceTheSecondTwiceAsLong)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    DeckRun deck("flicker\nv1 1 0 dc 0 trnoise(1m 1u 1 1m)\nr1 1 0 1k\n.tran 1u 200u\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    JobHeader* job = deck.job(ANALYSIS_TRAN);
    ASSERT_NE(job, nullptr);
    ParamValue tstop {};
    tstop.rValue = 400e-6;
    ASSERT_EQ(setAnalysisParm(deck.circuit, job, 2, &tstop), ERR_OK);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    const RecordedPlot* second = tranPlot(deck, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(double_close_ulps(100, second->references.back(), 400e-6));
    EXPECT_GE(pointAt(second, 399e-6), 0);
}


TEST(TranRun, ResistiveStepsDoubleUpToTheLimit)
{
    // No device limits the step: each accepted step proposes twice
    // itself, up to tmax = min(1u, 1m / 50) = 1 us.
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    DeckRun deck("divider\nv1 1 0 10\nr1 1 2 3k\nr2 2 0 1k\n.tran 1u 1m\n.end\n");
    ASSERT_EQ(deck.run(), ERR_OK) << deck.err;
    const std::vector<double>& t = tranPlot(deck)->references;
    ASSERT_GT(t.size(), 20u);
    EXPECT_NEAR(t[1], 1e-8, 1e-20);
    EXPECT_NEAR(t[2] - t[1], 1e-8, 1e-20);
    for (size_t i = 3; i + 1 < t.size(); i++)
        ASSERT_NEAR(t[i] - t[i - 1], std::min(2 * (t[i - 1] - t[i - 2]), 1e-6), 1e-15) << i;
    for (double v : DeckRun::column(tranPlot(deck), "2"))
        ASSERT_NEAR(v, 2.5, 1e-12);
}

TEST(TranRun, FailedSolveRetriesAnEighthAtOrderOne)
{
    // The first solve that reaches 0.3 ms cannot converge; the run goes
    // back and tries 1/8 of that step at order 1, which converges.
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Capacitor");
    DeckRun deck(rcPulse + ".tran 10u 1m\n.end\n");
    std::vector<Attempt> attempts;
    double failing = -1;
    hookResistors([&](CircuitRecord* circuit, ModelHeader* head) {
        recordAttempt(attempts, circuit);
        if (failing < 0 && circuit->currentTime >= 0.3e-3)
            failing = circuit->currentTime;
        if (circuit->currentTime == failing) {
            circuit->nonConverged = 1;
            circuit->troubleInstance = head->instances;
        }
    });
    ASSERT_EQ(deck.run(), ERR_OK) << deck.err;
    resistorHook = nullptr;
    ASSERT_GT(failing, 0);
    EXPECT_EQ(deck.circuit->statistics->rejectedPoints, 1);
    size_t failed = 0;
    while (failed < attempts.size() && attempts[failed].time != failing)
        failed++;
    ASSERT_LT(failed + 1, attempts.size());
    const Attempt& retry = attempts[failed + 1];
    double start = failing - attempts[failed].step;
    EXPECT_NEAR(retry.step, attempts[failed].step / 8, 1e-18);
    EXPECT_NEAR(retry.time, start + attempts[failed].step / 8, 1e-15);
    EXPECT_EQ(retry.order, 1) << "the failed solve ran at order " << attempts[failed].order;
    // The retried point is accepted and output; the failed one is not.
    const RecordedPlot* plot = tranPlot(deck);
    EXPECT_GE(pointAt(plot, retry.time), 0);
    EXPECT_LT(pointAt(plot, failing), 0);
    EXPECT_NEAR(DeckRun::column(plot, "out").back(), 1 - std::exp(-1.0), 0.002);
}

TEST(TranRun, NonConvergenceEndsWithTimestepTooSmall)
{
    // From 0.5 ms on no solve converges: the run creeps up to 0.5 ms with
    // ever shorter steps, tries delmin once and gives up.
    DECK_RUN_REQUIRE("Vsource", "Resistor");
    DeckRun deck("stubborn\nv1 1 0 1\nr1 1 0 1k\n.tran 10u 1m\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    std::vector<Attempt> attempts;
    hookResistors([&](CircuitRecord* circuit, ModelHeader* head) {
        recordAttempt(attempts, circuit);
        if (circuit->currentTime >= 0.5e-3) {
            circuit->nonConverged = 1;
            circuit->troubleInstance = head->instances;
        }
    });
    ASSERT_EQ(deck.run(), ERR_TIMESTEP_TOO_SMALL) << deck.out << deck.err;
    resistorHook = nullptr;
    ASSERT_NE(pendingErrorMessage, nullptr);
    std::string text = pendingErrorMessage;
    EXPECT_EQ(text.rfind("TRAN:  Timestep too small; time = ", 0), 0u) << text;
    EXPECT_NE(text.find(", timestep = "), std::string::npos) << text;
    EXPECT_NE(text.find(": trouble with "), std::string::npos) << text;
    EXPECT_NE(text.find("-instance r1\n"), std::string::npos) << text;
    // The last solve tried was delmin itself, after a longer one.
    const double delmin = deck.circuit->delmin;
    ASSERT_GE(attempts.size(), 2u);
    EXPECT_EQ(attempts.back().step, delmin);
    EXPECT_GT(attempts[attempts.size() - 2].step, delmin);
    EXPECT_NEAR(deck.circuit->currentTime, 0.5e-3, 1e-12);
    EXPECT_LE(deck.circuit->stepSize, delmin);
    EXPECT_EQ(deck.circuit->currentAnalysis, 8);
    // The texts of the periodic-steady-state run's steps are not the
    // transient's.
    EXPECT_EQ(deck.out.find("delta at delmin"), std::string::npos);
    EXPECT_EQ(deck.err.find("throwing out permanent breakpoint"), std::string::npos);
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_FALSE(plot->ended);
    EXPECT_LT(plot->references.back(), 0.5e-3);
    EXPECT_GT(deck.circuit->statistics->transientIterations, 0);
}

TEST(TranRun, PauseAndResume)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Capacitor");
    double expected = NAN;
    {
        DeckRun whole(rcPulse + ".tran 10u 1m\n.end\n");
        ASSERT_EQ(whole.run(), ERR_OK);
        expected = DeckRun::column(tranPlot(whole), "out").back();
    }

    DeckRun deck(rcPulse + ".tran 10u 1m\n.end\n");
    deck.recorder()->stopAnswers = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
    ASSERT_EQ(deck.run(), ERR_PAUSE) << deck.out << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->references.size(), 10u);
    EXPECT_FALSE(plot->ended);
    EXPECT_EQ(deck.circuit->currentAnalysis, 8);
    double pausedAt = plot->references.back();
    EXPECT_EQ(deck.circuit->currentTime, pausedAt);
    // minbreak 0 (the default option) became 10 * delmin for the run.
    EXPECT_DOUBLE_EQ(deck.circuit->minbreak, 10 * deck.circuit->delmin);

    ASSERT_EQ(deck.run(0), ERR_OK) << deck.out << deck.err;
    ASSERT_EQ(deck.plots().size(), 1u);
    EXPECT_EQ(plot->reopenCount, 1);
    // The resumed run takes 5e-5 * maxStep for a minbreak of 0.
    EXPECT_DOUBLE_EQ(deck.circuit->minbreak, 5e-5 * deck.circuit->maxStep);
    EXPECT_TRUE(plot->ended);
    expectIncreasingTimes(plot);
    EXPECT_GT(plot->references.size(), 11u);
    EXPECT_TRUE(double_close_ulps(100, plot->references.back(), 1e-3));
    EXPECT_NEAR(DeckRun::column(plot, "out").back(), expected, 1e-4);
    // The resumed run starts from no operating point of its own.
    EXPECT_EQ(deck.out.find("Initial Transient Solution"), std::string::npos);

    // A run with reset starts again, in a plot of its own.
    ASSERT_EQ(deck.run(1), ERR_OK);
    ASSERT_NE(tranPlot(deck, 1), nullptr);
    EXPECT_EQ(tranPlot(deck, 1)->references.front(), 0.0);
}

TEST(TranRun, ResumingNeedsThePlotBack)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Capacitor");
    DeckRun deck(rcPulse + ".tran 10u 1m\n.end\n");
    deck.recorder()->stopAnswers = { 0, 0, 1 };
    ASSERT_EQ(deck.run(), ERR_PAUSE);
    // A front end that cannot re-open the plot ends the resumed run.
    auto* plot = const_cast<RecordedPlot*>(tranPlot(deck));
    ASSERT_NE(plot, nullptr);
    auto* job = reinterpret_cast<TranJob*>(deck.job(ANALYSIS_TRAN));
    job->plot = nullptr;
    EXPECT_EQ(deck.run(0), ERR_OK); // no plot kept: the run starts again
    ASSERT_NE(tranPlot(deck, 1), nullptr);

    deck.recorder()->stopAnswers.clear();
    deck.recorder()->stopCalls = 0;
    deck.recorder()->stopAnswers = { 0, 1 };
    ASSERT_EQ(deck.run(), ERR_PAUSE);
    auto reopen = activeFrontEnd->plotBegin;
    activeFrontEnd->plotBegin = [](CircuitRecord*, JobHeader*, const char*, const char*, int, int, char**, int,
                                    void**) -> ErrorCode { return ERR_NOT_FOUND; };
    EXPECT_EQ(deck.run(0), ERR_NOT_FOUND);
    activeFrontEnd->plotBegin = reopen;
    EXPECT_NE(deck.err.find("Couldn't relink rawfile\n"), std::string::npos) << deck.err;
}

TEST(TranRun, OperatingPointAfterARunOnCoupledInductors)
{
    // The coupling must not act in DC, whatever integration coefficients
    // the transient run left behind: V(3) = 0 and the 1 mA of R1 runs
    // through L1, before and after the run.
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Inductor", "mutual");
    DeckRun deck("coupled\nv1 1 0 1\nr1 1 2 1k\nl1 2 0 1m\nl2 3 0 1m\nr2 3 0 1k\nk1 l1 l2 0.5\n"
                 ".op\n.tran 10u 1m\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    ASSERT_EQ(deck.plots().size(), 2u);
    EXPECT_NE(deck.circuit->integCoeffs[0], 0.0);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    ASSERT_EQ(deck.plots().size(), 4u);
    const RecordedPlot* first = deck.plots()[0];
    const RecordedPlot* again = deck.plots()[2];
    ASSERT_EQ(first->refName, "");
    ASSERT_EQ(again->refName, "");
    EXPECT_NEAR(DeckRun::column(first, "3")[0], 0.0, 1e-15);
    EXPECT_NEAR(DeckRun::column(first, "l1#branch")[0], 1e-3, 1e-15);
    ASSERT_EQ(first->points.size(), 1u);
    ASSERT_EQ(again->points.size(), 1u);
    for (size_t k = 0; k < first->points[0].size(); k++)
        EXPECT_NEAR(again->points[0][k], first->points[0][k], 1e-15) << first->names[k];
    // The transient run itself: the coupled loop has settled by 1 ms
    // (L/R = 1 us), with the same values.
    const RecordedPlot* tran = tranPlot(deck);
    EXPECT_NEAR(DeckRun::column(tran, "3").back(), 0.0, 1e-9);
    EXPECT_NEAR(DeckRun::column(tran, "l1#branch").back(), 1e-3, 1e-9);
}

namespace {

int autostopCalls = 0;

int autostopAfterTwenty()
{
    return ++autostopCalls >= 20 ? 1 : 0;
}

} // namespace

TEST(TranRun, AutostopEndsTheRunEarly)
{
    // Once the measurements report that they are all done, the run ends
    // with 0 and closes its plot, long before tstop.
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Capacitor");
    DeckRun deck(rcPulse + ".tran 10u 1m\n.end\n");
    autostopCalls = 0;
    utilHooks.measAutostopDone = autostopAfterTwenty;
    ErrorCode error = deck.run();
    util_hooks_reset();
    ASSERT_EQ(error, ERR_OK) << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->references.size(), 20u);
    EXPECT_TRUE(plot->ended);
    EXPECT_LT(plot->references.back(), 1e-3);
    EXPECT_EQ(deck.circuit->currentAnalysis, 0);
}

TEST(TranRun, AcceptedTimesAreKeptForLossyLines)
{
    // The accepted-time array exists only when the circuit has lossy-line
    // (LTRA) models. It then holds every accepted time, growing past its
    // first size of tstop / tstep = 100 entries.
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Capacitor", "LTRA");
    {
        DeckRun plain(rcPulse + ".tran 10u 1m\n.end\n");
        ASSERT_EQ(plain.run(), ERR_OK);
        EXPECT_EQ(plain.circuit->timePoints, nullptr);
    }

    // A 1 m lossless LTRA line (50 ohm, 1 ns) from the capacitor into a
    // matched load.
    DeckRun deck(rcPulse + "o1 out 0 far 0 lcl\nr9 far 0 50\n.model lcl ltra l=50n c=20p len=1\n"
                 ".tran 10u 1m\n.end\n");
    ASSERT_EQ(deck.run(), ERR_OK);
    const RecordedPlot* plot = tranPlot(deck, 0);
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(deck.circuit->timePoints, nullptr);
    ASSERT_GT(plot->references.size(), 100u);
    ASSERT_EQ(deck.circuit->timePointLast + 1, static_cast<int>(plot->references.size()));
    EXPECT_GE(deck.circuit->timePointCapacity, deck.circuit->timePointLast + 1);
    for (size_t i = 0; i < plot->references.size(); i++)
        ASSERT_EQ(deck.circuit->timePoints[i], plot->references[i]) << i;
}

// A voltage-controlled switch with hysteresis driven by a triangle: it
// closes only once the control passes vt + vh = 1.5 V and opens again only
// below vt - vh = 0.5 V. Open, the 1 V source sees 1k against 1 Meg; closed,
// 1k against 1 ohm.
TEST(TranRun, SwitchWithHysteresisFollowsItsControl)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Switch");
    DeckRun deck("switch\n"
                 "v1 1 0 pwl(0 0 1m 2 2m 0)\n"
                 "v2 3 0 1\n"
                 "r1 3 2 1k\n"
                 "s1 2 0 1 0 sm\n"
                 ".model sm sw vt=1 vh=0.5 ron=1 roff=1meg\n"
                 ".tran 1u 2m\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    deck.expectCleanCards();
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    expectIncreasingTimes(plot);
    std::vector<double> out = DeckRun::column(plot, "2");
    const double open = 1e6 / (1e3 + 1e6);
    const double closed = 1.0 / (1e3 + 1.0);
    struct Case {
        double time;
        double expected;
        const char* why;
    };
    for (const Case& c : { Case { 0.5e-3, open, "rising, control 1.0: still open" },
                           Case { 0.8e-3, closed, "rising, control 1.6: closed" },
                           Case { 1.5e-3, closed, "falling, control 1.0: still closed" },
                           Case { 1.8e-3, open, "falling, control 0.4: open" } })
        EXPECT_NEAR(valueAt(plot, out, c.time), c.expected, 1e-6) << c.why;

}

// The switch's step control: approaching a switching level the allowed step
// is 0.75 of the distance left plus a 0.05 V margin, over the control's
// change per step. With 1 us steps (the deck above: tmax = tstep) the control
// moves 2 mV per step and the limit never bites, so this run allows 50 us
// steps: the accepted steps must then shrink on the way to 1.5 V (0.75 ms)
// and to 0.5 V (1.75 ms) below those taken well away from both levels.
// The cut is mild: 0.1 V per 50 us step, 0.05 V from the level, allows
// 0.875 of the last step.
TEST(TranRun, SwitchShortensTheStepNearItsLevels)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Switch");
    DeckRun deck("switch\n"
                 "v1 1 0 pwl(0 0 1m 2 2m 0)\n"
                 "v2 3 0 1\n"
                 "r1 3 2 1k\n"
                 "s1 2 0 1 0 sm\n"
                 ".model sm sw vt=1 vh=0.5 ron=1 roff=1meg\n"
                 ".tran 1u 2m 0 50u\n.end\n");
    ASSERT_EQ(deck.status, ERR_OK);
    ASSERT_EQ(deck.run(), ERR_OK) << deck.out << deck.err;
    const RecordedPlot* plot = tranPlot(deck);
    ASSERT_NE(plot, nullptr);
    auto smallestStep = [&](double from, double to) { return smallestStepIn(plot, from, to); };
    double far = smallestStep(0.2e-3, 0.45e-3);
    EXPECT_LT(smallestStep(0.6e-3, 0.76e-3), 0.9 * far);
    EXPECT_LT(smallestStep(1.6e-3, 1.76e-3), 0.9 * far);
    std::vector<double> out = DeckRun::column(plot, "2");
    EXPECT_NEAR(valueAt(plot, out, 0.8e-3), 1.0 / 1001.0, 1e-6);
    EXPECT_NEAR(valueAt(plot, out, 1.8e-3), 1e6 / (1e3 + 1e6), 1e-6);
}

// Two rings of 31 CMOS inverters of the same structure (tests/decks/
// circuit): the BSIM3 ring's operating point is ordered on nearly singular
// values (the diagonals of its first iterations fail the thresholds) and
// fills 105 entries, where the level-1 ring's order fills 56. The
// transient's first iteration orders afresh on its own values (the load
// capacitances' companion conductances on every diagonal): the BSIM3 ring
// then factors with no more fill-ins than the level-1 ring, and both run.
TEST(TranRun, ARunOrdersAfreshWhenTheOperatingPointWasOrderedOnItsValues)
{
    if (!DeckRun::missingKind({ "BSIM3", "Mos1" }).empty())
        GTEST_SKIP() << "a kind is missing";
    auto fillins = [](const char* file) {
        std::ifstream in(std::string(ZN_TEST_DECKS) + "/circuit/" + file);
        std::ostringstream text;
        text << in.rdbuf();
        DeckRun run(text.str(), true);
        EXPECT_EQ(run.run(), ERR_OK) << file << run.messages();
        const RecordedPlot* plot = tranPlot(run);
        EXPECT_TRUE(plot && plot->points.size() > 30) << file;
        return sparse_fillin_count(run.circuit->matrix);
    };
    const int level1 = fillins("ring31_level1.cir");
    const int bsim3 = fillins("ring31_bsim3.cir");
    EXPECT_GT(level1, 0);
    EXPECT_LE(bsim3, level1);
}

// A sine into an RC low pass with the step left to the capacitor's charge
// estimate (tmax far above the steps it takes): v' = (sin(wt) - v) / tau
// from v(0) = 0 gives
//   v = (sin(wt) - w tau cos(wt) + w tau exp(-t / tau)) / (1 + (w tau)^2).
// With tau = 1/w the output swings 1/sqrt(2) and lags 45 degrees; every
// accepted point, by either method, stays within 0.5 % of the input's
// amplitude of it, and the estimate, not tmax, set the steps.
TEST(TranRun, SineThroughRcFollowsItsSolutionUnderTheChargeEstimate)
{
    DECK_RUN_REQUIRE("Vsource", "Resistor", "Capacitor");
    for (const char* method : { "trap", "gear" }) {
        DeckRun deck(std::string("rc sine\n"
                                 "v1 in 0 sin(0 1 1k)\n"
                                 "r1 in out 1k\n"
                                 "c1 out 0 159.1549431n\n"
                                 ".options reltol=1e-5 method=")
                     + method + "\n.tran 1u 3m 0 0.5m\n.end\n");
        ASSERT_EQ(deck.status, ERR_OK) << method;
        ASSERT_EQ(deck.run(), ERR_OK) << method << deck.out << deck.err;
        const RecordedPlot* plot = tranPlot(deck);
        ASSERT_NE(plot, nullptr);
        expectIncreasingTimes(plot);
        const std::vector<double>& t = plot->references;
        std::vector<double> out = DeckRun::column(plot, "out");
        const double w = 2 * M_PI * 1e3;
        const double tau = 1e-3 / (2 * M_PI);
        double worst = 0;
        for (size_t i = 0; i < t.size(); i++) {
            double x = w * t[i];
            double exact = (std::sin(x) - w * tau * std::cos(x) + w * tau * std::exp(-t[i] / tau))
                / (1 + w * tau * w * tau);
            worst = std::max(worst, std::fabs(out[i] - exact));
        }
        EXPECT_LT(worst, 0.005) << method;
        EXPECT_LT(smallestStepIn(plot, 0.5e-3, 3e-3), 0.1e-3) << method;
    }
}
