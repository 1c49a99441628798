// The current source's descriptor and the release of its records.
#include "devices/elementary/isrc/isrc.h"

#include "circuit/util/memory.h"
#include "devices/elementary/common/trnoise.h"

ErrorCode ISRCfreeAll(ModelHeader** head)
{
    ModelHeader* model = *head;
    while (model) {
        ModelHeader* nextModel = model->nextModel;
        InstanceHeader* instance = model->instances;
        while (instance) {
            InstanceHeader* next = instance->nextInstance;
            auto* here = reinterpret_cast<IsrcInstance*>(instance);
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
const char* const terminalNames[] = { "I+", "I-" };
const int paramCount = ISRC_PARAM_COUNT;
const int instanceSize = sizeof(IsrcInstance);
const int modelSize = sizeof(ModelHeader);

} // namespace

DeviceDescriptor ISRCdescriptor = {
    .deviceName = "Isource",
    .deviceDescription = "Independent current source",
    .terminalCount = &terminalCount,
    .terminalNameCount = &terminalCount,
    .terminalNames = terminalNames,
    .instanceParamCount = &paramCount,
    .instanceParams = ISRCparams.data(),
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
    .setParam = ISRCsetParam,
    .setModelParam = nullptr,
    .load = ISRCload,
    .prepare = ISRCprepare,
    .unprepare = ELTunprepareBranches,
    .pzPrepare = nullptr,
    .temp = ISRCtemp,
    .trunc = nullptr,
    .branchLookup = ELTbranchLookup,
    .loadAc = ISRCloadAc,
    .stepAccepted = ISRCstepAccepted,
    .freeAll = ISRCfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = ISRCask,
    .modelAsk = nullptr,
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
    .instanceSize = &instanceSize,
    .modelSize = &modelSize,
};
