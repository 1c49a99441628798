// The structure of one-dimensional devices built from model cards: node
// and element kinds, ownership, equation numbers and state slots counted
// by hand, the node values of the temperature step, the NBJT junctions and
// base placement, and the mesh errors that fail the card setup.
#include "grelt/oned/one_dim.h"

#include "grelt/support/globals.h"

#include "one_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double VT = 0.025864186681;
constexpr double NI = 1.13761e10;

// Five nodes 1 um apart: silicon from 0 to 2 um, oxide from 2 to 4 um.
const char* const siliconOxide = "+ x.mesh location=0\n+ x.mesh width=4 number=4\n"
                                 "+ material number=1 silicon\n+ material number=2 oxide\n"
                                 "+ domain number=1 material=1 x.low=0 x.high=2\n"
                                 "+ domain number=2 material=2 x.low=2 x.high=4\n"
                                 "+ doping uniform p.type conc=1e16\n";

class OneStructureTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override { numerical_cards_remove(); }
};

TEST_F(OneStructureTest, SiliconOxideNodesEquationsAndSlots)
{
    OneDevice d(siliconOxide, false, false);
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    OneDimDevice* device = d.device;
    struct Expected {
        int kind, eqnPoisson, eqnPsi, eqnN, eqnP;
    };
    // Node 3 sits between silicon and oxide: an interface node that the
    // silicon owns, with all three unknowns; node 4 has only a potential.
    const Expected expected[] = {
        { ONE_CONTACT, 0, 0, 0, 0 },     { ONE_SEMICONDUCTOR, 1, 1, 2, 3 }, { ONE_INTERFACE, 2, 4, 5, 6 },
        { ONE_INSULATOR, 3, 7, 0, 0 },   { ONE_CONTACT, 0, 0, 0, 0 },
    };
    for (int i = 1; i <= 5; i++) {
        const OneDimNode* n = d.node(i);
        const Expected& e = expected[i - 1];
        EXPECT_EQ(n->kind, e.kind) << "node " << i;
        EXPECT_EQ(n->eqnPoisson, e.eqnPoisson) << "node " << i;
        EXPECT_EQ(n->eqnPsi, e.eqnPsi) << "node " << i;
        EXPECT_EQ(n->eqnN, e.eqnN) << "node " << i;
        EXPECT_EQ(n->eqnP, e.eqnP) << "node " << i;
    }
    EXPECT_EQ(device->poissonSize, 4);
    EXPECT_EQ(device->fullSize, 8);
    EXPECT_EQ(d.stateCount, 33);
    const int owners[4][2] = { { 1, 1 }, { 0, 1 }, { 0, 1 }, { 0, 1 } };
    const int kinds[4] = { ONE_SEMICONDUCTOR, ONE_SEMICONDUCTOR, ONE_INSULATOR, ONE_INSULATOR };
    for (int i = 1; i <= 4; i++) {
        const OneDimElement* e = device->elements[i];
        EXPECT_EQ(e->kind, kinds[i - 1]) << "element " << i;
        EXPECT_EQ(e->ownsNode[0], owners[i - 1][0]) << "element " << i;
        EXPECT_EQ(e->ownsNode[1], owners[i - 1][1]) << "element " << i;
        EXPECT_EQ(e->leftNode, d.node(i));
        EXPECT_EQ(e->rightNode, d.node(i + 1));
        EXPECT_EQ(e->previous, i > 1 ? device->elements[i - 1] : nullptr);
        EXPECT_EQ(e->next, i < 4 ? device->elements[i + 1] : nullptr);
        // Lengths normalised by the Debye length at the band densities.
        EXPECT_NEAR(e->dx * d.globals.LNorm, 1e-4, 1e-16);
    }
    // Slots: 5 per node and 2 per edge, node before edge, element by element.
    EXPECT_EQ(d.node(1)->stateBase, 0);
    EXPECT_EQ(d.node(2)->stateBase, 5);
    EXPECT_EQ(device->elements[1]->edge->stateBase, 10);
    EXPECT_EQ(d.node(3)->stateBase, 12);
    EXPECT_EQ(device->elements[4]->edge->stateBase, 31);
}

