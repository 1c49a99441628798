// The leakage stages of the HiSIM2 evaluation against values worked out
// by hand: the gate-source and gate-drain tunnelling currents (zero at
// zero bias, the sign following the bias), the gate-bulk current with its
// cut-off, the substrate current, GIDL and GISL with their zeros, the
// channel gate current, and the gate-noise prerequisites. The
// partials each stage carries are compared with differences of its value.
#include "devices/hisim/hisim2/hsm2_eval_currents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

HSM2dual variable(double v, int which)
{
    return HSM2dual::variable(v, which);
}

// The partials of f at (vbs, vds, vgs) against central differences.
void expectPartials(
    const std::function<HSM2dual(double, double, double)>& f, double vbs, double vds, double vgs, double rel)
{
    const HSM2dual at = f(vbs, vds, vgs);
    const double h = 1e-6;
    const double diffs[3] = { (f(vbs + h, vds, vgs).v - f(vbs - h, vds, vgs).v) / (2 * h),
        (f(vbs, vds + h, vgs).v - f(vbs, vds - h, vgs).v) / (2 * h),
        (f(vbs, vds, vgs + h).v - f(vbs, vds, vgs - h).v) / (2 * h) };
    double scale = 1e-300;
    for (double d : diffs)
        scale = std::fmax(scale, std::fabs(d));
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(at.d[k], diffs[k], rel * scale) << "partial " << k;
}

// glksd1/1e6 = 1e-15, Weff_nf 1e-4 cm, tox 2e-7 cm, glksd2 1e6, glksd3 0:
// y(v) = 1e-19 (v/2e-7)² e^{-0.2 v}; y(±0.5) = 6.25e-7 e^{∓0.1}.
const HSM2tunnelParams tunnel = { 1e-9, 1e6, 0.0, 1e-4, 2e-7 };

TEST(Hsm2Currents, TunnellingCurrentIsZeroAtZeroBiasAndFollowsItsSign)
{
    const HSM2dual zero = HSM2tunnelCurrent(variable(0.0, HSM2_DVGS), tunnel);
    EXPECT_EQ(zero.v, 0.0);
    for (double d : zero.d)
        EXPECT_EQ(d, 0.0);
    const double forward = HSM2tunnelCurrent(variable(0.5, HSM2_DVGS), tunnel).v;
    const double reverse = HSM2tunnelCurrent(variable(-0.5, HSM2_DVGS), tunnel).v;
    EXPECT_NEAR(forward, -6.25e-7 * std::exp(-0.1), 1e-16);
    EXPECT_NEAR(reverse, 6.25e-7 * std::exp(0.1), 1e-16);
    // glksd3 enters as e^{tox glksd3}: 5e5/cm over 2e-7 cm gives e^{0.1}.
    HSM2tunnelParams shifted = tunnel;
    shifted.glksd3 = 5e5;
    EXPECT_NEAR(HSM2tunnelCurrent(variable(0.5, HSM2_DVGS), shifted).v, -6.25e-7, 1e-16);
}

TEST(Hsm2Currents, TunnellingPartialsOfBothEnds)
{
    // The source end at Vgs, the drain end at Vgs − Vds.
    const auto source = [](double, double, double vgs) { return HSM2tunnelCurrent(variable(vgs, HSM2_DVGS), tunnel); };
    const auto drain = [](double, double vds, double vgs) {
        return HSM2tunnelCurrent(variable(vgs, HSM2_DVGS) - variable(vds, HSM2_DVDS), tunnel);
    };
    for (double vgs : { -1.2, 0.3, 1.5 }) {
        expectPartials(source, 0.0, 0.4, vgs, 1e-6);
        expectPartials(drain, 0.0, 0.4, vgs, 1e-6);
    }
    // At Vgs = Vds the drain end carries nothing.
    EXPECT_EQ(drain(0.0, 0.7, 0.7).v, 0.0);
}

// vfbc −1, glkb3 0, tox 2e-7 cm; Leff glkb1 Weff_nf = 1e-4 1e-16 1e-4.
const HSM2gateBulkParams gateBulk = { 1e-16, 2e7, 0.0, -1.0, 2e-7, 1e-4, 1e-4 };

TEST(Hsm2Currents, GateBulkCurrentByHandAndItsCutOff)
{
    // Vgs −2, Vbsc 0: P = 1 V / 2e-7 cm = 5e6 V/cm, exponent −2e7/5e6 = −4:
    // Igb = 1e-24 · 2.5e13 · e^{-4}.
    const auto igb = [](double vbs, double, double vgs) {
        return HSM2gateBulkCurrent(variable(vbs, HSM2_DVBS), variable(vgs, HSM2_DVGS), gateBulk);
    };
    EXPECT_NEAR(igb(0.0, 0.0, -2.0).v, 2.5e-11 * std::exp(-4.0), 1e-20);
    expectPartials(igb, -0.3, 0.0, -2.0, 1e-6);
    // Vgs 1: the smoothed field is d²/|x| tiny, the exponent far below −34:
    // exactly zero with zero partials.
    const HSM2dual off = igb(0.0, 0.0, 1.0);
    EXPECT_EQ(off.v, 0.0);
    for (double d : off.d)
        EXPECT_EQ(d, 0.0);
}

