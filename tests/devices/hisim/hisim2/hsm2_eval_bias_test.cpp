// The first stages of the HiSIM2 evaluation against values worked out by
// hand: the entry check, the device temperature, the bulk-bias limiting,
// the resistance mode, the reuse level, the start of the internal biases,
// the symmetric offset, the drain factor, and the correction step of the
// bias loop with its end test.
#include "devices/hisim/hisim2/hsm2_eval_bias.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Hsm2EvalBias, EntryCheckAndDeviceTemperature)
{
    EXPECT_TRUE(HSM2biasesFinite(1.0, 1.0, -0.5, -1.5, -0.5));
    // Any one bias that is not finite, the junction ones included.
    EXPECT_FALSE(HSM2biasesFinite(0.0, 0.0, 0.0, inf, 0.0));
    EXPECT_FALSE(HSM2biasesFinite(nan, 0.0, 0.0, 0.0, 0.0));
    EXPECT_FALSE(HSM2biasesFinite(0.0, 0.0, 0.0, 0.0, -inf));
    EXPECT_DOUBLE_EQ(HSM2deviceTemperature(300.15, true, 10.0), 310.15);
    EXPECT_DOUBLE_EQ(HSM2deviceTemperature(300.15, false, 10.0), 300.15);
}

// Columns: Vbs, Pb2 (= Pb20 = Pb2c), vzadd0, then Vbsc, its slope, the
// clamp state, by hand. With Pb2 1 and vzadd0 0.01: Vbs_max = min(0.8,
// 0.99) = 0.8, Vbs_bnd = 0.4; at 0.6, x = 0.5, u = 1/1.9375:
// Vbsc = 0.4 + 0.4 (1 - u) = 0.5935483871, slope u^2 3.25 = 0.8657648283.
// With Pb2 0.7: Vbs_max 0.69, Vbs_bnd 0.345; at 0.5175, x = 0.5 again.
TEST(Hsm2EvalBias, BulkBiasLimiting)
{
    const struct {
        double vbs, pb2, vzadd0, vbsc, slope;
        int clamp;
    } cases[] = {
        { 0.6, 1.0, 0.01, 0.5935483871, 0.8657648283, 1 },
        { 0.5175, 0.7, 0.01, 0.345 + 0.345 * (1.0 - 1.0 / 1.9375), 0.8657648283, 1 },
        { 0.4, 1.0, 0.01, 0.4, 1.0, 0 },
        { -11.0, 1.0, 0.01, -10.5, 0.0, -1 },
        { -10.5, 1.0, 0.01, -10.5, 1.0, 0 },
        { -2.0, 1.0, 0.01, -2.0, 1.0, 0 },
    };
    for (const auto& c : cases) {
        const HSM2bulkBias b = HSM2bulkBiasLimit(c.vbs, c.pb2, c.pb2, c.pb2, c.vzadd0);
        EXPECT_NEAR(b.vbsc, c.vbsc, 1e-9) << c.vbs;
        EXPECT_NEAR(b.dvbs, c.slope, 1e-9) << c.vbs;
        EXPECT_EQ(b.clamp, c.clamp) << c.vbs;
    }
    // A large forward bias stays below Vbs_max; the least of the three
    // potentials sets it.
    EXPECT_LT(HSM2bulkBiasLimit(50.0, 1.0, 1.0, 1.0, 0.01).vbsc, 0.8);
    EXPECT_GT(HSM2bulkBiasLimit(50.0, 1.0, 1.0, 1.0, 0.01).vbsc, 0.79);
    EXPECT_LT(HSM2bulkBiasLimit(50.0, 1.0, 1.0, 0.5, 0.01).vbsc, 0.49);
}

