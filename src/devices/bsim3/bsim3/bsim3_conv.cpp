// The BSIM3 convergence test: the drain and bulk currents the last
// evaluation predicts at the new solution against the currents it stored.
// The first instance outside tolerance adds 1 to nonConverged and ends the
// test.
#include "devices/bsim3/bsim3/bsim3_eval.h"

#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// 1 when the instance is outside tolerance: the drain test fails at
// equality, the bulk test only above it.
int BSIM3notConverged(const BSIM3model* model, const BSIM3instance* h, const CircuitRecord* circuit)
{
    if (h->off && (circuit->mode & initFixed))
        return 0;
    const double t = model->type;
    const double* x = circuit->rhsOld;
    const int* n = h->head.header.terminalNodes;
    const double vsp = x[h->head.sourcePrimeNode];
    const double vbs = t * (x[n[MOS_BULK_TERMINAL]] - vsp);
    const double vgs = t * (x[n[MOS_GATE_TERMINAL]] - vsp);
    const double vds = t * (x[h->head.drainPrimeNode] - vsp);
    const double* s0 = circuit->stateVectors[0] + h->head.header.stateBase;
    const BSIM3prediction p = BSIM3predict(h, s0, vbs, vgs, vds);
    const double reltol = circuit->reltol;
    const double abstol = circuit->abstol;
    if (std::fabs(p.cdhat - p.cdd) >= reltol * std::max(std::fabs(p.cdhat), std::fabs(p.cdd)) + abstol)
        return 1;
    return std::fabs(p.cbhat - p.ibtot) > reltol * std::max(std::fabs(p.cbhat), std::fabs(p.ibtot)) + abstol ? 1 : 0;
}

} // namespace

ErrorCode BSIM3convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    // A non-zero code of the visitor ends the walk; the test itself
    // reports 0.
    DEVvisitOwned<BSIM3model, BSIM3instance>(head, [circuit](BSIM3model* model, BSIM3instance* here) -> ErrorCode {
        if (!BSIM3notConverged(model, here, circuit))
            return ERR_OK;
        circuit->nonConverged++;
        return ERR_SKIP_REST;
    });
    return ERR_OK;
}
