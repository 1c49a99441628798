// Terminal quantities of solved two-dimensional devices against hand
// figures and finite differences: the resistance of a uniform bar, the
// diode conductance as the derivative of its converged current, Kirchhoff
// on the MOS structure (no gate current at DC), the depletion capacitance
// of an abrupt junction from the admittance, the block iteration against
// the direct solve, and its failure paths.
#include "grelt/twod/twod_small_signal.h"

#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_solve.h"
#include "maths/sparse/sparse.h"

#include "twod_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using twod_test::boxProfile;
using twod_test::MeshFixture;

constexpr double Q = 1.60219177e-19;
constexpr double WIDTH = 1e-3;  // cm: with 10 um in y a cross-section of 1e-6 cm^2

struct SettingsGuard {
    SettingsGuard()
    {
        numericalSettings.dcDebug2D = numericalSettings.tranDebug2D = numericalSettings.acDebug2D = 0;
        numericalSettings.itlim = 50;
    }
    ~SettingsGuard() { numericalSettingsReset(); }
};

struct Device {
    MeshFixture mesh;
    std::vector<double> states[2];
    double* pointers[2] = {};
    TwoDimDevice* d = nullptr;

    // Temperature steps, boundary values at 0 V, equilibrium and a bias solve.
    bool finish(const std::vector<DopingProfile>& profiles)
    {
        d = mesh.device;
        GLOBvalues g{};
        computeGlobals(&g, twod_test::twoT0);
        updateMaterialTemp(&mesh.oxide, twod_test::twoT0);
        updateMaterialTemp(&mesh.silicon, twod_test::twoT0);
        std::vector<DopingProfile> list = profiles;
        for (std::size_t i = 0; i + 1 < list.size(); ++i)
            list[i].link = &list[i + 1];
        TWOnodeDoping(list.data(), d, nullptr);
        TWOmaterialParams(d);
        TWOboundarySetup(nullptr, d);
        TWOscaleQuantities(d);
        for (TwoDimContact* c = d->contacts; c; c = c->next)
            TWOsetContactVoltage(c, 0.0);
        int counter = 0;
        TWOstateOffsets(&counter, d);
        for (int i = 0; i < 2; ++i) {
            states[i].assign(std::size_t(counter), 0.0);
            pointers[i] = states[i].data();
        }
        d->devStates = pointers;
        d->abstol = 1e-12;
        d->reltol = 1e-10;
        d->width = WIDTH;
        TWOequilSolve(d);
        TWObiasSolve(d, 50, false, nullptr);
        return d->converged == 1;
    }

    // The last contact moved to `volts` in steps of at most 0.1 V.
    bool rampLast(double from, double to)
    {
        const int steps = std::max(1, int(std::ceil(std::fabs(to - from) / 0.1)));
        for (int k = 1; k <= steps; ++k) {
            NUMD2projectVoltage(d, -(to - from) / steps);
            TWObiasSolve(d, 50, false, nullptr);
            if (!d->converged)
                return false;
        }
        return true;
    }

    // d(current of the first contact)/d(voltage of the last), amperes per volt.
    double conductance()
    {
        storeNewRhs(d, d->lastContact);
        sparse_solve(d->matrix, d->rhs, d->update, nullptr, nullptr);
        return TWOterminalDerivative(d->update, d->contacts, false, false, 0.0) * currentGlobals.GNorm * d->width *
               currentGlobals.LNorm;
    }
};

// A uniform n-type 1e16 bar 10 um long and 10 um high, contacts on the left
// and right edges; the electron mobility its maximum (conmob off).
bool buildBar(Device& dev)
{
    std::vector<double> x;
    for (int i = 0; i <= 20; ++i)
        x.push_back(i * 0.5e-4);
    const int nx = int(x.size());
    if (dev.mesh.build(x, {0, 5e-4, 10e-4}, {{1, 1, nx, 3, 2}}, {{1, 1, 1, 3, 1}, {nx, 1, nx, 3, 2}}, 2) != ERR_OK)
        return false;
    return dev.finish({boxProfile(1e16, -1.0, 1.0, -1.0, 1.0)});
}

// An abrupt 1e16 junction at 5 um in a 10 um device, 50 nm lines within
// 1 um of the junction.
bool buildDiode(Device& dev)
{
    std::vector<double> x;
    for (double um = 0.0; um < 4.0; um += 0.5)
        x.push_back(um * 1e-4);
    for (int i = 0; i <= 40; ++i)
        x.push_back((4.0 + 0.05 * i) * 1e-4);
    for (double um = 6.5; um <= 10.0; um += 0.5)
        x.push_back(um * 1e-4);
    const int nx = int(x.size());
    if (dev.mesh.build(x, {0, 5e-4, 10e-4}, {{1, 1, nx, 3, 2}}, {{1, 1, 1, 3, 1}, {nx, 1, nx, 3, 2}}, 2) != ERR_OK)
        return false;
    return dev.finish({boxProfile(-1e16, 0.0, 5e-4, -1.0, 1.0), boxProfile(1e16, 5e-4, 10e-4, -1.0, 1.0)});
}

