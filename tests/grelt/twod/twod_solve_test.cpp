// The solves of the two-dimensional device: bulk neutrality of a MOS
// structure at equilibrium, the Newton rules (iteration limit, a singular
// matrix, the one-carrier system's holes, the statistics), and the
// truncation-error step proposal.
#include "grelt/twod/twod_solve.h"

#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/integration.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/twod/twod_equations.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"

#include "twod_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using twod_test::boxProfile;
using twod_test::MeshFixture;

// Settings back to their initial values at the end; solver tables off.
struct SettingsGuard {
    SettingsGuard() { numericalSettings.dcDebug2D = numericalSettings.tranDebug2D = 0; }
    ~SettingsGuard() { numericalSettingsReset(); }
};

// The state vectors and statistics a device's solves need.
struct SolveRun {
    std::vector<double> states[4];
    double* pointers[4] = {};
    SolverStatistics statistics{};

    void attach(TwoDimDevice* d, double abstol = 1e-8, double reltol = 1e-6)
    {
        int counter = 0;
        TWOstateOffsets(&counter, d);
        for (int i = 0; i < 4; ++i) {
            states[i].assign(std::size_t(counter), 0.0);
            pointers[i] = states[i].data();
        }
        d->devStates = pointers;
        d->statistics = &statistics;
        d->abstol = abstol;
        d->reltol = reltol;
    }
};

// A deep MOS structure: oxide 0.05 um on p 1e16 silicon 6 um deep, n+ 1e20
// boxes 0.2 um deep at both ends of an 8 um surface. Electrodes as the
// shallow fixture: drain, gate, source, substrate.
ErrorCode buildDeepMos(MeshFixture& mesh)
{
    const std::vector<double> x = {0, 0.5e-4, 1e-4, 2e-4, 3e-4, 4e-4, 5e-4, 6e-4, 7e-4, 7.5e-4, 8e-4};
    const std::vector<double> y = {0, 0.05e-4, 0.1e-4, 0.2e-4, 0.5e-4, 1e-4, 2e-4, 3e-4, 4e-4, 5e-4, 6e-4};
    const int nx = int(x.size()), ny = int(y.size());
    ErrorCode error = mesh.build(x, y, {{1, 1, nx, 2, 1}, {1, 2, nx, ny, 2}},
                                 {{nx, 2, nx, 2, 1}, {1, 1, nx, 1, 2}, {1, 2, 1, 2, 3}, {1, ny, nx, ny, 4}}, 4);
    if (error != ERR_OK)
        return error;
    GLOBvalues g{};
    computeGlobals(&g, twod_test::twoT0);
    updateMaterialTemp(&mesh.oxide, twod_test::twoT0);
    updateMaterialTemp(&mesh.silicon, twod_test::twoT0);
    DopingProfile bulk = boxProfile(-1e16, -1.0, 1.0, -1.0, 1.0);
    DopingProfile source = boxProfile(1e20, 0.0, 1e-4, 0.05e-4, 0.2e-4);
    DopingProfile drain = boxProfile(1e20, 7e-4, 8e-4, 0.05e-4, 0.2e-4);
    bulk.link = &source;
    source.link = &drain;
    TWOnodeDoping(&bulk, mesh.device, nullptr);
    TWOmaterialParams(mesh.device);
    TWOboundarySetup(nullptr, mesh.device);
    TWOscaleQuantities(mesh.device);
    for (TwoDimContact* c = mesh.device->contacts; c; c = c->next)
        TWOsetContactVoltage(c, 0.0);
    return ERR_OK;
}

TEST(TwoSolve, EquilibriumBulkIsNeutralFarFromJunctionsAndOxide)
{
    SettingsGuard guard;
    numericalSettings.itlim = 50;
    MeshFixture mesh;
    ASSERT_EQ(buildDeepMos(mesh), ERR_OK);
    SolveRun run;
    run.attach(mesh.device);
    TWOequilSolve(mesh.device);
    ASSERT_EQ(mesh.device->converged, 1);
    EXPECT_EQ(mesh.device->solverState, TWO_SOLVER_EQUILIBRIUM);
    EXPECT_EQ(run.statistics.iterations[STAT_SETUP], mesh.device->iteration);
    const double na = 1e16 / currentGlobals.NNorm;
    int checked = 0;
    for (int x = 1; x <= mesh.device->nx; ++x)
        for (int y = 1; y <= mesh.device->ny; ++y) {
            const TwoDimNode* node = mesh.node(x, y);
            // More than 2 um below the oxide (y = 0.05 um) and the n+ boxes
            // (0.2 um deep, 1 um wide at both ends).
            if (!node || node->kind == TWO_KIND_CONTACT || mesh.yLines[y] < 2.25e-4)
                continue;
            ++checked;
            EXPECT_LT(std::fabs(node->n - node->p - node->dopNet), 1e-6 * na) << x << "," << y;
            EXPECT_EQ(node->psiEquil, node->psi);
        }
    EXPECT_EQ(checked, 4 * 11 - 11);  // four rows below 2.25 um less the substrate contact row
}

