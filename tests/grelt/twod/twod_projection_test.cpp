// Moving a two-dimensional device's solution to new terminal voltages: the
// projection is a first-order step towards the solution at the new bias
// (far closer than the old solution), the linear update from the same
// incremental solution gives the same point, and the state-file reader
// restores the node values a raw file holds.
#include "grelt/twod/twod_setup.h"

#include "circuit/util/hooks.h"
#include "frontend/rawfile/rawfile.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/twod/twod_equations.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_solve.h"

#include "twod_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using twod_test::boxProfile;
using twod_test::MeshFixture;

struct SettingsGuard {
    SettingsGuard() { numericalSettings.dcDebug2D = numericalSettings.tranDebug2D = 0; }
    ~SettingsGuard() { numericalSettingsReset(); }
};

struct Solved {
    MeshFixture mesh;
    std::vector<double> states[3];
    double* pointers[3] = {};

    void attach()
    {
        TwoDimDevice* d = mesh.device;
        int counter = 0;
        TWOstateOffsets(&counter, d);
        for (int i = 0; i < 3; ++i) {
            states[i].assign(std::size_t(counter), 0.0);
            pointers[i] = states[i].data();
        }
        d->devStates = pointers;
        d->abstol = 1e-10;
        d->reltol = 1e-9;
    }

    std::vector<double> solution() const
    {
        return std::vector<double>(mesh.device->solution, mesh.device->solution + mesh.device->fullSize);
    }
};

// An abrupt 1e16 diode 10 um long, uniform in y: contacts left (p side) and
// right (n side, the last contact).
ErrorCode buildDiode(Solved& s)
{
    std::vector<double> x;
    for (double um : {0.0, 1.0, 2.0, 3.0, 3.8, 4.4, 4.8, 4.95, 5.0, 5.05, 5.2, 5.6, 6.2, 7.0, 8.0, 9.0, 10.0})
        x.push_back(um * 1e-4);
    const int nx = int(x.size());
    ErrorCode error = s.mesh.build(x, {0, 1e-4, 2e-4}, {{1, 1, nx, 3, 2}}, {{1, 1, 1, 3, 1}, {nx, 1, nx, 3, 2}}, 2);
    if (error != ERR_OK)
        return error;
    GLOBvalues g{};
    computeGlobals(&g, twod_test::twoT0);
    updateMaterialTemp(&s.mesh.oxide, twod_test::twoT0);
    updateMaterialTemp(&s.mesh.silicon, twod_test::twoT0);
    DopingProfile p = boxProfile(-1e16, 0.0, 5e-4, -1.0, 1.0);
    DopingProfile n = boxProfile(1e16, 5e-4, 10e-4, -1.0, 1.0);
    p.link = &n;
    TWOnodeDoping(&p, s.mesh.device, nullptr);
    TWOmaterialParams(s.mesh.device);
    TWOboundarySetup(nullptr, s.mesh.device);
    TWOscaleQuantities(s.mesh.device);
    for (TwoDimContact* c = s.mesh.device->contacts; c; c = c->next)
        TWOsetContactVoltage(c, 0.0);
    s.attach();
    TWOequilSolve(s.mesh.device);
    TWObiasSolve(s.mesh.device, 50, false, nullptr);
    return s.mesh.device->converged ? ERR_OK : ERR_UNSUPPORTED;
}

double maxDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double m = 0.0;
    for (std::size_t i = 1; i < a.size(); ++i)
        m = std::fmax(m, std::fabs(a[i] - b[i]));
    return m;
}

