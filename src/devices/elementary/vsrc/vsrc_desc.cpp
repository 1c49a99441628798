// The voltage source's descriptor; its records go with the sources' shared release.
#include "devices/elementary/vsrc/vsrc.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"
#include "devices/elementary/common/source_params.h"

constexpr const char* terminalNames[] = { "V+", "V-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor VSRCdescriptor
    = DEVkindDescriptor({ "Vsource", "Independent voltage source", &DEVcount<2>, &DEVcount<VSRC_PARAM_COUNT>, nullptr,
        &DEVsizeOf<VsrcInstance>, &DEVsizeOf<ModelHeader>, terminalNames, VSRCparams.data(), nullptr, VSRCsetParam,
        nullptr, VSRCprepare, VSRCpzPrepare, VSRCload, ELTunprepareBranches, VSRCtemp, VSRCloadAc, nullptr, nullptr,
        nullptr, ELTbranchLookup, VSRCstepAccepted, DEVfreeAllReleasing<SRCreleaseOwned<VsrcInstance>>, nullptr,
        DEV_VISIT_DEFAULT, VSRCask, nullptr, VSRCloadPz, nullptr, nullptr });
