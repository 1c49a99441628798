// The frame of the B4SOI load: the shared parallel instance loop over the
// one array of every B4SOI instance (runs of instances taken from one
// counter, no owner test, the failure of the lowest index kept and its
// text left after the join), then the serial stamp of every instance in
// array order on the calling thread, also after a failure.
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

template <typename Evaluate> ErrorCode B4SOIloadWith(ModelHeader* head, CircuitRecord* circuit, Evaluate evaluate)
{
    if (!head)
        return ERR_OK;
    auto* model = reinterpret_cast<B4SOImodel*>(head);
    const ErrorCode code = DEVparallelInstanceLoop(&model->parallelCost, model->instanceArray, model->instanceCount,
        circuit, evaluate, [](CircuitRecord* c, ErrorCode failed) { CKTintegrateChargeReport(c, failed); });
    B4SOIstampMatrix(model, circuit);
    return code;
}
