// The slots of a kind without noise sources or distortion terms: one warning
// naming the kind.
#include "devices/common/dev_absent.h"

#include "circuit/distortion.h"
#include "circuit/frontend_interface.h"

namespace {

void DEVwarnKind(const ModelHeader* head, const char* format)
{
    // The type index is range-checked before it is used on DeviceList, and the entry may still be
    // null. When a test fails the warning is dropped, and both callers return ERR_OK regardless.
    if (!activeFrontEnd || !activeFrontEnd->reportError || !head || head->modelType < 0 ||
        head->modelType >= deviceKindCount || !DeviceList[head->modelType])
        return;
    const char* names[] = { DeviceList[head->modelType]->deviceName };
    activeFrontEnd->reportError(ERR_WARNING, format, names);
}

} // namespace

ErrorCode DEVnoNoiseSources(int mode, int operation, ModelHeader* head, CircuitRecord*, NoiseData*, double*)
{
    // Other mode and operation pairs pass silently; the data and output arguments are unnamed, so
    // nothing is ever written through them.
    if (mode == NOISE_DENSITY && operation == NOISE_OPEN)
        DEVwarnKind(head, "%s devices add no noise sources");
    return ERR_OK;
}

ErrorCode DEVnoDistortionTerms(int mode, ModelHeader* head, CircuitRecord*)
{
    if (mode == distoSetup)
        DEVwarnKind(head, "%s devices add no distortion terms");
    return ERR_OK;
}
