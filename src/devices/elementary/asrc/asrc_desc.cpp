// The arbitrary source's descriptor and the release of its records.
#include "devices/elementary/asrc/asrc.h"

#include "circuit/parse_tree.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_descriptor.h"
#include "devices/common/dev_free.h"

namespace {

// What an instance owns: its small-signal values, element and equation
// lists and its expression tree.
void ASRCreleaseOwned(InstanceHeader* instance)
{
    auto* here = reinterpret_cast<AsrcInstance*>(instance);
    mem_release(here->smallSignalValues);
    mem_release(here->elements);
    mem_release(here->equations);
    pt_free_tree(here->tree);
}

} // namespace

constexpr const char* terminalNames[] = { "src+", "src-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constinit DeviceDescriptor ASRCdescriptor = DEVkindDescriptor({ "ASRC", "Arbitrary Source ", &DEVcount<2>,
    &ASRCparamCount, nullptr, &DEVsizeOf<AsrcInstance>, &DEVsizeOf<ModelHeader>, terminalNames, ASRCparams.data(),
    nullptr, ASRCsetParam, nullptr, ASRCprepare, ASRCprepare, ASRCload, ELTunprepareBranches, nullptr, ASRCloadAc,
    nullptr, ASRCconvCheck, nullptr, ASRCvoltageBranchLookup, nullptr, DEVfreeAllReleasing<ASRCreleaseOwned>, nullptr,
    DEV_VISIT_DEFAULT, ASRCask, nullptr, ASRCloadPz, nullptr, nullptr });
