// The level-9 MOSFET's descriptor and the operations where it differs
// from the level-3 one: each runs the level-3 code for the level-9 kind.
#include "devices/mos/mos9/mos9_defs.h"

#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_trunc.h"

namespace {

const int MOS9terminalCount = 4;
const char* const MOS9terminalNames[] = { "Drain", "Gate", "Source", "Bulk" };
const int MOS9instanceSize = sizeof(Mos3Instance);
const int MOS9modelSize = sizeof(Mos3Model);

} // namespace

ErrorCode MOS9temp(ModelHeader* head, CircuitRecord* circuit)
{
    return MOS3tempAs(Mos3Kind::Level9, head, circuit);
}

// The level-3 load in every step.
ErrorCode MOS9load(ModelHeader* head, CircuitRecord* circuit)
{
    return MOS3load(head, circuit);
}

ErrorCode MOS9ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select)
{
    return MOS3askAs(Mos3Kind::Level9, circuit, instance, id, value, select);
}

ErrorCode MOS9noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise)
{
    return MOS3noiseEvalAs(Mos3Kind::Level9, mode, operation, head, circuit, data, outputNoise);
}

DeviceDescriptor MOS9descriptor = {
    .deviceName = "Mos9",
    .deviceDescription = "Modified Level 3 MOSfet model",
    .terminalCount = &MOS9terminalCount,
    .terminalNameCount = &MOS9terminalCount,
    .terminalNames = MOS9terminalNames,
    .instanceParamCount = &MOS3instanceParamCount,
    .instanceParams = MOS9instanceParams.data(),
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
    .load = MOS9load,
    .prepare = MOS9prepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = MOS9prepare,
    .temp = MOS9temp,
    .trunc = MOS2trunc,
    .branchLookup = nullptr,
    .loadAc = MOS9loadAc,
    .stepAccepted = nullptr,
    .freeAll = MOS3freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = MOS3initialCond,
    .ask = MOS9ask,
    .modelAsk = MOS3modelAsk,
    .loadPz = MOS9loadPz,
    .convCheck = MOS3convCheck,
    .sensPrepare = MOS3sensPrepare,
    .loadSens = MOS3loadSens,
    .updateSens = MOS3updateSens,
    .loadSensAc = MOS3loadSensAc,
    .printSens = MOS9printSens,
    .truncSens = nullptr,
    .distortion = MOS9distortion,
    .noiseEval = MOS9noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &MOS9instanceSize,
    .modelSize = &MOS9modelSize,
};
