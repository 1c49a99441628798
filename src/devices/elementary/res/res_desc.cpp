// The resistor's descriptor.
#include "devices/elementary/res/res_defs.h"

#include "devices/elementary/res/res_noise.h"

namespace {

const int RESterminalCount = 2;
const char* const RESterminalNames[] = { "R+", "R-" };
const int RESinstanceSize = sizeof(ResistorInstance);
const int RESmodelSize = sizeof(ResistorModel);

} // namespace

DeviceDescriptor RESdescriptor = {
    .deviceName = "Resistor",
    .deviceDescription = "Simple linear resistor",
    .terminalCount = &RESterminalCount,
    .terminalNameCount = &RESterminalCount,
    .terminalNames = RESterminalNames,
    .instanceParamCount = &RESinstanceParamCount,
    .instanceParams = RESinstanceParams.data(),
    .modelParamCount = &RESmodelParamCount,
    .modelParams = RESmodelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = 0,
    .setParam = RESsetParam,
    .setModelParam = RESsetModelParam,
    .load = RESload,
    .prepare = RESprepare,
    .unprepare = nullptr,
    .pzPrepare = RESprepare,
    .temp = REStemp,
    .trunc = nullptr,
    .branchLookup = nullptr,
    .loadAc = RESloadAc,
    .stepAccepted = nullptr,
    .freeAll = RESfreeAll,
    .removeModel = RESremoveModel,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = RESask,
    .modelAsk = RESmodelAsk,
    .loadPz = RESloadPz,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = RESnoiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &RESinstanceSize,
    .modelSize = &RESmodelSize,
};
