// The solves of one-dimensional devices against closed forms: the built-in
// potential and neutrality of an abrupt junction at equilibrium, the ideal
// diode's current, bar resistances; and the Newton rules (iteration limit,
// negative densities, damping, failed factorisations).
#include "grelt/oned/one_solve.h"

#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/integration.h"

#include "one_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double VT = 0.025864186681;
constexpr double NI = 1.13761e10;
constexpr double Q = 1.60219177e-19;

class OneSolveTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override { numerical_cards_remove(); }
};

// The current through the device (A, from node 1 into the device): the
// conduction current of the first edge times the area.
double terminalCurrent(const OneDevice& d)
{
    const OneDimEdge* edge = d.device->elements[1]->edge;
    return (edge->currN + edge->currP) * d.globals.JNorm * d.device->area;
}

// An abrupt junction: p from 0 to `junction` um, n beyond, to `length`;
// spacing h at the junction growing by `ratio` up to hMax.
std::string abruptDiode(double na, double nd, double junction, double length, double h, double ratio, double hMax,
                        const std::string& extra)
{
    char mesh[512];
    std::snprintf(mesh, sizeof mesh,
                  "+ x.mesh location=0\n+ x.mesh location=%g h.end=%g h.max=%g ratio=%g\n"
                  "+ x.mesh location=%g h.start=%g h.max=%g ratio=%g\n",
                  junction, h, hMax, ratio, length, h, hMax, ratio);
    char doping[256];
    std::snprintf(doping, sizeof doping,
                  "+ doping uniform p.type conc=%g x.low=0 x.high=%g\n+ doping uniform n.type conc=%g x.low=%g x.high=%g\n",
                  na, junction, nd, junction, length);
    return std::string(mesh) + "+ material number=1 silicon\n+ domain number=1 material=1\n" + doping + extra;
}

TEST_F(OneSolveTest, EquilibriumOfAnAbruptJunction)
{
    OneDevice d(abruptDiode(1e16, 1e16, 1000, 1600, 0.005, 1.1, 10, ""));
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    OneDimDevice* device = d.device;
    ASSERT_TRUE(device->converged);
    double vbi = VT * (std::asinh(1e16 / (2 * NI)) + std::asinh(1e16 / (2 * NI)));
    EXPECT_NEAR(vbi, 0.707984, 1e-6);
    double psiFirst = d.node(1)->psiEquil * d.globals.VNorm;
    double psiLast = d.node(device->nodeCount)->psiEquil * d.globals.VNorm;
    EXPECT_NEAR(psiLast - psiFirst, vbi, 1e-6);
    const double nNorm = d.globals.NNorm;
    int checked = 0;
    for (int i = 2; i < device->nodeCount; i++) {
        const OneDimNode* node = d.node(i);
        if (std::fabs(node->position - 0.1) <= 1e-4)
            continue;
        double excess = (node->n - node->p - node->dopNet) * nNorm;
        EXPECT_LT(std::fabs(excess), 1e-6 * 1e16) << "node " << i << " at " << node->position * 1e4 << " um";
        checked++;
    }
    EXPECT_GT(checked, 100);
}

} // namespace

