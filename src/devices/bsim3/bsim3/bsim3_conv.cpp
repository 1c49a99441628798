// The BSIM3 convergence test: the drain and bulk currents the last
// evaluation predicts at the new solution against the currents it stored.
// The first instance outside tolerance adds 1 to nonConverged and ends the
// test.
#include "devices/bsim3/bsim3/bsim3_defs.h"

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
    const double vbd = vbs - vds;
    const double vgd = vgs - vds;
    const double* s0 = circuit->stateVectors[0] + h->head.header.stateBase;
    const double vgdo = s0[BSIM3_STATE_VGS] - s0[BSIM3_STATE_VDS];
    const double delvbs = vbs - s0[BSIM3_STATE_VBS];
    const double delvbd = vbd - s0[BSIM3_STATE_VBD];
    const double delvgs = vgs - s0[BSIM3_STATE_VGS];
    const double delvds = vds - s0[BSIM3_STATE_VDS];
    const double delvgd = vgd - vgdo;
    double cd, cdhat;
    if (h->mode >= 0) {
        cd = h->cd - h->cbd + h->csub;
        cdhat = cd - h->gbd * delvbd + (h->gmbs + h->gbbs) * delvbs + (h->gm + h->gbgs) * delvgs
            + (h->gds + h->gbds) * delvds;
    } else {
        cd = h->cd - h->cbd;
        cdhat = cd + (h->gmbs - h->gbd) * delvbd + h->gm * delvgd - h->gds * delvds;
    }
    const double reltol = circuit->reltol;
    const double abstol = circuit->abstol;
    if (std::fabs(cdhat - cd) >= reltol * std::max(std::fabs(cdhat), std::fabs(cd)) + abstol)
        return 1;
    const double cb = h->cbs + h->cbd - h->csub;
    const double cbhat = h->mode >= 0
        ? cb + h->gbd * delvbd + (h->gbs - h->gbbs) * delvbs - h->gbgs * delvgs - h->gbds * delvds
        : cb + h->gbs * delvbs + (h->gbd - h->gbbs) * delvbd - h->gbgs * delvgd + h->gbds * delvds;
    return std::fabs(cbhat - cb) > reltol * std::max(std::fabs(cbhat), std::fabs(cb)) + abstol ? 1 : 0;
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