// A limit of 0 runs one iteration, which never tests convergence; the bias
// system after the equilibrium one rebuilds its vectors and matrix.
TEST(TwoSolve, LimitZeroRunsOneIteration)
{
    SettingsGuard guard;
    numericalSettings.itlim = 50;
    MeshFixture mesh;
    ASSERT_EQ(buildDeepMos(mesh), ERR_OK);
    SolveRun run;
    run.attach(mesh.device);
    TWOequilSolve(mesh.device);
    ASSERT_EQ(mesh.device->converged, 1);
    testing::internal::CaptureStdout();
    TWObiasSolve(mesh.device, 0, false, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(mesh.device->iteration, 1);
    EXPECT_EQ(mesh.device->converged, 0);
    EXPECT_EQ(out, "");  // a limit of 1 or below prints nothing
    EXPECT_EQ(mesh.device->solverState, TWO_SOLVER_BIAS);
    EXPECT_EQ(mesh.device->numEqns, mesh.device->fullSize - 1);
    // At equilibrium the full system converges from the potential-only one.
    TWObiasSolve(mesh.device, 50, false, nullptr);
    EXPECT_EQ(mesh.device->converged, 1);
    EXPECT_EQ(run.statistics.iterations[STAT_DC], 1 + mesh.device->iteration);
}

// A zero permittivity leaves the oxide slab's potential rows empty: the
// factorisation fails, the solve prints the texts and stays unconverged,
// and the program goes on.
TEST(TwoSolve, SingularMatrixPrintsAndReturnsUnconverged)
{
    SettingsGuard guard;
    numericalSettings.itlim = 50;
    MeshFixture mesh;
    ASSERT_EQ(mesh.build({0, 1e-5, 2e-5}, {0, 1e-5, 2e-5, 3e-5}, {{1, 1, 3, 4, 1}}, {{1, 1, 3, 1, 1}, {1, 4, 3, 4, 2}}, 2),
              ERR_OK);
    GLOBvalues g{};
    computeGlobals(&g, twod_test::twoT0);
    updateMaterialTemp(&mesh.oxide, twod_test::twoT0);
    TWOmaterialParams(mesh.device);
    TWOscaleQuantities(mesh.device);
    for (int i = 1; i <= mesh.device->elementCount; ++i)
        mesh.device->elements[i]->permittivity = 0.0;
    SolveRun run;
    run.attach(mesh.device);
    testing::internal::CaptureStdout();
    TWOequilSolve(mesh.device);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(mesh.device->converged, 0);
    EXPECT_EQ(mesh.device->iteration, 1);
    EXPECT_NE(out.find("Error: LU Decomposition Failed - SINGULAR\n*****  singular at ("), std::string::npos) << out;
    EXPECT_NE(out.find("TWOequilSolve: No Convergence\n"), std::string::npos) << out;
}

// In the electron-only system the holes follow the potential after a
// converged solve, whatever they were before.
TEST(TwoSolve, ElectronOnlySystemHolesFollowThePotential)
{
    SettingsGuard guard;
    numericalSettings.itlim = 50;
    numericalSettings.oneCarrier = 301;
    MeshFixture mesh;
    ASSERT_EQ(buildDeepMos(mesh), ERR_OK);
    SolveRun run;
    run.attach(mesh.device);
    TWOequilSolve(mesh.device);
    ASSERT_EQ(mesh.device->converged, 1);
    for (TwoDimContact* c = mesh.device->contacts; c; c = c->next)
        if (c->number == 1)
            TWOsetContactVoltage(c, 0.1);
    for (int i = 1; i <= mesh.device->elementCount; ++i)
        for (TwoDimNode* node : mesh.device->elements[i]->corner)
            if (node->kind != TWO_KIND_CONTACT)
                node->p = 1.0;
    TWObiasSolve(mesh.device, 50, false, nullptr);
    ASSERT_EQ(mesh.device->converged, 1);
    int checked = 0;
    for (int i = 1; i <= mesh.device->elementCount; ++i) {
        const TwoDimElement* e = mesh.device->elements[i];
        for (int c = 0; c < 4; ++c) {
            const TwoDimNode* node = e->corner[c];
            if (!e->ownsNode[c] || e->kind != TWO_KIND_SEMICONDUCTOR || node->kind == TWO_KIND_CONTACT)
                continue;
            ++checked;
            EXPECT_NEAR(node->p, node->niEff * std::exp(mesh.silicon.refPsi - node->psi), 1e-12 * node->p);
        }
    }
    EXPECT_GT(checked, 50);
}

// Densities equal to their predictions: the sum is floored at abstol and
// the proposal is h / (abstol / numEqns)^(1 / (2 (order + 1))).
TEST(TwoSolve, TruncationProposalWithExactPredictions)
{
    SettingsGuard guard;
    numericalSettings.itlim = 50;
    MeshFixture mesh;
    ASSERT_EQ(buildDeepMos(mesh), ERR_OK);
    SolveRun run;
    run.attach(mesh.device, 1e-8, 1e-3);
    TWOequilSolve(mesh.device);
    TWObiasSolve(mesh.device, 50, false, nullptr);
    ASSERT_EQ(mesh.device->converged, 1);
    run.states[1] = run.states[0];
    run.states[2] = run.states[0];
    run.states[3] = run.states[0];
    double delta[4] = {1e-3, 1e-3, 1e-3, 1e-3};
    for (int order : {1, 2}) {
        SCOPED_TRACE(order);
        IntegrationInfo info{};
        info.method = INTEG_GEAR;
        info.order = order;
        info.delta = delta;
        info.lteCoeff = 0.5;
        const double h = 2e-12;
        const double expected = h / std::pow(1e-8 / mesh.device->numEqns, 1.0 / (2.0 * (order + 1)));
        EXPECT_NEAR(TWOtruncationError(mesh.device, &info, h), expected, 1e-12 * expected);
        // Predicting the next point leaves the node densities where they are.
        TWOpredictPoint(mesh.device, &info);
        const TwoDimNode* node = mesh.node(5, 8);
        EXPECT_NEAR(node->n, run.states[0][std::size_t(node->stateBase + TWO_NODE_N)], 1e-12 * node->n);
    }
}

}  // namespace
