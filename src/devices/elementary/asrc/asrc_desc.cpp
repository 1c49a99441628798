// The arbitrary source's descriptor and the release of its records.
#include "devices/elementary/asrc/asrc.h"

#include "circuit/parse_tree.h"
#include "circuit/util/memory.h"

ErrorCode ASRCfreeAll(ModelHeader** head)
{
    ModelHeader* model = *head;
    while (model) {
        ModelHeader* nextModel = model->nextModel;
        InstanceHeader* instance = model->instances;
        while (instance) {
            InstanceHeader* next = instance->nextInstance;
            auto* here = reinterpret_cast<AsrcInstance*>(instance);
            mem_release(here->smallSignalValues);
            mem_release(here->elements);
            mem_release(here->equations);
            pt_free_tree(here->tree);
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
const char* const terminalNames[] = { "src+", "src-" };
const int instanceSize = sizeof(AsrcInstance);
const int modelSize = sizeof(ModelHeader);

} // namespace

DeviceDescriptor ASRCdescriptor = {
    .deviceName = "ASRC",
    .deviceDescription = "Arbitrary Source ",
    .terminalCount = &terminalCount,
    .terminalNameCount = &terminalCount,
    .terminalNames = terminalNames,
    .instanceParamCount = &ASRCparamCount,
    .instanceParams = ASRCparams.data(),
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
    .setParam = ASRCsetParam,
    .setModelParam = nullptr,
    .load = ASRCload,
    .prepare = ASRCprepare,
    .unprepare = ELTunprepareBranches,
    .pzPrepare = ASRCprepare,
    .temp = nullptr,
    .trunc = nullptr,
    .branchLookup = ASRCvoltageBranchLookup,
    .loadAc = ASRCloadAc,
    .stepAccepted = nullptr,
    .freeAll = ASRCfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = nullptr,
    .ask = ASRCask,
    .modelAsk = nullptr,
    .loadPz = ASRCloadPz,
    .convCheck = ASRCconvCheck,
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
