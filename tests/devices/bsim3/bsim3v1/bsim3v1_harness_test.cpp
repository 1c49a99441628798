// BSIM3v1 through the device kit's harness: the stamped Jacobian against
// central differences of the terminal currents (DC and transient forms)
// over a grid of gate, drain and bulk biases that covers subthreshold,
// threshold, strong inversion, reversed conduction and forward bulk bias,
// for the n- and p-channel card and m = 1 and 3; the charges against the
// AC capacitances for capMod 0, 1, 2 and every charge partition; the AC
// and pole-zero loads against the DC stamps; the stored conductances
// against differences of the drain and substrate currents; and a wrong
// stamp failing, named by its element.
//
// Two linearisations of version 3.1 make the stamped matrix differ from
// the currents' derivatives on purpose, so the Jacobian is checked with
// both switched off: the junction currents enter the right-hand side with
// (gbs - gmin), so gmin = 0 on the bench; the substrate current is
// linearised about Vbseff instead of Vbs, so alpha0 = 0 there. The
// conductances of the substrate current are checked at device level.
#include "kit_checks.h"

#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// rsh = 0 (no internal nodes); junction areas and capacitances so that
// every charge counts.
const std::string card = "tox=1e-8 nch=1e17 rsh=0 cj=5e-4 cjsw=5e-10";
const std::string sizes = "w=10u l=1u ad=1e-11 as=1e-11 pd=12u ps=12u";

const double gateBiases[] = { 0.2, 0.45, 1.0, 2.5 };
const double drainBiases[] = { -1.5, -0.05, 0.05, 0.5, 2.5 };
const double bulkBiases[] = { -2.0, -0.5, 0.0, 0.3 };

// One point per (vgs, vds, vbs), the source at 0; sign -1 mirrors the
// voltages for the p-channel card.
std::vector<KitBiasPoint> gridPoints(const KitBench& bench, double sign)
{
    std::vector<KitBiasPoint> points;
    for (double vgs : gateBiases) {
        for (double vds : drainBiases) {
            for (double vbs : bulkBiases) {
                KitBiasPoint p { "grid", std::vector<double>(bench.unknowns().size(), 0.0) };
                p.x[bench.unknownIndex("Gate")] = sign * vgs;
                p.x[bench.unknownIndex("Drain")] = sign * vds;
                p.x[bench.unknownIndex("Bulk")] = sign * vbs;
                points.push_back(p);
            }
        }
    }
    return points;
}

KitTolerance bsim3v1Tolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    t.absolute = 1e-12;
    t.step = 1e-6;
    return t;
}

// At an oriented bulk bias (vbs, or vbd when reversed) of 0 or above the
// smooth body bias falls below it and is clamped to it in value only: the
// derivative stays the smooth one, dVbseff/dVbs = 0.5 (1 + T0 / T1) with
// T0 = Vbs - vbsc - 0.001, T1 = sqrt(T0^2 - 0.004 vbsc). This card's k2 is
// negative and its vbsc is held at -3, so at Vbs = 0 the derivative is
// 1 - 0.004 x 3 / (4 x 3^2) = 1 - 3.3e-4: the bulk derivatives there are
// that much off the differences, on purpose, and those points are checked
// at 1e-3, with floors of 3.3e-4 times the size of the terms that cancel
// in a row (capacitances of some 3e-14 F: 1e-17 F; conductances of some
// 1e-4 S, and in the transient form at ag0 = 1e9 the charges' 3e-5 S
// times m = 3: 3e-8 S).
bool clampedBody(const KitBench& bench, const KitBiasPoint& p, double sign)
{
    const double vds = sign * p.x[bench.unknownIndex("Drain")];
    const double vbs = sign * p.x[bench.unknownIndex("Bulk")];
    return (vds >= 0.0 ? vbs : vbs - vds) >= -1e-4;
}

struct SplitPoints {
    std::vector<KitBiasPoint> smooth, clamped;
};

SplitPoints splitPoints(const KitBench& bench, double sign)
{
    SplitPoints out;
    for (const KitBiasPoint& p : gridPoints(bench, sign))
        (clampedBody(bench, p, sign) ? out.clamped : out.smooth).push_back(p);
    return out;
}

KitTolerance clampTolerance()
{
    KitTolerance t = bsim3v1Tolerance();
    t.relative = 1e-3;
    t.capacitanceFloor = 1e-17;
    t.absolute = 3e-8;
    return t;
}

struct Card {
    const char* name;
    std::string model;
    double sign;
    const char* instance;
};

class Bsim3v1Harness : public ::testing::TestWithParam<Card> { };

