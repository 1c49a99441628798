// The bias systems of the two-dimensional device (full, electron-only,
// hole-only): the assembled Jacobian against central differences of the
// residual (the right-hand-side load negated) in every unknown, on the MOS
// structure at equilibrium and under two biases, with recombination and
// field-dependent mobility, with transient terms, and with a surface
// channel under the gate; the avalanche term changes only the right-hand
// side; the Jacobian-only load is the load's matrix without transient terms.
#include "grelt/twod/twod_equations.h"

#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/globals.h"
#include "grelt/support/integration.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"
#include "maths/sparse/sparse.h"

#include "twod_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using twod_test::MeshFixture;

struct SettingsGuard {
    ~SettingsGuard() { numericalSettingsReset(); }
};

// One bias system through its public operations.
struct BiasSystem {
    const char* name;
    int oneCarrier;
    void (*setup)(TwoDimDevice*);
    void (*load)(TwoDimDevice*, bool, const IntegrationInfo*);
    void (*rhsLoad)(TwoDimDevice*, bool, const IntegrationInfo*);
    void (*jacobianLoad)(TwoDimDevice*);
};

const BiasSystem systems[] = {
    {"full", 0, TWOfullJacobianSetup, TWOfullLoad, TWOfullRhsLoad, TWOfullJacobianLoad},
    {"electrons", 301, TWOelecJacobianSetup, TWOelecLoad, TWOelecRhsLoad, TWOelecJacobianLoad},
    {"holes", 302, TWOholeJacobianSetup, TWOholeLoad, TWOholeRhsLoad, TWOholeJacobianLoad},
};

struct Bias {
    double drain, gate, source;
};
const Bias biases[] = {{0, 0, 0}, {0.5, 1.0, 0}, {2.0, -1.0, 0.2}};

// The device's bias vectors, matrix and three state vectors (present and
// two previous points), with a first-order Gear step for transient loads.
struct BiasRun {
    TwoDimDevice* d = nullptr;
    std::vector<double> states[3];
    double* statePointers[3] = {};
    double delta[2] = {2e-3, 2e-3};
    IntegrationInfo info{};
    std::vector<bool> density;  // columns of carrier densities

    void make(TwoDimDevice* device, const BiasSystem& system)
    {
        d = device;
        int counter = 0;
        TWOstateOffsets(&counter, d);
        for (int i = 0; i < 3; ++i) {
            states[i].assign(std::size_t(counter), 0.0);
            statePointers[i] = states[i].data();
        }
        d->devStates = statePointers;
        d->numEqns = d->fullSize - 1;
        ErrorCode error = ERR_OK;
        d->matrix = sparse_create(d->numEqns, false, &error);
        ASSERT_EQ(error, ERR_OK);
        for (double** v : {&d->solution, &d->update, &d->work, &d->rhs, &d->work2})
            *v = new double[std::size_t(d->fullSize)]();
        d->solverState = TWO_SOLVER_BIAS;
        system.setup(d);
        info.method = INTEG_GEAR;
        info.order = 1;
        info.delta = delta;
        computeIntegCoeff(INTEG_GEAR, 1, delta, info.intCoeff);
        density.assign(std::size_t(d->fullSize), false);
        for (int i = 1; i <= d->elementCount; ++i)
            for (const TwoDimNode* node : d->elements[i]->corner) {
                if (node->eqnN)
                    density[std::size_t(node->eqnN)] = true;
                if (node->eqnP)
                    density[std::size_t(node->eqnP)] = true;
            }
    }

