// The level-6 MOSFET's descriptor.
#include "devices/mos/mos6/mos6_defs.h"

#include "devices/common/dev_free.h"
#include "devices/mos/common/mos_descriptor.h"
#include "devices/mos/common/mos_trunc.h"

// Slots in the order of the descriptor (MosKindSlots, mos_descriptor.h); the instances hold
// nothing of their own to free.
constinit DeviceDescriptor MOS6descriptor = MOSdescriptor<Mos6Instance, Mos6Model>(MOS6params,
    { "Mos6", "Level 6 MOSfet model with Meyer capacitance model", MOS6setParam, MOS6setModelParam, MOS6load,
        MOS6prepare, BSIM3unprepare, MOS6temp, MOS2trunc, MOS6loadAc, MUTfreeAll, MOS6initialCond, MOS6ask,
        MOS6modelAsk, MOS6loadPz, MOS6convCheck, {}, MOS6distortion, MOS6noiseEval });
