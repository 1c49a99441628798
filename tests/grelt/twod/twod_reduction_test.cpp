// A two-dimensional device uniform in y is the one-dimensional device on
// its x lines: the abrupt 1e16 junction built both ways from the same
// material, mesh lines and doping, at equilibrium and under forward and
// reverse bias, node by node.
#include "grelt/twod/twod_solve.h"

#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_dim.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"

#include "one_device.h"
#include "twod_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using twod_test::boxProfile;
using twod_test::MeshFixture;

class TwoReduction : public ::testing::Test {
protected:
    void SetUp() override
    {
        numerical_cards_install();
    }
    void TearDown() override
    {
        numerical_cards_remove();
        numericalSettingsReset();
    }
};

// p-type 0-5 um, n-type 5-10 um, 1e16 each, finest at the junction.
const char* const junction
    = "+ x.mesh location=0\n+ x.mesh location=5 h.end=0.01 h.max=0.5 ratio=1.3\n"
      "+ x.mesh location=10 h.start=0.01 h.max=0.5 ratio=1.3\n"
      "+ material number=1 silicon\n+ domain number=1 material=1\n"
      "+ doping uniform p.type conc=1e16 x.low=0 x.high=5\n+ doping uniform n.type conc=1e16 x.low=5 x.high=10\n";

// A uniform n-type 1e16 bar of 10 um on even spacing.
const char* const bar = "+ x.mesh location=0\n+ x.mesh location=10 h.start=0.25 h.max=0.25\n"
                        "+ material number=1 silicon\n+ domain number=1 material=1\n"
                        "+ doping uniform n.type conc=1e16 x.low=0 x.high=10\n";

// A uniform profile between two x positions (cm), as the deck's cards.
struct Slab {
    double conc, xLow, xHigh;
};

struct Pair {
    OneDevice one;
    std::vector<Slab> slabs;
    MeshFixture mesh;
    std::vector<double> states[3];
    double* pointers[3] = {};

    Pair(const char* deck, std::vector<Slab> doping)
        : one(deck)
        , slabs(std::move(doping))
    {
    }

    // The 2-D device on the 1-D node positions and three y lines over
    // 10 um, contacts along the left and right edges, under the 1-D
    // model's settings, material and temperature.
    ErrorCode build()
    {
        if (one.setupResult != ERR_OK)
            return one.setupResult;
        one.makeCurrent();
        std::vector<double> x;
        for (int i = 1; i <= one.device->nodeCount; ++i)
            x.push_back(one.node(i)->position);
        const int nx = int(x.size());
        MaterialInfo silicon = *one.model->materials;
        silicon.id = 2;
        silicon.link = nullptr;
        mesh.silicon = silicon;
        ErrorCode error
            = mesh.build(x, { 0, 5e-4, 10e-4 }, { { 1, 1, nx, 3, 2 } }, { { 1, 1, 1, 3, 1 }, { nx, 1, nx, 3, 2 } }, 2);
        if (error != ERR_OK)
            return error;
        updateMaterialTemp(&mesh.silicon, twod_test::twoT0);
        std::vector<DopingProfile> profiles;
        for (const Slab& s : slabs)
            profiles.push_back(boxProfile(s.conc, s.xLow, s.xHigh, -1.0, 1.0));
        for (std::size_t i = 0; i + 1 < profiles.size(); ++i)
            profiles[i].link = &profiles[i + 1];
        TwoDimDevice* d = mesh.device;
        TWOnodeDoping(profiles.data(), d, nullptr);
        TWOmaterialParams(d);
        TWOboundarySetup(nullptr, d);
        TWOscaleQuantities(d);
        int counter = 0;
        TWOstateOffsets(&counter, d);
        for (int i = 0; i < 3; ++i) {
            states[i].assign(std::size_t(counter), 0.0);
            pointers[i] = states[i].data();
        }
        d->devStates = pointers;
        d->abstol = 1e-10;
        d->reltol = 1e-9;
        one.device->reltol = 1e-9;
        bias(0.0);
        return ERR_OK;
    }

    // Forward bias V: the n side (right contact) at -V in both.
    void bias(double volts)
    {
        one.bias(volts);
        TWOsetContactVoltage(mesh.device->contacts, 0.0);
        TWOsetContactVoltage(mesh.device->lastContact, -volts);
    }

    // Both devices stepped to V from `from`, solving at each step.
    bool ramp(double from, double to, double step)
    {
        const int count = int(std::ceil(std::fabs(to - from) / step - 1e-9));
        for (int k = 1; k <= count; ++k) {
            bias(from + (to - from) * k / count);
            one.solve();
            TWObiasSolve(mesh.device, 50, false, nullptr);
            if (!one.device->converged || !mesh.device->converged)
                return false;
        }
        return true;
    }

    void expectEqualNodes() const
    {
        int compared = 0;
        for (int ix = 1; ix <= one.device->nodeCount; ++ix) {
            const OneDimNode* a = one.node(ix);
            for (int iy = 1; iy <= 3; ++iy) {
                const TwoDimNode* b = mesh.node(ix, iy);
                ASSERT_NE(b, nullptr);
                ASSERT_EQ(b->dopNet, a->dopNet) << ix;
                EXPECT_NEAR(b->psi, a->psi, 1e-6 * std::fabs(a->psi)) << ix << "," << iy;
                EXPECT_NEAR(b->n, a->n, 1e-6 * a->n) << ix << "," << iy;
                EXPECT_NEAR(b->p, a->p, 1e-6 * a->p) << ix << "," << iy;
                ++compared;
            }
        }
        EXPECT_EQ(compared, 3 * one.device->nodeCount);
    }
};

TEST_F(TwoReduction, UniformInYTheDiodeAndTheBarEqualTheOneDimensionalDevices)
{
    for (bool diode : { true, false }) {
        SCOPED_TRACE(diode ? "diode" : "bar");
        Pair pair(diode ? junction : bar,
            diode ? std::vector<Slab> { { -1e16, 0.0, 5e-4 }, { 1e16, 5e-4, 10e-4 } }
                  : std::vector<Slab> { { 1e16, 0.0, 10e-4 } });
        ASSERT_EQ(pair.build(), ERR_OK) << numerical_messages();
        TwoDimDevice* d = pair.mesh.device;
        TWOequilSolve(d);
        ASSERT_EQ(d->converged, 1);
        const double vbi = (pair.mesh.node(d->nx, 2)->psi - pair.mesh.node(1, 2)->psi) * currentGlobals.VNorm;
        EXPECT_NEAR(vbi, diode ? 0.707984 : 0.0, 1e-6);
        TWObiasSolve(d, 50, false, nullptr);
        ASSERT_EQ(d->converged, 1);
        {
            SCOPED_TRACE("equilibrium");
            pair.expectEqualNodes();
        }
        ASSERT_TRUE(pair.ramp(0.0, 0.55, 0.05));
        {
            SCOPED_TRACE("0.55 V");
            pair.expectEqualNodes();
        }
        ASSERT_TRUE(pair.ramp(0.55, -5.0, 0.5));
        {
            SCOPED_TRACE("-5 V");
            pair.expectEqualNodes();
        }
    }
}

} // namespace
