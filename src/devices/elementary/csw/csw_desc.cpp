// The current-controlled switch's descriptor.
#include "devices/elementary/csw/csw_defs.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Assembles one constant-initialised descriptor for a two-terminal switch from its parameter
// tables and operations. CSWprepare and CSWloadAc each fill two slots, and null entries are
// operations this kind does not supply. Position alone binds a function to its slot.
constexpr const char* CSWterminalNames[] = { "W+", "W-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor CSWdescriptor = DEVkindDescriptor(
    { "CSwitch", "Current controlled ideal switch", &DEVcount<2>, &CSWparamCount, &CSWmodelParamCount,
        &DEVsizeOf<SwitchInstance>, &DEVsizeOf<SwitchModel>, CSWterminalNames, CSWparams.data(), CSWmodelParams.data(),
        CSWsetParam, CSWsetModelParam, CSWprepare, CSWprepare, cswload, nullptr, nullptr, CSWloadAc, nullptr, nullptr,
        CSWtrunc, nullptr, nullptr, MUTfreeAll, nullptr, 0, CSWask, CSWmodelAsk, CSWloadAc, nullptr, SWnoiseEval });
