// What the last HiSIM2 evaluation stage writes besides the charges and the
// leakage currents: the drain current and junction values with the
// multiplier, the noise values of a successful evaluation, and the
// solution kept for the next call, read back as the extrapolation's start.
#include "devices/hisim/hisim2/hsm2_eval_save.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

HSM2dual linear(double v, double db, double dd, double dg)
{
    HSM2dual x(v);
    x.d[HSM2_DVBS] = db, x.d[HSM2_DVDS] = dd, x.d[HSM2_DVGS] = dg;
    return x;
}

TEST(Hsm2Save, CurrentsAndJunctionsTimesTheMultiplier)
{
    HSM2outputs o {};
    HSM2drainOutputs(o, 2.0, linear(1e-4, 1e-5, 2e-6, 3e-4), 0.45, 0.3);
    EXPECT_DOUBLE_EQ(o.HSM2_ids, 2e-4);
    EXPECT_DOUBLE_EQ(o.HSM2_gmbs, 2e-5);
    EXPECT_DOUBLE_EQ(o.HSM2_gds, 4e-6);
    EXPECT_DOUBLE_EQ(o.HSM2_gm, 6e-4);
    // Neither the threshold nor the saturation voltage doubles.
    EXPECT_EQ(o.HSM2_von, 0.45);
    EXPECT_EQ(o.HSM2_vdsat, 0.3);
    double state[21] = {};
    HSM2junctionOutputs(o, state, 2.0, { 1e-12, 1e-11, -3e-15, 2e-15 }, { 4e-12, 4e-11, -5e-15, 6e-15 });
    EXPECT_DOUBLE_EQ(o.HSM2_ibs, 2e-12);
    EXPECT_DOUBLE_EQ(o.HSM2_gbd, 8e-11);
    EXPECT_DOUBLE_EQ(o.HSM2_capbd, 12e-15);
    EXPECT_DOUBLE_EQ(state[HSM2_st_qbs], -6e-15);
    EXPECT_DOUBLE_EQ(state[HSM2_st_qbd], -10e-15);
}

TEST(Hsm2Save, NonQuasiStaticValues)
{
    HSM2nqsValues v {};
    v.taui = HSM2dual(1e-11);
    v.taub = HSM2dual(2e-12);
    v.ratio = linear(0.4, 0.0, -0.1, 0.02);
    v.qi = linear(-1e-15, 1e-16, 2e-16, -1e-15);
    v.qb = linear(-2e-15, -3e-16, 0.0, 1e-16);
    v.qiNqs = HSM2dual(-0.5e-15);
    v.qbNqs = HSM2dual(-1.5e-15);
    HSM2outputs o {};
    double state[21] = {};
    // In a transient step only the state charges, not × m.
    HSM2nqsOutputs(o, state, 2.0, false, true, v);
    EXPECT_EQ(state[19], -0.5e-15);
    EXPECT_EQ(state[20], -1.5e-15);
    EXPECT_EQ(state[18], 0.0);
    EXPECT_EQ(o.HSM2_nqs_tau, 0.0);
    // At an operating point the time constants as they are, the charges × m.
    HSM2nqsOutputs(o, state, 2.0, true, false, v);
    EXPECT_EQ(o.HSM2_nqs_tau, 1e-11);
    EXPECT_EQ(o.HSM2_nqs_taub, 2e-12);
    EXPECT_EQ(o.HSM2_nqs_xd_d, -0.1);
    EXPECT_DOUBLE_EQ(o.HSM2_nqs_qi, -2e-15);
    EXPECT_DOUBLE_EQ(o.HSM2_nqs_qi_g, -2e-15);
    EXPECT_DOUBLE_EQ(o.HSM2_nqs_qb_b, -6e-16);
}

// m 2, per instance cgsb −1e-15 F; G = (1e-15)² 0.025 1.898893985185185e-20
// / (Cox 1e-6 · Mu_sat 100 · Weff 1e-4 / Lch 1e-4) = 4.747234962962963e-48.
HSM2noiseInputs gate()
{
    HSM2noiseInputs in {};
    in.m = 2.0, in.flicker = 1e-12, in.thermal = 3e-5;
    in.gateNoise = true;
    in.cgsb = -2e-15;
    in.cox = 1e-6, in.leff = 1e-4, in.weffNf = 1e-4, in.lch = 1e-4, in.betaInv = 0.025;
    in.mu = 200.0, in.muSat = 100.0, in.muDrain = 100.0, in.vds = 0.5;
    in.diff = 0.0, in.a = 4.0, in.b = 1.0, in.q = 2.0;
    in.spectral = 3.0, in.cross = 0.4;
    return in;
}

