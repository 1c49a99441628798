// The BSIM3v32 descriptor (registry row 8). The phases not built yet are
// empty slots.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "circuit/util/memory.h"
#include "devices/bsim3/bsim3v32/bsim3v32_eval.h"
#include "devices/bsim3/common/b3_family.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

namespace {

const int BSIM3v32terminalCount = 5;
const char* const BSIM3v32terminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Charge" };
const int BSIM3v32instanceSize = sizeof(BSIM3v32instance);
const int BSIM3v32modelSize = sizeof(BSIM3v32model);

// The size records and the version copy of every model, then the instances
// and models.
ErrorCode BSIM3v32freeAll(ModelHeader** head)
{
    DEVvisitModels<BSIM3v32model>(*head, [](BSIM3v32model* model) {
        DEVsizeRecordRelease(&model->sizeParamList);
        mem_release(model->versionText);
        model->versionText = nullptr;
    });
    return MUTfreeAll(head);
}

} // namespace

DeviceDescriptor BSIM3v32descriptor = {
    .deviceName = "BSIM3v32",
    .deviceDescription = "Velstrand Short Channel IGFET Model Version-3",
    .terminalCount = &BSIM3v32terminalCount,
    .terminalNameCount = &BSIM3v32terminalCount,
    .terminalNames = BSIM3v32terminalNames,
    .instanceParamCount = &BSIM3v32instanceParamCount,
    .instanceParams = BSIM3v32instanceParams.data(),
    .modelParamCount = &BSIM3v32modelParamCount,
    .modelParams = BSIM3v32modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = BSIM3v32setParam,
    .setModelParam = BSIM3v32setModelParam,
    .load = BSIM3v32load,
    .prepare = BSIM3v32prepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = BSIM3v32prepare,
    .temp = BSIM3v32temp,
    .trunc = BSIM3v0trunc,
    .branchLookup = nullptr,
    .loadAc = BSIM3v32loadAc,
    .stepAccepted = nullptr,
    .freeAll = BSIM3v32freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = BSIM3v32initialCond,
    .ask = BSIM3v32ask,
    .modelAsk = BSIM3v32modelAsk,
    .loadPz = BSIM3v32loadPz,
    .convCheck = BSIM3v32convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = BSIM3v32noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &BSIM3v32instanceSize,
    .modelSize = &BSIM3v32modelSize,
};