// Cox 1, k 1, beta_inv 0, svgseff = svbseff = svds = 1, Lgate = slgeff:
// Vgp 49.5 gives T = 1 + 2·49.5 = 100, √a = 10, Psislsat = ½(49.5 + 1 − 10)
// = 20.25; Ps0 25 and Vdsz 5.25 give Δ = 10, and with sub1eff 0.1,
// Ids 1e-4, sub2eff 20: Isub = 0.1 · 10 · 1e-4 · e^{-2}.
HSM2substrateInputs substrate(double vbs, double vds, double vgs)
{
    HSM2substrateInputs in {};
    in.vgp = variable(vgs, HSM2_DVGS);
    in.vbsz = variable(vbs, HSM2_DVBS);
    in.vdsz = variable(vds, HSM2_DVDS);
    in.ps0 = HSM2dual(25.0) + 0.3 * in.vgp - 0.3 * 49.5;
    in.ids = 1e-4 * (1.0 + 0.1 * (in.vdsz - 5.25));
    in.cox = HSM2dual(1.0);
    in.qnsubEsi = 1.0;
    in.lgate = 1e-4, in.slgeff = 1e-4;
    in.svgseff = in.svbseff = in.svds = 1.0;
    in.sub1eff = 0.1, in.sub2eff = 20.0;
    return in;
}

TEST(Hsm2Currents, SubstrateCurrentByHand)
{
    const HSM2dual isub = HSM2substrateCurrent(true, substrate(0.0, 5.25, 49.5));
    EXPECT_NEAR(isub.v, 1e-4 * std::exp(-2.0), 1e-6 * 1e-4 * std::exp(-2.0));
    expectPartials([](double b, double d, double g) { return HSM2substrateCurrent(true, substrate(b, d, g)); }, -0.2,
        5.25, 49.5, 1e-6);
    // The bulk bias lowers T: Vbsz −5.5 gives T = 111, √a = √111.
    const double root = std::sqrt(111.0);
    const double delta = 25.0 + 5.25 - 0.5 * (49.5 + 1.0 - root);
    EXPECT_NEAR(HSM2substrateCurrent(true, substrate(-5.5, 5.25, 49.5)).v, 0.1 * delta * 1e-4 * std::exp(-20.0 / delta),
        1e-6 * 1e-5);
    const HSM2dual off = HSM2substrateCurrent(false, substrate(0.0, 5.25, 49.5));
    EXPECT_EQ(off.v, 0.0);
    EXPECT_EQ(off.d[HSM2_DVDS], 0.0);
}

// tox 1e-7 cm, gidl1 = gidl3 = egig12 = egig32 = 1, gidl2 4e7,
// gidl4 = gidl5 = 0, Weff_nf 1e-4 cm.
const HSM2gidlParams gidl = { 1.0, 4e7, 1.0, 0.0, 0.0, 1e-7, 1e-4, 1.0, 1.0 };

HSM2gidlCurrents gidlAt(double vbs, double vds, double vgs)
{
    return HSM2gidl(variable(vds, HSM2_DVDS), variable(vgs, HSM2_DVGS), variable(vbs, HSM2_DVBS), HSM2dual(0.0), gidl);
}

TEST(Hsm2Currents, GidlAndGislByHandAndTheirZeros)
{
    // Vds 1, Vgs −1, Vbsc −0.5. Drain side: E = 2 V / 1e-7 cm = 2e7 V/cm,
    // exponent −2: q 1e-4 4e14 e^{-2}, times 1.5³/(0.5 + 1.5³).
    // Source side: E = (−1 + 2)/1e-7 = 1e7, exponent −4: q 1e-4 1e14 e^{-4},
    // times 0.5³/(0.5 + 0.5³) = 0.2.
    const HSM2gidlCurrents at = gidlAt(-0.5, 1.0, -1.0);
    EXPECT_NEAR(at.igidl.v / 7.554184759244149e-10, 1.0, 1e-12);
    EXPECT_NEAR(at.igisl.v / 5.8690332878582035e-12, 1.0, 1e-12);
    expectPartials([](double b, double d, double g) { return gidlAt(b, d, g).igidl; }, -0.5, 1.0, -1.0, 1e-6);
    expectPartials([](double b, double d, double g) { return gidlAt(b, d, g).igisl; }, -0.5, 1.0, -1.0, 1e-6);
    // No drain-to-bulk bias, no GIDL; a bulk at or above the source, no GISL.
    EXPECT_EQ(gidlAt(1.0, 1.0, -1.0).igidl.v, 0.0);
    const HSM2gidlCurrents zeroBulk = gidlAt(0.0, 1.0, -1.0);
    EXPECT_EQ(zeroBulk.igisl.v, 0.0);
    EXPECT_EQ(zeroBulk.igisl.d[HSM2_DVBS], 0.0);
    EXPECT_GT(zeroBulk.igidl.v, 0.0);
    // A gate above the drain: the field is reversed, the exponent far below
    // −34: nothing, with no partials.
    const HSM2gidlCurrents off = gidlAt(-0.5, 0.1, 3.0);
    EXPECT_EQ(off.igidl.v, 0.0);
    EXPECT_EQ(off.igidl.d[HSM2_DVGS], 0.0);
}

