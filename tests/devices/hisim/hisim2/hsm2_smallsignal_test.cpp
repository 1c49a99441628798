// The HiSIM2 small-signal and pole-zero loads on an operating point the
// test writes into the instance: reverse mode is the mirror of normal
// mode (drain and source exchanged, symmetric junctions); the pole-zero
// load at s = j omega equals the small-signal load at omega, and at s = 0
// the small-signal load at omega = 0, which adds conductances only; the
// GIDL part enters the pole-zero load only with cogidl; with conqs the
// small-signal load at omega = 0 is real.
#include "hsm2_test_support.h"
#include "kit_bench.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>
#include <utility>

namespace {

HSM2instance* instanceOf(KitBench& bench)
{
    return reinterpret_cast<HSM2instance*>(bench.instance());
}

// An operating point with every field the loads read set.
void setOperatingPoint(HSM2instance* h, int mode)
{
    HSM2outputs& o = h->out;
    h->HSM2_mode = mode;
    o.HSM2_gm = 1e-4, o.HSM2_gds = 2e-6, o.HSM2_gmbs = 3e-5;
    o.HSM2_gbd = o.HSM2_gbs = 1e-9;
    o.HSM2_gbgs = 1e-8, o.HSM2_gbds = 2e-8, o.HSM2_gbbs = 3e-9;
    o.HSM2_cggb = 2e-15, o.HSM2_cgdb = -0.5e-15, o.HSM2_cgsb = -1e-15;
    o.HSM2_cbgb = -0.3e-15, o.HSM2_cbdb = -0.1e-15, o.HSM2_cbsb = -0.2e-15;
    o.HSM2_cdgb = -0.6e-15, o.HSM2_cddb = 0.4e-15, o.HSM2_cdsb = 0.1e-15;
    o.HSM2_capbd = o.HSM2_capbs = 0.7e-15;
    o.HSM2_gigidlgs = 1e-10, o.HSM2_gigidlds = 2e-10, o.HSM2_gigidlbs = 3e-11;
    o.HSM2_gigislgd = 1e-10, o.HSM2_gigislsd = 2e-10, o.HSM2_gigislbd = 3e-11;
}

KitComplexMatrix mirrored(const KitBench& bench, const KitComplexMatrix& m)
{
    const int d = bench.unknownIndex("Drain");
    const int s = bench.unknownIndex("Source");
    KitComplexMatrix out = m;
    const auto swapIndex = [&](int k) { return k == d ? s : k == s ? d : k; };
    for (size_t i = 0; i < m.size(); i++) {
        for (size_t j = 0; j < m.size(); j++)
            out[static_cast<size_t>(swapIndex(static_cast<int>(i)))][static_cast<size_t>(swapIndex(static_cast<int>(j)))]
                = m[i][j];
    }
    return out;
}

// A bench of the model card with the written operating point in normal mode.
std::unique_ptr<KitBench> benchAt(const std::string& model)
{
    auto bench = std::make_unique<KitBench>("HiSIM2", "nmos level=61 " + model, "w=10u l=1u");
    EXPECT_EQ(bench->failure(), "");
    setOperatingPoint(instanceOf(*bench), 1);
    return bench;
}

void expectSame(const KitComplexMatrix& a, const KitComplexMatrix& b, const std::string& what)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) {
        for (size_t j = 0; j < a.size(); j++) {
            const double scale = 1e-12 * (std::abs(b[i][j]) + 1e-30);
            EXPECT_NEAR(a[i][j].real(), b[i][j].real(), scale) << what << " (" << i << "," << j << ")";
            EXPECT_NEAR(a[i][j].imag(), b[i][j].imag(), scale) << what << " (" << i << "," << j << ")";
        }
    }
}

