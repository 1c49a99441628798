// The BSIM3v32 convergence test: the drain and bulk currents the last
// evaluation predicts at the new solution against the currents it stored
// (the family's B3notConverged). The first instance outside tolerance adds
// 1 to nonConverged and ends the test.
#include "devices/bsim3/bsim3v32/bsim3v32_eval.h"

#include "devices/common/dev_visit.h"

ErrorCode BSIM3v32convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    // A non-zero code of the visitor ends the walk; the test itself
    // reports 0.
    DEVvisitOwned<BSIM3v32model, BSIM3v32instance>(head,
        [circuit](BSIM3v32model* model, BSIM3v32instance* here) -> ErrorCode {
            if (!B3notConverged(model, here, circuit))
                return ERR_OK;
            circuit->nonConverged++;
            return ERR_SKIP_REST;
        });
    return ERR_OK;
}
