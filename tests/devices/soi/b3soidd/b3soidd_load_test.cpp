// The B3SOIDD load on a bench of the device kit: a NaN in the stamps ends
// the program with the two lines; a floating body's negative voltage is
// clamped to 0 in the DC modes only; the junction start from zero initial
// conditions; the pole-zero stamps scale with m; the body-junction charge
// is continuous with slope Cj at Vbs = 0; the substrate curve is
// continuous at its break points; the charge columns sum to zero.
#include "b3soidd_kit.h"

#include "devices/soi/b3soidd/b3soidd_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

constexpr int dcMode = modeDcOp | initFloating;
constexpr int transientMode = modeTransient | initFloating;

B3SOIDDinstance* dd(const KitBench& bench)
{
    return reinterpret_cast<B3SOIDDinstance*>(bench.instance());
}

std::vector<double> biasOf(const KitBench& bench, double vd, double vg, double vb, double ve = 0.0)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    b3soiddPut(bench, x, "d", vd);
    b3soiddPut(bench, x, "g", vg);
    b3soiddPut(bench, x, "e", ve);
    b3soiddPut(bench, x, "b", vb);
    b3soiddPut(bench, x, bench.instanceName() + "#Body", vb);
    return x;
}

const double* states(const KitBench& bench)
{
    return bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
}

TEST(B3soiddLoadDeath, NanInTheStampsEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    KitBench bench("B3SOIDD", b3soiddCardD1, "w=10u l=1u", 27.0, "m1", b3soiddFiveNodes);
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(dcMode, biasOf(bench, 1.0, 1.5, 0.0)));
    dd(bench)->sizeParams->u0temp = NAN;
    EXPECT_EXIT(bench.load(dcMode), ::testing::ExitedWithCode(1),
        "Quimsel says:  YOU TURKEY!  [A-Za-z]+ is NaN for instance m1 at time 0!\n The program exit!\n");
}

// With the circuit's bypass on, a load at the solution of the last one
// keeps its linearisation: no evaluation (a poisoned mobility would make
// NaN stamps), the same stamps.
TEST(B3soiddLoad, BypassKeepsTheStoredLinearisation)
{
    KitBench bench("B3SOIDD", b3soiddCardD1, "w=10u l=1u", 27.0, "m1", b3soiddFiveNodes);
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(dcMode, biasOf(bench, 1.0, 1.5, 0.1)));
    const KitMatrix before = bench.stamps();
    bench.circuit()->bypass = 1;
    dd(bench)->sizeParams->u0temp = NAN;
    bench.load(dcMode);
    EXPECT_EQ(bench.stamps(), before);
}

// A body 0.1 V below the source: a DC load of the floating body (four
// nodes) takes 0, a transient load keeps it; a body given on the card
// keeps it in both.
TEST(B3soiddLoad, FloatingBodyClampedInDcModesOnly)
{
    struct Case {
        bool five;
        int mode;
        double expected;
    };
    const Case cases[] = { { false, dcMode, 0.0 }, { false, transientMode, -0.1 }, { true, dcMode, -0.1 },
        { true, transientMode, -0.1 } };
    for (const Case& c : cases) {
        KitBench bench(
            "B3SOIDD", b3soiddCardD1, "w=10u l=1u", 27.0, "m1", c.five ? b3soiddFiveNodes : b3soiddFourNodes);
        ASSERT_EQ(bench.failure(), "");
        ASSERT_TRUE(bench.settle(c.mode, biasOf(bench, 0.5, 1.0, 0.0)));
        bench.holdHistory(1e-9);
        // The body's node alone moves: within the 0.2 V step of the limiter.
        bench.circuit()->rhsOld[dd(bench)->bNode] = -0.1;
        bench.load(c.mode);
        EXPECT_DOUBLE_EQ(states(bench)[B3SOIFD_STATE_VBS], c.expected) << c.five << " " << c.mode;
    }
}

// The junction start with every initial condition 0: vgs = 0.1 + vth0,
// the others 0; the first Newton iteration counts from there.
TEST(B3soiddLoad, JunctionStartFromZeroInitialConditions)
{
    KitBench bench("B3SOIDD", b3soiddCardD1, "w=10u l=1u", 27.0, "m1", b3soiddFourNodes);
    ASSERT_EQ(bench.failure(), "");
    bench.load(modeDcOp | initJunction);
    const double* s = states(bench);
    EXPECT_DOUBLE_EQ(s[B3SOIFD_STATE_VGS], 0.1 + dd(bench)->sizeParams->vth0);
    EXPECT_EQ(s[B3SOIFD_STATE_VBS], 0.0);
    EXPECT_EQ(s[B3SOIFD_STATE_VDS], 0.0);
    EXPECT_EQ(s[B3SOIFD_STATE_VES], 0.0);
    EXPECT_EQ(dd(bench)->iterationCount, 1);
}

