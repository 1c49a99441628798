// The voltage-controlled voltage source's descriptor.
#include "devices/elementary/vcvs/vcvs_defs.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

// Ties the kind's functions and tables into one descriptor, where position alone gives an entry
// its role. Because each instance owns a branch unknown, the shared ELTunprepareBranches and
// ELTbranchLookup have slots here beside the kind's own prepare and load.
constexpr const char* VCVSterminalNames[] = { "V+", "V-", "VC+", "VC-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor VCVSdescriptor = DEVkindDescriptor({ "VCVS", "Voltage controlled voltage source",
    &DEVcount<4>, &DEVcount<VCVS_PARAM_COUNT>, nullptr, &DEVsizeOf<VcvsInstance>, &DEVsizeOf<ModelHeader>,
    VCVSterminalNames, VCVSparams.data(), nullptr, DEVsetRowsOp<VCVStable>, nullptr, VCVSprepare, VCVSprepare, VCVSload,
    ELTunprepareBranches, nullptr, VCVSload, nullptr, nullptr, nullptr, ELTbranchLookup, nullptr, MUTfreeAll, nullptr,
    DEV_VISIT_DEFAULT, VCVSask, nullptr, VCVSload, nullptr, nullptr });
