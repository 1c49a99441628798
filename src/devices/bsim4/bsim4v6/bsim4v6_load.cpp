// The BSIM4v6 load: every instance of the circuit's parallel array is
// evaluated in the shared parallel instance loop (runs of instances
// taken from one counter, the failure of the lowest index kept), then the stamp adds the
// results on this thread in array order, also after a failure.
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include "circuit/integrate.h"
#include "devices/common/dev_parallel.h"

ErrorCode BSIM4v6load(ModelHeader* head, CircuitRecord* circuit)
{
    if (!head)
        return ERR_OK;
    auto* model = reinterpret_cast<BSIM4v6model*>(head);
    const ErrorCode code = DEVparallelInstanceLoop(&model->parallelCost, BSIM4v6instances(model),
        model->instanceCount, circuit,
        [](BSIM4v6instance* here, CircuitRecord* c) { return BSIM4v6evaluateInstance(here, c); },
        [](CircuitRecord* c, ErrorCode failed) { CKTintegrateChargeReport(c, failed); });
    BSIM4v6stampMatrix(model, circuit);
    return code;
}
