// BSIM2's descriptor.
#include "devices/mos/bsim2/bsim2_defs.h"

#include "devices/common/dev_absent.h"
#include "devices/common/dev_charge_trunc.h"
#include "devices/mos/common/bsim_conv.h"
#include "devices/mos/common/mos_descriptor.h"

// Slots in the order of the descriptor (MosKindSlots, mos_descriptor.h); BSIM2 has no
// distortion terms.
constinit DeviceDescriptor BSIM2descriptor = MOSdescriptor<Bsim2Instance, Bsim2Model>(B2params,
    { "BSIM2", "Velstrand Short Channel IGFET Model", B2setParam, B2setModelParam, B2load, B2prepare, BSIM3unprepare,
        B2temp, B1trunc, B2loadAc, B2freeAll, B2initialCond, B2ask, B2modelAsk, B2loadPz, B2convCheck, {},
        DEVnoDistortionTerms, B2noiseEval });
