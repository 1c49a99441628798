// BSIM2 through the device kit's harness: the DC and transient Jacobians,
// the charges against the AC capacitances and the small-signal loads
// against the DC one, in the exponential, spline, linear and saturation
// regions (each with vbs < 0, the hot-electron factor on), with drain and
// source exchanged, and for the charges also in accumulation and
// depletion, for n- and p-channel devices with every part present (series
// resistances from rsh, overlap and junction capacitances, m = 2).
#include "kit_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Vth = vfb + phi + k1 sqrt(phi - vbs) - k2 (phi - vbs) - Eta vds: 0.57 to
// 0.64 V over vbs in [-0.6, -0.4] and vds in [1, 3], so vgs in [0.55, 0.7]
// keeps VgsVth inside the spline's (-0.15, 0.2) and vgs below 0.4 in the
// exponential region. dl = dw = 0 as the harness's charge check compares
// the AC overlaps (Weff cgdo) with the transient ones (w cgdo).
const std::string baseCard =
    "vfb=-0.6 phi=0.7 k1=0.5 k2=0.02 eta0=0.01 etab=-0.002 mu0=400 mu0b=5 mus0=500 musb=3 mu20=1.5 mu2b=0.01 "
    "mu2g=0.02 mu30=10 mu3b=0.5 mu3g=0.3 mu40=0.5 mu4b=0.05 mu4g=0.02 ua0=0.2 uab=0.01 ub0=0.01 ubb=0.001 u10=0.1 "
    "u1b=0.01 u1d=0.5 n0=1.4 nb=0.5 nd=0.05 vof0=1.8 vofb=0.1 vofd=0.05 ai0=0.5 aib=0.01 bi0=5 bib=0.1 vghigh=0.2 "
    "vglow=-0.15 tox=0.02 vdd=5 vgg=5 vbb=-5 cgso=2e-10 cgdo=2.5e-10 cgbo=1e-10 rsh=20 js=1e-4 cj=2e-4 "
    "cjsw=1e-10 mj=0.5 mjsw=0.33 pb=0.8 pbsw=0.9 lvfb=0.01 wk1=0.02";
const char* const instanceCard = "w=10u l=1u ad=2e-11 as=2.4e-11 pd=8e-6 ps=9e-6 nrd=0.5 nrs=0.4 m=2";

KitBiasRegion region(const char* name, std::pair<double, double> vgs, std::pair<double, double> vds,
    std::pair<double, double> vbs)
{
    return KitBiasRegion { name, { vgs, vds, vbs, { -1.0, 1.0 }, { -0.05, 0.05 }, { -0.05, 0.05 } },
        [](const std::vector<double>& a) {
            const double sp = a[3];
            const double dp = sp + a[1];
            return std::map<std::string, double> { { "Gate", sp + a[0] }, { "Bulk", sp + a[2] },
                { "x1#source", sp }, { "Source", sp - a[5] }, { "x1#drain", dp }, { "Drain", dp + a[4] } };
        } };
}

// Drain and source exchanged, the gate and the bulk against the drain.
KitBiasRegion reversed(const char* name, std::pair<double, double> vgd, std::pair<double, double> vds,
    std::pair<double, double> vbd)
{
    return KitBiasRegion { name, { vgd, vds, vbd, { -1.0, 1.0 } }, [](const std::vector<double>& a) {
                              const double sp = a[3];
                              const double dp = sp + a[1];
                              return std::map<std::string, double> { { "Gate", dp + a[0] }, { "Bulk", dp + a[2] },
                                  { "x1#source", sp }, { "Source", sp }, { "x1#drain", dp }, { "Drain", dp } };
                          } };
}

KitBiasPlan b2Plan()
{
    KitBiasPlan plan;
    plan.regions = {
        region("exponential", { 0.2, 0.4 }, { 1.0, 3.0 }, { -0.6, -0.4 }),
        region("spline", { 0.55, 0.7 }, { 1.0, 3.0 }, { -0.6, -0.4 }),
        region("linear", { 3.0, 4.0 }, { 0.1, 0.8 }, { -0.8, -0.1 }),
        region("saturation", { 2.0, 3.0 }, { 3.5, 5.0 }, { -0.8, -0.1 }),
        region("accumulation", { -2.0, -1.5 }, { 0.5, 2.0 }, { -0.5, -0.1 }),
        reversed("reversed saturation", { 2.0, 3.0 }, { -5.0, -3.5 }, { -0.8, -0.1 }),
        reversed("reversed linear", { 3.0, 4.0 }, { -0.8, -0.1 }, { -0.8, -0.1 }),
    };
    plan.gridPoints = 32;
    plan.randomPoints = 16;
    plan.seed = 36;
    return plan;
}

void expectEveryCheckPasses(KitBench& bench, const std::vector<KitBiasPoint>& points)
{
    KitTolerance t;
    t.relative = 1e-5;
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Dc, t)), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, points, KitForm::Transient, t)), "");
    EXPECT_EQ(kitReport(kitChargeCheck(bench, points, t)), "");
    EXPECT_EQ(kitReport(kitSmallSignalCheck(bench, points, 2 * M_PI * 1e3, t)), "");
}

// Columns: name, the model parameters added to the base card.
struct Bsim2Variant {
    const char* name;
    const char* extra;
};

const Bsim2Variant variants[] = {
    { "full", "" },
    { "no_hot_electrons", "ai0=0 aib=0" },
    { "strong_inversion_drive_only", "n0=0" },
};

class Bsim2Harness : public ::testing::TestWithParam<Bsim2Variant> { };

TEST_P(Bsim2Harness, PassesEveryCheckOverItsRegions)
{
    KitBench bench("BSIM2", baseCard + " " + GetParam().extra, instanceCard);
    ASSERT_EQ(bench.failure(), "");
    ASSERT_GE(bench.unknownIndex("x1#drain"), 0);
    ASSERT_GE(bench.unknownIndex("x1#source"), 0);
    expectEveryCheckPasses(bench, kitBiasPoints(bench, b2Plan()));
}

INSTANTIATE_TEST_SUITE_P(Variants, Bsim2Harness, ::testing::ValuesIn(variants),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bsim2HarnessPmos, PassesAtMirroredBias)
{
    KitBench bench("BSIM2", "pmos " + baseCard, instanceCard);
    ASSERT_EQ(bench.failure(), "");
    KitBiasPlan plan = b2Plan();
    for (KitBiasRegion& r : plan.regions) {
        auto solution = r.solution;
        r.solution = [solution](const std::vector<double>& a) {
            std::map<std::string, double> x = solution(a);
            for (auto& entry : x)
                entry.second = -entry.second;
            return x;
        };
    }
    plan.gridPoints = 2;
    plan.randomPoints = 8;
    expectEveryCheckPasses(bench, kitBiasPoints(bench, plan));
}

} // namespace
