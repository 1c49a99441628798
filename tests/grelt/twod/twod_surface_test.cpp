// Surface mobility of a channel element and the avalanche generation at a
// node of the two-dimensional device, on hand-set records (normalised
// units; the material's coefficients set here, not from a card).
#include "grelt/twod/twod_equations.h"

#include "grelt/input/numerical_settings.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"

#include "twod_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct SettingsGuard {
    ~SettingsGuard() { numericalSettingsReset(); }
};

MaterialInfo surfaceMaterial(int fieldModel)
{
    MaterialInfo m{};
    m.fieldModel = fieldModel;
    m.vsatN = 3.0;
    m.vsatP = 2.0;
    m.vwarmN = 1.5;
    m.vwarmP = 1.2;
    m.thetaAN = 0.4;
    m.thetaAP = 0.3;
    m.thetaBN = 0.05;
    m.thetaBP = 0.02;
    return m;
}

TwoDimElement channelElement(int alongY, bool first)
{
    TwoDimElement e{};
    e.muN = 2.0;
    e.muP = 0.8;
    e.alongY = alongY;
    e.channelId = 1;
    e.channelFlags = first ? TWO_CHANNEL_FIRST : 0;
    return e;
}

// By hand: electrons with trfmob alone, Ea = (Eperp + Es) / 2, r = (Es - Eperp) / 2,
// F(E) = mu0 / (1 + thA |E| + thB E^2), muS = F(Ea) - r F'(Ea).
TEST(TwoSurfaceMobility, TransverseDegradationAtTheAveragedField)
{
    SettingsGuard guard;
    numericalSettings.trfmob = 1;
    numericalSettings.fldmob = 0;
    const MaterialInfo m = surfaceMaterial(2);
    TwoDimElement e = channelElement(0, false);
    const double ex = 0.7, ey = 1.1, es = 2.3;  // Eperp = Ey
    TWOsurfMobElectron(&m, &e, ex, ey, es);
    const double ea = 0.5 * (ey + es), r = 0.5 * (es - ey);
    const double d = 1.0 + 0.4 * ea + 0.05 * ea * ea;
    const double f = 2.0 / d;
    const double df = -2.0 * (0.4 + 0.1 * ea) / (d * d);
    EXPECT_NEAR(e.muSurfN, f - r * df, 1e-14);
    EXPECT_EQ(e.dMuNdEx, 0.0);  // no longitudinal dependence without fldmob

    // Without trfmob the normal field has no effect.
    numericalSettings.trfmob = 0;
    TWOsurfMobElectron(&m, &e, ex, ey, es);
    EXPECT_EQ(e.muSurfN, 2.0);
    EXPECT_EQ(e.dMuNdEs, 0.0);
    EXPECT_EQ(e.dMuNdEy, 0.0);
}

// By hand: the longitudinal forms alone. Codes 2, 3, 4: electrons
// mu0 / sqrt(1 + (v/vsat)^2), holes mu0 / (1 + v/vsat); other codes the
// warm-carrier form with 8.8 (electrons) and 1.6 (holes).
TEST(TwoSurfaceMobility, LongitudinalFormsByFieldModel)
{
    SettingsGuard guard;
    numericalSettings.trfmob = 0;
    numericalSettings.fldmob = 1;
    const double epar = -0.9;  // the model works on |Epar|
    for (int code : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(code);
        const MaterialInfo m = surfaceMaterial(code);
        TwoDimElement e = channelElement(1, false);  // Epar = Ey
        TWOsurfMobElectron(&m, &e, 0.4, epar, 1.0);
        TWOsurfMobHole(&m, &e, 0.4, epar, 1.0);
        const double vn = 2.0 * 0.9, vp = 0.8 * 0.9;
        double muN, muP;
        if (code >= 2 && code <= 4) {
            muN = 2.0 / std::sqrt(1.0 + (vn / 3.0) * (vn / 3.0));
            muP = 0.8 / (1.0 + vp / 2.0);
        } else {
            const double xn = vn / 1.5, xp = vp / 1.2;
            muN = 2.0 / std::sqrt(1.0 + xn * xn / (xn + 8.8) + (vn / 3.0) * (vn / 3.0));
            muP = 0.8 / std::sqrt(1.0 + xp * xp / (xp + 1.6) + (vp / 2.0) * (vp / 2.0));
        }
        EXPECT_NEAR(e.muSurfN, muN, 1e-14);
        EXPECT_NEAR(e.muSurfP, muP, 1e-14);
        EXPECT_GT(e.dMuNdEy, 0.0);  // the mobility falls with |Epar|, Epar < 0
    }
}