// Columns: Rs, Rd, corsrd, the device mode, then the resistance mode and
// the effective source and drain resistances.
TEST(Hsm2EvalBias, ResistanceMode)
{
    const struct {
        double rs, rd;
        int corsrd, deviceMode, mode;
        double source, drain;
    } cases[] = {
        { 0.0, 0.0, 1, 1, 0, 0.0, 0.0 },    // no resistance: mode 0 whatever corsrd
        { 10.0, 0.0, 1, 1, 1, 10.0, 0.0 },
        { 0.0, 20.0, 2, 1, 2, 0.0, 20.0 },  // Rd alone suffices
        { 10.0, 20.0, 3, 1, 0, 10.0, 20.0 },
        { 10.0, 20.0, -1, 1, 0, 10.0, 20.0 },
        { 10.0, 20.0, 1, -1, 1, 20.0, 10.0 }, // reverse: the sides exchange
    };
    for (const auto& c : cases) {
        const HSM2resistance r = HSM2resistanceMode(c.rs, c.rd, c.corsrd, c.deviceMode);
        EXPECT_EQ(r.mode, c.mode) << c.rs << " " << c.rd << " " << c.corsrd;
        EXPECT_EQ(r.source, c.source);
        EXPECT_EQ(r.drain, c.drain);
    }
}

TEST(Hsm2EvalBias, ReuseLevel)
{
    const HSM2reuseInputs base { 2, 1, 1, 1, 1, { 0.05, 0.03, 0.02 }, { 0.01, 0.0, 0.0 } };
    EXPECT_EQ(HSM2reuseLevel(base), 2);
    const struct {
        const char* what;
        void (*change)(HSM2reuseInputs&);
        int level;
    } cases[] = {
        { "no evaluation yet", [](HSM2reuseInputs& in) { in.called = 0; }, 0 },
        { "one evaluation: no second order", [](HSM2reuseInputs& in) { in.called = 1; }, 1 },
        { "copprv 0", [](HSM2reuseInputs& in) { in.copprv = 0; }, 0 },
        { "steps sum above 0.101", [](HSM2reuseInputs& in) { in.step[2] = -0.022; }, 0 },
        { "the mode changed", [](HSM2reuseInputs& in) { in.mode = -1; }, 0 },
        { "the mode changed one call earlier", [](HSM2reuseInputs& in) { in.modePrv2 = -1; }, 1 },
        { "no earlier step", [](HSM2reuseInputs& in) { in.stepPrv[0] = 0.0; }, 1 },
        { "earlier steps above 0.101", [](HSM2reuseInputs& in) { in.stepPrv[1] = 0.2; }, 1 },
    };
    for (const auto& c : cases) {
        HSM2reuseInputs in = base;
        c.change(in);
        EXPECT_EQ(HSM2reuseLevel(in), c.level) << c.what;
    }
}

