// The elimination list: its factors and solves against the sparse
// package's on the same matrix (bit for bit), when they stand and
// when they go stale, its one copy for the devices of one mesh, and the
// diode's small-signal conductance it gives against the diode law.
#include "grelt/oned/one_lu.h"

#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/oned/one_solve.h"
#include "maths/sparse/sparse.h"

#include "one_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double VT = 0.025864186681;

class OneLUTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override { numerical_cards_remove(); }
};

std::string diode(const std::string& models, int intervals = 60)
{
    return "+ x.mesh location=0\n+ x.mesh location=2 number=" + std::to_string(intervals)
           + "\n+ material number=1 silicon\n"
           "+ domain number=1 material=1\n+ doping uniform p.type conc=1e16 x.low=0 x.high=1\n"
           "+ doping uniform n.type conc=1e17 x.low=1 x.high=2\n+ models "
           + models + "\n+ options defa=1e-8\n";
}

// A right-hand side with every entry set (none zero, none alike).
std::vector<double> sampleRhs(int size)
{
    std::vector<double> b(static_cast<size_t>(size) + 1, 0.0);
    for (int i = 1; i <= size; i++)
        b[i] = std::sin(1.0 + 0.37 * i) * (i % 3 == 0 ? 1e-3 : 1.0);
    return b;
}

// Loads the device's present system, solves b with the list's factors and
// then, loaded again, with the package's: the entries of the two solutions
// and of the two sets of factors that differ in any bit.
void compareWithThePackage(OneDimDevice* device, void (*load)(OneDimDevice*), int* solutionsDiffering,
                           int* factorsDiffering)
{
    const int n = device->numEqns;
    const std::vector<double> b = sampleRhs(n);
    load(device);
    EXPECT_FALSE(ONEluFactored(device));
    ASSERT_EQ(ONErefactor(device), ERR_OK);
    EXPECT_TRUE(ONEluFactored(device));
    EXPECT_FALSE(device->matrix->Factored);
    std::vector<double> mine(static_cast<size_t>(n) + 1, 0.0);
    ONEsolve(device, b.data(), mine.data());

    load(device);
    EXPECT_FALSE(ONEluFactored(device));
    ASSERT_EQ(sparse_refactor(device->matrix), ERR_OK);
    EXPECT_FALSE(ONEluFactored(device));
    std::vector<double> theirs(static_cast<size_t>(n) + 1, 0.0);
    sparse_solve(device->matrix, b.data(), theirs.data(), nullptr, nullptr);
    // Solving with the package's factors goes to the package.
    std::vector<double> again(static_cast<size_t>(n) + 1, 0.0);
    ONEsolve(device, b.data(), again.data());
    EXPECT_EQ(std::memcmp(again.data() + 1, theirs.data() + 1, sizeof(double) * n), 0);

    *solutionsDiffering = 0;
    for (int i = 1; i <= n; i++)
        *solutionsDiffering += std::memcmp(&mine[i], &theirs[i], sizeof(double)) != 0;
    sparse_factors_to_elements(device->matrix);
    const SparseMatrix* m = device->matrix;
    *factorsDiffering = 0;
    for (int i = 0; i < device->lu->entries; i++)
        *factorsDiffering += std::memcmp(&device->lu->values[i], &m->ColElems[i]->Re, sizeof(double)) != 0;
}

TEST_F(OneLUTest, FactorsAndSolvesMatchThePackageBitForBit)
{
    struct Case {
        const char* models;
        double volts;
    };
    const Case cases[] = {
        { "srh", 0.0 }, { "srh", 0.65 }, { "srh", -3.0 }, { "srh auger bgn", 0.8 }, { "srh avalanche", -8.0 },
    };
    for (const Case& c : cases) {
        OneDevice d(diode(c.models));
        ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
        ASSERT_TRUE(d.ramp(0.0, c.volts, 0.1)) << c.models << " " << c.volts;
        ASSERT_NE(d.device->lu, nullptr) << c.models;
        int solutions = -1;
        int factors = -1;
        compareWithThePackage(d.device, ONEfullJacobianLoad, &solutions, &factors);
        EXPECT_EQ(solutions, 0) << c.models << " " << c.volts;
        EXPECT_EQ(factors, 0) << c.models << " " << c.volts;
    }
}

TEST_F(OneLUTest, EquilibriumSystemMatchesThePackageBitForBit)
{
    OneDevice d(diode("srh"), false, false);
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    ONEequilSolve(d.device);
    ASSERT_TRUE(d.device->converged);
    ASSERT_EQ(d.device->solverState, ONE_SOLVER_POISSON);
    ASSERT_NE(d.device->lu, nullptr);
    int solutions = -1;
    int factors = -1;
    compareWithThePackage(d.device, ONEpoissonLoad, &solutions, &factors);
    EXPECT_EQ(solutions, 0);
    EXPECT_EQ(factors, 0);
}

