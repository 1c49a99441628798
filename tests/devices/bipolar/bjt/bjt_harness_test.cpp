// The BJT through the device kit's harness: the DC and transient
// Jacobians, the charges against the AC capacitances, the small-signal
// loads against the DC one and the pole-zero load against the AC one, at
// bias points over forward active, saturation, reverse active and cut-off,
// for npn and pnp, vertical and lateral devices, with and without nkf,
// with and without series resistances.
//
// The card has every DC effect on (both Early voltages, both roll-off
// currents, both leakage diodes, the substrate diode, the three series
// resistances); rb = rbm keeps the base resistance constant, since the
// load leaves the bias dependence of gx out of its stamps. The transient
// card adds the junction capacitances, the transit times with their bias
// dependence and the excess phase.
#include "bjt_plan.h"

#include "devices/bipolar/bjt/bjt_defs.h"

#include <gtest/gtest.h>

namespace {

const std::string staticCard = "is=1e-16 bf=100 vaf=50 var=20 ikf=1e-3 ikr=1e-4 ise=1e-14 isc=1e-14 iss=1e-15";
const std::string resistances = " re=1 rc=10 rb=100 rbm=100";
const std::string charges = " cje=1p cjc=1p cjs=1p tf=0.1n xtf=1 vtf=2 itf=1e-3 tr=1n";

struct BjtVariant {
    const char* name;
    int type;
    int subs;
    bool nkf;
    bool series;
};

std::string card(const BjtVariant& v, const std::string& more)
{
    std::string text = std::string(v.type == 1 ? "npn " : "pnp ") + staticCard + " subs=" + std::to_string(v.subs);
    if (v.nkf)
        text += " nkf=0.6";
    if (v.series)
        text += resistances;
    return text + more;
}

// The node the substrate junction connects to.
std::string substCon(const BjtVariant& v)
{
    if (v.subs == -1)
        return v.series ? "x1#base" : "base";
    return v.series ? "x1#collector" : "collector";
}

class BjtHarness : public ::testing::TestWithParam<BjtVariant> { };

TEST_P(BjtHarness, DcAndTransientJacobiansMatchTheDifferences)
{
    const BjtVariant v = GetParam();
    KitBench dc("BJT", card(v, ""), "area=1.5 m=2");
    ASSERT_EQ(dc.failure(), "");
    ASSERT_EQ(dc.unknowns().size(), v.series ? 7u : 4u);
    const std::vector<KitBiasPoint> points = kitBiasPoints(dc, bjtPlan(dc, v.type, v.subs));
    EXPECT_EQ(kitReport(kitJacobianCheck(dc, points, KitForm::Dc)), "");
    // The transient form with the excess phase: its delayed current comes
    // from the held history and only its present part moves with vbe.
    KitBench tran("BJT", card(v, charges + " ptf=30"), "area=1.5 m=2");
    ASSERT_EQ(tran.failure(), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(tran, points, KitForm::Transient)), "");
}

TEST_P(BjtHarness, ChargesAreTheIntegralsOfTheCapacitances)
{
    // qbe in vbe and vbc (cqbe, cexbc), qbc, qbx (xcjc < 1 splits the
    // base-collector capacitance) and qsub against cqbc, cqbx and cqsub.
    // Without excess phase: the check takes the transient rows less the DC
    // rows as the charge currents, and the delay would move the collector
    // current between the two.
    const BjtVariant v = GetParam();
    KitBench bench("BJT", card(v, charges + " xcjc=0.6"), "area=1.5 m=2");
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, bjtPlan(bench, v.type, v.subs));
    KitTolerance tolerance;
    tolerance.relative = 1e-6;
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, tolerance)), "");
}

TEST_P(BjtHarness, SmallSignalLoadsAgreeWithTheDcStamps)
{
    const BjtVariant v = GetParam();
    const std::string sc = substCon(v);
    KitBench bench("BJT", card(v, charges + " xcjc=0.6"), "area=1.5 m=2");
    ASSERT_EQ(bench.failure(), "");
    // With the substrate reverse biased its diode conductance is gmin: no
    // entry needs leaving out.
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, bjtPlan(bench, v.type, v.subs));
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e8)), "");
    // Forward biased, the AC admittance leaves the diode conductance gdsub
    // out on purpose: its four entries are the only ones that differ.
    KitBiasPlan forward;
    forward.regions = { bjtRegion({ "substrate forward", 0.6, 0.75, -3.0, -1.0, 0.45, 0.6 }, v.type, v.subs) };
    forward = kitCollapsing(bench, forward,
        { { "collector", "x1#collector" }, { "base", "x1#base" }, { "emitter", "x1#emitter" } });
    const std::vector<KitStampException> gdsub { { "substrate", "substrate", "the AC load has no gdsub" },
        { "substrate", sc, "the AC load has no gdsub" }, { sc, "substrate", "the AC load has no gdsub" },
        { sc, sc, "the AC load has no gdsub" } };
    const std::vector<KitBiasPoint> substrate = kitBiasPoints(bench, forward);
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, substrate, 2 * M_PI * 1e8, {}, gdsub)), "");
    KitTolerance all;
    all.maxReported = 1000;
    const std::vector<std::string> without = kitSmallSignalCheck(bench, substrate, 2 * M_PI * 1e8, all);
    ASSERT_FALSE(without.empty());
    for (const std::string& line : without)
        EXPECT_NE(line.find("AC at low frequency"), std::string::npos) << line;
}

