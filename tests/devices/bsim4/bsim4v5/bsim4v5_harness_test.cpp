// BSIM4v5 through the device kit's harness, on circuits built by the
// kind's real setup and temperature pass: the stamped Jacobian against
// central differences (h = 1 uV) in the DC and the transient form over
// the regions of the BSIM4v6 grid, with ud = 0 (the 4.5 mobility then has
// no term whose slope the model leaves out); with the default ud = 1e14
// the drain and body slopes short by exactly the omitted Vth^2 slope of
// the ud term; the charges for every capmod and partition in a transient
// load; a load in initSmallSignal that stamps nothing; and a wrong stamp
// failing, named by its element.
#include "kit_checks.h"

#include "devices/bsim4/bsim4v5/bsim4v5_eval.h"
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string nch = "version=4.5.0 ud=0 vth0=0.7 u0=0.067 eu=1.67";
const std::string pch = "pmos version=4.5.0 ud=0 vth0=-0.7 u0=0.067 eu=1.67";
const std::string options = " rdsmod=1 rsh=10 rgatemod=3 rbodymod=1 igcmod=1 igbmod=1 agidl=1e-9";
const std::string sizes = "l=1u w=10u m=3";
const std::string optionSizes = sizes + " nrd=1 nrs=1";

// Subthreshold to strong inversion and accumulation; reversed, small,
// linear and saturated drain; reverse, zero and forward body bias.
const double gateBiases[] = { -1.0, 0.3, 0.75, 1.2 };
const double drainBiases[] = { -1.0, 0.05, 0.3, 1.2 };
const double bulkBiases[] = { -0.5, 0.0, 0.3 };

void put(const KitBench& bench, std::vector<double>& x, const std::string& name, double v)
{
    const int k = bench.unknownIndex(name);
    if (k >= 0)
        x[k] = v;
}

// One point at (vgs, vds, vbs), source at 0, sign -1 for the p-channel
// card; the internal nodes a few millivolts off their terminals.
KitBiasPoint pointAt(const KitBench& bench, double sign, double vgs, double vds, double vbs)
{
    const std::string n = bench.instanceName();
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
    return p;
}

// The grid but the points where the BSIM4v6 harness has its findings (the
// same formulas here): the reverse-mode forward-body point of the default
// card, and capmod 0's kink at Vbs = 0 in accumulation, where the
// difference straddles the switch between its two VbseffCV branches.
std::vector<KitBiasPoint> gridPoints(const KitBench& bench, double sign)
{
    std::vector<KitBiasPoint> points;
    for (double vgs : gateBiases)
        for (double vds : drainBiases)
            for (double vbs : bulkBiases) {
                const bool finding = (vgs == -1.0 && vds == -1.0 && vbs == -0.5) || (vgs == -1.0 && vds > 0 && vbs == 0.0);
                if (!finding)
                    points.push_back(pointAt(bench, sign, vgs, vds, vbs));
            }
    return points;
}

// As the BSIM4v6 harness: 1e-6 relative in DC; in the transient form at
// ag0 = 1e9 /s 1e-5 relative over a floor of some three units in the last
// place of a 3.45e-13 C charge times ag0 over the step (2e-13 A/V).
KitTolerance tolerance()
{
    KitTolerance t;
    t.relative = 1e-6;
    t.absolute = 1e-15;
    t.capacitanceFloor = 1e-20;
    t.step = 1e-6;
    return t;
}

KitTolerance transientTolerance()
{
    KitTolerance t = tolerance();
    t.relative = 1e-5;
    t.absolute = 2e-13;
    return t;
}

void checkBoth(KitBench& bench, const std::vector<KitBiasPoint>& points)
{
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, transientTolerance())), "");
}

// Columns: test name, model parameters, instance parameters, sign.
struct Card {
    const char* name;
    std::string model;
    std::string instance;
    double sign;
};

class Bsim4v5Harness : public ::testing::TestWithParam<Card> { };

TEST_P(Bsim4v5Harness, JacobianOverTheRegions)
{
    const Card& c = GetParam();
    KitBench bench("BSIM4v5", c.model, c.instance);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = gridPoints(bench, c.sign);
    ASSERT_EQ(points.size(), 44u);
    checkBoth(bench, points);
}

INSTANTIATE_TEST_SUITE_P(Cards, Bsim4v5Harness,
    ::testing::Values(Card { "nDefault", nch, sizes, 1.0 }, Card { "pDefault", pch, sizes, -1.0 },
        Card { "nOptions", nch + options, optionSizes, 1.0 }, Card { "pOptions", pch + options, optionSizes, -1.0 }),
    [](const auto& info) { return std::string(info.param.name); });

