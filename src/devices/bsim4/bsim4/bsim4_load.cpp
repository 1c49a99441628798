// The BSIM4 (4.7) load: every instance of the circuit's parallel array is
// evaluated in the shared parallel instance loop (runs of instances
// taken from one counter, the failure of the lowest index kept), and the
// family's stamp adds the results on this thread in array order, each
// after its evaluation, also after a failure.
#include "devices/bsim4/bsim4/bsim4_defs.h"

#include "circuit/integrate.h"
#include "devices/bsim4/common/b4_stamp.h"
#include "devices/common/dev_parallel.h"

ErrorCode BSIM4load(ModelHeader* head, CircuitRecord* circuit)
{
    if (!head)
        return ERR_OK;
    auto* model = reinterpret_cast<BSIM4model*>(head);
    BSIM4instance* const* array = BSIM4instances(model);
    // Each instance is stamped on this thread in array order after its
    // evaluation, while the other threads evaluate theirs.
    const ErrorCode code = DEVparallelStampedLoop(&model->parallelCost, array, model->instanceCount, circuit,
        [](BSIM4instance* here, CircuitRecord* c) { return BSIM4evaluateInstance(here, c); },
        [](BSIM4instance* h, CircuitRecord* c) {
            B4stampInstance(h, h->stamp, reinterpret_cast<const BSIM4model*>(h->header.model)->rdsmod, c->rhs);
        },
        [](CircuitRecord* c, ErrorCode failed) { CKTintegrateChargeReport(c, failed); });
    return code;
}
