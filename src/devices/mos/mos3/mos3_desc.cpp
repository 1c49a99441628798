// The level-3 MOSFET's descriptor; its operations, which the level-9 one
// shares, are in the family's common/ (mos3_defs.h).
#include "devices/mos/common/mos3_defs.h"

#include "devices/mos/common/mos_trunc.h"

namespace {

const int MOS3terminalCount = 4;
const char* const MOS3terminalNames[] = { "Drain", "Gate", "Source", "Bulk" };
const int MOS3instanceSize = sizeof(Mos3Instance);
const int MOS3modelSize = sizeof(Mos3Model);

} // namespace

DeviceDescriptor MOS3descriptor = {
    .deviceName = "Mos3",
    .deviceDescription = "Level 3 MOSfet model with Meyer capacitance model",
    .terminalCount = &MOS3terminalCount,
    .terminalNameCount = &MOS3terminalCount,
    .terminalNames = MOS3terminalNames,
    .instanceParamCount = &MOS3instanceParamCount,
    .instanceParams = MOS3instanceParams.data(),
    .modelParamCount = &MOS3modelParamCount,
    .modelParams = MOS3modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = MOS3setParam,
    .setModelParam = MOS9setModelParam,
    .load = MOS3load,
    .prepare = MOS9prepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = MOS9prepare,
    .temp = MOS3temp,
    .trunc = MOS2trunc,
    .branchLookup = nullptr,
    .loadAc = MOS9loadAc,
    .stepAccepted = nullptr,
    .freeAll = MOS3freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = MOS3initialCond,
    .ask = MOS3ask,
    .modelAsk = MOS3modelAsk,
    .loadPz = MOS9loadPz,
    .convCheck = MOS3convCheck,
    .sensPrepare = MOS3sensPrepare,
    .loadSens = MOS3loadSens,
    .updateSens = MOS3updateSens,
    .loadSensAc = MOS3loadSensAc,
    .printSens = MOS3printSens,
    .truncSens = nullptr,
    .distortion = MOS9distortion,
    .noiseEval = MOS3noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &MOS3instanceSize,
    .modelSize = &MOS3modelSize,
};
