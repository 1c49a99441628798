// The voltage source's descriptor and the release of its records.
#include "devices/elementary/vsrc/vsrc.h"

#include "circuit/util/memory.h"
#include "devices/elementary/common/trnoise.h"

ErrorCode VSRCfreeAll(ModelHeader** head)
{
    ModelHeader* model = *head;
    while (model) {
        ModelHeader* nextModel = model->nextModel;
        InstanceHeader* instance = model->instances;
        while (instance) {
            InstanceHeader* next = instance->nextInstance;
            auto* here = reinterpret_cast<VsrcInstance*>(instance);
            mem_release(here->coeffs);
            trnoiseFreeState(here->trnoiseState);
            trrandomFreeState(here->trrandomState);
            mem_release(instance);
            instance = next;
        }
        mem_release(model);
        model = nextModel;
    }
    *head = nullptr;
    return ERR_OK;
}

namespace {

const int terminalCount = 2;
const char* const terminalNames[] = { "V+", "V-" };
const int paramCount = VSRC_PARAM_COUNT;
const int instanceSize = sizeof(VsrcInstance);
const int modelSize = sizeof(ModelHeader);

} // namespace

DeviceDescriptor VSRCdescriptor = {
    .deviceName = "Vsource",
    .deviceDescription = "Independent voltage source",
    .terminalCount = &terminalCount,
    .terminalNameCount = &terminalCount,
    .terminalNames = terminalNames,
    .instanceParamCount = &paramCount,
    .instanceParams = VSRCparams.data(),
    .modelParamCount = nullptr,
    .modelParams = nullptr,
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = VSRCsetParam,
    .setModelParam = nullptr,
    .load = VSRCload,
    .prepare = VSRCprepare,
    .unprepare = ELTunprepareBranches,
    .pzPrepare = VSRCpzPrepare,
    .temp = VSRCtemp,
    .trunc = nullptr,
    .branchLookup = ELTbranchLookup,
    .loadAc = VSRCloadAc,
    .stepAccepted = VSRCstepAccepted,
    .freeAll = VSRCfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = VSRCask,
    .modelAsk = nullptr,
    .loadPz = VSRCloadPz,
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
    .instanceSize = &instanceSize,
    .modelSize = &modelSize,
};
