// The BSIM4v6 AC and pole-zero loads through the device kit's harness, on
// circuits built by the kind's real setup and temperature pass: the AC
// load's real part at a low frequency against the DC stamps, the
// pole-zero load at s = j omega against the AC load element by element
// (omega = 2 pi x 1 Hz and 2 pi x 1 MHz), and the AC capacitances against
// the derivatives of the charges, in both orientations (modeSign +1 and
// -1), n- and p-channel, for rdsmod 0/1, rbodymod 0/1, rgatemod 0 to 3,
// acnqsmod and trnqsmod; a wrong AC stamp failing, named by its element;
// the one-pole response of acnqsmod at omega taunet = 1; m on every
// element, the charge node's unit included; and the pole-zero charge-node
// form of acnqsmod.
#include "../b4_smallsignal_grid.h"
#include "kit_checks.h"

#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace b4grid;

const std::string nch = "version=4.6.5 vth0=0.7 u0=0.067 eu=1.67";

class Bsim4v6SmallSignal : public ::testing::TestWithParam<Card> { };

TEST_P(Bsim4v6SmallSignal, AcAgainstDcAndPoleZeroAgainstAc)
{
    checkSmallSignal("BSIM4v6", GetParam());
}

TEST_P(Bsim4v6SmallSignal, AcCapacitancesAreTheChargesDerivatives)
{
    checkCharges("BSIM4v6", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cards, Bsim4v6SmallSignal, ::testing::ValuesIn(cards("4.6.5")),
    [](const auto& info) { return std::string(info.param.name); });

BSIM4v6instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<BSIM4v6instance*>(bench.instance());
}

// The AC load with its (D', G') element off by 10 % of gm.
ErrorCode wrongAcLoad(ModelHeader* head, CircuitRecord* circuit)
{
    if (ErrorCode error = BSIM4v6slots::loadAc(head, circuit))
        return error;
    for (InstanceHeader* i = head->instances; i; i = i->nextInstance) {
        auto* here = reinterpret_cast<BSIM4v6instance*>(i);
        here->elements[B4_DP_GP]->Re += 0.1 * here->gm;
    }
    return ERR_OK;
}

DeviceDescriptor wrongAcKind()
{
    DeviceDescriptor kind = BSIM4v6descriptor;
    kind.deviceName = "KitWrongAcBsim4v6";
    kind.loadAc = wrongAcLoad;
    return kind;
}

DeviceDescriptor wrongAc = wrongAcKind();

TEST(Bsim4v6SmallSignalBites, AWrongAcStampFailsNamingItsElement)
{
    KitBench::extraKinds = { &wrongAc };
    {
        KitBench bench("KitWrongAcBsim4v6", nch, sizes);
        ASSERT_EQ(bench.failure(), "");
        std::vector<KitBiasPoint> grid = points(bench, 1.0);
        grid.resize(1);
        const std::vector<std::string> failures = kitSmallSignalCheck(bench, grid, 2.0 * M_PI, sameNumbers());
        ASSERT_FALSE(failures.empty());
        for (const std::string& line : failures)
            EXPECT_NE(line.find("row Drain, column Gate"), std::string::npos) << line;
    }
    KitBench::extraKinds.clear();
}

// The matrix of the bench at a saturated bias after a small-signal load,
// AC at omega.
KitComplexMatrix acAt(KitBench& bench, double omega)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    x[bench.unknownIndex("Gate")] = 1.0;
    x[bench.unknownIndex("Drain")] = 1.2;
    EXPECT_TRUE(bench.settle(modeDcOp, x));
    bench.load(modeDcOp | initSmallSignal);
    bench.loadAc(omega);
    return bench.complexStamps();
}

