// The potential-only system of the two-dimensional device: its assembled
// Jacobian against central differences of the residual, on a MOS structure
// (oxide 0.05 um on p-type 1e16 with n+ 1e20 source and drain boxes) at
// equilibrium and under bias, from a guess away from the solution.
#include "grelt/twod/twod_equations.h"

#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_solve.h"
#include "maths/sparse/sparse.h"

#include "twod_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using twod_test::boxProfile;
using twod_test::MeshFixture;

constexpr double T0 = twod_test::twoT0;

ErrorCode buildMos(MeshFixture& mesh) { return twod_test::buildMosStructure(mesh); }

void setupPoissonSystem(TwoDimDevice* d)
{
    d->numEqns = d->poissonSize - 1;
    ErrorCode error = ERR_OK;
    d->matrix = sparse_create(d->numEqns, false, &error);
    ASSERT_EQ(error, ERR_OK);
    d->solution = new double[d->poissonSize]();
    d->update = new double[d->poissonSize]();
    d->work = new double[d->poissonSize]();
    d->rhs = new double[d->poissonSize]();
    d->solverState = TWO_SOLVER_EQUILIBRIUM;
    TWOpoissonJacobianSetup(d);
}

std::vector<double> residual(TwoDimDevice* d)
{
    TWOpoissonRhsLoad(d);
    std::vector<double> r(d->numEqns + 1);
    for (int i = 1; i <= d->numEqns; ++i)
        r[i] = -d->rhs[i];
    return r;
}

TEST(TwoPoissonSystem, JacobianEqualsCentralDifferencesOfTheResidual)
{
    struct Bias {
        double drain, gate, source;
    };
    const Bias biases[] = {{0, 0, 0}, {0.5, 1.0, 0}, {2.0, -1.0, 0.2}};
    for (const Bias& bias : biases) {
        SCOPED_TRACE(bias.drain + 10 * bias.gate);
        MeshFixture mesh;
        ASSERT_EQ(buildMos(mesh), ERR_OK);
        TwoDimDevice* d = mesh.device;
        const double volts[4] = {bias.drain, bias.gate, bias.source, 0.0};
        int k = 0;
        for (TwoDimContact* c = d->contacts; c; c = c->next)
            TWOsetContactVoltage(c, volts[k++]);
        setupPoissonSystem(d);
        ASSERT_FALSE(HasFatalFailure());
        // A guess: the neutral potential of each node's doping, disturbed.
        for (int i = 1; i <= d->elementCount; ++i)
            for (int c = 0; c < 4; ++c) {
                const TwoDimNode* node = d->elements[i]->corner[c];
                if (!d->elements[i]->ownsNode[c] || node->kind == TWO_KIND_CONTACT)
                    continue;
                double psi = 0.3 * std::sin(node->eqnPoisson);
                if (d->elements[i]->kind == TWO_KIND_SEMICONDUCTOR)
                    psi += mesh.silicon.refPsi + std::asinh(0.5 * node->dopNet / node->niEff);
                d->solution[node->eqnPoisson] = psi;
            }
        TWOpoissonLoad(d);
        const int n = d->numEqns;
        for (int col = 1; col <= n; ++col) {
            const double x0 = d->solution[col];
            const double step = 1e-5;
            d->solution[col] = x0 + step;
            const std::vector<double> up = residual(d);
            d->solution[col] = x0 - step;
            const std::vector<double> down = residual(d);
            d->solution[col] = x0;
            for (int row = 1; row <= n; ++row) {
                const SparseElement* e = sparse_find_element(d->matrix, row, col);
                const double assembled = e ? e->Re : 0.0;
                const double numeric = (up[row] - down[row]) / (2.0 * step);
                double rowMax = 0.0;
                for (int j = 1; j <= n; ++j)
                    if (const SparseElement* f = sparse_find_element(d->matrix, row, j))
                        rowMax = std::max(rowMax, std::fabs(f->Re));
                EXPECT_NEAR(assembled, numeric, 1e-6 * rowMax) << "row " << row << " column " << col;
            }
        }
    }
}

