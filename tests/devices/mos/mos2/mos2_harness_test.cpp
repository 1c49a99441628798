// The level-2 MOSFET through the device kit's harness: the DC and
// transient Jacobians, the charges against the AC capacitances and the
// small-signal loads against the DC one, over cut-off, weak inversion,
// saturation, the linear region, reversed conduction (vds < 0), vds = 0
// and forward and reverse bulk bias, for the plain model and with each of
// weak inversion (nfs), the junction-depth correction (nsub with xj),
// mobility degradation and the narrow-channel term on, at -40 and 125
// degrees too; velocity saturation (vmax) and weak inversion below von
// where their conductances are the derivatives; every part of the model is present
// (series resistances, overlap, Meyer and junction capacitances, m = 2).
// The harness fails a Mos2 whose load has one wrong stamp, naming it.
#include "kit_checks.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/mos2/mos2_defs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

const std::string baseCard = "vto=1 kp=2e-5 gamma=0.5 phi=0.7 lambda=0.02 rd=10 rs=10 tox=1e-7 cgso=1e-10 "
                             "cgdo=1.2e-10 cgbo=2e-10 cj=1e-4 cjsw=1e-10 mj=0.5 mjsw=0.33 pb=0.8 fc=0.5 is=1e-14";
const char* const instanceCard = "w=10u l=1u ad=1e-11 as=1.2e-11 pd=4e-6 ps=5e-6 m=2";

// A region by the intrinsic voltages vgs, vds, vbs (against the internal
// source node, which sits at an offset), with the drops across rd and rs.
KitBiasRegion region(
    const char* name, std::pair<double, double> vgs, std::pair<double, double> vds, std::pair<double, double> vbs)
{
    return KitBiasRegion { name, { vgs, vds, vbs, { -1.0, 1.0 }, { -0.05, 0.05 }, { -0.05, 0.05 } },
        [](const std::vector<double>& a) {
            const double sp = a[3];
            const double dp = sp + a[1];
            return std::map<std::string, double> { { "Gate", sp + a[0] }, { "Bulk", sp + a[2] },
                { "x1#internal#source", sp }, { "Source", sp - a[5] }, { "x1#internal#drain", dp },
                { "Drain", dp + a[4] } };
        } };
}

// The regions keep off the bounds where the formulas change branch (von
// near 1.2 V at vbs = 0; the junction law at vbs = -3 vt; the Meyer caps at
// vgst = -phi, -phi/2 and 0; the body factor's tangent at vbs = 0).
KitBiasPlan mosPlan()
{
    KitBiasPlan plan;
    plan.regions = {
        region("cut-off", { 0.2, 0.45 }, { 0.5, 4.0 }, { -0.5, -0.1 }),
        region("saturation", { 2.5, 3.0 }, { 3.5, 5.0 }, { -0.5, -0.1 }),
        region("linear", { 3.0, 4.0 }, { 0.1, 1.0 }, { -0.5, -0.1 }),
        region("reversed", { 2.5, 3.0 }, { -3.0, -0.5 }, { -0.5, -0.1 }),
        region("vbs -1", { 2.5, 3.5 }, { 3.5, 5.0 }, { -1.05, -0.95 }),
        region("vbs +0.3", { 2.5, 3.5 }, { 3.5, 5.0 }, { 0.25, 0.35 }),
        region("above the corner", { 2.5, 3.5 }, { 3.5, 5.0 }, { 0.42, 0.6 }),
    };
    plan.gridPoints = 64;
    plan.randomPoints = 16;
    plan.seed = 32;
    return plan;
}

KitTolerance mosTolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    return t;
}

void expectEveryCheckPasses(KitBench& bench, const std::vector<KitBiasPoint>& points)
{
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, mosTolerance())), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, mosTolerance())), "");
}

// Columns: name, the model parameters added to the base card.
struct Mos2Variant {
    const char* name;
    const char* extra;
};

const Mos2Variant variants[] = {
    { "plain", "" },
    { "weak_inversion", "nfs=1e11" },
    { "junction_depth", "nsub=1e15 xj=0.3u" },
    { "mobility", "uexp=0.2 ucrit=1e4" },
    { "narrow_channel", "delta=1" },
};

class Mos2Harness : public ::testing::TestWithParam<Mos2Variant> { };

TEST_P(Mos2Harness, PassesEveryCheckOverItsRegions)
{
    KitBench bench("Mos2", baseCard + " " + GetParam().extra, instanceCard);
    ASSERT_EQ(bench.failure(), "");
    ASSERT_GE(bench.unknownIndex("x1#internal#drain"), 0);
    ASSERT_GE(bench.unknownIndex("x1#internal#source"), 0);
    expectEveryCheckPasses(bench, kitBiasPoints(bench, mosPlan()));
}

INSTANTIATE_TEST_SUITE_P(Variants, Mos2Harness, ::testing::ValuesIn(variants),
    [](const auto& info) { return std::string(info.param.name); });

class Mos2HarnessTemperature : public ::testing::TestWithParam<double> { };