TEST(Hsm2Save, NoiseValues)
{
    const double g = 4.747234962962963e-48;
    HSM2instance here {};
    HSM2noiseValues(&here, gate());
    EXPECT_DOUBLE_EQ(here.HSM2_noiflick, 2e-12);
    EXPECT_DOUBLE_EQ(here.HSM2_noithrml, 6e-5);
    // No potential difference: F = Mu/Mu_d = 2; F G m · 3.
    EXPECT_NEAR(here.HSM2_noiigate / (2.0 * g * 2.0 * 3.0), 1.0, 1e-12);
    EXPECT_EQ(here.HSM2_noicross, 0.4);
    // With one: M = 2, Mu/Mu_d = 4, (B + A + q√B)/(q + √B) = 7/3:
    // F = 2 + 2/0.5 · 2/3 · 7/3 = 2 + 56/9.
    HSM2noiseInputs drop = gate();
    drop.diff = 0.5, drop.muDrain = 50.0;
    HSM2noiseValues(&here, drop);
    EXPECT_NEAR(here.HSM2_noiigate / ((2.0 + 56.0 / 9.0) * g * 2.0 * 3.0), 1.0, 1e-12);
    // A negative value is 0; so is a capacitance below 1e-6 Cox Leff Weff
    // (1e-20 F) or a gate noise not asked for.
    HSM2noiseInputs negative = gate();
    negative.spectral = -3.0;
    HSM2noiseValues(&here, negative);
    EXPECT_EQ(here.HSM2_noiigate, 0.0);
    HSM2noiseInputs small = gate();
    small.cgsb = -1e-20;
    HSM2noiseValues(&here, small);
    EXPECT_EQ(here.HSM2_noiigate, 0.0);
    EXPECT_EQ(here.HSM2_noicross, 0.0);
    HSM2noiseInputs off = gate();
    off.gateNoise = false;
    HSM2noiseValues(&here, off);
    EXPECT_EQ(here.HSM2_noiigate, 0.0);
    EXPECT_DOUBLE_EQ(here.HSM2_noithrml, 6e-5);
}

TEST(Hsm2Save, SolutionKeptAndReadBack)
{
    HSM2instance here {};
    HSM2solution first {};
    first.vbsc = 0.0, first.vds = 0.5, first.vgs = 0.9, first.mode = 1;
    first.ps0 = linear(0.49, 0.1, 0.2, 0.4);
    first.pds = linear(0.1, 0.0, 0.3, 0.0);
    first.ids = 1e-4;
    first.idsPass[HSM2_DVGS] = 2e-4;
    first.corecip = true;
    first.pz = linear(0.51, 0.0, 0.0, 0.5);
    HSM2saveSolution(&here, first);
    // Before the first completed evaluation nothing moves to the fields
    // of the one before.
    EXPECT_EQ(here.HSM2_ps0_prv2.v, 0.0);
    EXPECT_EQ(here.HSM2_vgsc_prv, 0.9);
    EXPECT_EQ(here.HSM2_ids_dvgs_prv, 2e-4);
    EXPECT_EQ(here.HSM2_pz_prv.dvgs, 0.5);
    here.HSM2_called = 1;
    HSM2solution second = first;
    second.vgs = 1.0;
    second.ps0 = linear(0.5, 0.1, 0.2, 0.5);
    second.corecip = false;
    second.pz = HSM2dual(9.0);
    HSM2saveSolution(&here, second);
    EXPECT_EQ(here.HSM2_vgsc_prv2, 0.9);
    EXPECT_EQ(here.HSM2_ps0_prv2.dvgs, 0.4);
    EXPECT_EQ(here.HSM2_mode_prv2, 1);
    // Without corecip Pz stays as it was.
    EXPECT_EQ(here.HSM2_pz_prv.v, 0.51);
    // Read back with steps (0.01, 0.02, 0.04): 0.5 + 0.025 + ½ · 1 · 0.04²
    // (c = (0.5 − 0.4)/(1.0 − 0.9) by Vgs; 0 by Vbs, whose biases agree).
    const double step[3] = { 0.01, 0.02, 0.04 };
    int level = 2;
    EXPECT_NEAR(HSM2extrapolate(HSM2previousOf(&here, false, step), &level), 0.5258, 1e-15);
    EXPECT_EQ(level, 2);
    level = 1;
    EXPECT_NEAR(HSM2extrapolate(HSM2previousOf(&here, true, step), &level), 0.1 + 0.3 * 0.02, 1e-15);
}

} // namespace
