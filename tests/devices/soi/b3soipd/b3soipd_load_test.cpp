// The B3SOIPD load on a bench of the device kit: the multiplier scales
// every stamp but leaves the states; the debug nodes get their values on
// the right-hand side and a unit diagonal (not times m); a negative debug
// forms the charges but stamps no charge current; a limited voltage counts
// the instance as not converged; and the convergence test's drain check
// fails at equality where its body check passes.
#include "b3soipd_kit.h"

#include "devices/soi/b3soipd/b3soipd_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string cardP1 = b3soipdCardP1 + " capmod=2";
constexpr int dcMode = modeDcOp | initFloating;
constexpr int transientMode = modeTransient | initFloating;

B3SOIPDinstance* soi(const KitBench& bench)
{
    return reinterpret_cast<B3SOIPDinstance*>(bench.instance());
}

std::vector<double> biasOf(const KitBench& bench, double vd, double vg, double vb)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    x[bench.unknownIndex("d")] = vd;
    x[bench.unknownIndex("g")] = vg;
    x[bench.unknownIndex(bench.instanceName() + "#Body")] = vb;
    return x;
}

// What one bench leaves at the bias in one mode: its stamps, its state
// slots and its drain current. One bench is alive at a time: each holds the
// device list, and a second alive at once leaves the first's size records
// unfreed.
struct LoadPicture {
    KitMatrix stamps;
    std::vector<double> states;
    double cd;
};

std::vector<LoadPicture> picturesOf(const std::string& instance, double vd, double vg, double vb)
{
    KitBench bench("B3SOIPD", cardP1, instance, 27.0, "m1", b3soipdFourNodes);
    EXPECT_EQ(bench.failure(), "");
    std::vector<LoadPicture> out;
    if (!bench.failure().empty())
        return out;
    bench.circuit()->gmin = 0.0;
    const std::vector<double> x = biasOf(bench, vd, vg, vb);
    for (int mode : { dcMode, transientMode }) {
        EXPECT_TRUE(bench.settle(mode, x));
        const double* s = bench.circuit()->stateVectors[0] + bench.instance()->stateBase;
        out.push_back({ bench.stamps(), std::vector<double>(s, s + B3SOIPD_STATE_COUNT), soi(bench)->cd });
    }
    return out;
}

// m = 3: every entry of the matrix three times m = 1's (without gmin,
// which is the circuit's, once), the states the same.
TEST(B3soipdLoad, MultiplierScalesStampsNotStates)
{
    const std::vector<LoadPicture> one = picturesOf("w=10u l=1u", 1.2, 1.5, 0.1);
    const std::vector<LoadPicture> three = picturesOf("w=10u l=1u m=3", 1.2, 1.5, 0.1);
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(three.size(), 2u);
    for (std::size_t form = 0; form < one.size(); form++) {
        const KitMatrix& a = one[form].stamps;
        const KitMatrix& b = three[form].stamps;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); i++) {
            for (std::size_t j = 0; j < a.size(); j++)
                EXPECT_NEAR(b[i][j], 3.0 * a[i][j], 1e-12 * std::fabs(b[i][j])) << form << ": " << i << " " << j;
        }
        for (int k = 0; k < B3SOIPD_STATE_COUNT; k++)
            EXPECT_EQ(one[form].states[k], three[form].states[k]) << form << ": " << k;
        EXPECT_EQ(three[form].cd, one[form].cd);
    }
}

// debug 1 with m = 2: the 19 debug rows hold their values (Vbs the body
// bias; the currents' magnitudes plus 1e-14) and a unit diagonal.
TEST(B3soipdLoad, DebugNodesShowTheirValues)
{
    KitBench bench("B3SOIPD", cardP1, "w=10u l=1u debug=1 m=2", 27.0, "m1", b3soipdFourNodes);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<double> x = biasOf(bench, 1.2, 1.5, 0.1);
    ASSERT_TRUE(bench.settle(dcMode, x));
    const B3SOIPDinstance* here = soi(bench);
    const double* rhs = bench.circuit()->rhs;
    const int vbs = here->debugNodes[B3SOIPD_DBG_VBS];
    const int ids = here->debugNodes[B3SOIPD_DBG_IDS];
    EXPECT_DOUBLE_EQ(rhs[vbs], 0.1);
    EXPECT_DOUBLE_EQ(rhs[ids], std::fabs(here->dbgIds) + 1e-14);
    EXPECT_GT(here->dbgIds, 1e-6);
    const KitMatrix g = bench.stamps();
    for (int k = 0; k < B3SOIPD_DEBUG_NODES; k++) {
        const int row = bench.unknownIndex("m1#" + std::string(B3SOIPDdebugSuffixes[k]));
        ASSERT_GE(row, 0) << k;
        EXPECT_EQ(g[row][row], 1.0) << k;
    }
}

