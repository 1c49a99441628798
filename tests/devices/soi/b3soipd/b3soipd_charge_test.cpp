// The B3SOIPD charges through the device kit's harness: the capacitances
// the small-signal load stamps against the derivatives of the charges the
// transient load integrates, for each partition (xpart 0, 0.5, 1), capmod
// 2 and 3, with and without self-heating, the source and drain on the box
// curve; the transient Jacobian of capmod 3; every capacitance column
// summing to zero; the box curve continuous at its three joints; and a
// reversed instance stamping the mirrored matrix.
#include "b3soipd_kit.h"

#include "devices/soi/b3soipd/b3soipd_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string cardP1 = b3soipdCardP1;
// Source and drain areas on the box: their charges follow the curve.
const std::string areas = "w=10u l=1u as=5e-12 ad=5e-12 ps=12u pd=12u";

// Accumulation, depletion and inversion at small and large drain bias,
// forward and reversed, the backgate across the box curve's span.
std::vector<KitBiasPoint> points(const KitBench& bench, double sign)
{
    std::vector<KitBiasPoint> out;
    for (double vg : { -0.5, 0.6, 1.5 }) {
        for (double vd : { -0.6, 0.1, 1.2 }) {
            for (double ve : { -3.0, 0.0, 2.0 }) {
                KitBiasPoint p { "grid", std::vector<double>(bench.unknowns().size(), 0.0) };
                b3soipdPut(bench, p.x, "g", sign * vg);
                b3soipdPut(bench, p.x, "d", sign * vd);
                b3soipdPut(bench, p.x, "e", sign * ve);
                b3soipdPut(bench, p.x, bench.instanceName() + "#Body", sign * 0.1);
                b3soipdPut(bench, p.x, bench.instanceName() + "#Temp", 1.0);
                out.push_back(p);
            }
        }
    }
    return out;
}

struct ChargeCase {
    const char* name;
    const char* model;
    const char* instance;
    double sign;
};

class B3soipdCharges : public ::testing::TestWithParam<ChargeCase> { };

TEST_P(B3soipdCharges, CapacitancesAreTheChargesDerivatives)
{
    const ChargeCase& c = GetParam();
    KitBench bench("B3SOIPD", cardP1 + " " + c.model, areas + " " + c.instance, 27.0, "m1", b3soipdFourNodes);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<KitBiasPoint> grid = points(bench, c.sign);
    EXPECT_EQ(kitReport(kitChargeCheck(bench, grid, b3soipdTolerance())), "");
    EXPECT_EQ(kitReport(kitJacobianCheck(bench, grid, KitForm::Transient, b3soipdTolerance())), "");
}

