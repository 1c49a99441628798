// The VBIC transistor's descriptor: 16 operations, no distortion or
// sensitivity; its model list is freed by the kit's MUTfreeAll.
#include "devices/bipolar/vbic/vbic_defs.h"

#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"

namespace {

const int VBICterminalCount = 4;
const char* const VBICterminalNames[] = { "collector", "base", "emitter", "substrate" };
const int VBICinstanceSize = sizeof(VbicInstance);
const int VBICmodelSize = sizeof(VbicModel);

} // namespace

DeviceDescriptor VBICdescriptor = {
    .deviceName = "VBIC",
    .deviceDescription = "Vertical Bipolar Inter-Company Model",
    .terminalCount = &VBICterminalCount,
    .terminalNameCount = &VBICterminalCount,
    .terminalNames = VBICterminalNames,
    .instanceParamCount = &VBICinstanceParamCount,
    .instanceParams = VBICinstanceParams.data(),
    .modelParamCount = &VBICmodelParamCount,
    .modelParams = VBICmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = VBICsetParam,
    .setModelParam = VBICsetModelParam,
    .load = VBICload,
    .prepare = VBICprepare,
    .unprepare = VBICunprepare,
    .pzPrepare = VBICprepare,
    .temp = VBICtemp,
    .trunc = VBICtrunc,
    .branchLookup = nullptr,
    .loadAc = VBICloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = VBICinitialCond,
    .ask = VBICask,
    .modelAsk = VBICmodelAsk,
    .loadPz = VBICloadPz,
    .convCheck = VBICconvCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = VBICnoiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &VBICinstanceSize,
    .modelSize = &VBICmodelSize,
};
