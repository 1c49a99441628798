// The level-3 MOSFET's descriptor; its operations, which the level-9 one
// shares, are in the family's common/ (mos3_defs.h).
#include "devices/mos/common/mos3_defs.h"

#include "devices/mos/common/mos_descriptor.h"
#include "devices/mos/common/mos_trunc.h"

// Slots in the order of the descriptor (MosKindSlots, mos_descriptor.h).
constinit DeviceDescriptor MOS3descriptor = MOSdescriptor<Mos3Instance, Mos3Model>(MOS3params,
    { "Mos3", "Level 3 MOSfet model with Meyer capacitance model", MOS3setParam, MOS9setModelParam, MOS3load,
        MOS9prepare, BSIM3unprepare, MOS3temp, MOS2trunc, MOS9loadAc, MOS3freeAll, MOS3initialCond, MOS3ask,
        MOS3modelAsk, MOS9loadPz, MOS3convCheck, { MOS3sensPrepare, MOS3loadSens, MOS3updateSens, MOS3loadSensAc,
        MOS3printSens }, MOS9distortion, MOS3noiseEval });
