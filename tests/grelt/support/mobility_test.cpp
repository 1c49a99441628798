// Mobilities: the mobility cards on the materials, the concentration and
// temperature dependence (numbers from the formulas, python3), and the
// field dependence whose derivative must match central differences.
#include "grelt/support/mobility.h"

#include "grelt/input/card_list.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/globals.h"
#include "grelt/support/material.h"

#include "numerical_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

MaterialInfo silicon()
{
    MaterialInfo m {};
    m.materialKind = MATERIAL_SILICON;
    materialDefaults(&m);
    return m;
}

class MobilityTest : public ::testing::Test {
protected:
    void SetUp() override { numericalSettingsReset(); }
    void TearDown() override { numericalSettingsReset(); }
};

// Silicon's concentration model 2: mu = min + (max - min)/(1 + (N/ntref)^ntexp)
// with the majority electrons at N = 1e17: 88 + 1252/(1 + (1e17/1.26e17)^0.88)
// = 777.44; with N < 0 the majority holes: 54.3 + 407/(1 + (1e17/2.35e17)^0.88)
// = 330.89. The sign of the net doping chooses the majority carrier.
TEST_F(MobilityTest, ConcentrationDependence)
{
    MaterialInfo si = silicon();
    double mun = 0.0;
    double mup = 0.0;
    numericalSettings.conmob = 1;
    concDepMobility(&si, 1e17, 1e17, &mun, &mup);
    EXPECT_NEAR(mun, 777.4389, 1e-4);
    // The minority holes: 130 + 370/(1 + (1e17/8e17)^1.25).
    EXPECT_NEAR(mup, 130.0 + 370.0 / (1.0 + std::pow(1.0 / 8.0, 1.25)), 1e-9);
    concDepMobility(&si, 1e17, -1e17, &mun, &mup);
    EXPECT_NEAR(mup, 330.8929, 1e-4);
    EXPECT_NEAR(mun, 232.0 + 1180.0 / (1.0 + std::pow(1e17 / 8e16, 0.9)), 1e-9);
    // N = 0: electrons take the majority entries, the maximum mobility.
    concDepMobility(&si, 0.0, 0.0, &mun, &mup);
    EXPECT_DOUBLE_EQ(mun, 1340.0);
    // conmob off: the maximum mobilities of the populations.
    numericalSettings.conmob = 0;
    concDepMobility(&si, 1e17, 1e17, &mun, &mup);
    EXPECT_DOUBLE_EQ(mun, 1340.0);
    EXPECT_DOUBLE_EQ(mup, 500.0);
    concDepMobility(&si, 1e17, -1e17, &mun, &mup);
    EXPECT_DOUBLE_EQ(mun, 1412.0);
    EXPECT_DOUBLE_EQ(mup, 461.3);
}

// Model 1: mu = max/(1 + N/(ntref + N/(c - 1)))^ntexp, c = (max/min)^(1/ntexp).
TEST_F(MobilityTest, ConcentrationModelOne)
{
    MaterialInfo si = silicon();
    mobilityDefaults(&si, MOBILITY_ELECTRONS, CARRIER_MAJORITY, 1, 1);
    numericalSettings.conmob = 1;
    double mun = 0.0;
    double mup = 0.0;
    concDepMobility(&si, 1e17, 1e17, &mun, &mup);
    double c = std::pow(1400.0 / 75.0, 1.0 / 0.5);
    EXPECT_NEAR(mun, 1400.0 / std::pow(1.0 + 1e17 / (3e16 + 1e17 / (c - 1.0)), 0.5), 1e-9);
}

