// The coupled lines' descriptor.
#include "devices/elementary/cpl/cpl_defs.h"

#include "devices/common/dev_descriptor.h"

// Fills the coupled lines' device descriptor by position: two terminal names, the parameter tables
// and the phase functions go into fixed slots, and nullptr holds the place of each slot left
// empty, so the argument order must not change.
constexpr const char* CPLterminalNames[] = { "P+", "P-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor CPLdescriptor = DEVkindDescriptor({ "CplLines", "Simple Coupled Multiconductor Lines",
    &DEVcount<2>, &CPLinstanceParamCount, &CPLmodelParamCount, &DEVsizeOf<CplInstance>, &DEVsizeOf<CplModel>,
    CPLterminalNames, CPLinstanceParams.data(), CPLmodelParams.data(), CPLsetParam, CPLsetModelParam, CPLprepare,
    nullptr, CPLload, CPLunprepare, nullptr, CPLloadAc, nullptr, nullptr, nullptr, nullptr, nullptr, CPLfreeAll,
    nullptr, 0, CPLask, CPLmodelAsk, nullptr, nullptr, nullptr });
