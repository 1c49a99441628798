// The BSIM3v1 descriptor: the shared BSIM3v0 instance rows (the first 21
// of its table), setter, query, convergence test and initial conditions,
// the family's unsetup and truncation, and the kind's own model rows,
// setup, temperature pass, load, small-signal, pole-zero and noise.
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include "devices/bsim3/common/b3_family.h"
#include "devices/common/dev_absent.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

namespace {

const int BSIM3v1terminalCount = 5;
const char* const BSIM3v1terminalNames[] = { "Drain", "Gate", "Source", "Bulk", "Charge" };
const int BSIM3v1instanceSize = sizeof(BSIM3v1instance);
const int BSIM3v1modelSize = sizeof(BSIM3v1model);

// The size records of every model, then the instances and models.
ErrorCode BSIM3v1freeAll(ModelHeader** head)
{
    DEVvisitModels<BSIM3v1model>(*head, [](BSIM3v1model* model) { DEVsizeRecordRelease(&model->sizeParamList); });
    return MUTfreeAll(head);
}

} // namespace

DeviceDescriptor BSIM3v1descriptor = {
    .deviceName = "BSIM3v1",
    .deviceDescription = "Velstrand Short Channel IGFET Model Version-3 (3.1)",
    .terminalCount = &BSIM3v1terminalCount,
    .terminalNameCount = &BSIM3v1terminalCount,
    .terminalNames = BSIM3v1terminalNames,
    .instanceParamCount = &BSIM3v1instanceParamCount,
    // The first 21 rows of BSIM3v0's instance table.
    .instanceParams = BSIM3v0instanceParams.data(),
    .modelParamCount = &BSIM3v1modelParamCount,
    .modelParams = BSIM3v1modelParams.data(),
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = BSIM3v0setParam,
    .setModelParam = BSIM3v1setModelParam,
    .load = BSIM3v1load,
    .prepare = BSIM3v1prepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = BSIM3v1prepare,
    .temp = BSIM3v1temp,
    .trunc = BSIM3v0trunc,
    .branchLookup = nullptr,
    .loadAc = BSIM3v1loadAc,
    .stepAccepted = nullptr,
    .freeAll = BSIM3v1freeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = BSIM3v1initialCond,
    .ask = BSIM3v0ask,
    .modelAsk = BSIM3v1modelAsk,
    .loadPz = BSIM3v1loadPz,
    .convCheck = BSIM3v1convCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = DEVnoDistortionTerms,
    .noiseEval = BSIM3v1noiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &BSIM3v1instanceSize,
    .modelSize = &BSIM3v1modelSize,
};