// R = L / (q n mu A) = 1e-3 / (q 1e16 mu 1e-6) with mu the material's
// electron maximum (1340 for the 465.78 ohm of a 10 um bar of 1e-6 cm^2).
TEST(TwoTerminal, BarResistanceAndConductance)
{
    SettingsGuard guard;
    numericalSettings.conmob = 0;
    Device dev;
    ASSERT_TRUE(buildBar(dev));
    const double mu = dev.mesh.silicon.munMax[0];
    const double r = 1e-3 / (Q * 1e16 * mu * 1e-6);
    if (mu == 1340.0) {
        EXPECT_NEAR(r, 465.78, 0.01);
    }
    ASSERT_TRUE(dev.rampLast(0.0, 1e-3));  // the right contact at 1 mV
    const double current = TWOterminalCurrent(dev.d->contacts, dev.d);
    // The current enters at the left contact, held at 0 V: V / R flows out.
    EXPECT_NEAR(-1e-3 / current, r, 1e-3 * r);
    // The current of the left contact falls as the right one rises.
    EXPECT_NEAR(-dev.conductance(), 1.0 / r, 1e-3 / r);
    EXPECT_NEAR(TWOterminalCurrent(dev.d->lastContact, dev.d), -current, 1e-12 * std::fabs(current));
}

// The conductance of the forward-biased diode equals the central difference
// of its converged current (0.1 mV each way: the exponential's second-order
// error (dV / Vt)^2 / 6 is then 2.5e-6).
TEST(TwoTerminal, DiodeConductanceIsTheDerivativeOfTheCurrent)
{
    SettingsGuard guard;
    numericalSettings.srh = 1;
    Device dev;
    ASSERT_TRUE(buildDiode(dev));
    // Forward: the n side (last contact) below the p side.
    ASSERT_TRUE(dev.rampLast(0.0, -0.4));
    const double g = dev.conductance();
    auto currentAt = [&](double volts) {
        TWOsetContactVoltage(dev.d->lastContact, volts);
        TWObiasSolve(dev.d, 50, false, nullptr);
        EXPECT_EQ(dev.d->converged, 1);
        return TWOterminalCurrent(dev.d->contacts, dev.d);
    };
    const double up = currentAt(-0.3999);
    const double down = currentAt(-0.4001);
    EXPECT_GT(down, up);  // more forward bias, more current into the p side
    EXPECT_NEAR(g, (up - down) / 2e-4, 1e-4 * std::fabs(g));
}

// The MOS structure under drain and gate bias: the four contact currents
// add to zero and the gate, on the oxide, carries none at DC.
TEST(TwoTerminal, MosCurrentsObeyKirchhoff)
{
    SettingsGuard guard;
    numericalSettings.srh = 1;
    Device dev;
    ASSERT_EQ(twod_test::buildMosStructure(dev.mesh), ERR_OK);
    TwoDimDevice* d = dev.mesh.device;
    dev.d = d;
    for (TwoDimContact* c = d->contacts; c; c = c->next)
        TWOsetContactVoltage(c, 0.0);
    int counter = 0;
    TWOstateOffsets(&counter, d);
    for (int i = 0; i < 2; ++i) {
        dev.states[i].assign(std::size_t(counter), 0.0);
        dev.pointers[i] = dev.states[i].data();
    }
    d->devStates = dev.pointers;
    d->abstol = 1e-10;
    d->reltol = 1e-10;
    d->width = WIDTH;
    TWOequilSolve(d);
    TWObiasSolve(d, 50, false, nullptr);
    for (int k = 0; k < 10; ++k) {
        NUMOSprojectVoltages(d, 0.1, 0.0, 0.15);
        TWObiasSolve(d, 50, false, nullptr);
        ASSERT_EQ(d->converged, 1);
    }
    // Each current extrapolated by the last Newton update (the currents the
    // kinds report): the interior residuals they leave are second order.
    const double scale = d->width * currentGlobals.LNorm * currentGlobals.JNorm;
    double sum = 0.0, plainSum = 0.0, largest = 0.0;
    for (const TwoDimContact* c = d->contacts; c; c = c->next) {
        const double plain = TWOterminalCurrent(c, d);
        const double i = plain + TWOterminalDerivative(d->update, c, false, false, 0.0) * scale;
        sum += i;
        plainSum += plain;
        largest = std::max(largest, std::fabs(i));
    }
    EXPECT_GT(largest, 1e-4);  // the channel is on: about 1.8 mA
    EXPECT_LT(std::fabs(sum), 1e-12 * largest) << "without the update: " << plainSum;
    EXPECT_EQ(TWOterminalCurrent(d->contacts->next, d), 0.0);
    // The currents after the last update agree with the plain ones there.
    double i1, i3, i2;
    TWOmosCurrents(d, false, 0.0, &i1, &i3, &i2);
    EXPECT_NEAR(i1, TWOterminalCurrent(d->contacts, d), 1e-9 * largest);
    EXPECT_EQ(i2, 0.0);
    // Conductances against the admittance at 1 Hz: the same matrix.
    double g[9];
    TWOmosConductances(d, 0.0, g, false);
    TwoComplex y[9];
    numericalSettings.acAnalysis = 202;
    NUMOSacAdmittance(d, 2.0 * M_PI, y);
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(y[k].real(), g[k], 1e-6 * std::fabs(g[0])) << k;
}

