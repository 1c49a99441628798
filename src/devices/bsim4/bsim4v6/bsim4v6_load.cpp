// The BSIM4v6 load: every instance of the circuit's parallel array is
// evaluated in the shared parallel instance loop (runs of instances
// taken from one counter, the failure of the lowest index kept), and the
// stamp adds the results on this thread in array order, each after its
// evaluation, also after a failure.
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include "circuit/integrate.h"
#include "devices/bsim4/common/b4_stamp.h"
#include "devices/common/dev_parallel.h"

ErrorCode BSIM4v6load(ModelHeader* head, CircuitRecord* circuit)
{
    if (!head)
        return ERR_OK;
    auto* model = reinterpret_cast<BSIM4v6model*>(head);
    // Each instance is stamped on this thread in array order after its
    // evaluation (as BSIM4v6stampMatrix does after all of them), while the
    // other threads evaluate theirs.
    const ErrorCode code = DEVparallelStampedLoop(&model->parallelCost, BSIM4v6instances(model),
        model->instanceCount, circuit,
        [](BSIM4v6instance* here, CircuitRecord* c) { return BSIM4v6evaluateInstance(here, c); },
        [](BSIM4v6instance* h, CircuitRecord* c) {
            B4stampInstance(h, h->stamp, reinterpret_cast<const BSIM4v6model*>(h->header.model)->rdsmod, c->rhs);
        },
        [](CircuitRecord* c, ErrorCode failed) { CKTintegrateChargeReport(c, failed); });
    return code;
}
