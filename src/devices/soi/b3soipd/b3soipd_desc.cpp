// The B3SOIPD descriptor.
#include "devices/soi/b3soipd/b3soipd_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/common/dev_charge_trunc.h"
#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"
#include "devices/soi/common/soi_descriptor.h"

namespace {

// The size records of every model, then the instances and models.
ErrorCode B3SOIPDfreeAll(ModelHeader** head)
{
    DEVvisitModels<B3SOIPDmodel>(*head, [](B3SOIPDmodel* model) { DEVsizeRecordRelease(&model->sizeList); });
    return MUTfreeAll(head);
}

} // namespace

// Slots in the order of B3kindSlots (b3_family.h), then SOIownSlots.
DeviceDescriptor B3SOIPDdescriptor = SOIdescriptor({ "B3SOIPD", "Velstrand SOI (PD) MOSFET model version 2.2.3",
    &B3SOIPDinstanceParamCount, &B3SOIPDmodelParamCount, B3SOIPDinstanceParams, B3SOIPDmodelParams, B3SOIPDsetParam,
    B3SOIPDsetModelParam, B3SOIPDload, B3SOIPDprepare, B3SOIPDtemp, B3SOIPDloadAc, B3SOIPDfreeAll, B3SOIPDinitialCond,
    B3SOIPDask, B3SOIPDmodelAsk, B3SOIPDloadPz, B3SOIPDconvCheck, B3SOIPDnoiseEval, &B3sizeOf<B3SOIPDinstance>,
    &B3sizeOf<B3SOIPDmodel> }, { &SOIbodyTerminalCount, SOIbodyTerminalNames, BSIM3unprepare, B1trunc });
