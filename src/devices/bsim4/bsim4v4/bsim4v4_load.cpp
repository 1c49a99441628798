// The BSIM4v4 load: on the calling thread, every model and its instances in
// list order; each instance this process owns is evaluated and its
// contributions added to the matrix and right-hand side right away. In
// initSmallSignal nothing is stamped. The first failed integration is
// returned at once, the earlier instances' contributions left in place.
#include "devices/bsim4/bsim4v4/bsim4v4_eval.h"

#include "circuit/integrate.h"
#include "devices/bsim4/common/b4_stamp.h"
#include "devices/common/dev_visit.h"

ErrorCode BSIM4v4load(ModelHeader* head, CircuitRecord* circuit)
{
    const bool stamps = !(circuit->mode & initSmallSignal);
    double values[BSIM4v6_STAMP_COUNT] = {};
    return DEVvisitOwned<BSIM4v4model, BSIM4v4instance>(head, [&](BSIM4v4model* model, BSIM4v4instance* here) -> ErrorCode {
        if (const ErrorCode code = BSIM4v4evaluateInstance(here, circuit, values)) {
            CKTintegrateChargeReport(circuit, code);
            return code;
        }
        if (stamps)
            B4stampInstance(here, values, model->rdsmod, circuit->rhs);
        return ERR_OK;
    });
}