TEST_F(OneStructureTest, OverlappingDomainsFirstWinsForNodesLastForElements)
{
    // Node 3 (2 um) is covered by both domains: the first card gives its
    // kind (silicon), the later card the material of the elements it
    // covers; so the node stays an interface between silicon and oxide.
    std::string lines = "+ x.mesh location=0\n+ x.mesh width=4 number=4\n"
                        "+ material number=1 silicon\n+ material number=2 oxide\n"
                        "+ domain number=1 material=1 x.low=0 x.high=3\n"
                        "+ domain number=2 material=2 x.low=2 x.high=4\n"
                        "+ doping uniform n.type conc=1e16\n";
    OneDevice d(lines, false, false);
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    EXPECT_EQ(d.device->elements[2]->kind, ONE_SEMICONDUCTOR);
    EXPECT_EQ(d.device->elements[3]->kind, ONE_INSULATOR);
    EXPECT_EQ(d.device->elements[3]->domainId, 2);
    EXPECT_EQ(d.node(3)->kind, ONE_INTERFACE);
    // Node 4 was silicon by the first domain, but both its elements are oxide.
    EXPECT_EQ(d.node(4)->kind, ONE_SEMICONDUCTOR);
    EXPECT_EQ(d.node(4)->eqnN, 0);
}

TEST_F(OneStructureTest, NodeValuesOfTheTemperatureStep)
{
    OneDevice d(siliconOxide, false, false);
    ASSERT_EQ(d.setupResult, ERR_OK);
    const GLOBvalues& g = d.globals;
    EXPECT_NEAR(g.Vt, VT, 1e-11);
    const OneDimNode* silicon = d.node(2);
    EXPECT_NEAR(silicon->niEff * g.NNorm, NI, 1e-5 * NI);
    EXPECT_NEAR(silicon->dopNet * g.NNorm, -1e16, 1.0);
    EXPECT_NEAR(silicon->dopAcceptor * g.NNorm, 1e16, 1.0);
    EXPECT_DOUBLE_EQ(silicon->dopTotal, 1e16);  // kept in /cm^3
    EXPECT_EQ(silicon->dopDonor, 0.0);
    EXPECT_NEAR(silicon->bandGap * g.VNorm, 1.1245, 1e-9);
    // The oxide node has no carriers and no doping; the oxide-side contact
    // takes the default work function.
    EXPECT_EQ(d.node(4)->dopNet, 0.0);
    EXPECT_NEAR(d.node(5)->affinity * g.VNorm, 4.1, 1e-12);
    // Permittivities relative to silicon's normalising one.
    EXPECT_NEAR(d.device->elements[1]->permittivity, 11.7 * 8.854e-14 / GRELT_EPS_NORM, 1e-3);
    EXPECT_NEAR(d.device->elements[4]->permittivity * GRELT_EPS_NORM / 8.854e-14, 3.9, 1e-3);
}

TEST_F(OneStructureTest, MeshErrorsFailTheSetupAndTheProcessGoesOn)
{
    // Nodes 3 and 4 lie in no domain; each is reported.
    std::string uncovered = "+ x.mesh location=0\n+ x.mesh width=5 number=5\n+ material number=1 silicon\n"
                            "+ domain number=1 material=1 x.low=0 x.high=1\n"
                            "+ domain number=2 material=1 x.low=4 x.high=5\n";
    testing::internal::CaptureStdout();
    OneDevice d(uncovered, false, false);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(d.setupResult, ERR_BAD_CARD);
    EXPECT_EQ(out, "Error: No domain defined for node 3\nError: No domain defined for node 4\n");

    testing::internal::CaptureStderr();
    OneDevice none("+ x.mesh location=0\n+ x.mesh width=5 number=5\n+ material number=1 silicon\n", false, false);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(none.setupResult, ERR_BAD_CARD);
    EXPECT_NE(err.find("Error: domains not defined for device\n"), std::string::npos) << err;
}

