// Temperature-dependent values, boundary cards and contact boundary values
// of the two-dimensional device, silicon at 300.15 K. Numbers by hand
// (python3): ni = 1.13761e10 /cm^3, Vt = 0.025864186681 V; band-gap narrowing
// eg - (sqrt(G^2 + 0.5) + G) c with G = ln(|N|/Nref), silicon's n-type pair
// (0.012 eV, 1e18), p-type pair (0.0097 eV, 1e17).
#include "grelt/twod/twod_setup.h"

#include "grelt/input/doping_profile.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/mobility.h"
#include "grelt/twod/twod_geometry.h"

#include "twod_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using twod_test::Box;
using twod_test::boxProfile;
using twod_test::MeshFixture;

constexpr double T0 = 300.15;
constexpr double NI = 1.13761e10;

struct SettingsGuard {
    ~SettingsGuard() { numericalSettingsReset(); }
};

void bringToTemperature(MeshFixture& mesh)
{
    GLOBvalues g{};
    computeGlobals(&g, T0);
    updateMaterialTemp(&mesh.oxide, T0);
    updateMaterialTemp(&mesh.silicon, T0);
}

// A silicon bar 3 um long, 1 um high, contacts on both ends.
ErrorCode buildBar(MeshFixture& mesh, double conc)
{
    ErrorCode error = mesh.build({0, 1e-4, 2e-4, 3e-4}, {0, 1e-4}, {{1, 1, 4, 2, 2}}, {{1, 1, 1, 2, 1}, {4, 1, 4, 2, 2}}, 2);
    if (error != ERR_OK)
        return error;
    bringToTemperature(mesh);
    DopingProfile profile = boxProfile(conc, -1.0, 1.0, -1.0, 1.0);
    TWOnodeDoping(conc != 0.0 ? &profile : nullptr, mesh.device, nullptr);
    TWOmaterialParams(mesh.device);
    return ERR_OK;
}

struct GapRow {
    const char* what;
    int bgn;
    double conc;
    double gap;      // eV
    double niRatio;  // niEff / ni = exp((eg - gap) / 2 Vt)
};

TEST(TwoMaterialParams, BandGapNarrowingAndIntrinsicDensity)
{
    const GapRow rows[] = {
        {"narrowing off", 0, 1e18, 1.1245, 1.0},
        {"n-type at its reference: G = 0", 1, 1e18, 1.1160147186257614, 1.178255955338146},
        {"p-type a decade below its reference", 1, -1e16, 1.123470559716608, 1.0201002252947236},
        {"no doping", 1, 0.0, 1.1245, 1.0},
    };
    for (const GapRow& row : rows) {
        SCOPED_TRACE(row.what);
        SettingsGuard guard;
        numericalSettings.bgn = row.bgn;
        MeshFixture mesh;
        ASSERT_EQ(buildBar(mesh, row.conc), ERR_OK);
        const TwoDimNode* node = mesh.node(2, 1);
        EXPECT_NEAR(node->bandGap, row.gap, 1e-12);
        EXPECT_NEAR(node->niEff / (NI * row.niRatio), 1.0, 1e-5);  // ni known to 6 digits
        EXPECT_DOUBLE_EQ(node->affinity, 4.05);
        // Uniform material and doping: no band terms.
        for (int i = 1; i <= mesh.device->elementCount; ++i)
            for (const TwoDimEdge* edge : mesh.device->elements[i]->side) {
                EXPECT_NEAR(edge->bandN, 0.0, 1e-14);
                EXPECT_NEAR(edge->bandP, 0.0, 1e-14);
            }
        // The contacts' work function (electrode boxes 4.1 and 4.2 V).
        EXPECT_DOUBLE_EQ(mesh.node(1, 1)->affinity, 4.1);
        EXPECT_DOUBLE_EQ(mesh.node(4, 2)->affinity, 4.2);
    }
}

