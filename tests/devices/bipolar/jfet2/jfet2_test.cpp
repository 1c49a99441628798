// The level-2 JFET's sets and asks, its setup defaults, the derivatives of
// its gate charge, the split of that charge over a transient step, and the
// AC dispersion's low-frequency limit, on a lone instance of the harness's
// bench.
#include "kit_bench.h"

#include "circuit/util/errors.h"
#include "devices/bipolar/jfet2/jfet2_defs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Jfet2Instance* jfet2(const KitBench& bench)
{
    return reinterpret_cast<const Jfet2Instance*>(bench.instance());
}

const Jfet2Model* model(const KitBench& bench)
{
    return reinterpret_cast<const Jfet2Model*>(bench.model());
}

double ask(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(JFET2ask(bench.circuit(), bench.instance(), id, &value, nullptr), ERR_OK) << id;
    return value.rValue;
}

double askModel(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(JFET2modelAsk(bench.circuit(), bench.model(), id, &value), ERR_OK) << id;
    return value.rValue;
}

TEST(Jfet2Params, ModelDefaultsAndAliases)
{
    {
        // hfgam follows lfgam, given or not; vbi and vt0 set pb and vto.
        KitBench bench("JFET2", "lfgam=0.3 vbi=0.8 vt0=-1.5", "");
        ASSERT_EQ(bench.failure(), "");
        EXPECT_EQ(askModel(bench, JFET2_MOD_HFGAM), 0.3);
        EXPECT_EQ(askModel(bench, JFET2_MOD_PB), 0.8);
        EXPECT_EQ(askModel(bench, JFET2_MOD_VTO), -1.5);
        EXPECT_TRUE(DEVgiven(model(bench)->given, JFET2_PB_GIVEN));
        EXPECT_FALSE(DEVgiven(model(bench)->given, JFET2_HFGAM_GIVEN));
        // The temperature terms at 27 degrees: pb(T) = pb, w = pb - vto =
        // 2.3, xi w = 2300, (2300 / 1001)^2 / 4, sqrt(1 + z) / 2.
        EXPECT_NEAR(jfet2(bench)->xiPotential, 2300.0, 1e-9);
        EXPECT_NEAR(jfet2(bench)->chargeSmoothing, 0.25 * std::pow(2300.0 / 1001.0, 2), 1e-12);
        EXPECT_NEAR(model(bench)->saturationShape, 0.5 * std::sqrt(2.0), 1e-15);
        EXPECT_EQ(jfet2(bench)->powerLawScale, 1.0);
    }
    KitBench bench("JFET2", "lfgam=0.3 hfgam=0.1 fc=0.99", "");
    ASSERT_EQ(bench.failure(), "");
    EXPECT_EQ(askModel(bench, JFET2_MOD_HFGAM), 0.1);
    // The depletion coefficient is limited as the JFET's.
    EXPECT_EQ(askModel(bench, JFET2_MOD_FC), 0.95);
    // Neither flag: n-channel; asking a flag gives 7 though it is askable.
    ParamValue type {};
    ASSERT_EQ(JFET2modelAsk(bench.circuit(), bench.model(), JFET2_MOD_TYPE, &type), ERR_OK);
    EXPECT_STREQ(type.sValue, "njf");
    EXPECT_EQ(JFET2modelAsk(bench.circuit(), bench.model(), JFET2_MOD_NJF, &type), ERR_NO_PARAM);
}

