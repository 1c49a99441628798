// The VBIC transistor's descriptor: 16 operations, no distortion or
// sensitivity; its model list is freed by the kit's MUTfreeAll.
#include "devices/bipolar/vbic/vbic_defs.h"

#include "devices/bipolar/common/bip_descriptor.h"
#include "devices/common/dev_absent.h"

// Slots in the order of BipKindSlots (bip_descriptor.h).
constinit DeviceDescriptor VBICdescriptor = BIPdescriptor({ "VBIC", "Vertical Bipolar Inter-Company Model",
    &BIPbjtTerminalCount, BIPbjtTerminalNames, &VBICinstanceParamCount, &VBICmodelParamCount, VBICinstanceParams.data(),
    VBICmodelParams.data(), VBICsetParam, VBICsetModelParam, VBICprepare, VBICload, VBICunprepare, VBICtemp, VBICtrunc,
    VBICloadAc, VBICinitialCond, VBICask, VBICmodelAsk, VBICloadPz, VBICconvCheck, DEVnoDistortionTerms, VBICnoiseEval,
    &BIPsizeOf<VbicInstance>, &BIPsizeOf<VbicModel> });