// tau = tau0 / (1 + Ntotal / 1e17): at 1e18 one eleventh of 30 us and 10 us.
TEST(TwoMaterialParams, ConcentrationDependentLifetimesAndElementMobility)
{
    SettingsGuard guard;
    numericalSettings.conctau = 1;
    MeshFixture mesh;
    ASSERT_EQ(buildBar(mesh, 1e18), ERR_OK);
    const TwoDimNode* node = mesh.node(3, 2);
    EXPECT_NEAR(node->tauN * currentGlobals.TNorm, 3e-5 / 11.0, 1e-15);
    EXPECT_NEAR(node->tauP * currentGlobals.TNorm, 1e-5 / 11.0, 1e-15);
    double mun = 0.0, mup = 0.0;
    concDepMobility(&mesh.silicon, 1e18, 1e18, &mun, &mup);
    EXPECT_DOUBLE_EQ(mesh.device->elements[2]->muN, mun);
    EXPECT_DOUBLE_EQ(mesh.device->elements[2]->muP, mup);
}

// The element between two donor corners (1e17) and two acceptor corners
// (3e17) takes the mobility at 0.25 * (2e17 + 6e17) = 2e17 with the holes
// as majority carriers (mean net doping -1e17).
TEST(TwoMaterialParams, ElementMobilityAtTheMeanTotalDopingWithTheSignOfTheMeanNet)
{
    MeshFixture mesh;
    ASSERT_EQ(mesh.build({0, 1e-4, 2e-4, 3e-4}, {0, 1e-4}, {{1, 1, 4, 2, 2}}, {{1, 1, 1, 2, 1}, {4, 1, 4, 2, 2}}, 2),
              ERR_OK);
    bringToTemperature(mesh);
    TwoDimElement* middle = mesh.device->elements[2];
    for (int c = 0; c < 4; ++c) {
        TwoDimNode* node = middle->corner[c];
        const double conc = c == TWO_CORNER_TL || c == TWO_CORNER_BL ? 1e17 : -3e17;
        node->dopNet = conc;
        node->dopTotal = std::fabs(conc);
    }
    TWOmaterialParams(mesh.device);
    double mun = 0.0, mup = 0.0;
    concDepMobility(&mesh.silicon, 2e17, -1e17, &mun, &mup);
    EXPECT_DOUBLE_EQ(middle->muN, mun);
    EXPECT_DOUBLE_EQ(middle->muP, mup);
}

// Charge-neutral contact values: n - p = net doping, n p = niEff^2, and
// psi = phi_m + ln(n / niEff) + V / VNorm.
TEST(TwoContactVoltage, NeutralValuesShiftedByTheVoltage)
{
    for (double conc : {1e16, -1e17, 0.0}) {
        for (double volts : {0.0, 0.55, -5.0}) {
            SCOPED_TRACE(conc + volts);
            MeshFixture mesh;
            ASSERT_EQ(buildBar(mesh, conc), ERR_OK);
            TWOboundarySetup(nullptr, mesh.device);
            TWOscaleQuantities(mesh.device);
            const GLOBvalues& g = currentGlobals;
            TWOsetContactVoltage(mesh.device->contacts, volts);
            for (int i = 0; i < mesh.device->contacts->nodeCount; ++i) {
                const TwoDimNode* node = mesh.device->contacts->nodes[i];
                EXPECT_NEAR((node->n - node->p) * g.NNorm, conc, 1e-9 * std::fabs(conc) + 1e-3);
                EXPECT_NEAR(node->n * node->p / (node->niEff * node->niEff), 1.0, 1e-12);
                EXPECT_NEAR(node->psi - mesh.silicon.refPsi - std::log(node->n / node->niEff), volts / g.VNorm,
                            1e-12);
                EXPECT_DOUBLE_EQ(node->affinity * g.VNorm, 4.1);
            }
        }
    }
}

// --- boundary cards ----------------------------------------------------------

// Oxide row (0.1 um) on three silicon rows of 0.1 um, x lines 1 um apart,
// gate on top, substrate below.
ErrorCode buildStack(MeshFixture& mesh)
{
    ErrorCode error = mesh.build({0, 1e-4, 2e-4, 3e-4}, {0, 1e-5, 2e-5, 3e-5, 4e-5}, {{1, 1, 4, 2, 1}, {1, 2, 4, 5, 2}},
                                 {{1, 1, 4, 1, 1}, {1, 5, 4, 5, 2}}, 2);
    if (error != ERR_OK)
        return error;
    bringToTemperature(mesh);
    DopingProfile profile = boxProfile(-1e16, -1.0, 1.0, -1.0, 1.0);
    TWOnodeDoping(&profile, mesh.device, nullptr);
    return ERR_OK;
}

