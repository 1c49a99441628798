// The lossy line's descriptor.
#include "devices/elementary/ltra/ltra_defs.h"

#include "devices/common/dev_descriptor.h"

// Describes the lossy line to the simulator by filling one descriptor with its tables and
// callbacks. These names follow terminal indices 0 to 3, the order in which the loads read port 1
// and then port 2.
constexpr const char* LTRAterminalNames[] = { "P1+", "P1-", "P2+", "P2-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor LTRAdescriptor = DEVkindDescriptor({ "LTRA", "Lossy transmission line", &DEVcount<4>,
    &LTRAinstanceParamCount, &LTRAmodelParamCount, &DEVsizeOf<LtraInstance>, &DEVsizeOf<LtraModel>, LTRAterminalNames,
    LTRAinstanceParams.data(), LTRAmodelParams.data(), LTRAsetParam, LTRAsetModelParam, LTRAprepare, LTRAprepare,
    LTRAload, LTRAunprepare, LTRAtemp, LTRAloadAc, nullptr, nullptr, LTRAtrunc, nullptr, LTRAstepAccepted, LTRAfreeAll,
    nullptr, 0, LTRAask, LTRAmodelAsk, nullptr, nullptr, nullptr });
