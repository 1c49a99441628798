// The frame of the B4SOI load: the shared parallel instance loop over the
// one array of every B4SOI instance (runs of instances taken from one
// counter, no owner test, the failure of the lowest index kept and its
// text left after the join), each evaluation's stamp values copied to the
// instance's slots, then the serial stamp of every instance in array
// order on the calling thread, also after a failure.
//
// `evaluate(instance, circuit)` evaluates one instance: it writes only
// that instance and its own state slots, integrates with
// CKTintegrateChargeCode (no text; CKTintegrateChargeReport leaves it
// after the join) and counts itself not converged with
// DEVcountNonConverged (atomic).
#pragma once

#include "devices/soi/b4soi/b4soi_stamp.h"

#include "circuit/integrate.h"
#include "devices/common/dev_parallel.h"

// The next instance's record and state slots, fetched while one is
// evaluated: the evaluation reads most of its record, which at many
// instances is out of the cache.
template <> struct DEVfetchAhead<B4SOIinstance> {
    static constexpr bool enabled = true;
    static void fetch(const B4SOIinstance* here, const CircuitRecord* circuit)
    {
        DEVprefetchBytes(here, sizeof *here);
        const int base = here->head.header.stateBase;
        DEVprefetchBytes(circuit->stateVectors[0] + base, B4SOI_STATE_COUNT * sizeof(double));
        DEVprefetchBytes(circuit->stateVectors[1] + base, B4SOI_STATE_COUNT * sizeof(double));
    }
};

template <typename Evaluate> ErrorCode B4SOIloadWith(ModelHeader* head, CircuitRecord* circuit, Evaluate evaluate)
{
    if (!head)
        return ERR_OK;
    auto* model = reinterpret_cast<B4SOImodel*>(head);
    // Each evaluation's values copied to the instance's slots on its own
    // thread, so that the serial stamp reads the slots alone.
    auto evaluateAndCopy = [&evaluate](B4SOIinstance* here, CircuitRecord* c) -> ErrorCode {
        const ErrorCode code = evaluate(here, c);
        B4SOIcopyStampValues(here);
        return code;
    };
    const ErrorCode code = DEVparallelInstanceLoop(&model->parallelCost, model->instanceArray, model->instanceCount,
        circuit, evaluateAndCopy, [](CircuitRecord* c, ErrorCode failed) { CKTintegrateChargeReport(c, failed); });
    B4SOIstampMatrix(model, circuit);
    return code;
}
