// The BSIM3v0 load's version behaviours on one instance: the substrate
// current stamped on the oriented source's side, the junction start's gate
// voltage from the unsigned vth0, an off instance under initJunction, the
// initial conditions from the solution, and the small-signal
// initialisation storing its operating point without stamping.
#include "kit_checks.h"

#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string card = "tox=1e-8 nch=1e17 rsh=0";
const std::string sizes = "w=10u l=1u ad=1e-11 as=1e-11 pd=12u ps=12u";

BSIM3v0instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<BSIM3v0instance*>(bench.instance());
}

const double* states(const KitBench& bench)
{
    return bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
}

std::vector<double> bias(const KitBench& bench, double vg, double vd, double vb)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    x[bench.unknownIndex("Gate")] = vg;
    x[bench.unknownIndex("Drain")] = vd;
    x[bench.unknownIndex("Bulk")] = vb;
    return x;
}

// With alpha0 the stamps differ from those without by the substrate
// conductances alone (the drain current does not depend on alpha0): in
// forward mode between the source and the bulk, in reverse mode between
// the drain and the bulk; the other row has none. Each carrying row sums
// to 0 (the conductances of one current in its three voltages and the
// source's), the bulk row is its negative.
// The stamps at a bias, and the substrate conductance in the gate (one
// bench at a time: a bench holds the simulator's session).
struct Stamped {
    KitMatrix stamps;
    double gbgs, gbds;
    int d, g, s, b;
};

Stamped stampedAt(const std::string& model, double vg, double vd, double vb)
{
    KitBench bench("BSIM3v0", model, sizes + " m=2");
    EXPECT_EQ(bench.failure(), "");
    EXPECT_TRUE(bench.settle(modeDcOp | initFloating, bias(bench, vg, vd, vb)));
    const BSIM3v0instance* h = instanceOf(bench);
    return { bench.stamps(), h->gbgs, h->gbds, bench.unknownIndex("Drain"), bench.unknownIndex("Gate"),
        bench.unknownIndex("Source"), bench.unknownIndex("Bulk") };
}

TEST(Bsim3v0Load, SubstrateCurrentOnTheOrientedSourceSide)
{
    // Gate, drain, bulk against the source at 0; forward, then reversed.
    const double biases[2][3] = { { 1.5, 2.5, 0.0 }, { -1.0, -2.5, -2.5 } };
    for (int reversed = 0; reversed < 2; reversed++) {
        const double* v = biases[reversed];
        const Stamped a = stampedAt(card + " alpha0=1e-6 beta0=20", v[0], v[1], v[2]);
        const Stamped z = stampedAt(card, v[0], v[1], v[2]);
        ASSERT_GT(a.gbds, 0.0);
        const int carrier = reversed ? a.d : a.s;
        const int quiet = reversed ? a.s : a.d;
        double sum = 0.0;
        for (int col : { a.d, a.g, a.s, a.b }) {
            const double delta = a.stamps[carrier][col] - z.stamps[carrier][col];
            EXPECT_NEAR(a.stamps[quiet][col], z.stamps[quiet][col], 1e-15) << col;
            EXPECT_NEAR(a.stamps[a.b][col] - z.stamps[a.b][col], -delta, 1e-15) << col;
            sum += delta;
        }
        EXPECT_NEAR(sum, 0.0, 1e-15);
        // The gate column carries m gbgs (m = 2).
        EXPECT_NEAR(a.stamps[carrier][a.g] - z.stamps[carrier][a.g], 2.0 * a.gbgs, 1e-6 * std::fabs(2.0 * a.gbgs));
    }
}

// Without initial conditions the junction start puts vds = 0.1 and vgs =
// vth0 + 0.1 with the size record's vth0 as stored: 0.8 for the n-channel
// card of vth0 0.7, -0.6 for the p-channel card of vth0 -0.7 (not
// type-signed).
TEST(Bsim3v0Load, JunctionStartFromUnsignedVth0)
{
    for (const auto& [prefix, vgs] : { std::pair { "vth0=0.7 ", 0.8 }, std::pair { "pmos vth0=-0.7 ", -0.6 } }) {
        KitBench bench("BSIM3v0", prefix + card, sizes);
        ASSERT_EQ(bench.failure(), "");
        ASSERT_EQ(bench.load(modeDcOp | initJunction), ERR_OK);
        EXPECT_NEAR(states(bench)[BSIM3V0_STATE_VGS], vgs, 1e-12) << prefix;
        EXPECT_EQ(states(bench)[BSIM3V0_STATE_VDS], 0.1) << prefix;
        EXPECT_EQ(states(bench)[BSIM3V0_STATE_VBS], 0.0) << prefix;
    }
}