// A negative debug forms the charges (the capacitances are there) but
// stamps the transient load as the DC one.
TEST(B3soipdLoad, NegativeDebugStampsNoChargeCurrent)
{
    KitBench bench("B3SOIPD", cardP1, "w=10u l=1u debug=-1", 27.0, "m1", b3soipdFourNodes);
    ASSERT_EQ(bench.failure(), "");
    const std::vector<double> x = biasOf(bench, 1.2, 1.5, 0.1);
    ASSERT_TRUE(bench.settle(dcMode, x));
    const KitMatrix dc = bench.stamps();
    const std::vector<double> dcRows = bench.residual(x);
    ASSERT_TRUE(bench.settle(transientMode, x));
    bench.holdHistory(1e-9);
    bench.load(transientMode);
    const KitMatrix transient = bench.stamps();
    const std::vector<double> transientRows = bench.residual(x);
    for (std::size_t i = 0; i < dc.size(); i++) {
        if (bench.unknowns()[i].name.rfind("m1#", 0) == 0 && bench.unknowns()[i].name != "m1#Body")
            continue;
        EXPECT_NEAR(transientRows[i], dcRows[i], 1e-18) << i;
        for (std::size_t j = 0; j < dc.size(); j++)
            EXPECT_NEAR(transient[i][j], dc[i][j], 1e-18) << i << " " << j;
    }
    EXPECT_GT(soi(bench)->cggb, 1e-15);
}

// A node voltage moved beyond the limiter's step counts the instance once.
TEST(B3soipdLoad, LimitedVoltageCountsAsNotConverged)
{
    KitBench bench("B3SOIPD", cardP1, "w=10u l=1u", 27.0, "m1", b3soipdFourNodes);
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(dcMode, biasOf(bench, 0.0, 0.0, 0.0)));
    const std::vector<double> far = biasOf(bench, 0.0, 5.0, 0.0);
    std::copy(far.begin(), far.end(), bench.circuit()->rhsOld + 1);
    bench.load(dcMode);
    EXPECT_EQ(bench.circuit()->nonConverged, 1);
    // The gate moved by the step, 3 V.
    EXPECT_DOUBLE_EQ(bench.circuit()->stateVectors[0][bench.instance()->stateBase + B3SOIPD_STATE_VG], 3.0);
}

// The convergence test at a body voltage moved by 0.5 V from the one of
// the last load: the predicted drain current moves by gjdb x 0.5 (gm, gds,
// gmbs 0), the body's by (gjdb + gjsb) x 0.5. Tolerances that equal those
// moves exactly: the drain test fails, the body test passes.
TEST(B3soipdLoad, ConvergenceTestAtItsTolerance)
{
    KitBench bench("B3SOIPD", cardP1, "w=10u l=1u", 27.0, "m1", b3soipdFourNodes);
    ASSERT_EQ(bench.failure(), "");
    ASSERT_TRUE(bench.settle(dcMode, biasOf(bench, 0.0, 0.0, 0.0)));
    B3SOIPDinstance* here = soi(bench);
    here->gm = here->gds = here->gmbs = 0.0;
    here->cd = here->cjs = here->cjd = 0.0;
    here->gjdb = std::ldexp(1.0, -20);
    here->gjsb = std::ldexp(1.0, -21);
    const std::vector<double> moved = biasOf(bench, 0.0, 0.0, 0.5);
    CircuitRecord* c = bench.circuit();
    std::copy(moved.begin(), moved.end(), c->rhsOld + 1);
    c->reltol = 0.0;
    auto test = [&](double abstol) {
        c->abstol = abstol;
        c->nonConverged = 0;
        EXPECT_EQ(bench.descriptor()->convCheck(bench.model(), c), ERR_OK);
        return c->nonConverged;
    };
    const double drainMove = 0.5 * here->gjdb;
    const double bodyMove = 0.5 * (here->gjdb + here->gjsb);
    EXPECT_EQ(test(drainMove), 1) << "the drain test fails at equality";
    // At the body's move the drain test passes and the body's, at
    // equality, too; just below it the body's fails.
    EXPECT_EQ(test(bodyMove), 0) << "the body test passes at equality";
    EXPECT_EQ(test(std::nextafter(bodyMove, 0.0)), 1);
}

} // namespace
