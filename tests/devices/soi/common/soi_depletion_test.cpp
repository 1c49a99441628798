// The poly-gate depletion of the SOI kinds: the gate voltage the channel
// sees, worked by hand from the depletion law for a 10 nm oxide (cox =
// 3.9 x 8.854e-12 / 1e-8 = 3.45306e-3 F/m^2) and the B3SOI coefficient
// 1.6597727086e-23; no depletion outside 1e18 < ngate < 1e25 or at a gate
// bias at or below phi + vfb; and the derivative numbers' slope against
// central differences of the value.
#include "devices/soi/common/soi_depletion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double cox = 3.45306e-3;
constexpr double coefficient = 1.6597727086e-23;

// Columns: vgs, vfb, phi, ngate, the effective gate voltage.
struct DepletionCase {
    double vgs, vfb, phi, ngate, expected;
};

class SoiGateDepletion : public ::testing::TestWithParam<DepletionCase> { };

TEST_P(SoiGateDepletion, EffectiveGateVoltage)
{
    const DepletionCase& c = GetParam();
    EXPECT_NEAR(SOIgateDepletion(c.vgs, c.vfb, c.phi, c.ngate, cox, coefficient), c.expected, 1e-12);
}

// T1 = q eps ngate / cox^2 = 139.2004 V at 1e20: T4 = sqrt(1 + 2 x 1.7 / T1)
// = 1.0121389, T2 = T1 (T4 - 1) = 1.6897442, T3 = T2^2 / 2T1 = 0.0102558,
// T7 = 1.12 - T3 - 0.05 = 1.0597442, T6 = sqrt(T7^2 + 0.224) = 1.1606281,
// T5 = 1.12 - (T7 + T6) / 2 = 0.0098139: 1.5 - T5 = 1.4901861.
INSTANTIATE_TEST_SUITE_P(Soi, SoiGateDepletion,
    ::testing::Values(DepletionCase { 1.5, -1.0, 0.8, 1e20, 1.4901861443152793 },
        DepletionCase { 3.0, -1.0, 0.8, 2e19, 2.842776431429125 }, // lighter doping, more depletion
        DepletionCase { 1.5, -1.0, 0.8, 1e24, 1.4999990062913022 }, // heavy doping, almost none
        DepletionCase { 0.5, -1.0, 0.8, 1e20, 0.4983236901340673 },
        DepletionCase { 1.5, -1.0, 0.8, 1e18, 1.5 }, // at the lower doping bound: none
        DepletionCase { 1.5, -1.0, 0.8, 1e25, 1.5 }, // at the upper one: none
        DepletionCase { 0.0, -0.5, 0.5, 1e20, 0.0 }, // gate at phi + vfb: none
        DepletionCase { -0.3, -0.5, 0.5, 1e20, -0.3 }));

TEST(SoiGateDepletion, SlopeOfTheDerivativeNumbers)
{
    using D = DevDualN<3>;
    for (double vgs : { 0.2, 1.0, 2.5 }) {
        const D out = SOIgateDepletion(D::variable(vgs, 1), -1.0, 0.8, 5e19, cox, coefficient);
        const double h = 1e-6;
        const double numeric = (SOIgateDepletion(vgs + h, -1.0, 0.8, 5e19, cox, coefficient)
                                   - SOIgateDepletion(vgs - h, -1.0, 0.8, 5e19, cox, coefficient))
            / (2.0 * h);
        EXPECT_NEAR(out.v, SOIgateDepletion(vgs, -1.0, 0.8, 5e19, cox, coefficient), 1e-15) << vgs;
        EXPECT_NEAR(out.d[1], numeric, 1e-8) << vgs;
        EXPECT_EQ(out.d[0], 0.0);
        EXPECT_LT(out.d[1], 1.0) << "depletion takes a share of every gate step";
        EXPECT_GT(out.d[1], 0.0);
    }
}

} // namespace
