// The BSIM4v6 descriptor.
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"
#include "devices/bsim4/bsim4v6/bsim4v6_smallsignal.h"

#include "circuit/util/memory.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

namespace {

const int BSIM4v6terminalCount = 5;
const char* const BSIM4v6terminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Charge" };
const int BSIM4v6instanceSize = sizeof(BSIM4v6instance);
const int BSIM4v6modelSize = sizeof(BSIM4v6model);

// The size records and the version text of every model and the one
// instance array (shared by all models), then the instances and models.
ErrorCode BSIM4v6freeAll(ModelHeader** head)
{
    BSIM4v6instance** array = nullptr;
    DEVvisitModels<BSIM4v6model>(*head, [&array](BSIM4v6model* model) {
        DEVsizeRecordRelease(&model->sizeParamsList);
        mem_release(model->versionText);
        model->versionText = nullptr;
        if (!array)
            array = BSIM4v6instances(model);
        model->instanceArray = nullptr;
        model->instanceCount = 0;
    });
    mem_release(array);
    return MUTfreeAll(head);
}

} // namespace

DeviceDescriptor BSIM4v6descriptor = {
    .deviceName = "BSIM4v6",
    .deviceDescription = "Velstrand Short Channel IGFET Model-4",
    .terminalCount = &BSIM4v6terminalCount,
    .terminalNameCount = &BSIM4v6terminalCount,
    .terminalNames = BSIM4v6terminalNames,
    .instanceParamCount = &BSIM4v6instanceParamCount,
    .instanceParams = BSIM4v6instanceParams.data(),
    .modelParamCount = &BSIM4v6modelParamCount,
    .modelParams = BSIM4v6modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = BSIM4v6setParam,
    .setModelParam = BSIM4v6setModelParam,
    .load = BSIM4v6load,
    .prepare = BSIM4v6prepare,
    .unprepare = BSIM4v6unprepare,
    .pzPrepare = BSIM4v6prepare,
    .temp = BSIM4v6temp,
    .trunc = BSIM4v6trunc,
    .branchLookup = nullptr,
    .loadAc = BSIM4v6loadAc,
    .stepAccepted = nullptr,
    .freeAll = BSIM4v6freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = BSIM4v6initialCond,
    .ask = BSIM4v6ask,
    .modelAsk = BSIM4v6modelAsk,
    .loadPz = BSIM4v6loadPz,
    .convCheck = BSIM4v6convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = BSIM4v6noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &BSIM4v6instanceSize,
    .modelSize = &BSIM4v6modelSize,
};