// From the converged solve at 0.3 V forward (the n side at -0.3 V), a step
// of 0.05 V: the projection lands far closer to the converged solution at
// 0.35 V than the old solution does; the linear update with the response
// the projection solved gives the same point.
TEST(TwoProjection, DiodeProjectionIsAFirstOrderStepAndTheLinearUpdateAgrees)
{
    SettingsGuard guard;
    numericalSettings.itlim = 50;
    Solved s;
    ASSERT_EQ(buildDiode(s), ERR_OK);
    TwoDimDevice* d = s.mesh.device;
    TWOsetContactVoltage(d->lastContact, -0.3);
    TWObiasSolve(d, 50, false, nullptr);
    ASSERT_EQ(d->converged, 1);
    const std::vector<double> before = s.solution();
    NUMD2projectVoltage(d, 0.05);
    const std::vector<double> projected = s.solution();
    // The same step again from the nodes (still at 0.3 V), by the response
    // the projection left in `update`.
    TWOsetContactVoltage(d->lastContact, -0.3);
    NUMD2linearUpdate(d, 0.05);
    EXPECT_LT(maxDifference(s.solution(), projected), 1e-12 * (1.0 + maxDifference(projected, before)));
    TWObiasSolve(d, 50, false, nullptr);
    ASSERT_EQ(d->converged, 1);
    const std::vector<double> converged = s.solution();
    const double copyError = maxDifference(before, converged);
    const double projectionError = maxDifference(projected, converged);
    EXPECT_GT(copyError, 0.0);
    EXPECT_LT(projectionError, 0.1 * copyError) << projectionError << " against " << copyError;
}

// A change below 0.001 (normalised) copies the node values.
TEST(TwoProjection, SmallChangesCopyTheNodes)
{
    SettingsGuard guard;
    numericalSettings.itlim = 50;
    Solved s;
    ASSERT_EQ(buildDiode(s), ERR_OK);
    TwoDimDevice* d = s.mesh.device;
    const double dv = 0.5e-3 * currentGlobals.VNorm;
    const double psi = d->lastContact->nodes[0]->psi;
    NUMD2projectVoltage(d, dv);
    EXPECT_NEAR(d->lastContact->nodes[0]->psi, psi - 0.5e-3, 1e-15);
    for (int i = 1; i <= d->elementCount; ++i)
        for (int c = 0; c < 4; ++c) {
            const TwoDimNode* node = d->elements[i]->corner[c];
            if (d->elements[i]->ownsNode[c] && node->kind != TWO_KIND_CONTACT) {
                EXPECT_EQ(d->solution[node->eqnPsi], node->psi);
                EXPECT_EQ(d->solution[node->eqnN], node->n);
            }
        }
}

// The MOS structure: drain, gate and source moved at once; the projection
// through the three incremental solves lands closer to the new solution.
TEST(TwoProjection, MosProjectionOfThreeTerminals)
{
    SettingsGuard guard;
    numericalSettings.itlim = 50;
    Solved s;
    ASSERT_EQ(twod_test::buildMosStructure(s.mesh), ERR_OK);
    TwoDimDevice* d = s.mesh.device;
    for (TwoDimContact* c = d->contacts; c; c = c->next)
        TWOsetContactVoltage(c, 0.0);
    s.attach();
    TWOequilSolve(d);
    TWObiasSolve(d, 50, false, nullptr);
    ASSERT_EQ(d->converged, 1);
    const std::vector<double> before = s.solution();
    const double drainPsi = d->contacts->nodes[0]->psi;
    const double gatePsi = d->contacts->next->nodes[0]->psi;
    NUMOSprojectVoltages(d, 0.1, 0.05, 0.2);
    EXPECT_NEAR((d->contacts->nodes[0]->psi - drainPsi) * currentGlobals.VNorm, 0.1, 1e-12);
    EXPECT_NEAR((d->contacts->next->nodes[0]->psi - gatePsi) * currentGlobals.VNorm, 0.2, 1e-12);
    const std::vector<double> projected = s.solution();
    TWObiasSolve(d, 50, false, nullptr);
    ASSERT_EQ(d->converged, 1);
    const std::vector<double> converged = s.solution();
    EXPECT_LT(maxDifference(projected, converged), 0.2 * maxDifference(before, converged));
}

