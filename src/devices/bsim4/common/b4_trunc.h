// The time-step control of the BSIM4 kinds: for every owned instance the
// charges at stateQb, stateQg, stateQd, then stateQcdump (trnqsmod),
// stateQbs and stateQbd (rbodymod) and stateQgmid (rgatemod 3) lower the
// proposed step, in that order, as CKTchargeTruncation does one by one.
// The source charge and the NQS channel charge are never looked at. One
// truncation plan serves the whole call; the charges are folded in
// batches. Returns 0.
#pragma once

#include "circuit/circuit.h"
#include "circuit/integrate.h"
#include "devices/bsim4/common/b4_states.h"
#include "devices/common/dev_visit.h"

// The charge slots an instance's truncation examines, in order; their
// count (3 to 7).
template <class Instance> int B4truncSlots(const Instance* here, int* slots)
{
    const int base = here->header.stateBase;
    int n = 0;
    slots[n++] = base + B4_STATE_QB;
    slots[n++] = base + B4_STATE_QG;
    slots[n++] = base + B4_STATE_QD;
    if (here->trnqsmod)
        slots[n++] = base + B4_STATE_QCDUMP;
    if (here->rbodymod) {
        slots[n++] = base + B4_STATE_QBS;
        slots[n++] = base + B4_STATE_QBD;
    }
    if (here->rgatemod == 3)
        slots[n++] = base + B4_STATE_QGMID;
    return n;
}

template <class Model, class Instance>
ErrorCode B4trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    CKTtruncationPlan plan;
    CKTtruncationPrepare(circuit, &plan);
    if (!plan.order)
        return ERR_OK;
    constexpr int B4_TRUNC_BATCH = 96;
    constexpr int B4_TRUNC_MOST = 7;
    int slots[B4_TRUNC_BATCH];
    int count = 0;
    double proposal = *timeStep;
    DEVvisitOwned<Model, Instance>(head, [&](Model*, Instance* here) {
        if (count + B4_TRUNC_MOST > B4_TRUNC_BATCH) {
            proposal = CKTtruncationFold(plan, slots, count, proposal);
            count = 0;
        }
        count += B4truncSlots(here, slots + count);
    });
    *timeStep = CKTtruncationFold(plan, slots, count, proposal);
    return ERR_OK;
}
