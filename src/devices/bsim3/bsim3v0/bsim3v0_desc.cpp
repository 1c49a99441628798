// The BSIM3v0 descriptor.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "devices/bsim3/common/b3_family.h"

// Slots in the order of B3kindSlots (b3_family.h).
constinit DeviceDescriptor BSIM3v0descriptor = B3descriptor({ "BSIM3v0",
    "Velstrand Short Channel IGFET Model Version-3 (3.0)", &BSIM3v0instanceParamCount, &BSIM3v0modelParamCount,
    BSIM3v0instanceParams.data(), BSIM3v0modelParams.data(), BSIM3v0setParam, BSIM3v0setModelParam, BSIM3v0load,
    BSIM3v0prepare, BSIM3v0temp, BSIM3v0loadAc, B3freeSizeRecords, BSIM3v1initialCond, BSIM3v0ask, BSIM3v0modelAsk,
    BSIM3v0loadPz, BSIM3v1convCheck, BSIM3v0noiseEval, &B3sizeOf<BSIM3v0instance>, &B3sizeOf<BSIM3v0model> });
