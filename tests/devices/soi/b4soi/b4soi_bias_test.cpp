// The bias stage of the B4SOI evaluation on a built circuit whose
// solution and states the test writes: the junction start from the initial
// conditions, the strict bypass tolerances and what takes part in them,
// a NaN or limited voltage preventing the bypass, the body limiting
// against the orientation of the last iteration, the predictor, and the
// orientation.
#include "devices/soi/b4soi/b4soi_bias.h"

#include "circuit/task.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using I = B4SOIinstance;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

class B4soiBias : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        c = run.circuit;
        savedOld = c->rhsOld;
        for (int v = 0; v < STATE_VECTOR_COUNT; v++) {
            saved[v] = c->stateVectors[v];
            states[v].assign(B4SOI_STATE_COUNT, 0.0);
            c->stateVectors[v] = states[v].data();
        }
        solution.assign(c->nextEquation + 1, 0.0);
        c->rhsOld = solution.data();
        c->abstol = tol;
        c->vntol = tol;
        c->reltol = 0.0;
        c->bypass = 1;
        h = reinterpret_cast<I*>(run.instance("m1"));
        m = reinterpret_cast<const B4SOImodel*>(h->head.header.model);
        h->head.header.stateBase = 0;
    }
    void TearDown() override
    {
        c->rhsOld = savedOld;
        for (int v = 0; v < STATE_VECTOR_COUNT; v++)
            c->stateVectors[v] = saved[v];
    }
    B4SOIbiasPath bias(int mode)
    {
        c->mode = mode;
        return B4SOIbias(m, h, c, &v, &flags);
    }
    double* s0()
    {
        return states[0].data();
    }
    static constexpr double tol = 0x1p-20;
    DeckRun run { "b4soi\nvd d 0 0.1\nm1 d g s e p n1 w=10u l=1u\n.model n1 nmos level=58\n.end\n" };
    CircuitRecord* c = nullptr;
    double* savedOld = nullptr;
    double* saved[STATE_VECTOR_COUNT] = {};
    std::vector<double> states[STATE_VECTOR_COUNT];
    std::vector<double> solution;
    I* h = nullptr;
    const B4SOImodel* m = nullptr;
    B4SOIvoltages v {};
    B4SOIbiasFlags flags {};
};

// The junction start: the drain and source resistance voltages follow the
// sign of vds; with vds, vgs, vbs all 0 in an operating point the gate
// starts 0.1 V above the instance's threshold.
TEST_F(B4soiBias, JunctionStartFromTheInitialConditions)
{
    struct Case {
        double icVDS, icVGS;
        double vds, vgs, vdes, vses;
    };
    const double start = h->vth0 + 0.1;
    const Case cases[] = {
        { 1.0, 0.5, 1.0, 0.5, 1.01, -0.01 },
        { -1.0, 0.5, -1.0, 0.5, -1.01, 0.01 },
        { 0.0, 0.5, 0.0, 0.5, 0.0, 0.0 },
        { 0.0, 0.0, 0.0, start, 0.01, -0.01 },
    };
    for (const Case& k : cases) {
        h->icVDS = k.icVDS;
        h->icVGS = k.icVGS;
        EXPECT_EQ(bias(modeDcOp | initJunction), B4SOIbiasPath::Evaluate);
        EXPECT_EQ(v.vds, k.vds);
        EXPECT_EQ(v.vgs, k.vgs);
        EXPECT_EQ(v.vges, k.vgs);
        EXPECT_EQ(v.vgms, k.vgs);
        EXPECT_DOUBLE_EQ(v.vdes, k.vdes);
        EXPECT_DOUBLE_EQ(v.vses, k.vses);
        EXPECT_EQ(flags.chargeNeeded, 0);
    }
    // Off: every voltage 0 in the junction and fixed phases.
    h->off = 1;
    h->icVDS = 1.0;
    for (int phase : { initJunction, initFixed }) {
        bias(modeDcOp | phase);
        EXPECT_EQ(v.vds, 0.0);
        EXPECT_EQ(v.vgs, 0.0);
        EXPECT_EQ(v.vdes, 0.0);
    }
}

// A gate change equal to its tolerance fails the bypass test; half of it
// passes, and in an operating point the bypass takes no charge terms.
TEST_F(B4soiBias, BypassToleranceIsStrict)
{
    solution[h->gateInternalNode] = tol;
    EXPECT_EQ(bias(modeDcOp | initFloating), B4SOIbiasPath::Evaluate);
    EXPECT_EQ(flags.check, 0);
    solution[h->gateInternalNode] = tol / 2;
    EXPECT_EQ(bias(modeDcOp | initFloating), B4SOIbiasPath::BypassStatic);
    EXPECT_EQ(v.vgs, 0.0); // restored from the state
    EXPECT_EQ(bias(modeTransient | initFloating), B4SOIbiasPath::BypassCharges);
    c->bypass = 0;
    EXPECT_EQ(bias(modeDcOp | initFloating), B4SOIbiasPath::Evaluate);
}