namespace {


// The ideal diode: NA = ND = 1e16, p 0-1000 um, n 1000-1600 um, A = 1e-4
// cm^2, SRH with the default lifetimes, maximum mobilities.
std::string idealDiode(double h, double ratio, double hMax)
{
    return abruptDiode(1e16, 1e16, 1000, 1600, h, ratio, hMax, "+ models srh\n+ options defa=1e-8\n");
}

TEST_F(OneSolveTest, IdealDiodeCurrent)
{
    OneDevice d(idealDiode(0.005, 1.1, 10));
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    // The hand figures: minority diffusion lengths and the saturation
    // current with the coth factors of the neutral widths.
    double dn = 1412 * VT;
    double dp = 500 * VT;
    double ln = std::sqrt(dn * 3e-5);
    double lp = std::sqrt(dp * 1e-5);
    EXPECT_NEAR(ln * 1e4, 331.0, 0.1);
    EXPECT_NEAR(lp * 1e4, 113.7, 0.1);
    double i0 = Q * 1e-4 * NI * NI *
                (dn / (ln * 1e16) / std::tanh(0.1 / ln) + dp / (lp * 1e16) / std::tanh(0.06 / lp));
    EXPECT_NEAR(i0, 4.657e-16, 0.002e-16);
    const double rs = 0.1 / (Q * 1e16 * 461.3 * 1e-4) + 0.06 / (Q * 1e16 * 1340 * 1e-4);
    EXPECT_NEAR(rs, 1632, 1);

    ASSERT_TRUE(d.ramp(0.0, 0.40, 0.05));
    double i40 = terminalCurrent(d);
    ASSERT_TRUE(d.ramp(0.40, 0.45, 0.05));
    double i45 = terminalCurrent(d);
    ASSERT_TRUE(d.ramp(0.45, 0.50, 0.05));
    double i50 = terminalCurrent(d);
    EXPECT_NEAR(i45, 1.674e-8, 0.02 * 1.674e-8);
    EXPECT_NEAR(i50, 1.150e-7, 0.02 * 1.150e-7);
    // The diode law with the series drop solved by hand agrees too.
    for (double v : { 0.45, 0.5 }) {
        double i = i0 * std::exp(v / VT);
        for (int k = 0; k < 100; k++)
            i = i0 * std::expm1((v - i * rs) / VT);
        EXPECT_NEAR(v == 0.45 ? i45 : i50, i, 0.02 * i) << v;
    }
    EXPECT_NEAR(i45 / i40, std::exp(0.05 / VT), 0.015 * std::exp(0.05 / VT));
}

TEST_F(OneSolveTest, CurrentConvergesWithTheMesh)
{
    struct Mesh {
        double h, ratio, hMax;
    };
    const Mesh meshes[] = { { 0.02, 1.3, 40 }, { 0.005, 1.1, 10 }, { 0.00125, 1.03, 2.5 } };
    double currents[3] = {};
    for (int k = 0; k < 3; k++) {
        OneDevice d(idealDiode(meshes[k].h, meshes[k].ratio, meshes[k].hMax));
        ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
        ASSERT_TRUE(d.ramp(0.0, 0.5, 0.05)) << k;
        currents[k] = terminalCurrent(d);
    }
    double coarseChange = std::fabs(currents[1] - currents[0]);
    double fineChange = std::fabs(currents[2] - currents[1]);
    EXPECT_LE(fineChange, 0.5 * coarseChange) << currents[0] << " " << currents[1] << " " << currents[2];
    EXPECT_NEAR(currents[2], currents[1], 0.005 * currents[2]);
}

// A 10 um bar of one doping, 1e-6 cm^2, 41 nodes.
std::string bar(const char* type, const std::string& extra)
{
    return std::string("+ x.mesh location=0\n+ x.mesh width=10 number=40\n+ material number=1 silicon\n"
                       "+ domain number=1 material=1\n+ doping uniform conc=1e16 ") +
           type + "\n+ options defa=1e-10\n" + extra;
}

double barResistance(OneDevice& d)
{
    d.bias(1e-3);
    d.solve();
    double forward = terminalCurrent(d);
    d.bias(-1e-3);
    d.solve();
    double reverse = terminalCurrent(d);
    return 2e-3 / (forward - reverse);
}

TEST_F(OneSolveTest, BarResistancesTakeTheMajorityMobility)
{
    struct Case {
        const char* type;
        double ohms;  // L / (q N mu A) with mu = 1340 (electrons), 461.3 (holes)
    };
    const Case cases[] = { { "n.type", 465.78 }, { "p.type", 1353.0 } };
    for (const Case& c : cases) {
        OneDevice d(bar(c.type, ""));
        ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
        EXPECT_NEAR(barResistance(d), c.ohms, 0.002 * c.ohms) << c.type;
    }
}

TEST_F(OneSolveTest, BarResistanceRisesWithTemperatureByTheMobility)
{
    double r300 = 0.0;
    double r400 = 0.0;
    {
        OneDevice d(bar("n.type", "+ models tmpmob\n"), false, true, 300.15);
        ASSERT_EQ(d.setupResult, ERR_OK);
        r300 = barResistance(d);
    }
    {
        OneDevice d(bar("n.type", "+ models tmpmob\n"), false, true, 400.15);
        ASSERT_EQ(d.setupResult, ERR_OK);
        r400 = barResistance(d);
    }
    EXPECT_NEAR(r400 / r300, 1.87314, 0.001 * 1.87314);
}

} // namespace
