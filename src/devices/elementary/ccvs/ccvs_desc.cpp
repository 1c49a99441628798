// The current-controlled voltage source's descriptor.
#include "devices/elementary/ccvs/ccvs_defs.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Binds the kind's functions to its descriptor. Unlike a source without a branch, it also fills
// the unprepare and branch lookup slots, so other elements can be controlled by this one's current
// and its branch can be removed again.
constexpr const char* CCVSterminalNames[] = { "H+", "H-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor CCVSdescriptor = DEVkindDescriptor({ "CCVS", "Linear current controlled current source",
    &DEVcount<2>, &DEVcount<CCVS_PARAM_COUNT>, nullptr, &DEVsizeOf<CcvsInstance>, &DEVsizeOf<ModelHeader>,
    CCVSterminalNames, CCVSparams.data(), nullptr, DEVsetRowsOp<CCVStable>, nullptr, CCVSprepare, CCVSprepare, CCVSload,
    ELTunprepareBranches, nullptr, CCVSload, nullptr, nullptr, nullptr, ELTbranchLookup, nullptr, MUTfreeAll, nullptr,
    DEV_VISIT_DEFAULT, CCVSask, nullptr, CCVSloadPz, nullptr, nullptr });