// tmpmob at 400.15 K, t = 1.333833: munMax(majority) = 88 t^-0.57 +
// 1252 t^-2.33 = 714.583; at 300.15 K 1338.52; the hole maximum with
// t^-2.23; the velocities by sqrt(tanh(175/T)) and sqrt(tanh(312/T)).
TEST_F(MobilityTest, TemperatureDependence)
{
    numericalSettings.tmpmob = 1;
    for (double temp : { 400.15, 300.15 }) {
        computeGlobals(&currentGlobals, temp);
        MaterialInfo si = silicon();
        updateMobilityTemp(&si);
        double t = temp / 300.0;
        // The oracle values carry 6 figures.
        EXPECT_NEAR(si.munMax[CARRIER_MAJORITY], temp > 400 ? 714.583 : 1338.52, temp > 400 ? 1e-3 : 5e-3);
        EXPECT_NEAR(si.munMin[CARRIER_MAJORITY], 88.0 * std::pow(t, -0.57), 1e-9);
        EXPECT_NEAR(si.mupMax[CARRIER_MINORITY],
                    130.0 * std::pow(t, -0.57) + 370.0 * std::pow(t, -2.23), 1e-9);
        EXPECT_NEAR(si.ntrefP[CARRIER_MAJORITY], 2.35e17 * std::pow(t, 2.4), 1e3);
        EXPECT_NEAR(si.ntexpN[CARRIER_MINORITY], 0.9 * std::pow(t, -0.146), 1e-12);
        EXPECT_NEAR(si.vsatN, 1.38e7 * std::sqrt(std::tanh(175.0 / temp)), 1e-6);
        EXPECT_NEAR(si.vwarmP, 2.928e6 * std::sqrt(std::tanh(312.0 / temp)), 1e-6);
    }
    numericalSettings.tmpmob = 0;
    MaterialInfo si = silicon();
    updateMobilityTemp(&si);
    EXPECT_DOUBLE_EQ(si.munMax[CARRIER_MAJORITY], 1340.0);
}

TEST_F(MobilityTest, DefaultsByModel)
{
    MaterialInfo m = silicon();
    mobilityDefaults(&m, MOBILITY_HOLES, CARRIER_MINORITY, 4, 5);
    EXPECT_DOUBLE_EQ(m.mupMax[CARRIER_MINORITY], 500);
    EXPECT_DOUBLE_EQ(m.mupMin[CARRIER_MINORITY], 130);
    EXPECT_DOUBLE_EQ(m.ntrefP[CARRIER_MINORITY], 8e17);
    EXPECT_DOUBLE_EQ(m.ntexpP[CARRIER_MINORITY], 1.25);
    EXPECT_EQ(m.concModel, 4);
    EXPECT_EQ(m.fieldModel, 2);  // minority: the field model stays
    mobilityDefaults(&m, MOBILITY_HOLES, CARRIER_MAJORITY, 9, 5);
    EXPECT_EQ(m.concModel, 1);
    EXPECT_DOUBLE_EQ(m.mupMax[CARRIER_MAJORITY], 480);
    EXPECT_EQ(m.fieldModel, 5);
    EXPECT_DOUBLE_EQ(m.vsatP, 7.7e6);
    EXPECT_DOUBLE_EQ(m.vwarmP, 2.31e7);
    struct Case {
        int fieldModel;
        int stored;
        double vsatN;
    };
    for (const Case& c : { Case { 2, 2, 1.1e7 }, Case { 4, 3, 1.38e7 }, Case { 0, 1, 1.036e7 } }) {
        mobilityDefaults(&m, MOBILITY_ELECTRONS, CARRIER_MAJORITY, 2, c.fieldModel);
        EXPECT_EQ(m.fieldModel, c.stored);
        EXPECT_DOUBLE_EQ(m.vsatN, c.vsatN);
    }
    EXPECT_DOUBLE_EQ(m.vwarmN, 4.9e6);
    EXPECT_DOUBLE_EQ(m.munMax[CARRIER_MAJORITY], 1360);
}

// Mobility cards read through the deck and applied to the materials.
class MobilityCardTest : public MobilityTest {
protected:
    void SetUp() override
    {
        MobilityTest::SetUp();
        numerical_cards_install();
    }
    void TearDown() override
    {
        cardListFree(materials);
        deck.reset();
        numerical_cards_remove();
        MobilityTest::TearDown();
    }
    ErrorCode setup(const std::string& lines)
    {
        cardListFree(materials);
        materials = nullptr;
        deck = std::make_unique<NumericalDeck>("+ material number=1\n+ material number=2 gaas\n" + lines);
        EXPECT_EQ(materialSetup(deck->model->materialCards, &materials), ERR_OK);
        numerical_messages();
        return mobilitySetup(deck->model->mobilityCards, materials);
    }
    std::unique_ptr<NumericalDeck> deck;
    MaterialInfo* materials = nullptr;
};