BoundaryCardRec boundaryCard(int domain, int neighbor)
{
    BoundaryCardRec card{};
    card.ixLow = 1;
    card.ixHigh = 4;
    card.iyLow = 1;
    card.iyHigh = 5;
    card.domain = domain;
    if (neighbor > 0) {
        card.neighbor = neighbor;
        card.given |= 1u << BOUNDARY_NEIGHBOR;
    }
    return card;
}

void temperatureRun(MeshFixture& mesh, const BoundaryCardRec* cards)
{
    TWOmaterialParams(mesh.device);
    TWOboundarySetup(cards, mesh.device);
}

// Two cards on the silicon side of the oxide: the charges add; the first
// makes one channel per column 0.15 um deep, which covers two elements of
// 0.1 um each. A second temperature run keeps the channels and their count.
TEST(TwoBoundarySetup, FixedChargesAddAndChannelsAreMadeOnce)
{
    SettingsGuard guard;
    numericalSettings.srfmob = 1;
    MeshFixture mesh;
    ASSERT_EQ(buildStack(mesh), ERR_OK);
    BoundaryCardRec cards[2] = {boundaryCard(2, 1), boundaryCard(2, 1)};
    cards[0].link = &cards[1];
    cards[0].qf = 1e11;
    cards[0].layerWidth = 1.5e-5;
    cards[0].given |= 1u << BOUNDARY_LAYER_WIDTH;
    cards[1].qf = 2e11;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        temperatureRun(mesh, cards);
        int channels = 0;
        for (const TwoDimChannel* c = mesh.device->channels; c; c = c->next)
            ++channels;
        ASSERT_EQ(channels, 3);
        EXPECT_EQ(mesh.device->channels->number, 3);  // newest first
        for (int x = 1; x <= 3; ++x) {
            const TwoDimElement* top = mesh.device->elementGrid[x][2];
            EXPECT_DOUBLE_EQ(top->side[TWO_SIDE_TOP]->fixedCharge, 3e11);
            EXPECT_EQ(top->channelFlags & TWO_CHANNEL_FIRST, TWO_CHANNEL_FIRST);
            EXPECT_NE(top->channelId, 0);
            EXPECT_EQ(mesh.device->elementGrid[x][3]->channelId, top->channelId);
            EXPECT_EQ(mesh.device->elementGrid[x][4]->channelId, 0);
            EXPECT_EQ(top->alongY, 0);
            EXPECT_EQ(mesh.device->elementGrid[x][1]->channelId, 0);  // the oxide
            if (run == 0) {
                EXPECT_DOUBLE_EQ(mesh.device->elementGrid[x][3]->muN, 991.0);  // silicon's surface mobilities
                EXPECT_DOUBLE_EQ(mesh.device->elementGrid[x][3]->muP, 240.0);
            }
        }
    }
    TWOscaleQuantities(mesh.device);
    EXPECT_NEAR(mesh.device->elementGrid[1][2]->side[TWO_SIDE_TOP]->fixedCharge * currentGlobals.NNorm *
                    currentGlobals.LNorm,
                3e11, 1e-3);
}

TEST(TwoBoundarySetup, NoChannelWithoutLayerWidthOrSurfaceMobility)
{
    for (int srfmob : {0, 1}) {
        SettingsGuard guard;
        numericalSettings.srfmob = srfmob;
        MeshFixture mesh;
        ASSERT_EQ(buildStack(mesh), ERR_OK);
        BoundaryCardRec card = boundaryCard(2, 1);
        if (!srfmob) {
            card.layerWidth = 1e-5;
            card.given |= 1u << BOUNDARY_LAYER_WIDTH;
        }
        temperatureRun(mesh, &card);
        EXPECT_EQ(mesh.device->channels, nullptr);
    }
}

