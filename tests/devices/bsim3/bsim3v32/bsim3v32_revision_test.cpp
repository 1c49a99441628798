// Where the BSIM3v32 revisions part, one table per place: the junction
// current above the ijth knee, Vdseff at Vds = 0, the derivative of the
// floor of Abulk, the flat band of capMod 1 and 2, and the inversion
// centroid's derivatives of capMod 3 (version texts 3.2.4, 3.2.3, 3.2.2:
// codes 324, 323, 322; 3.2: 32; 3.2.5: 0); and the junction charge at a
// grading of 1.
#include "kit_checks.h"

#include "devices/bsim3/bsim3v32/bsim3v32_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string card = "tox=1e-8 nch=1e17 rsh=0";
const std::string sizes = "w=10u l=1u";

BSIM3v32instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<BSIM3v32instance*>(bench.instance());
}

std::vector<double> bias(const KitBench& bench, double vg, double vd, double vb)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    x[bench.unknownIndex("Gate")] = vg;
    x[bench.unknownIndex("Drain")] = vd;
    x[bench.unknownIndex("Bulk")] = vb;
    return x;
}

// Columns: version text, whether it is one of 322 to 324.
struct Revision {
    const char* version;
    bool newer;
};
const Revision revisions[] = {
    { "3.2.4", true }, { "3.2.3", true }, { "3.2.2", true }, { "3.2", false }, { "3.2.5", false }
};

// Above the knee vjsm = Nvtm ln(ijth / Is + 1) the source junction goes on
// linearly: cbs = ijth + (ijth + Is) / Nvtm (vbs - vjsm) + gmin vbs in
// both forms (the newer from the knee's current Is e^(vjsm / Nvtm) = ijth
// + Is, the older from ijth itself). Is = js as = 1e-4 x 1e-10 = 1e-14 A,
// Nvtm = kT/q at 300.15 K = 8.617087e-5 x 300.15 = 0.0258642 V, ijth =
// 1e-6 A: vjsm = 0.0258642 ln(1e8 + 1) = 0.476431 V; at vbs = 0.8 the
// current is 1e-6 + 1.00000001e-6 / 0.0258642 x 0.323569 = 1.351044e-5 A.
TEST(Bsim3v32Revisions, JunctionCurrentAboveTheKnee)
{
    for (const Revision& r : revisions) {
        KitBench bench("BSIM3v32", std::string("version=") + r.version + " " + card + " js=1e-4 jsw=0 ijth=1e-6",
            sizes + " as=1e-10 ad=1e-10");
        ASSERT_EQ(bench.failure(), "") << r.version;
        const BSIM3v32instance* here = instanceOf(bench);
        ASSERT_TRUE(bench.settle(modeDcOp | initFloating, bias(bench, 0.0, 0.0, 0.8)));
        const double nvtm = 8.617087e-5 * 300.15;
        const double knee = nvtm * std::log(1e-6 / 1e-14 + 1.0);
        EXPECT_NEAR(here->vjsm, knee, 1e-9) << r.version;
        const double gmin = bench.circuit()->gmin;
        const double expected = 1e-6 + (1e-6 + 1e-14) / nvtm * (0.8 - knee) + gmin * 0.8;
        EXPECT_NEAR(here->cbs, expected, 1e-9 * expected) << r.version;
        EXPECT_NEAR(here->gbs, (1e-6 + 1e-14) / nvtm + gmin, 1e-9 * here->gbs) << r.version;
    }
}

