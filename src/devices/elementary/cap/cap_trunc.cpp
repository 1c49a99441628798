// The truncation estimate of the capacitor's charge (and, with the same
// code, of the inductor's flux).
#include "devices/elementary/cap/cap_defs.h"

#include "circuit/integrate.h"
#include "devices/common/dev_visit.h"

namespace {

// The charges go in batches, in list order, so that the estimate runs
// several charges at a time; forEach(take(stateBase)) hands them over.
template <typename ForEach> ErrorCode CAPtruncBatched(CircuitRecord* circuit, double* timeStep, ForEach&& forEach)
{
    // What depends on the step history only is made once for all charges.
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    constexpr int CAP_TRUNC_BATCH = 64;
    int slots[CAP_TRUNC_BATCH];
    int count = 0;
    double proposal = *timeStep;
    forEach([&](int stateBase) {
        slots[count++] = stateBase;
        if (count == CAP_TRUNC_BATCH) {
            proposal = CKTtruncationFold(plan, slots, count, proposal);
            count = 0;
        }
    });
    *timeStep = CKTtruncationFold(plan, slots, count, proposal);
    return ERR_OK;
}

} // namespace

ErrorCode CAPtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return CAPtruncBatched(circuit, timeStep, [head](auto&& take) {
        DEVvisitOwned<ModelHeader, InstanceHeader>(
            head, [&](ModelHeader*, InstanceHeader* instance) { take(instance->stateBase); });
    });
}

ErrorCode CAPtruncRows(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return CAPtruncBatched(circuit, timeStep, [head](auto&& take) {
        DEVvisitLoadRows<CapacitorModel>(head, [&](const CapacitorLoadRow& row) { take(row.stateBase); });
    });
}