// An n-p-n structure of 13 nodes 0.5 um apart with its base from 2 to 4 um.
std::string bipolar(const std::string& baseDoping, const std::string& options)
{
    return "+ x.mesh location=0\n+ x.mesh width=6 number=12\n+ material number=1 silicon\n"
           "+ domain number=1 material=1\n"
           "+ doping uniform n.type conc=1e18 x.low=0 x.high=2\n" +
           baseDoping + "+ doping uniform n.type conc=1e16 x.low=4 x.high=6\n" + options;
}

TEST_F(OneStructureTest, JunctionsOfABipolarDevice)
{
    OneDevice d(bipolar("+ doping uniform p.type conc=1e17 x.low=2.25 x.high=3.75\n", "+ options base.depth=3\n"),
                true, false);
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    int first = 0;
    int second = 0;
    ASSERT_EQ(NBJTlocateJunctions(d.device, &first, &second), ERR_OK);
    // The net doping changes sign between nodes 5 (2 um) and 6 (2.5 um), and
    // between 8 (3.5 um) and 9 (4 um).
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 8);
    EXPECT_EQ(d.device->baseNode, 7);
    EXPECT_EQ(d.node(7)->baseKind, BASE_P_TYPE);

    // One junction only: rejected, the process lives.
    OneDevice single("+ x.mesh location=0\n+ x.mesh width=6 number=12\n+ material number=1 silicon\n"
                     "+ domain number=1 material=1\n+ doping uniform n.type conc=1e18 x.low=0 x.high=2\n"
                     "+ doping uniform p.type conc=1e17 x.low=2.25 x.high=6\n",
                     false, false);
    ASSERT_EQ(single.setupResult, ERR_OK);
    testing::internal::CaptureStderr();
    EXPECT_EQ(NBJTlocateJunctions(single.device, &first, &second), ERR_BAD_CARD);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "BJT: Device does not have two junctions!\n");
}

TEST_F(OneStructureTest, BaseContactMovesToTheLargestMajorityDensity)
{
    OneDevice d(bipolar("+ doping uniform p.type conc=1e17 x.low=2.25 x.high=3.75\n", "+ options base.depth=3\n"),
                true, false);
    ASSERT_EQ(d.setupResult, ERR_OK);
    OneDimDevice* device = d.device;
    struct Case {
        double p[4];  // holes at nodes 5..8
        int expected;
    };
    // Nodes 5..8 between the junction elements 5 and 8; the middle is 6.
    const Case cases[] = {
        { { 1, 2, 3, 1 }, 7 },  // a single maximum
        { { 1, 3, 3, 1 }, 6 },  // equal maxima, the middle among them
        { { 1, 1, 3, 3 }, 7 },  // equal maxima without the middle: the leftmost
        { { 2, 2, 2, 2 }, 6 },  // all equal: the middle
    };
    for (const Case& c : cases) {
        OneDimNode* base = d.node(device->baseNode);
        base->baseContactPotential = 0.25;
        for (int i = 0; i < 4; i++)
            d.node(5 + i)->p = c.p[i];
        adjustBaseContact(device, 5, 8);
        EXPECT_EQ(device->baseNode, c.expected);
        OneDimNode* moved = d.node(device->baseNode);
        EXPECT_EQ(moved->baseKind, BASE_P_TYPE);
        EXPECT_EQ(moved->baseContactPotential, 0.25);
        if (moved != base) {
            EXPECT_EQ(base->baseKind, 0);
            EXPECT_EQ(base->baseContactPotential, 0.0);
        }
    }
}

} // namespace
