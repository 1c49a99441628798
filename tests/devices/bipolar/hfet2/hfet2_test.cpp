// The HFET2 kind's set and ask operations, its defaults by channel type,
// its series conductances, and the multiplier of its pole-zero stamps, on
// a lone instance of the harness's bench.
#include "kit_bench.h"

#include "circuit/util/errors.h"
#include "devices/bipolar/hfet2/hfet2_defs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Hfet2Model* hfet2Model(const KitBench& bench)
{
    return reinterpret_cast<const Hfet2Model*>(bench.model());
}

double ask(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(HFET2ask(bench.circuit(), bench.instance(), id, &value, nullptr), ERR_OK) << id;
    return value.rValue;
}

double askModel(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(HFET2modelAsk(bench.circuit(), bench.model(), id, &value), ERR_OK) << id;
    return value.rValue;
}

TEST(Hfet2Params, DefaultsFollowTheChannelType)
{
    struct Case {
        const char* card;
        double vto, eta, mu, vs;
        const char* type;
    };
    // Columns: card, vto, eta, mu, vs and the type asked.
    for (const Case& c : { Case { "nhfet", 0.15, 1.28, 0.4, 1.5e5, "nhfet" },
             Case { "phfet", -0.15, 1.4, 0.03, 8e4, "phfet" }, Case { "", 0.15, 1.28, 0.4, 1.5e5, "nhfet" } }) {
        KitBench bench("HFET2", c.card, "");
        ASSERT_EQ(bench.failure(), "");
        EXPECT_EQ(askModel(bench, HFET2_MOD_VTO), c.vto) << c.card;
        EXPECT_EQ(askModel(bench, HFET2_MOD_ETA), c.eta) << c.card;
        EXPECT_EQ(askModel(bench, HFET2_MOD_MU), c.mu) << c.card;
        EXPECT_EQ(askModel(bench, HFET2_MOD_VS), c.vs) << c.card;
        // vt1 = q nmax di / epsi + vto and vt2 = vto, vto not signed by the
        // type: 1.6021918e-19 * 2e16 * 4e-8 / 1.0841057992e-10 = 1.18233 V.
        EXPECT_NEAR(askModel(bench, HFET2_MOD_VT1), 1.6021918e-19 * 2e16 * 4e-8 / 1.0841057992e-10 + c.vto, 1e-12);
        EXPECT_EQ(askModel(bench, HFET2_MOD_VT2), c.vto) << c.card;
        ParamValue type {};
        ASSERT_EQ(HFET2modelAsk(bench.circuit(), bench.model(), HFET2_MOD_TYPE, &type), ERR_OK);
        EXPECT_STREQ(type.sValue, c.type);
        // The stored threshold survives more temperature passes; the
        // instance's is signed by the type.
        ASSERT_EQ(HFET2temp(bench.model(), bench.circuit()), ERR_OK);
        EXPECT_EQ(askModel(bench, HFET2_MOD_VTO), c.vto) << c.card;
        EXPECT_EQ(reinterpret_cast<const Hfet2Instance*>(bench.instance())->tVto,
            hfet2Model(bench)->channelType * c.vto);
    }
}

TEST(Hfet2Params, FlagsAsksAndConductances)
{
    KitBench bench("HFET2", "nhfet rd=50 vt2=0.3", "w=1e-5 m=4 temp=50 dtemp=3");
    ASSERT_EQ(bench.failure(), "");
    // A given vt2 is kept; a zero phfet changes nothing.
    EXPECT_EQ(askModel(bench, HFET2_MOD_VT2), 0.3);
    ParamValue flag {};
    ASSERT_EQ(HFET2setModelParam(HFET2_MOD_PHFET, &flag, bench.model()), ERR_OK);
    EXPECT_EQ(hfet2Model(bench)->channelType, 1);
    ParamValue none {};
    EXPECT_EQ(HFET2modelAsk(bench.circuit(), bench.model(), HFET2_MOD_NHFET, &none), ERR_NO_PARAM);
    // The series conductances by id: 1 / 50 and 0 without rs.
    EXPECT_DOUBLE_EQ(askModel(bench, HFET2_MOD_DRAINCONDUCT), 0.02);
    EXPECT_EQ(askModel(bench, HFET2_MOD_SOURCECONDUCT), 0.0);
    // w times m, the temperature in Celsius (a given one is used as it is).
    EXPECT_DOUBLE_EQ(ask(bench, HFET2_WIDTH), 4e-5);
    EXPECT_DOUBLE_EQ(ask(bench, HFET2_TEMP), 50.0);
    EXPECT_DOUBLE_EQ(ask(bench, HFET2_DTEMP), 3.0);
    EXPECT_DOUBLE_EQ(ask(bench, HFET2_MULT), 4.0);
}

