// The level-6 MOSFET's descriptor.
#include "devices/mos/mos6/mos6_defs.h"

#include "devices/common/dev_free.h"
#include "devices/mos/common/mos_trunc.h"

namespace {

const int MOS6terminalCount = 4;
const char* const MOS6terminalNames[] = { "Drain", "Gate", "Source", "Bulk" };
const int MOS6instanceSize = sizeof(Mos6Instance);
const int MOS6modelSize = sizeof(Mos6Model);

} // namespace

// The instances hold nothing of their own to free.
ErrorCode MOS6freeAll(ModelHeader** head)
{
    return MUTfreeAll(head);
}

DeviceDescriptor MOS6descriptor = {
    .deviceName = "Mos6",
    .deviceDescription = "Level 6 MOSfet model with Meyer capacitance model",
    .terminalCount = &MOS6terminalCount,
    .terminalNameCount = &MOS6terminalCount,
    .terminalNames = MOS6terminalNames,
    .instanceParamCount = &MOS6instanceParamCount,
    .instanceParams = MOS6instanceParams.data(),
    .modelParamCount = &MOS6modelParamCount,
    .modelParams = MOS6modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = MOS6setParam,
    .setModelParam = MOS6setModelParam,
    .load = MOS6load,
    .prepare = MOS6prepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = MOS6prepare,
    .temp = MOS6temp,
    .trunc = MOS2trunc,
    .branchLookup = nullptr,
    .loadAc = MOS6loadAc,
    .stepAccepted = nullptr,
    .freeAll = MOS6freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = MOS6initialCond,
    .ask = MOS6ask,
    .modelAsk = MOS6modelAsk,
    .loadPz = MOS6loadPz,
    .convCheck = MOS6convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = MOS6distortion,
    .noiseEval = MOS6noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &MOS6instanceSize,
    .modelSize = &MOS6modelSize,
};