    // A guess away from the solution: each node's neutral potential
    // disturbed, and both carrier densities of the order of its doping (a
    // minority density many decades below the majority one would change
    // the rows that hold both by less than their rounding, and n p stays
    // clear of ni^2, where the Auger term switches on).
    void guess(double refPsi)
    {
        for (int i = 1; i <= d->elementCount; ++i) {
            const TwoDimElement* e = d->elements[i];
            for (int c = 0; c < 4; ++c) {
                TwoDimNode node = *e->corner[c];
                if (!e->ownsNode[c] || node.kind == TWO_KIND_CONTACT)
                    continue;
                const double k = node.eqnPsi;
                if (e->kind != TWO_KIND_SEMICONDUCTOR) {
                    d->solution[node.eqnPsi] = refPsi + 0.3 * std::sin(k);
                    continue;
                }
                TWOneutralValues(&node, refPsi);
                d->solution[node.eqnPsi] = node.psi + 0.3 * std::sin(k);
                const double scale = std::fabs(node.dopNet);
                if (node.eqnN)
                    d->solution[node.eqnN] = 0.5 * scale * std::exp(0.5 * std::sin(2.0 * k));
                if (node.eqnP)
                    d->solution[node.eqnP] = 0.3 * scale * std::exp(0.5 * std::cos(3.0 * k));
            }
        }
    }

    // The previous point's states, away from the present ones.
    void history(const BiasSystem& system)
    {
        system.rhsLoad(d, false, nullptr);
        for (std::size_t i = 0; i < states[0].size(); ++i)
            states[1][i] = states[2][i] = 0.9 * states[0][i];
    }

    std::vector<double> residual(const BiasSystem& system, bool transient)
    {
        system.rhsLoad(d, transient, &info);
        std::vector<double> r(std::size_t(d->numEqns) + 1);
        for (int i = 1; i <= d->numEqns; ++i)
            r[std::size_t(i)] = -d->rhs[i];
        return r;
    }

    double entry(int row, int col) const
    {
        const SparseElement* e = sparse_find_element(d->matrix, row, col);
        return e ? e->Re : 0.0;
    }

    std::vector<double> matrixValues() const
    {
        std::vector<double> m;
        for (int row = 1; row <= d->numEqns; ++row)
            for (int col = 1; col <= d->numEqns; ++col)
                m.push_back(entry(row, col));
        return m;
    }

    // Every entry of the matrix the load made against central differences,
    // within 1e-6 of its row's largest entry.
    void expectJacobianOfResidual(const BiasSystem& system, bool transient)
    {
        system.load(d, transient, &info);
        const int n = d->numEqns;
        std::vector<double> rowMax(std::size_t(n) + 1, 0.0);
        for (int row = 1; row <= n; ++row)
            for (int col = 1; col <= n; ++col)
                rowMax[std::size_t(row)] = std::max(rowMax[std::size_t(row)], std::fabs(entry(row, col)));
        const std::vector<double> assembled = matrixValues();
        int failures = 0;
        for (int col = 1; col <= n; ++col) {
            const double x0 = d->solution[col];
            const double step = density[std::size_t(col)] ? 1e-4 * std::fabs(x0) : 1e-5;
            d->solution[col] = x0 + step;
            const std::vector<double> up = residual(system, transient);
            d->solution[col] = x0 - step;
            const std::vector<double> down = residual(system, transient);
            d->solution[col] = x0;
            for (int row = 1; row <= n; ++row) {
                const double numeric = (up[std::size_t(row)] - down[std::size_t(row)]) / (2.0 * step);
                const double value = assembled[std::size_t((row - 1) * n + col - 1)];
                if (std::fabs(value - numeric) > 1e-6 * rowMax[std::size_t(row)] && ++failures <= 10)
                    ADD_FAILURE() << "row " << row << " column " << col << ": assembled " << value << ", numeric "
                                  << numeric << ", row max " << rowMax[std::size_t(row)];
            }
        }
        EXPECT_EQ(failures, 0);
    }
};

void applyBias(TwoDimDevice* d, const Bias& bias)
{
    const double volts[4] = {bias.drain, bias.gate, bias.source, 0.0};
    int k = 0;
    for (TwoDimContact* c = d->contacts; c; c = c->next)
        TWOsetContactVoltage(c, volts[k++]);
}

