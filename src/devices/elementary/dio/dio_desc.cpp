// The diode's descriptor.
#include "devices/elementary/dio/dio_defs.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Assembles the diode's descriptor from its tables and operations. DIOprepare fills two
// neighbouring slots, and null entries are operations the diode does not supply. The names follow
// terminalNodes: index 0 is D+, index 1 is D-.
constexpr const char* DIOterminalNames[] = { "D+", "D-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor DIOdescriptor = DEVkindDescriptor({ "Diode", "Junction Diode model", &DEVcount<2>,
    &DIOinstanceParamCount, &DIOmodelParamCount, &DEVsizeOf<DiodeInstance>, &DEVsizeOf<DiodeModel>, DIOterminalNames,
    DIOinstanceParams.data(), DIOmodelParams.data(), DIOsetParam, DIOsetModelParam, DIOprepare, DIOprepare, DIOload,
    DIOunprepare, DIOtemp, DIOloadAc, DIOinitialCond, DIOconvCheck, DIOtrunc, nullptr, nullptr, MUTfreeAll, nullptr,
    DEV_VISIT_DEFAULT, DIOask, DIOmodelAsk, DIOloadPz, DIOdistortion, DIOnoiseEval });
