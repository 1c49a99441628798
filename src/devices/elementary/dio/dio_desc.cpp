// The diode's descriptor.
#include "devices/elementary/dio/dio_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int DIOterminalCount = 2;
const char* const DIOterminalNames[] = { "D+", "D-" };
const int DIOinstanceSize = sizeof(DiodeInstance);
const int DIOmodelSize = sizeof(DiodeModel);

} // namespace

DeviceDescriptor DIOdescriptor = {
    .deviceName = "Diode",
    .deviceDescription = "Junction Diode model",
    .terminalCount = &DIOterminalCount,
    .terminalNameCount = &DIOterminalCount,
    .terminalNames = DIOterminalNames,
    .instanceParamCount = &DIOinstanceParamCount,
    .instanceParams = DIOinstanceParams.data(),
    .modelParamCount = &DIOmodelParamCount,
    .modelParams = DIOmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = DIOsetParam,
    .setModelParam = DIOsetModelParam,
    .load = DIOload,
    .prepare = DIOprepare,
    .unprepare = DIOunprepare,
    .pzPrepare = DIOprepare,
    .temp = DIOtemp,
    .trunc = DIOtrunc,
    .branchLookup = nullptr,
    .loadAc = DIOloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = DIOinitialCond,
    .ask = DIOask,
    .modelAsk = DIOmodelAsk,
    .loadPz = DIOloadPz,
    .convCheck = DIOconvCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DIOdistortion,
    .noiseEval = DIOnoiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &DIOinstanceSize,
    .modelSize = &DIOmodelSize,
};