// Columns: capmod, xpart.
struct ChargeCase {
    int capmod;
    double xpart;
};

class Bsim4v5Charges : public ::testing::TestWithParam<ChargeCase> { };

// The intrinsic charges alone (overlaps, fringe and junction areas off), in
// the transient form: the charge conductances against the integrated
// charges. The 4.5 kind keeps a negative effective perimeter (ps - weffCJ
// nf with ps = 0 is -10u), whose sidewall capacitance its junction charge
// counts at v >= 0 and skips below: a kink at zero junction bias, not a
// slope error. ps = pd = w makes the effective perimeters 0, as ps = 0
// does for BSIM4v6.
TEST_P(Bsim4v5Charges, CapacitancesAreTheChargesDerivatives)
{
    const ChargeCase& c = GetParam();
    KitBench bench("BSIM4v5",
        nch + " capmod=" + std::to_string(c.capmod) + " xpart=" + std::to_string(c.xpart)
            + " cgso=0 cgdo=0 cgbo=0 cgsl=0 cgdl=0 cf=0",
        sizes + " as=0 ad=0 ps=10u pd=10u");
    ASSERT_EQ(bench.failure(), "");
    std::vector<KitBiasPoint> points = gridPoints(bench, 1.0);
    if (c.capmod != 0) {
        checkBoth(bench, points);
        return;
    }
    // The declared exception: capmod 0 of this kind stamps its bulk slopes
    // with dVbseffCV/dVbs = 1 and the Vbseff slopes of its threshold and
    // AbulkCV unscaled, on purpose, where the charges' own slopes carry
    // dVbseff/dVbs. That factor is 1 - 5e-4 at vbs = -0.5 and 1 - 1e-3 at
    // vbs = 0 (the 0.95 phi smoothing: 0.5 (1 + T0 / sqrt(T0^2 + 0.004
    // T9)) with T0 = 1.28 or 0.78, T9 = 0.78), which the charge sums carry
    // to some 5e-3 in the bulk and source columns, so below a forward body
    // bias the capacitances are checked at 1e-2 relative. Beyond it (vbs > 0, or reversed, vds = -1, where the
    // mode-frame Vbs is vbs + 1 near the clamp) the factor falls far below
    // 1 and the bulk columns are off by design: those points are left out.
    std::erase_if(points, [&](const KitBiasPoint& p) {
        return p.x[bench.unknownIndex("Bulk")] > 0.0 || p.x[bench.unknownIndex("Drain")] < 0.0;
    });
    KitTolerance unitSlope = transientTolerance();
    unitSlope.relative = 1e-2;
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, unitSlope)), "");
}

INSTANTIATE_TEST_SUITE_P(Models, Bsim4v5Charges,
    ::testing::Values(ChargeCase { 0, 0.0 }, ChargeCase { 0, 0.5 }, ChargeCase { 0, 1.0 }, ChargeCase { 1, 0.0 },
        ChargeCase { 1, 0.5 }, ChargeCase { 1, 1.0 }, ChargeCase { 2, 0.0 }, ChargeCase { 2, 0.5 },
        ChargeCase { 2, 1.0 }),
    [](const auto& info) {
        return "capmod" + std::to_string(info.param.capmod) + "_xpart"
            + std::to_string(static_cast<int>(info.param.xpart * 10));
    });

BSIM4v5instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<BSIM4v5instance*>(bench.instance());
}

// The drain current and vth of a settled DC load at (vgs, vds, vbs).
struct Settled {
    double id, gm, gds, gmbs, vth;
};

Settled settledAt(KitBench& bench, double vgs, double vds, double vbs)
{
    const KitBiasPoint p = pointAt(bench, 1.0, vgs, vds, vbs);
    EXPECT_TRUE(bench.settle(modeDcOp | initFloating, p.x));
    const BSIM4v5instance* h = instanceOf(bench);
    return { h->id, h->gm, h->gds, h->gmbs, h->vth };
}