// C = A sqrt(q eps N / (2 (Vbi + VR - 2 Vt))), N = NA ND / (NA + ND): for
// 1e16 on both sides at -2 V, 12.4984 fF on 1e-6 cm^2. The block iteration
// and the direct solve agree at 1 kHz.
TEST(TwoAdmittance, DepletionCapacitanceAndBothMethodsAgree)
{
    SettingsGuard guard;
    Device dev;
    ASSERT_TRUE(buildDiode(dev));
    ASSERT_TRUE(dev.rampLast(0.0, 2.0));  // reverse: the n side up
    const double eps = dev.mesh.silicon.eps;
    const double vt = currentGlobals.Vt;
    const double vbi = 0.707984;
    const double c = 1e-6 * std::sqrt(Q * eps * 5e15 / (2.0 * (vbi + 2.0 - 2.0 * vt)));
    if (std::fabs(eps - 11.7 * 8.854214871e-14) < 1e-3 * eps) {
        EXPECT_NEAR(c, 12.4984e-15, 0.01e-15);
    }
    const double omega = 2.0 * M_PI * 1e3;
    TwoComplex direct, sor;
    numericalSettings.acAnalysis = 202;
    EXPECT_EQ(NUMD2acAdmittance(dev.d, omega, &direct), 202);
    TWObiasSolve(dev.d, 50, false, nullptr);  // the real factors again
    numericalSettings.acAnalysis = 201;
    EXPECT_EQ(NUMD2acAdmittance(dev.d, omega, &sor), 201);
    EXPECT_NEAR(direct.imag() / omega, c, 5e-3 * c);
    EXPECT_NEAR(std::abs(sor - direct), 0.0, 1e-6 * std::abs(direct));
    // The pole-zero form at s = j omega gives the direct value.
    TwoComplex pz;
    NUMD2poleZeroAdmittance(dev.d, TwoComplex(0.0, omega), &pz);
    EXPECT_NEAR(std::abs(pz - direct), 0.0, 1e-6 * std::abs(direct));
}

// Far above the dielectric relaxation frequency the block iteration does
// not converge in five sweeps: under 201 the message once and the direct
// method for the rest; under 203 zero admittances.
TEST(TwoAdmittance, BlockIterationFailurePaths)
{
    SettingsGuard guard;
    Device dev;
    ASSERT_TRUE(buildDiode(dev));
    ASSERT_TRUE(dev.rampLast(0.0, 1.0));
    const double f = 1e13;
    TwoComplex y;
    numericalSettings.acAnalysis = 203;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NUMD2acAdmittance(dev.d, 2.0 * M_PI * f, &y), 203);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("SOR failed at 1e+13 Hz, returning null admittance.\n"), std::string::npos) << out;
    EXPECT_EQ(y, TwoComplex(0.0, 0.0));
    numericalSettings.acAnalysis = 201;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NUMD2acAdmittance(dev.d, 2.0 * M_PI * f, &y), 202);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("SOR failed at 1e+13 Hz, switching to direct-method ac analysis.\n"), std::string::npos) << out;
    EXPECT_EQ(numericalSettings.acAnalysis, 202);
    TwoComplex direct;
    EXPECT_EQ(NUMD2acAdmittance(dev.d, 2.0 * M_PI * f, &direct), 202);
    EXPECT_NEAR(std::abs(y - direct), 0.0, 1e-9 * std::abs(direct));
}

}  // namespace
