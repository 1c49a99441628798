// The simple lossy line's descriptor.
#include "devices/elementary/txl/txl_defs.h"

namespace {

const int TXLterminalCount = 2;
const char* const TXLterminalNames[] = { "Y+", "Y-" };
const int TXLinstanceSize = sizeof(TxlInstance);
const int TXLmodelSize = sizeof(TxlModel);

} // namespace

DeviceDescriptor TXLdescriptor = {
    .deviceName = "TransLine",
    .deviceDescription = "Simple Lossy Transmission Line",
    .terminalCount = &TXLterminalCount,
    .terminalNameCount = &TXLterminalCount,
    .terminalNames = TXLterminalNames,
    .instanceParamCount = &TXLinstanceParamCount,
    .instanceParams = TXLinstanceParams.data(),
    .modelParamCount = &TXLmodelParamCount,
    .modelParams = TXLmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 0,
    .setParam = TXLsetParam,
    .setModelParam = TXLsetModelParam,
    .load = TXLload,
    .prepare = TXLprepare,
    .unprepare = TXLunprepare,
    .pzPrepare = nullptr,
    .temp = nullptr,
    .trunc = nullptr,
    .branchLookup = nullptr,
    .loadAc = TXLloadAc,
    .stepAccepted = nullptr,
    .freeAll = TXLfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = TXLask,
    .modelAsk = TXLmodelAsk,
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
    .instanceSize = &TXLinstanceSize,
    .modelSize = &TXLmodelSize,
};
