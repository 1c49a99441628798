// The HiSIM junction's depletion charge against hand values: zero bias,
// the reverse law of each part (the exact square root at grading 0.5),
// the linear extension forward, and the split of the perimeter along the
// gate.
#include "devices/hisim/common/hsm_junction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Bottom 1 fF (pb 1, m 0.5), sidewall 2 fF (pb 0.8, m 1/3), gate edge
// 0.5 fF (pb 0.5, m 0.25).
const HsmJunctionParts parts { { 1e-15, 1.0, 0.5 }, { 2e-15, 0.8, 1.0 / 3.0 }, { 0.5e-15, 0.5, 0.25 } };

TEST(HsmJunction, ZeroBias)
{
    const DevCharge q = HSMjunctionCharge(0.0, parts);
    EXPECT_EQ(q.charge, 0.0);
    EXPECT_DOUBLE_EQ(q.capacitance, 3.5e-15);
}

// At v = -1, each part: a = 1 + 1/pb, f = a^-m, charge pb C (1 - a f)/(1 - m), capacitance C f.
//   bottom:    a = 2,   f = 1/sqrt 2 = 0.70710678, 1 * 1e-15 (1 - 1.41421356)/0.5 = -8.2842712e-16
//   sidewall:  a = 2.25, f = 2.25^(-1/3) = 0.76314283, 0.8 * 2e-15 (1 - 1.71707136)/(2/3) = -1.72097127e-15
//   gate edge: a = 3,   f = 3^(-1/4) = 0.75983569, 0.5 * 0.5e-15 (1 - 2.27950706)/0.75 = -4.2650235e-16
TEST(HsmJunction, ReverseBiasPartByPart)
{
    const DevCharge q = HSMjunctionCharge(-1.0, parts);
    EXPECT_NEAR(q.charge, -8.2842712e-16 - 1.72097127e-15 - 4.2650235e-16, 1e-22);
    EXPECT_NEAR(q.capacitance, 0.70710678e-15 + 2e-15 * 0.76314283 + 0.5e-15 * 0.75983569, 1e-22);
    // Grading 0.5 takes the square root itself.
    const HsmJunctionParts bottomOnly { { 1e-15, 1.0, 0.5 }, { 0.0, 1.0, 0.5 }, { 0.0, 1.0, 0.5 } };
    EXPECT_EQ(HSMjunctionCharge(-1.0, bottomOnly).capacitance, 1e-15 / std::sqrt(2.0));
}

// At v = 0.2: slope = 1e-15 0.5/1 + 2e-15 (1/3)/0.8 + 0.5e-15 0.25/0.5 = 1.58333333e-15 F/V;
// charge 0.2 (3.5e-15 + 0.2 * 0.5 * slope), capacitance 3.5e-15 + 0.2 slope.
TEST(HsmJunction, ForwardBiasIsTheLinearExtension)
{
    const double slope = 0.5e-15 + 2e-15 / 3.0 / 0.8 + 0.25e-15;
    const DevCharge q = HSMjunctionCharge(0.2, parts);
    EXPECT_NEAR(q.charge, 0.2 * (3.5e-15 + 0.1 * slope), 1e-27);
    EXPECT_NEAR(q.capacitance, 3.5e-15 + 0.2 * slope, 1e-27);
    // Both sides of zero join with the zero-bias capacitance.
    const double h = 1e-7;
    EXPECT_NEAR(HSMjunctionCharge(-h, parts).capacitance, 3.5e-15, 1e-20);
    EXPECT_NEAR(HSMjunctionCharge(h, parts).capacitance, 3.5e-15, 1e-20);
    EXPECT_NEAR(HSMjunctionCharge(-h, parts).charge, -3.5e-15 * h, 1e-27);
}

// Area 1e-8 cm^2 at cj 1e-7 F/cm^2 is 1 fF; 10 K above tnom each part
// grows by its coefficient times 10. Perimeter 3e-4 cm along a gate of
// 1e-4 cm: gate edge 1e-4, sidewall 2e-4; a gate as wide as the
// perimeter or wider takes it all.
TEST(HsmJunction, PartsFromTheGeometry)
{
    const HsmJunctionDensities d { 1e-7, 1e-11, 2e-11, 1e-3, 2e-3, 3e-3, 1.0, 0.8, 0.5, 0.5, 0.33, 0.25 };
    HsmJunctionParts p = HSMjunctionParts({ 1e-8, 3e-4, 1e-4 }, d, 310.15, 300.15);
    EXPECT_NEAR(p.bottom.c, 1e-15 * 1.01, 1e-27);
    EXPECT_NEAR(p.sidewall.c, 1e-11 * 2e-4 * 1.02, 1e-27);
    EXPECT_NEAR(p.gateEdge.c, 2e-11 * 1e-4 * 1.03, 1e-27);
    EXPECT_EQ(p.sidewall.pot, 0.8);
    EXPECT_EQ(p.gateEdge.grading, 0.25);
    for (double gate : { 3e-4, 5e-4 }) {
        p = HSMjunctionParts({ 1e-8, 3e-4, gate }, d, 300.15, 300.15);
        EXPECT_EQ(p.sidewall.c, 0.0) << gate;
        EXPECT_NEAR(p.gateEdge.c, 2e-11 * 3e-4, 1e-27) << gate;
    }
}

} // namespace
