// A material at the instance temperature, normalised, and its printout.
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/support/mobility.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Band densities per unit mass^1.5 at 300 K.
constexpr double BAND_DENSITY = 2.509e19;

void materialInsulatorTemp(MaterialInfo* m)
{
    const GLOBvalues& g = currentGlobals;
    // The middle of the band gap below the vacuum level, in units of VNorm. For the oxide defaults
    // this is 4.5 + 0.95 = 5.45 V, about -211 at 300 K.
    m->refPsi = g.RefPsi - (0.5 * m->eg + m->affin) / g.VNorm;
}

// Works in place and in a fixed order: the gap and the densities come first because the intrinsic
// density, the reference potential and the thermionic velocities use their new values. A second
// run would shift the gap and scale the lifetimes again. With the silicon defaults, going from 300
// K to 400 K takes the gap from 1.1245 to about 1.097 eV.
void materialSemiconductorTemp(MaterialInfo* m, double t0)
{
    const GLOBvalues& g = currentGlobals;
    double t = g.Temp;
    double r = t / t0;
    double r15 = std::pow(r, 1.5);
    // Varshni's band gap, from t0 to t.
    m->eg = m->eg + m->dEgdT * t0 * t0 / (t0 + m->tref) - m->dEgdT * t * t / (t + m->tref);
    // The masses from the given band densities, else from the temperature.
    m->mnSi = m->nc > 0.0 ? std::pow(m->nc / BAND_DENSITY / r15, 2.0 / 3.0)
                          : 1.039 + 5.477e-4 * t - 2.326e-7 * t * t;
    m->mpSi = m->nv > 0.0 ? std::pow(m->nv / BAND_DENSITY / r15, 2.0 / 3.0) : 0.262 * std::log(0.259 * t);
    // A density that was given comes back unchanged, because the factor r15 divided out for the
    // mass is multiplied in again; only the mass then varies with temperature. A density of 0 is
    // replaced by the one that follows from the computed mass.
    m->nc = BAND_DENSITY * std::pow(m->mnSi, 1.5) * r15;
    m->nv = BAND_DENSITY * std::pow(m->mpSi, 1.5) * r15;
    // Uses the gap already moved to the new temperature. The silicon defaults at 300 K give about
    // 1.1e10 /cm^3.
    m->ni = std::sqrt(m->nc) * std::sqrt(m->nv) * std::exp(-0.5 * m->eg / g.Vt);
    // The intrinsic level below the vacuum level: half the gap, corrected for unequal band
    // densities, plus the affinity. Silicon at 300 K gives about 4.61 V, or -178 in units of
    // VNorm.
    m->refPsi = g.RefPsi - ((g.Vt * std::log(m->nc / m->nv) + m->eg) / 2.0 + m->affin) / g.VNorm;
    // The dopant energies are normalised, while eg and affin stay in eV; code that combines them
    // has to convert, as the printout does.
    m->edon /= g.VNorm;
    m->eacc /= g.VNorm;
    // The factor before the division by TNorm is 1 at the reference temperature and about 0.33
    // when going from 300 K to 400 K, so lifetimes shorten with heat.
    double lifetime = std::sqrt(t0 / t) * std::exp(3.8667 * (t0 / t - 1.0)) / g.TNorm;
    m->tn0 *= lifetime;
    m->tp0 *= lifetime;
    // An Auger coefficient multiplies a product of three densities to give a density per time, so
    // two factors NNorm and one TNorm remain.
    double auger = g.NNorm * g.NNorm * g.TNorm;
    m->cnAug *= std::pow(r, 0.14) * auger;
    m->cpAug *= std::pow(r, 0.18) * auger;
    // The impact ionisation values are constants set here, replacing whatever the record held. The
    // first pair is per length and the second is a field, hence the different norms.
    m->aiin = 7.03e5 * g.LNorm;
    m->aiip = 1.582e6 * g.LNorm;
    m->biin = 1.231e6 / g.ENorm;
    m->biip = 2.036e6 / g.ENorm;
    // The thermionic velocity A T^2 / (q Nc) needs nc in /cm^3 at the new temperature. Mobilities
    // keep their physical unit and JNorm equals q NNorm ENorm, so velocities are divided by ENorm.
    // For silicon electrons at 300 K the velocity is about 1.9e6 cm/s.
    m->vrichn = m->arichn * t * t / (GRELT_CHARGE * m->nc * g.ENorm);
    m->vrichp = m->arichp * t * t / (GRELT_CHARGE * m->nv * g.ENorm);
    // Called while the saturation and warm velocities are still in cm/s; moving it below the
    // divisions would hand it normalised ones.
    updateMobilityTemp(m);
    m->vsatN /= g.ENorm;
    m->vsatP /= g.ENorm;
    m->vwarmN /= g.ENorm;
    m->vwarmP /= g.ENorm;
    // The inverse of the field norm: theta times a normalised field must give the same number as
    // before, and the B coefficients go with the field squared.
    m->thetaAN *= g.ENorm;
    m->thetaAP *= g.ENorm;
    m->thetaBN *= g.ENorm * g.ENorm;
    m->thetaBP *= g.ENorm * g.ENorm;
}