TEST_P(Bsim3v1Harness, JacobianOverTheGrid)
{
    const Card& c = GetParam();
    KitBench bench("BSIM3v1", c.model + " alpha0=0", sizes + " " + c.instance);
    ASSERT_EQ(bench.failure(), "");
    bench.circuit()->gmin = 0.0;
    const SplitPoints points = splitPoints(bench, c.sign);
    ASSERT_EQ(points.smooth.size() + points.clamped.size(), 80u);
    ASSERT_GE(points.smooth.size(), 30u);
    for (KitForm form : { KitForm::Dc, KitForm::Transient }) {
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points.smooth, form, bsim3v1Tolerance())), "");
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points.clamped, form, clampTolerance())), "");
    }
}

// The small-signal operating point takes the charge-node voltage from the
// state the last load with charges left (a perturbed transient load would
// leave one there), so these run on a bench of their own. With nqsmod the
// DC load (no charges) relaxes the channel charge with the floor of gtau
// alone, 16 u0 Vtm / Leff^2; the small-signal operating point adds
// |tconst qcheq|, and the pole-zero load has no charge row at all: the
// charge node's entries differ on purpose.
TEST_P(Bsim3v1Harness, SmallSignalAgainstDc)
{
    const Card& c = GetParam();
    KitBench bench("BSIM3v1", c.model + " alpha0=0", sizes + " " + c.instance);
    ASSERT_EQ(bench.failure(), "");
    bench.circuit()->gmin = 0.0;
    const SplitPoints points = splitPoints(bench, c.sign);
    const std::vector<KitStampException> nqs { { "*", "x1#charge", "DC relaxation without the charge term" },
        { "x1#charge", "*", "the charge row is the AC load's only" } };
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points.smooth, 2.0 * M_PI, bsim3v1Tolerance(), nqs)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points.clamped, 2.0 * M_PI, clampTolerance(), nqs)), "");
}

INSTANTIATE_TEST_SUITE_P(Cards, Bsim3v1Harness,
    ::testing::Values(Card { "n1", card, 1.0, "m=1" }, Card { "n1m3", card, 1.0, "m=3" },
        Card { "p1", "pmos " + card, -1.0, "m=1" }, Card { "p1m3", "pmos " + card, -1.0, "m=3" },
        Card { "n1nqs", card, 1.0, "nqsmod=1" },
        // The other branches: poly-gate depletion, a1 > 0 and a1 < 0, the
        // mobility models 2 and 3, a series resistance (the general Vdsat),
        // bias-dependent width, keta and pdiblcb.
        Card { "n1branches", card + " ngate=5e19 a1=0.2 a2=0.8 mobmod=2 rdsw=200 prwg=0.1 prwb=-0.1 dwg=-1e-8 "
                 "dwb=1e-8 keta=-0.05 pdiblcb=-0.2",
            1.0, "m=1" },
        Card { "p1branches", "pmos " + card + " a1=-0.2 a2=0.9 mobmod=3 rdsw=100 capmod=1", -1.0, "m=2" }),
    [](const auto& info) { return std::string(info.param.name); });

// Columns: capMod, xpart.
struct ChargeCase {
    int capMod;
    double xpart;
};

class Bsim3v1Charges : public ::testing::TestWithParam<ChargeCase> { };

TEST_P(Bsim3v1Charges, CapacitancesAreTheChargesDerivatives)
{
    const ChargeCase& c = GetParam();
    KitBench bench("BSIM3v1",
        card + " capmod=" + std::to_string(c.capMod) + " xpart=" + std::to_string(c.xpart) + " cgdl=2e-10 cgsl=2e-10",
        sizes);
    ASSERT_EQ(bench.failure(), "");
    const SplitPoints points = splitPoints(bench, 1.0);
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points.smooth, bsim3v1Tolerance())), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points.clamped, clampTolerance())), "");
}

INSTANTIATE_TEST_SUITE_P(Models, Bsim3v1Charges,
    ::testing::Values(ChargeCase { 0, 0.0 }, ChargeCase { 0, 0.5 }, ChargeCase { 0, 1.0 }, ChargeCase { 1, 0.0 },
        ChargeCase { 1, 0.5 }, ChargeCase { 1, 1.0 }, ChargeCase { 2, 0.0 }, ChargeCase { 2, 0.5 },
        ChargeCase { 2, 1.0 }),
    [](const auto& info) {
        return "capmod" + std::to_string(info.param.capMod) + "_xpart"
            + std::to_string(static_cast<int>(info.param.xpart * 10));
    });

BSIM3v1instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<BSIM3v1instance*>(bench.instance());
}

// The substrate current before its linearisation about Vbseff: the stored
// csub is Isub - (gbbs Vbseff + gbds Vds + gbgs Vgs), with Vbseff the
// smooth body bias of the size record's vbsc (forward points).
double substrateCurrent(const BSIM3v1instance* here, double vgs, double vds, double vbs)
{
    const double vbsc = here->sizeParams->vbsc;
    const double t0 = vbs - vbsc - 0.001;
    const double vbseff = std::fmax(vbsc + 0.5 * (t0 + std::sqrt(t0 * t0 - 0.004 * vbsc)), vbs);
    const BSIM3v0instance& v = here->v0;
    return v.csub + v.gbbs * vbseff + v.gbds * vds + v.gbgs * vgs;
}

