// The lossy line's descriptor.
#include "devices/elementary/ltra/ltra_defs.h"

namespace {

const int LTRAterminalCount = 4;
const char* const LTRAterminalNames[] = { "P1+", "P1-", "P2+", "P2-" };
const int LTRAinstanceSize = sizeof(LtraInstance);
const int LTRAmodelSize = sizeof(LtraModel);

} // namespace

DeviceDescriptor LTRAdescriptor = {
    .deviceName = "LTRA",
    .deviceDescription = "Lossy transmission line",
    .terminalCount = &LTRAterminalCount,
    .terminalNameCount = &LTRAterminalCount,
    .terminalNames = LTRAterminalNames,
    .instanceParamCount = &LTRAinstanceParamCount,
    .instanceParams = LTRAinstanceParams.data(),
    .modelParamCount = &LTRAmodelParamCount,
    .modelParams = LTRAmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 0,
    .setParam = LTRAsetParam,
    .setModelParam = LTRAsetModelParam,
    .load = LTRAload,
    .prepare = LTRAprepare,
    .unprepare = LTRAunprepare,
    .pzPrepare = LTRAprepare,
    .temp = LTRAtemp,
    .trunc = LTRAtrunc,
    .branchLookup = nullptr,
    .loadAc = LTRAloadAc,
    .stepAccepted = LTRAstepAccepted,
    .freeAll = LTRAfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = LTRAask,
    .modelAsk = LTRAmodelAsk,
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
    .instanceSize = &LTRAinstanceSize,
    .modelSize = &LTRAmodelSize,
};
