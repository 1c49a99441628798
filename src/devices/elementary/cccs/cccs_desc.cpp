// The current-controlled current source's descriptor.
#include "devices/elementary/cccs/cccs_defs.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Binds the kind's functions to its descriptor: CCCSprepare fills two slots and CCCSload three,
// the slot's function type choosing between its overloads. F+ is terminal 0 and F- terminal 1, as
// setup and asks index them.
constexpr const char* CCCSterminalNames[] = { "F+", "F-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor CCCSdescriptor = DEVkindDescriptor({ "CCCS", "Current controlled current source",
    &DEVcount<2>, &DEVcount<CCCS_PARAM_COUNT>, nullptr, &DEVsizeOf<CccsInstance>, &DEVsizeOf<ModelHeader>,
    CCCSterminalNames, CCCSparams.data(), nullptr, DEVsetRowsOp<CCCStable>, nullptr, CCCSprepare, CCCSprepare, CCCSload,
    nullptr, nullptr, CCCSload, nullptr, nullptr, nullptr, nullptr, nullptr, MUTfreeAll, nullptr, DEV_VISIT_DEFAULT,
    CCCSask, nullptr, CCCSload, nullptr, nullptr });
