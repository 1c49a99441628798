// The uniform RC line's descriptor.
#include "devices/elementary/urc/urc_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int URCterminalCount = 3;
const char* const URCterminalNames[] = { "P1", "P2", "Ref" };
const int URCinstanceSize = sizeof(UrcInstance);
const int URCmodelSize = sizeof(UrcModel);

} // namespace

DeviceDescriptor URCdescriptor = {
    .deviceName = "URC",
    .deviceDescription = "Uniform R.C. line",
    .terminalCount = &URCterminalCount,
    .terminalNameCount = &URCterminalCount,
    .terminalNames = URCterminalNames,
    .instanceParamCount = &URCinstanceParamCount,
    .instanceParams = URCinstanceParams.data(),
    .modelParamCount = &URCmodelParamCount,
    .modelParams = URCmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 0,
    .setParam = URCsetParam,
    .setModelParam = URCsetModelParam,
    .load = nullptr,
    .prepare = URCprepare,
    .unprepare = URCunprepare,
    .pzPrepare = URCpzPrepare,
    .temp = nullptr,
    .trunc = nullptr,
    .branchLookup = nullptr,
    .loadAc = nullptr,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = URCask,
    .modelAsk = URCmodelAsk,
    .loadPz = nullptr,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = nullptr,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &URCinstanceSize,
    .modelSize = &URCmodelSize,
};
