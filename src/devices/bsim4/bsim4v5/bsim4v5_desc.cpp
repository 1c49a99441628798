// The BSIM4v5 descriptor.
#include "devices/bsim4/bsim4v5/bsim4v5_eval.h"
#include "devices/bsim4/bsim4v5/bsim4v5_smallsignal.h"

#include "circuit/util/memory.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

namespace {

const int BSIM4v5terminalCount = 5;
const char* const BSIM4v5terminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Charge" };
const int BSIM4v5instanceSize = sizeof(BSIM4v5instance);
const int BSIM4v5modelSize = sizeof(BSIM4v5model);

// The size records and the version text of every model, then the
// instances and models.
ErrorCode BSIM4v5freeAll(ModelHeader** head)
{
    DEVvisitModels<BSIM4v5model>(*head, [](BSIM4v5model* model) {
        DEVsizeRecordRelease(&model->sizeParamsList);
        mem_release(model->versionText);
        model->versionText = nullptr;
    });
    return MUTfreeAll(head);
}

} // namespace

DeviceDescriptor BSIM4v5descriptor = {
    .deviceName = "BSIM4v5",
    .deviceDescription = "Velstrand Short Channel IGFET Model-4",
    .terminalCount = &BSIM4v5terminalCount,
    .terminalNameCount = &BSIM4v5terminalCount,
    .terminalNames = BSIM4v5terminalNames,
    .instanceParamCount = &BSIM4v5instanceParamCount,
    .instanceParams = BSIM4v5instanceParams.data(),
    .modelParamCount = &BSIM4v5modelParamCount,
    .modelParams = BSIM4v5modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = BSIM4v5setParam,
    .setModelParam = BSIM4v5setModelParam,
    .load = BSIM4v5load,
    .prepare = BSIM4v5prepare,
    .unprepare = BSIM4v5unprepare,
    .pzPrepare = BSIM4v5prepare,
    .temp = BSIM4v5temp,
    .trunc = BSIM4v5trunc,
    .branchLookup = nullptr,
    .loadAc = BSIM4v5loadAc,
    .stepAccepted = nullptr,
    .freeAll = BSIM4v5freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = BSIM4v5initialCond,
    .ask = BSIM4v5ask,
    .modelAsk = BSIM4v5modelAsk,
    .loadPz = BSIM4v5loadPz,
    .convCheck = BSIM4v5convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = BSIM4v5noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &BSIM4v5instanceSize,
    .modelSize = &BSIM4v5modelSize,
};