TEST_F(OneLUTest, DevicesOfOneMeshShareOneList)
{
    // A second device of the mesh takes the first one's order and so its
    // list; the list outlives the first device. A device of another mesh
    // builds its own.
    auto first = std::make_unique<OneDevice>(diode("srh"), false, false);
    OneDevice second(diode("srh"), false, false);
    OneDevice other(diode("srh", 40), false, false);
    second.device->orderPeer = first->device;
    other.device->orderPeer = first->device;
    for (OneDevice* d : { first.get(), &second, &other }) {
        ASSERT_EQ(d->setupResult, ERR_OK) << numerical_messages();
        d->makeCurrent();
        ONEequilSolve(d->device);
        ASSERT_TRUE(d->device->converged);
        ASSERT_TRUE(d->ramp(0.0, 0.6, 0.1));
    }
    ASSERT_NE(first->device->lu, nullptr);
    ASSERT_NE(second.device->lu, nullptr);
    ASSERT_NE(other.device->lu, nullptr);
    const OneDimLUShape* shape = first->device->lu->shape;
    EXPECT_EQ(second.device->lu->shape, shape);
    EXPECT_NE(other.device->lu->shape, shape);
    // The same device at the same bias: the same current, bit for bit.
    const OneDimEdge* a = first->device->elements[1]->edge;
    const OneDimEdge* b = second.device->elements[1]->edge;
    EXPECT_EQ(std::memcmp(&a->currN, &b->currN, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&a->currP, &b->currP, sizeof(double)), 0);

    first.reset();
    for (OneDevice* d : { &second, &other }) {
        d->makeCurrent();
        int solutions = -1;
        int factors = -1;
        compareWithThePackage(d->device, ONEfullJacobianLoad, &solutions, &factors);
        EXPECT_EQ(solutions, 0);
        EXPECT_EQ(factors, 0);
    }
}

TEST_F(OneLUTest, AFirstFactorisationInThePeersOrderIsThePackagesOwn)
{
    // The peer and a third device order their full systems themselves
    // (the package); the second takes the peer's order and factors down its
    // list at once. After one Newton step from zero bias the second's
    // update and solution are the third's, bit for bit, and its factors are
    // the list's.
    OneDevice peer(diode("srh"), false, false);
    OneDevice taking(diode("srh"), false, false);
    OneDevice own(diode("srh"), false, false);
    taking.device->orderPeer = peer.device;
    for (OneDevice* d : { &peer, &taking, &own }) {
        ASSERT_EQ(d->setupResult, ERR_OK) << numerical_messages();
        d->makeCurrent();
        ONEequilSolve(d->device);
        ASSERT_TRUE(d->device->converged);
        ONEbiasSolve(d->device, 0, false, nullptr);
    }
    ASSERT_FALSE(taking.device->matrix->OrderingNeeded);
    EXPECT_TRUE(ONEluFactored(taking.device));
    EXPECT_EQ(taking.device->matrix->FillinCount, own.device->matrix->FillinCount);
    int differing = 0;
    for (int i = 1; i <= own.device->numEqns; i++) {
        differing += std::memcmp(&taking.device->update[i], &own.device->update[i], sizeof(double)) != 0;
        differing += std::memcmp(&taking.device->solution[i], &own.device->solution[i], sizeof(double)) != 0;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(OneLUTest, ConductanceFollowsTheDiodeLaw)
{
    // An abrupt junction in forward bias, low injection: the small-signal
    // conductance dI/dV from the Newton factors is I / Vt to within the
    // ideality the recombination and the series drop leave.
    OneDevice d(diode("srh"));
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    ASSERT_TRUE(d.ramp(0.0, 0.55, 0.05));
    OneDimDevice* device = d.device;
    ASSERT_TRUE(ONEluFactored(device));
    const OneDimEdge* edge = device->elements[1]->edge;
    const double current = std::fabs((edge->currN + edge->currP) * d.globals.JNorm * device->area);
    double g = 0.0;
    NUMDincrementalConductance(device, false, 0.0, &g);
    EXPECT_NEAR(std::fabs(g) * VT / current, 1.0, 0.05);
    // A step up in bias multiplies the current by exp(dV / Vt).
    ASSERT_TRUE(d.ramp(0.55, 0.56, 0.01));
    const double next = std::fabs((edge->currN + edge->currP) * d.globals.JNorm * device->area);
    EXPECT_NEAR(std::log(next / current) * VT / 0.01, 1.0, 0.05);
}

} // namespace
