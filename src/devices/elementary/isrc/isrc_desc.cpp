// The current source's descriptor; its records go with the sources' shared release.
#include "devices/elementary/isrc/isrc.h"

#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"
#include "devices/elementary/common/source_params.h"

constexpr const char* terminalNames[] = { "I+", "I-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor ISRCdescriptor
    = DEVkindDescriptor({ "Isource", "Independent current source", &DEVcount<2>, &DEVcount<ISRC_PARAM_COUNT>, nullptr,
        &DEVsizeOf<IsrcInstance>, &DEVsizeOf<ModelHeader>, terminalNames, ISRCparams.data(), nullptr, ISRCsetParam,
        nullptr, ISRCprepare, nullptr, ISRCload, ELTunprepareBranches, ISRCtemp, ISRCloadAc, nullptr, nullptr, nullptr,
        ELTbranchLookup, ISRCstepAccepted, DEVfreeAllReleasing<SRCreleaseOwned<IsrcInstance>>, nullptr,
        DEV_VISIT_DEFAULT, ISRCask, nullptr, nullptr, nullptr, nullptr });
