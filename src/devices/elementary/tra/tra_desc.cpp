// The lossless line's descriptor.
#include "devices/elementary/tra/tra_defs.h"

#include "devices/common/dev_descriptor.h"

// Gathers the lossless line's functions and tables into one descriptor. It has no model
// parameters, so the model is a bare ModelHeader with a count of zero. Terminal names follow
// terminalNodes: 0 and 1 are port 1, 2 and 3 port 2.
constexpr const char* TRANLINEterminalNames[] = { "P1+", "P1-", "P2+", "P2-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor TRANLINEdescriptor = DEVkindDescriptor({ "Tranline", "Lossless transmission line",
    &DEVcount<4>, &TRANLINEinstanceParamCount, &DEVcount<0>, &DEVsizeOf<TranlineInstance>, &DEVsizeOf<ModelHeader>,
    TRANLINEterminalNames, TRANLINEinstanceParams.data(), nullptr, TRANLINEsetParam, nullptr, TRANLINEprepare,
    TRANLINEprepare, TRANLINEload, TRANLINEunprepare, TRANLINEtemp, TRANLINEloadAc, nullptr, nullptr, TRANLINEtrunc,
    nullptr, TRANLINEstepAccepted, TRANLINEfreeAll, nullptr, 0, TRANLINEask, nullptr, nullptr, nullptr, nullptr });
