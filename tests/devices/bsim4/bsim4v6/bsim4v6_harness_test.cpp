// BSIM4v6 through the device kit's harness, on circuits built by the
// kind's real setup and temperature pass: the stamped Jacobian against
// central differences (h = 1 uV) of the terminal currents G x - b, in the
// DC form and in the transient form (where the charges' conductances, ag0
// times the capacitances, dominate, so every capacitance is checked
// against the difference of its integrated charge), over subthreshold,
// linear, saturation, reversed drain, forward body bias and accumulation,
// n- and p-channel, m = 3, on the default card and on one with the series
// resistances, the gate and body networks and the gate leakages on; the
// charges for every capmod and partition; and a wrong stamp failing,
// named by its element.
//
// The kind has no AC load yet, so the harness's charge check (the AC
// load's capacitances against the charges) cannot run; the transient
// form checks the same capacitances against the integrated charges.
#include "kit_checks.h"

#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string nch = "version=4.6.5 vth0=0.7 u0=0.067 eu=1.67";
const std::string pch = "pmos version=4.6.5 vth0=-0.7 u0=0.067 eu=1.67";
const std::string options = " rdsmod=1 rsh=10 rgatemod=3 rbodymod=1 igcmod=1 igbmod=1 agidl=1e-9";
const std::string sizes = "l=1u w=10u m=3";
// With the resistance options the drain and source squares make the
// series nodes.
const std::string optionSizes = sizes + " nrd=1 nrs=1";

// Subthreshold, around threshold, strong inversion and accumulation;
// reversed, small, linear and saturated drain; reverse, zero and forward
// body bias. No point is near Vds = 0: the smallest drain bias is 50 mV
// at the terminals, 16 mV across the channel.
const double gateBiases[] = { -1.0, 0.3, 0.75, 1.2 };
const double drainBiases[] = { -1.0, 0.05, 0.3, 1.2 };
const double bulkBiases[] = { -0.5, 0.0, 0.3 };

// Sets an unknown when the bench has it.
void put(const KitBench& bench, std::vector<double>& x, const std::string& name, double v)
{
    const int k = bench.unknownIndex(name);
    if (k >= 0)
        x[k] = v;
}

// One point per (vgs, vds, vbs), source at 0; sign -1 mirrors every
// voltage for the p-channel card. The internal nodes sit a few millivolts
// off their terminals so that every series element carries current.
std::vector<KitBiasPoint> gridPoints(const KitBench& bench, double sign)
{
    const std::string n = bench.instanceName();
    std::vector<KitBiasPoint> points;
    for (double vgs : gateBiases) {
        for (double vds : drainBiases) {
            for (double vbs : bulkBiases) {
                KitBiasPoint p { "grid", std::vector<double>(bench.unknowns().size(), 0.0) };
                put(bench, p.x, "Gate", sign * vgs);
                put(bench, p.x, "Drain", sign * vds);
                put(bench, p.x, "Bulk", sign * vbs);
                put(bench, p.x, n + "#drain", sign * (vds - 0.013));
                put(bench, p.x, n + "#source", sign * 0.021);
                put(bench, p.x, n + "#gate", sign * (vgs - 0.004));
                put(bench, p.x, n + "#midgate", sign * (vgs - 0.002));
                put(bench, p.x, n + "#body", sign * (vbs + 0.003));
                put(bench, p.x, n + "#dbody", sign * (vbs + 0.001));
                put(bench, p.x, n + "#sbody", sign * (vbs - 0.002));
                points.push_back(p);
            }
        }
    }
    return points;
}

// 1e-6 relative + 1e-15 A/V, plus the harness's rounding floor of the
// row currents the differences are taken of.
KitTolerance tolerance()
{
    KitTolerance t;
    t.relative = 1e-6;
    t.absolute = 1e-15;
    t.capacitanceFloor = 1e-20;
    t.step = 1e-6;
    return t;
}

// The transient form at ag0 = 1e9 /s: the capacitances at 1e-5 relative.
// Its floor is the rounding of the charges the rows difference: the source
// charge is -(qg + qb + qd), each some CoxWL x 1 V = 0.0115 F/m2 x 10u x
// 1u x 3 = 3.45e-13 C, so one unit in its last place, 2.2e-16 x 3.45e-13
// C, times ag0 over the step (1e9 / 1e-6) is 7.6e-14 A/V; the floor
// allows some three of them.
KitTolerance transientTolerance()
{
    KitTolerance t = tolerance();
    t.relative = 1e-5;
    t.absolute = 2e-13;
    return t;
}

