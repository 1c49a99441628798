/*
 * Holds the built-in parameter sets of the material kinds and copies the fitting one into a
 * MaterialInfo record. materialDefaults reads materialKind, which must be set beforehand, and the
 * copy helpers write materialType, which later decides how the record is brought to temperature.
 * The values are in physical units, not normalised. Since every copied field is overwritten,
 * values given by the user have to be applied afterwards.
 */
#include "grelt/support/material.h"

#include <cmath>

namespace {

struct InsulatorDefaults {
    double eps, affin, eg;
};

// The defaults of a semiconductor kind (cm, s, eV, K, /cm^3 units).
struct SemiconductorDefaults {
    // The silicon and gallium arsenide tables fill this struct by position. Moving or inserting a
    // member shifts the values behind it, often without a compile error, so the tables must change
    // with it.
    double eps, affin, eg, dEgdT, tref, dEgdN, dEgdP, nref, pref, nc, nv;
    double tn0, tp0, nsrhn, nsrhp, cnAug, cpAug, edon, eacc, gdon, gacc, arichn, arichp;
    int concModel, fieldModel;
    // Entries 0 and 1 match CARRIER_MAJORITY and CARRIER_MINORITY, which index the same arrays in
    // MaterialInfo.
    double munMax[2], mupMax[2], munMin[2], mupMin[2];  // [majority, minority]
    double ntrefN[2], ntrefP[2], ntexpN[2], ntexpP[2];
    double vsatN, vsatP, vwarmN, vwarmP, muns, mups, thetaAN, thetaAP, thetaBN, thetaBP;
};

constexpr InsulatorDefaults oxideDefaults { 3.45306e-13, 0.95, 9.0 };
constexpr InsulatorDefaults nitrideDefaults { 6.6405e-13, 3.1, 4.7 };

// nc and nv 0: computed from the temperature.
constexpr SemiconductorDefaults siliconDefaults {
    1.035918e-12, 4.05, 1.1245, 0.000473, 636.0, 0.012, 0.0097, 1e18, 1e17, 0.0, 0.0,
    3e-5, 1e-5, 1e17, 1e17, 1.8e-31, 8.3e-32, 0.044, 0.045, 2, 4, 110.0, 30.0,
    2, 2,
    { 1340, 1412 }, { 461.3, 500 }, { 88, 232 }, { 54.3, 130 },
    { 1.26e17, 8e16 }, { 2.35e17, 8e17 }, { 0.88, 0.9 }, { 0.88, 1.25 },
    1.38e7, 9.0e6, 4.9e6, 2.928e6, 991, 240, 2.67e-6, 3.07e-6, 4.18e-14, 0,
};

// Silicon with the mobilities of polycrystalline material.
constexpr SemiconductorDefaults polysiliconDefaults()
{
    // Everything not replaced below follows the silicon table, so a change there also changes
    // polysilicon.
    SemiconductorDefaults d = siliconDefaults;
    d.munMax[0] = 93.8;
    d.munMax[1] = 98.84;
    d.mupMax[0] = 32.291;
    d.mupMax[1] = 35.0;
    d.munMin[0] = 6.16;
    d.munMin[1] = 16.24;
    d.mupMin[0] = 3.801;
    d.mupMin[1] = 9.1;
    d.muns = 69.37;
    d.mups = 16.8;
    return d;
}

// A plain function, because std::pow cannot be relied on in a constant expression. The band
// densities come from the masses 0.0705 and 0.427, giving about 4.7e17 and 7.0e18 /cm^3; being
// nonzero, they make the temperature step derive the masses from them.
SemiconductorDefaults gaasDefaults()
{
    return SemiconductorDefaults {
        9.65086e-13, 4.07, 1.43, 0.0005405, 204.0, 0.012, 0.0097, 1e18, 1e17,
        2.509e19 * std::pow(0.0705, 1.5), 2.509e19 * std::pow(0.427, 1.5),
        1e-7, 1e-7, 5e16, 5e16, 2.8e-31, 9.9e-32, 0.005, 0.005, 2, 2, 6.2857, 105.0,
        5, 5,
        { 5000, 5000 }, { 400, 400 }, { 50, 50 }, { 40, 40 },
        { 1e17, 1e17 }, { 1e17, 1e17 }, { 1.0, 1.0 }, { 1.0, 1.0 },
        7.7e6, 7.7e6, 2.31e7, 2.31e7, 991, 240, 2.67e-6, 3.07e-6, 4.18e-14, 0,
    };
}

// Writes only the type and three parameters; the semiconductor fields of the record keep their
// earlier contents.
void materialInsulator(MaterialInfo* m, const InsulatorDefaults& d)
{
    m->materialType = MATERIAL_INSULATOR;
    m->eps = d.eps;
    m->affin = d.affin;
    m->eg = d.eg;
}

void materialSemiconductor(MaterialInfo* m, const SemiconductorDefaults& d)
{
    m->materialType = MATERIAL_SEMICONDUCTOR;
    m->eps = d.eps;
    m->affin = d.affin;
    m->eg = d.eg;
    m->dEgdT = d.dEgdT;
    m->tref = d.tref;
    m->dEgdN = d.dEgdN;
    m->dEgdP = d.dEgdP;
    m->nref = d.nref;
    m->pref = d.pref;
    // A zero is copied as it is: it is the mark by which the temperature step knows to compute the
    // density itself.
    m->nc = d.nc;
    m->nv = d.nv;
    m->tn0 = d.tn0;
    m->tp0 = d.tp0;
    m->nsrhn = d.nsrhn;
    m->nsrhp = d.nsrhp;
    m->cnAug = d.cnAug;
    m->cpAug = d.cpAug;
    m->edon = d.edon;
    m->eacc = d.eacc;
    m->gdon = d.gdon;
    m->gacc = d.gacc;
    m->arichn = d.arichn;
    m->arichp = d.arichp;
    m->concModel = d.concModel;
    m->fieldModel = d.fieldModel;
    for (int k = 0; k < 2; k++) {
        m->munMax[k] = d.munMax[k];
        m->mupMax[k] = d.mupMax[k];
        m->munMin[k] = d.munMin[k];
        m->mupMin[k] = d.mupMin[k];
        m->ntrefN[k] = d.ntrefN[k];
        m->ntrefP[k] = d.ntrefP[k];
        m->ntexpN[k] = d.ntexpN[k];
        m->ntexpP[k] = d.ntexpP[k];
    }
    m->vsatN = d.vsatN;
    m->vsatP = d.vsatP;
    m->vwarmN = d.vwarmN;
    m->vwarmP = d.vwarmP;
    m->muns = d.muns;
    m->mups = d.mups;
    m->thetaAN = d.thetaAN;
    m->thetaAP = d.thetaAP;
    m->thetaBN = d.thetaBN;
    m->thetaBP = d.thetaBP;
}

} // namespace

void materialDefaults(MaterialInfo* material)
{
    switch (material->materialKind) {
    case MATERIAL_OXIDE:
    // The general kinds borrow a specific set: an unspecified insulator gets the oxide values and,
    // below, an unspecified semiconductor those of silicon.
    case MATERIAL_INSULATOR: materialInsulator(material, oxideDefaults); break;
    case MATERIAL_NITRIDE: materialInsulator(material, nitrideDefaults); break;
    case MATERIAL_SILICON:
    case MATERIAL_SEMICONDUCTOR: materialSemiconductor(material, siliconDefaults); break;
    case MATERIAL_POLYSILICON: materialSemiconductor(material, polysiliconDefaults()); break;
    case MATERIAL_GAAS: materialSemiconductor(material, gaasDefaults()); break;
    // The type is not set here either, so the caller must have chosen a known kind for the
    // temperature step to rely on it.
    default: break;
    }
}