TEST_P(Mos2HarnessTemperature, PassesAwayFromNominal)
{
    KitBench bench("Mos2", baseCard + " nsub=1e15 xj=0.3u", instanceCard, GetParam());
    ASSERT_EQ(bench.failure(), "");
    expectEveryCheckPasses(bench, kitBiasPoints(bench, mosPlan()));
}

// Velocity saturation (vmax, the quartic's saturation voltage) at nominal
// and away from it, over every region but reversed conduction and the
// bulk forward-biased past the junction corner, where its conductances are
// not the derivatives (ConductancesThatAreNotDerivatives).
class Mos2HarnessVelocity : public ::testing::TestWithParam<double> { };

TEST_P(Mos2HarnessVelocity, PassesAtAndAwayFromNominal)
{
    KitBench bench("Mos2", baseCard + " vmax=5e4", instanceCard, GetParam());
    ASSERT_EQ(bench.failure(), "");
    KitBiasPlan plan = mosPlan();
    std::erase_if(
        plan.regions, [](const KitBiasRegion& r) { return r.name == "reversed" || r.name == "above the corner"; });
    ASSERT_EQ(plan.regions.size(), mosPlan().regions.size() - 2);
    expectEveryCheckPasses(bench, kitBiasPoints(bench, plan));
}

INSTANTIATE_TEST_SUITE_P(Temperatures, Mos2HarnessTemperature, ::testing::Values(-40.0, 125.0),
    [](const auto& info) { return info.param < 0 ? std::string("minus40") : std::string("plus125"); });

INSTANTIATE_TEST_SUITE_P(
    Temperatures, Mos2HarnessVelocity, ::testing::Values(-40.0, 27.0, 125.0), [](const auto& info) {
        return info.param < 0  ? std::string("minus40")
            : info.param < 100 ? std::string("nominal")
                               : std::string("plus125");
    });

// vds = 0 exactly: the channel's resistor form, its AC against its DC.
TEST(Mos2HarnessRegions, ZeroDrainVoltage)
{
    KitBiasPlan zero;
    zero.regions = { region("vds 0", { 2.5, 3.5 }, { 0.0, 0.0 }, { -0.5, -0.1 }) };
    zero.gridPoints = 4;
    zero.randomPoints = 8;
    KitBench plain("Mos2", baseCard, instanceCard);
    ASSERT_EQ(plain.failure(), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(plain, kitBiasPoints(plain, zero), 2 * M_PI * 1e3, mosTolerance())), "");
}

// The largest relative difference of stamp and central difference of
// each entry that fails the DC Jacobian check, by "row R, column C".
std::map<std::string, double> mismatches(const std::string& extra, const KitBiasRegion& r)
{
    KitBench bench("Mos2", baseCard + " " + extra, instanceCard);
    KitBiasPlan plan;
    plan.regions = { r };
    plan.gridPoints = 16;
    plan.randomPoints = 16;
    plan.seed = 32;
    KitTolerance t = mosTolerance();
    t.maxReported = 1000;
    std::map<std::string, double> worst;
    for (const std::string& line : kitJacobianCheck(bench, kitBiasPoints(bench, plan), KitForm::Dc, t)) {
        const size_t row = line.find("row ");
        const size_t stamped = line.find(": stamped ");
        const size_t difference = line.find("difference ");
        if (row == std::string::npos || stamped == std::string::npos || difference == std::string::npos)
            continue;
        const double a = std::atof(line.c_str() + stamped + 10);
        const double b = std::atof(line.c_str() + difference + 11);
        double& w = worst[line.substr(row, stamped - row)];
        w = std::max(w, std::fabs(a - b) / std::fabs(b));
    }
    return worst;
}

