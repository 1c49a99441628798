// The current-controlled switch's descriptor.
#include "devices/elementary/csw/csw_defs.h"

#include "devices/common/dev_free.h"

namespace {

const int CSWterminalCount = 2;
const char* const CSWterminalNames[] = { "W+", "W-" };
const int CSWinstanceSize = sizeof(SwitchInstance);
const int CSWmodelSize = sizeof(SwitchModel);

} // namespace

DeviceDescriptor CSWdescriptor = {
    .deviceName = "CSwitch",
    .deviceDescription = "Current controlled ideal switch",
    .terminalCount = &CSWterminalCount,
    .terminalNameCount = &CSWterminalCount,
    .terminalNames = CSWterminalNames,
    .instanceParamCount = &CSWparamCount,
    .instanceParams = CSWparams.data(),
    .modelParamCount = &CSWmodelParamCount,
    .modelParams = CSWmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 0,
    .setParam = CSWsetParam,
    .setModelParam = CSWsetModelParam,
    .load = cswload,
    .prepare = CSWprepare,
    .unprepare = nullptr,
    .pzPrepare = CSWprepare,
    .temp = nullptr,
    .trunc = CSWtrunc,
    .branchLookup = nullptr,
    .loadAc = CSWloadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = CSWask,
    .modelAsk = CSWmodelAsk,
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
    .instanceSize = &CSWinstanceSize,
    .modelSize = &CSWmodelSize,
};