// At Vds = 0 the drain current is 0 in every revision (Vdseff is limited to
// Vds) and gds is not; 322 to 324 set Vdseff's gate and bulk derivatives
// to 0 there, so gm = gmbs = 0 exactly, while 32 and 0 keep the smooth
// derivatives, which vanish there but for rounding.
TEST(Bsim3v32Revisions, VdseffAtZeroDrainVoltage)
{
    for (const Revision& r : revisions) {
        KitBench bench("BSIM3v32", std::string("version=") + r.version + " " + card, sizes);
        ASSERT_EQ(bench.failure(), "") << r.version;
        const BSIM3v32instance* here = instanceOf(bench);
        ASSERT_TRUE(bench.settle(modeDcOp | initFloating, bias(bench, 1.5, 0.0, -0.5)));
        EXPECT_EQ(here->cd, 0.0) << r.version;
        EXPECT_GT(here->gds, 1e-4) << r.version;
        if (r.newer) {
            EXPECT_EQ(here->gm, 0.0) << r.version;
            EXPECT_EQ(here->gmbs, 0.0) << r.version;
        } else {
            // dVdseff/dVdsat = 1 - (1 + (Vdsat + delta) / |Vdsat + delta|)
            // / 2 = 0 at Vds = 0: what is left is rounding.
            EXPECT_LT(std::fabs(here->gm), 1e-9 * here->gds) << r.version;
        }
    }
}

// Abulk = 1 + T1 (a0 T5 + ...) - T1 ags a0 T5^3 Vgsteff falls below 0.1
// with a large ags at a high gate drive and is floored smoothly; 322 to
// 324 carry the floor's slope into every derivative, so gm is the current's
// gate slope; 32 and 0 scale only the bulk part, so gm is off it.
TEST(Bsim3v32Revisions, DerivativeOfTheAbulkFloor)
{
    for (const Revision& r : revisions) {
        KitBench bench("BSIM3v32", std::string("version=") + r.version + " " + card + " ags=3 a0=1", sizes);
        ASSERT_EQ(bench.failure(), "") << r.version;
        const BSIM3v32instance* here = instanceOf(bench);
        const int mode = modeDcOp | initFloating;
        const double vg = 4.0, vd = 3.0, h = 1e-6;
        // From the bias itself, so that no step is limited on the way.
        ASSERT_TRUE(bench.settle(mode, bias(bench, vg, vd, 0.0)));
        ASSERT_TRUE(bench.settle(mode, bias(bench, vg + h, vd, 0.0)));
        const double up = here->cd;
        ASSERT_TRUE(bench.settle(mode, bias(bench, vg - h, vd, 0.0)));
        const double down = here->cd;
        ASSERT_TRUE(bench.settle(mode, bias(bench, vg, vd, 0.0)));
        ASSERT_LT(here->Abulk, 0.1) << r.version;
        const double slope = (up - down) / (2 * h);
        if (r.newer)
            EXPECT_NEAR(here->gm, slope, 1e-5 * std::fabs(slope)) << r.version;
        else
            EXPECT_GT(std::fabs(here->gm - slope), 1e-3 * std::fabs(slope)) << r.version;
    }
}

// In accumulation (Vgs = -2, Vds = 0.2) the gate charge of capMod 1 and 2
// is CoxWL (Vgs - Vbseff - Vfb) less a vanishing gate drive: with the fixed
// flat band (32, 322 to 324) it does not depend on Vds (cgdb about 0);
// with the flat band Vth - phi - k1ox sqrtPhis of an unknown version (0)
// cgdb = -CoxWL dVth/dVds, the DIBL slope of the threshold (CoxWL = cox W
// L = 3.453133e-3 x 1e-11 = 3.453133e-14 F).
TEST(Bsim3v32Revisions, FlatBandOfCapMod1And2)
{
    for (int capMod : { 1, 2 }) {
        for (const Revision& r : revisions) {
            KitBench bench("BSIM3v32",
                std::string("version=") + r.version + " " + card + " capmod=" + std::to_string(capMod), sizes);
            ASSERT_EQ(bench.failure(), "") << r.version;
            const BSIM3v32instance* here = instanceOf(bench);
            const int mode = modeDcOp | initFloating;
            const double h = 1e-4;
            ASSERT_TRUE(bench.settle(mode, bias(bench, -2.0, 0.2 + h, 0.0)));
            const double vthUp = here->von;
            ASSERT_TRUE(bench.settle(mode, bias(bench, -2.0, 0.2 - h, 0.0)));
            const double vthDown = here->von;
            ASSERT_TRUE(bench.settle(modeTransient | initFloating, bias(bench, -2.0, 0.2, 0.0)));
            const double dVth = (vthUp - vthDown) / (2 * h);
            ASSERT_LT(dVth, -1e-4) << "the card's DIBL";
            const double coxWL = 3.453133e-3 * 1e-11;
            const std::string what = std::string(r.version) + " capmod " + std::to_string(capMod);
            if (std::string(r.version) == "3.2.5")
                EXPECT_NEAR(here->cgdb, -coxWL * dVth, 1e-4 * coxWL * std::fabs(dVth)) << what;
            else
                EXPECT_LT(std::fabs(here->cgdb), 1e-6 * coxWL * std::fabs(dVth)) << what;
        }
    }
}