const char* materialKindName(int kind)
{
    switch (kind) {
    case MATERIAL_OXIDE: return "OXIDE";
    case MATERIAL_NITRIDE: return "NITRIDE";
    case MATERIAL_SILICON: return "SILICON";
    case MATERIAL_POLYSILICON: return "POLYSILICON";
    case MATERIAL_GAAS: return "GAAS";
    case MATERIAL_SEMICONDUCTOR: return "SEMICONDUCTOR";
    case MATERIAL_INSULATOR: return "INSULATOR";
    default: return "MATERIAL";
    }
}

// One printed value: label, value, unit; the second of a pair ends the line.
struct PrintedValue {
    const char* label;
    double value;
    const char* unit;
};

// The array size is taken from the argument, so a table can grow without a count to maintain. It
// must keep an even number of entries, as only the second of a pair writes the line end.
template <std::size_t N>
void materialPrintPairs(const char* heading, const PrintedValue (&values)[N])
{
    std::printf("%s", heading);
    for (std::size_t i = 0; i < N; i++)
        std::printf(i % 2 == 0 ? "%12s: % .4e %-12s\t" : "%12s: % .4e %-12s\n", values[i].label, values[i].value,
                    values[i].unit);
}

// Undoes the normalisation for print, so currentGlobals must hold the same values as when the
// record was normalised. Quantities that were left in physical units, such as the gap, the
// densities and the mobilities, are printed directly.
void materialPrintSemiconductor(const MaterialInfo* m)
{
    const GLOBvalues& g = currentGlobals;
    const char* density = "/cm^3";
    const char* mass = "*m0 kg";
    const char* mobility = "cm^2/V-s";
    const PrintedValue poisson[] = {
        { "Eps", m->eps, "F/cm" },          { "Affin", m->affin, "eV" },
        { "Vt", g.Vt, "V" },                { "Ni", m->ni, density },
        { "Nc", m->nc, density },           { "Nv", m->nv, density },
        { "MnSi", m->mnSi, mass },          { "MpSi", m->mpSi, mass },
        { "Egap", m->eg, "eV" },            { "PsiB", -m->refPsi * g.VNorm, "V" },
        { "dEg/dT", m->dEgdT, "eV" },       { "Tref", m->tref, "deg K" },
        { "dEg/dN", m->dEgdN, "eV" },       { "Nref", m->nref, density },
        { "dEg/dP", m->dEgdP, "eV" },       { "Pref", m->pref, density },
        { "Edon", m->edon * g.VNorm, "eV" }, { "Eacc", m->eacc * g.VNorm, "eV" },
        { "Gdon", m->gdon, "" },            { "Gacc", m->gacc, "" },
    };
    materialPrintPairs("*** Poisson Equation\n", poisson);
    // Must stay the same product as in materialSemiconductorTemp, or the printed Auger
    // coefficients no longer match their unit.
    double augerNorm = g.NNorm * g.NNorm * g.TNorm;
    const PrintedValue recombination[] = {
        { "Tn0", m->tn0 * g.TNorm, "s" },              { "Tp0", m->tp0 * g.TNorm, "s" },
        { "CnAug", m->cnAug / augerNorm, "cm^6/s" },   { "CpAug", m->cpAug / augerNorm, "cm^6/s" },
        { "Aiin", m->aiin / g.LNorm, "/cm" },          { "Aiip", m->aiip / g.LNorm, "/cm" },
        { "Biin", m->biin * g.ENorm, "V/cm" },         { "Biip", m->biip * g.ENorm, "V/cm" },
    };
    materialPrintPairs("*** Generation - Recombination\n", recombination);
    const PrintedValue thermionic[] = {
        { "Arichn", m->arichn, "A/cm^2/oK^2" },      { "Arichp", m->arichp, "A/cm^2/oK^2" },
        { "Vrichn", m->vrichn * g.ENorm, "cm/s" },   { "Vrichp", m->vrichp * g.ENorm, "cm/s" },
    };
    materialPrintPairs("*** Thermionic Emission\n", thermionic);
    for (int population : { CARRIER_MAJORITY, CARRIER_MINORITY }) {
        const PrintedValue mobilities[] = {
            { "MunMax", m->munMax[population], mobility }, { "MupMax", m->mupMax[population], mobility },
            { "MunMin", m->munMin[population], mobility }, { "MupMin", m->mupMin[population], mobility },
        };
        materialPrintPairs(population == CARRIER_MAJORITY ? "*** Majority Carrier Mobility\n"
                                                          : "*** Minority Carrier Mobility\n",
                           mobilities);
    }
    const PrintedValue surface[] = {
        { "Muns", m->muns, mobility },
        { "Mups", m->mups, mobility },
        { "ThetaAN", m->thetaAN / g.ENorm, "cm/V" },
        { "ThetaAP", m->thetaAP / g.ENorm, "cm/V" },
        { "ThetaBN", m->thetaBN / (g.ENorm * g.ENorm), "cm^2/V^2" },
        { "ThetaBP", m->thetaBP / (g.ENorm * g.ENorm), "cm^2/V^2" },
    };
    materialPrintPairs("*** Surface Mobility\n", surface);
    const PrintedValue saturation[] = {
        { "VsatN", m->vsatN * g.ENorm, "cm/s" },
        { "VsatP", m->vsatP * g.ENorm, "cm/s" },
    };
    materialPrintPairs("*** Velocity Saturation\n", saturation);
    // The warm velocities are shown only for these two field models; the empty heading lets them
    // continue the saturation block.
    if (m->fieldModel == 1 || m->fieldModel == 5) {
        const PrintedValue warm[] = {
            { "VwarmN", m->vwarmN * g.ENorm, "cm/s" },
            { "VwarmP", m->vwarmP * g.ENorm, "cm/s" },
        };
        materialPrintPairs("", warm);
    }
}

} // namespace

