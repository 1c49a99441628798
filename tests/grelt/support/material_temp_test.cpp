// Materials brought to a temperature: silicon's band gap (Varshni from
// 300.15 K), band densities and intrinsic density, lifetimes and the
// normalisation, an oxide's reference potential, and the printouts.
// Oracle values from the formulas by hand (python3).
#include "grelt/support/globals.h"
#include "grelt/support/material.h"

#include "grelt/input/numerical_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double T0 = 300.15;

MaterialInfo material_of(int kind)
{
    MaterialInfo m {};
    m.materialKind = kind;
    materialDefaults(&m);
    return m;
}

// At T0 the gap stays 1.1245 eV; the masses 1.039 + 5.477e-4 T - 2.326e-7
// T^2 (conduction) and 0.262 ln(0.259 T) (valence) give nc = 3.22603e19
// and nv = 3.05625e19, ni = sqrt(nc nv) exp(-eg / 2 Vt) = 1.13761e10.
TEST(MaterialTemp, SiliconAtItsReferenceTemperature)
{
    GLOBvalues g {};
    computeGlobals(&g, T0);
    MaterialInfo si = material_of(MATERIAL_SILICON);
    updateMaterialTemp(&si, T0);
    EXPECT_DOUBLE_EQ(si.eg, 1.1245);
    EXPECT_NEAR(si.nc / 3.22603e19, 1.0, 1e-5);
    EXPECT_NEAR(si.nv / 3.05625e19, 1.0, 1e-5);
    EXPECT_NEAR(si.ni / 1.13761e10, 1.0, 1e-5);
    EXPECT_DOUBLE_EQ(si.tn0 * g.TNorm, 3e-5);
    EXPECT_DOUBLE_EQ(si.tp0 * g.TNorm, 1e-5);
    EXPECT_DOUBLE_EQ(si.edon, 0.044 / g.VNorm);
    EXPECT_DOUBLE_EQ(si.cnAug, 1.8e-31 * g.NNorm * g.NNorm * g.TNorm);
    EXPECT_DOUBLE_EQ(si.aiin, 7.03e5 * g.LNorm);
    EXPECT_DOUBLE_EQ(si.biip, 2.036e6 / g.ENorm);
    EXPECT_DOUBLE_EQ(si.vsatN, 1.38e7 / g.ENorm);
    EXPECT_DOUBLE_EQ(si.thetaAN, 2.67e-6 * g.ENorm);
    EXPECT_DOUBLE_EQ(si.vrichn, 110.0 * T0 * T0 / (1.60219177e-19 * si.nc * g.ENorm));
    // (Vt ln(nc/nv) + eg)/2 + affinity, normalised and negated.
    EXPECT_DOUBLE_EQ(si.refPsi, -((g.Vt * std::log(si.nc / si.nv) + si.eg) / 2.0 + 4.05) / g.VNorm);
}

// At 400.15 K: eg = 1.1245 + 4.73e-4 (300.15^2/936.15 - 400.15^2/1036.15)
// = 1.096925 eV, ni = 6.42086e12, and the lifetimes scale by
// sqrt(T0/T) exp(3.8667 (T0/T - 1)) = 0.329529.
TEST(MaterialTemp, SiliconAtFourHundredKelvin)
{
    GLOBvalues g {};
    computeGlobals(&g, 400.15);
    MaterialInfo si = material_of(MATERIAL_SILICON);
    updateMaterialTemp(&si, T0);
    EXPECT_NEAR(si.eg, 1.096925, 1e-6);
    EXPECT_NEAR(si.ni / 6.42086e12, 1.0, 1e-5);
    EXPECT_NEAR(si.tn0 * g.TNorm / 3e-5, 0.329529, 1e-6);
}

// Band densities given on the card: the masses come from them, divided by
// (T/T0)^1.5, and the densities made from those masses take the same
// factor back, so the given densities hold at every temperature.
TEST(MaterialTemp, GivenBandDensities)
{
    computeGlobals(&currentGlobals, 400.15);
    MaterialInfo si = material_of(MATERIAL_SILICON);
    si.nc = 2.8e19;
    si.nv = 1.04e19;
    updateMaterialTemp(&si, T0);
    double r15 = std::pow(400.15 / T0, 1.5);
    EXPECT_NEAR(si.mnSi, std::pow(2.8e19 / 2.509e19 / r15, 2.0 / 3.0), 1e-12);
    EXPECT_NEAR(si.mpSi, std::pow(1.04e19 / 2.509e19 / r15, 2.0 / 3.0), 1e-12);
    EXPECT_NEAR(si.nc / 2.8e19, 1.0, 1e-12);
    EXPECT_NEAR(si.nv / 1.04e19, 1.0, 1e-12);
}