// With ud = 1e14 the mobility's ud term, ud Vth^2 / T3^2, enters the
// stamped slopes with its Vth^2 held constant. The left-out part is
// d Id / d(Vth^2 factor) times 2 Vth dVth/dV: the term is linear in ud and
// in that factor, so d Id / d(factor) = (ud / Vth^2) d Id / d ud, and the
// omitted slope is (2 ud / Vth) (d Id / d ud) dVth/dV. Both derivatives
// are central differences here (ud by 1e-4 relative, the voltages by 1
// uV, vth from the stored result). The stamped gds and gmbs plus that term
// equal the differences of Id within 1e-6 relative; gm (Vth does not move
// with Vgs) agrees as it is. Linear and saturated points, forward mode, a
// 0.1u channel with DIBL so that Vth moves with Vds.
TEST(Bsim4v5Mobility, UdTermLeavesOutOnlyTheVthSquaredSlope)
{
    KitBench bench("BSIM4v5", "version=4.5.0 vth0=0.7 u0=0.067 eu=1.67 eta0=0.3 dsub=0.3", "l=0.1u w=10u");
    ASSERT_EQ(bench.failure(), "");
    BSIM4v5sizeParams* s = instanceOf(bench)->sizeParams;
    const double ud = s->ud;
    ASSERT_EQ(ud, 1e14);
    const double h = 1e-6;
    for (auto [vgs, vds, vbs] : { std::tuple { 1.0, 0.1, -0.3 }, std::tuple { 1.2, 1.2, -0.5 }, std::tuple { 0.9, 0.6, 0.0 } }) {
        const Settled at = settledAt(bench, vgs, vds, vbs);
        s->ud = ud * (1.0 + 1e-4);
        const double idUp = settledAt(bench, vgs, vds, vbs).id;
        s->ud = ud * (1.0 - 1e-4);
        const double idDown = settledAt(bench, vgs, vds, vbs).id;
        s->ud = ud;
        const double dIdDud = (idUp - idDown) / (2e-4 * ud);
        const double factor = 2.0 * ud / at.vth * dIdDud;

        const Settled d1 = settledAt(bench, vgs, vds + h, vbs);
        const Settled d0 = settledAt(bench, vgs, vds - h, vbs);
        const Settled b1 = settledAt(bench, vgs, vds, vbs + h);
        const Settled b0 = settledAt(bench, vgs, vds, vbs - h);
        const Settled g1 = settledAt(bench, vgs + h, vds, vbs);
        const Settled g0 = settledAt(bench, vgs - h, vds, vbs);
        const double gdsDiff = (d1.id - d0.id) / (2 * h);
        const double gmbsDiff = (b1.id - b0.id) / (2 * h);
        const double gmDiff = (g1.id - g0.id) / (2 * h);
        const double dVthDvds = (d1.vth - d0.vth) / (2 * h);
        const double dVthDvbs = (b1.vth - b0.vth) / (2 * h);
        const std::string where = std::to_string(vgs) + " " + std::to_string(vds) + " " + std::to_string(vbs);
        EXPECT_NEAR(at.gds + factor * dVthDvds, gdsDiff, 1e-6 * std::fabs(gdsDiff) + 1e-12) << where;
        EXPECT_NEAR(at.gmbs + factor * dVthDvbs, gmbsDiff, 1e-6 * std::fabs(gmbsDiff) + 1e-12) << where;
        EXPECT_NEAR(at.gm, gmDiff, 1e-6 * std::fabs(gmDiff)) << where;
        // The omitted part is there to be added: it is 6e-6 to 3e-5 of the
        // slopes on this short channel (eta0 0.3 makes Vth move with Vds),
        // more than three times the agreement asked, so without it gds and
        // gmbs miss.
        EXPECT_GT(std::fabs(factor * dVthDvds), 3e-6 * std::fabs(gdsDiff)) << where;
        EXPECT_GT(std::fabs(factor * dVthDvbs), 3e-6 * std::fabs(gmbsDiff)) << where;
    }
}

// A load in initSmallSignal evaluates every instance (its capacitances
// and charge states brought up to the bias) and stamps nothing: the
// matrix and right-hand side stay zero while cgg, cdd, cbb change from
// the values a zeroed record had.
TEST(Bsim4v5Load, InitSmallSignalStampsNothing)
{
    KitBench bench("BSIM4v5", nch, sizes);
    ASSERT_EQ(bench.failure(), "");
    const KitBiasPoint p = pointAt(bench, 1.0, 1.0, 0.3, 0.0);
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, p.x));
    BSIM4v5instance* h = instanceOf(bench);
    h->cgg = h->cdd = h->cbb = 0.0;
    ASSERT_EQ(bench.load(modeDcOp | initSmallSignal), ERR_OK);
    EXPECT_GT(h->cgg, 0.0);
    EXPECT_NE(h->cdd, 0.0);
    EXPECT_NE(h->cbb, 0.0);
    for (const auto& row : bench.stamps())
        for (double v : row)
            EXPECT_EQ(v, 0.0);
    // G x - b with G zero: the right-hand side, zero too.
    for (double v : bench.residual(p.x))
        EXPECT_EQ(v, 0.0);
}

