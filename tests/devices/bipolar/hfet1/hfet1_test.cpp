// The HFET1 kind's Wright omega function and gate diodes, its defaults by
// channel type and its asks, on a lone instance of the harness's bench.
#include "kit_bench.h"

#include "circuit/util/errors.h"
#include "devices/bipolar/hfet1/hfet1_defs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double askModel(const KitBench& bench, int id)
{
    ParamValue value {};
    EXPECT_EQ(HFETAmodelAsk(bench.circuit(), bench.model(), id, &value), ERR_OK) << id;
    return value.rValue;
}

TEST(Hfet1Gate, WrightOmegaSolvesItsEquation)
{
    // w + ln w = x. Above -2.303 the start w0 = x + 2.221 e^(-(x + 2.303) /
    // 6.804) - ln(f + sqrt(f^2 + 0.70980625)), f = (x + 2.303) / 2, takes
    // one third-order correction: at x = 1, w0 = 1.1124 and r = -0.2189
    // leave w = 0.99994, so w + ln w = 1 - 1.13e-4 (the series diodes'
    // Newton step that follows takes the rest). Below, w = e^x (1 - e^x)
    // and the correction: at x = -10, w = e^(-10 - w) = e^-10 (1 - 4.54e-5).
    const double w1 = HFETAwrightOmega(1.0);
    EXPECT_NEAR(w1, 1.0, 1e-4);
    EXPECT_NEAR(w1 + std::log(w1), 1.0, 2e-4);
    const double w10 = HFETAwrightOmega(-10.0);
    EXPECT_NEAR(w10, std::exp(-10.0), 1e-6);
    EXPECT_NEAR(w10 + std::log(w10), -10.0, 1e-9);
    for (double x : { -2.0, 0.0, 3.0, 20.0 }) {
        const double w = HFETAwrightOmega(x);
        EXPECT_NEAR(w + std::log(w), x, 2e-4 * (1.0 + std::fabs(x))) << x;
    }
}

TEST(Hfet1Gate, SeriesDiodesReduceToTheirLimits)
{
    const double vt = 0.0258642;
    double i = 0.0, g = 0.0;
    // Deep reverse bias (v <= -10 m1 vt): gmin v - is1.
    HFETAgateDiode(1e-12, vt, -0.5, 90.0, 1e-11, 1e-5, 1.32, 6.9, &i, &g);
    EXPECT_DOUBLE_EQ(i, 1e-12 * -0.5 - 1e-11);
    EXPECT_EQ(g, 1e-12);
    // Without R and with a huge second diode the first alone: at 0.3 V,
    // is1 (e^(0.3 / (1.32 vt)) - 1) = 1e-11 * 6602.6 = 6.6026e-8 A.
    HFETAgateDiode(1e-12, vt, 0.3, 0.0, 1e-11, 1e3, 1.32, 6.9, &i, &g);
    EXPECT_NEAR(i / (1e-11 * (std::exp(0.3 / (1.32 * vt)) - 1.0)), 1.0, 1e-3);
    // The current never goes below -0.99999 is1.
    HFETAgateDiode(1e-12, vt, -0.3, 90.0, 1e-11, 1e-5, 1.32, 6.9, &i, &g);
    EXPECT_GE(i, -1e-11);
}

TEST(Hfet1Params, DefaultsFollowTheChannelTypeAndVtoStays)
{
    for (const auto& [card, vto, eta] : { std::tuple { "nhfet", 0.15, 1.28 }, std::tuple { "phfet", -0.15, 1.4 } }) {
        KitBench bench("HFET1", card, "");
        ASSERT_EQ(bench.failure(), "");
        EXPECT_EQ(askModel(bench, HFETA_MOD_VTO), vto) << card;
        EXPECT_EQ(askModel(bench, HFETA_MOD_ETA), eta) << card;
        // vt2 follows the type-signed vto: +0.15 for both.
        EXPECT_DOUBLE_EQ(askModel(bench, HFETA_MOD_VT2), 0.15) << card;
        // Two more set-ups and temperature passes leave vto as it was.
        for (int run = 0; run < 2; run++) {
            int states = 0;
            ASSERT_EQ(HFETAprepare(bench.circuit()->matrix, bench.model(), bench.circuit(), &states), ERR_OK);
            ASSERT_EQ(HFETAtemp(bench.model(), bench.circuit()), ERR_OK);
        }
        EXPECT_EQ(askModel(bench, HFETA_MOD_VTO), vto) << card;
        EXPECT_DOUBLE_EQ(askModel(bench, HFETA_MOD_VT2), 0.15) << card;
    }
}

TEST(Hfet1Params, UnitsAsksAndRefusals)
{
    KitBench bench("HFET1", "nhfet phib=0.8 tf=27 rd=50", "w=1e-5 m=4 temp=50");
    ASSERT_EQ(bench.failure(), "");
    EXPECT_DOUBLE_EQ(askModel(bench, HFETA_MOD_PHIB), 0.8 * 1.6021918e-19);
    EXPECT_DOUBLE_EQ(askModel(bench, HFETA_MOD_TF), 300.15);
    // By id only: 1 / 50, and 0 without rs.
    EXPECT_DOUBLE_EQ(askModel(bench, HFETA_MOD_DRAINCONDUCT), 0.02);
    EXPECT_EQ(askModel(bench, HFETA_MOD_SOURCECONDUCT), 0.0);
    ParamValue v {};
    ASSERT_EQ(HFETAask(bench.circuit(), bench.instance(), HFETA_WIDTH, &v, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 4e-5);
    ASSERT_EQ(HFETAask(bench.circuit(), bench.instance(), HFETA_TEMP, &v, nullptr), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 50.0);
    bench.circuit()->currentAnalysis |= RUNNING_AC;
    EXPECT_EQ(HFETAask(bench.circuit(), bench.instance(), HFETA_CS, &v, nullptr), ERR_ASK_CURRENT);
    ASSERT_NE(pendingErrorMessage, nullptr);
    EXPECT_STREQ(pendingErrorMessage, "Current and power not available in ac analysis");
    EXPECT_STREQ(pendingErrorRoutine, "HFETAask");
    mem_release(inp_error_text(ERR_ASK_CURRENT));
    bench.circuit()->currentAnalysis = 0;
}

} // namespace
