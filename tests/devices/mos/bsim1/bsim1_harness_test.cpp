// BSIM1 through the device kit's harness: the DC and transient Jacobians,
// the charges against the AC capacitances and the small-signal loads
// against the DC one, in subthreshold, linear and saturation (each with
// vbs < 0), with drain and source exchanged, and for the charges also in
// accumulation and depletion, with both partitions, for n- and p-channel
// devices with every part present (series resistances from rsh, overlap
// and junction capacitances, m = 2). The harness fails a BSIM1 whose load
// has one wrong stamp, naming it.
#include "kit_checks.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/bsim1/bsim1_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// Vt0 = vfb + phi + k1 sqrt(phi) - k2 phi = -0.6 + 0.7 + 0.418 - 0.014 =
// 0.50 V; with vbs = -0.5 Von is near 0.6 V. dl = dw = 0: the AC load's
// overlaps (Weff cgdo, l cgbo) are then the transient load's (w cgdo,
// Leff cgbo).
const std::string baseCard = "vfb=-0.6 phi=0.7 k1=0.5 k2=0.02 eta=0.01 x2e=-0.01 x3e=0.002 muz=600 x2mz=5 mus=650 "
                             "x2ms=4 x3ms=2 u0=0.05 x2u0=-0.005 u1=0.1 x2u1=-0.01 x3u1=0.005 n0=1.5 nb=0.1 nd=0.05 "
                             "tox=0.02 vdd=5 cgso=2e-10 cgdo=2.5e-10 cgbo=1e-10 rsh=20 js=1e-4 cj=2e-4 cjsw=1e-10 "
                             "mj=0.5 mjsw=0.33 pb=0.8 pbsw=0.9 lvfb=0.01 wk1=0.02";
const char* const instanceCard = "w=10u l=1u ad=2e-11 as=2.4e-11 pd=8e-6 ps=9e-6 nrd=0.5 nrs=0.4 m=2";

// A region by the intrinsic voltages vgs, vds, vbs against the internal
// source node (at an offset), with the drops across the two resistances.
KitBiasRegion region(const char* name, std::pair<double, double> vgs, std::pair<double, double> vds,
    std::pair<double, double> vbs)
{
    return KitBiasRegion { name, { vgs, vds, vbs, { -1.0, 1.0 }, { -0.05, 0.05 }, { -0.05, 0.05 } },
        [](const std::vector<double>& a) {
            const double sp = a[3];
            const double dp = sp + a[1];
            return std::map<std::string, double> { { "Gate", sp + a[0] }, { "Bulk", sp + a[2] },
                { "x1#source", sp }, { "Source", sp - a[5] }, { "x1#drain", dp }, { "Drain", dp + a[4] } };
        } };
}

// Drain and source exchanged: vds < 0, the gate and the bulk against the
// internal drain node, so that both junctions stay reverse biased.
KitBiasRegion reversed(const char* name, std::pair<double, double> vgd, std::pair<double, double> vds,
    std::pair<double, double> vbd)
{
    return KitBiasRegion { name, { vgd, vds, vbd, { -1.0, 1.0 } }, [](const std::vector<double>& a) {
                              const double sp = a[3];
                              const double dp = sp + a[1];
                              return std::map<std::string, double> { { "Gate", dp + a[0] }, { "Bulk", dp + a[2] },
                                  { "x1#source", sp }, { "Source", sp }, { "x1#drain", dp }, { "Drain", dp } };
                          } };
}

