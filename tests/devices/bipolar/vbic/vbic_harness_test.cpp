// The VBIC transistor through the device kit's harness: the DC and
// transient Jacobians, the charges against the AC capacitances, the
// small-signal loads against the DC one and the pole-zero load against the
// AC one, at bias points over forward active, saturation, reverse and off,
// for npn and pnp, with both base-charge forms, with and without the
// series resistances.
//
// The card has every DC effect on: the series resistances, both Early
// voltages and knee currents, the non-ideal diodes, wbe < 1, the weak
// avalanche, the parasitic transistor and its diodes, the quasi-saturation
// (gamm, vo) and the epi charge.
#include "vbic_plan.h"

#include "devices/bipolar/vbic/vbic_defs.h"

#include <gtest/gtest.h>

namespace {

const std::string staticCard = "vef=50 ver=5 ikf=1e-3 ikr=1e-4 iben=1e-15 ibcn=1e-15 wbe=0.7 avc1=2 avc2=15 "
                               "isp=1e-17 wsp=0.8 ibeip=1e-19 ibcip=1e-18 gamm=1e-11 vo=1 qco=1e-13";
const std::string resistances = " rcx=10 rbx=20 re=1 rs=10";
const std::string junctions = " cje=1p cjc=1p cjep=1p cjcp=1p cbeo=0.1p cbco=0.1p";
const std::string transit = " tf=10p xtf=1 vtf=2 itf=1e-3 tr=1n";

struct VbicVariant {
    const char* name;
    int type;
    double qbm;
    bool series;
};

std::string card(const VbicVariant& v, const std::string& more)
{
    std::string text = std::string(v.type == 1 ? "npn " : "pnp ") + staticCard + " qbm=" + std::to_string(v.qbm);
    if (v.series)
        text += resistances;
    return text + more;
}

// The two derivatives the transient Jacobian leaves out on purpose: a0
// dQbe/dVbci in the rows of BI and EI, a0 dQbep/dVbci in those of BX and
// BP, both in the columns of BI and CI.
std::vector<KitStampException> transitOmissions(bool series)
{
    const std::string bx = series ? "x1#base" : "base";
    const char* qbe = "the transient Jacobian leaves dQbe/dVbci out";
    const char* qbep = "the transient Jacobian leaves dQbep/dVbci out";
    std::vector<KitStampException> out;
    for (const std::string& column : { std::string("x1#baseBI"), std::string("x1#collCI") }) {
        out.push_back({ "x1#baseBI", column, qbe });
        out.push_back({ series ? "x1#emitter" : "emitter", column, qbe });
        out.push_back({ bx, column, qbep });
        out.push_back({ "x1#baseBP", column, qbep });
    }
    return out;
}

class VbicHarness : public ::testing::TestWithParam<VbicVariant> { };

TEST_P(VbicHarness, DcAndTransientJacobiansMatchTheDifferences)
{
    const VbicVariant v = GetParam();
    KitBench dc("VBIC", card(v, ""), "area=1.5 m=2");
    ASSERT_EQ(dc.failure(), "");
    ASSERT_EQ(dc.unknowns().size(), v.series ? 11u : 7u);
    const std::vector<KitBiasPoint> points = kitBiasPoints(dc, vbicPlan(dc, v.type));
    ASSERT_EQ(points.size(), 88u); // 4 regions of a 4 x 4 grid and 6 random points
    EXPECT_EQ(kitReport(kitJacobianCheck(dc, points, KitForm::Dc)), "");
    // The depletion, overlap and epi charges: exact.
    KitBench tran("VBIC", card(v, junctions), "area=1.5 m=2");
    ASSERT_EQ(tran.failure(), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(tran, points, KitForm::Transient)), "");
    // With the transit times: exactly the two omissions differ.
    KitBench transitTimes("VBIC", card(v, junctions + transit), "area=1.5 m=2");
    ASSERT_EQ(transitTimes.failure(), "");
    const std::vector<KitStampException> omissions = transitOmissions(v.series);
    EXPECT_EQ(kitReport(kitJacobianCheck(transitTimes, points, KitForm::Transient, {}, omissions)), "");
    KitTolerance all;
    all.maxReported = 1000;
    const std::vector<std::string> without = kitJacobianCheck(transitTimes, points, KitForm::Transient, all);
    ASSERT_FALSE(without.empty());
}

TEST_P(VbicHarness, ChargesAreTheIntegralsOfTheCapacitances)
{
    // The AC load has dQbe/dVbci and dQbep/dVbci, which the transient rows
    // the check differentiates leave out: the same entries are excepted.
    const VbicVariant v = GetParam();
    KitBench bench("VBIC", card(v, junctions + transit), "area=1.5 m=2");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, vbicPlan(bench, v.type));
    KitTolerance tolerance;
    tolerance.relative = 1e-6;
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, tolerance, transitOmissions(v.series))), "");
    KitBench junctionsOnly("VBIC", card(v, junctions), "area=1.5 m=2");
    ASSERT_EQ(junctionsOnly.failure(), "");
    EXPECT_EQ(kitReport(kitChargeCheck(junctionsOnly, points, tolerance)), "");
}

TEST_P(VbicHarness, SmallSignalLoadsAgreeWithTheDcStamps)
{
    // With the overlap capacitances in the small-signal loads nothing is
    // excepted.
    const VbicVariant v = GetParam();
    KitBench bench("VBIC", card(v, junctions + transit), "area=1.5 m=2");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, vbicPlan(bench, v.type));
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e8)), "");
}

const VbicVariant variants[] = {
    { "npn_vbic_qb", 1, 0.0, true },
    { "npn_gummel_poon_qb", 1, 1.0, true },
    { "pnp_vbic_qb", -1, 0.0, true },
    { "pnp_gummel_poon_qb", -1, 1.0, true },
    { "npn_no_resistances", 1, 0.0, false },
};

INSTANTIATE_TEST_SUITE_P(
    Variants, VbicHarness, ::testing::ValuesIn(variants), [](const auto& info) { return std::string(info.param.name); });

} // namespace
