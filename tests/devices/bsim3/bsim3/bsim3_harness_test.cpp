// BSIM3 through the device kit's harness: the stamped Jacobian against
// central differences of the terminal currents (DC and transient forms)
// over a grid of gate, drain and bulk biases that covers subthreshold,
// threshold, strong inversion, reversed conduction and forward bulk bias,
// for the n- and p-channel card and m = 1 and 3; the charges against the
// AC capacitances for every capMod and charge partition; the AC and
// pole-zero loads against the DC stamps; the stored conductances against
// differences of the drain and substrate currents; and a wrong stamp
// failing, named by its element.
#include "../b3_harness_grid.h"
#include "kit_checks.h"

#include "devices/bsim3/bsim3/bsim3_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The card of the stage decks, without version (a text) and rsh = 0 (no
// internal nodes); junction areas and capacitances so that every charge
// counts.
const std::string card = "tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20 cj=5e-4 cjsw=5e-10";
const std::string sizes = "w=10u l=1u ad=1e-11 as=1e-11 pd=12u ps=12u";

using namespace b3grid;

struct Card {
    const char* name;
    std::string model;
    double sign;
    const char* instance;
};

class Bsim3Harness : public ::testing::TestWithParam<Card> { };

TEST_P(Bsim3Harness, JacobianOverTheGrid)
{
    const Card& c = GetParam();
    KitBench bench("BSIM3", c.model, sizes + " " + c.instance);
    ASSERT_EQ(bench.failure(), "");
    const SplitPoints points = splitPoints(bench, c.sign);
    ASSERT_EQ(points.smooth.size() + points.clamped.size(), 80u);
    ASSERT_GE(points.smooth.size(), 30u);
    for (KitForm form : { KitForm::Dc, KitForm::Transient }) {
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points.smooth, form, bsim3Tolerance())), "");
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points.clamped, form, clampTolerance())), "");
    }
    // With nqsmod the DC load (no charges) relaxes the channel charge with
    // the floor of gtau alone, 16 u0 Vtm / Leff^2 x 1e-9; the small-signal
    // operating point adds |tconst qcheq| x 1e-9: the charge node's column
    // differs between the two on purpose.
    const std::vector<KitStampException> nqs { { "*", "x1#charge", "DC relaxation without the charge term" } };
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points.smooth, 2.0 * M_PI, bsim3Tolerance(), nqs)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points.clamped, 2.0 * M_PI, bsim3Tolerance(), nqs)), "");
}

INSTANTIATE_TEST_SUITE_P(Cards, Bsim3Harness,
    ::testing::Values(Card { "n1", card, 1.0, "m=1" }, Card { "n1m3", card, 1.0, "m=3" },
        Card { "p1", "pmos " + card, -1.0, "m=1" }, Card { "p1m3", "pmos " + card, -1.0, "m=3" },
        Card { "n1nqs", card, 1.0, "nqsmod=1" },
        // The other branches: poly-gate depletion, a1 > 0 and a1 < 0, the
        // mobility models 2 and 3, a series resistance (the general Vdsat),
        // bias-dependent width, keta and pdiblcb, the ijth linearisation.
        Card { "n1branches", card + " ngate=5e19 a1=0.2 a2=0.8 mobmod=2 rdsw=200 prwg=0.1 prwb=-0.1 dwg=-1e-8 "
                 "dwb=1e-8 keta=-0.05 pdiblcb=-0.2 ijth=1e-6 js=1e-4",
            1.0, "m=1" },
        Card { "p1branches", "pmos " + card + " a1=-0.2 a2=0.9 mobmod=3 rdsw=100 capmod=1", -1.0, "m=2" }),
    [](const auto& info) { return std::string(info.param.name); });

// Columns: capMod, xpart.
struct ChargeCase {
    int capMod;
    double xpart;
};

class Bsim3Charges : public ::testing::TestWithParam<ChargeCase> { };

// capMod 0 takes its bulk derivatives with respect to Vbseff, without the
// factor dVbseff/dVbs (1 - 3.3e-5 at Vbs = 0, see above): it is checked at
// the clamp's tolerance everywhere.
TEST_P(Bsim3Charges, CapacitancesAreTheChargesDerivatives)
{
    const ChargeCase& c = GetParam();
    KitBench bench("BSIM3",
        card + " capmod=" + std::to_string(c.capMod) + " xpart=" + std::to_string(c.xpart) + " cgdl=2e-10 cgsl=2e-10",
        sizes);
    ASSERT_EQ(bench.failure(), "");
    const SplitPoints points = splitPoints(bench, 1.0);
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points.smooth, c.capMod == 0 ? clampTolerance() : bsim3Tolerance())), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points.clamped, clampTolerance())), "");
}

INSTANTIATE_TEST_SUITE_P(Models, Bsim3Charges,
    ::testing::Values(ChargeCase { 0, 0.0 }, ChargeCase { 0, 0.5 }, ChargeCase { 0, 1.0 }, ChargeCase { 1, 0.0 },
        ChargeCase { 1, 0.5 }, ChargeCase { 1, 1.0 }, ChargeCase { 2, 0.0 }, ChargeCase { 2, 0.5 },
        ChargeCase { 2, 1.0 }, ChargeCase { 3, 0.0 }, ChargeCase { 3, 0.5 }, ChargeCase { 3, 1.0 }),
    [](const auto& info) {
        return "capmod" + std::to_string(info.param.capMod) + "_xpart"
            + std::to_string(static_cast<int>(info.param.xpart * 10));
    });