TEST(Hsm2SmallSignal, ReverseIsTheMirrorAndPoleZeroMatchesAc)
{
    HSM2evaluationInstalled evaluation;
    const std::unique_ptr<KitBench> owned = benchAt("cogidl=1");
    KitBench& bench = *owned;
    HSM2instance* h = instanceOf(bench);
    ASSERT_EQ(bench.loadAc(1e6), ERR_OK);
    const KitComplexMatrix forward = bench.complexStamps();
    setOperatingPoint(h, -1);
    ASSERT_EQ(bench.loadAc(1e6), ERR_OK);
    expectSame(bench.complexStamps(), mirrored(bench, forward), "ac reverse");
    setOperatingPoint(h, 1);
    ASSERT_EQ(bench.loadPz({ 0.0, 1e6 }), ERR_OK);
    expectSame(bench.complexStamps(), forward, "pz at j omega");
    ASSERT_EQ(bench.loadAc(0.0), ERR_OK);
    const KitComplexMatrix dc = bench.complexStamps();
    for (const auto& row : dc) {
        for (const auto& y : row)
            EXPECT_EQ(y.imag(), 0.0);
    }
    ASSERT_EQ(bench.loadPz({ 0.0, 0.0 }), ERR_OK);
    expectSame(bench.complexStamps(), dc, "pz at 0");
}

// Without cogidl the pole-zero load leaves out the GIDL part the
// small-signal load always adds: their difference at (D, D) is gigidlds.
TEST(Hsm2SmallSignal, GidlPartOnlyWithCogidlInPoleZero)
{
    HSM2evaluationInstalled evaluation;
    const std::unique_ptr<KitBench> owned = benchAt("cogidl=0");
    KitBench& bench = *owned;
    ASSERT_EQ(bench.loadAc(0.0), ERR_OK);
    const KitComplexMatrix ac = bench.complexStamps();
    ASSERT_EQ(bench.loadPz({ 0.0, 0.0 }), ERR_OK);
    const KitComplexMatrix pz = bench.complexStamps();
    const size_t d = static_cast<size_t>(bench.unknownIndex("Drain"));
    EXPECT_NEAR(ac[d][d].real() - pz[d][d].real(), 2e-10, 1e-22);
}

// With conqs the capacitive part falls as 1/(1 + (omega tau)^2); at
// omega = 0 the load is real whatever the charges.
TEST(Hsm2SmallSignal, NonQuasiStaticAtZeroFrequencyIsReal)
{
    HSM2evaluationInstalled evaluation;
    const std::unique_ptr<KitBench> owned = benchAt("conqs=1");
    KitBench& bench = *owned;
    HSM2outputs& o = instanceOf(bench)->out;
    o.HSM2_nqs_tau = 1e-9, o.HSM2_nqs_taub = 2e-9;
    o.HSM2_nqs_xd = 0.4, o.HSM2_nqs_qi = -1e-15;
    o.HSM2_nqs_qi_g = -2e-15, o.HSM2_nqs_qi_d = 0.3e-15, o.HSM2_nqs_qi_b = 0.1e-15;
    o.HSM2_nqs_qb_g = 0.5e-15, o.HSM2_nqs_qb_d = 0.1e-15, o.HSM2_nqs_qb_b = -0.4e-15;
    o.HSM2_nqs_xd_g = 0.01, o.HSM2_nqs_xd_d = 0.02, o.HSM2_nqs_xd_b = 0.0;
    ASSERT_EQ(bench.loadAc(0.0), ERR_OK);
    for (const auto& row : bench.complexStamps()) {
        for (const auto& y : row)
            EXPECT_EQ(y.imag(), 0.0);
    }
    // At omega tau = 1 the gate row's capacitance by the gate is
    // -(qi_g/2 + qb_g/(1 + 4)) = 1e-15 - 0.1e-15 = 0.9 fF (plus the junction-free block).
    ASSERT_EQ(bench.loadAc(1e9), ERR_OK);
    const size_t g = static_cast<size_t>(bench.unknownIndex("Gate"));
    EXPECT_NEAR(bench.complexStamps()[g][g].imag() / 1e9, 0.9e-15, 1e-27);
}

} // namespace