// Where the load's own conductances are not the derivatives of its drain
// current, the sizes of the differences (the formulas are kept as they
// are; every other entry matches to 1e-5):
// - weak inversion (nfs, vgs below von): gmbs, up to 9 %, and through it
//   the (D', S') entry, 2 %;
// - velocity saturation reversed (vds < 0): gmbs 6 %, gds 1.2 %, gm 0.2 %
//   (the saturation voltage's slopes come from the quartic's implicit
//   derivative at the normal-mode voltages);
// - velocity saturation with the bulk forward-biased past the junction
//   corner (vbs 0.42 to 0.6 V): gmbs 1 %, gm 0.18 %, and the (D', S')
//   and (S', B) entries through them, 0.14 % and 0.04 %;
// - between vbin and von without nfs the saturation voltage is clipped at
//   0 and the current is 0, but gm = beta1 (vgs - von) dsdvgs and gmbs
//   stay: the stamps are not derivatives at all there.
TEST(Mos2HarnessRegions, ConductancesThatAreNotDerivatives)
{
    const std::map<std::string, double> weak
        = mismatches("nfs=1e11", region("weak inversion", { 1.0, 1.15 }, { 0.5, 4.0 }, { -0.5, -0.1 }));
    ASSERT_EQ(weak.size(), 3u);
    EXPECT_NEAR(weak.at("row x1#internal#drain, column Bulk"), 0.09, 0.02);
    EXPECT_NEAR(weak.at("row x1#internal#source, column Bulk"), 0.09, 0.02);
    EXPECT_NEAR(weak.at("row x1#internal#drain, column x1#internal#source"), 0.02, 0.005);

    const std::map<std::string, double> vmax
        = mismatches("vmax=5e4", region("reversed", { 2.5, 3.0 }, { -3.0, -0.5 }, { -0.5, -0.1 }));
    ASSERT_EQ(vmax.size(), 3u);
    EXPECT_NEAR(vmax.at("row x1#internal#source, column Bulk"), 0.057, 0.01);
    EXPECT_NEAR(vmax.at("row x1#internal#source, column x1#internal#drain"), 0.012, 0.003);
    EXPECT_NEAR(vmax.at("row x1#internal#source, column Gate"), 0.002, 0.0005);
    const std::map<std::string, double> forward =
        mismatches("vmax=5e4", region("above the corner", { 2.5, 3.5 }, { 3.5, 5.0 }, { 0.42, 0.6 }));
    ASSERT_EQ(forward.size(), 5u);
    EXPECT_NEAR(forward.at("row x1#internal#drain, column Bulk"), 0.0097, 0.002);
    EXPECT_NEAR(forward.at("row x1#internal#drain, column Gate"), 0.0018, 0.0004);
    EXPECT_NEAR(forward.at("row x1#internal#source, column Gate"), 0.0018, 0.0004);
    EXPECT_NEAR(forward.at("row x1#internal#drain, column x1#internal#source"), 0.0014, 0.0003);
    EXPECT_NEAR(forward.at("row x1#internal#source, column Bulk"), 0.0004, 0.0001);
    for (const char* region_ : { "saturation", "linear" }) {
        const bool saturation = std::string(region_) == "saturation";
        EXPECT_TRUE(mismatches("vmax=5e4",
            region(region_, saturation ? std::pair { 2.5, 3.0 } : std::pair { 3.0, 4.0 },
                saturation ? std::pair { 3.5, 5.0 } : std::pair { 0.1, 1.0 }, { -0.5, -0.1 }))
                        .empty())
            << region_;
    }

    const std::map<std::string, double> band
        = mismatches("", region("band", { 0.62, 0.7 }, { 0.5, 4.0 }, { -0.5, -0.1 }));
    EXPECT_GT(band.count("row x1#internal#drain, column Gate"), 0u);
    EXPECT_GT(band.at("row x1#internal#drain, column Gate"), 1.0);
}

// The p-channel twin at mirrored voltages passes as well.
TEST(Mos2HarnessPmos, PassesAtMirroredBias)
{
    KitBench bench("Mos2", "pmos " + baseCard + " vto=-1 nsub=1e15 xj=0.3u", instanceCard);
    ASSERT_EQ(bench.failure(), "");
    KitBiasPlan plan = mosPlan();
    for (KitBiasRegion& r : plan.regions) {
        auto solution = r.solution;
        r.solution = [solution](const std::vector<double>& a) {
            std::map<std::string, double> x = solution(a);
            for (auto& entry : x)
                entry.second = -entry.second;
            return x;
        };
    }
    plan.gridPoints = 1;
    plan.randomPoints = 8;
    expectEveryCheckPasses(bench, kitBiasPoints(bench, plan));
}

// Mos2 with its (D', G) stamp off by 10 % of gm in the real load.
ErrorCode wrongGateStampLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = MOS2load(head, circuit))
        return error;
    return DEVvisitOwned<Mos2Model, Mos2Instance>(
        head, [](Mos2Model*, Mos2Instance* here) { here->elements.dpg->Re += 0.1 * here->gm; });
}

DeviceDescriptor wrongGateStampKind()
{
    DeviceDescriptor kind = MOS2descriptor;
    kind.deviceName = "KitWrongGateMos2";
    kind.load = wrongGateStampLoad;
    return kind;
}

DeviceDescriptor wrongGateStamp = wrongGateStampKind();

TEST(Mos2HarnessBites, AWrongStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongGateStamp };
    {
        KitBench bench("KitWrongGateMos2", baseCard, instanceCard);
        ASSERT_EQ(bench.failure(), "");
        KitBiasPlan plan;
        plan.regions = { region("saturation", { 2.5, 3.0 }, { 3.5, 5.0 }, { -0.5, -0.1 }) };
        plan.gridPoints = 1;
        plan.randomPoints = 2;
        const std::vector<std::string> failures
            = kitJacobianCheck(bench, kitBiasPoints(bench, plan), KitForm::Dc, mosTolerance());
        ASSERT_FALSE(failures.empty());
        for (const std::string& line : failures) {
            if (line.find("more") != std::string::npos)
                continue;
            EXPECT_NE(line.find("x1#internal#drain"), std::string::npos) << line;
        }
        EXPECT_NE(kitReport(failures).find("Gate"), std::string::npos) << kitReport(failures);
    }
    KitBench::extraKinds.clear();
}

} // namespace