// acnqsmod at omega taunet = 1: a = 1 / (1 + 1) = 1/2 and b = 1/2, so the
// drain row's gate column has the real part gm / 2 + cdg b omega = (gm +
// cdg omega) / 2 and the imaginary part -gm / 2 + (cdg a - cgdo) omega
// (no gate resistance: the overlap Co sits in bDG = (cdgR - Co) omega).
TEST(Bsim4v6SmallSignalNqs, OnePoleAtOmegaTaunetOne)
{
    KitComplexMatrix low;
    {
        KitBench bench("BSIM4v6", nch, sizes + " acnqsmod=1");
        ASSERT_EQ(bench.failure(), "");
        acAt(bench, 1.0);
        const BSIM4v6instance* h = instanceOf(bench);
        ASSERT_GT(h->taunet, 0.0);
        const double omega = 1.0 / h->taunet;
        const KitComplexMatrix ac = acAt(bench, omega);
        const std::complex<double> y = ac[bench.unknownIndex("Drain")][bench.unknownIndex("Gate")];
        EXPECT_NEAR(y.real(), 0.5 * (h->gm + h->cdg * omega), 1e-9 * h->gm);
        EXPECT_NEAR(y.imag(), -0.5 * h->gm + (0.5 * h->cdg - h->cgdoEff) * omega, 1e-9 * h->gm);
        low = acAt(bench, 0.0);
    }
    // At omega 0 the one-pole form is the quasi-static one.
    KitBench qs("BSIM4v6", nch, sizes);
    ASSERT_EQ(qs.failure(), "");
    const KitComplexMatrix ref = acAt(qs, 0.0);
    for (size_t i = 0; i < low.size(); i++)
        for (size_t j = 0; j < low.size(); j++)
            EXPECT_EQ(low[i][j], ref[i][j]) << i << " " << j;
}

// m = 2 doubles every element of m = 1, the trnqsmod charge node's unit
// diagonal included (m x 1 on its real part).
TEST(Bsim4v6SmallSignalMultiplier, EveryElementTimesM)
{
    const std::string instance = sizes + " trnqsmod=1 rgatemod=3 rbodymod=1";
    auto matrix = [&](const std::string& m, int* q) {
        KitBench bench("BSIM4v6", nch, instance + m);
        EXPECT_EQ(bench.failure(), "");
        *q = bench.unknownIndex("x1#charge");
        return acAt(bench, 2.0 * M_PI * 1e6);
    };
    int q = -1;
    const KitComplexMatrix a = matrix("", &q);
    const KitComplexMatrix b = matrix(" m=2", &q);
    ASSERT_GE(q, 0);
    EXPECT_EQ(a[q][q], std::complex<double>(1.0, 0.0));
    EXPECT_EQ(b[q][q], std::complex<double>(2.0, 0.0));
    int nonZero = 0;
    for (size_t i = 0; i < a.size(); i++) {
        for (size_t j = 0; j < a.size(); j++) {
            EXPECT_NEAR(b[i][j].real(), 2.0 * a[i][j].real(), 1e-12 * std::abs(a[i][j]) + 1e-30) << i << " " << j;
            EXPECT_NEAR(b[i][j].imag(), 2.0 * a[i][j].imag(), 1e-12 * std::abs(a[i][j]) + 1e-30) << i << " " << j;
            nonZero += a[i][j] != 0.0;
        }
    }
    EXPECT_GT(nonZero, 40);
}

// The pole-zero form of acnqsmod (with the charge node of trnqsmod): no
// capacitance between the gate, drain, source and bulk primes (the
// junction and overlap capacitances of the default card included), the
// charge node's diagonal m (gtau + 1e-9 s), and the drain and source
// shares of the relaxation current gtau in its column, summing to the
// gate's -gtau (charge conservation: dxpart + sxpart = 1).
TEST(Bsim4v6PoleZero, ChargeNodeFormOfAcnqsmod)
{
    KitBench bench("BSIM4v6", nch, sizes + " acnqsmod=1 trnqsmod=1");
    ASSERT_EQ(bench.failure(), "");
    acAt(bench, 1.0);
    const std::complex<double> s(0.0, 2.0 * M_PI * 1e6);
    bench.loadPz(s);
    const KitComplexMatrix pz = bench.complexStamps();
    const BSIM4v6instance* h = instanceOf(bench);
    const char* primes[] = { "Drain", "Gate", "Source", "Bulk" };
    for (const char* r : primes)
        for (const char* c : primes)
            EXPECT_EQ(pz[bench.unknownIndex(r)][bench.unknownIndex(c)].imag(), 0.0) << r << " " << c;
    const int q = bench.unknownIndex("x1#charge");
    EXPECT_NEAR(pz[q][q].real(), h->gtau, 1e-15 * h->gtau);
    EXPECT_NEAR(pz[q][q].imag(), 1e-9 * s.imag(), 1e-15 * s.imag());
    const double dq = pz[bench.unknownIndex("Drain")][q].real();
    const double sq = pz[bench.unknownIndex("Source")][q].real();
    EXPECT_NEAR(pz[bench.unknownIndex("Gate")][q].real(), -h->gtau, 1e-15 * h->gtau);
    EXPECT_NEAR(dq + sq, h->gtau, 1e-12 * h->gtau);
    EXPECT_GT(dq, 0.0);
    EXPECT_GT(sq, 0.0);
}

} // namespace
