// The capacitor's descriptor.
#include "devices/elementary/cap/cap_defs.h"

#include "devices/common/dev_descriptor.h"

// The order is that of header.terminalNodes: index 0 is C+, index 1 is C-. CAPask and
// CAPinitialCond take the voltage as node 0 minus node 1. The two names match the DEVcount<2>
// given in the descriptor.
constexpr const char* CAPterminalNames[] = { "C+", "C-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor CAPdescriptor
    = DEVkindDescriptor({ "Capacitor", "Fixed capacitor", &DEVcount<2>, &CAPinstanceParamCount, &CAPmodelParamCount,
        &DEVsizeOf<CapacitorInstance>, &DEVsizeOf<CapacitorModel>, CAPterminalNames, CAPinstanceParams.data(),
        CAPmodelParams.data(), CAPsetParam, CAPsetModelParam, CAPprepare, CAPprepare, CAPload, nullptr, CAPtemp,
        CAPloadAc, CAPinitialCond, nullptr, CAPtruncRows, nullptr, nullptr, DEVfreeAllWithLoadRows<CapacitorModel>,
        DEVremoveModelLoadRows<CapacitorModel>, 0, CAPask, CAPmodelAsk, CAPloadPz, nullptr, nullptr });
