// BSIM3v0 through the device kit's harness: the stamped Jacobian against
// central differences of the terminal currents (DC and transient forms)
// over a grid of gate, drain and bulk biases (subthreshold, threshold,
// strong inversion, reversed conduction, forward bulk bias below 0.5 V),
// for the n- and p-channel card and m = 1 and 3; the charges against the
// AC capacitances for capMod 1 and the smooth form and every charge
// partition; the AC and pole-zero loads against the DC stamps; the stored
// conductances against differences of the drain and substrate currents;
// and a wrong stamp failing, named by its element.
//
// Version 3.0 linearises two currents on purpose so that its stamps are
// not the derivatives of what it puts in the right-hand side: the
// junctions enter as cbs - (gbs - gmin) vbs (the row draws cbs + gmin vbs
// while gbs is stamped) and the substrate current is linearised about
// Vbseff, not Vbs. The stamp-level checks run with gmin = 0 and alpha0 =
// 0; the substrate conductances are checked on the device (alpha0 1e-6).
#include "kit_checks.h"

#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// rsh = 0 (no internal nodes); junction areas and capacitances so that
// every charge counts.
const std::string card = "tox=1e-8 nch=1e17 rsh=0 alpha0=0 cj=5e-4 cjsw=5e-10";
const std::string sizes = "w=10u l=1u ad=1e-11 as=1e-11 pd=12u ps=12u";

const double gateBiases[] = { 0.2, 0.45, 1.0, 2.5 };
const double drainBiases[] = { -0.4, -0.05, 0.05, 0.5, 2.5 };
const double bulkBiases[] = { -2.0, -0.7, 0.0, 0.3 };

// One point per (vgs, vds, vbs), the source at 0, with both junctions
// below 0.45 V (above 0.5 V the version holds the junction current at its
// 0.5 V value while the conductance keeps the 0.5 V slope); sign -1
// mirrors the voltages for the p-channel card.
std::vector<KitBiasPoint> gridPoints(const KitBench& bench, double sign)
{
    std::vector<KitBiasPoint> points;
    for (double vgs : gateBiases) {
        for (double vds : drainBiases) {
            for (double vbs : bulkBiases) {
                if (vbs - vds > 0.45)
                    continue;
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

KitTolerance v0Tolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    t.absolute = 1e-12;
    t.step = 1e-6;
    return t;
}

struct Card {
    const char* name;
    std::string model;
    double sign;
    const char* instance;
};

class Bsim3v0Harness : public ::testing::TestWithParam<Card> { };

TEST_P(Bsim3v0Harness, JacobianOverTheGrid)
{
    const Card& c = GetParam();
    KitBench bench("BSIM3v0", c.model, sizes + " " + c.instance);
    ASSERT_EQ(bench.failure(), "");
    bench.circuit()->gmin = 0.0;
    const std::vector<KitBiasPoint> points = gridPoints(bench, c.sign);
    // 80 points less the four with vds = -0.4, vbs = 0.3 (vbd 0.7).
    ASSERT_EQ(points.size(), 76u);
    // With nqsmod the DC load relaxes the channel charge with the floor
    // of gtau alone, 16 u0 Vtm / Leff^2; the small-signal operating point
    // adds |tconst qcheq|. The pole-zero load has no charge-node terms.
    // First, while the charge-node state (slot 14, written only with
    // charges) is still 0: the small-signal point takes the charge-node
    // value from it, and the transient check leaves a stepped one there.
    const std::vector<KitStampException> nqs { { "*", "x1#charge", "DC relaxation without the charge term" },
        { "x1#charge", "*", "the pole-zero load has no charge-node terms" } };
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2.0 * M_PI, v0Tolerance(), nqs)), "");
    for (KitForm form : { KitForm::Dc, KitForm::Transient })
        EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, form, v0Tolerance())), "");
}

INSTANTIATE_TEST_SUITE_P(Cards, Bsim3v0Harness,
    ::testing::Values(Card { "n1", card, 1.0, "m=1" }, Card { "n1m3", card, 1.0, "m=3" },
        Card { "p1", "pmos " + card, -1.0, "m=1" }, Card { "p1m3", "pmos " + card, -1.0, "m=3" },
        Card { "n1nqs", card, 1.0, "nqsmod=1" },
        // The other branches: poly-gate depletion, Lambda below 1, the
        // mobility models 2 and 3, a series resistance (the
        // general Vdsat), bias-dependent width, keta and pdiblcb, the
        // smooth charge form.
        Card { "n1branches",
            card + " ngate=5e19 a1=-0.2 a2=0.9 mobmod=2 rdsw=200 prwg=0.1 prwb=-0.1 dwg=-1e-8 dwb=1e-8 keta=-0.05 "
                   "pdiblcb=-0.2 capmod=2",
            1.0, "m=1" },
        Card { "p1branches", "pmos " + card + " a1=-0.1 a2=0.95 mobmod=3 rdsw=100 pvag=0.5", -1.0, "m=2" }),
    [](const auto& info) { return std::string(info.param.name); });

// Columns: capMod, xpart.
struct ChargeCase {
    int capMod;
    double xpart;
};

class Bsim3v0Charges : public ::testing::TestWithParam<ChargeCase> { };