BSIM3instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<BSIM3instance*>(bench.instance());
}

// The stored gm, gds, gmbs and gbgs, gbds, gbbs against central
// differences of the drain current cd and the substrate current csub in
// the gate, drain and bulk voltages (forward points, where these are the
// terminal voltages).
TEST(Bsim3Conductances, AreTheCurrentsDerivatives)
{
    KitBench bench("BSIM3", card, sizes);
    ASSERT_EQ(bench.failure(), "");
    const BSIM3instance* here = instanceOf(bench);
    const int mode = modeDcOp | initFloating;
    const double h = 1e-6;
    const char* nodes[] = { "Gate", "Drain", "Bulk" };
    int checked = 0;
    for (const KitBiasPoint& p : gridPoints(bench, 1.0)) {
        if (p.x[bench.unknownIndex("Drain")] <= 0.0)
            continue;
        ASSERT_TRUE(bench.settle(mode, p.x));
        const double stored[2][3] = { { here->gm, here->gds, here->gmbs }, { here->gbgs, here->gbds, here->gbbs } };
        for (int k = 0; k < 3; k++) {
            std::vector<double> up = p.x;
            std::vector<double> down = p.x;
            up[bench.unknownIndex(nodes[k])] += h;
            down[bench.unknownIndex(nodes[k])] -= h;
            ASSERT_TRUE(bench.settle(mode, up));
            const double cdUp = here->cd;
            const double csubUp = here->csub;
            ASSERT_TRUE(bench.settle(mode, down));
            const double diff[2] = { (cdUp - here->cd) / (2 * h), (csubUp - here->csub) / (2 * h) };
            const double relative = clampedBody(bench, p, 1.0) ? 1e-4 : 1e-5;
            for (int which = 0; which < 2; which++) {
                EXPECT_NEAR(stored[which][k], diff[which], relative * std::fabs(diff[which]) + 1e-12)
                    << (which ? "substrate " : "drain ") << nodes[k] << " at " << bench.describe(p.x);
            }
        }
        checked++;
    }
    EXPECT_EQ(checked, 48);
}

// capbs = d qbs / d vbs at reverse, zero and forward bias (the charge at
// state slot 10 of a transient load).
TEST(Bsim3Junctions, CapacitanceIsTheChargesDerivative)
{
    KitBench bench("BSIM3", card + " mjsw=0.5 mj=0.4", sizes);
    ASSERT_EQ(bench.failure(), "");
    const BSIM3instance* here = instanceOf(bench);
    const int mode = modeTransient | initFloating;
    const double h = 1e-6;
    auto at = [&](double vbs) {
        std::vector<double> x(bench.unknowns().size(), 0.0);
        x[bench.unknownIndex("Gate")] = 1.0;
        x[bench.unknownIndex("Drain")] = 0.5;
        x[bench.unknownIndex("Bulk")] = vbs;
        bench.holdHistory(1e-9);
        EXPECT_TRUE(bench.settle(mode, x));
        return bench.circuit()->stateVectors[0][here->head.header.stateBase + BSIM3_STATE_QBS];
    };
    for (double vbs : { -1.0, 0.0, 0.2 }) {
        const double dq = (at(vbs + h) - at(vbs - h)) / (2 * h);
        at(vbs);
        EXPECT_NEAR(here->capbs, dq, 1e-5 * std::fabs(dq) + 1e-20) << vbs;
    }
    // At zero bias the three zero-bias parts: cj as + cjsw (ps - weff) +
    // cjswg weff with cjswg = cjsw: 5e-4 x 1e-11 + 5e-10 x 12e-6 = 1.1e-14 F.
    at(0.0);
    EXPECT_NEAR(here->capbs, 1.1e-14, 1e-20);
}

// The load with its (D', G) stamp off by 10 % of gm.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BSIM3load(head, circuit))
        return error;
    auto* model = reinterpret_cast<BSIM3model*>(head);
    for (int i = 0; i < model->instanceCount; i++)
        model->instanceArray[i]->elements[BSIM3_DPG]->Re += 0.1 * model->instanceArray[i]->gm;
    return ERR_OK;
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = BSIM3descriptor;
    kind.deviceName = "KitWrongGateBsim3";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Bsim3HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateBsim3", card, sizes);
        ASSERT_EQ(bench.failure(), "");
        std::vector<KitBiasPoint> points = gridPoints(bench, 1.0);
        points.resize(1);
        points[0].x[bench.unknownIndex("Gate")] = 1.5;
        points[0].x[bench.unknownIndex("Drain")] = 2.0;
        const std::vector<std::string> failures = kitJacobianCheck(bench, points, KitForm::Dc, bsim3Tolerance());
        // The wrong entry, and the row's other entries through the
        // current it leaves in the row.
        ASSERT_FALSE(failures.empty());
        EXPECT_NE(kitReport(failures).find("row Drain, column Gate"), std::string::npos) << kitReport(failures);
        for (const std::string& line : failures)
            EXPECT_NE(line.find("row Drain,"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

} // namespace
