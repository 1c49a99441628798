// The BSIM4 descriptor.
#include "devices/bsim4/bsim4/bsim4_defs.h"

#include "circuit/util/memory.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"


namespace {

const int BSIM4terminalCount = 5;
const char* const BSIM4terminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Charge" };
const int BSIM4instanceSize = sizeof(BSIM4instance);
const int BSIM4modelSize = sizeof(BSIM4model);

// The size records and the version text of every model and the one
// instance array (shared by all models), then the instances and models.
ErrorCode BSIM4freeAll(ModelHeader** head)
{
    BSIM4instance** array = nullptr;
    DEVvisitModels<BSIM4model>(*head, [&array](BSIM4model* model) {
        DEVsizeRecordRelease(&model->sizeParamsList);
        mem_release(model->versionText);
        model->versionText = nullptr;
        if (!array)
            array = BSIM4instances(model);
        model->instanceArray = nullptr;
        model->instanceCount = 0;
    });
    mem_release(array);
    return MUTfreeAll(head);
}

} // namespace

DeviceDescriptor BSIM4descriptor = {
    .deviceName = "BSIM4",
    .deviceDescription = "Velstrand Short Channel IGFET Model-4",
    .terminalCount = &BSIM4terminalCount,
    .terminalNameCount = &BSIM4terminalCount,
    .terminalNames = BSIM4terminalNames,
    .instanceParamCount = &BSIM4instanceParamCount,
    .instanceParams = BSIM4instanceParams.data(),
    .modelParamCount = &BSIM4modelParamCount,
    .modelParams = BSIM4modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = BSIM4setParam,
    .setModelParam = BSIM4setModelParam,
    .load = BSIM4load,
    .prepare = BSIM4prepare,
    .unprepare = BSIM4unprepare, // BSIM4v5unprepare, the family's
    .pzPrepare = BSIM4prepare,
    .temp = BSIM4temp,
    .trunc = BSIM4trunc, // BSIM4v6trunc, the family's
    .branchLookup = nullptr,
    .loadAc = BSIM4loadAc,
    .stepAccepted = nullptr,
    .freeAll = BSIM4freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = BSIM4initialCond,
    .ask = BSIM4ask,
    .modelAsk = BSIM4modelAsk,
    .loadPz = BSIM4loadPz,
    .convCheck = BSIM4convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = BSIM4noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &BSIM4instanceSize,
    .modelSize = &BSIM4modelSize,
};
