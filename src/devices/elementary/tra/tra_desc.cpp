// The lossless line's descriptor.
#include "devices/elementary/tra/tra_defs.h"

namespace {

const int TRANLINEterminalCount = 4;
const char* const TRANLINEterminalNames[] = { "P1+", "P1-", "P2+", "P2-" };
const int TRANLINEinstanceSize = sizeof(TranlineInstance);
const int TRANLINEmodelSize = sizeof(ModelHeader);  // no model parameters
const int TRANLINEmodelParamCount = 0;

} // namespace

DeviceDescriptor TRANLINEdescriptor = {
    .deviceName = "Tranline",
    .deviceDescription = "Lossless transmission line",
    .terminalCount = &TRANLINEterminalCount,
    .terminalNameCount = &TRANLINEterminalCount,
    .terminalNames = TRANLINEterminalNames,
    .instanceParamCount = &TRANLINEinstanceParamCount,
    .instanceParams = TRANLINEinstanceParams.data(),
    .modelParamCount = &TRANLINEmodelParamCount,
    .modelParams = nullptr,
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 0,
    .setParam = TRANLINEsetParam,
    .setModelParam = nullptr,
    .load = TRANLINEload,
    .prepare = TRANLINEprepare,
    .unprepare = TRANLINEunprepare,
    .pzPrepare = TRANLINEprepare,
    .temp = TRANLINEtemp,
    .trunc = TRANLINEtrunc,
    .branchLookup = nullptr,
    .loadAc = TRANLINEloadAc,
    .stepAccepted = TRANLINEstepAccepted,
    .freeAll = TRANLINEfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = TRANLINEask,
    .modelAsk = nullptr,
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
    .instanceSize = &TRANLINEinstanceSize,
    .modelSize = &TRANLINEmodelSize,
};