// Known solutions make every residual vanish: an oxide slab between two
// contacts on unequal y steps holds a potential linear in y (no charge);
// a uniform p-type bar between two contacts at 0 V is neutral everywhere,
// n - p = dopNet with n = niEff e^x, p = niEff e^-x, x = asinh(dopNet / 2 niEff).
TEST(TwoPoissonSystem, ResidualVanishesAtKnownSolutions)
{
    for (bool oxide : {true, false}) {
        SCOPED_TRACE(oxide ? "oxide slab" : "silicon bar");
        MeshFixture mesh;
        const std::vector<double> y = {0, 1e-6, 3e-6, 6e-6};
        const int material = oxide ? 1 : 2;
        ASSERT_EQ(mesh.build({0, 1e-6, 2e-6}, y, {{1, 1, 3, 4, material}}, {{1, 1, 3, 1, 1}, {1, 4, 3, 4, 2}}, 2),
                  ERR_OK);
        GLOBvalues g{};
        computeGlobals(&g, T0);
        updateMaterialTemp(&mesh.oxide, T0);
        updateMaterialTemp(&mesh.silicon, T0);
        DopingProfile bulk = boxProfile(-1e16, -1.0, 1.0, -1.0, 1.0);
        TwoDimDevice* d = mesh.device;
        TWOnodeDoping(&bulk, d, nullptr);
        TWOmaterialParams(d);
        TWOboundarySetup(nullptr, d);
        TWOscaleQuantities(d);
        TWOsetContactVoltage(d->contacts, oxide ? 1.0 : 0.0);
        TWOsetContactVoltage(d->lastContact, 0.0);
        setupPoissonSystem(d);
        ASSERT_FALSE(HasFatalFailure());
        const double top = d->contacts->nodes[0]->psi;
        const double bottom = d->lastContact->nodes[0]->psi;
        if (oxide) {
            // psi = -work function + V: 1 V plus the 0.1 V between 4.2 and 4.1 V.
            EXPECT_NEAR((top - bottom) * g.VNorm, 1.0 + 0.1, 1e-12);
        }
        double scale = 0.0;
        for (int i = 1; i <= d->elementCount; ++i)
            for (const TwoDimNode* node : d->elements[i]->corner) {
                if (node->kind == TWO_KIND_CONTACT)
                    continue;
                double psi = top + (bottom - top) * y[node->iy - 1] / y.back();
                if (!oxide)
                    psi = mesh.silicon.refPsi + std::asinh(0.5 * node->dopNet / node->niEff);
                d->solution[node->eqnPoisson] = psi;
                scale = std::max(scale, std::fabs(node->dopNet) * 0.25 * d->elements[i]->dx * d->elements[i]->dy);
            }
        TWOpoissonLoad(d);
        double jmax = 0.0;
        for (int row = 1; row <= d->numEqns; ++row)
            jmax = std::max(jmax, std::fabs(sparse_find_element(d->matrix, row, row)->Re));
        for (int row = 1; row <= d->numEqns; ++row)
            EXPECT_NEAR(d->rhs[row], 0.0, 1e-12 * (jmax + scale) * std::max(1.0, std::fabs(top))) << row;
    }
}

// The equilibrium guess of the MOS structure: every semiconductor node
// neutral (n - p = dopNet, n p = niEff^2), oxide nodes at the oxide's
// reference potential, the gate at -work function; in the p-type bulk,
// where a node and its four neighbours share one doping, the residual of
// the guess vanishes.
TEST(TwoPoissonSystem, EquilibriumGuessIsNeutralAndSolvesTheUniformBulk)
{
    MeshFixture mesh;
    ASSERT_EQ(buildMos(mesh), ERR_OK);
    TwoDimDevice* d = mesh.device;
    for (TwoDimContact* c = d->contacts; c; c = c->next)
        TWOsetContactVoltage(c, 0.0);
    setupPoissonSystem(d);
    ASSERT_FALSE(HasFatalFailure());
    TWOequilGuess(d);
    for (int i = 1; i <= d->elementCount; ++i) {
        const TwoDimElement* e = d->elements[i];
        for (int c = 0; c < 4; ++c) {
            const TwoDimNode* node = e->corner[c];
            if (!e->ownsNode[c])
                continue;
            SCOPED_TRACE(node->ix * 10 + node->iy);
            if (e->kind == TWO_KIND_SEMICONDUCTOR) {
                EXPECT_NEAR(node->n - node->p, node->dopNet, 1e-12 * std::fabs(node->dopNet));
                EXPECT_NEAR(node->n * node->p / (node->niEff * node->niEff), 1.0, 1e-12);
                if (node->kind != TWO_KIND_CONTACT) {
                    EXPECT_DOUBLE_EQ(d->solution[node->eqnPoisson], node->psi);
                }
            } else if (node->kind == TWO_KIND_CONTACT) {
                EXPECT_DOUBLE_EQ(node->psi * currentGlobals.VNorm, -4.2);  // the gate, second electrode box
            } else {
                EXPECT_DOUBLE_EQ(node->psi, mesh.oxide.refPsi);
            }
        }
    }
    TWOpoissonRhsLoad(d);
    int bulkNodes = 0;
    for (int x = 2; x <= 4; ++x)
        for (int y = 3; y <= 6; ++y) {
            const TwoDimNode* node = mesh.node(x, y);
            bool uniform = true;
            for (const TwoDimNode* next : {mesh.node(x - 1, y), mesh.node(x + 1, y), mesh.node(x, y - 1), mesh.node(x, y + 1)})
                uniform = uniform && next->dopNet == node->dopNet;
            if (!uniform)
                continue;
            ++bulkNodes;
            const double a4 = 0.25 * node->around[2]->dx * node->around[2]->dy;
            EXPECT_NEAR(d->rhs[node->eqnPoisson], 0.0, 1e-12 * a4 * std::fabs(node->dopNet)) << x << "," << y;
        }
    EXPECT_EQ(bulkNodes, 4);  // (3, 5), (3, 6), (2, 6), (4, 6): the others touch an n+ box
}

}  // namespace
