// The carrier mobilities of the numerical devices and the mobility
// sub-card's changes to the materials.
//
// A material's mobility tables hold, per carrier, a maximum and a minimum
// mobility, a reference concentration and an exponent for the majority
// and the minority population. The device setup applies the mobility
// cards to the model's materials (mobilitySetup, after the material
// setup); the temperature step rescales the tables (updateMobilityTemp,
// when tmpmob is on); the solvers take the low-field mobility at a
// doping (concDepMobility, when conmob is on) and reduce it by the field
// (fieldDepMobility, when fldmob is on). Concentrations in /cm^3, fields
// and velocities in normalised units.
#pragma once

#include "circuit/util/errors.h"

struct MaterialInfo;
struct MobilityCardRec;

// The carriers of the mobility card.
enum : int {
    MOBILITY_ELECTRONS = 0,
    MOBILITY_HOLES = 1,
};

// Checks the cards against the materials (a material id each): 0 or 100.
// Cards without carrier or population get electrons and majority.
ErrorCode mobilityCheck(MobilityCardRec* cards, const MaterialInfo* materials);

// Checks the cards, then applies each to its material: 0 or 100.
ErrorCode mobilitySetup(MobilityCardRec* cards, MaterialInfo* materials);

// The default table entries of a carrier and population by concentration
// model (which the material takes, 1 for any value outside 2 to 5); for
// the majority population also the field model and the velocities.
void mobilityDefaults(MaterialInfo* material, int carrier, int population, int concModel, int fieldModel);

// Rescales the tables and velocities to the current temperature when
// tmpmob is on.
void updateMobilityTemp(MaterialInfo* material);

// The low-field mobilities at a doping of the given magnitude (/cm^3).
// The sign of netDoping chooses the majority carrier: electrons for
// netDoping >= 0, holes below. With conmob off, the maximum mobilities.
void concDepMobility(const MaterialInfo* material, double magnitude, double netDoping, double* mun, double* mup);

// The mobility of the carrier (MOBILITY_ELECTRONS, MOBILITY_HOLES) reduced
// by the field, in place, and its derivative with respect to the field
// (with the field's sign); both untouched when fldmob is off.
void fieldDepMobility(const MaterialInfo* material, double* mu, int carrier, double* dmu, double field);
