// BSIM3v32 AC and pole-zero loads on a bench instance whose operating
// point is set by hand (the values the load stores in the small-signal
// initialisation): stamps worked out from the conductances and
// capacitances, the mirror of a reversed instance, the multiplier, the
// pole-zero load at s = j omega against the AC load, and the charge node
// of nqsMod with its partition.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "kit_bench.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

namespace {

class Bsim3v32SmallSignal : public ::testing::Test {
protected:
    void SetUp() override { KitBench::extraKinds = { &BSIM3v32descriptor }; }
    void TearDown() override { KitBench::extraKinds.clear(); }
};

BSIM3v32instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<BSIM3v32instance*>(bench.instance());
}

// An operating point in saturation, with the capacitances of a charge-
// conserving set (each column of the gate, bulk and drain rows sums with
// the source row to zero) and overlaps and junctions equal on both sides,
// so that drain and source mirror each other.
void setOperatingPoint(BSIM3v32instance* h, int mode)
{
    h->mode = mode;
    h->gm = 1e-3, h->gds = 1e-4, h->gmbs = 2e-4;
    h->gbd = 1e-12, h->gbs = 1e-12, h->gbbs = 3e-9, h->gbgs = 2e-9, h->gbds = 1e-9;
    h->cggb = 2e-15, h->cgdb = -0.5e-15, h->cgsb = -1e-15;
    h->cbgb = -0.3e-15, h->cbdb = -0.1e-15, h->cbsb = -0.2e-15;
    h->cdgb = -0.6e-15, h->cddb = 0.4e-15, h->cdsb = 0.1e-15;
    h->capbd = 1e-16, h->capbs = 1e-16, h->cgdo = 3e-16, h->cgso = 3e-16;
    h->cqgb = 1e-15, h->cqdb = -0.2e-15, h->cqsb = -0.5e-15, h->cqbb = -0.3e-15;
    h->gtau = 1e-6, h->gtg = 1e-7, h->gtd = 2e-7, h->gts = 3e-7, h->gtb = 4e-7;
    h->qgate = 0.0, h->qbulk = 0.0, h->qdrn = 0.0;
}

// rsh 10 with a square each side: internal drain and source with 0.1 S
// (the bench's card has no version: 3.2.4).
const char* const seriesCard = "rsh=10";

int index(const KitBench& bench, const char* name)
{
    const int k = bench.unknownIndex(name);
    EXPECT_GE(k, 0) << name;
    return k;
}

// omega 1e6. Re(D',G) = gm; Re(S',G) = -gm; Re(D',D') = gdpr + gds + gbd
// + gbds (the substrate current's drain share); Re(D',S') = -(gds + gm +
// gmbs) - (-(gbgs + gbds + gbbs)); Im(G,G) = omega (cggb + cgdo + cgso +
// cgbo) = 1e6 x 2.6e-15 (cgbo 0: dwc = 0); Im(D',D') = omega (cddb + capbd
// + cgdo) = 1e6 x 0.8e-15; Im(D',G) = omega (cdgb - cgdo) = -0.9e-9.
TEST_F(Bsim3v32SmallSignal, StampsByHand)
{
    KitBench bench("BSIM3v32", seriesCard, "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    setOperatingPoint(instanceOf(bench), 1);
    ASSERT_EQ(bench.loadAc(1e6), ERR_OK);
    const KitComplexMatrix y = bench.complexStamps();
    const int g = index(bench, "Gate");
    const int dp = index(bench, "x1#drain");
    const int sp = index(bench, "x1#source");
    const int d = index(bench, "Drain");
    EXPECT_NEAR(y[dp][g].real(), 1e-3 + 2e-9, 1e-18);
    EXPECT_NEAR(y[sp][g].real(), -1e-3, 1e-18);
    EXPECT_NEAR(y[dp][dp].real(), 0.1 + 1e-4 + 1e-12 + 1e-9, 1e-15);
    EXPECT_NEAR(y[dp][sp].real(), -(1e-4 + 1e-3 + 2e-4) - 6e-9, 1e-18);
    EXPECT_NEAR(y[d][dp].real(), -0.1, 1e-15);
    EXPECT_NEAR(y[g][g].imag(), 2.6e-9, 1e-22);
    EXPECT_NEAR(y[dp][dp].imag(), 0.8e-9, 1e-22);
    EXPECT_NEAR(y[dp][g].imag(), -0.9e-9, 1e-22);
    // Nothing on the charge node without nqsMod.
    EXPECT_EQ(bench.unknownIndex("x1#charge"), -1);
}

// The stamps with the drain and source terminals, internal and external,
// exchanged.
KitComplexMatrix mirrored(const KitBench& bench, const KitComplexMatrix& y)
{
    std::vector<int> p(y.size());
    for (size_t k = 0; k < p.size(); k++)
        p[k] = static_cast<int>(k);
    std::swap(p[bench.unknownIndex("Drain")], p[bench.unknownIndex("Source")]);
    std::swap(p[bench.unknownIndex("x1#drain")], p[bench.unknownIndex("x1#source")]);
    KitComplexMatrix out = y;
    for (size_t i = 0; i < y.size(); i++) {
        for (size_t j = 0; j < y.size(); j++)
            out[p[i]][p[j]] = y[i][j];
    }
    return out;
}

void expectSame(const KitComplexMatrix& a, const KitComplexMatrix& b, double factor, const std::string& what)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) {
        for (size_t j = 0; j < a.size(); j++) {
            const double scale = 1e-12 * (std::abs(b[i][j]) + 1e-30);
            EXPECT_NEAR(a[i][j].real(), factor * b[i][j].real(), scale * factor) << what << " (" << i << "," << j << ")";
            EXPECT_NEAR(a[i][j].imag(), factor * b[i][j].imag(), scale * factor) << what << " (" << i << "," << j << ")";
        }
    }
}

