// The SOI3 descriptor.
#include "devices/soi/soi3/soi3_defs.h"

#include "devices/common/dev_charge_trunc.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

namespace {

const int SOI3terminalCount = 6;
const char* const SOI3terminalNames[] = { "Drain", "Front Gate", "Source", "Back Gate", "Bulk", "Thermal" };
const int SOI3instanceSize = sizeof(SOI3instance);
const int SOI3modelSize = sizeof(SOI3model);

} // namespace

// The front-gate, drain and source charges lower the step.
ErrorCode SOI3trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    static constexpr int slots[3] = { SOI3_STATE_QGF, SOI3_STATE_QD, SOI3_STATE_QS };
    return DEVtruncateCharges(head, circuit, timeStep, slots, 3);
}

DeviceDescriptor SOI3descriptor = {
    .deviceName = "SOI3",
    .deviceDescription = "Basic Thick Film SOI3 model v2.7",
    .terminalCount = &SOI3terminalCount,
    .terminalNameCount = &SOI3terminalCount,
    .terminalNames = SOI3terminalNames,
    .instanceParamCount = &SOI3instanceParamCount,
    .instanceParams = SOI3instanceParams,
    .modelParamCount = &SOI3modelParamCount,
    .modelParams = SOI3modelParams,
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = SOI3setParam,
    .setModelParam = SOI3setModelParam,
    .load = SOI3load,
    .prepare = SOI3prepare,
    .unprepare = SOI3unprepare,
    .pzPrepare = SOI3prepare,
    .temp = SOI3temp,
    .trunc = SOI3trunc,
    .branchLookup = nullptr,
    .loadAc = SOI3loadAc,
    .stepAccepted = nullptr,
    .freeAll = MUTfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = SOI3initialCond,
    .ask = SOI3ask,
    .modelAsk = SOI3modelAsk,
    .loadPz = nullptr,
    .convCheck = SOI3convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = SOI3noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &SOI3instanceSize,
    .modelSize = &SOI3modelSize,
};