TEST_F(MobilityCardTest, CardsChangeTheirMaterial)
{
    ASSERT_EQ(setup("+ mobility material=1 hole minority mumax=300\n"
                    "+ mobility material=1 mumin=70 vsat=1e7 ec.a=0 ec.b=-2e3\n"
                    "+ mobility material=1 electron minority init concmodel=ga\n"
                    "+ mobility material=2 hole fieldmodel=ct mus=100\n"),
              ERR_OK);
    const MaterialInfo& si = *materials;
    MaterialInfo plain = silicon();
    // Only the minority holes' maximum.
    EXPECT_DOUBLE_EQ(si.mupMax[CARRIER_MINORITY], 300);
    EXPECT_DOUBLE_EQ(si.mupMax[CARRIER_MAJORITY], plain.mupMax[CARRIER_MAJORITY]);
    EXPECT_DOUBLE_EQ(si.munMax[CARRIER_MINORITY], 5000);  // the third card's GaAs-model defaults
    // Without carrier and population: majority electrons.
    EXPECT_DOUBLE_EQ(si.munMin[CARRIER_MAJORITY], 70);
    EXPECT_DOUBLE_EQ(si.vsatN, 1e7);
    EXPECT_DOUBLE_EQ(si.thetaAN, 1e20);                 // 1/max(0, 1e-20)
    EXPECT_DOUBLE_EQ(si.thetaBN, -1.0 / (2e3 * 2e3));  // sign(ecB)/ecB^2
    // init with concmodel ga: the electrons' minority entries and model 5.
    EXPECT_DOUBLE_EQ(si.munMin[CARRIER_MINORITY], 50);
    EXPECT_DOUBLE_EQ(si.ntrefN[CARRIER_MINORITY], 1e17);
    EXPECT_DOUBLE_EQ(si.ntexpN[CARRIER_MINORITY], 1.0);
    EXPECT_EQ(si.concModel, 5);
    EXPECT_EQ(si.fieldModel, 2);
    const MaterialInfo& gaas = *materials->link;
    EXPECT_EQ(gaas.fieldModel, 2);
    EXPECT_DOUBLE_EQ(gaas.mups, 100);
    EXPECT_EQ(numerical_messages(), "");
}

TEST_F(MobilityCardTest, CheckFailures)
{
    EXPECT_EQ(setup("+ mobility mumax=3\n+ mobility material=9\n"), ERR_BAD_CARD);
    EXPECT_EQ(numerical_messages(), "Warning: mobility card 1 is missing a material index\n");
    EXPECT_EQ(setup("+ mobility material=1\n+ mobility material=9\n"), ERR_BAD_CARD);
    EXPECT_EQ(numerical_messages(), "Warning: mobility card 2 specifies a non-existent material\n");
}

// fieldDepMobility's derivative against central differences, for the
// models 1, 2 and 5, both carriers, fields of both signs from 1e2 to
// 1e6 V/cm (normalised), on silicon's normalised velocities.
TEST_F(MobilityTest, FieldDependenceAndItsDerivative)
{
    GLOBvalues g {};
    computeGlobals(&g, 300.15);
    MaterialInfo m = silicon();
    updateMaterialTemp(&m, 300.15);
    numericalSettings.fldmob = 1;
    for (int model : { 1, 2, 5 }) {
        m.fieldModel = model;
        for (int carrier : { MOBILITY_ELECTRONS, MOBILITY_HOLES }) {
            for (double volts = 1e2; volts <= 1e6 * 1.0001; volts *= std::sqrt(10.0)) {
                for (double sign : { 1.0, -1.0 }) {
                    double e = sign * volts / g.ENorm;
                    double mu0 = carrier == MOBILITY_ELECTRONS ? 1340.0 : 461.3;
                    auto at = [&](double field) {
                        double mu = mu0;
                        double dmu = 0.0;
                        fieldDepMobility(&m, &mu, carrier, &dmu, field);
                        return std::pair<double, double>(mu, dmu);
                    };
                    auto [mu, dmu] = at(e);
                    double h = 1e-6 * std::fabs(e);
                    double central = (at(e + h).first - at(e - h).first) / (2.0 * h);
                    EXPECT_NEAR(dmu, central, 1e-7 * std::fabs(central) + 1e-9 * mu / std::fabs(e))
                        << "model " << model << " carrier " << carrier << " E " << e * g.ENorm;
                    // Models 1 and 2 only fall with the field (model 5 may rise).
                    if (model != 5) {
                        EXPECT_LT(mu, mu0);
                        EXPECT_EQ(dmu < 0.0, sign > 0.0) << "model " << model << " E " << e * g.ENorm;
                    }
                }
            }
        }
    }
    // fldmob off: both arguments untouched.
    numericalSettings.fldmob = 0;
    double mu = 1234.0;
    double dmu = 7.0;
    fieldDepMobility(&m, &mu, MOBILITY_ELECTRONS, &dmu, 1e3);
    EXPECT_EQ(mu, 1234.0);
    EXPECT_EQ(dmu, 7.0);
}

} // namespace
