// What the BSIM3 kinds' setters share: the variable "scale" on the sizes,
// the initial-condition vector and the doping units of nch and ngate.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"

// The variable "scale", read at every call; 1 when it is not set.
double B3scale();

// The places of the three initial voltages: vds, vgs, vbs in the order of
// the vector, each with its given bit.
struct B3InitialConditions {
    double* values[3];
    int givenBits[3];
};

// One to three values: vds, then vgs, then vbs, each marking its given bit
// in `given`; any other count sets nothing and returns ERR_NO_PARAM.
ErrorCode B3setInitialConditions(const B3InitialConditions& places, unsigned* given, const ParamValue* value);

// The doping values of a model and the ids that set them.
struct B3Doping {
    double* nch;
    double* ngate;
    double* coefficients[3]; // the length, width and cross-term groups
    int nchId, ngateId;
    int firstIds[3]; // the id of each group's first binned value
    int binNch, binNgate; // their indices in the binned list
};

// After id stored its value: a doping given per cubic metre becomes one per
// cubic centimetre (times 1e-6), nch and its binned forms above 1e20, ngate
// and its forms above 1e23.
void B3dopingUnits(const B3Doping& doping, int id);
