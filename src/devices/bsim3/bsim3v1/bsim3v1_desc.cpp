// The BSIM3v1 descriptor: the shared BSIM3v0 instance rows (the first 21
// of its table), setter, query, convergence test and initial conditions,
// the family's unsetup and truncation, and the kind's own model rows,
// setup, temperature pass, load, small-signal, pole-zero and noise.
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include "devices/bsim3/common/b3_family.h"

// Slots in the order of B3kindSlots (b3_family.h).
// The instance rows are the first 21 of BSIM3v0's table.
constinit DeviceDescriptor BSIM3v1descriptor = B3descriptor({ "BSIM3v1",
    "Velstrand Short Channel IGFET Model Version-3 (3.1)", &BSIM3v1instanceParamCount, &BSIM3v1modelParamCount,
    BSIM3v0instanceParams.data(), BSIM3v1modelParams.data(), BSIM3v0setParam, BSIM3v1setModelParam, BSIM3v1load,
    BSIM3v1prepare, BSIM3v1temp, BSIM3v1loadAc, B3freeSizeRecords, BSIM3v1initialCond, BSIM3v0ask, BSIM3v1modelAsk,
    BSIM3v1loadPz, BSIM3v1convCheck, BSIM3v1noiseEval, &B3sizeOf<BSIM3v1instance>, &B3sizeOf<BSIM3v1model> });
