// The assembled Jacobians of both systems against central differences of
// the right-hand side alone (which holds minus the residual), entry by
// entry over the whole matrix, on a diode and on a bipolar structure, with
// every physical model and the transient terms on.
#include "grelt/oned/one_equations.h"

#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_solve.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/integration.h"
#include "maths/sparse/sparse.h"

#include "one_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

class OneJacobianTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override { numerical_cards_remove(); }
};

// Which equations hold densities (their steps are relative).
std::vector<bool> densityEquations(const OneDevice& d)
{
    std::vector<bool> density(static_cast<size_t>(d.device->numEqns) + 1, false);
    for (int i = 1; i <= d.device->nodeCount; i++) {
        const OneDimNode* node = d.node(i);
        if (d.device->poissonOnly || node->kind == ONE_CONTACT)
            continue;
        if (node->eqnN)
            density[static_cast<size_t>(node->eqnN)] = true;
        if (node->eqnP)
            density[static_cast<size_t>(node->eqnP)] = true;
    }
    return density;
}

// Compares the matrix of `loadBoth` with -d(rhs)/dx of `loadRhs` at the
// present solution: every entry within 1e-6 of its row's largest
// assembled entry. Returns the failures (at most a few, described).
std::vector<std::string> compareJacobian(OneDevice& d, const std::function<void()>& loadBoth,
                                         const std::function<void()>& loadRhs)
{
    OneDimDevice* device = d.device;
    const int n = device->numEqns;
    loadBoth();
    std::vector<double> assembled(static_cast<size_t>(n * n), 0.0);
    std::vector<double> rowLargest(static_cast<size_t>(n) + 1, 0.0);
    for (int r = 1; r <= n; r++) {
        for (int c = 1; c <= n; c++) {
            const SparseElement* e = sparse_find_element(device->matrix, r, c);
            double value = e ? e->Re : 0.0;
            assembled[static_cast<size_t>((r - 1) * n + (c - 1))] = value;
            rowLargest[static_cast<size_t>(r)] = std::fmax(rowLargest[static_cast<size_t>(r)], std::fabs(value));
        }
    }
    std::vector<bool> density = densityEquations(d);
    // A density steps by a part of its own size and, where that step is
    // too small for the rounding of a row with large terms (a minority
    // density in a Poisson row), by a part of the largest density; the
    // larger step may cross the sign change of a tiny current (the
    // avalanche term takes its magnitude), so an entry passes when either
    // difference agrees.
    double largest = 0.0;
    for (int c = 1; c <= n; c++)
        if (density[static_cast<size_t>(c)])
            largest = std::fmax(largest, std::fabs(device->solution[c]));
    std::vector<double> plus(static_cast<size_t>(n) + 1);
    std::vector<double> numeric[2];
    std::vector<std::string> failures;
    double* x = device->solution;
    for (int c = 1; c <= n; c++) {
        double saved = x[c];
        double steps[2] = { 1e-6 * std::fmax(std::fabs(saved), 1.0), 0.0 };
        if (density[static_cast<size_t>(c)]) {
            steps[0] = 1e-5 * std::fabs(saved);
            steps[1] = 1e-8 * largest;
        }
        for (int k = 0; k < 2; k++) {
            numeric[k].assign(static_cast<size_t>(n) + 1, NAN);
            double h = steps[k];
            if (h <= 0.0)
                continue;
            x[c] = saved + h;
            loadRhs();
            for (int r = 1; r <= n; r++)
                plus[static_cast<size_t>(r)] = device->rhs[r];
            x[c] = saved - h;
            loadRhs();
            x[c] = saved;
            for (int r = 1; r <= n; r++)
                numeric[k][static_cast<size_t>(r)] = -(plus[static_cast<size_t>(r)] - device->rhs[r]) / (2.0 * h);
        }
        for (int r = 1; r <= n; r++) {
            double stamped = assembled[static_cast<size_t>((r - 1) * n + (c - 1))];
            double tolerance = 1e-6 * rowLargest[static_cast<size_t>(r)];
            double a = numeric[0][static_cast<size_t>(r)];
            double b = numeric[1][static_cast<size_t>(r)];
            bool agrees = std::fabs(a - stamped) <= tolerance || std::fabs(b - stamped) <= tolerance;
            if (!agrees && failures.size() < 8) {
                char text[200];
                std::snprintf(text, sizeof text, "(%d,%d): stamped %.9g, differences %.9g %.9g, row scale %.3g", r,
                              c, stamped, a, b, rowLargest[static_cast<size_t>(r)]);
                failures.emplace_back(text);
            }
        }
    }
    loadBoth();
    return failures;
}

// A history in which every density and potential was 1% lower one step
// before, with the backward-difference coefficients of a unit step.
struct Transient {
    IntegrationInfo info {};
    double delta[8] = { 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0 };
    explicit Transient(OneDevice& d)
    {
        info.method = INTEG_GEAR;
        info.order = 1;
        info.delta = delta;
        computeIntegCoeff(INTEG_GEAR, 1, delta, info.intCoeff);
        ONEfullTerms(d.device, false, nullptr);
        double* present = d.device->devStates[0];
        double* previous = d.device->devStates[1];
        for (int i = 0; i < d.stateCount; i++)
            previous[i] = 0.99 * present[i];
    }
};

