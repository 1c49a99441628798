// The voltage-controlled switch: its switching rules (shared with the
// current-controlled switch), model defaults, the operating point and
// small-signal state, a transient walk through its hysteresis with the
// step control near the levels, and its asks.
#include "controlled_fixture.h"

#include "circuit/opsolve.h"
#include "devices/elementary/sw/sw_defs.h"

#include <algorithm>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// The switching rules, with vt = 1 and vh = +0.5 (levels 1.5 and 0.5) or
// vh = -0.5 (the same levels, the band logic of states 2 and 3).

struct RuleCase {
    const char* what;
    SwitchKind kind;
    double vh;
    int flags;
    int mode;
    double c;
    int s0;
    int s1;
    int expected;
    bool internalError;
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.what;
}

constexpr SwitchKind V = SWITCH_VOLTAGE_CONTROLLED;
constexpr SwitchKind I = SWITCH_CURRENT_CONTROLLED;
constexpr int ON = SW_INITIALLY_ON;

const RuleCase ruleCases[] = {
    // Junction and fixed initialisation.
    { "off below the band opens", V, 0.5, 0, initJunction, 0.4, 0, 0, SW_OPEN, false },
    { "off inside the band is open in the band", V, 0.5, 0, initJunction, 1.0, 0, 0, SW_OPEN_IN_BAND, false },
    { "off above the band still starts open in the band", V, 0.5, 0, initFixed, 1.6, 0, 0, SW_OPEN_IN_BAND, false },
    { "on above the band closes", V, 0.5, ON, initJunction, 1.6, 0, 0, SW_CLOSED, false },
    { "on inside the band is closed in the band", V, 0.5, ON, initJunction, 1.0, 0, 0, SW_CLOSED_IN_BAND, false },
    { "negative band: off below 0.5 opens", V, -0.5, 0, initJunction, 0.4, 0, 0, SW_OPEN, false },
    { "negative band: on above 1.5 closes", I, -0.5, ON, initFixed, 1.6, 0, 0, SW_CLOSED, false },
    { "negative band: on inside is closed in the band", I, -0.5, ON, initFixed, 1.0, 0, 0, SW_CLOSED_IN_BAND,
      false },
    // Small-signal initialisation: the operating point's state (vector 0).
    { "small signal keeps state 2 of the operating point", V, 0.5, 0, initSmallSignal, 1.0, 2, 0, 2, false },
    { "small signal keeps a closed operating point", I, 0.5, 0, initSmallSignal, 2.0, 1, 0, 1, false },
    // Floating iterations, positive band.
    { "floating above the band closes", V, 0.5, 0, initFloating, 1.6, 0, 0, SW_CLOSED, false },
    { "floating below the band opens", I, 0.5, 0, initFloating, 0.4, 3, 1, SW_OPEN, false },
    { "floating inside: the voltage switch keeps its iteration", V, 0.5, 0, initFloating, 1.0, 3, 0, 3, false },
    { "floating inside: the current switch keeps the accepted", I, 0.5, 0, initFloating, 1.0, 3, 0, 0, false },
    // Floating iterations, negative band.
    { "negative floating inside keeps 2", V, -0.5, 0, initFloating, 1.0, 0, 2, 2, false },
    { "negative floating inside keeps 3", I, -0.5, 0, initFloating, 1.0, 0, 3, 3, false },
    { "negative floating inside after closed", V, -0.5, 0, initFloating, 1.0, 1, 1, 2, false },
    { "negative floating inside after open", I, -0.5, 0, initFloating, 1.0, 0, 0, 3, false },
    { "negative floating, impossible accepted state", V, -0.5, 0, initFloating, 1.0, 0, 7, 1, true },
    // Time steps.
    { "step inside a positive band keeps the accepted", V, 0.5, 0, initPredictor, 1.0, 0, 1, 1, false },
    { "first step inside a positive band", I, 0.5, 0, initTransient, 1.0, 1, 2, 2, false },
    { "negative step: voltage switch after closed", V, -0.5, 0, initPredictor, 1.0, 0, 1, SW_OPEN, false },
    { "negative step: voltage switch after open", V, -0.5, 0, initPredictor, 1.0, 0, 0, SW_CLOSED, false },
    { "negative step: voltage switch, impossible state", V, -0.5, 0, initPredictor, 1.0, 0, 7, SW_OPEN, false },
    { "negative step: current switch after closed", I, -0.5, 0, initPredictor, 1.0, 0, 1, 2, false },
    { "negative step: current switch after open", I, -0.5, 0, initTransient, 1.0, 0, 0, 3, false },
    { "negative step: current switch, impossible state", I, -0.5, 0, initPredictor, 1.0, 0, 7, 1, true },
    { "negative step above the band closes", I, -0.5, 0, initPredictor, 1.6, 0, 0, SW_CLOSED, false },
};

class SwitchRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SwitchRules, NextState)
{
    const RuleCase& c = GetParam();
    SwitchModel model {};
    model.threshold = 1.0;
    model.hysteresis = c.vh;
    const int previous = 1;  // the state of the instance handled before
    testing::internal::CaptureStderr();
    int state = CSWnextState(c.kind, c.mode, c.c, &model, c.flags, c.s0, c.s1, previous);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(state, c.expected);
    if (c.internalError) {
        const char* text = c.kind == V ? "bad value for previous state in swload"
                                       : "bad value for previous region in cswload";
        EXPECT_NE(err.find(text), std::string::npos) << err;
    } else {
        EXPECT_EQ(err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SwitchRules, ::testing::ValuesIn(ruleCases), [](const auto& info) {
    std::string name = info.param.what;
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); },
                    '_');
    return name;
});

// ---------------------------------------------------------------------------
// Circuits.

class SwitchCircuit : public ControlledBench {
protected:
    // V1 1 0 <control>; V2 3 0 1; R1 3 2 1k; S1 2 0 1 0 sm with vt = 1,
    // vh = 0.5, ron = 1, roff = 1meg. Open, v(2) = 1e6 / 1.001e6 = 0.999001;
    // closed, v(2) = 1 / 1001 = 9.99001e-4.
    void buildDivider(double control)
    {
        v1 = vsource("v1", "1", "0", control);
        vsource("v2", "3", "0", 1);
        resistor("r1", "3", "2", 1e3);
        s1 = add(BENCH_SWITCH, "s1", { "2", "0", "1", "0" }, {}, switchModel());
    }

    ModelHeader* switchModel()
    {
        return model(BENCH_SWITCH, "sm", { { "vt", 1 }, { "vh", 0.5 }, { "ron", 1 }, { "roff", 1e6 } });
    }

    int stateOf(InstanceHeader* instance, int vector = 0)
    {
        return static_cast<int>(circuit->stateVectors[vector][instance->stateBase + SW_STATE_SWITCH]);
    }

    InstanceHeader* v1 = nullptr;
    InstanceHeader* s1 = nullptr;
};

constexpr double OPEN_V2 = 1e6 / (1e6 + 1e3);
constexpr double CLOSED_V2 = 1.0 / 1001.0;

TEST_F(SwitchCircuit, ModelDefaults)
{
    // Nothing given: ron = 1 ohm, roff = 1/gmin = 1e12 ohm.
    ModelHeader* plain = model(BENCH_SWITCH, "plain");
    add(BENCH_SWITCH, "s1", { "1", "0", "2", "0" }, {}, plain);
    ASSERT_EQ(setUp(), ERR_OK);
    auto* m = reinterpret_cast<SwitchModel*>(plain);
    EXPECT_EQ(m->ron, 1.0);
    EXPECT_EQ(m->gon, 1.0);
    EXPECT_EQ(m->goff, 1e-12);
    EXPECT_DOUBLE_EQ(m->roff, 1e12);
    EXPECT_EQ(m->threshold, 0.0);
    EXPECT_EQ(circuit->numStates, SW_STATE_COUNT);
}