void physicsOn()
{
    numericalSettings.srh = 1;
    numericalSettings.auger = 1;
    numericalSettings.fldmob = 1;
    numericalSettings.mobilityDerivatives = 1;
}

// A channel 0.01 um deep under the gate oxide (layer.width), on the silicon
// side of the silicon/oxide interface.
BoundaryCardRec channelCard()
{
    BoundaryCardRec card{};
    card.ixLow = 1;
    card.ixHigh = 5;
    card.iyLow = 1;
    card.iyHigh = 7;
    card.domain = 2;
    card.neighbor = 1;
    card.given |= 1u << BOUNDARY_NEIGHBOR;
    card.layerWidth = 1e-6;
    card.given |= 1u << BOUNDARY_LAYER_WIDTH;
    return card;
}

enum Variant { PLAIN, TRANSIENT, CHANNEL };

void checkVariant(Variant variant)
{
    for (const BiasSystem& system : systems)
        for (const Bias& bias : biases) {
            SCOPED_TRACE(std::string(system.name) + " at drain " + std::to_string(bias.drain) + ", gate " +
                         std::to_string(bias.gate));
            SettingsGuard guard;
            physicsOn();
            numericalSettings.oneCarrier = system.oneCarrier;
            if (variant == CHANNEL) {
                numericalSettings.srfmob = 1;
                numericalSettings.trfmob = 1;
            }
            MeshFixture mesh;
            const BoundaryCardRec card = channelCard();
            ASSERT_EQ(twod_test::buildMosStructure(mesh, variant == CHANNEL ? &card : nullptr), ERR_OK);
            if (variant == CHANNEL) {
                int channels = 0;
                for (const TwoDimChannel* c = mesh.device->channels; c; c = c->next)
                    ++channels;
                ASSERT_EQ(channels, 2);  // the two columns whose surface nodes are not contacts
            }
            applyBias(mesh.device, bias);
            BiasRun run;
            run.make(mesh.device, system);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            run.guess(mesh.silicon.refPsi);
            if (variant == TRANSIENT)
                run.history(system);
            run.expectJacobianOfResidual(system, variant == TRANSIENT);
        }
}

TEST(TwoBiasSystems, JacobianEqualsCentralDifferencesWithRecombinationAndFieldMobility) { checkVariant(PLAIN); }

TEST(TwoBiasSystems, JacobianEqualsCentralDifferencesWithTransientTerms) { checkVariant(TRANSIENT); }

TEST(TwoBiasSystems, JacobianEqualsCentralDifferencesWithASurfaceChannel) { checkVariant(CHANNEL); }

// Avalanche generation enters the right-hand side of the full system only;
// the Jacobian-only load is the load's matrix (no transient terms here).
TEST(TwoBiasSystems, AvalancheChangesOnlyTheRightHandSide)
{
    SettingsGuard guard;
    physicsOn();
    MeshFixture mesh;
    ASSERT_EQ(twod_test::buildMosStructure(mesh), ERR_OK);
    applyBias(mesh.device, {2.0, 1.0, 0.0});
    BiasRun run;
    run.make(mesh.device, systems[0]);
    ASSERT_FALSE(HasFatalFailure());
    run.guess(mesh.silicon.refPsi);
    TwoDimDevice* d = mesh.device;
    TWOfullLoad(d, false, nullptr);
    const std::vector<double> matrixOff = run.matrixValues();
    const std::vector<double> rhsOff(d->rhs, d->rhs + d->fullSize);
    TWOfullJacobianLoad(d);
    EXPECT_EQ(run.matrixValues(), matrixOff);
    numericalSettings.avalanche = 1;
    TWOfullLoad(d, false, nullptr);
    EXPECT_EQ(run.matrixValues(), matrixOff);
    int changed = 0;
    for (int i = 1; i <= d->numEqns; ++i) {
        if (d->rhs[i] != rhsOff[std::size_t(i)])
            ++changed;
    }
    EXPECT_GT(changed, 0);
}

}  // namespace