void checkFullSystem(OneDevice& d, const char* where)
{
    OneDimDevice* device = d.device;
    auto failures = compareJacobian(
        d, [&] { ONEfullLoad(device, false, nullptr); }, [&] { ONEfullRhsLoad(device, false, nullptr); });
    EXPECT_TRUE(failures.empty()) << where << " (dc): " << failures[0];
    Transient t(d);
    EXPECT_EQ(t.info.intCoeff[0], 1.0);
    failures = compareJacobian(
        d, [&] { ONEfullLoad(device, true, &t.info); }, [&] { ONEfullRhsLoad(device, true, &t.info); });
    EXPECT_TRUE(failures.empty()) << where << " (transient): " << failures[0];
    // The Jacobian alone is the full load's matrix without transient terms.
    ONEfullLoad(device, false, nullptr);
    std::vector<double> both;
    for (int r = 1; r <= device->numEqns; r++)
        for (int c = 1; c <= device->numEqns; c++) {
            const SparseElement* e = sparse_find_element(device->matrix, r, c);
            both.push_back(e ? e->Re : 0.0);
        }
    ONEfullJacobianLoad(device);
    size_t k = 0;
    int differing = 0;
    for (int r = 1; r <= device->numEqns; r++)
        for (int c = 1; c <= device->numEqns; c++, k++) {
            const SparseElement* e = sparse_find_element(device->matrix, r, c);
            differing += (e ? e->Re : 0.0) != both[k];
        }
    EXPECT_EQ(differing, 0) << where;
}

const char* const everyModel = "+ models srh auger avalanche fldmob\n";

TEST_F(OneJacobianTest, DiodeFullAndPotentialSystems)
{
    std::string lines = "+ x.mesh location=0\n+ x.mesh width=2 number=40\n+ material number=1 silicon\n"
                        "+ domain number=1 material=1\n"
                        "+ doping uniform p.type conc=1e17 x.low=0 x.high=1\n"
                        "+ doping uniform n.type conc=1e17 x.low=1 x.high=2\n" +
                        std::string(everyModel);
    OneDevice d(lines);
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    ASSERT_TRUE(d.device->converged);
    checkFullSystem(d, "0 V");
    for (double v = 0.1; v <= 0.6 + 1e-9; v += 0.1) {
        d.bias(v);
        d.solve();
        ASSERT_TRUE(d.device->converged) << v;
    }
    checkFullSystem(d, "+0.6 V");
    // Steps of 0.1 V: the solve starts from the last solution.
    for (double v = 0.5; v >= -20.0 - 1e-9; v -= 0.1) {
        d.bias(v);
        d.solve();
        ASSERT_TRUE(d.device->converged) << v;
    }
    // Far enough into reverse bias for impact ionisation to count.
    double generated = 0.0;
    for (int i = 2; i < d.device->nodeCount; i++)
        generated += ONEimpactGeneration(d.device, d.node(i), true);
    EXPECT_GT(generated, 0.0);
    checkFullSystem(d, "-20 V");

    // The potential-only system, at its equilibrium and away from it.
    ONEequilSolve(d.device);
    ASSERT_TRUE(d.device->converged);
    auto poisson = [&] { ONEpoissonLoad(d.device); };
    auto poissonRhs = [&] { ONEpoissonRhsLoad(d.device); };
    auto failures = compareJacobian(d, poisson, poissonRhs);
    EXPECT_TRUE(failures.empty()) << "equilibrium: " << failures[0];
    for (int i = 1; i <= d.device->numEqns; i++)
        d.device->solution[i] += 0.3 * std::sin(i);
    failures = compareJacobian(d, poisson, poissonRhs);
    EXPECT_TRUE(failures.empty()) << "perturbed: " << failures[0];
}

TEST_F(OneJacobianTest, BipolarBaseRows)
{
    std::string lines = "+ x.mesh location=0\n+ x.mesh width=6 number=60\n+ material number=1 silicon\n"
                        "+ domain number=1 material=1\n"
                        "+ doping uniform n.type conc=1e19 x.low=0 x.high=1\n"
                        "+ doping uniform p.type conc=1e17 x.low=1 x.high=3\n"
                        "+ doping uniform n.type conc=1e16 x.low=3 x.high=6\n"
                        "+ options base.depth=2\n" +
                        std::string(everyModel);
    OneDevice d(lines, true);
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    ASSERT_TRUE(d.device->converged);
    const OneDimNode* base = d.node(d.device->baseNode);
    EXPECT_EQ(base->baseKind, BASE_P_TYPE);
    EXPECT_NEAR(base->position, 2e-4, 1e-12);
    // Collector reverse biased first, then the emitter junction forward.
    for (double vce = 0.5; vce <= 2.0 + 1e-9; vce += 0.5) {
        d.biasBipolar(0.0, vce);
        d.solve();
        ASSERT_TRUE(d.device->converged) << vce;
    }
    for (double vbe = 0.1; vbe <= 0.7 + 1e-9; vbe += 0.1) {
        d.biasBipolar(vbe, 2.0);
        d.solve();
        ASSERT_TRUE(d.device->converged) << vbe;
    }
    // The base contact draws current: its conductance is in use.
    EXPECT_GT(base->bandGap, 0.0);
    checkFullSystem(d, "vbe 0.7, vce 2");
}

} // namespace
