// The gate-charge truncation of the MOSFET level kinds.
#include "devices/mos/common/mos_trunc.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

// The same value as lowering the step with CKTchargeTruncation on every
// gate charge in list order: what depends on the step history only is made
// once, the slots of the gate charges are gathered once a run, and the
// charges go four at a time.
ErrorCode MOS2trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    CKTtruncationSlots* list = CKTtruncationSlotsOfRun(circuit, head->modelType, [head](auto&& add) {
        DEVvisitOwned<ModelHeader, InstanceHeader>(head, [&](ModelHeader*, InstanceHeader* here) {
            for (int slot : MOS_GATE_CHARGE_SLOTS)
                add(here->stateBase + slot);
        });
    });
    *timeStep = CKTtruncationFold(plan, list, *timeStep);
    return ERR_OK;
}