// The channel gate current with the width, drain and lateral-field
// factors made 1 (gleak5 = gleak6 = gleak7 = 1e30) and gleak3 = gleak4 = 0:
// Vgsz 1, vfbc −1, tox 1e-7: E_g = 2e7, u = sz(1, 1e-3)/0.1, F = E_g (1 −
// 1/(1 + u²)), exponent −2e7/F; √((Qi + 1e-12 Cox)/cnst0) = 2; A = 1e-8.
HSM2channelGateInputs channelGate(double vbs, double vds, double vgs)
{
    HSM2channelGateInputs in {};
    in.vgsz = variable(vgs, HSM2_DVGS);
    in.vdsz = variable(vds, HSM2_DVDS);
    in.ps0 = 0.5 + 0.1 * variable(vgs, HSM2_DVGS) + 0.1 * variable(vbs, HSM2_DVBS);
    in.pzadd = HSM2dual(0.01);
    in.qi = (4e-8 - 1e-18) * (1.0 + 0.1 * (variable(vgs, HSM2_DVGS) - 1.0));
    in.qn0 = HSM2dual(1e-8);
    in.cox = HSM2dual(1e-6);
    in.lateralField = HSM2dual(1e4);
    in.tox = 1e-7, in.leff = 1e-4, in.weffNf = 1e-4, in.vfbc = -1.0, in.vzadd0 = 0.0, in.cnst0 = 1e-8;
    in.egig12 = in.egig32 = 1.0;
    in.gleak1 = 1.0, in.gleak2 = 2e7, in.gleak5 = in.gleak6 = in.gleak7 = 1e30;
    return in;
}

TEST(Hsm2Currents, ChannelGateCurrent)
{
    EXPECT_NEAR(HSM2channelGateCurrent(false, channelGate(0.0, 0.5, 1.0)).v / 4.576403860449667e-13, 1.0, 1e-12);
    // The Ps0 and Vdsz terms through gleak3, the shift through gleak4.
    const auto withTerms = [](double b, double d, double g) {
        HSM2channelGateInputs in = channelGate(b, d, g);
        in.gleak3 = 0.5, in.gleak4 = 1e3, in.gleak5 = 1e5, in.gleak6 = 0.8, in.gleak7 = 1e-8;
        in.shift = 0.05 * variable(d, HSM2_DVDS);
        return HSM2channelGateCurrent(false, in);
    };
    expectPartials(withTerms, -0.3, 0.5, 1.0, 1e-6);
    EXPECT_GT(withTerms(-0.3, 0.5, 1.0).v, 0.0);
    const HSM2dual none = HSM2channelGateCurrent(true, channelGate(0.0, 0.5, 1.0));
    EXPECT_EQ(none.v, 0.0);
    EXPECT_EQ(none.d[HSM2_DVGS], 0.0);
    // A gate near the offset: the gate factor vanishes, the exponent falls
    // below −34.
    EXPECT_EQ(HSM2channelGateCurrent(false, channelGate(0.0, 0.5, 1e-4)).v, 0.0);
}

TEST(Hsm2Currents, GateNoisePrerequisites)
{
    // q = 2/1, A = sz(4) ≈ 4, B = sz(4 − 2·0.025·10) ≈ 3.5: A − B ≈ 0.5
    // (the smoothing adds d²/x, 2.5e-7 and 2.9e-7).
    const HSM2dual cox(1.0);
    const HSM2gateNoisePrep p = HSM2gateNoisePrerequisites(true, HSM2dual(2.0), cox, 0.025, HSM2dual(10.0));
    EXPECT_NEAR(p.diff.v, 0.5, 1e-6);
    EXPECT_NEAR(p.a.v, 4.0, 1e-6);
    EXPECT_EQ(p.valid, 1);
    // No drain current: A = B, below the floor; a charge below it.
    EXPECT_EQ(HSM2gateNoisePrerequisites(true, HSM2dual(2.0), cox, 0.025, HSM2dual(0.0)).valid, 0);
    EXPECT_EQ(HSM2gateNoisePrerequisites(true, HSM2dual(1e-15), cox, 0.025, HSM2dual(1e-20)).valid, 0);
    // After the other exits: the flag 0 and nothing computed.
    const HSM2gateNoisePrep none = HSM2gateNoisePrerequisites(false, HSM2dual(2.0), cox, 0.025, HSM2dual(10.0));
    EXPECT_EQ(none.valid, 0);
    EXPECT_EQ(none.diff.v, 0.0);
    // The difference's partial by the current: dB/dIdd = ½(1 + x/√(x² + 4d²))·(−0.05).
    const HSM2gateNoisePrep byIdd
        = HSM2gateNoisePrerequisites(true, HSM2dual(2.0), cox, 0.025, variable(10.0, HSM2_DVDS));
    EXPECT_NEAR(byIdd.diff.d[HSM2_DVDS], 0.05, 1e-7);
}

} // namespace
