// The voltage-controlled switch's descriptor.
#include "devices/elementary/sw/sw_defs.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Gathers the switch's names, parameter tables and functions into one descriptor. The terminal
// names follow the terminalNodes order, so swload finds SC+ at index 2 and SC- at 3. SWprepare and
// CSWloadAc each fill two slots.
constexpr const char* SWterminalNames[] = { "S+", "S-", "SC+", "SC-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor SWdescriptor
    = DEVkindDescriptor({ "Switch", "Ideal voltage controlled switch", &DEVcount<4>, &SWparamCount, &SWmodelParamCount,
        &DEVsizeOf<SwitchInstance>, &DEVsizeOf<SwitchModel>, SWterminalNames, SWparams.data(), SWmodelParams.data(),
        SWsetParam, SWsetModelParam, SWprepare, SWprepare, swload, nullptr, nullptr, CSWloadAc, nullptr, nullptr,
        SWtrunc, nullptr, nullptr, MUTfreeAll, nullptr, 0, SWask, SWmodelAsk, CSWloadAc, nullptr, SWnoiseEval });
