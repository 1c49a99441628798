// The current-controlled current source's descriptor.
#include "devices/elementary/cccs/cccs_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int CCCSterminalCount = 2;
const char* const CCCSterminalNames[] = { "F+", "F-" };
const int CCCSinstanceSize = sizeof(CccsInstance);
const int CCCSmodelSize = sizeof(ModelHeader);

} // namespace

DeviceDescriptor CCCSdescriptor = {
    .deviceName = "CCCS",
    .deviceDescription = "Current controlled current source",
    .terminalCount = &CCCSterminalCount,
    .terminalNameCount = &CCCSterminalCount,
    .terminalNames = CCCSterminalNames,
    .instanceParamCount = &CCCSparamCount,
    .instanceParams = CCCSparams.data(),
    .modelParamCount = nullptr,
    .modelParams = nullptr,
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = CCCSsetParam,
    .setModelParam = nullptr,
    .load = CCCSload,
    .prepare = CCCSprepare,
    .unprepare = nullptr,
    .pzPrepare = CCCSprepare,
    .temp = nullptr,
    .trunc = nullptr,
    .branchLookup = nullptr,
    .loadAc = CCCSload,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = CCCSask,
    .modelAsk = nullptr,
    .loadPz = CCCSload,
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
    .instanceSize = &CCCSinstanceSize,
    .modelSize = &CCCSmodelSize,
};
