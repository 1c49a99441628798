// The poly-gate depletion of the BSIM4 kinds against a point worked by
// hand, its slope against a difference quotient, and its window.
#include "devices/bsim4/common/b4_depletion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// epsgate 1e-10, ngate 1e20 and coxe = sqrt(1.6021918e-13 * 1e-10 * 1e20)
// make T1 = 1; phi 1 and Vg 5 make T8 = 4:
//   T4 = sqrt(1 + 8) = 3, T2 = 8 / 4 = 2, T3 = 0.5 * 4 = 2,
//   T7 = 1.12 - 2 - 0.05 = -0.93, T6 = sqrt(0.8649 + 0.224) = 1.0435037,
//   T5 = 1.12 - 0.5 (-0.93 + 1.0435037) = 1.0632481,
//   vgEff = 5 - 1.0632481 = 3.9367519,
//   slope = 1 - (0.5 - 0.5 / 3)(1 - 0.93 / 1.0435037) = 0.9637428.
constexpr double epsgate = 1e-10;
constexpr double ngate = 1e20;
const double coxe = std::sqrt(1.6021918e-13 * epsgate * ngate);

TEST(BSIM4depletion, DepletedGateByHand) {
    double slope = 0.0, vgEff = 0.0;
    EXPECT_EQ(BSIM4gateDepletion(&slope, &vgEff, 1.0, ngate, epsgate, coxe, 5.0), 0);
    EXPECT_NEAR(vgEff, 3.9367519, 1e-7);
    EXPECT_NEAR(slope, 0.9637428, 1e-7);
}

TEST(BSIM4depletion, SlopeIsTheDerivative) {
    for (double vg : {1.2, 2.0, 5.0, 20.0}) {
        double slope = 0.0, vgEff = 0.0, up = 0.0, down = 0.0, ignored = 0.0;
        BSIM4gateDepletion(&slope, &vgEff, 1.0, ngate, epsgate, coxe, vg);
        BSIM4gateDepletion(&ignored, &up, 1.0, ngate, epsgate, coxe, vg + 1e-6);
        BSIM4gateDepletion(&ignored, &down, 1.0, ngate, epsgate, coxe, vg - 1e-6);
        EXPECT_NEAR(slope, (up - down) / 2e-6, 1e-6) << "vg " << vg;
    }
}

TEST(BSIM4depletion, OutsideTheWindowTheGateIsWhole) {
    struct Case {
        double ngate, epsgate, vg;
    };
    // doping at or outside (1e18, 1e25), Vg not above phi, no permittivity
    const Case cases[] = {{1e18, epsgate, 5.0}, {1e25, epsgate, 5.0}, {ngate, epsgate, 1.0}, {ngate, 0.0, 5.0}};
    for (const Case& c : cases) {
        double slope = 0.0, vgEff = 0.0;
        BSIM4gateDepletion(&slope, &vgEff, 1.0, c.ngate, c.epsgate, coxe, c.vg);
        EXPECT_EQ(vgEff, c.vg);
        EXPECT_EQ(slope, 1.0);
    }
}

TEST(BSIM4depletion, FixedPermittivityFormIsSilicon) {
    // 1.6597745732920003e-23 / 1.6021918e-13 = 1.03594e-10 F/m: the fixed
    // form is the permittivity form at silicon's permittivity.
    double slope4 = 0.0, vg4 = 0.0, slope = 0.0, vg = 0.0;
    BSIM4v4gateDepletion(&slope4, &vg4, 1.0, ngate, coxe, 5.0);
    BSIM4gateDepletion(&slope, &vg, 1.0, ngate, 1.03594e-10, coxe, 5.0);
    EXPECT_NEAR(vg4, vg, 1e-12);
    EXPECT_NEAR(slope4, slope, 1e-12);
    // and it has no permittivity to be zero: the window alone decides
    BSIM4v4gateDepletion(&slope4, &vg4, 1.0, 1e18, coxe, 5.0);
    EXPECT_EQ(vg4, 5.0);
}

} // namespace
