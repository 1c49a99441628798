// The HiSIM2 junction current against hand values: zero at zero bias, the
// diode law below the threshold with its cut-off, the tangent above it,
// the reverse, divx and gmin terms, and each conductance against a
// difference of the current.
#include "devices/hisim/hisim2/hsm2_eval_junction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Is 1e-14 A, k = 1/0.025 = 40/V, threshold 0.5 V (e^20).
HSM2junctionSide diode()
{
    return { 1e-14, 40.0, 0.5, std::exp(20.0), 1e-14, 0.0, 0.0, 0.0, 0.0, 0.0 };
}

TEST(Hsm2Junction, CurrentByHand)
{
    const double gmin = 1e-12;
    // Zero bias: no current whatever the terms.
    HSM2junctionSide all = diode();
    all.cisb = 2.0, all.cvb = 0.1, all.cisbk = 1e-15, all.cvbk = 0.05, all.divx = 3.0;
    EXPECT_EQ(HSM2junction(0.0, all, gmin).i, 0.0);
    // 0.3 V: 1e-14 (e^12 - 1) = 1.62754691e-9 A, slope 40 1e-14 e^12 + gmin.
    HSM2junctionCurrent j = HSM2junction(0.3, diode(), gmin);
    EXPECT_NEAR(j.i, 1e-14 * (std::exp(12.0) - 1.0) + 0.3e-12, 1e-22);
    EXPECT_NEAR(j.g, 40e-14 * std::exp(12.0) + gmin, 1e-20);
    // 0.6 V, above the threshold: the tangent at 0.5 V,
    // 1e-14 e^20 (40 x 0.1 + 1) - 1e-14 = 2.42582597e-5 A.
    j = HSM2junction(0.6, diode(), 0.0);
    EXPECT_NEAR(j.i, 1e-14 * std::exp(20.0) * 5.0 - 1e-14, 1e-15);
    EXPECT_NEAR(j.g, 40e-14 * std::exp(20.0), 1e-15);
    // -1 V: k v = -40 < -34, the exponential is 0: -Is.
    EXPECT_EQ(HSM2junction(-1.0, diode(), 0.0).i, -1e-14);
    // The reverse and divx terms at -1 V: cisb Isr (e^{40 0.1} - 1) + cisbk (e^{40 0.05} - 1) - divx Isr.
    j = HSM2junction(-1.0, all, 0.0);
    EXPECT_NEAR(j.i, -1e-14 + 2e-14 * (std::exp(4.0) - 1.0) + 1e-15 * (std::exp(2.0) - 1.0) - 3e-14, 1e-24);
}

TEST(Hsm2Junction, ConductanceIsTheSlope)
{
    HSM2junctionSide all = diode();
    all.cisb = 2.0, all.cvb = 0.1, all.cisbk = 1e-15, all.cvbk = 0.05, all.divx = 3.0;
    for (double v : { -3.0, -0.5, 0.1, 0.45, 0.55, 0.8 }) {
        const double h = 1e-7;
        const double slope = (HSM2junction(v + h, all, 1e-12).i - HSM2junction(v - h, all, 1e-12).i) / (2 * h);
        EXPECT_NEAR(HSM2junction(v, all, 1e-12).g / slope, 1.0, 1e-6) << v;
    }
}

} // namespace
