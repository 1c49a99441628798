// The coupled lines' descriptor.
#include "devices/elementary/cpl/cpl_defs.h"

namespace {

const int CPLterminalCount = 2;
const char* const CPLterminalNames[] = { "P+", "P-" };
const int CPLinstanceSize = sizeof(CplInstance);
const int CPLmodelSize = sizeof(CplModel);

} // namespace

DeviceDescriptor CPLdescriptor = {
    .deviceName = "CplLines",
    .deviceDescription = "Simple Coupled Multiconductor Lines",
    .terminalCount = &CPLterminalCount,
    .terminalNameCount = &CPLterminalCount,
    .terminalNames = CPLterminalNames,
    .instanceParamCount = &CPLinstanceParamCount,
    .instanceParams = CPLinstanceParams.data(),
    .modelParamCount = &CPLmodelParamCount,
    .modelParams = CPLmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 0,
    .setParam = CPLsetParam,
    .setModelParam = CPLsetModelParam,
    .load = CPLload,
    .prepare = CPLprepare,
    .unprepare = CPLunprepare,
    .pzPrepare = nullptr,
    .temp = nullptr,
    .trunc = nullptr,
    .branchLookup = nullptr,
    // Small-signal analyses are refused: the lines have no small-signal
    // model, and without one their branch rows would be left empty.
    .loadAc = CPLloadAc,
    .stepAccepted = nullptr,
    .freeAll = CPLfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = CPLask,
    .modelAsk = CPLmodelAsk,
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
    .instanceSize = &CPLinstanceSize,
    .modelSize = &CPLmodelSize,
};