TEST(Jfet2Params, InstanceAsks)
{
    KitBench bench("JFET2", "", "area=2 m=3 dtemp=5");
    ASSERT_EQ(bench.failure(), "");
    // dtemp without temp: 5 K above the circuit's 300.15 K.
    EXPECT_DOUBLE_EQ(jfet2(bench)->temp, 305.15);
    EXPECT_EQ(ask(bench, JFET2_DTEMP), 5.0);
    EXPECT_EQ(ask(bench, JFET2_AREA), 6.0);
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, { 5.0, 0.0, 0.0 }));
    const double* s = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
    // Currents times m; the filtered states as they are: at a DC point the
    // power slot holds vds times the channel current (the drain slot plus
    // the gate-drain current) of one device of area 2, the trap the
    // gate-drain voltage.
    EXPECT_EQ(ask(bench, JFET2_CD), 3.0 * s[FET_STATE_ID]);
    EXPECT_NEAR(ask(bench, JFET2_PAVE), 5.0 * (s[FET_STATE_ID] + s[FET_STATE_IGD]), 1e-15);
    EXPECT_EQ(ask(bench, JFET2_VTRAP), -5.0);
    EXPECT_NEAR(ask(bench, JFET2_CS), -3.0 * (s[FET_STATE_ID] + s[FET_STATE_IG]), 1e-18);
    // ic: one value sets ic-vds alone; three are refused.
    double values[3] = { 1.5, -0.5, 2.0 };
    ParamValue v {};
    v.v.vec.rVec = values;
    v.v.numValue = 1;
    ASSERT_EQ(JFET2setParam(JFET2_IC, &v, bench.instance(), nullptr), ERR_OK);
    EXPECT_TRUE(DEVgiven(jfet2(bench)->given, JFET2_ICVDS_GIVEN));
    EXPECT_FALSE(DEVgiven(jfet2(bench)->given, JFET2_ICVGS_GIVEN));
    v.v.numValue = 3;
    EXPECT_EQ(JFET2setParam(JFET2_IC, &v, bench.instance(), nullptr), ERR_NO_PARAM);
    ParamValue asked {};
    EXPECT_EQ(JFET2ask(bench.circuit(), bench.instance(), JFET2_IC, &asked, nullptr), ERR_NO_PARAM);
}

TEST(Jfet2Params, CurrentAndPowerAreRefusedDuringAc)
{
    KitBench bench("JFET2", "", "");
    ASSERT_EQ(bench.failure(), "");
    bench.circuit()->currentAnalysis |= RUNNING_AC;
    for (const auto& [id, code] : { std::pair { JFET2_CS, ERR_ASK_CURRENT }, std::pair { JFET2_POWER, ERR_ASK_POWER } }) {
        ParamValue value {};
        EXPECT_EQ(JFET2ask(bench.circuit(), bench.instance(), id, &value, nullptr), code);
        ASSERT_NE(pendingErrorMessage, nullptr);
        EXPECT_STREQ(pendingErrorMessage, "Current and power not available for ac analysis");
        EXPECT_STREQ(pendingErrorRoutine, "JFET2ask");
        mem_release(inp_error_text(code));
    }
    bench.circuit()->currentAnalysis = 0;
}