struct OperatingPointCase {
    double control;
    bool on;
    int state;
    double v2;
};

void PrintTo(const OperatingPointCase& c, std::ostream* os)
{
    *os << "control " << c.control << (c.on ? " on" : "");
}

class SwitchOperatingPoint : public SwitchCircuit, public ::testing::WithParamInterface<OperatingPointCase> {};

TEST_P(SwitchOperatingPoint, StateAndDivider)
{
    const OperatingPointCase& c = GetParam();
    buildDivider(c.control);
    if (c.on)
        setFlag(s1, "on");
    ASSERT_EQ(runOp(), ERR_OK) << output;
    EXPECT_EQ(stateOf(s1), c.state);
    EXPECT_NEAR(value("2"), c.v2, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Levels, SwitchOperatingPoint,
                         ::testing::Values(OperatingPointCase { 0.4, false, SW_OPEN, OPEN_V2 },
                                           OperatingPointCase { 1.0, false, SW_OPEN_IN_BAND, OPEN_V2 },
                                           OperatingPointCase { 1.0, true, SW_CLOSED_IN_BAND, CLOSED_V2 },
                                           OperatingPointCase { 1.6, false, SW_CLOSED, CLOSED_V2 },
                                           OperatingPointCase { 0.4, true, SW_OPEN, OPEN_V2 }));

TEST_F(SwitchCircuit, CurrentAndPowerOfAClosedSwitch)
{
    // Closed with 1 V through 1k + 1 ohm: v(2) = 1/1001 V across gon = 1 S.
    buildDivider(2.0);
    ASSERT_EQ(runOp(), ERR_OK) << output;
    EXPECT_NEAR(ask(s1, "i"), CLOSED_V2, 1e-12);
    EXPECT_NEAR(ask(s1, "p"), CLOSED_V2 * CLOSED_V2, 1e-15);
    ParamValue v {};
    ASSERT_EQ(askValue(s1, "cont_p_node", &v), ERR_OK);
    EXPECT_EQ(v.iValue, node("1")->equation);
}

TEST_F(SwitchCircuit, SmallSignalStampFollowsTheLoadStates)
{
    // States 1 and 3 stamp gon, 0 and 2 goff: a switch open inside the
    // band stays open in the small-signal and pole-zero matrices. R1 adds
    // its 1 mS on the same diagonal.
    buildDivider(1.0);
    ASSERT_EQ(setUp(), ERR_OK);
    int n2 = node("2")->equation;
    const double expected[] = { 1e-6, 1.0, 1e-6, 1.0 };
    for (int state = 0; state < 4; state++) {
        circuit->stateVectors[0][s1->stateBase + SW_STATE_SWITCH] = state;
        for (int slot : { 1, 2 }) {
            ASSERT_EQ(stamp(slot), ERR_OK);
            EXPECT_NEAR(entry(n2, n2), expected[state] + 1e-3, 1e-15) << "state " << state << " slot " << slot;
        }
    }
}

struct AcCase {
    double control;
    double magnitude;
};

void PrintTo(const AcCase& c, std::ostream* os)
{
    *os << "control " << c.control;
}

class SwitchInAc : public SwitchCircuit, public ::testing::WithParamInterface<AcCase> {};

TEST_P(SwitchInAc, TheOperatingPointStateHolds)
{
    // V1 1 0 <control>; V2 3 0 dc 0 ac 1; S1 3 2 1 0 sm; R2 2 0 1k at 1 kHz.
    // 1 V is inside the band (state 2, open): |v(2)| = 1k / (1k + 1meg);
    // 2 V closes the switch (state 1): 1k / 1001.
    if (!analysisBuilt(ANALYSIS_AC))
        GTEST_SKIP() << "the AC analysis is not built yet";
    vsource("v1", "1", "0", GetParam().control);
    vsource("v2", "3", "0", 0, 1);
    add(BENCH_SWITCH, "s1", { "3", "2", "1", "0" }, {}, switchModel());
    resistor("r2", "2", "0", 1e3);
    ASSERT_EQ(runAcPoint(1e3), ERR_OK) << output;
    EXPECT_NEAR(std::abs(phasor("2")), GetParam().magnitude, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Controls, SwitchInAc,
                         ::testing::Values(AcCase { 1.0, 1e3 / (1e3 + 1e6) }, AcCase { 2.0, 1e3 / 1001.0 }));

// ---------------------------------------------------------------------------
// Step control.

struct TruncCase {
    const char* what;
    int state;
    double x;
    double xAccepted;
    double expected;  // the allowed step, or the proposed one when unchanged
};

void PrintTo(const TruncCase& c, std::ostream* os)
{
    *os << c.what;
}

class SwitchStepControl : public SwitchCircuit, public ::testing::WithParamInterface<TruncCase> {};

TEST_P(SwitchStepControl, AllowedStep)
{
    // Levels 1.5 and 0.5, margin 0.05 V, last step 10 us, proposal 1 ms.
    const TruncCase& c = GetParam();
    buildDivider(0);
    ASSERT_EQ(setUp(), ERR_OK);
    double* s0 = circuit->stateVectors[0] + s1->stateBase;
    double* s1v = circuit->stateVectors[1] + s1->stateBase;
    s0[SW_STATE_SWITCH] = c.state;
    s0[SW_STATE_CONTROL] = c.x;
    s1v[SW_STATE_CONTROL] = c.xAccepted;
    circuit->pastSteps[0] = 10e-6;
    double step = 1e-3;
    ASSERT_EQ(SWtrunc(CKTmodelHead(circuit, BENCH_SWITCH), circuit, &step), ERR_OK);
    EXPECT_NEAR(step, c.expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SwitchStepControl,
    ::testing::Values(
        // Open and rising towards 1.5: ((1.5 - 1.2) * 0.75 + 0.05) / 0.1 * 10 us = 27.5 us.
        TruncCase { "open_rising", SW_OPEN, 1.2, 1.1, 27.5e-6 },
        // Nearer the level the step is smaller: (0.1 * 0.75 + 0.05) / 0.1 * 10 us.
        TruncCase { "open_rising_near", SW_OPEN, 1.4, 1.3, 12.5e-6 },
        // Closed and falling towards 0.5: ((0.5 - 0.8) * 0.75 - 0.05) / -0.1 * 10 us.
        TruncCase { "closed_falling", SW_CLOSED, 0.8, 0.9, 27.5e-6 },
        TruncCase { "closed_in_band_falling", SW_CLOSED_IN_BAND, 0.8, 0.9, 27.5e-6 },
        TruncCase { "constant_control", SW_OPEN, 1.2, 1.2, 1e-3 },
        TruncCase { "open_falling", SW_OPEN, 1.2, 1.3, 1e-3 },
        TruncCase { "closed_rising", SW_CLOSED, 0.8, 0.7, 1e-3 },
        TruncCase { "open_above_the_level", SW_OPEN, 1.6, 1.5, 1e-3 }),
    [](const auto& info) { return std::string(info.param.what); });

// A transient walk of the switch deck without the transient
// analysis: V1 follows pwl(0 0 1m 2 2m 0); each point is solved by Newton
// from the predictor mode, its proposed step (at most 100 us) is limited by
// the switch's truncation, and the point is accepted by copying state
// vector 0 into vector 1.
struct WalkPoint {
    double time;
    double control;
    double v2;
    double step;  // the step that led to this point
};

class SwitchWalk : public SwitchCircuit {
protected:
    std::vector<WalkPoint> walk()
    {
        std::vector<WalkPoint> points;
        buildDivider(0);
        ParamValue pwl {};
        double corners[] = { 0, 0, 1e-3, 2, 2e-3, 0 };
        pwl.v.numValue = 6;
        pwl.v.vec.rVec = corners;
        EXPECT_EQ(setKeyword(v1, "pwl", &pwl), ERR_OK);
        EXPECT_EQ(setUp(), ERR_OK);
        auto accept = [&] {
            std::copy(circuit->stateVectors[0], circuit->stateVectors[0] + circuit->numStates,
                      circuit->stateVectors[1]);
        };
        circuit->currentTime = 0;
        EXPECT_EQ(CKTsolveOperatingPoint(circuit->itl1, circuit, modeTransientOp | initJunction,
                                         modeTransientOp | initFloating),
                  ERR_OK);
        accept();
        const double maxStep = 100e-6;
        double step = maxStep;
        double time = 0;
        while (time < 2e-3 - 1e-12 && points.size() < 1000) {
            step = std::min(step, 2e-3 - time);
            time += step;
            circuit->currentTime = time;
            circuit->mode = modeTransient | initPredictor;
            EXPECT_EQ(CKTnewtonSolve(circuit, circuit->itl4), ERR_OK) << time;
            double control = circuit->rhsOld[node("1")->equation];
            points.push_back({ time, control, circuit->rhsOld[node("2")->equation], step });
            circuit->pastSteps[0] = step;
            double proposed = maxStep;
            EXPECT_EQ(SWtrunc(CKTmodelHead(circuit, BENCH_SWITCH), circuit, &proposed), ERR_OK);
            step = proposed;
            accept();
        }
        return points;
    }
};

TEST_F(SwitchWalk, HysteresisOnTheWayUpAndDown)
{
    std::vector<WalkPoint> points = walk();
    ASSERT_FALSE(points.empty());
    int risingInBand = 0, fallingInBand = 0;
    for (const WalkPoint& p : points) {
        SCOPED_TRACE(p.time);
        bool rising = p.time <= 1e-3;
        bool closed = rising ? p.control > 1.5 : p.control > 0.5;
        EXPECT_NEAR(p.v2, closed ? CLOSED_V2 : OPEN_V2, 1e-9) << "control " << p.control;
        if (p.control > 0.5 && p.control < 1.5)
            (rising ? risingInBand : fallingInBand)++;
    }
    // The band is crossed both ways: open going up, closed going down.
    EXPECT_GT(risingInBand, 0);
    EXPECT_GT(fallingInBand, 0);
}

TEST_F(SwitchWalk, StepsShrinkNearTheLevels)
{
    // Far from a level the step stays at 100 us; the step into 1.5 V on
    // the way up and into 0.5 V on the way down is cut.
    std::vector<WalkPoint> points = walk();
    ASSERT_GT(points.size(), 3u);
    double smallestUp = 1, smallestDown = 1;
    for (size_t i = 1; i < points.size(); i++) {
        const WalkPoint& p = points[i];
        if (p.time <= 1e-3 && p.control < 0.9) {
            EXPECT_NEAR(p.step, 100e-6, 1e-12) << p.time;
        }
        if (p.time <= 1e-3 && points[i - 1].control > 1.2 && points[i - 1].control < 1.5)
            smallestUp = std::min(smallestUp, p.step);
        if (p.time > 1e-3 && points[i - 1].control < 0.8 && points[i - 1].control > 0.5)
            smallestDown = std::min(smallestDown, p.step);
    }
    // Up: from 1.4 V at 0.2 V per step, (0.1 * 0.75 + 0.05) / 0.2 * 100 us =
    // 62.5 us; down: from 0.675 V, (0.175 * 0.75 + 0.05) / 0.2 * 100 us =
    // 90.6 us.
    EXPECT_LT(smallestUp, 70e-6);
    EXPECT_LT(smallestDown, 95e-6);
}

} // namespace