// sn = 1 cm/s on the silicon's top sides: an interface node inside the row
// has four elements around (A = dx dy = 1e-9 cm^2) and two such sides of
// h = 0.5 um; the border node has two elements (A = 0.5e-9) and one side.
// Both: 1/tau = 1/30 us + 1e5 /s, tau = 7.5 us. The same card on the oxide
// domain (A = 0) leaves the lifetimes.
TEST(TwoBoundarySetup, SurfaceRecombinationShortensTheLifetimesOfSemiconductorNodes)
{
    struct Row {
        int domain, neighbor;
        double tauN;
    };
    const Row rows[] = {{2, 1, 7.5e-6}, {1, 2, 3e-5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.domain);
        MeshFixture mesh;
        ASSERT_EQ(buildStack(mesh), ERR_OK);
        BoundaryCardRec card = boundaryCard(row.domain, row.neighbor);
        card.sn = 1.0;
        card.given |= 1u << BOUNDARY_SN;
        temperatureRun(mesh, &card);
        const double tNorm = currentGlobals.TNorm;
        EXPECT_NEAR(mesh.node(2, 2)->tauN * tNorm, row.tauN, 1e-12 * row.tauN);
        EXPECT_NEAR(mesh.node(1, 2)->tauN * tNorm, row.tauN, 1e-12 * row.tauN);
        EXPECT_NEAR(mesh.node(2, 2)->tauP * tNorm, 1e-5, 1e-17);  // sp not given
        EXPECT_NEAR(mesh.node(2, 3)->tauN * tNorm, 3e-5, 1e-17);  // not on the side
    }
}

// --- unit step of a contact ------------------------------------------------

// The left contact of a 3 x 2 bar (nodes (1,1), (1,2)); every element with
// permittivity 2, dy 0.5, dy/dx 0.25, every edge dN/dpsi(end) 2 and
// dP/dpsi(end) 3. The neighbours (2,1) and (2,2) each see the contact over
// one horizontal side: psi row 0.5 * 2 * 0.25, electron row -0.5 * 0.5 * 2,
// hole row -0.5 * 0.5 * 3; the other contact node is no neighbour.
TEST(TwoStoreNewRhs, UnitStepOfAContactReachesItsNeighbours)
{
    for (int oneCarrier : {0, 301, 302}) {
        SCOPED_TRACE(oneCarrier);
        SettingsGuard guard;
        numericalSettings.oneCarrier = oneCarrier;
        MeshFixture mesh;
        ASSERT_EQ(mesh.build({0, 1, 2, 3}, {0, 1}, {{1, 1, 4, 2, 2}}, {{1, 1, 1, 2, 1}, {4, 1, 4, 2, 2}}, 2), ERR_OK);
        TwoDimDevice* d = mesh.device;
        for (int i = 1; i <= d->elementCount; ++i) {
            TwoDimElement* e = d->elements[i];
            e->permittivity = 2.0;
            e->dy = 0.5;
            e->dx = 2.0;
            e->dyByDx = 0.25;
            e->dxByDy = 4.0;
            for (TwoDimEdge* edge : e->side) {
                edge->dNdPsiEnd = 2.0;
                edge->dPdPsiEnd = 3.0;
            }
        }
        d->numEqns = d->fullSize - 1;
        std::vector<double> rhs(d->fullSize, 99.0);
        d->rhs = rhs.data();
        storeNewRhs(d, d->contacts);
        std::vector<double> expected(d->fullSize, 0.0);
        expected[0] = 99.0;
        for (int y = 1; y <= 2; ++y) {
            const TwoDimNode* h = mesh.node(2, y);
            expected[h->eqnPsi] = 0.25;
            if (oneCarrier != 302)
                expected[h->eqnN] = -0.5;
            if (oneCarrier != 301)
                expected[h->eqnP] = -0.75;
        }
        for (int i = 0; i < d->fullSize; ++i)
            EXPECT_DOUBLE_EQ(rhs[i], expected[i]) << i;
        d->rhs = nullptr;
    }
}

}  // namespace