// Leaves out the points of one (vgs, vds, vbs), sign applied.
std::vector<KitBiasPoint> without(const KitBench& bench, std::vector<KitBiasPoint> points, double sign, double vgs,
    double vds, double vbs)
{
    std::erase_if(points, [&](const KitBiasPoint& p) {
        return p.x[bench.unknownIndex("Gate")] == sign * vgs && p.x[bench.unknownIndex("Drain")] == sign * vds
            && p.x[bench.unknownIndex("Bulk")] == sign * vbs;
    });
    return points;
}

void checkBoth(KitBench& bench, const std::vector<KitBiasPoint>& points)
{
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, transientTolerance())), "");
}


// Points the grid tests treat apart.
//
// 1. The default card (no series nodes, zero junction areas) at vgs = -1,
//    vds = -1, vbs = -0.5 (reverse mode: Vgs' = 0, Vbs' = +0.5 forward),
//    checked first on a fresh bench. Its drain and source rows'
//    conductances, some 3e-12 S, came out 2-20 % off the differences
//    while the same check a second time passed: the stamp was not taken
//    at the bias. From the zero state the drain-source step limit takes
//    vds to -0.5 V only, and the off device's currents there (id some
//    3e-15 A) are within the convergence test's abstol of those at the
//    bias, so the bench stopped settling at vds = vgs = -0.5, vbs = 0.
//    The bench now also waits for the states to stop moving; the point is
//    back in the grid and checked alone on a fresh bench
//    (Bsim4v6HarnessSettling).
// 2. Explained, a kink of the charge formula itself: capmod = 0 takes
//    VbseffCV = Vbs where Vbseff < 0 and phi - Phis (= Vbseff) elsewhere.
//    At Vbs = 0 the smooth Vbseff crosses 0 within the 1 uV step, so the
//    difference averages the slopes of the two branches, 1 and dVbseff/dVbs
//    = 1 - 1.4e-3: in accumulation (vgs = -1, vbs = 0) the gate and bulk
//    rows' source and bulk columns are off by half of 1.4e-3 x CoxWL ag0
//    = 3.45e-4 S, 2.47e-7 A/V (stamped (Gate, Source) -4.94e-7 against
//    -2.47e-7). Those points are left out of the grid; 10 uV to either
//    side of the kink the stamps equal the differences
//    (Bsim4v6HarnessKinks.Capmod0AccumulationBesideZeroBody).
const double findingReverseForward[] = { -1.0, -1.0, -0.5 };
const double findingAccumulation[][3] = { { -1.0, 0.05, 0.0 }, { -1.0, 0.3, 0.0 }, { -1.0, 1.2, 0.0 } };

std::vector<KitBiasPoint> withoutFindings(const KitBench& bench, double sign)
{
    std::vector<KitBiasPoint> points = gridPoints(bench, sign);
    for (const auto& a : findingAccumulation)
        points = without(bench, points, sign, a[0], a[1], a[2]);
    return points;
}

std::vector<KitBiasPoint> onlyAt(const KitBench& bench, double sign, double vgs, double vds, double vbs)
{
    std::vector<KitBiasPoint> all = gridPoints(bench, sign);
    const std::vector<KitBiasPoint> rest = without(bench, all, sign, vgs, vds, vbs);
    std::erase_if(all, [&](const KitBiasPoint& p) {
        return std::any_of(rest.begin(), rest.end(), [&](const KitBiasPoint& r) { return r.x == p.x; });
    });
    return all;
}

// Columns: test name, model parameters, instance parameters, sign.
struct Card {
    const char* name;
    std::string model;
    std::string instance;
    double sign;
};

class Bsim4v6Harness : public ::testing::TestWithParam<Card> { };

TEST_P(Bsim4v6Harness, JacobianOverTheRegions)
{
    const Card& c = GetParam();
    KitBench bench("BSIM4v6", c.model, c.instance);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = withoutFindings(bench, c.sign);
    ASSERT_EQ(points.size(), 45u);
    checkBoth(bench, points);
}

INSTANTIATE_TEST_SUITE_P(Cards, Bsim4v6Harness,
    ::testing::Values(Card { "nDefault", nch, sizes, 1.0 }, Card { "pDefault", pch, sizes, -1.0 },
        Card { "nOptions", nch + options, optionSizes, 1.0 }, Card { "pOptions", pch + options, optionSizes, -1.0 }),
    [](const auto& info) { return std::string(info.param.name); });

// Columns: capmod, xpart.
struct ChargeCase {
    int capmod;
    double xpart;
};

class Bsim4v6Charges : public ::testing::TestWithParam<ChargeCase> { };