std::string caseName(const ::testing::TestParamInfo<ChargeCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(B3soipd, B3soipdCharges,
    ::testing::Values(ChargeCase { "Xpart0", "capmod=2 xpart=0", "", 1.0 },
        ChargeCase { "XpartHalf", "capmod=2 xpart=0.5", "", 1.0 },
        ChargeCase { "Xpart1", "capmod=2 xpart=1", "", 1.0 },
        ChargeCase { "Capmod3", "capmod=3", "", 1.0 },
        ChargeCase { "Capmod3Half", "capmod=3 xpart=0.5", "", 1.0 },
        ChargeCase { "Capmod3P", "pmos capmod=3", "", -1.0 },
        ChargeCase { "Capmod3Heated", "capmod=3 shmod=1", "rth0=0.01", 1.0 },
        ChargeCase { "NoIntrinsic", "capmod=2 xpart=-1", "", 1.0 }),
    caseName);

// Charge conservation: every column of the small-signal capacitances sums
// to zero over the rows of the transistor (the source row the negative sum
// of the others, the backgate and body rows included).
TEST(B3soipdChargeSums, ColumnsSumToZero)
{
    KitBench bench("B3SOIPD", cardP1 + " capmod=3", areas, 27.0, "m1", b3soipdFourNodes);
    ASSERT_EQ(bench.failure(), "");
    for (const KitBiasPoint& p : points(bench, 1.0)) {
        ASSERT_TRUE(bench.settle(modeTransient | initFloating, p.x));
        bench.load(modeDcOp | initSmallSignal);
        bench.loadAc(1.0);
        const KitComplexMatrix ac = bench.complexStamps();
        for (std::size_t j = 0; j < ac.size(); j++) {
            double sum = 0.0;
            double size = 0.0;
            for (std::size_t i = 0; i < ac.size(); i++) {
                sum += ac[i][j].imag();
                size += std::fabs(ac[i][j].imag());
            }
            EXPECT_LE(std::fabs(sum), 1e-12 * size + 1e-30) << bench.unknowns()[j].name << " " << bench.describe(p.x);
        }
    }
}

// The source's box charge across vsdfb, vsdMid and vsdth: no step at any
// joint (the charge moves by its capacitance times the step).
TEST(B3soipdChargeSums, BoxCurveIsContinuous)
{
    KitBench bench("B3SOIPD", cardP1 + " capmod=2", areas, 27.0, "m1", b3soipdFourNodes);
    ASSERT_EQ(bench.failure(), "");
    auto* here = reinterpret_cast<B3SOIPDinstance*>(bench.instance());
    const B3SOIPDsizeParam* s = here->sizeParams;
    ASSERT_NE(s->csdmin, 0.0);
    for (double joint : { s->vsdfb, here->vsdMid, s->vsdth }) {
        double q[2] = {};
        double cap = 0.0;
        for (int side = 0; side < 2; side++) {
            // Vse = vs - ve = -ve at the source.
            std::vector<double> x(bench.unknowns().size(), 0.0);
            b3soipdPut(bench, x, "e", -(joint + (side ? 1e-9 : -1e-9)));
            ASSERT_TRUE(bench.settle(modeTransient | initFloating, x));
            q[side] = here->qse;
            cap = std::fmax(cap, here->gcse);
        }
        EXPECT_LE(std::fabs(q[1] - q[0]), 4e-9 * cap) << joint;
    }
}

// A reversed instance (the drain's and source's voltages exchanged) stamps
// the small-signal matrix of the forward one with the drain and source
// rows and columns exchanged: the intrinsic roles follow the mode, the
// overlaps and box capacitances stay with the physical terminals, which
// are alike here.
TEST(B3soipdChargeSums, ReversedInstanceStampsTheMirroredMatrix)
{
    KitBench bench("B3SOIPD", cardP1 + " capmod=2", areas, 27.0, "m1", b3soipdFourNodes);
    ASSERT_EQ(bench.failure(), "");
    const int d = bench.unknownIndex("d");
    const int s = bench.unknownIndex("s");
    KitComplexMatrix matrices[2];
    for (int side = 0; side < 2; side++) {
        std::vector<double> x(bench.unknowns().size(), 0.0);
        b3soipdPut(bench, x, "g", 1.5);
        b3soipdPut(bench, x, side ? "s" : "d", 0.8);
        b3soipdPut(bench, x, "m1#Body", 0.1);
        ASSERT_TRUE(bench.settle(modeDcOp | initFloating, x));
        bench.load(modeDcOp | initSmallSignal);
        EXPECT_EQ(reinterpret_cast<B3SOIPDinstance*>(bench.instance())->mode, side ? -1 : 1);
        bench.loadAc(1e6);
        matrices[side] = bench.complexStamps();
    }
    auto mirror = [d, s](std::size_t k) { return k == std::size_t(d) ? s : k == std::size_t(s) ? d : int(k); };
    for (std::size_t i = 0; i < matrices[0].size(); i++) {
        for (std::size_t j = 0; j < matrices[0].size(); j++) {
            const std::complex<double> a = matrices[0][i][j];
            const std::complex<double> b = matrices[1][mirror(i)][mirror(j)];
            EXPECT_NEAR(a.real(), b.real(), 1e-9 * std::abs(a) + 1e-18) << i << " " << j;
            EXPECT_NEAR(a.imag(), b.imag(), 1e-9 * std::abs(a) + 1e-18) << i << " " << j;
        }
    }
}

} // namespace
