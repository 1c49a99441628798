// The level-1 MOSFET's descriptor.
#include "devices/mos/mos1/mos1_defs.h"

#include "devices/common/dev_free.h"
#include "devices/mos/common/mos_trunc.h"

namespace {

const int MOS1terminalCount = 4;
const char* const MOS1terminalNames[] = { "Drain", "Gate", "Source", "Bulk" };
const int MOS1instanceSize = sizeof(Mos1Instance);
const int MOS1modelSize = sizeof(Mos1Model);

// Frees the instances of every model, then the model.
ErrorCode MOS1freeAll(ModelHeader** head)
{
    return MUTfreeAll(head);
}

} // namespace

DeviceDescriptor MOS1descriptor = {
    .deviceName = "Mos1",
    .deviceDescription = "Level 1 MOSfet model with Meyer capacitance model",
    .terminalCount = &MOS1terminalCount,
    .terminalNameCount = &MOS1terminalCount,
    .terminalNames = MOS1terminalNames,
    .instanceParamCount = &MOS1instanceParamCount,
    .instanceParams = MOS1instanceParams.data(),
    .modelParamCount = &MOS1modelParamCount,
    .modelParams = MOS1modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = MOS1setParam,
    .setModelParam = MOS1setModelParam,
    .load = MOS1load,
    .prepare = MOS1prepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = MOS1prepare,
    .temp = MOS1temp,
    .trunc = MOS2trunc,
    .branchLookup = nullptr,
    .loadAc = MOS1loadAc,
    .stepAccepted = nullptr,
    .freeAll = MOS1freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = MOS1initialCond,
    .ask = MOS1ask,
    .modelAsk = MOS1modelAsk,
    .loadPz = MOS1loadPz,
    .convCheck = MOS1convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = MOS1distortion,
    .noiseEval = MOS1noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &MOS1instanceSize,
    .modelSize = &MOS1modelSize,
};
