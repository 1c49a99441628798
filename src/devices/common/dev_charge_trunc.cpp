// The time-step control of the kinds with charges at slots 12, 14, 16.
#include "devices/common/dev_charge_trunc.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

ErrorCode B1trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return DEVvisitOwned<ModelHeader, InstanceHeader>(head, [&](ModelHeader*, InstanceHeader* here) {
        for (int slot : DEV_TRUNC_CHARGE_SLOTS)
            CKTchargeTruncation(here->stateBase + slot, circuit, timeStep);
    });
}
