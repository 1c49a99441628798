// The capacitor's descriptor.
#include "devices/elementary/cap/cap_defs.h"


namespace {

const int CAPterminalCount = 2;
const char* const CAPterminalNames[] = { "C+", "C-" };
const int CAPinstanceSize = sizeof(CapacitorInstance);
const int CAPmodelSize = sizeof(CapacitorModel);

} // namespace

DeviceDescriptor CAPdescriptor = {
    .deviceName = "Capacitor",
    .deviceDescription = "Fixed capacitor",
    .terminalCount = &CAPterminalCount,
    .terminalNameCount = &CAPterminalCount,
    .terminalNames = CAPterminalNames,
    .instanceParamCount = &CAPinstanceParamCount,
    .instanceParams = CAPinstanceParams.data(),
    .modelParamCount = &CAPmodelParamCount,
    .modelParams = CAPmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 0,
    .setParam = CAPsetParam,
    .setModelParam = CAPsetModelParam,
    .load = CAPload,
    .prepare = CAPprepare,
    .unprepare = nullptr,
    .pzPrepare = CAPprepare,
    .temp = CAPtemp,
    .trunc = CAPtruncRows,
    .branchLookup = nullptr,
    .loadAc = CAPloadAc,
    .stepAccepted = nullptr,
    .freeAll = DEVfreeAllWithLoadRows<CapacitorModel>,
    .removeModel = DEVremoveModelLoadRows<CapacitorModel>,
    .removeInstance = nullptr,
    .initialCond = CAPinitialCond,
    .ask = CAPask,
    .modelAsk = CAPmodelAsk,
    .loadPz = CAPloadPz,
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
    .instanceSize = &CAPinstanceSize,
    .modelSize = &CAPmodelSize,
};