// With soimod 2 neither the body voltages nor the body current take part.
TEST_F(B4soiBias, FullyDepletedBodyTakesNoPartInTheBypass)
{
    h->gbbs = 1.0;
    solution[h->bodyNode] = 0.1;
    EXPECT_EQ(bias(modeDcOp | initFloating), B4SOIbiasPath::Evaluate);
    h->soimod = 2;
    EXPECT_EQ(bias(modeDcOp | initFloating), B4SOIbiasPath::BypassStatic);
}

// A predicted drain current off by its tolerance (gm times the gate
// change) fails; the temperature rise gets 10000 vntol.
TEST_F(B4soiBias, PredictedCurrentsAndTheTemperatureRise)
{
    h->gm = 2.0;
    solution[h->gateInternalNode] = tol / 2; // the voltage passes, gm times it is one tolerance
    EXPECT_EQ(bias(modeDcOp | initFloating), B4SOIbiasPath::Evaluate);
    h->gm = 1.0;
    EXPECT_EQ(bias(modeDcOp | initFloating), B4SOIbiasPath::BypassStatic);
    // A temperature node of the test's own, past the circuit's nodes.
    h->tempNode = c->nextEquation;
    solution[h->tempNode] = 5000.0 * tol;
    EXPECT_EQ(bias(modeDcOp | initFloating), B4SOIbiasPath::BypassStatic);
    solution[h->tempNode] = 10000.0 * tol;
    EXPECT_EQ(bias(modeDcOp | initFloating), B4SOIbiasPath::Evaluate);
}

// A NaN node voltage: the limiter's two lines, 0 in its place, and the
// flag set, which prevents the bypass though nothing moved.
TEST_F(B4soiBias, ALimitedVoltagePreventsTheBypass)
{
    solution[h->backgateNode] = std::numeric_limits<double>::quiet_NaN();
    testing::internal::CaptureStderr();
    EXPECT_EQ(bias(modeDcOp | initFloating), B4SOIbiasPath::Evaluate);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("The limiting function received NaN."), std::string::npos) << err;
    EXPECT_EQ(flags.check, 1);
    EXPECT_EQ(v.ve, 0.0);
    // A node step beyond 3 V is cut to 3 V.
    solution[h->backgateNode] = 0.0;
    solution[h->head.drainPrimeNode] = 4.0;
    EXPECT_EQ(bias(modeDcOp | initFloating), B4SOIbiasPath::Evaluate);
    EXPECT_EQ(flags.check, 1);
    EXPECT_EQ(v.vd, 3.0);
}

// The body limiting uses the last vbs when the last vds was >= 0 (0
// included) and the last vbd otherwise; vds = 0 is forward mode.
TEST_F(B4soiBias, BodyLimitingFollowsTheLastOrientation)
{
    s0()[B4SOI_STATE_VBD] = 5.0;
    solution[h->bodyNode] = 1.0;
    bias(modeDcOp | initFloating);
    EXPECT_EQ(v.vbs, 0.2);
    EXPECT_EQ(flags.check, 1);
    EXPECT_EQ(B4SOIorient(h, v).Vbs, 0.2);
    EXPECT_EQ(h->mode, 1);
    // Last vds negative: vbd is limited against the last vbd.
    s0()[B4SOI_STATE_VDS] = -0.5;
    solution[h->head.drainPrimeNode] = -0.5;
    solution[h->bodyNode] = 0.0;
    bias(modeDcOp | initFloating);
    EXPECT_DOUBLE_EQ(v.vbd, 5.0 - 0.2); // 0.5 asked, 0.2 from the last vbd
    EXPECT_DOUBLE_EQ(v.vbs, v.vbd + v.vds);
    const B4SOIoriented o = B4SOIorient(h, v);
    EXPECT_EQ(h->mode, -1);
    EXPECT_EQ(o.Vds, 0.5);
    EXPECT_EQ(o.Vbs, v.vbd);
    EXPECT_EQ(o.Vgs, v.vgs - v.vds);
}

// The predictor: each voltage extrapolated from the last two points,
// state1 copied into state0, the nodes rebuilt from the predicted
// backgate, and the body still limited against the (copied) state0.
TEST_F(B4soiBias, PredictorExtrapolatesAndRebuildsTheNodes)
{
    c->stepSize = 1.0;
    c->pastSteps[1] = 1.0; // xfact 1: 2 s1 - s2
    states[1][B4SOI_STATE_VGS] = 1.0;
    states[2][B4SOI_STATE_VGS] = 0.5;
    states[1][B4SOI_STATE_VES] = 0.25;
    states[1][B4SOI_STATE_VE] = 1.0;
    states[2][B4SOI_STATE_VBS] = -1.0;
    solution[h->gateInternalNode] = 7.0; // not read
    EXPECT_EQ(bias(modeTransient | initPredictor), B4SOIbiasPath::Evaluate);
    EXPECT_EQ(v.vgs, 1.5);
    EXPECT_EQ(v.ve, 2.0);
    EXPECT_EQ(v.vs, 2.0 - 0.5);
    EXPECT_EQ(v.vg, 1.5 + 1.5);
    EXPECT_EQ(s0()[B4SOI_STATE_VGS], 1.0);
    EXPECT_EQ(v.vbs, 0.2); // predicted 1, limited against the copied 0
    EXPECT_EQ(flags.chargeNeeded, 1);
}

} // namespace
