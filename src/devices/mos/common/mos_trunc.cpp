// The gate-charge truncation of the MOSFET level kinds.
#include "devices/mos/common/mos_trunc.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

ErrorCode MOS2trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return DEVvisitOwned<ModelHeader, InstanceHeader>(head, [&](ModelHeader*, InstanceHeader* here) {
        for (int slot : MOS_GATE_CHARGE_SLOTS)
            CKTchargeTruncation(here->stateBase + slot, circuit, timeStep);
    });
}
