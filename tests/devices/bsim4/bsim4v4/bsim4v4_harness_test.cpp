// BSIM4v4 through the device kit's harness, on circuits built by the
// kind's real setup and temperature pass, for each release (4.2.1, 4.3.0,
// 4.4.0): the stamped Jacobian against central differences (h = 1 uV) in
// the DC and transient forms over subthreshold, linear, saturation,
// reversed drain, forward body bias and accumulation, n- and p-channel,
// m = 3, on the default card and on one with the series resistances, the
// gate and body networks and the gate leakages on; the charges for every
// capmod and partition; the AC load against the DC stamps and the
// pole-zero load against the AC load, the AC capacitances against the
// charges; and a wrong stamp failing, named by its element. The points
// left out are those the 4.5 engine shares with the BSIM4v6 findings (the
// default card's reversed off point and the capmod 0 kink at zero body
// bias, see the BSIM4v6 harness test).
#include "kit_checks.h"

#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"
#include "devices/bsim4/bsim4v4/bsim4v4_eval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string nch = "vth0=0.7 u0=0.067 eu=1.67";
const std::string pch = "pmos vth0=-0.7 u0=0.067 eu=1.67";
const std::string options = " rdsmod=1 rsh=10 rgatemod=3 rbodymod=1 igcmod=1 igbmod=1 agidl=1e-9";
const std::string sizes = "l=1u w=10u m=3";
const std::string optionSizes = sizes + " nrd=1 nrs=1";

const double gateBiases[] = { -1.0, 0.3, 0.75, 1.2 };
const double drainBiases[] = { -1.0, 0.05, 0.3, 1.2 };
const double bulkBiases[] = { -0.5, 0.0, 0.3 };

void put(const KitBench& bench, std::vector<double>& x, const std::string& name, double v)
{
    const int k = bench.unknownIndex(name);
    if (k >= 0)
        x[k] = v;
}

// One point per (vgs, vds, vbs), source at 0; sign -1 mirrors every
// voltage for the p-channel card; the internal nodes a few millivolts off
// their terminals so that every series element carries current.
std::vector<KitBiasPoint> gridPoints(const KitBench& bench, double sign, double zeroBody = 0.0)
{
    const std::string n = bench.instanceName();
    std::vector<KitBiasPoint> points;
    for (double vgs : gateBiases) {
        for (double vds : drainBiases) {
            for (double grid : bulkBiases) {
                const double vbs = grid == 0.0 ? zeroBody : grid;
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

// As the BSIM4v6 harness: 1e-6 relative + 1e-15 A/V in DC; the transient
// form at ag0 = 1e9 /s at 1e-5 relative with a floor of some three units
// in the last place of a 3.45e-13 C charge times ag0 over the step.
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

std::vector<KitBiasPoint> without(const KitBench& bench, std::vector<KitBiasPoint> points, double sign, double vgs,
    double vds, double vbs)
{
    std::erase_if(points, [&](const KitBiasPoint& p) {
        return p.x[bench.unknownIndex("Gate")] == sign * vgs && p.x[bench.unknownIndex("Drain")] == sign * vds
            && p.x[bench.unknownIndex("Bulk")] == sign * vbs;
    });
    return points;
}

// zeroBody: the body bias standing for 0 (-1e-5 on 4.2 cards); the
// capmod 0 kink is at exactly 0, so only those cards keep its points.
std::vector<KitBiasPoint> withoutFindings(const KitBench& bench, double sign, double zeroBody = 0.0)
{
    std::vector<KitBiasPoint> points = without(bench, gridPoints(bench, sign, zeroBody), sign, -1.0, -1.0, -0.5);
    for (double vds : { 0.05, 0.3, 1.2 })
        points = without(bench, points, sign, -1.0, vds, 0.0);
    return points;
}

void checkBoth(KitBench& bench, const std::vector<KitBiasPoint>& points)
{
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, transientTolerance())), "");
}

// Columns: test name, model parameters, instance parameters, sign.
struct Card {
    std::string name;
    std::string model;
    std::string instance;
    double sign;
    double zeroBody;
};

std::vector<Card> cards()
{
    std::vector<Card> out;
    for (const char* v : { "421", "430", "440" }) {
        const std::string version = std::string(" version=") + v[0] + "." + v[1] + "." + v[2];
        const double zero = v[1] == '2' ? -1e-5 : 0.0;
        // Before 4.4 rgatemod 3 forms its overlap charges on the gate
        // (vgd, vgs) yet stamps their admittances on the mid gate, as the
        // releases do: the transient Jacobian differs there by design
        // (Bsim4v4HarnessMidGate below); these cards take rgatemod 2.
        const std::string opts = v[1] == '4' ? options : options + " rgatemod=2";
        out.push_back({ std::string("nDefault") + v, nch + version, sizes, 1.0, zero });
        out.push_back({ std::string("pDefault") + v, pch + version, sizes, -1.0, zero });
        out.push_back({ std::string("nOptions") + v, nch + version + opts, optionSizes, 1.0, zero });
        out.push_back({ std::string("pOptions") + v, pch + version + opts, optionSizes, -1.0, zero });
    }
    return out;
}

class Bsim4v4Harness : public ::testing::TestWithParam<Card> { };

TEST_P(Bsim4v4Harness, JacobianOverTheRegions)
{
    const Card& c = GetParam();
    KitBench bench("BSIM4v4", c.model, c.instance);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = withoutFindings(bench, c.sign, c.zeroBody);
    ASSERT_EQ(points.size(), c.zeroBody == 0.0 ? 44u : 47u);
    checkBoth(bench, points);
}

// The small-signal loads: the AC load's real part at 1 Hz and 1 MHz is the
// DC stamps (the same stored numbers by two routes, 1e-9 relative), the
// pole-zero load at s = j omega the AC load; the AC capacitances the
// charges' differences (1e-5 relative).
TEST_P(Bsim4v4Harness, SmallSignalAgainstDcAndCharges)
{
    const Card& c = GetParam();
    KitBench bench("BSIM4v4", c.model, c.instance);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = withoutFindings(bench, c.sign, c.zeroBody);
    KitTolerance same;
    same.relative = 1e-9;
    same.absolute = 1e-18;
    for (double f : { 1.0, 1e6 })
        EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2.0 * M_PI * f, same)), "") << f;
    KitTolerance charges = tolerance();
    charges.relative = 1e-5;
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, charges)), "");
}

