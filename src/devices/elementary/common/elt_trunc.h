// The truncation estimate the capacitor and the inductor share.
#pragma once

#include "circuit/circuit.h"
#include "circuit/integrate.h"

// The truncation estimate of a set of charges: forEach(take) hands the
// stateBase of every charge to take(stateBase), in list order. The charges
// go in batches so that the estimate runs several charges at a time; it may
// only lower the proposed step.
template <typename ForEach> ErrorCode ELTtruncBatched(CircuitRecord* circuit, double* timeStep, ForEach&& forEach)
{
    // What depends on the step history only is made once for all charges.
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    constexpr int ELT_TRUNC_BATCH = 64;
    int slots[ELT_TRUNC_BATCH];
    int count = 0;
    double proposal = *timeStep;
    forEach([&](int stateBase) {
        slots[count++] = stateBase;
        if (count == ELT_TRUNC_BATCH) {
            proposal = CKTtruncationFold(plan, slots, count, proposal);
            count = 0;
        }
    });
    *timeStep = CKTtruncationFold(plan, slots, count, proposal);
    return ERR_OK;
}

// The estimate of the first state slot of every owned instance (the flux
// of an inductor). Any kind whose records keep that slot at the header's
// stateBase may use it.
ErrorCode ELTtruncFirstState(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
