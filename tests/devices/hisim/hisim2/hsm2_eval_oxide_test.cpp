// The oxide values of a HiSIM2 bias pass against values worked out by
// hand: Cox without and with the quantum-mechanical thickening, the
// thickening that turns the correction off, fac1 and the floor Ps0_min,
// and Cox's slope by the gate bias against a difference.
#include "devices/hisim/hisim2/hsm2_eval_oxide.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// epsox 3.45e-13 F/cm, tox 3 nm: Cox0 = 1.15e-6 F/cm²; cnst0 1e-7 gives
// fac1 = 0.0869565, and with Vgs_min −5, beta_inv 0.025:
// Ps0_min = 0.05 ln(5/0.0869565) = 0.05 ln 57.5.
HSM2oxideInputs oxide(double vgs, bool qme, double qme1)
{
    HSM2oxideInputs in {};
    in.vgs = HSM2dual::variable(vgs, HSM2_DVGS);
    in.vbsc = HSM2dual::variable(0.0, HSM2_DVBS);
    in.qme = qme, in.qme1 = qme1, in.qme2 = 0.0, in.qme3 = 0.0;
    in.tox = 3e-7, in.epsox = 3.45e-13;
    in.pb20 = 0.9, in.qnsubEsi2 = 1e-14, in.vfbc = -1.0, in.cnst0 = 1e-7, in.betaInv = 0.025;
    in.vgsMin = -5.0;
    return in;
}

TEST(Hsm2Oxide, CoxFac1AndTheSourceFloor)
{
    const HSM2oxide plain = HSM2oxideValues(oxide(1.2, false, 0.0));
    EXPECT_NEAR(plain.cox.v, 1.15e-6, 1e-20);
    EXPECT_EQ(plain.cox.d[HSM2_DVGS], 0.0);
    EXPECT_NEAR(plain.fac1.v, 1e-7 / 1.15e-6, 1e-15);
    EXPECT_NEAR(plain.fac1Squared.v, std::pow(1e-7 / 1.15e-6, 2), 1e-15);
    EXPECT_NEAR(plain.ps0Min.v, 0.05 * std::log(57.5), 1e-13);
    // The correction: Vthq = √(0.9e-14)/1.15e-6 − 1 + 0.9 = −0.0175058,
    // T2 = sz(1.2175058, 1e-4), T4 = 2 |Vthq|, dTox = 1e-7 su(1/T2, 1/T4,
    // 1e-4) = 8.2134836e-8 cm, Cox = 3.45e-13/(3e-7 + dTox).
    const HSM2oxide qme = HSM2oxideValues(oxide(1.2, true, 1e-7));
    EXPECT_TRUE(qme.qme);
    EXPECT_NEAR(qme.dtox.v, 8.213483568658865e-08, 1e-18);
    EXPECT_NEAR(qme.cox.v, 9.028226892220704e-07, 1e-16);
    // A thickening below 1e-12 of tox counts as none.
    const HSM2oxide thin = HSM2oxideValues(oxide(1.2, true, 1e-20));
    EXPECT_FALSE(thin.qme);
    EXPECT_EQ(thin.dtox.v, 0.0);
    EXPECT_NEAR(thin.cox.v, 1.15e-6, 1e-20);
    // Cox rises with the gate bias as the charge centroid moves in.
    const double h = 1e-6;
    const double diff
        = (HSM2oxideValues(oxide(1.2 + h, true, 1e-7)).cox.v - HSM2oxideValues(oxide(1.2 - h, true, 1e-7)).cox.v)
        / (2 * h);
    EXPECT_GT(diff, 0.0);
    EXPECT_NEAR(qme.cox.d[HSM2_DVGS], diff, 1e-6 * diff);
    EXPECT_NEAR(qme.cox.d[HSM2_DVBS], -diff, 1e-6 * diff);
}

} // namespace
