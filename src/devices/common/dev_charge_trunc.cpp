// The time-step control of kinds whose instances keep their charges at
// fixed state slots.
#include "devices/common/dev_charge_trunc.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

namespace {

// The same value as lowering the step with CKTchargeTruncation on every
// charge in list order: what depends on the step history only is made
// once, and the charges go in batches.
template <bool ownedOnly>
ErrorCode DEVtruncate(ModelHeader* head, CircuitRecord* circuit, double* timeStep, const int* chargeSlots, int slotCount)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    constexpr int DEV_TRUNC_BATCH = 96;
    int slots[DEV_TRUNC_BATCH];
    int count = 0;
    double proposal = *timeStep;
    auto add = [&](ModelHeader*, InstanceHeader* here) {
        if (count + slotCount > DEV_TRUNC_BATCH) {
            proposal = CKTtruncationFold(plan, slots, count, proposal);
            count = 0;
        }
        for (int k = 0; k < slotCount; k++)
            slots[count++] = here->stateBase + chargeSlots[k];
    };
    if constexpr (ownedOnly)
        DEVvisitOwned<ModelHeader, InstanceHeader>(head, add);
    else
        DEVvisitAll<ModelHeader, InstanceHeader>(head, add);
    *timeStep = CKTtruncationFold(plan, slots, count, proposal);
    return ERR_OK;
}

} // namespace

ErrorCode DEVtruncateCharges(
    ModelHeader* head, CircuitRecord* circuit, double* timeStep, const int* chargeSlots, int slotCount)
{
    return DEVtruncate<true>(head, circuit, timeStep, chargeSlots, slotCount);
}

ErrorCode DEVtruncateAllCharges(
    ModelHeader* head, CircuitRecord* circuit, double* timeStep, const int* chargeSlots, int slotCount)
{
    return DEVtruncate<false>(head, circuit, timeStep, chargeSlots, slotCount);
}

ErrorCode B1trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return DEVtruncateCharges(head, circuit, timeStep, DEV_TRUNC_CHARGE_SLOTS, 3);
}
