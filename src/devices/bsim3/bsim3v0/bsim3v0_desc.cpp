// The BSIM3v0 descriptor.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "devices/bsim3/common/b3_family.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

namespace {

const int BSIM3v0terminalCount = 5;
const char* const BSIM3v0terminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Charge" };
const int BSIM3v0instanceSize = sizeof(BSIM3v0instance);
const int BSIM3v0modelSize = sizeof(BSIM3v0model);

// The size records of every model, then the instances and models.
ErrorCode BSIM3v0freeAll(ModelHeader** head)
{
    DEVvisitModels<BSIM3v0model>(*head, [](BSIM3v0model* model) { DEVsizeRecordRelease(&model->sizeParamList); });
    return MUTfreeAll(head);
}

} // namespace

DeviceDescriptor BSIM3v0descriptor = {
    .deviceName = "BSIM3v0",
    .deviceDescription = "Velstrand Short Channel IGFET Model Version-3 (3.0)",
    .terminalCount = &BSIM3v0terminalCount,
    .terminalNameCount = &BSIM3v0terminalCount,
    .terminalNames = BSIM3v0terminalNames,
    .instanceParamCount = &BSIM3v0instanceParamCount,
    .instanceParams = BSIM3v0instanceParams.data(),
    .modelParamCount = &BSIM3v0modelParamCount,
    .modelParams = BSIM3v0modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = BSIM3v0setParam,
    .setModelParam = BSIM3v0setModelParam,
    .load = BSIM3v0load,
    .prepare = BSIM3v0prepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = BSIM3v0prepare,
    .temp = BSIM3v0temp,
    .trunc = BSIM3v0trunc,
    .branchLookup = nullptr,
    .loadAc = BSIM3v0loadAc,
    .stepAccepted = nullptr,
    .freeAll = BSIM3v0freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = BSIM3v1initialCond,
    .ask = BSIM3v0ask,
    .modelAsk = BSIM3v0modelAsk,
    .loadPz = BSIM3v0loadPz,
    .convCheck = BSIM3v1convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = BSIM3v0noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &BSIM3v0instanceSize,
    .modelSize = &BSIM3v0modelSize,
};
