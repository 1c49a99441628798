// The BSIM4v4 descriptor.
#include "devices/bsim4/bsim4v4/bsim4v4_eval.h"
#include "devices/bsim4/bsim4v4/bsim4v4_smallsignal.h"
#include "devices/bsim4/bsim4v5/bsim4v5_eval.h"

#include "circuit/noise.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

#include <cstdio>

namespace {

const int BSIM4v4terminalCount = 5;
const char* const BSIM4v4terminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Charge" };
const int BSIM4v4instanceSize = sizeof(BSIM4v4instance);
const int BSIM4v4modelSize = sizeof(BSIM4v4model);

// The size records and the version text of every model, then the
// instances and models.
ErrorCode BSIM4v4freeAll(ModelHeader** head)
{
    DEVvisitModels<BSIM4v4model>(*head, [](BSIM4v4model* model) {
        DEVsizeRecordRelease(&model->sizeParamsList);
        mem_release(model->versionText);
        model->versionText = nullptr;
    });
    return MUTfreeAll(head);
}

} // namespace

DeviceDescriptor BSIM4v4descriptor = {
    .deviceName = "BSIM4v4",
    .deviceDescription = "Velstrand Short Channel IGFET Model-4",
    .terminalCount = &BSIM4v4terminalCount,
    .terminalNameCount = &BSIM4v4terminalCount,
    .terminalNames = BSIM4v4terminalNames,
    .instanceParamCount = &BSIM4v4instanceParamCount,
    .instanceParams = BSIM4v4instanceParams.data(),
    .modelParamCount = &BSIM4v4modelParamCount,
    .modelParams = BSIM4v4modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = BSIM4v4setParam,
    .setModelParam = BSIM4v4setModelParam,
    .load = BSIM4v4load,
    .prepare = BSIM4v4prepare,
    .unprepare = BSIM4v5unprepare,
    .pzPrepare = BSIM4v4prepare,
    .temp = BSIM4v4temp,
    .trunc = BSIM4v4trunc,
    .branchLookup = nullptr,
    .loadAc = BSIM4v4loadAc,
    .stepAccepted = nullptr,
    .freeAll = BSIM4v4freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = BSIM4v4initialCond,
    .ask = BSIM4v4ask,
    .modelAsk = BSIM4v4modelAsk,
    .loadPz = BSIM4v4loadPz,
    .convCheck = BSIM4v4convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = BSIM4v4noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &BSIM4v4instanceSize,
    .modelSize = &BSIM4v4modelSize,
};
