// The voltage-controlled switch's descriptor.
#include "devices/elementary/sw/sw_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int SWterminalCount = 4;
const char* const SWterminalNames[] = { "S+", "S-", "SC+", "SC-" };
const int SWinstanceSize = sizeof(SwitchInstance);
const int SWmodelSize = sizeof(SwitchModel);

} // namespace

DeviceDescriptor SWdescriptor = {
    .deviceName = "Switch",
    .deviceDescription = "Ideal voltage controlled switch",
    .terminalCount = &SWterminalCount,
    .terminalNameCount = &SWterminalCount,
    .terminalNames = SWterminalNames,
    .instanceParamCount = &SWparamCount,
    .instanceParams = SWparams.data(),
    .modelParamCount = &SWmodelParamCount,
    .modelParams = SWmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 0,
    .setParam = SWsetParam,
    .setModelParam = SWsetModelParam,
    .load = swload,
    .prepare = SWprepare,
    .unprepare = nullptr,
    .pzPrepare = SWprepare,
    .temp = nullptr,
    .trunc = SWtrunc,
    .branchLookup = nullptr,
    .loadAc = CSWloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = SWask,
    .modelAsk = SWmodelAsk,
    .loadPz = CSWloadAc,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = SWnoiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &SWinstanceSize,
    .modelSize = &SWmodelSize,
};
