// The B3SOIPD descriptor.
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_charge_trunc.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

namespace {

const int B3SOIPDterminalCount = 8;
const char* const B3SOIPDterminalNames[] = { "Drain", "Gate", "Source", "Backgate", "", "Body", "Temp", "Charge" };
const int B3SOIPDinstanceSize = sizeof(B3SOIPDinstance);
const int B3SOIPDmodelSize = sizeof(B3SOIPDmodel);

// The size records of every model, then the instances and models.
ErrorCode B3SOIPDfreeAll(ModelHeader** head)
{
    DEVvisitModels<B3SOIPDmodel>(*head, [](B3SOIPDmodel* model) { DEVsizeRecordRelease(&model->sizeList); });
    return MUTfreeAll(head);
}

} // namespace

DeviceDescriptor B3SOIPDdescriptor = {
    .deviceName = "B3SOIPD",
    .deviceDescription = "Velstrand SOI (PD) MOSFET model version 2.2.3",
    .terminalCount = &B3SOIPDterminalCount,
    .terminalNameCount = &B3SOIPDterminalCount,
    .terminalNames = B3SOIPDterminalNames,
    .instanceParamCount = &B3SOIPDinstanceParamCount,
    .instanceParams = B3SOIPDinstanceParams,
    .modelParamCount = &B3SOIPDmodelParamCount,
    .modelParams = B3SOIPDmodelParams,
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = B3SOIPDsetParam,
    .setModelParam = B3SOIPDsetModelParam,
    .load = B3SOIPDload,
    .prepare = B3SOIPDprepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = B3SOIPDprepare,
    .temp = B3SOIPDtemp,
    .trunc = B1trunc,
    .branchLookup = nullptr,
    .loadAc = B3SOIPDloadAc,
    .stepAccepted = nullptr,
    .freeAll = B3SOIPDfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = B3SOIPDinitialCond,
    .ask = B3SOIPDask,
    .modelAsk = B3SOIPDmodelAsk,
    .loadPz = B3SOIPDloadPz,
    .convCheck = B3SOIPDconvCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = B3SOIPDnoiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &B3SOIPDinstanceSize,
    .modelSize = &B3SOIPDmodelSize,
};
