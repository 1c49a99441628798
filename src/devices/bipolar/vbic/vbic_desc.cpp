// The VBIC transistor's descriptor: 16 operations, no distortion or
// sensitivity; its model list is freed by the kit's MUTfreeAll.
#include "devices/bipolar/vbic/vbic_defs.h"

#include "devices/bipolar/common/bip_terminals.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor VBICdescriptor = DEVkindDescriptor(
    { "VBIC", "Vertical Bipolar Inter-Company Model", &DEVcount<4>, &VBICinstanceParamCount, &VBICmodelParamCount,
        &DEVsizeOf<VbicInstance>, &DEVsizeOf<VbicModel>, BIPbjtTerminalNames, VBICinstanceParams.data(),
        VBICmodelParams.data(), VBICsetParam, VBICsetModelParam, VBICprepare, VBICprepare, VBICload, VBICunprepare,
        VBICtemp, VBICloadAc, VBICinitialCond, VBICconvCheck, VBICtrunc, nullptr, nullptr, MUTfreeAll, nullptr,
        DEV_VISIT_DEFAULT, VBICask, VBICmodelAsk, VBICloadPz, DEVnoDistortionTerms, VBICnoiseEval });
