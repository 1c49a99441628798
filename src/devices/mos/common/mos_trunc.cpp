// The gate-charge truncation of the MOSFET level kinds.
#include "devices/mos/common/mos_trunc.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

// The same value as lowering the step with CKTchargeTruncation on every
// gate charge in list order: what depends on the step history only is made
// once, and the charges go in batches, two at a time.
ErrorCode MOS2trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    constexpr int MOS_TRUNC_BATCH = 3 * 32;
    int slots[MOS_TRUNC_BATCH];
    int count = 0;
    double proposal = *timeStep;
    DEVvisitOwned<ModelHeader, InstanceHeader>(head, [&](ModelHeader*, InstanceHeader* here) {
        for (int slot : MOS_GATE_CHARGE_SLOTS)
            slots[count++] = here->stateBase + slot;
        if (count == MOS_TRUNC_BATCH) {
            proposal = CKTtruncationFold(plan, slots, count, proposal);
            count = 0;
        }
    });
    *timeStep = CKTtruncationFold(plan, slots, count, proposal);
    return ERR_OK;
}
