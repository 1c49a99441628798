// The mobility sub-card: new mobility parameters for one carrier and
// population of a material (applied to the model's MaterialInfo records by
// the mobility setup, after the material setup).
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

#include <array>

struct ModelHeader;

struct MobilityCardRec {
    MobilityCardRec* link;
    int material;    // bit 0, the MaterialInfo id
    int carrier;     // bit 1: 0 electrons, 1 holes, -1 none
    int population;  // bit 2: 0 majority, 1 minority, -1 none
    double mumax, mumin, ntref, ntexp, vsat, vwarm, mus, ecA, ecB;  // bits 3-11
    int concModel;   // bit 12
    int fieldModel;  // bit 13
    int init;        // bit 14
    unsigned given;
};

enum : int {
    MOBILITY_MATERIAL = 0,
    MOBILITY_CARRIER,
    MOBILITY_POPULATION,
    MOBILITY_MUMAX,
    MOBILITY_MUMIN,
    MOBILITY_NTREF,
    MOBILITY_NTEXP,
    MOBILITY_VSAT,
    MOBILITY_VWARM,
    MOBILITY_MUS,
    MOBILITY_EC_A,
    MOBILITY_EC_B,
    MOBILITY_CONC_MODEL,
    MOBILITY_FIELD_MODEL,
    MOBILITY_INIT,
};

enum : int { MOBILITY_PARAM_COUNT = 17 };
extern const std::array<ParamDescriptor, MOBILITY_PARAM_COUNT> mobilityParams;
extern const int mobilityParamCount;

ErrorCode mobilitySetParam(int id, ParamValue* value, void* card);
