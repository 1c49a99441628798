// BSIM1's descriptor.
#include "devices/mos/bsim1/bsim1_defs.h"

#include "devices/common/dev_charge_trunc.h"
#include "devices/common/dev_free.h"
#include "devices/mos/common/bsim_conv.h"
#include "devices/mos/common/mos_descriptor.h"

// Slots in the order of the descriptor (MosKindSlots, mos_descriptor.h).
constinit DeviceDescriptor BSIM1descriptor = MOSdescriptor<Bsim1Instance, Bsim1Model>(B1params,
    { "BSIM1", "Velstrand Short Channel IGFET Model", B1setParam, B1setModelParam, B1load, B1prepare, BSIM3unprepare,
        B1temp, B1trunc, B1loadAc, MUTfreeAll, B1initialCond, B1ask, B1modelAsk, B1loadPz, B2convCheck, {},
        B1distortion, B1noiseEval });
