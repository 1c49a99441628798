// The B3SOIFD descriptor and what makes the kind B3SOIFD (its variant).
// The loads are in b3soifd_load.cpp.
#include "devices/soi/common/b3soifd_descriptor.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"

#include <iterator>

namespace {

// The elements the NaN check tests before the temperature row.
constexpr B3SOIFDnanElement B3SOIFDnanList[] = {
    { "GgPtr", B3SOIFD_G_G }, { "GdpPtr", B3SOIFD_G_DP }, { "GspPtr", B3SOIFD_G_SP }, { "DPgPtr", B3SOIFD_DP_G },
    { "DPdpPtr", B3SOIFD_DP_DP }, { "DPspPtr", B3SOIFD_DP_SP }, { "SPgPtr", B3SOIFD_SP_G },
    { "SPdpPtr", B3SOIFD_SP_DP }, { "SPspPtr", B3SOIFD_SP_SP }, { "EePtr", B3SOIFD_E_E }, { "EgPtr", B3SOIFD_E_G },
    { "EdpPtr", B3SOIFD_E_DP }, { "EspPtr", B3SOIFD_E_SP }, { "GePtr", B3SOIFD_G_E }, { "DPePtr", B3SOIFD_DP_E },
    { "SPePtr", B3SOIFD_SP_E },
};

} // namespace

// Unlike B3SOIDD, this kind has no body node or body row and uses the film term. The element count
// comes from the list itself, so both stay in step when an element is added.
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

// The evaluation tests this pointer before each call. While it is null, the film term keeps its
// value-initialised result.
B3SOIFDfilmTermFn B3SOIFDfilmTerm = nullptr;

ErrorCode B3SOIFDfreeAll(ModelHeader** head)
{
    // The size records are reached through each model, so they must be released while the models
    // still exist, before the general free.
    DEVvisitModels<B3SOIFDmodel>(*head, [](B3SOIFDmodel* model) { DEVsizeRecordRelease(&model->sizeList); });
    return MUTfreeAll(head);
}

// The slots go by position. Load and small-signal load share one signature, so the compiler would
// not notice them swapped.
DeviceDescriptor B3SOIFDdescriptor = B3SOIFDpairDescriptor("B3SOIFD", "Velstrand SOI MOSFET (FD) model version 2.1",
    B3SOIFDload, B3SOIFDprepare, B3SOIFDtemp, B3SOIFDloadAc, B3SOIFDask, B3SOIFDloadPz, B3SOIFDnoiseEval);
