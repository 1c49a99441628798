// Devices of one mesh whose equilibrium has the same inputs take the kept
// result of one of them: what they are left with is what their own solve
// leaves, bit for bit, and a device differing in one input (temperature,
// doping, mesh) solves its own, with the built-in potential of its own
// junction.
#include "grelt/oned/one_solve.h"

#include "grelt/devices/common/one_device_setup.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_lu.h"
#include "grelt/oned/one_projection.h"

#include "one_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr double VT = 0.025864186681;

class OneEquilibriumTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override { numerical_cards_remove(); }
};

std::string diode(const char* donors = "1e17", int intervals = 60)
{
    return "+ x.mesh location=0\n+ x.mesh location=2 number=" + std::to_string(intervals)
           + "\n+ material number=1 silicon\n+ domain number=1 material=1\n"
             "+ doping uniform p.type conc=1e16 x.low=0 x.high=1\n+ doping uniform n.type conc="
           + donors + " x.low=1 x.high=2\n+ models srh\n+ options defa=1e-8\n";
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The entries in which the two devices' equilibrium states differ in any
// bit (node values, edge potential steps, the potential-only solution, the
// solve's iterations and fill-ins).
int equilibriumDifferences(const OneDimDevice* a, const OneDimDevice* b)
{
    int differing = 0;
    for (int i = 1; i < a->nodeCount; i++) {
        const OneDimElement* x = a->elements[i];
        const OneDimElement* y = b->elements[i];
        const OneDimNode* xs[2] = { x->leftNode, x->rightNode };
        const OneDimNode* ys[2] = { y->leftNode, y->rightNode };
        for (int side = 0; side < 2; side++) {
            differing += !sameBits(xs[side]->psi, ys[side]->psi) + !sameBits(xs[side]->n, ys[side]->n)
                         + !sameBits(xs[side]->p, ys[side]->p) + !sameBits(xs[side]->psiEquil, ys[side]->psiEquil)
                         + !sameBits(xs[side]->baseContactPotential, ys[side]->baseContactPotential);
        }
        differing += !sameBits(x->edge->dpsi, y->edge->dpsi);
    }
    for (int i = 0; i < a->poissonSize; i++)
        differing += !sameBits(a->solution[i], b->solution[i]);
    differing += a->iteration != b->iteration;
    differing += a->poissonFillIns != b->poissonFillIns;
    differing += a->converged != b->converged;
    differing += a->statistics->iterations[STAT_SETUP] != b->statistics->iterations[STAT_SETUP];
    return differing;
}

// The built-in potential (V): the last node's potential less the first's.
double builtIn(const OneDevice& d)
{
    return (d.node(d.device->nodeCount)->psi - d.node(1)->psi) * d.globals.VNorm;
}

TEST_F(OneEquilibriumTest, DevicesOfEqualInputsTakeOneEquilibrium)
{
    OneDevice keeper(diode(), false, false);
    OneDevice taker(diode(), false, false);
    OneDevice separate(diode(), false, false);
    for (OneDevice* d : { &keeper, &taker, &separate })
        ASSERT_EQ(d->setupResult, ERR_OK) << numerical_messages();
    ONEequilibriumKeep(keeper.device);
    taker.device->orderPeer = separate.device->orderPeer = keeper.device;
    ASSERT_TRUE(ONEsameEquilibriumInputs(keeper.device, taker.device));
    taker.device->equilSource = keeper.device;

    // The keeper solves at zero bias and moves on before the others
    // solve: what they take is what it kept, not its present nodes.
    keeper.makeCurrent();
    ONEequilSolve(keeper.device);
    ASSERT_TRUE(keeper.device->converged);
    keeper.solve();
    ASSERT_TRUE(keeper.ramp(0.0, 0.3, 0.1));
    for (OneDevice* d : { &taker, &separate }) {
        d->makeCurrent();
        ONEequilSolve(d->device);
    }
    EXPECT_EQ(keeper.device->equilKept->takes, 1);
    EXPECT_EQ(equilibriumDifferences(taker.device, separate.device), 0);
    // 1e16 / 1e17 silicon: Vt ln(Na Nd / ni^2) = 0.7550 V.
    EXPECT_NEAR(builtIn(taker), VT * std::log(1e16 * 1e17 / (1.13761e10 * 1.13761e10)), 1e-4);

    // The zero-bias solve is taken too, and from there the bias solves
    // (which project with its factors) go the same way to the bit.
    for (OneDevice* d : { &taker, &separate }) {
        d->makeCurrent();
        d->solve();
        ASSERT_TRUE(d->device->converged);
    }
    EXPECT_EQ(keeper.device->equilKept->biasTakes, 1);
    EXPECT_TRUE(ONEluFactored(taker.device));
    int differing = 0;
    for (int i = 0; i < taker.device->fullSize; i++) {
        differing += !sameBits(taker.device->solution[i], separate.device->solution[i]);
        differing += !sameBits(taker.device->update[i], separate.device->update[i]);
    }
    // The state slots its terms wrote too (the two devices number theirs
    // alike).
    for (int slot = 0; slot < taker.stateCount; slot++)
        differing += !sameBits(taker.device->devStates[0][slot], separate.device->devStates[0][slot]);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(taker.device->statistics->iterations[STAT_DC], separate.device->statistics->iterations[STAT_DC]);
    for (OneDevice* d : { &taker, &separate }) {
        d->makeCurrent();
        NUMDprojectVoltage(d->device, 0.3);
        d->solve();
        ASSERT_TRUE(d->ramp(0.3, 0.6, 0.1));
    }
    const OneDimEdge* a = taker.device->elements[1]->edge;
    const OneDimEdge* b = separate.device->elements[1]->edge;
    EXPECT_TRUE(sameBits(a->currN, b->currN));
    EXPECT_TRUE(sameBits(a->currP, b->currP));
    EXPECT_EQ(taker.device->statistics->iterations[STAT_DC], separate.device->statistics->iterations[STAT_DC]);
}

// Each case's device has its keeper's cards but for one input, and takes
// the kept result only when the inputs are found the same: doping ten
// times the donors adds Vt ln 10 = 59.55 mV to the built-in potential, a
// warmer device and another mesh solve their own, and a keeper whose
// temperature step ran again since its solve lends nothing.
TEST_F(OneEquilibriumTest, ADeviceDifferingInOneInputSolvesItsOwn)
{
    struct Case {
        const char* what;
        const char* donors;
        int intervals;
        double temperature;
        bool keeperRetempered;
        bool same;
        double builtInShift;  // V, against the keeper's; NAN: not checked
    };
    const Case cases[] = {
        { "the same inputs", "1e17", 60, 300.15, false, true, 0.0 },
        { "ten times the donors", "1e18", 60, 300.15, false, false, VT * std::log(10.0) },
        { "50 K warmer", "1e17", 60, 350.15, false, false, NAN },
        { "another mesh", "1e17", 40, 300.15, false, false, NAN },
        { "keeper's temperature step since", "1e17", 60, 300.15, true, true, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneDevice keeper(diode(), false, false);
        OneDevice device(diode(c.donors, c.intervals), false, false, c.temperature);
        ASSERT_EQ(keeper.setupResult, ERR_OK) << numerical_messages();
        ASSERT_EQ(device.setupResult, ERR_OK) << numerical_messages();
        ONEequilibriumKeep(keeper.device);
        keeper.makeCurrent();
        ONEequilSolve(keeper.device);
        ASSERT_TRUE(keeper.device->converged);
        const double keeperBuiltIn = builtIn(keeper);
        if (c.keeperRetempered)
            oneDeviceTemperature(keeper.device, &keeper.globals, 300.15, 300.15, keeper.model);
        EXPECT_EQ(ONEsameEquilibriumInputs(keeper.device, device.device), c.same);
        device.device->orderPeer = c.intervals == 60 ? keeper.device : nullptr;
        if (ONEsameEquilibriumInputs(keeper.device, device.device))
            device.device->equilSource = keeper.device;
        device.makeCurrent();
        ONEequilSolve(device.device);
        ASSERT_TRUE(device.device->converged);
        EXPECT_EQ(keeper.device->equilKept->takes, c.same && !c.keeperRetempered ? 1 : 0);
        if (!std::isnan(c.builtInShift)) {
            EXPECT_NEAR(builtIn(device) - keeperBuiltIn, c.builtInShift, 1e-5);
        } else if (c.temperature != 300.15) {
            EXPECT_GT(std::fabs(builtIn(device) - keeperBuiltIn), 0.01);
        }
    }
}

} // namespace
