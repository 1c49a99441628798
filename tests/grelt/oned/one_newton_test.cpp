// The rules of the Newton iteration of one-dimensional devices: the
// iteration limit, the residual acceptance, the damping and its printed
// table, densities that the update makes negative, the switch between the
// two systems with the matrix sizes counted by hand, systems built ahead,
// the terms a solve leaves, the statistics columns, and a singular matrix
// ending the solve unconverged.
#include "grelt/oned/one_solve.h"

#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"
#include "grelt/input/numerical_settings.h"
#include "maths/sparse/sparse.h"

#include "one_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A damping line: "          %11.4e  %11.4e" with the given factor text.
bool dampingLine(const std::string& line, const char* factor)
{
    return line.size() == 34 && line.compare(0, 10, std::string(10, ' ')) == 0 && line.substr(23) == factor;
}

class OneNewtonTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override { numerical_cards_remove(); }
};

// A 1e16/1e16 diode of 41 nodes over 4 um.
std::string diode(const std::string& extra = "")
{
    return "+ x.mesh location=0\n+ x.mesh width=4 number=40\n+ material number=1 silicon\n"
           "+ domain number=1 material=1\n+ doping uniform p.type conc=1e16 x.low=0 x.high=2\n"
           "+ doping uniform n.type conc=1e16 x.low=2 x.high=4\n" +
           extra;
}

TEST_F(OneNewtonTest, TheLimitIsTestedBeforeTheCountRises)
{
    OneDevice d(diode());
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    OneDimDevice* device = d.device;
    d.bias(0.2);
    // Limit 0: one iteration, never converged (the first iteration is not
    // tested), and the single step is kept in the nodes.
    ONEbiasSolve(device, 0, false, nullptr);
    EXPECT_EQ(device->iteration, 1);
    EXPECT_EQ(device->converged, 0);
    const OneDimNode* node = d.node(10);
    EXPECT_EQ(node->psi, device->solution[node->eqnPsi]);
    EXPECT_EQ(device->devStates[0][node->stateBase + 1], device->solution[node->eqnN]);
    // At a solution already found, the second iteration converges.
    ONEbiasSolve(device, 50, false, nullptr);
    ASSERT_TRUE(device->converged);
    ONEbiasSolve(device, 50, false, nullptr);
    EXPECT_EQ(device->converged, 1);
    EXPECT_EQ(device->iteration, 2);

    // An equilibrium limited to one iteration fails and says so.
    numericalSettings.itlim = 0;
    testing::internal::CaptureStdout();
    ONEequilSolve(device);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ONEequilSolve: No Convergence\n");
    EXPECT_EQ(device->iteration, 1);
    EXPECT_EQ(device->converged, 0);
}

TEST_F(OneNewtonTest, ResidualAcceptance)
{
    OneDevice d(diode());
    ASSERT_EQ(d.setupResult, ERR_OK);
    OneDimDevice* device = d.device;
    // No residual can be as small as this: the potential-only solve is
    // accepted at its fifth check, the full one stops there unconverged.
    device->abstol = 1e-300;
    ONEequilSolve(device);
    EXPECT_EQ(device->converged, 1);
    EXPECT_GE(device->iteration, 6);
    d.bias(0.1);
    ONEbiasSolve(device, 50, false, nullptr);
    EXPECT_EQ(device->converged, 0);
    EXPECT_LT(device->iteration, 50);
    // With the usual tolerance a residual below 1000 abstol is accepted.
    device->abstol = 1e-12;
    ONEbiasSolve(device, 50, false, nullptr);
    EXPECT_EQ(device->converged, 1);
    EXPECT_LT(device->rhsNorm, 1e-9);
}