TEST_P(Bsim3v0Charges, CapacitancesAreTheChargesDerivatives)
{
    const ChargeCase& c = GetParam();
    KitBench bench("BSIM3v0",
        card + " capmod=" + std::to_string(c.capMod) + " xpart=" + std::to_string(c.xpart) + " cgdl=2e-10 cgsl=2e-10",
        sizes);
    ASSERT_EQ(bench.failure(), "");
    bench.circuit()->gmin = 0.0;
    EXPECT_EQ(kitReport(kitChargeCheck(bench, gridPoints(bench, 1.0), v0Tolerance())), "");
}

INSTANTIATE_TEST_SUITE_P(Models, Bsim3v0Charges,
    ::testing::Values(ChargeCase { 1, 0.0 }, ChargeCase { 1, 0.5 }, ChargeCase { 1, 1.0 }, ChargeCase { 2, 0.0 },
        ChargeCase { 2, 0.5 }, ChargeCase { 2, 1.0 }),
    [](const auto& info) {
        return "capmod" + std::to_string(info.param.capMod) + "_xpart"
            + std::to_string(static_cast<int>(info.param.xpart * 10));
    });

BSIM3v0instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<BSIM3v0instance*>(bench.instance());
}

// The drain and substrate currents of the last load at forward points:
// Ids = cd + cbd; Isub from csub, which is linearised about Vbseff:
// Isub = csub + gbgs Vgs + gbds Vds + gbbs Vbseff, Vbseff = vbsc + (T0 +
// sqrt(T0^2 - 0.004 vbsc)) / 2 with T0 = Vbs - vbsc - 0.001.
struct Currents {
    double ids, isub;
};

Currents currentsOf(const BSIM3v0instance* h, double vgs, double vds, double vbs)
{
    const double vbsc = h->sizeParams->vbsc;
    const double t0 = vbs - vbsc - 0.001;
    const double vbseff = vbsc + 0.5 * (t0 + std::sqrt(t0 * t0 - 0.004 * vbsc));
    return { h->cd + h->cbd, h->csub + h->gbgs * vgs + h->gbds * vds + h->gbbs * vbseff };
}

// The stored gm, gds, gmbs and gbgs, gbds, gbbs against central
// differences of Ids and Isub in the gate, drain and bulk voltages, for
// both channel types (the p-channel's values are in its own signed
// voltages) and m = 3 (the stored values are per device).
TEST(Bsim3v0Conductances, AreTheCurrentsDerivatives)
{
    for (double sign : { 1.0, -1.0 }) {
        const std::string model = (sign < 0 ? "pmos " : "") + card + " alpha0=1e-6 beta0=20";
        KitBench bench("BSIM3v0", model, sizes + " m=3");
        ASSERT_EQ(bench.failure(), "");
        const BSIM3v0instance* here = instanceOf(bench);
        const int mode = modeDcOp | initFloating;
        const double h = 1e-6;
        const char* nodes[] = { "Gate", "Drain", "Bulk" };
        int checked = 0;
        bool substrate = false;
        for (const KitBiasPoint& p : gridPoints(bench, sign)) {
            if (sign * p.x[bench.unknownIndex("Drain")] <= 0.0)
                continue;
            auto currents = [&](const std::vector<double>& x) {
                EXPECT_TRUE(bench.settle(mode, x));
                return currentsOf(here, sign * x[bench.unknownIndex("Gate")], sign * x[bench.unknownIndex("Drain")],
                    sign * x[bench.unknownIndex("Bulk")]);
            };
            currents(p.x);
            const double stored[2][3] = { { here->gm, here->gds, here->gmbs }, { here->gbgs, here->gbds, here->gbbs } };
            substrate = substrate || here->gbds > 0.0;
            for (int k = 0; k < 3; k++) {
                std::vector<double> up = p.x;
                std::vector<double> down = p.x;
                up[bench.unknownIndex(nodes[k])] += sign * h;
                down[bench.unknownIndex(nodes[k])] -= sign * h;
                const Currents cu = currents(up);
                const Currents cl = currents(down);
                const double diff[2] = { (cu.ids - cl.ids) / (2 * h), (cu.isub - cl.isub) / (2 * h) };
                for (int which = 0; which < 2; which++) {
                    EXPECT_NEAR(stored[which][k], diff[which], 1e-5 * std::fabs(diff[which]) + 1e-13)
                        << (which ? "substrate " : "drain ") << nodes[k] << " at " << bench.describe(p.x);
                }
            }
            checked++;
        }
        EXPECT_EQ(checked, 48);
        EXPECT_TRUE(substrate);
    }
}

// The load with its (D', G) stamp off by 10 % of gm.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BSIM3v0load(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        auto* h = reinterpret_cast<BSIM3v0instance*>(i);
        h->elements[BSIM3V0_DPG]->Re += 0.1 * h->gm;
    }
    return ERR_OK;
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = BSIM3v0descriptor;
    kind.deviceName = "KitWrongGateBsim3v0";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Bsim3v0HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateBsim3v0", card, sizes);
        ASSERT_EQ(bench.failure(), "");
        bench.circuit()->gmin = 0.0;
        std::vector<KitBiasPoint> points = gridPoints(bench, 1.0);
        points.resize(1);
        points[0].x[bench.unknownIndex("Gate")] = 1.5;
        points[0].x[bench.unknownIndex("Drain")] = 2.0;
        const std::vector<std::string> failures = kitJacobianCheck(bench, points, KitForm::Dc, v0Tolerance());
        ASSERT_FALSE(failures.empty());
        EXPECT_NE(kitReport(failures).find("row Drain, column Gate"), std::string::npos) << kitReport(failures);
        for (const std::string& line : failures)
            EXPECT_NE(line.find("row Drain,"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

} // namespace