// Rs = Rd = 100, the last current 1e-4 with slopes g_b -1e-5 (raised to
// 0), g_d 1e-4, g_g 2e-4, steps 0.05, 0.01, 0.02 (Vbs, Vds, Vgs):
//   reduced steps 0, 0.01 (1 - 1/1.02) = 1.9607843e-4, 0.02 (1 - 1/1.02) = 3.9215686e-4;
//   Ids_i = 1e-4 + 1e-4 1.9607843e-4 + 2e-4 3.9215686e-4 = 1.00098039e-4;
//   Vds_i = 1 - 200 Ids_i = 0.979980392, Vgs_i = 1 - 100 Ids_i, Vbsc_i = -100 Ids_i.
TEST(Hsm2EvalBias, InternalStartOfResistanceModeOne)
{
    double slopes[3] = { -1e-5, 1e-4, 2e-4 };
    double steps[3] = { 0.05, 0.01, 0.02 };
    HSM2internalBiases b = HSM2internalStart(1.0, 1.0, 0.0, 100.0, 100.0, true, 1e-4, slopes, steps);
    EXPECT_EQ(slopes[0], 0.0);
    EXPECT_EQ(steps[0], 0.0);
    EXPECT_NEAR(steps[1], 1.96078431e-4, 1e-12);
    EXPECT_NEAR(steps[2], 3.92156863e-4, 1e-12);
    EXPECT_NEAR(b.idsEstimate, 1.00098039e-4, 1e-12);
    EXPECT_NEAR(b.vds, 0.979980392, 1e-9);
    EXPECT_NEAR(b.vgs, 1.0 - 100.0 * 1.00098039e-4, 1e-9);
    EXPECT_NEAR(b.vbsc, -100.0 * 1.00098039e-4, 1e-9);
    // The estimate stays within 10 % of the last current, either way.
    for (double step : { 0.5, -0.5 }) {
        double g[3] = { 0.0, 1.0, 0.0 };
        double s[3] = { 0.0, step, 0.0 };
        b = HSM2internalStart(1.0, 1.0, 0.0, 100.0, 100.0, true, 1e-4, g, s);
        EXPECT_NEAR(b.idsEstimate, step > 0 ? 1.1e-4 : 0.9e-4, 1e-15) << step;
    }
    // Without the estimate the internal biases are the external ones.
    double g[3] = { 1e-4, 1e-4, 1e-4 };
    double s[3] = { 0.01, 0.01, 0.01 };
    b = HSM2internalStart(1.0, 0.7, -0.5, 100.0, 100.0, false, 1e-4, g, s);
    EXPECT_EQ(b.idsEstimate, 0.0);
    EXPECT_EQ(b.vds, 1.0);
    EXPECT_EQ(b.vgs, 0.7);
    EXPECT_EQ(b.vbsc, -0.5);
    // A drop larger than Vds leaves the internal Vds at 0, not reversed:
    // 0.01 - 1e-4 200 = -0.01.
    double g2[3] = { 0.0, 0.0, 0.0 };
    double s2[3] = { 0.0, 0.0, 0.0 };
    b = HSM2internalStart(0.01, 1.0, 0.0, 100.0, 100.0, true, 1e-4, g2, s2);
    EXPECT_EQ(b.vds, 0.0);
}

// vzadd0 0.01, slope 1: at Vdsi 0, x = 0, Vzadd = 0.01 with slope -R(0) = -0.5;
// at 0.01, x = 1: 0.01/S(1) = 0.01/1.7182539683 = 0.0058198614, slope
// -R(1)/S(1)^2 = -0.9998015873/2.9524 = -0.3386406669; a large Vdsi floors it at 5e-13, slope 0.
TEST(Hsm2EvalBias, SymmetricOffset)
{
    const struct {
        double vds, slope, vzadd, dvds;
    } cases[] = {
        { 0.0, 1.0, 0.01, -0.5 },
        { 0.01, 1.0, 0.0058198614, -0.3386406669 },
        { 0.02, 0.5, 0.0058198614, -0.5 * 0.3386406669 }, // x = 1 again, the slope scales
        { 10.0, 1.0, 5e-13, 0.0 },
    };
    for (const auto& c : cases) {
        const HSM2offset o = HSM2symmetricOffset(c.vds, c.slope, 0.01);
        EXPECT_NEAR(o.vzadd, c.vzadd, 1e-10) << c.vds;
        EXPECT_NEAR(o.dvds, c.dvds, 1e-9) << c.vds;
    }
}

