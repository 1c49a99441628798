// The parameters of one material of a numerical device, with the defaults
// of each material kind.
//
// The material setup makes one record per material card: materialDefaults
// by its kind, then the card's given values over them. Each instance's
// device works on its own copy, which the temperature step brings to the
// instance temperature and normalises (updateMaterialTemp, once per copy).
#pragma once

#include <type_traits>

// Material kinds, and the two material types.
enum : int {
    MATERIAL_OXIDE = 1,
    MATERIAL_NITRIDE = 2,
    MATERIAL_SILICON = 3,
    MATERIAL_POLYSILICON = 4,
    MATERIAL_GAAS = 5,
    MATERIAL_SEMICONDUCTOR = 401,
    MATERIAL_INSULATOR = 402,
};

// Index of the majority and minority entries of the mobility tables.
enum : int {
    CARRIER_MAJORITY = 0,
    CARRIER_MINORITY = 1,
};

struct MaterialInfo {
    int id;            // the material number of its card
    int materialKind;  // MATERIAL_OXIDE .. MATERIAL_INSULATOR
    int materialType;  // MATERIAL_SEMICONDUCTOR or MATERIAL_INSULATOR
    double tnom;       // K, reference temperature of the parameters
    double eps;        // F/cm
    double affin;      // eV, electron affinity
    double refPsi;     // normalised reference potential
    double ni, nc, nv;  // /cm^3
    double mnSi, mpSi;  // density-of-states masses, units of m0
    double eg, dEgdT, tref, dEgdN, dEgdP, nref, pref;  // band gap (eV, eV/K, K, eV, eV, /cm^3, /cm^3)
    double tn0, tp0;        // s, SRH lifetimes
    double nsrhn, nsrhp;    // /cm^3, SRH reference concentrations
    double cnAug, cpAug;    // cm^6/s
    double aiin, aiip;      // /cm, impact ionisation
    double biin, biip;      // V/cm
    double edon, eacc;      // eV, dopant ionisation energies
    double gdon, gacc;      // degeneracy factors
    double arichn, arichp;  // A/cm^2/K^2
    double vrichn, vrichp;  // cm/s
    int concModel;          // concentration model of the mobility (1 to 5)
    double munMax[2], mupMax[2], munMin[2], mupMin[2];  // cm^2/V-s, [majority, minority]
    double ntrefN[2], ntrefP[2], ntexpN[2], ntexpP[2];
    int fieldModel;                      // field model of the mobility (1, 2, 3 or 5)
    double vsatN, vsatP, vwarmN, vwarmP;  // cm/s
    double muns, mups;                   // cm^2/V-s, surface mobilities
    double thetaAN, thetaAP;             // cm/V
    double thetaBN, thetaBP;             // cm^2/V^2
    MaterialInfo* link;
};

static_assert(std::is_trivial_v<MaterialInfo>);

// Fills the defaults of the record's materialKind (id and kind stay); a
// kind without defaults leaves the record as it is.
void materialDefaults(MaterialInfo* material);

// Brings the record from its reference temperature to the current
// temperature (currentGlobals) and normalises it, in place: an insulator
// only gets its reference potential; a semiconductor its band gap, band
// densities and masses, intrinsic density, lifetimes, Auger, impact and
// thermionic coefficients and mobilities.
void updateMaterialTemp(MaterialInfo* material, double referenceTemperature);

// The record in readable form on the standard output; a null record ends
// the program (status -1).
void printMaterialInfo(const MaterialInfo* material);
