// The parameter-setting pieces the MOSFET level kinds share.
#pragma once

#include "circuit/device.h"

// The initial-condition vector of the `ic` parameter: one to three values,
// vds, then vgs, then vbs, each stored with its given bit; 7 for any other
// length.
struct MosInitialConditions {
    double* vds;
    double* vgs;
    double* vbs;
    int vdsGiven, vgsGiven, vbsGiven; // the instance's given bits
};
ErrorCode MOSsetInitialConditions(const ParamValue* value, const MosInitialConditions& ic, unsigned* given);

// The `nmos` and `pmos` flags: a set flag makes the channel type +1 (n) or
// -1 (p) and marks it given; a cleared flag changes nothing.
void MOSsetChannelType(bool nChannel, const ParamValue* value, int* channelType, unsigned* given, int typeGiven);