// k = 1 (qnsub_esi 1, Cox0 1), vfb 0, beta_inv 0.025, Pb2 0.8, Vgsi 1.5, Vbsci 0:
//   X = 1 + 2 (1.5 - 0.025) = 3.95, sz(X, 1e-3) = 3.9500002532;
//   P = 1 - sqrt(3.9500002532) + 1.5 = 0.5125392449; y = P - 0.95 = -0.4374607551;
//   w = (y + sqrt(y^2 + 0.02))/2 + 0.1 = 0.1111456283.
// At Vdsi = w, q = 1: F = (1 - 1/5)^2 = 0.64; at Vdsi 0, F = 0.
TEST(Hsm2EvalBias, DrainFactor)
{
    const double w = 0.1111456283;
    HSM2drainFactor f = HSM2drainBiasFactor(w, 1.5, 0.0, 1.0, 1.0, 0.0, 0.025, 0.8);
    EXPECT_NEAR(f.w, w, 1e-10);
    EXPECT_NEAR(f.f, 0.64, 1e-8);
    // dF/dVds = 2 (0.8) (1/25) 10 / w.
    EXPECT_NEAR(f.dvds, 2.0 * 0.8 * 0.4 / w, 1e-6);
    // The Vgs and Vbsc partials against differences of the value.
    const double h = 1e-6;
    const auto at = [&](double vgs, double vbs) { return HSM2drainBiasFactor(w, vgs, vbs, 1.0, 1.0, 0.0, 0.025, 0.8).f; };
    EXPECT_NEAR(f.dvgs, (at(1.5 + h, 0.0) - at(1.5 - h, 0.0)) / (2 * h), 1e-6);
    EXPECT_NEAR(f.dvbs, (at(1.5, h) - at(1.5, -h)) / (2 * h), 1e-6);
    f = HSM2drainBiasFactor(0.0, 1.5, 0.0, 1.0, 1.0, 0.0, 0.025, 0.8);
    EXPECT_EQ(f.f, 0.0);
}

// Rs 10, Rd 20, g_d 1e-3, g_b 2e-3, g_g 3e-3, Ids 1e-3; internal
// (Vds 0.9, Vbsc -0.05, Vgs 0.95) against external (1, 0, 1):
//   residuals r_d = 0.9 - 1 + 0.03 = -0.07, r_b = -0.05 + 0.01 = -0.04, r_g = -0.04;
//   D = 1/1.08, S_r = -7e-5 - 8e-5 - 1.2e-4 = -2.7e-4;
//   dVds = -(r_d - D 30 S_r) = 0.0625, dVbs = dVgs = -(r - D 10 S_r) = 0.0375,
// which zero the linearised residuals r + dV + u (g . dV).
TEST(Hsm2EvalBias, CorrectionStepAndLoopEnd)
{
    const HSM2internalBiases internal { 0.9, 0.95, -0.05, 0.0 };
    const HSM2correction c = HSM2biasCorrection(internal, 1.0, 0.0, 1.0, 1e-3, 1e-3, 2e-3, 3e-3, 10.0, 20.0);
    EXPECT_NEAR(c.d, 1.0 / 1.08, 1e-15);
    EXPECT_NEAR(c.dvds, 0.0625, 1e-12);
    EXPECT_NEAR(c.dvbs, 0.0375, 1e-12);
    EXPECT_NEAR(c.dvgs, 0.0375, 1e-12);
    const double gdv = 1e-3 * c.dvds + 2e-3 * c.dvbs + 3e-3 * c.dvgs;
    EXPECT_NEAR(-0.07 + c.dvds + 30.0 * gdv, 0.0, 1e-15);
    EXPECT_NEAR(-0.04 + c.dvbs + 10.0 * gdv, 0.0, 1e-15);
    // The end test, in its order.
    const HSM2correction big { 0.01, 0.0, 0.0, 1.0 };
    const HSM2correction small { 2e-13, 1e-13, 1e-13, 1.0 };
    EXPECT_TRUE(HSM2biasLoopSettled(1e-3, 1e-3 * (1.0 + 5e-11), big));
    EXPECT_FALSE(HSM2biasLoopSettled(1e-3, 1e-3 * (1.0 + 5e-10), big));
    EXPECT_TRUE(HSM2biasLoopSettled(1e-9, 1e-9 + 5e-16, big));
    EXPECT_TRUE(HSM2biasLoopSettled(1e-3, 2e-3, small));
    EXPECT_FALSE(HSM2biasLoopSettled(1e-3, 2e-3, { 4e-13, 1e-13, 1e-13, 1.0 }));
}

} // namespace
