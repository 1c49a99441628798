// The inductor's descriptor.
#include "devices/elementary/ind/ind_defs.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"
#include "devices/elementary/common/elt_trunc.h"

constexpr const char* INDterminalNames[] = { "L+", "L-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
// The truncation is on the flux, the first state slot.
constinit DeviceDescriptor INDdescriptor = DEVkindDescriptor({ "Inductor", "Fixed inductor", &DEVcount<2>,
    &INDinstanceParamCount, &INDmodelParamCount, &DEVsizeOf<InductorInstance>, &DEVsizeOf<InductorModel>,
    INDterminalNames, INDinstanceParams.data(), INDmodelParams.data(), INDsetParam, INDsetModelParam, INDprepare,
    INDprepare, INDload, ELTunprepareBranches, INDtemp, INDloadAc, nullptr, nullptr, ELTtruncFirstState, nullptr,
    nullptr, MUTfreeAll, nullptr, 0, INDask, INDmodelAsk, INDloadPz, nullptr, nullptr });