TEST_P(BjtHarness, PoleZeroLeavesTheExcessPhaseOut)
{
    // The AC load rotates gm + go by omega td; the pole-zero load does
    // not: the transconductance's entries differ, and only they.
    const BjtVariant v = GetParam();
    KitBench bench("BJT", card(v, charges + " ptf=30"), "");
    ASSERT_EQ(bench.failure(), "");
    const std::string cp = v.series ? "x1#collector" : "collector";
    const std::string bp = v.series ? "x1#base" : "base";
    const std::string ep = v.series ? "x1#emitter" : "emitter";
    const char* why = "the pole-zero load has no excess phase";
    const std::vector<KitStampException> phase { { cp, bp, why }, { cp, ep, why }, { ep, bp, why }, { ep, ep, why } };
    const std::vector<KitBiasPoint> points = kitBiasPoints(bench, bjtPlan(bench, v.type, v.subs, 4, 2));
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e9, {}, phase)), "");
    EXPECT_NE(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e9)), "");
}

const BjtVariant variants[] = {
    { "npn_vertical", 1, 1, false, true },
    { "npn_lateral", 1, -1, false, true },
    { "pnp_lateral", -1, -1, false, true },
    { "pnp_vertical", -1, 1, false, true },
    { "npn_vertical_nkf", 1, 1, true, true },
    { "pnp_lateral_nkf", -1, -1, true, true },
    { "npn_no_resistances", 1, 1, false, false },
    { "pnp_lateral_no_resistances", -1, -1, true, false },
};

INSTANTIATE_TEST_SUITE_P(
    Variants, BjtHarness, ::testing::ValuesIn(variants), [](const auto& info) { return std::string(info.param.name); });

// Three-terminal cards (the substrate on ground), the emitter on its own
// node or on ground, as circuits wire most transistors, without series
// resistances and with all three: the DC and transient Jacobians at
// forward-active and saturated bias, with and without a multiplier.
struct BjtGroundedCase {
    const char* name;
    int type;
    bool emitterGrounded;
    bool series;
    const char* instance;
};

TEST(BjtHarnessGrounded, JacobiansOfTheThreeTerminalLayouts)
{
    const BjtGroundedCase cases[] = {
        { "npn, emitter on its node", 1, false, false, "area=1.5 m=2" },
        { "npn, emitter on ground", 1, true, false, "area=1.5 m=2" },
        { "pnp, emitter on its node", -1, false, false, "" },
        { "pnp, emitter on ground", -1, true, false, "" },
        { "npn, emitter on ground, m = 1", 1, true, false, "area=1.5" },
        { "npn, series, emitter on its node", 1, false, true, "area=1.5 m=2" },
        { "npn, series, emitter on ground", 1, true, true, "area=1.5" },
        { "pnp, series, emitter on its node", -1, false, true, "" },
        { "pnp, series, emitter on ground", -1, true, true, "m=2" },
    };
    for (const BjtGroundedCase& c : cases) {
        const std::string model
            = std::string(c.type == 1 ? "npn " : "pnp ") + staticCard + " subs=1" + (c.series ? resistances : "");
        const std::vector<std::string> nodes { "collector", "base", c.emitterGrounded ? "0" : "emitter", "0" };
        KitBench dc("BJT", model, c.instance, 27.0, "x1", nodes);
        ASSERT_EQ(dc.failure(), "") << c.name;
        ASSERT_EQ(dc.unknowns().size(), (c.emitterGrounded ? 2u : 3u) + (c.series ? 3u : 0u)) << c.name;
        // The internal nodes a little off the terminals (the drops of the
        // series resistances), onto them without resistances.
        const double ep = c.emitterGrounded ? (c.series ? 0.01 : 0.0) : 0.2;
        const double drop = c.series ? 1.0 : 0.0;
        const std::string in = c.series ? "x1#" : "";
        KitBiasPlan plan;
        for (const BjtPlanRegion& r : { BjtPlanRegion { "forward active", 0.55, 0.8, -5.0, -0.5, 0.0, 0.0 },
                 BjtPlanRegion { "saturation", 0.6, 0.8, 0.45, 0.7, 0.0, 0.0 } }) {
            const int type = c.type;
            const bool grounded = c.emitterGrounded;
            plan.regions.push_back({ r.name, { { r.vbeLow, r.vbeHigh }, { r.vbcLow, r.vbcHigh } },
                [=](const std::vector<double>& a) {
                    const double bp = ep + a[0];
                    const double cp = bp - a[1];
                    std::map<std::string, double> x { { in + "base", type * bp }, { "base", type * (bp + 0.03 * drop) },
                        { in + "collector", type * cp }, { "collector", type * (cp + 0.02 * drop) } };
                    if (c.series)
                        x[in + "emitter"] = type * ep;
                    if (!grounded)
                        x["emitter"] = type * (ep - 0.01 * drop);
                    return x;
                } });
        }
        plan.gridPoints = 6;
        plan.randomPoints = 4;
        plan.seed = 29;
        const std::vector<KitBiasPoint> points = kitBiasPoints(dc, plan);
        EXPECT_EQ(kitReport(kitJacobianCheck(dc, points, KitForm::Dc)), "") << c.name;
        KitBench tran("BJT", model + charges + " ptf=30", c.instance, 27.0, "x1", nodes);
        ASSERT_EQ(tran.failure(), "") << c.name;
        EXPECT_EQ(kitReport(kitJacobianCheck(tran, points, KitForm::Transient)), "") << c.name;
    }
}

} // namespace