// A raw file of two sections, as the state writer makes them: the external
// state (terminal voltage) then the internal state (psi relative to the
// reference potential in volts, densities per cm^3, x outer, y inner).
void writeStateFile(const char* name, double volts, const std::vector<double>& psi, const std::vector<double>& n,
                    const std::vector<double>& p)
{
    std::ofstream f(name);
    f << "Title: state\nDate: today\nPlotname: external\nFlags: real\nNo. Variables: 2\nNo. Points: 1\n"
         "Variables:\n\t0\tv12 \tvoltage\n\t1\ti1 \tcurrent\nValues:\n 0\t"
      << volts << "\n\t0\n\n";
    f << "Title: state\nDate: today\nPlotname: internal\nFlags: real\nNo. Variables: 3\nNo. Points: " << psi.size()
      << "\nVariables:\n\t0\tpsi\tvoltage\n\t1\tn\tconcentration\n\t2\tp\tconcentration\nValues:\n";
    f.precision(17);
    for (std::size_t k = 0; k < psi.size(); ++k)
        f << " " << k << "\t" << psi[k] << "\n\t" << n[k] << "\n\t" << p[k] << "\n\n";
}

TEST(TwoStateFile, ReadsTheVoltageAndEveryNodeAndRefusesAnotherGrid)
{
    SettingsGuard guard;
    numericalSettings.itlim = 50;
    utilHooks.plotVectorValues = rawfile_vector_values;
    utilHooks.rawfilePlots = rawfile_state_plots;
    utilHooks.nextPlot = rawfile_next_plot;
    utilHooks.releasePlots = rawfile_release_plots;
    Solved s;
    ASSERT_EQ(buildDiode(s), ERR_OK);
    TwoDimDevice* d = s.mesh.device;
    TWOsetContactVoltage(d->lastContact, -0.4);
    TWObiasSolve(d, 50, false, nullptr);
    ASSERT_EQ(d->converged, 1);
    const GLOBvalues& g = currentGlobals;
    const double phi0 = s.mesh.silicon.refPsi;
    std::vector<double> psi, n, p;
    std::vector<TwoDimNode> saved;
    for (int x = 1; x <= d->nx; ++x)
        for (int y = 1; y <= d->ny; ++y) {
            const TwoDimNode* node = s.mesh.node(x, y);
            saved.push_back(*node);
            psi.push_back((node->psi - phi0) * g.VNorm);
            n.push_back(node->n * g.NNorm);
            p.push_back(node->p * g.NNorm);
        }
    char name[] = "/tmp/twod_stateXXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    writeStateFile(name, 0.4, psi, n, p);
    for (int i = 1; i <= d->elementCount; ++i)
        for (TwoDimNode* node : d->elements[i]->corner)
            node->psi = node->n = node->p = 1.0;
    double v1 = 0.0;
    EXPECT_EQ(TWOloadStateFile(name, d, 1, &v1, nullptr, nullptr), 0);
    EXPECT_EQ(v1, 0.4);
    std::size_t k = 0;
    for (int x = 1; x <= d->nx; ++x)
        for (int y = 1; y <= d->ny; ++y, ++k) {
            const TwoDimNode* node = s.mesh.node(x, y);
            EXPECT_NEAR(node->psi, saved[k].psi, 1e-12 * std::fabs(saved[k].psi));
            EXPECT_NEAR(node->n, saved[k].n, 1e-12 * saved[k].n);
            EXPECT_NEAR(node->p, saved[k].p, 1e-12 * saved[k].p);
        }
    // One grid point fewer: the length check of psi fails, nothing changes.
    psi.pop_back();
    n.pop_back();
    p.pop_back();
    writeStateFile(name, 0.7, psi, n, p);
    s.mesh.node(1, 1)->psi = 123.0;
    testing::internal::CaptureStderr();
    v1 = 0.0;
    EXPECT_EQ(TWOloadStateFile(name, d, 1, &v1, nullptr, nullptr), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error: vector 'psi' has incorrect length\n"), std::string::npos) << err;
    EXPECT_EQ(v1, 0.0);
    EXPECT_EQ(s.mesh.node(1, 1)->psi, 123.0);
    std::remove(name);
    EXPECT_EQ(TWOloadStateFile(name, d, 1, &v1, nullptr, nullptr), -1);  // no file
    util_hooks_reset();
}

}  // namespace
