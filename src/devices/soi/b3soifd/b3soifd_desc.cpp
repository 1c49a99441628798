// The B3SOIFD descriptor and what makes the kind B3SOIFD (its variant).
// The loads are in b3soifd_load.cpp.
#include "devices/soi/common/b3soifd_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_charge_trunc.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

#include <iterator>

namespace {

const int B3SOIFDterminalCount = 8;
const char* const B3SOIFDterminalNames[] = { "Drain", "Gate", "Source", "Backgate", "", "Body", "Temp", "Charge" };
const int B3SOIFDinstanceSize = sizeof(B3SOIFDinstance);
const int B3SOIFDmodelSize = sizeof(B3SOIFDmodel);

// The elements the NaN check tests before the temperature row.
constexpr B3SOIFDnanElement B3SOIFDnanList[] = {
    { "GgPtr", B3SOIFD_G_G }, { "GdpPtr", B3SOIFD_G_DP }, { "GspPtr", B3SOIFD_G_SP }, { "DPgPtr", B3SOIFD_DP_G },
    { "DPdpPtr", B3SOIFD_DP_DP }, { "DPspPtr", B3SOIFD_DP_SP }, { "SPgPtr", B3SOIFD_SP_G },
    { "SPdpPtr", B3SOIFD_SP_DP }, { "SPspPtr", B3SOIFD_SP_SP }, { "EePtr", B3SOIFD_E_E }, { "EgPtr", B3SOIFD_E_G },
    { "EdpPtr", B3SOIFD_E_DP }, { "EspPtr", B3SOIFD_E_SP }, { "GePtr", B3SOIFD_G_E }, { "DPePtr", B3SOIFD_DP_E },
    { "SPePtr", B3SOIFD_SP_E },
};

} // namespace

const B3SOIFDvariant B3SOIFDkind = {
    .name = "B3SOIFD",
    .checkName = "B3SOIFDV3",
    .checkLog = "b3soifdv2check.log",
    .checkHeader = "B3SOI (FD) Version 2.1 Parameter Check\n",
    .checkSizeLine = "W = %g, L = %g M = %g\n",
    .bodyNode = false,
    .bodyRow = false,
    .filmTerm = true,
    .nanElements = B3SOIFDnanList,
    .nanElementCount = static_cast<int>(std::size(B3SOIFDnanList)),
};

B3SOIFDfilmTermFn B3SOIFDfilmTerm = nullptr;

ErrorCode B3SOIFDfreeAll(ModelHeader** head)
{
    DEVvisitModels<B3SOIFDmodel>(*head, [](B3SOIFDmodel* model) { DEVsizeRecordRelease(&model->sizeList); });
    return MUTfreeAll(head);
}

DeviceDescriptor B3SOIFDdescriptor = {
    .deviceName = "B3SOIFD",
    .deviceDescription = "Velstrand SOI MOSFET (FD) model version 2.1",
    .terminalCount = &B3SOIFDterminalCount,
    .terminalNameCount = &B3SOIFDterminalCount,
    .terminalNames = B3SOIFDterminalNames,
    .instanceParamCount = &B3SOIFDinstanceParamCount,
    .instanceParams = B3SOIFDinstanceParams,
    .modelParamCount = &B3SOIFDmodelParamCount,
    .modelParams = B3SOIFDmodelParams,
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = B3SOIFDsetParam,
    .setModelParam = B3SOIFDsetModelParam,
    .load = B3SOIFDload,
    .prepare = B3SOIFDprepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = B3SOIFDprepare,
    .temp = B3SOIFDtemp,
    .trunc = B1trunc,
    .branchLookup = nullptr,
    .loadAc = B3SOIFDloadAc,
    .stepAccepted = nullptr,
    .freeAll = B3SOIFDfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = B3SOIFDinitialCond,
    .ask = B3SOIFDask,
    .modelAsk = B3SOIFDmodelAsk,
    .loadPz = B3SOIFDloadPz,
    .convCheck = B3SOIFDconvCheck,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = B3SOIFDnoiseEval,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &B3SOIFDinstanceSize,
    .modelSize = &B3SOIFDmodelSize,
};