TEST(Hfet2Params, CurrentAndPowerAreRefusedDuringAc)
{
    KitBench bench("HFET2", "", "");
    ASSERT_EQ(bench.failure(), "");
    bench.circuit()->currentAnalysis |= RUNNING_AC;
    for (const auto& [id, code] : { std::pair { HFET2_CS, ERR_ASK_CURRENT }, std::pair { HFET2_POWER, ERR_ASK_POWER } }) {
        ParamValue value {};
        EXPECT_EQ(HFET2ask(bench.circuit(), bench.instance(), id, &value, nullptr), code);
        ASSERT_NE(pendingErrorMessage, nullptr);
        EXPECT_STREQ(pendingErrorMessage, "Current and power not available in ac analysis");
        EXPECT_STREQ(pendingErrorRoutine, "HFET2ask");
        mem_release(inp_error_text(code));
    }
    bench.circuit()->currentAnalysis = 0;
}

TEST(Hfet2Load, WithoutDiodesTheGateHasNoConductance)
{
    // js = ggr = 0 and no gmin: the gate draws nothing at DC.
    KitBench bench("HFET2", "nhfet", "");
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, { 1.0, 0.6, 0.0 }));
    const double* s = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
    EXPECT_EQ(s[FET_STATE_GGS], 0.0);
    EXPECT_EQ(s[FET_STATE_GGD], 0.0);
    EXPECT_EQ(s[FET_STATE_IG], 0.0);
    EXPECT_GT(s[FET_STATE_ID], 1e-3);
}

TEST(Hfet2Load, TheMultiplierScalesThePoleZeroStamps)
{
    // The same bias with m = 1 and m = 2: every pole-zero stamp doubles.
    KitComplexMatrix stamps[2];
    for (int m = 1; m <= 2; m++) {
        KitBench bench("HFET2", "nhfet ggr=40 js=1e-3 rd=2 rs=2", m == 1 ? "" : "m=2");
        ASSERT_EQ(bench.failure(), "");
        std::vector<double> x(bench.unknowns().size(), 0.0);
        x[bench.unknownIndex("Drain")] = 1.0;
        x[bench.unknownIndex("x1#drain")] = 0.99;
        x[bench.unknownIndex("Gate")] = 0.5;
        x[bench.unknownIndex("x1#source")] = 0.01;
        ASSERT_TRUE(bench.settle(modeDcOp | initFloating, x));
        ASSERT_EQ(bench.load(modeSmallSignal | initSmallSignal), ERR_OK);
        ASSERT_EQ(bench.loadPz({ -1e8, 2e9 }), ERR_OK);
        stamps[m - 1] = bench.complexStamps();
    }
    ASSERT_EQ(stamps[0].size(), stamps[1].size());
    int nonZero = 0;
    for (size_t i = 0; i < stamps[0].size(); i++) {
        for (size_t j = 0; j < stamps[0].size(); j++) {
            EXPECT_NEAR(std::abs(stamps[1][i][j] - 2.0 * stamps[0][i][j]), 0.0, 1e-12 * std::abs(stamps[1][i][j]))
                << i << "," << j;
            nonZero += stamps[0][i][j] != 0.0;
        }
    }
    EXPECT_GT(nonZero, 10);
}

} // namespace
