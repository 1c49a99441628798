// The level-2 JFET through the device kit's harness: the DC and transient
// Jacobians, the charges against the AC capacitances and the small-signal
// loads against the DC one, with every term of the channel switched on
// (subthreshold, feedback, self-heating, breakdown, the drain-source
// capacitance and the relaxation times), in both modes, above and below
// threshold, with the gate forward and in breakdown; and a JFET2 with one
// wrong stamp, which the checks catch at that entry.
#include "kit_checks.h"
#include "kit_fet.h"

#include "devices/bipolar/jfet2/jfet2_defs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Regions in vgs and vds, or in vgd and vds for the inverse mode
// (kit_fet.h).
KitBiasPlan jfet2Plan(const KitBench& bench, double sign)
{
    const KitFetRegions fet(bench, sign);
    KitBiasPlan plan;
    plan.regions = {
        fet.byGateSource("normal, triode", { -1.5, 0.2 }, { 0.05, 0.6 }),
        fet.byGateSource("normal, saturated", { -1.5, 0.2 }, { 1.0, 4.0 }),
        fet.byGateDrain("inverse, triode", { -1.5, 0.2 }, { -0.6, -0.05 }),
        fet.byGateDrain("inverse, saturated", { -1.5, 0.2 }, { -4.0, -1.0 }),
        // vst = 0.1: the exponential tail below vto = -2, and cut off past -10 vst.
        fet.byGateSource("subthreshold", { -2.6, -1.9 }, { 0.2, 3.0 }),
        fet.byGateSource("cut off", { -4.5, -3.5 }, { 0.2, 3.0 }),
        fet.byGateSource("gate forward", { 0.45, 0.6 }, { 0.1, 3.0 }),
        fet.byGateDrain("gate forward inverse", { 0.45, 0.6 }, { -3.0, -0.1 }),
        // vbd = 10: the breakdown exponential of the gate-drain junction.
        fet.byGateDrain("gate-drain breakdown", { -10.5, -9.5 }, { 9.0, 10.0 }),
    };
    plan.gridPoints = 27;
    plan.randomPoints = 9;
    plan.seed = 36;
    return plan;
}

struct HarnessCase {
    const char* name;
    const char* model;
    const char* instance;
    double celsius;
    // The relaxation times give the AC load imaginary parts that no charge
    // has (the delayed feedback and heating, of the size of gm omega tau),
    // which the pole-zero load, at their limit omega = 0, leaves out: those
    // cards skip the charge and small-signal checks, which a card without
    // them makes (EveryTermCharges).
    bool dispersive;
};

constexpr const char* everyTerm = "lfgam=0.1 lfg1=0.05 hfgam=0.1 delta=0.1 vst=0.1 mvst=0.2 ibd=1e-9 vbd=10 "
                                  "cds=1p cgs=1p cgd=1p lambda=0.05";

const std::string powerLawsCharges = "lfgam=0.1 lfg1=0.05 lfg2=0.02 hfgam=0.05 hfg1=0.02 hfg2=0.01 hfeta=0.1 "
                                     "hfe1=0.02 hfe2=0.01 p=2.5 q=1.8 xi=20 mxi=0.1 z=0.5 acgam=0.1 xc=0.2 rd=10 "
                                     "rs=5 n=1.2 cgs=1p cgd=0.5p delta=0.2";
const std::string powerLaws = powerLawsCharges + " taud=1n taug=2n";

// Columns: name, model card, instance card, temperature, relaxation times.
const HarnessCase harnessCases[] = {
    { "Defaults", "cgs=1p cgd=1p", "", 27.0, false },
    { "EveryTerm", "lfgam=0.1 lfg1=0.05 hfgam=0.1 delta=0.1 vst=0.1 mvst=0.2 ibd=1e-9 vbd=10 cds=1p cgs=1p cgd=1p "
                   "lambda=0.05 taud=1n taug=1n",
        "", 27.0, true },
    { "EveryTermCharges", everyTerm, "", 27.0, false },
    { "FeedbackAndPowerLaws", powerLaws.c_str(), "area=2 m=3", 27.0, true },
    { "FeedbackAndPowerLawsCharges", powerLawsCharges.c_str(), "area=2 m=3", 27.0, false },
    { "PChannelHot", "pjf vst=0.1 delta=0.1 rd=10 rs=10 cgs=1p cgd=2p cds=0.5p is=1e-12", "m=2", 125.0, false },
};

void PrintTo(const HarnessCase& c, std::ostream* os)
{
    *os << c.name;
}

class Jfet2Harness : public ::testing::TestWithParam<HarnessCase> { };

TEST_P(Jfet2Harness, PassesEveryCheckOverItsRegions)
{
    const HarnessCase& c = GetParam();
    KitBench bench("JFET2", c.model, c.instance, c.celsius);
    ASSERT_EQ(bench.failure(), "");
    const auto* model = reinterpret_cast<const Jfet2Model*>(bench.model());
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, jfet2Plan(bench, model->channelType));
    ASSERT_EQ(points.size(), 9u * 36u);
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient)), "");
    if (!c.dispersive) {
        EXPECT_EQ(kitReport(kitChargeCheck(bench, points)), "");
        EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, Jfet2Harness, ::testing::ValuesIn(harnessCases),
    [](const auto& info) { return std::string(info.param.name); });

// The JFET2 with its output-conductance stamp at (d', s') halved.
ErrorCode JFET2wrongGdsLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = JFET2load(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        const auto* here = reinterpret_cast<Jfet2Instance*>(i);
        const double gds = circuit->stateVectors[0][i->stateBase + FET_STATE_GDS];
        here->fet.drainPrimeSourcePrime->Re += 0.5 * gds * here->m;
    }
    return ERR_OK;
}

DeviceDescriptor wrongGdsJfet2 = [] {
    DeviceDescriptor d = JFET2descriptor;
    d.deviceName = "KitWrongGdsJfet2";
    d.load = JFET2wrongGdsLoad;
    return d;
}();

TEST(Jfet2HarnessBites, AWrongOutputConductanceFailsAtItsEntry)
{
    KitBench::extraKinds = { &wrongGdsJfet2 };
    {
        KitBench bench("KitWrongGdsJfet2", "lambda=0.05", "");
        ASSERT_EQ(bench.failure(), "");
        const std::vector<KitBiasPoint> points = kitBiasPoints(bench, jfet2Plan(bench, 1.0));
        KitTolerance all;
        all.maxReported = 10000;
        const std::vector<std::string> dc = kitJacobianCheck(bench, points, KitForm::Dc, all);
        ASSERT_FALSE(dc.empty());
        // Each failure is at row Drain, column Source.
        for (const std::string& line : dc) {
            EXPECT_NE(line.find("x1"), std::string::npos) << line;
            EXPECT_NE(line.find("Drain"), std::string::npos) << line;
            EXPECT_NE(line.find("Source"), std::string::npos) << line;
        }
    }
    KitBench::extraKinds.clear();
}

} // namespace