// capMod 3: the inversion centroid's T0 takes 4 (Vth - vfbzb - phi) only
// when that is not negative. At a strong DIBL (eta0 = 0.3) and a high
// drain voltage (dsub = 0.05: theta0vb0 about 1.4) it is negative: 322 to 324 drop Vth's derivatives with it,
// and the capacitances stay the charges' derivatives (the transient
// Jacobian); 32 and 0 take 4 dVth in the drain and bulk derivatives all
// the same, and the drain column (and the source column, which closes
// each row) is off.
TEST(Bsim3v32Revisions, InversionCentroidOfCapMod3)
{
    for (const Revision& r : revisions) {
        KitBench bench("BSIM3v32", std::string("version=") + r.version + " " + card + " capmod=3 eta0=0.3 dsub=0.05", sizes);
        ASSERT_EQ(bench.failure(), "") << r.version;
        const BSIM3v32instance* here = instanceOf(bench);
        const std::vector<KitBiasPoint> points { { "dibl", bias(bench, 1.2, 2.5, -0.5) } };
        ASSERT_TRUE(bench.settle(modeDcOp | initFloating, points[0].x));
        ASSERT_LT(here->von - here->instanceVfbzb - here->sizeDependParam->phi, 0.0) << r.version;
        // The part the older revisions add is some 1e-6 of the drain
        // capacitances: checked at 1e-7.
        KitTolerance t;
        t.relative = 1e-7;
        t.absolute = 1e-13;
        const std::vector<std::string> failures = kitJacobianCheck(bench, points, KitForm::Transient, t);
        if (r.newer) {
            EXPECT_EQ(kitReport(failures), "") << r.version;
        } else {
            ASSERT_FALSE(failures.empty()) << r.version;
            EXPECT_NE(kitReport(failures).find("column Drain"), std::string::npos) << kitReport(failures);
        }
    }
}

// A grading coefficient of exactly 1 (the formula's (1 - arg^(1-m)) / (1 -
// m) is 0/0 there) takes the limit: Q = -P c ln(1 - v/P), C = c / (1 - v/P).
// c = cj as = 5e-4 x 1e-11 = 5e-15 F, P = pb = 1 V (at tnom), no sidewalls;
// at vbs = -1: C = 2.5e-15 F, Q = -5e-15 ln 2 = -3.465736e-15 C.
TEST(Bsim3v32Junctions, GradingOfOneTakesTheLimit)
{
    KitBench bench("BSIM3v32", card + " cj=5e-4 mj=1 cjsw=0 cjswg=0 pb=1", sizes + " as=1e-11 ad=1e-11");
    ASSERT_EQ(bench.failure(), "");
    const BSIM3v32instance* here = instanceOf(bench);
    bench.holdHistory(1e-9);
    ASSERT_TRUE(bench.settle(modeTransient | initFloating, bias(bench, 0.0, 0.0, -1.0)));
    EXPECT_NEAR(here->capbs, 2.5e-15, 1e-24);
    const double qbs = bench.circuit()->stateVectors[0][here->head.header.stateBase + BSIM3V32_STATE_QBS];
    EXPECT_NEAR(qbs, -5e-15 * std::log(2.0), 1e-24);
}

} // namespace