// An oxide keeps everything but its reference potential.
TEST(MaterialTemp, OxideOnlyGetsItsReferencePotential)
{
    GLOBvalues g {};
    computeGlobals(&g, 350.0);
    MaterialInfo oxide = material_of(MATERIAL_OXIDE);
    MaterialInfo before = oxide;
    updateMaterialTemp(&oxide, T0);
    EXPECT_DOUBLE_EQ(oxide.refPsi, -(9.0 / 2.0 + 0.95) / g.VNorm);
    oxide.refPsi = before.refPsi;
    EXPECT_EQ(std::memcmp(&oxide, &before, sizeof oxide), 0);
}

// The mobility tables follow the temperature only with tmpmob on.
TEST(MaterialTemp, MobilitiesFollowTmpmob)
{
    computeGlobals(&currentGlobals, 400.15);
    numericalSettingsReset();
    MaterialInfo still = material_of(MATERIAL_SILICON);
    updateMaterialTemp(&still, T0);
    EXPECT_DOUBLE_EQ(still.munMax[CARRIER_MAJORITY], 1340.0);
    numericalSettings.tmpmob = 1;
    MaterialInfo warm = material_of(MATERIAL_SILICON);
    updateMaterialTemp(&warm, T0);
    EXPECT_NEAR(warm.munMax[CARRIER_MAJORITY], 714.583, 1e-3);
    numericalSettingsReset();
}

std::string printed(const MaterialInfo& m)
{
    testing::internal::CaptureStdout();
    printMaterialInfo(&m);
    return testing::internal::GetCapturedStdout();
}

// The headings of each kind; the warm-carrier velocities only for the
// field models 1 and 5 (GaAs has 5, silicon 2).
TEST(MaterialTemp, Printouts)
{
    GLOBvalues g {};
    computeGlobals(&g, 300.0);
    MaterialInfo oxide = material_of(MATERIAL_OXIDE);
    updateMaterialTemp(&oxide, T0);
    char line[128];
    std::snprintf(line, sizeof line, "%12s: % .4e %-12s\t%12s: % .4e %-12s\n", "Eps", 3.45306e-13, "F/cm", "Affin", 0.95,
                  "eV");
    EXPECT_EQ(printed(oxide).rfind(std::string("***** OXIDE PARAMETERS AT 300 deg K\n"
                                               "*** Poisson Equation Parameters -\n") + line, 0), 0u);

    MaterialInfo si = material_of(MATERIAL_SILICON);
    updateMaterialTemp(&si, 300.0);  // lifetimes unchanged at their own temperature
    std::string silicon = printed(si);
    EXPECT_EQ(silicon.rfind("***** SILICON PARAMETERS AT 300 deg K\n*** Poisson Equation\n", 0), 0u);
    for (const char* heading : { "*** Generation - Recombination\n", "*** Thermionic Emission\n",
                                 "*** Majority Carrier Mobility\n", "*** Minority Carrier Mobility\n",
                                 "*** Surface Mobility\n", "*** Velocity Saturation\n" })
        EXPECT_NE(silicon.find(heading), std::string::npos) << heading;
    EXPECT_EQ(silicon.find("VwarmN"), std::string::npos);
    std::snprintf(line, sizeof line, "%12s: % .4e %-12s\t", "Tn0", 3e-5, "s");
    EXPECT_NE(silicon.find(line), std::string::npos) << silicon;

    MaterialInfo gaas = material_of(MATERIAL_GAAS);
    updateMaterialTemp(&gaas, T0);
    std::string text = printed(gaas);
    EXPECT_EQ(text.rfind("***** GAAS PARAMETERS AT 300 deg K\n", 0), 0u);
    std::snprintf(line, sizeof line, "%12s: % .4e %-12s\t%12s: % .4e %-12s\n", "VwarmN", gaas.vwarmN * g.ENorm, "cm/s",
                  "VwarmP", gaas.vwarmP * g.ENorm, "cm/s");
    EXPECT_NE(text.find(line), std::string::npos) << text;

    MaterialInfo other {};
    other.materialKind = 77;
    EXPECT_EQ(printed(other), "***** MATERIAL PARAMETERS AT 300 deg K\n");
}

TEST(MaterialTempDeathTest, NullPrintout)
{
    EXPECT_EXIT(printMaterialInfo(nullptr), ::testing::ExitedWithCode(255), "^Error: tried to print NIL MaterialInfo\n$");
}

} // namespace
