// The current-controlled switch: its controlling branch (found whatever
// the order of the elements), the operating point through its levels, the
// failure of a missing control, its step margin and its asks.
#include "controlled_fixture.h"

#include "devices/elementary/csw/csw_defs.h"

namespace {

class CurrentSwitch : public ControlledBench {
protected:
    // W1 2 0 vs wm made first; then V1 1 0 <volts>; VS 1 4 0; RC 4 0 1k
    // (the control current is volts / 1k); V2 3 0 1; R1 3 2 1k. With
    // it = 1 mA, ih = 0.5 mA: closed above 1.5 mA, open below 0.5 mA.
    void build(double volts, const char* control = "vs")
    {
        ModelHeader* wm = model(BENCH_CSWITCH, "wm", { { "it", 1e-3 }, { "ih", 0.5e-3 }, { "ron", 1 }, { "roff", 1e6 } });
        w1 = add(BENCH_CSWITCH, "w1", { "2", "0" }, {}, wm);
        setName(w1, "control", control);
        vsource("v1", "1", "0", volts);
        vs = vsource("vs", "1", "4", 0);
        resistor("rc", "4", "0", 1e3);
        vsource("v2", "3", "0", 1);
        resistor("r1", "3", "2", 1e3);
    }

    int state() { return static_cast<int>(circuit->stateVectors[0][w1->stateBase + SW_STATE_SWITCH]); }

    InstanceHeader* w1 = nullptr;
    InstanceHeader* vs = nullptr;
};

constexpr double OPEN_V2 = 1e6 / (1e6 + 1e3);
constexpr double CLOSED_V2 = 1.0 / 1001.0;

struct LevelCase {
    double volts;
    int state;
    double v2;
};

void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.volts << " V";
}

class CurrentSwitchLevels : public CurrentSwitch, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(CurrentSwitchLevels, OperatingPoint)
{
    build(GetParam().volts);
    ASSERT_EQ(runOp(), ERR_OK) << output;
    EXPECT_EQ(state(), GetParam().state);
    EXPECT_NEAR(value("2"), GetParam().v2, 1e-9);
    EXPECT_EQ(unknownsNamed("vs#branch"), 1);
    EXPECT_EQ(reinterpret_cast<SwitchInstance*>(w1)->controlBranch, branchOf(vs));
}

INSTANTIATE_TEST_SUITE_P(Controls, CurrentSwitchLevels,
                         ::testing::Values(LevelCase { 0.4, SW_OPEN, OPEN_V2 }, LevelCase { 1.6, SW_CLOSED, CLOSED_V2 },
                                           // Inside the band the accepted state (none yet: open) holds.
                                           LevelCase { 1.0, SW_OPEN, OPEN_V2 }));

TEST_F(CurrentSwitch, MissingControlFailsTheSetup)
{
    build(1.0, "vx");
    EXPECT_EQ(runOp(), ERR_NO_PARAM);
    EXPECT_NE(messages().find("w1: unknown controlling source vx"), std::string::npos) << messages();
}

TEST_F(CurrentSwitch, AsksAfterTheOperatingPoint)
{
    // Closed: 1/1001 V across gon = 1 S.
    build(2.0);
    ASSERT_EQ(runOp(), ERR_OK) << output;
    EXPECT_NEAR(ask(w1, "i"), CLOSED_V2, 1e-12);
    EXPECT_NEAR(ask(w1, "p"), CLOSED_V2 * CLOSED_V2, 1e-15);
    ParamValue v {};
    ASSERT_EQ(askValue(w1, "control", &v), ERR_OK);
    EXPECT_EQ(v.uValue, test_uid("vs", UID_INSTANCE));
    ASSERT_EQ(askValue(w1, "neg_node", &v), ERR_OK);
    EXPECT_EQ(v.iValue, 0);
}

TEST_F(CurrentSwitch, StepMarginIsFiftyMicroamperes)
{
    // Open, control rising from 0.9 mA to 1.0 mA in the last 10 us towards
    // 1.5 mA: ((1.5m - 1.0m) * 0.75 + 5e-5) / 0.1m * 10 us = 42.5 us.
    build(0);
    ASSERT_EQ(setUp(), ERR_OK);
    double* s0 = circuit->stateVectors[0] + w1->stateBase;
    s0[SW_STATE_SWITCH] = SW_OPEN;
    s0[SW_STATE_CONTROL] = 1.0e-3;
    circuit->stateVectors[1][w1->stateBase + SW_STATE_CONTROL] = 0.9e-3;
    circuit->pastSteps[0] = 10e-6;
    double step = 1e-3;
    ASSERT_EQ(CSWtrunc(CKTmodelHead(circuit, BENCH_CSWITCH), circuit, &step), ERR_OK);
    EXPECT_NEAR(step, 42.5e-6, 1e-12);
}

} // namespace