// m = 3 triples every pole-zero entry, real and imaginary (the body's
// included).
TEST(B3soiddLoad, PoleZeroStampsScaleWithTheMultiplier)
{
    auto stampsWith = [](const std::string& m) {
        KitBench bench("B3SOIDD", b3soiddCardD1, "w=10u l=1u " + m, 27.0, "m1", b3soiddFiveNodes);
        EXPECT_EQ(bench.failure(), "");
        EXPECT_TRUE(bench.settle(modeDcOp | initFloating, biasOf(bench, 1.0, 1.5, 0.1)));
        bench.load(modeDcOp | initSmallSignal);
        bench.loadPz(std::complex<double>(-1e6, 2e8));
        return std::make_pair(bench.complexStamps(), bench.unknownIndex("b"));
    };
    const auto [one, b] = stampsWith("");
    const auto [three, b3] = stampsWith("m=3");
    ASSERT_EQ(one.size(), three.size());
    int nonzero = 0;
    for (std::size_t r = 0; r < one.size(); r++) {
        for (std::size_t c = 0; c < one.size(); c++) {
            EXPECT_NEAR(std::abs(three[r][c] - 3.0 * one[r][c]), 0.0, 1e-12 * std::abs(three[r][c]) + 1e-30)
                << r << " " << c;
            if (one[r][c] != 0.0)
                nonzero++;
        }
    }
    EXPECT_GT(nonzero, 10);
    EXPECT_NE(one[b][b], 0.0);
}

// Body-junction charges alone (no intrinsic charge, no overlaps): at
// vds = 0 the body row's capacitance is that of the two side walls, each
// Cj = tsi cjswg weff / 1e-7 = 1e-15 F at Vbs = 0, continuous across 0.
TEST(B3soiddLoad, JunctionChargeSlopeAtZeroBias)
{
    KitBench bench("B3SOIDD", b3soiddCardD1 + " xpart=-1 cgso=0 cgdo=0 cgeo=0 cjswg=1e-10", "w=10u l=1u", 27.0, "m1",
        b3soiddFiveNodes);
    ASSERT_EQ(bench.failure(), "");
    std::vector<double> caps, charges;
    for (double vb : { -1e-6, 0.0, 1e-6 }) {
        ASSERT_TRUE(bench.settle(transientMode, biasOf(bench, 0.0, 0.0, vb)));
        caps.push_back(dd(bench)->cLocal[B3SOIFD_L_B][B3SOIFD_L_B]);
        charges.push_back(dd(bench)->chargeValues[0]);
    }
    for (double c : caps)
        EXPECT_NEAR(c, 2e-15, 2e-15 * 1e-5);
    EXPECT_NEAR((charges[2] - charges[0]) / 2e-6, 2e-15, 2e-15 * 1e-5);
}

// The source's and drain's charges against the backgate on the substrate
// curve (no intrinsic charge, no overlaps): continuous in value at the
// break points vsdfb, vsdMid and vsdth of the source side (source
// grounded: the curve's voltage is -ve).
TEST(B3soiddLoad, SubstrateCurveIsContinuous)
{
    KitBench bench("B3SOIDD", b3soiddCardD1 + " xpart=-1 cgso=0 cgdo=0 cgeo=0 csdmin=1e-5", "w=10u l=1u", 27.0, "m1",
        b3soiddFiveNodes);
    ASSERT_EQ(bench.failure(), "");
    const B3SOIDDinstance* h = dd(bench);
    const double breaks[] = { h->sizeParams->vsdfb, h->vsdMid, h->sizeParams->vsdth };
    for (double v : breaks) {
        double q[2];
        double cap = 0.0;
        for (int side = 0; side < 2; side++) {
            const double ve = -(v + (side ? 1e-9 : -1e-9));
            ASSERT_TRUE(bench.settle(transientMode, biasOf(bench, 0.0, 0.0, 0.0, ve)));
            q[side] = h->chargeValues[3];
            cap = std::max(cap, std::fabs(h->cLocal[B3SOIFD_L_E][B3SOIFD_L_E]));
        }
        EXPECT_LE(std::fabs(q[1] - q[0]), 2e-9 * cap * 1.01 + 1e-30) << v;
    }
}

// Every column of the charge rows sums to zero: no charge is made or lost.
TEST(B3soiddLoad, ChargeColumnsSumToZero)
{
    for (const char* xpart : { "xpart=0", "xpart=0.4", "xpart=0.5", "xpart=1" }) {
        KitBench bench("B3SOIDD", b3soiddCardD1 + " " + xpart, "w=10u l=1u", 27.0, "m1", b3soiddFourNodes);
        ASSERT_EQ(bench.failure(), "");
        ASSERT_TRUE(bench.settle(transientMode, biasOf(bench, 1.0, 1.5, 0.2)));
        const B3SOIDDinstance* h = dd(bench);
        for (int c = 0; c < B3SOIFD_LOCAL_NODES; c++) {
            double sum = 0.0, size = 0.0;
            for (int r = 0; r <= B3SOIFD_L_E; r++) {
                sum += h->cLocal[r][c];
                size += std::fabs(h->cLocal[r][c]);
            }
            EXPECT_LE(std::fabs(sum), 1e-12 * size + 1e-30) << xpart << " column " << c;
        }
        EXPECT_GT(std::fabs(h->cLocal[B3SOIFD_L_G][B3SOIFD_L_G]), 1e-15) << xpart;
    }
}

} // namespace