// The intrinsic charges alone: overlaps, fringe and junctions off (zero
// areas and perimeters), so the transient form's charge conductances are
// the channel's capacitances against its integrated charges.
TEST_P(Bsim4v6Charges, CapacitancesAreTheChargesDerivatives)
{
    const ChargeCase& c = GetParam();
    KitBench bench("BSIM4v6",
        nch + " capmod=" + std::to_string(c.capmod) + " xpart=" + std::to_string(c.xpart)
            + " cgso=0 cgdo=0 cgbo=0 cgsl=0 cgdl=0 cf=0",
        sizes + " as=0 ad=0 ps=0 pd=0");
    ASSERT_EQ(bench.failure(), "");
    checkBoth(bench, withoutFindings(bench, 1.0));
}

INSTANTIATE_TEST_SUITE_P(Models, Bsim4v6Charges,
    ::testing::Values(ChargeCase { 0, 0.0 }, ChargeCase { 0, 0.5 }, ChargeCase { 0, 1.0 }, ChargeCase { 1, 0.0 },
        ChargeCase { 1, 0.5 }, ChargeCase { 1, 1.0 }, ChargeCase { 2, 0.0 }, ChargeCase { 2, 0.5 },
        ChargeCase { 2, 1.0 }),
    [](const auto& info) {
        return "capmod" + std::to_string(info.param.capmod) + "_xpart"
            + std::to_string(static_cast<int>(info.param.xpart * 10));
    });

// The off device in reverse mode from the zero state: the bench settles at
// the bias (the drain-source step limit needs two loads to reach vds =
// -1 V), not at the first load whose currents pass the convergence test,
// and there every stamp of a fresh bench's first check is the difference.
TEST(Bsim4v6HarnessSettling, ReverseModeOffDeviceFromTheZeroState)
{
    const double* f = findingReverseForward;
    {
        KitBench bench("BSIM4v6", nch, sizes);
        ASSERT_EQ(bench.failure(), "");
        const std::vector<KitBiasPoint> points = onlyAt(bench, 1.0, f[0], f[1], f[2]);
        ASSERT_EQ(points.size(), 1u);
        ASSERT_TRUE(bench.settle(modeDcOp | initFloating, points[0].x));
        const auto* here = reinterpret_cast<const BSIM4v6instance*>(bench.instance());
        const double* s0 = bench.circuit()->stateVectors[0] + here->header.stateBase;
        EXPECT_EQ(s0[B4_STATE_VDS], -1.0);
        EXPECT_EQ(s0[B4_STATE_VGS], -1.0);
        EXPECT_EQ(s0[B4_STATE_VBS], -0.5);
        EXPECT_EQ(here->modeSign, -1);
    }
    KitBench bench("BSIM4v6", nch, sizes);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = onlyAt(bench, 1.0, f[0], f[1], f[2]);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance())), "");
}

TEST(Bsim4v6HarnessKinks, Capmod0AccumulationBesideZeroBody)
{
    KitBench bench("BSIM4v6", nch + " capmod=0 cgso=0 cgdo=0 cgbo=0 cgsl=0 cgdl=0 cf=0", sizes + " as=0 ad=0 ps=0 pd=0");
    ASSERT_EQ(bench.failure(), "");
    for (const auto& a : findingAccumulation) {
        for (double side : { -1e-5, 1e-5 }) {
            std::vector<KitBiasPoint> points = onlyAt(bench, 1.0, a[0], a[1], a[2]);
            ASSERT_EQ(points.size(), 1u);
            points[0].x[bench.unknownIndex("Bulk")] = side;
            EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, transientTolerance())), "")
                << side;
        }
    }
}

// The load with its (D', G') stamp off by 10 % of gm.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BSIM4v6load(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        auto* here = reinterpret_cast<BSIM4v6instance*>(i);
        here->elements[B4_DP_GP]->Re += 0.1 * here->gm;
    }
    return ERR_OK;
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = BSIM4v6descriptor;
    kind.deviceName = "KitWrongGateBsim4v6";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Bsim4v6HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateBsim4v6", nch, sizes);
        ASSERT_EQ(bench.failure(), "");
        std::vector<KitBiasPoint> points = gridPoints(bench, 1.0);
        points.resize(1);
        points[0].x[bench.unknownIndex("Gate")] = 1.2;
        points[0].x[bench.unknownIndex("Drain")] = 1.2;
        points[0].x[bench.unknownIndex("Bulk")] = 0.0;
        const std::vector<std::string> failures = kitJacobianCheck(bench, points, KitForm::Dc, tolerance());
        ASSERT_FALSE(failures.empty());
        EXPECT_NE(kitReport(failures).find("row Drain, column Gate"), std::string::npos) << kitReport(failures);
        for (const std::string& line : failures)
            EXPECT_NE(line.find("row Drain,"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

} // namespace