// grdsw is 1 / Rds in the 4.5 kind and nf / Rds in the 4.6 one: with four
// fingers and rdsmod 0 the same card and bias give a quarter.
TEST(Bsim4v5Versions, GrdswHasNoFingerFactor)
{
    auto grdsw = [](const char* kind, const std::string& version) {
        KitBench bench(kind, "version=" + version + " ud=0 rdsmod=0 rdsw=200", "l=1u w=10u nf=4");
        EXPECT_EQ(bench.failure(), "");
        EXPECT_TRUE(bench.settle(modeDcOp | initFloating, pointAt(bench, 1.0, 1.0, 0.3, 0.0).x));
        return kind[6] == '5' ? reinterpret_cast<BSIM4v5instance*>(bench.instance())->grdsw
                              : reinterpret_cast<BSIM4v6instance*>(bench.instance())->grdsw;
    };
    const double v5 = grdsw("BSIM4v5", "4.5.0");
    const double v6 = grdsw("BSIM4v6", "4.6.5");
    ASSERT_GT(v6, 0.0);
    EXPECT_NEAR(v5, v6 / 4.0, 1e-12 * v6);
}

// An instance another process owns is neither evaluated nor stamped: its
// results keep what they held and the matrix stays zero.
TEST(Bsim4v5Load, AnotherOwnersInstanceIsSkipped)
{
    KitBench bench("BSIM4v5", nch, sizes);
    ASSERT_EQ(bench.failure(), "");
    const KitBiasPoint p = pointAt(bench, 1.0, 1.0, 0.3, 0.0);
    BSIM4v5instance* h = instanceOf(bench);
    h->header.owner = processOwnerId + 1;
    h->id = 42.0;
    for (size_t i = 0; i < bench.unknowns().size(); i++)
        bench.circuit()->rhsOld[bench.unknowns()[i].equation] = p.x[i];
    ASSERT_EQ(bench.load(modeDcOp | initFloating), ERR_OK);
    EXPECT_EQ(h->id, 42.0);
    for (const auto& row : bench.stamps())
        for (double v : row)
            EXPECT_EQ(v, 0.0);
    h->header.owner = processOwnerId;
}

// A failed integration (an unknown method, 105; order 3 of the
// trapezoidal rule, 104) is returned at once and the failing instance
// stamps nothing.
TEST(Bsim4v5Load, FailedIntegrationStopsTheLoad)
{
    KitBench bench("BSIM4v5", nch, sizes);
    ASSERT_EQ(bench.failure(), "");
    const KitBiasPoint p = pointAt(bench, 1.0, 1.0, 0.3, 0.0);
    ASSERT_TRUE(bench.settle(modeTransient | initFloating, p.x));
    CircuitRecord* c = bench.circuit();
    struct Case {
        int method, order;
        ErrorCode code;
    };
    for (const Case& k : { Case { 99, 1, ERR_BAD_METHOD }, Case { METHOD_TRAPEZOIDAL, 3, ERR_BAD_ORDER } }) {
        const int method = c->integMethod;
        const int order = c->integOrder;
        c->integMethod = k.method;
        c->integOrder = k.order;
        EXPECT_EQ(bench.load(modeTransient | initFloating), k.code);
        c->integMethod = method;
        c->integOrder = order;
        for (const auto& row : bench.stamps())
            for (double v : row)
                EXPECT_EQ(v, 0.0);
    }
}

// The load with its (D', G') stamp off by 10 % of gm.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BSIM4v5load(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        auto* here = reinterpret_cast<BSIM4v5instance*>(i);
        here->elements[B4_DP_GP]->Re += 0.1 * here->gm;
    }
    return ERR_OK;
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = BSIM4v5descriptor;
    kind.deviceName = "KitWrongGateBsim4v5";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Bsim4v5HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateBsim4v5", nch, sizes);
        ASSERT_EQ(bench.failure(), "");
        const std::vector<KitBiasPoint> points { pointAt(bench, 1.0, 1.2, 1.2, 0.0) };
        const std::vector<std::string> failures = kitJacobianCheck(bench, points, KitForm::Dc, tolerance());
        ASSERT_FALSE(failures.empty());
        EXPECT_NE(kitReport(failures).find("row Drain, column Gate"), std::string::npos) << kitReport(failures);
        for (const std::string& line : failures)
            EXPECT_NE(line.find("row Drain,"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

} // namespace
