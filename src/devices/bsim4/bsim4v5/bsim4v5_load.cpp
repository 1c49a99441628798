// The BSIM4v5 load: on the calling thread, every model and its instances in
// list order; each instance this process owns is evaluated and its
// contributions added to the matrix and right-hand side right away. In
// initSmallSignal the evaluations only bring the capacitances and charge
// states up to date and nothing is stamped. The first failed integration
// is returned at once, the earlier instances' contributions left in place.
#include "devices/bsim4/bsim4v5/bsim4v5_eval.h"

#include "circuit/integrate.h"
#include "devices/bsim4/common/b4_stamp.h"
#include "devices/common/dev_visit.h"

ErrorCode BSIM4v5load(ModelHeader* head, CircuitRecord* circuit)
{
    const bool stamps = !(circuit->mode & initSmallSignal);
    double values[BSIM4v6_STAMP_COUNT] = {};
    return DEVvisitOwned<BSIM4v5model, BSIM4v5instance>(head, [&](BSIM4v5model* model, BSIM4v5instance* here) -> ErrorCode {
        if (const ErrorCode code = BSIM4v5evaluateInstance(here, circuit, values)) {
            CKTintegrateChargeReport(circuit, code);
            return code;
        }
        if (stamps)
            B4stampInstance(here, values, model->rdsmod, circuit->rhs);
        return ERR_OK;
    });
}