struct ConductanceCase {
    const char* name;
    std::string model;
    double sign;
    const char* instance;
};

class Bsim3v1Conductances : public ::testing::TestWithParam<ConductanceCase> { };

// The stored gm, gds, gmbs and gbgs, gbds, gbbs against central
// differences of the drain current cd and the substrate current in the
// gate, drain and bulk voltages, at forward points with the junctions
// below 0.5 V (there cd holds the channel and the drain junction, whose
// current is flat in the gate and bulk voltages only through gbd: the
// drain column takes it out).
TEST_P(Bsim3v1Conductances, AreTheCurrentsDerivatives)
{
    const ConductanceCase& c = GetParam();
    KitBench bench("BSIM3v1", c.model + " alpha0=1e-6 beta0=20", sizes + " " + c.instance);
    ASSERT_EQ(bench.failure(), "");
    const BSIM3v1instance* here = instanceOf(bench);
    const int mode = modeDcOp | initFloating;
    const double h = 1e-6;
    const char* nodes[] = { "Gate", "Drain", "Bulk" };
    int checked = 0;
    for (const KitBiasPoint& p : gridPoints(bench, c.sign)) {
        const double vgs = c.sign * p.x[bench.unknownIndex("Gate")];
        const double vds = c.sign * p.x[bench.unknownIndex("Drain")];
        const double vbs = c.sign * p.x[bench.unknownIndex("Bulk")];
        if (vds <= 0.0)
            continue;
        ASSERT_TRUE(bench.settle(mode, p.x));
        const BSIM3v0instance& v = here->v0;
        const double stored[2][3] = { { v.gm, v.gds, v.gmbs }, { v.gbgs, v.gbds, v.gbbs } };
        for (int k = 0; k < 3; k++) {
            std::vector<double> up = p.x;
            std::vector<double> down = p.x;
            up[bench.unknownIndex(nodes[k])] += c.sign * h;
            down[bench.unknownIndex(nodes[k])] -= c.sign * h;
            const double dv[3][3] = { { h, 0, 0 }, { 0, h, 0 }, { 0, 0, h } };
            ASSERT_TRUE(bench.settle(mode, up));
            // The channel current alone: cd less the drain junction's.
            const double cdUp = v.cd + v.cbd;
            const double subUp = substrateCurrent(here, vgs + dv[k][0], vds + dv[k][1], vbs + dv[k][2]);
            ASSERT_TRUE(bench.settle(mode, down));
            const double cdDown = v.cd + v.cbd;
            const double subDown = substrateCurrent(here, vgs - dv[k][0], vds - dv[k][1], vbs - dv[k][2]);
            const double diff[2] = { (cdUp - cdDown) / (2 * h), (subUp - subDown) / (2 * h) };
            const double relative = clampedBody(bench, p, c.sign) ? 1e-3 : 1e-5;
            for (int which = 0; which < 2; which++) {
                EXPECT_NEAR(stored[which][k], diff[which], relative * std::fabs(diff[which]) + 1e-12)
                    << (which ? "substrate " : "drain ") << nodes[k] << " at " << bench.describe(p.x);
            }
        }
        checked++;
    }
    EXPECT_EQ(checked, 48);
}

INSTANTIATE_TEST_SUITE_P(Types, Bsim3v1Conductances,
    ::testing::Values(ConductanceCase { "n1", card, 1.0, "m=1" }, ConductanceCase { "p3", "pmos " + card, -1.0, "m=3" }),
    [](const auto& info) { return std::string(info.param.name); });

// The load with its (D', G) stamp off by 10 % of gm.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BSIM3v1load(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        auto* here = reinterpret_cast<BSIM3v1instance*>(i);
        here->v0.elements[BSIM3V0_DPG]->Re += 0.1 * here->v0.gm;
    }
    return ERR_OK;
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = BSIM3v1descriptor;
    kind.deviceName = "KitWrongGateBsim3v1";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Bsim3v1HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateBsim3v1", card + " alpha0=0", sizes);
        ASSERT_EQ(bench.failure(), "");
        bench.circuit()->gmin = 0.0;
        std::vector<KitBiasPoint> points = gridPoints(bench, 1.0);
        points.resize(1);
        points[0].x[bench.unknownIndex("Gate")] = 1.5;
        points[0].x[bench.unknownIndex("Drain")] = 2.0;
        const std::vector<std::string> failures = kitJacobianCheck(bench, points, KitForm::Dc, bsim3v1Tolerance());
        ASSERT_FALSE(failures.empty());
        EXPECT_NE(kitReport(failures).find("row Drain, column Gate"), std::string::npos) << kitReport(failures);
        for (const std::string& line : failures)
            EXPECT_NE(line.find("row Drain,"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

} // namespace