// The same stored values under mode -1 describe the mirrored device: the
// admittance is the forward one with drain and source exchanged, for the
// AC and the pole-zero load, with and without the charge node.
TEST_F(Bsim3v32SmallSignal, ReversedIsTheMirror)
{
    for (const char* nqs : { "", "nqsmod=1" }) {
        KitBench bench("BSIM3v32", seriesCard, std::string("w=10u l=1u ") + nqs);
        ASSERT_EQ(bench.failure(), "");
        BSIM3v32instance* h = instanceOf(bench);
        setOperatingPoint(h, 1);
        ASSERT_EQ(bench.loadAc(1e6), ERR_OK);
        const KitComplexMatrix forward = bench.complexStamps();
        setOperatingPoint(h, -1);
        ASSERT_EQ(bench.loadAc(1e6), ERR_OK);
        expectSame(bench.complexStamps(), mirrored(bench, forward), 1.0, std::string("ac ") + nqs);
        setOperatingPoint(h, 1);
        ASSERT_EQ(bench.loadPz({ -2e5, 1e6 }), ERR_OK);
        const KitComplexMatrix pzForward = bench.complexStamps();
        setOperatingPoint(h, -1);
        ASSERT_EQ(bench.loadPz({ -2e5, 1e6 }), ERR_OK);
        expectSame(bench.complexStamps(), mirrored(bench, pzForward), 1.0, std::string("pz ") + nqs);
    }
}

// m = 2 doubles every element, real and imaginary; the pole-zero load at
// s = j omega equals the AC load at omega, and at s = 0 the AC load at
// omega = 0, which adds conductances only.
TEST_F(Bsim3v32SmallSignal, MultiplierAndPoleZeroAgainstAc)
{
    for (const char* nqs : { "", "nqsmod=1" }) {
        KitBench bench("BSIM3v32", seriesCard, std::string("w=10u l=1u ") + nqs);
        ASSERT_EQ(bench.failure(), "");
        BSIM3v32instance* h = instanceOf(bench);
        setOperatingPoint(h, 1);
        ASSERT_EQ(bench.loadAc(1e6), ERR_OK);
        const KitComplexMatrix one = bench.complexStamps();
        ASSERT_EQ(bench.loadPz({ 0.0, 1e6 }), ERR_OK);
        expectSame(bench.complexStamps(), one, 1.0, std::string("pz at j omega ") + nqs);
        ASSERT_EQ(bench.loadAc(0.0), ERR_OK);
        const KitComplexMatrix dc = bench.complexStamps();
        for (const auto& row : dc) {
            for (const auto& y : row)
                EXPECT_EQ(y.imag(), 0.0) << nqs;
        }
        ASSERT_EQ(bench.loadPz({ 0.0, 0.0 }), ERR_OK);
        expectSame(bench.complexStamps(), dc, 1.0, std::string("pz at 0 ") + nqs);
        h->m = 2.0;
        ASSERT_EQ(bench.loadAc(1e6), ERR_OK);
        expectSame(bench.complexStamps(), one, 2.0, std::string("m = 2 ") + nqs);
    }
}

// nqsMod 1: the intrinsic capacitances leave the terminals (Im(G,G) =
// omega (cgdo + cgso) = 1e6 x 6e-16) for the charge node (Im(Q,G) = -omega
// cqgb, Im(Q,Q) = omega 1e-9). A channel charge of 0 falls back to xpart 0
// (below 0.5): the drain takes 0.4 of gtau on (D',Q), the source 0.6;
// qgate 1e-15, qbulk -0.2e-15 and qdrn -4e-16 (qcheq = -8e-16, far above
// 1e-5 cox weffCV leffCV) split it qdrn / qcheq = 0.5.
TEST_F(Bsim3v32SmallSignal, ChargeNodeAndPartition)
{
    KitBench bench("BSIM3v32", seriesCard, "w=10u l=1u nqsmod=1");
    ASSERT_EQ(bench.failure(), "");
    BSIM3v32instance* h = instanceOf(bench);
    setOperatingPoint(h, 1);
    ASSERT_EQ(bench.loadAc(1e6), ERR_OK);
    KitComplexMatrix y = bench.complexStamps();
    const int g = index(bench, "Gate");
    const int q = index(bench, "x1#charge");
    const int dp = index(bench, "x1#drain");
    const int sp = index(bench, "x1#source");
    EXPECT_NEAR(y[g][g].imag(), 6e-10, 1e-23);
    EXPECT_NEAR(y[q][g].imag(), -1e-9, 1e-22);
    EXPECT_NEAR(y[q][q].imag(), 1e6 * 1e-9, 1e-12);
    EXPECT_NEAR(y[q][q].real(), 1e-6, 1e-18);
    EXPECT_NEAR(y[dp][q].real(), 0.4e-6, 1e-18);
    EXPECT_NEAR(y[sp][q].real(), 0.6e-6, 1e-18);
    EXPECT_NEAR(y[g][q].real(), -1e-6, 1e-18);
    h->qgate = 1e-15, h->qbulk = -0.2e-15, h->qdrn = -4e-16;
    ASSERT_EQ(bench.loadAc(1e6), ERR_OK);
    y = bench.complexStamps();
    EXPECT_NEAR(y[dp][q].real(), 0.5e-6, 1e-18);
    EXPECT_NEAR(y[sp][q].real(), 0.5e-6, 1e-18);
}

} // namespace