// Chooses by materialType, not by kind, so materialDefaults or the caller must have set it; a
// record of neither type is left alone. The reference temperature comes from the argument, and
// tnom is not consulted.
void updateMaterialTemp(MaterialInfo* material, double referenceTemperature)
{
    if (material->materialType == MATERIAL_INSULATOR)
        materialInsulatorTemp(material);
    else if (material->materialType == MATERIAL_SEMICONDUCTOR)
        materialSemiconductorTemp(material, referenceTemperature);
}

void printMaterialInfo(const MaterialInfo* material)
{
    if (!material) {
        std::fprintf(stderr, "Error: tried to print NIL MaterialInfo\n");
        std::exit(-1);
    }
    // The temperature is that of currentGlobals, since the record does not store the one it was
    // brought to. The device's own globals must be current before printing.
    std::printf("***** %s PARAMETERS AT %g deg K\n", materialKindName(material->materialKind), currentGlobals.Temp);
    if (material->materialType == MATERIAL_INSULATOR) {
        const GLOBvalues& g = currentGlobals;
        const PrintedValue poisson[] = {
            { "Eps", material->eps, "F/cm" },
            { "Affin", material->affin, "eV" },
            { "Egap", material->eg, "eV" },
            { "PsiB", -material->refPsi * g.VNorm, "V" },
        };
        materialPrintPairs("*** Poisson Equation Parameters -\n", poisson);
    } else if (material->materialType == MATERIAL_SEMICONDUCTOR) {
        materialPrintSemiconductor(material);
    }
}