TEST(Jfet2Setup, NineteenSlotsAndInternalNodes)
{
    KitBench bench("JFET2", "rd=10 rs=10", "");
    ASSERT_EQ(bench.failure(), "");
    const Jfet2Instance* here = jfet2(bench);
    EXPECT_LT(here->fet.sourcePrimeNode, here->fet.drainPrimeNode);
    int states = 0;
    ASSERT_EQ(JFET2prepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
    EXPECT_EQ(states, 19);
    ASSERT_EQ(JFET2descriptor.unprepare(bench.model(), bench.circuit()), ERR_OK);
    EXPECT_EQ(here->fet.drainPrimeNode, 0);
    EXPECT_EQ(here->fet.sourcePrimeNode, 0);
}

// The gate charge's derivatives against central differences of its
// charge, below and above the depletion corner (fc pb = 0.5 V) and in
// both orders of the gate voltages.
TEST(Jfet2Charge, DerivativesAreThoseOfTheCharge)
{
    struct Point {
        double vA, vB;
    };
    // Columns: the two gate voltages.
    const Point points[] = { { -1.0, -3.0 }, { -3.0, -1.0 }, { 0.2, -0.5 }, { 0.45, 0.4 }, { 0.7, -1.0 },
        { -1.0, 0.8 }, { -2.5, -2.4 }, { 0.55, 0.55 } };
    for (double acgam : { 0.0, 0.2 }) {
        for (double xc : { 0.0, 0.3 }) {
            for (const Point& p : points) {
                auto q = [&](double a, double b) {
                    return JFET2gateCharge(a, b, acgam, 1.0, 0.25 * std::pow(3000.0 / 1001.0, 2), -2.0, 0.5, xc,
                        2e-12, 1e-12);
                };
                const double h = 1e-6;
                const FetGateCharge at = q(p.vA, p.vB);
                const double dA = (q(p.vA + h, p.vB).q - q(p.vA - h, p.vB).q) / (2.0 * h);
                const double dB = (q(p.vA, p.vB + h).q - q(p.vA, p.vB - h).q) / (2.0 * h);
                EXPECT_NEAR(at.dqs, dA, 1e-6 * std::fabs(dA) + 1e-22) << p.vA << " " << p.vB << " " << acgam;
                EXPECT_NEAR(at.dqd, dB, 1e-6 * std::fabs(dB) + 1e-22) << p.vA << " " << p.vB << " " << acgam;
            }
        }
    }
}

TEST(Jfet2Charge, TheSplitFollowsTheChargeOverAStep)
{
    // From a transient point at (vgs1, vgd1) to (vgs, vgd): the two split
    // charges together move by q(vgs, vgd) - q(vgs1, vgd1).
    KitBench bench("JFET2", "cgs=2p cgd=1p", "");
    ASSERT_EQ(bench.failure(), "");
    bench.holdHistory(1e-9);
    double* s1 = bench.circuit()->stateVectors[1] + bench.instance()->stateBase;
    s1[FET_STATE_VGS] = -0.5;
    s1[FET_STATE_VGD] = -2.0;
    s1[FET_STATE_QGS] = 1e-12;
    s1[FET_STATE_QGD] = 3e-12;
    bench.circuit()->mode = modeTransient;
    const Jfet2Model* m = model(bench);
    const Jfet2Instance* here = jfet2(bench);
    const FetCharges split = JFET2charges(m, here, bench.circuit(), -0.3, -2.5);
    auto q = [&](double a, double b) {
        return JFET2gateCharge(a, b, m->acgam, here->gatePotentialT, here->chargeSmoothing, m->vto,
            here->depletionCorner, m->xc, 2e-12, 1e-12);
    };
    EXPECT_NEAR(split.qgs + split.qgd - 4e-12, q(-0.3, -2.5).q - q(-0.5, -2.0).q, 1e-24);
    // The capacitances: the means of dq/dvgs along vgs at both vgd, and of
    // dq/dvgd along vgd at both vgs.
    EXPECT_NEAR(split.capgs, 0.5 * (q(-0.3, -2.5).dqs + q(-0.3, -2.0).dqs), 1e-24);
    EXPECT_NEAR(split.capgd, 0.5 * (q(-0.3, -2.5).dqd + q(-0.5, -2.5).dqd), 1e-24);
    // Outside a transient both charge slots of both vectors start from q.
    bench.circuit()->mode = modeDcOp;
    const FetCharges once = JFET2charges(m, here, bench.circuit(), -0.3, -2.5);
    EXPECT_EQ(once.qgs, q(-0.3, -2.5).q);
    EXPECT_EQ(s1[FET_STATE_QGS], once.qgs);
    EXPECT_EQ(s1[FET_STATE_QGD], once.qgs);
}

TEST(Jfet2Dispersion, LowFrequencyLimitIsTheLoadsConductances)
{
    KitBench bench("JFET2", "delta=0.2 lfgam=0.1 lfg1=0.05 lfg2=0.02 hfgam=0.05 hfeta=0.1 taud=1u taug=1u", "");
    ASSERT_EQ(bench.failure(), "");
    // At omega = 0: m1 - (m1 - 1) = 1 and A = 0, so gm and gds come back.
    double gm = 2e-4;
    double gds = 1e-5;
    double xgm = 1.0;
    double xgds = 1.0;
    JFET2acDispersion(model(bench), &gm, &gds, jfet2(bench), &xgm, &xgds, -0.5, -3.0, 2e-4, 0.0);
    EXPECT_NEAR(gm, 2e-4, 1e-18);
    EXPECT_NEAR(gds, 1e-5, 1e-18);
    EXPECT_EQ(xgm, 0.0);
    EXPECT_EQ(xgds, 0.0);
    // Without feedback and heating nothing changes at any frequency.
    KitBench plain("JFET2", "taud=1u taug=1u", "");
    ASSERT_EQ(plain.failure(), "");
    gm = 2e-4;
    gds = 1e-5;
    JFET2acDispersion(model(plain), &gm, &gds, jfet2(plain), &xgm, &xgds, -0.5, -3.0, 2e-4, 1e7);
    EXPECT_NEAR(gm, 2e-4, 1e-18);
    EXPECT_NEAR(gds, 1e-5, 1e-18);
    EXPECT_EQ(xgm, 0.0);
    EXPECT_EQ(xgds, 0.0);
}

TEST(Jfet2Load, SmallSignalInitialisationStoresCapacitances)
{
    KitBench bench("JFET2", "cds=3p", "area=2");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, { 3.0, 0.0, 0.0 }));
    ASSERT_EQ(bench.load(modeSmallSignal | initSmallSignal), ERR_OK);
    const double* s = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
    // cds area in the drain-source charge slot, and nothing stamped.
    EXPECT_EQ(s[FET_STATE_QDS], 6e-12);
    for (const auto& row : bench.stamps()) {
        for (double entry : row)
            EXPECT_EQ(entry, 0.0);
    }
}

} // namespace
