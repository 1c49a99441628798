// The BSIM4 (4.7) load: every instance of the circuit's parallel array is
// evaluated in the shared parallel instance loop (runs of instances
// taken from one counter, the failure of the lowest index kept), then the family's stamp
// adds the results on this thread in array order, also after a failure.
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
    const ErrorCode code = DEVparallelInstanceLoop(&model->parallelCost, array, model->instanceCount, circuit,
        [](BSIM4instance* here, CircuitRecord* c) { return BSIM4evaluateInstance(here, c); },
        [](CircuitRecord* c, ErrorCode failed) { CKTintegrateChargeReport(c, failed); });
    double* rhs = circuit->rhs;
    for (int i = 0; i < model->instanceCount; i++) {
        const BSIM4instance* h = array[i];
        B4stampInstance(h, h->stamp, reinterpret_cast<const BSIM4model*>(h->header.model)->rdsmod, rhs);
    }
    return code;
}