TEST_F(OneNewtonTest, ALargeStepIsDampedAndPrinted)
{
    OneDevice d(diode("+ output op.debug\n"));
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    d.makeCurrent();
    d.bias(1.0);
    testing::internal::CaptureStdout();
    ONEbiasSolve(d.device, 100, false, nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Bias Solution:\nIteration  RHS Norm\n      0    ", 0), 0u) << out.substr(0, 200);
    std::vector<std::string> lines = linesOf(out);
    // The rejected full step is printed with factor 1, then the tries.
    bool damped = false;
    for (size_t i = 0; i + 1 < lines.size(); i++)
        damped = damped || (dampingLine(lines[i], " 1.0000e+00") && dampingLine(lines[i + 1], " 5.0000e-01"));
    EXPECT_TRUE(damped) << out;
    // Iteration lines: "%7d   %11.4e".
    int number = -1;
    double norm = 0.0;
    char tail = 0;
    EXPECT_EQ(std::sscanf(lines[3].c_str(), "%7d   %lf%c", &number, &norm, &tail), 2) << lines[3];
    EXPECT_EQ(lines[3].size(), 21u);
    EXPECT_EQ(d.device->converged, 1);
    const std::string& last = lines.back();
    EXPECT_EQ(last.rfind("Residual: ", 0), 0u) << last;
    EXPECT_NE(last.find(" C/um^2 poisson, "), std::string::npos) << last;
    EXPECT_EQ(last.size() - last.rfind(" A/um^2 continuity"), std::string(" A/um^2 continuity").size()) << last;
}

TEST_F(OneNewtonTest, NegativeDensities)
{
    OneDevice d(diode());
    ASSERT_EQ(d.setupResult, ERR_OK);
    OneDimDevice* device = d.device;
    ASSERT_TRUE(device->converged);
    OneDimNode* node = d.node(5);
    // An update that would take a density below zero fails the test and
    // sets the flag.
    for (int i = 1; i <= device->numEqns; i++)
        device->update[i] = 0.0;
    int negative = 0;
    EXPECT_EQ(ONEnewtonConverged(device, &negative), 1);
    device->update[node->eqnN] = -2.0 * device->solution[node->eqnN];
    EXPECT_EQ(ONEnewtonConverged(device, &negative), 0);
    EXPECT_EQ(negative, 1);
    // The check between transient steps sets a negative density to zero
    // and reports no convergence.
    for (int i = 1; i <= device->numEqns; i++)
        device->update[i] = 0.0;
    EXPECT_EQ(ONEconvergenceCheck(device), 1);
    device->solution[node->eqnP] = -1e-20;
    EXPECT_EQ(ONEupdateSmall(device), 1);
    EXPECT_EQ(ONEconvergenceCheck(device), 0);
    EXPECT_EQ(device->solution[node->eqnP], 0.0);
    EXPECT_EQ(node->p, 0.0);
    EXPECT_EQ(ONEconvergenceCheck(device), 1);
    // A large update is not small.
    device->update[node->eqnPsi] = 1.0;
    EXPECT_EQ(ONEupdateSmall(device), 0);
}

// The quasi-Fermi test shown to pass without its logs passes when the
// logs are taken: over potentials, densities from far below to far above
// ni, relative density changes from none to 0.6, potential changes up to
// and just across the test's own threshold, and tolerances with and
// without their relative or absolute parts. The bound is taken for most of
// the small updates a converging solve makes, and for none that fails.
TEST(OneQuasiFermiBound, ShownToPassOnlyWhatTheLogsPass)
{
    const double ni = 1.13e-3;
    long shown = 0, passing = 0, small = 0, smallShown = 0;
    for (double reltol : { 1e-3, 1e-9, 0.0 })
        for (double abstol : { 1e-12, 0.0 })
            for (double sign : { 1.0, -1.0 })
                for (double psi : { -30.0, -5.0, -0.3, 0.0, 0.3, 5.0, 41.0 })
                    for (double ratio : { 1e-12, 1e-3, 0.7, 1.0, 1.5, 1e6, 1e12 })
                        for (double r : { 0.0, 1e-12, -1e-12, 1e-8, -1e-8, 1e-5, -1e-5, 1e-3, -1e-3, 3e-2, 0.3, -0.45,
                                          0.6 }) {
                            const double q = ratio * ni;
                            const double qNew = q + r * q;
                            const double phi = psi - sign * std::log(q / ni);
                            const double threshold = reltol * std::fabs(phi) + abstol;
                            for (double dpsi : { 0.0, 1e-12, -1e-9, 1e-6, -1e-4, 1e-3, 0.5 * threshold,
                                                 -0.999 * threshold, 0.999999 * threshold, 1.000001 * threshold,
                                                 -1.01 * threshold }) {
                                const double phiNew = (psi + dpsi) - sign * std::log(qNew / ni);
                                const double d = phiNew - phi;
                                const bool passes = std::fabs(d) <= reltol * std::fmax(std::fabs(phi), std::fabs(phi + d)) + abstol;
                                const bool sure = ONEquasiFermiSurelyPasses(psi, dpsi, q, qNew, ni, sign, reltol, abstol);
                                EXPECT_TRUE(passes || !sure) << psi << " " << ratio << " " << r << " " << dpsi << " "
                                                             << reltol << " " << abstol;
                                shown += sure;
                                passing += passes;
                                if (reltol == 1e-3 && std::fabs(r) <= 1e-5 && std::fabs(dpsi) <= 1e-6 && std::fabs(phi) > 1.0) {
                                    small++;
                                    smallShown += sure;
                                }
                            }
                        }
    EXPECT_GT(shown, passing / 2);
    EXPECT_EQ(smallShown, small);
    // Values the bound does not cover go to the logs.
    EXPECT_FALSE(ONEquasiFermiSurelyPasses(1.0, 0.0, 0.0, 1.0, ni, 1.0, 1e-3, 1e-12));
    EXPECT_FALSE(ONEquasiFermiSurelyPasses(1.0, 0.0, 4.9e-324, 4.9e-324, 1.0, 1.0, 1e-3, 1e-12));
    EXPECT_FALSE(ONEquasiFermiSurelyPasses(std::nan(""), 0.0, 1.0, 1.0, ni, 1.0, 1e-3, 1e-12));
    EXPECT_FALSE(ONEquasiFermiSurelyPasses(1.0, 0.0, 1.0, 1.0, ni, 1.0, -1e-3, 1e-12));
}

TEST_F(OneNewtonTest, SystemsSwitchWithFreshMatricesOfTheRightSize)
{
    struct Case {
        const char* models;
        int fullElements;
    };
    // 39 interior nodes: potential-only 3 per row less the two ends; full
    // 9 per node and 5 towards each neighbour (7 with avalanche).
    const Case cases[] = { { "", 9 * 39 + 2 * 5 * 38 }, { "+ models avalanche\n", 9 * 39 + 2 * 7 * 38 } };
    for (const Case& c : cases) {
        OneDevice d(diode(c.models));
        ASSERT_EQ(d.setupResult, ERR_OK);
        OneDimDevice* device = d.device;
        EXPECT_EQ(device->poissonSize, 40);
        EXPECT_EQ(device->fullSize, 118);
        EXPECT_EQ(device->poissonElements, 3 * 39 - 2);
        EXPECT_EQ(device->fullElements, c.fullElements) << c.models;
        EXPECT_EQ(device->solverState, ONE_SOLVER_FULL);
        EXPECT_EQ(device->numEqns, 117);
        ONEequilSolve(device);
        EXPECT_EQ(device->solverState, ONE_SOLVER_POISSON);
        EXPECT_EQ(device->numEqns, 39);
        EXPECT_EQ(device->work2, nullptr);
        EXPECT_EQ(sparse_element_count(device->matrix), 3 * 39 - 2);
        ONEbiasSolve(device, 50, false, nullptr);
        EXPECT_EQ(device->solverState, ONE_SOLVER_FULL);
        EXPECT_NE(device->work2, nullptr);
        EXPECT_EQ(device->fullElements, c.fullElements);
        EXPECT_EQ(sparse_element_count(device->matrix), c.fullElements + device->fullFillIns);
        // Iterations by column: the equilibria in SETUP, the bias solves in DC.
        const SolverStatistics* s = device->statistics;
        EXPECT_GE(s->iterations[STAT_SETUP], 4);
        EXPECT_GE(s->iterations[STAT_DC], 4);
        EXPECT_EQ(s->iterations[STAT_TRAN], 0);
        EXPECT_EQ(s->iterations[STAT_AC], 0);
    }
}

// Systems built ahead (as the device kinds' prepare builds them) give the
// solves of systems built on demand bit for bit; a full system built with
// other avalanche entries than the solve asks for is built again.
TEST_F(OneNewtonTest, SystemsBuiltAheadGiveTheSameSolves)
{
    struct Case {
        const char* models;
        int builtAvalanche;
        int fullElements;
        bool taken;
    };
    const Case cases[] = {
        { "", 0, 9 * 39 + 2 * 5 * 38, true },
        { "+ models avalanche\n", 0, 9 * 39 + 2 * 7 * 38, false },
        { "", 1, 9 * 39 + 2 * 5 * 38, false },
    };
    for (const Case& c : cases) {
        OneDevice onDemand(diode(c.models), false, false);
        OneDevice ahead(diode(c.models), false, false);
        ASSERT_EQ(onDemand.setupResult, ERR_OK);
        ASSERT_EQ(ahead.setupResult, ERR_OK);
        OneDimDevice* device = ahead.device;
        ONEsystemsSetup(device, c.builtAvalanche);
        SparseMatrix* poisson = device->readyPoisson.matrix;
        SparseMatrix* full = device->readyFull.matrix;
        ASSERT_NE(poisson, nullptr);
        ASSERT_NE(full, nullptr);
        for (OneDevice* d : { &onDemand, &ahead }) {
            d->makeCurrent();
            ONEequilSolve(d->device);
            if (d == &ahead) {
                EXPECT_EQ(device->matrix, poisson) << c.models;
            }
            d->solve();
            if (d == &ahead && c.taken) {
                EXPECT_EQ(device->matrix, full);
            }
            d->bias(0.6);
            d->solve();
            ASSERT_TRUE(d->device->converged) << c.models;
        }
        EXPECT_EQ(device->readyPoisson.matrix, nullptr);
        EXPECT_EQ(device->readyFull.matrix, nullptr);
        EXPECT_EQ(device->fullElements, c.fullElements) << c.models << " built with " << c.builtAvalanche;
        EXPECT_EQ(onDemand.device->fullElements, c.fullElements);
        for (int i = 1; i <= device->numEqns; i++)
            ASSERT_EQ(device->solution[i], onDemand.device->solution[i]) << "equation " << i << " " << c.models;
    }
}

// Per element: its edge's potential step, currents and derivatives, and
// its left node's recombination.
std::vector<double> termsOf(const OneDimDevice* device)
{
    std::vector<double> terms;
    for (int i = 1; i < device->nodeCount; i++) {
        const OneDimEdge* e = device->elements[i]->edge;
        const OneDimNode* n = device->elements[i]->leftNode;
        terms.insert(terms.end(), { e->dpsi, e->currN, e->currP, e->dNdPsiR, e->dNdNL, e->dNdNR, e->dPdPsiR, e->dPdPL,
                                    e->dPdPR, n->recNet, n->recDn, n->recDp });
    }
    return terms;
}

// The terms a converged bias solve leaves (densities, recombination, edge
// currents and their derivatives) are those of its final solution, also
// where damping and the residual checks computed them on the way.
TEST_F(OneNewtonTest, TheFinalTermsAreThoseOfTheFinalSolution)
{
    OneDevice d(diode("+ models srh fldmob\n"));
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    OneDimDevice* device = d.device;
    double from = 0.0;
    for (double volts : { 0.3, 0.65, -3.0, 0.5 }) {
        ASSERT_TRUE(d.ramp(from, volts, 0.1)) << volts;
        from = volts;
        const std::vector<double> left = termsOf(device);
        ONEfullTerms(device, false, nullptr);
        const std::vector<double> again = termsOf(device);
        ASSERT_EQ(left.size(), again.size());
        for (size_t k = 0; k < left.size(); k++)
            ASSERT_EQ(left[k], again[k]) << "term " << k % 12 << " of element " << k / 12 + 1 << " at " << volts
                                         << " V";
    }
}

TEST_F(OneNewtonTest, ASingularMatrixEndsTheSolveUnconverged)
{
    OneDevice d(diode(), false, false);
    ASSERT_EQ(d.setupResult, ERR_OK);
    OneDimDevice* device = d.device;
    ONEequilSolve(device);
    ASSERT_TRUE(device->converged);
    // Without electron mobility (and without recombination) the electron
    // rows are empty.
    for (int i = 1; i < device->nodeCount; i++)
        device->elements[i]->edge->muN = 0.0;
    d.bias(0.1);
    testing::internal::CaptureStdout();
    ONEbiasSolve(device, 20, false, nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines = linesOf(out);
    ASSERT_EQ(lines.size(), 2u) << out;
    EXPECT_EQ(lines[0], "Error: LU Decomposition Failed - SINGULAR");
    int row = 0;
    int column = 0;
    EXPECT_EQ(std::sscanf(lines[1].c_str(), "*****  singular at (%d,%d)", &row, &column), 2) << lines[1];
    EXPECT_GT(row, 0);
    EXPECT_GT(column, 0);
    EXPECT_EQ(device->converged, 0);
    EXPECT_EQ(device->iteration, 1);
    // The device solves again once the mobility is back.
    for (int i = 1; i < device->nodeCount; i++)
        device->elements[i]->edge->muN = 1340.0;
    ONEbiasSolve(device, 20, false, nullptr);
    EXPECT_EQ(device->converged, 1);
}

} // namespace
