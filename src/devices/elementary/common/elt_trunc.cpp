// The truncation estimate of the first state slot of every owned instance.
#include "devices/elementary/common/elt_trunc.h"

#include "devices/common/dev_visit.h"

ErrorCode ELTtruncFirstState(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return ELTtruncBatched(circuit, timeStep, [head](auto&& take) {
        DEVvisitOwned<ModelHeader, InstanceHeader>(
            head, [&](ModelHeader*, InstanceHeader* instance) { take(instance->stateBase); });
    });
}
