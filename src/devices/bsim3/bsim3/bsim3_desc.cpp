// The BSIM3 descriptor.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "circuit/util/memory.h"
#include "devices/bsim3/common/b3_family.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

namespace {

const int BSIM3terminalCount = 5;
const char* const BSIM3terminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Charge" };
const int BSIM3instanceSize = sizeof(BSIM3instance);
const int BSIM3modelSize = sizeof(BSIM3model);

// The size records of every model and the one instance array (shared by
// all models), then the instances and models.
ErrorCode BSIM3freeAll(ModelHeader** head)
{
    BSIM3instance** array = nullptr;
    DEVvisitModels<BSIM3model>(*head, [&array](BSIM3model* model) {
        DEVsizeRecordRelease(&model->sizeParamList);
        mem_release(model->versionText);
        model->versionText = nullptr;
        if (!array)
            array = model->instanceArray;
        model->instanceArray = nullptr;
        model->instanceCount = 0;
    });
    mem_release(array);
    return MUTfreeAll(head);
}

} // namespace

DeviceDescriptor BSIM3descriptor = {
    .deviceName = "BSIM3",
    .deviceDescription = "Velstrand Short Channel IGFET Model Version-3",
    .terminalCount = &BSIM3terminalCount,
    .terminalNameCount = &BSIM3terminalCount,
    .terminalNames = BSIM3terminalNames,
    .instanceParamCount = &BSIM3instanceParamCount,
    .instanceParams = BSIM3instanceParams.data(),
    .modelParamCount = &BSIM3modelParamCount,
    .modelParams = BSIM3modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = BSIM3setParam,
    .setModelParam = BSIM3setModelParam,
    .load = BSIM3load,
    .prepare = BSIM3prepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = BSIM3prepare,
    .temp = BSIM3temp,
    .trunc = BSIM3v0trunc,
    .branchLookup = nullptr,
    .loadAc = BSIM3loadAc,
    .stepAccepted = nullptr,
    .freeAll = BSIM3freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = BSIM3initialCond,
    .ask = BSIM3ask,
    .modelAsk = BSIM3modelAsk,
    .loadPz = BSIM3loadPz,
    .convCheck = BSIM3convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = BSIM3noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &BSIM3instanceSize,
    .modelSize = &BSIM3modelSize,
};