// The regions keep off the bounds where the formulas change branch: the
// threshold (Von near 0.6 V), the saturation voltage, vbs = 0, the charge
// model's Vth0 and VdsSatC, and the flat band (vgs - vbs = vfb).
KitBiasPlan b1Plan()
{
    KitBiasPlan plan;
    plan.regions = {
        region("subthreshold", { 0.2, 0.45 }, { 0.5, 3.0 }, { -0.8, -0.1 }),
        region("linear", { 3.0, 4.0 }, { 0.1, 0.8 }, { -0.8, -0.1 }),
        region("saturation", { 2.0, 3.0 }, { 3.5, 5.0 }, { -0.8, -0.1 }),
        region("accumulation", { -2.0, -1.5 }, { 0.5, 2.0 }, { -0.5, -0.1 }),
        reversed("reversed saturation", { 2.0, 3.0 }, { -5.0, -3.5 }, { -0.8, -0.1 }),
        reversed("reversed linear", { 3.0, 4.0 }, { -0.8, -0.1 }, { -0.8, -0.1 }),
    };
    plan.gridPoints = 32;
    plan.randomPoints = 16;
    plan.seed = 35;
    return plan;
}

void expectEveryCheckPasses(KitBench& bench, const std::vector<KitBiasPoint>& points)
{
    KitTolerance t;
    t.relative = 1e-5;
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, t)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, t)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, t)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, t)), "");
}

// Columns: name, the model parameters added to the base card.
struct Bsim1Variant {
    const char* name;
    const char* extra;
};

const Bsim1Variant variants[] = {
    { "partition_0", "" },
    { "partition_1", "xpart=1" },
    { "strong_inversion_only", "n0=200" },
};

class Bsim1Harness : public ::testing::TestWithParam<Bsim1Variant> { };

TEST_P(Bsim1Harness, PassesEveryCheckOverItsRegions)
{
    KitBench bench("BSIM1", baseCard + " " + GetParam().extra, instanceCard);
    ASSERT_EQ(bench.failure(), "");
    ASSERT_GE(bench.unknownIndex("x1#drain"), 0);
    ASSERT_GE(bench.unknownIndex("x1#source"), 0);
    expectEveryCheckPasses(bench, kitBiasPoints(bench, b1Plan()));
}

INSTANTIATE_TEST_SUITE_P(Variants, Bsim1Harness, ::testing::ValuesIn(variants),
    [](const auto& info) { return std::string(info.param.name); });

// The p-channel twin at mirrored voltages passes as well.
TEST(Bsim1HarnessPmos, PassesAtMirroredBias)
{
    KitBench bench("BSIM1", "pmos " + baseCard, instanceCard);
    ASSERT_EQ(bench.failure(), "");
    KitBiasPlan plan = b1Plan();
    for (KitBiasRegion& r : plan.regions) {
        auto solution = r.solution;
        r.solution = [solution](const std::vector<double>& a) {
            std::map<std::string, double> x = solution(a);
            for (auto& entry : x)
                entry.second = -entry.second;
            return x;
        };
    }
    plan.gridPoints = 2;
    plan.randomPoints = 8;
    expectEveryCheckPasses(bench, kitBiasPoints(bench, plan));
}

// Where the models' own slopes are not the derivatives of their currents,
// the harness finds the difference in the entries named and nowhere else:
// the stamps follow the models, the table says where and why. (BSIM1's
// subthreshold gds takes L / (X2 Wgs + L) for L / (Iexp + L): the two
// differ by the factor 1 - exp(-vds / Vtm) inside a term that only matters
// where Iexp nears L, at threshold, so no region shows it.) BSIM2's
// rows run its harness card (bsim2_harness_test.cpp) with the same
// regions.
struct SlopeException {
    const char* name;
    const char* kind;
    const char* extra;
    KitBiasRegion region;
    std::set<std::string> columns; // of the drain and source rows
    const char* reason;
};

const std::string b2Card =
    "vfb=-0.6 phi=0.7 k1=0.5 k2=0.02 eta0=0.01 mu0=400 mus0=500 ua0=0.2 u10=0.1 n0=1.4 nb=0.5 tox=0.02 rsh=20";

