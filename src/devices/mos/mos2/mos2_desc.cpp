// The level-2 MOSFET's descriptor.
#include "devices/mos/mos2/mos2_defs.h"

#include "devices/common/dev_free.h"
#include "devices/mos/common/mos_trunc.h"
#include "devices/common/dev_visit.h"

#include <cstdlib>

namespace {

const int MOS2terminalCount = 4;
const char* const MOS2terminalNames[] = { "Drain", "Gate", "Source", "Bulk" };
const int MOS2instanceSize = sizeof(Mos2Instance);
const int MOS2modelSize = sizeof(Mos2Model);

} // namespace

// Frees the instances of every model with their sensitivity work arrays,
// then the model.
ErrorCode MOS2freeAll(ModelHeader** head)
{
    DEVvisitAll<Mos2Model, Mos2Instance>(*head, [](Mos2Model*, Mos2Instance* here) {
        std::free(here->sensValues);
        here->sensValues = nullptr;
    });
    return MUTfreeAll(head);
}

DeviceDescriptor MOS2descriptor = {
    .deviceName = "Mos2",
    .deviceDescription = "Level 1 MOSfet model with Meyer capacitance model",
    .terminalCount = &MOS2terminalCount,
    .terminalNameCount = &MOS2terminalCount,
    .terminalNames = MOS2terminalNames,
    .instanceParamCount = &MOS2instanceParamCount,
    .instanceParams = MOS2instanceParams.data(),
    .modelParamCount = &MOS2modelParamCount,
    .modelParams = MOS2modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = MOS2setParam,
    .setModelParam = MOS2setModelParam,
    .load = MOS2load,
    .prepare = MOS2prepare,
    .unprepare = MOS2unprepare,
    .pzPrepare = MOS2prepare,
    .temp = MOS2temp,
    .trunc = MOS2trunc,
    .branchLookup = nullptr,
    .loadAc = MOS2loadAc,
    .stepAccepted = nullptr,
    .freeAll = MOS2freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = MOS2initialCond,
    .ask = MOS2ask,
    .modelAsk = MOS2modelAsk,
    .loadPz = MOS2loadPz,
    .convCheck = MOS2convCheck,
    .sensPrepare = MOS2sensPrepare,
    .loadSens = MOS2loadSens,
    .updateSens = MOS2updateSens,
    .loadSensAc = MOS2loadSensAc,
    .printSens = MOS2printSens,
    .truncSens = nullptr,
    .distortion = MOS2distortion,
    .noiseEval = MOS2noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &MOS2instanceSize,
    .modelSize = &MOS2modelSize,
};