// The derivatives are exact: central differences of the surface mobility in
// Es, Ex and Ey, for both carriers, both orientations, the first element
// (whose normal field is Es) and the others, every field model.
TEST(TwoSurfaceMobility, DerivativesEqualCentralDifferences)
{
    SettingsGuard guard;
    numericalSettings.trfmob = 1;
    numericalSettings.fldmob = 1;
    const double field[3] = {0.6, -1.3, 2.1};  // Ex, Ey, Es
    for (int code : {1, 2, 5})
        for (int alongY : {0, 1})
            for (bool first : {false, true})
                for (bool electrons : {true, false}) {
                    SCOPED_TRACE(std::to_string(code) + (alongY ? " along y" : " along x") + (first ? " first" : "") +
                                 (electrons ? " electrons" : " holes"));
                    const MaterialInfo m = surfaceMaterial(code);
                    auto mobility = [&](const double* f, double* dEs, double* dEx, double* dEy) {
                        TwoDimElement e = channelElement(alongY, first);
                        if (electrons)
                            TWOsurfMobElectron(&m, &e, f[0], f[1], f[2]);
                        else
                            TWOsurfMobHole(&m, &e, f[0], f[1], f[2]);
                        *dEx = electrons ? e.dMuNdEx : e.dMuPdEx;
                        *dEy = electrons ? e.dMuNdEy : e.dMuPdEy;
                        *dEs = electrons ? e.dMuNdEs : e.dMuPdEs;
                        return electrons ? e.muSurfN : e.muSurfP;
                    };
                    double d[3];
                    mobility(field, &d[2], &d[0], &d[1]);
                    for (int k = 0; k < 3; ++k) {
                        double up[3] = {field[0], field[1], field[2]};
                        double down[3] = {field[0], field[1], field[2]};
                        up[k] += 1e-6;
                        down[k] -= 1e-6;
                        double unused[3];
                        const double numeric =
                            (mobility(up, &unused[0], &unused[1], &unused[2]) -
                             mobility(down, &unused[0], &unused[1], &unused[2])) / 2e-6;
                        EXPECT_NEAR(d[k], numeric, 1e-7) << "field " << k;
                    }
                    if (first) {
                        EXPECT_EQ(alongY ? d[0] : d[1], 0.0);  // the normal slot of the first element
                    }
                }
}

// Avalanche at an inner node of a uniform bar: electron current along x
// only, G = aN |Jn| exp(-bN / En), cut off above bN / En = 80 (exactly 80
// counts); holes above 4e5 V/cm take the high-field coefficients with no
// cut-off; no current, no generation.
TEST(TwoImpactGeneration, ElectronCutOffAndHoleHighFieldBranch)
{
    twod_test::MeshFixture mesh;
    ASSERT_EQ(mesh.build({0, 1e-5, 2e-5, 3e-5}, {0, 1e-5, 2e-5}, {{1, 1, 4, 3, 2}}, {{1, 1, 1, 3, 1}, {4, 1, 4, 3, 2}},
                         2),
              ERR_OK);
    GLOBvalues g{};
    computeGlobals(&g, twod_test::twoT0);
    TwoDimDevice* d = mesh.device;
    TwoDimNode* node = mesh.node(2, 2);
    ASSERT_NE(node, nullptr);
    MaterialInfo* m = &mesh.silicon;
    m->aiin = 2.0;
    m->biin = 80.0;
    m->aiip = 3.0;
    m->biip = 50.0;
    // Every horizontal edge carries the same field and current: the
    // interpolation at the node gives them back.
    auto setEdges = [&](double en, double jn, double jp, double ep) {
        for (int i = 1; i <= d->elementCount; ++i) {
            TwoDimElement* e = d->elements[i];
            for (int s : {TWO_SIDE_TOP, TWO_SIDE_BOTTOM}) {
                TwoDimEdge* edge = e->side[s];
                edge->bandN = edge->bandP = 0.0;
                edge->dpsi = -en * e->dx;
                edge->currN = jn;
                edge->currP = jp;
                // holes see -(dpsi - bandP) / h: the same field unless bandP
                edge->bandP = edge->dpsi + ep * e->dx;
            }
            for (int s : {TWO_SIDE_LEFT, TWO_SIDE_RIGHT}) {
                TwoDimEdge* edge = e->side[s];
                edge->dpsi = edge->bandN = edge->bandP = edge->currN = edge->currP = 0.0;
            }
        }
    };
    const TwoDimElement* owner = node->around[0];
    setEdges(1.0, 5.0, 0.0, 0.0);  // bN / En = 80 exactly
    EXPECT_NEAR(TWOimpactGeneration(owner, node), 2.0 * 5.0 * std::exp(-80.0), 1e-12 * 10.0 * std::exp(-80.0));
    setEdges(0.999, 5.0, 0.0, 0.0);
    EXPECT_EQ(TWOimpactGeneration(owner, node), 0.0);
    setEdges(-1.0, 5.0, 0.0, 0.0);  // field against the current
    EXPECT_EQ(TWOimpactGeneration(owner, node), 0.0);
    setEdges(1.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(TWOimpactGeneration(owner, node), 0.0);
    const double high = 5.0e5 / g.ENorm;
    setEdges(0.0, 0.0, 4.0, high);
    EXPECT_NEAR(TWOimpactGeneration(owner, node), 6.71e5 * g.LNorm * 4.0 * std::exp(-(1.693e6 / g.ENorm) / high),
                1e-12 * 6.71e5 * g.LNorm * 4.0);
    setEdges(0.0, 0.0, 4.0, 1.0);  // below 4e5 V/cm: aP, bP, ratio 50
    EXPECT_NEAR(TWOimpactGeneration(owner, node), 3.0 * 4.0 * std::exp(-50.0), 1e-12 * 12.0 * std::exp(-50.0));
}

}  // namespace