const SlopeException slopeExceptions[] = {
    { "bsim1_forward_bulk", "BSIM1", "", region("forward bulk", { 2.0, 3.0 }, { 3.5, 5.0 }, { 0.05, 0.2 }),
        { "Bulk", "x1#source" }, "dVon/dvbs = k2 - k1 / (2 sqrt(Vpb)) also where Vpb = phi is constant" },
    { "bsim1_slope_factor_floor", "BSIM1", "nb=2",
        region("N held at 0.5", { 0.5, 0.6 }, { 0.5, 3.0 }, { -0.8, -0.6 }),
        { "Bulk", "x1#drain", "x1#source" }, "N = max(n0 + nB vbs + nD vds, 0.5) keeps its nB and nD slopes at the floor" },
    { "bsim2_forward_bulk", "BSIM2", "", region("forward bulk", { 2.0, 3.0 }, { 3.5, 5.0 }, { 0.05, 0.2 }),
        { "Bulk", "x1#source" }, "dVth/dvbs keeps +k2 where Vpb = phi^2 / (phi + vbs)" },
};

class Bsim1SlopeExceptions : public ::testing::TestWithParam<SlopeException> { };

TEST_P(Bsim1SlopeExceptions, DifferOnlyWhereTheModelSaysSo)
{
    const SlopeException& c = GetParam();
    const std::string card = std::string(c.kind) == "BSIM1" ? baseCard : b2Card;
    KitBench bench(c.kind, card + " " + c.extra, instanceCard);
    ASSERT_EQ(bench.failure(), "");
    KitBiasPlan plan;
    plan.regions = { c.region };
    plan.gridPoints = 8;
    plan.randomPoints = 8;
    KitTolerance t;
    t.maxReported = 1000;
    const std::vector<std::string> failures = kitJacobianCheck(bench, kitBiasPoints(bench, plan), KitForm::Dc, t);
    EXPECT_FALSE(failures.empty()) << c.reason;
    for (const std::string& line : failures) {
        const size_t row = line.find("row ");
        const size_t column = line.find(", column ");
        const size_t end = line.find(": stamped");
        if (row == std::string::npos || column == std::string::npos || end == std::string::npos)
            continue;
        const std::string rowName = line.substr(row + 4, column - row - 4);
        const std::string columnName = line.substr(column + 9, end - column - 9);
        EXPECT_TRUE(rowName == "x1#drain" || rowName == "x1#source") << line;
        EXPECT_EQ(c.columns.count(columnName), 1u) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Bsim1SlopeExceptions, ::testing::ValuesIn(slopeExceptions),
    [](const auto& info) { return std::string(info.param.name); });

// BSIM1 with its (D', G) stamp off by a tenth of gm in the real load, the
// right-hand side moved with it so that the current at the point stays.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = B1load(head, circuit))
        return error;
    return DEVvisitOwned<Bsim1Model, Bsim1Instance>(head, [circuit](Bsim1Model*, Bsim1Instance* here) {
        const double extra = 0.1 * here->m * circuit->stateVectors[0][here->head.header.stateBase + BSIM_GM];
        here->el.at.dpg->Re += extra;
        circuit->rhs[here->head.drainPrimeNode] +=
            extra * circuit->rhsOld[here->head.header.terminalNodes[MOS_GATE_TERMINAL]];
    });
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = BSIM1descriptor;
    kind.deviceName = "KitWrongGateBsim1";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Bsim1HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateBsim1", baseCard, instanceCard);
        ASSERT_EQ(bench.failure(), "");
        KitBiasPlan plan;
        plan.regions = { region("saturation", { 2.0, 3.0 }, { 3.5, 5.0 }, { -0.8, -0.1 }) };
        plan.gridPoints = 1;
        plan.randomPoints = 2;
        const std::vector<std::string> failures = kitJacobianCheck(bench, kitBiasPoints(bench, plan), KitForm::Dc);
        ASSERT_FALSE(failures.empty());
        for (const std::string& line : failures) {
            if (line.find("more") != std::string::npos)
                continue;
            EXPECT_NE(line.find("row x1#drain, column Gate"), std::string::npos) << line;
        }
    }
    KitBench::extraKinds.clear();
}

} // namespace