INSTANTIATE_TEST_SUITE_P(Cards, Bsim4v4Harness, ::testing::ValuesIn(cards()),
    [](const auto& info) { return info.param.name; });

// Columns: version, capmod, xpart.
struct ChargeCase {
    const char* version;
    int capmod;
    double xpart;
};

class Bsim4v4Charges : public ::testing::TestWithParam<ChargeCase> { };

// The intrinsic charges alone (overlaps, fringe and junctions off): the
// transient form's charge conductances are the channel's capacitances
// against its integrated charges; capmod 1 at 4.3.0 in its own form.
TEST_P(Bsim4v4Charges, CapacitancesAreTheChargesDerivatives)
{
    const ChargeCase& c = GetParam();
    KitBench bench("BSIM4v4",
        nch + " version=" + c.version + " capmod=" + std::to_string(c.capmod) + " xpart=" + std::to_string(c.xpart)
            + " cgso=0 cgdo=0 cgbo=0 cgsl=0 cgdl=0 cf=0",
        sizes + " as=0 ad=0 ps=10u pd=10u"); // the perimeters less the gate edge: 0
    ASSERT_EQ(bench.failure(), "");
    checkBoth(bench, withoutFindings(bench, 1.0));
}

INSTANTIATE_TEST_SUITE_P(Models, Bsim4v4Charges,
    ::testing::Values(ChargeCase { "4.4.0", 1, 0.0 }, ChargeCase { "4.4.0", 1, 0.5 }, ChargeCase { "4.4.0", 1, 1.0 },
        ChargeCase { "4.3.0", 1, 0.0 }, ChargeCase { "4.3.0", 1, 0.5 }, ChargeCase { "4.3.0", 1, 1.0 },
        ChargeCase { "4.4.0", 2, 0.0 }, ChargeCase { "4.4.0", 2, 0.5 }, ChargeCase { "4.4.0", 2, 1.0 }),
    [](const auto& info) {
        return std::string("v") + info.param.version[2] + "_capmod" + std::to_string(info.param.capmod) + "_xpart"
            + std::to_string(static_cast<int>(info.param.xpart * 10));
    });

// rgatemod 3 before 4.4: the DC Jacobian (no charges) holds; the transient
// one differs in the gate and mid-gate columns, where the overlap charges
// (on vgd, vgs) and their admittances (on the mid gate) part by design.
TEST(Bsim4v4HarnessMidGate, PreFourFourOverlapsOnTheGate)
{
    KitBench bench("BSIM4v4", nch + " version=4.3.0" + options, optionSizes);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = withoutFindings(bench, 1.0);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, tolerance())), "");
    const std::vector<std::string> transient = kitJacobianCheck(bench, points, KitForm::Transient, transientTolerance());
    ASSERT_FALSE(transient.empty());
    for (const std::string& line : transient) {
        if (line.starts_with("..."))
            continue;
        EXPECT_TRUE(line.find("column x1#gate") != std::string::npos || line.find("column x1#midgate") != std::string::npos)
            << line;
    }
}

// An open finding of the shared 4.5 engine, not of this kind: capmod 0's
// charges against their stamped capacitances (the 4.5 form takes
// dVbseffCV/dVbs = 1 and the threshold's and AbulkCV's Vbseff slopes
// unscaled) fail the transient form at 47 of the 48 grid points, on the
// BSIM4v5 kind at 4.5.0 with the same card alike. Disabled until the
// engine's capmod 0 slopes are settled there.
TEST(Bsim4v4HarnessFindings, DISABLED_Capmod0ChargesAgainstTheirCapacitances)
{
    for (double xpart : { 0.0, 0.5, 1.0 }) {
        KitBench bench("BSIM4v4",
            nch + " version=4.4.0 capmod=0 xpart=" + std::to_string(xpart) + " cgso=0 cgdo=0 cgbo=0 cgsl=0 cgdl=0 cf=0",
            sizes + " as=0 ad=0 ps=10u pd=10u");
        ASSERT_EQ(bench.failure(), "");
        checkBoth(bench, withoutFindings(bench, 1.0));
    }
}

// The load with its (D', G') stamp off by 10 % of gm.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BSIM4v4load(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        auto* here = reinterpret_cast<BSIM4v4instance*>(i);
        here->elements[B4_DP_GP]->Re += 0.1 * here->gm;
    }
    return ERR_OK;
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = BSIM4v4descriptor;
    kind.deviceName = "KitWrongGateBsim4v4";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Bsim4v4HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateBsim4v4", nch + " version=4.4.0", sizes);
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
