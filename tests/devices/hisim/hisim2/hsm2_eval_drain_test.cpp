// The drain-current stage of the HiSIM2 evaluation against values worked
// out by hand: the mobility's three scattering terms, the velocity
// saturation with its closed forms at bb 1 and 2, the current, the
// punch-through and gdl additions, the corsrd 2 correction, and the
// partials of the whole against differences.
#include "devices/hisim/hisim2/hsm2_eval_drain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

HSM2dual at(double v, int which, double slope)
{
    HSM2dual x(v);
    x.d[which] = slope;
    return x;
}

// Qi/q/1e11 = 1 and Eeff = 1e6 (ndep_o_esi = ninv_o_esi = 1, Qb ≈ 1e6):
// each of the three terms of 1/Mu is 1/300, so Mu = 100.
const HSM2mobilityParams mobility = { 1.0, 1.0, 0.0, 1.0 / 300e6, 1.0, 200.0, 100.0, 2.0, 3e14 };
const double qiUnit = 1.6021918e-8;

TEST(Hsm2Drain, MobilityOfItsThreeTerms)
{
    const HSM2dual mu = HSM2mobility(HSM2dual(qiUnit), HSM2dual(1e6 - qiUnit), HSM2dual(0.0), mobility);
    EXPECT_NEAR(mu.v, 100.0, 1e-9);
    // ninvd 1 at Pds 1 halves the field: 1/Mu = (0.5 + 1 + 0.25)/300.
    HSM2mobilityParams divided = mobility;
    divided.ninvd = 1.0;
    EXPECT_NEAR(HSM2mobility(HSM2dual(qiUnit), HSM2dual(1e6 - qiUnit), HSM2dual(1.0), divided).v, 300.0 / 1.75, 1e-9);
    // Its partials: with Qb rising by 1e5 per volt of Vgs, 1/Mu's slope is
    // (1 + 2)/300 · 1e5/1e6 per volt, so dMu/dVgs = −100² · 1e-3.
    const HSM2dual rising = HSM2mobility(HSM2dual(qiUnit), at(1e6 - qiUnit, HSM2_DVGS, 1e5), HSM2dual(0.0), mobility);
    EXPECT_NEAR(rising.d[HSM2_DVGS], -10.0, 1e-8);
}

