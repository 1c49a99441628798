// The voltage-controlled current source's descriptor.
#include "devices/elementary/vccs/vccs_defs.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Ties the kind's functions and tables into one descriptor, where position alone gives an entry
// its role. VCCSload fills three slots, and each slot's function type picks the overload. The
// terminal names follow the terminalNodes indices that VCCSprepare uses.
constexpr const char* VCCSterminalNames[] = { "V+", "V-", "VC+", "VC-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor VCCSdescriptor = DEVkindDescriptor({ "VCCS", "Voltage controlled current source",
    &DEVcount<4>, &DEVcount<VCCS_PARAM_COUNT>, nullptr, &DEVsizeOf<VccsInstance>, &DEVsizeOf<ModelHeader>,
    VCCSterminalNames, VCCSparams.data(), nullptr, DEVsetRowsOp<VCCStable>, nullptr, VCCSprepare, VCCSprepare, VCCSload,
    nullptr, nullptr, VCCSload, nullptr, nullptr, nullptr, nullptr, nullptr, MUTfreeAll, nullptr, DEV_VISIT_DEFAULT,
    VCCSask, nullptr, VCCSload, nullptr, nullptr });