// An off instance starts at 0 V and still counts as not converged (the
// limiting is skipped, so nothing clears the flag).
TEST(Bsim3v0Load, OffInstanceStartsAtZeroAndCounts)
{
    KitBench bench("BSIM3v0", card, sizes + " off");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_EQ(bench.load(modeDcOp | initJunction), ERR_OK);
    EXPECT_EQ(states(bench)[BSIM3V0_STATE_VGS], 0.0);
    EXPECT_EQ(states(bench)[BSIM3V0_STATE_VDS], 0.0);
    EXPECT_EQ(bench.circuit()->nonConverged, 1);
}

// The initial voltages not given come from the solution at the terminals,
// against the source and without the type sign (p-channel card); a given
// one stays: vds 0.5 given (its own id, 11), then vgs -1.2 - 0.3 and vbs
// 0 - 0.3.
TEST(Bsim3v0Load, InitialConditionsFromTheSolution)
{
    KitBench bench("BSIM3v0", "pmos " + card, sizes);
    ASSERT_EQ(bench.failure(), "");
    ParamValue vds;
    vds.rValue = 0.5;
    ASSERT_EQ(bench.descriptor()->setParam(BSIM3V0_IC_VDS, &vds, bench.instance(), nullptr), ERR_OK);
    const std::vector<double> x = bias(bench, -1.2, 2.0, 0.0);
    for (size_t i = 0; i < x.size(); i++)
        bench.circuit()->rhs[bench.unknowns()[i].equation] = x[i];
    bench.circuit()->rhs[bench.unknowns()[bench.unknownIndex("Source")].equation] = 0.3;
    ASSERT_EQ(bench.descriptor()->initialCond(bench.model(), bench.circuit()), ERR_OK);
    const BSIM3v0instance* h = instanceOf(bench);
    EXPECT_EQ(h->icVDS, 0.5);
    EXPECT_DOUBLE_EQ(h->icVGS, -1.5);
    EXPECT_DOUBLE_EQ(h->icVBS, -0.3);
}

// The small-signal initialisation stores the capacitances and the charge
// states of the operating point and adds nothing to the matrix or the
// right-hand side.
TEST(Bsim3v0Load, SmallSignalInitialisationStampsNothing)
{
    KitBench bench("BSIM3v0", card, sizes);
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, bias(bench, 1.5, 1.0, 0.0)));
    ASSERT_EQ(bench.load(modeDcOp | initSmallSignal), ERR_OK);
    for (const std::vector<double>& row : bench.stamps())
        for (double v : row)
            EXPECT_EQ(v, 0.0);
    for (int i = 0; i < bench.circuit()->solutionSize; i++)
        EXPECT_EQ(bench.circuit()->rhs[i], 0.0) << i;
    // Saturated, xpart 0 (40/60): the gate's capacitance is near
    // (2/3) cox W L = 2/3 x 3.453133e-3 x 1e-11 = 2.3e-14 F.
    EXPECT_GT(instanceOf(bench)->cggb, 1.5e-14);
    EXPECT_LT(instanceOf(bench)->cggb, 3.5e-14);
    EXPECT_NE(states(bench)[BSIM3V0_STATE_QG], 0.0);
}

// A grading of exactly 1 takes the limit of the junction charge,
// Q = -P c ln(1 - v/P) and C = c / (1 - v/P). The drain reverse biased by
// 1 V (gate, source and bulk at 0), pb = pbsw = 1: arg = 2; bottom c =
// cj ad = 5e-4 x 1e-11 = 5e-15 F and sidewall c = cjsw pd = 5e-10 x 12e-6
// = 6e-15 F give capbd = 11e-15 / 2 = 5.5e-15 F and qbd = -11e-15 ln 2 =
// -7.62462e-15 C. A grading of 0.5 beside it: C = c / sqrt(2).
TEST(Bsim3v0Load, JunctionChargeAtAGradingOfOne)
{
    const struct {
        const char* grading;
        double capbd, qbd;
    } cases[] = {
        { "mj=1 mjsw=1", 11e-15 / 2.0, -11e-15 * std::log(2.0) },
        { "mj=0.5 mjsw=0.5", 11e-15 / std::sqrt(2.0), 11e-15 * 2.0 * (1.0 - std::sqrt(2.0)) },
    };
    for (const auto& c : cases) {
        KitBench bench("BSIM3v0", card + " cj=5e-4 cjsw=5e-10 pb=1 pbsw=1 " + c.grading, sizes);
        ASSERT_EQ(bench.failure(), "");
        ASSERT_TRUE(bench.settle(modeDcOp | initFloating, bias(bench, 0.0, 1.0, 0.0)));
        ASSERT_EQ(bench.load(modeDcOp | initSmallSignal), ERR_OK);
        EXPECT_NEAR(instanceOf(bench)->capbd, c.capbd, 1e-12 * c.capbd) << c.grading;
        EXPECT_NEAR(states(bench)[BSIM3V0_STATE_QBD], c.qbd, 1e-12 * std::fabs(c.qbd)) << c.grading;
    }
}

} // namespace