TEST(Hsm2Drain, VelocitySaturationAndItsClosedForms)
{
    // No drift: E = 0.2 Vmax/Mu, x = 0.2.
    const HSM2dual mu(100.0);
    const HSM2dual lch(1e-4), qn0(1e-7);
    const struct {
        double bb, idd, expected;
    } cases[] = {
        { 1.0, 0.0, 100.0 / 1.2 },
        { 1.0000000000000010, 0.0, 100.0 / 1.2 },
        { 2.0, 0.0, 100.0 / std::sqrt(1.04) },
        { 1.5, 0.0, 94.44893520453493 }, // 100/(1 + 0.2^1.5)^(1/1.5)
        // A drift term √3 times the floor doubles E: x = 0.4. Lch beta
        // Qn0 = 4e-10, the floor 0.2e7/100 = 2e4: Idd = 4e-10 · 2e4 √3.
        { 1.0, 4e-10 * 2e4 * std::sqrt(3.0), 100.0 / 1.4 },
        { 2.0, 4e-10 * 2e4 * std::sqrt(3.0), 100.0 / std::sqrt(1.16) },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(HSM2saturatedMobility(mu, HSM2dual(c.idd), lch, qn0, 40.0, 1e7, c.bb).v, c.expected, 1e-9)
            << c.bb << " " << c.idd;
}

// Weff_nf 1e-4, beta_inv 0.025, Mu_sat 100, Lch 1e-4: the prefactor is 2.5
// and Idd 1e-5 gives Ids = 2.5e-5.
HSM2drainInputs plain()
{
    HSM2drainInputs in {};
    in.muSat = HSM2dual(100.0);
    in.idd = HSM2dual(1e-5);
    in.lch = HSM2dual(1e-4);
    in.pds = HSM2dual(0.25);
    in.ps0 = HSM2dual(0.59);
    in.vds = HSM2dual(0.25);
    in.vdsz = HSM2dual(0.25);
    in.vbsz = HSM2dual(-0.5);
    in.cox = HSM2dual(1e-7);
    in.weffNf = 1e-4, in.beta = 40.0, in.betaInv = 0.025;
    return in;
}

TEST(Hsm2Drain, CurrentWithItsAdditionsAndCorrection)
{
    EXPECT_NEAR(HSM2drainCurrent(plain()).v, 2.5e-5, 1e-18);
    // gdl: G = Vdsz beta Cox gdl0 = 0.25 · 40 · 1e-7 · 100 = 1e-4, so the
    // current gains 2.5 · 1e-4 · Pds(0.25).
    HSM2drainInputs gdl = plain();
    gdl.gdl = true, gdl.gdl0 = 100.0;
    EXPECT_NEAR(HSM2drainCurrent(gdl).v, 2.5e-5 + 6.25e-5, 1e-18);
    // A negative gdl0 makes G negative: no addition.
    gdl.gdl0 = -100.0;
    EXPECT_NEAR(HSM2drainCurrent(gdl).v, 2.5e-5, 1e-18);
    // Punch-through at Vds = Pds: the potential is Ps0 + 0.01 = 0.6,
    // sz(0.5, 0.05)² = 0.2549754878, times beta Cox ptl0 = 4e-3 and
    // (1 + 0.5·0.25 + 2·0.25·(0.6 + 0.5)) = 1.675.
    HSM2drainInputs ptl = plain();
    ptl.ptl = true, ptl.ptl0 = 1e3, ptl.ptp = 2.0, ptl.pt2 = 0.5, ptl.pt40 = 2.0;
    const double g = 0.2549754878398197 * 4e-3 * 1.675;
    EXPECT_NEAR(HSM2drainCurrent(ptl).v, 2.5e-5 + 2.5 * g * 0.25, 1e-15);
    // corsrd 2 with Rd 1e4 at Vds 0.25: Ids Rd / Vds = 1 halves the current.
    HSM2drainInputs series = plain();
    series.corsrd2 = true, series.rd = 1e4;
    EXPECT_NEAR(HSM2drainCurrent(series).v, 1.25e-5, 1e-18);
}

// Every input a smooth function of the three biases.
HSM2drainInputs biased(double vbs, double vds, double vgs, double pds)
{
    HSM2drainInputs in = plain();
    const HSM2dual b = HSM2dual::variable(vbs, HSM2_DVBS);
    const HSM2dual d = HSM2dual::variable(vds, HSM2_DVDS);
    const HSM2dual g = HSM2dual::variable(vgs, HSM2_DVGS);
    in.muSat = 100.0 / (1.0 + 0.3 * g * g + 0.1 * d);
    in.idd = 1e-5 * g * g * (1.0 + 0.2 * b) * d;
    in.lch = 1e-4 * (1.0 - 0.05 * d);
    in.pds = pds * d / 0.25;
    in.ps0 = 0.59 + 0.1 * g + 0.05 * b;
    in.vds = d;
    in.vdsz = d + 0.01;
    in.vbsz = b + 0.01;
    in.ptl = true, in.ptl0 = 1e3, in.ptp = 2.0, in.pt2 = 0.5, in.pt40 = 2.0;
    in.gdl = true, in.gdl0 = 100.0;
    in.corsrd2 = true, in.rd = 1e4;
    return in;
}

TEST(Hsm2Drain, PartialsAgainstDifferences)
{
    const double v[3] = { -0.5, 0.3, 1.2 }; // Vbs, Vds, Vgs
    const HSM2dual ids = HSM2drainCurrent(biased(v[0], v[1], v[2], 0.2));
    for (int k = 0; k < 3; k++) {
        const double h = 1e-6;
        double up[3] = { v[0], v[1], v[2] }, down[3] = { v[0], v[1], v[2] };
        up[k] += h, down[k] -= h;
        const double diff = (HSM2drainCurrent(biased(up[0], up[1], up[2], 0.2)).v
                                - HSM2drainCurrent(biased(down[0], down[1], down[2], 0.2)).v)
            / (2 * h);
        EXPECT_NEAR(ids.d[k], diff, 1e-6 * std::fabs(diff)) << "partial " << k;
    }
    // A vanishing potential drop keeps only the Vds partial.
    const HSM2dual flat = HSM2drainCurrent(biased(v[0], v[1], v[2], 1e-13));
    EXPECT_EQ(flat.d[HSM2_DVBS], 0.0);
    EXPECT_EQ(flat.d[HSM2_DVGS], 0.0);
    EXPECT_NE(flat.d[HSM2_DVDS], 0.0);
}

} // namespace
