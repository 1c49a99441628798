// The level-1 MOSFET's descriptor.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/common/dev_free.h"
#include "devices/mos/common/mos_descriptor.h"
#include "devices/mos/common/mos_trunc.h"

// Slots in the order of the descriptor (MosKindSlots, mos_descriptor.h); the instances hold
// nothing of their own to free.
constinit DeviceDescriptor MOS1descriptor = MOSdescriptor<Mos1Instance, Mos1Model>(MOS1params,
    { "Mos1", "Level 1 MOSfet model with Meyer capacitance model", MOS1setParam, MOS1setModelParam, MOS1load,
        MOS1prepare, BSIM3unprepare, MOS1temp, MOS2trunc, MOS1loadAc, MUTfreeAll, MOS1initialCond, MOS1ask,
        MOS1modelAsk, MOS1loadPz, MOS1convCheck, {}, MOS1distortion, MOS1noiseEval });
