// The convergence test and the initial conditions of BSIM3v0 and BSIM3v1:
// both walk the instances as BSIM3v0 records (a BSIM3v1 instance starts
// with one) and read only the model's channel type.
//
// The test predicts the drain and bulk currents of the last evaluation at
// the new solution and compares them with the stored ones; the first
// instance outside tolerance adds 1 to nonConverged and ends the test.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "devices/bsim3/common/b3_setup.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// 1 when the instance is outside tolerance: the drain test fails at
// equality, the bulk test only above it.
int BSIM3v0notConverged(const BSIM3v0model* model, const BSIM3v0instance* h, const CircuitRecord* circuit)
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
    const double delvbs = vbs - s0[BSIM3V0_STATE_VBS];
    const double delvbd = vbd - s0[BSIM3V0_STATE_VBD];
    const double delvgs = vgs - s0[BSIM3V0_STATE_VGS];
    const double delvds = vds - s0[BSIM3V0_STATE_VDS];
    const double delvgd = vgd - (s0[BSIM3V0_STATE_VGS] - s0[BSIM3V0_STATE_VDS]);
    const double cdhat = h->mode >= 0 ? h->cd - h->gbd * delvbd + h->gmbs * delvbs + h->gm * delvgs + h->gds * delvds
                                      : h->cd - (h->gbd - h->gmbs) * delvbd - h->gm * delvgd + h->gds * delvds;
    const double reltol = circuit->reltol;
    const double abstol = circuit->abstol;
    if (std::fabs(cdhat - h->cd) >= reltol * std::max(std::fabs(cdhat), std::fabs(h->cd)) + abstol)
        return 1;
    const double cbhat = h->cbs + h->cbd + h->gbd * delvbd + h->gbs * delvbs;
    const double cb = h->cbs + h->cbd;
    return std::fabs(cbhat - cb) > reltol * std::max(std::fabs(cbhat), std::fabs(cb)) + abstol ? 1 : 0;
}

} // namespace

ErrorCode BSIM3v1convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    // A non-zero code of the visitor ends the walk; the test itself
    // reports 0.
    DEVvisitOwned<BSIM3v0model, BSIM3v0instance>(
        head, [circuit](BSIM3v0model* model, BSIM3v0instance* here) -> ErrorCode {
            if (!BSIM3v0notConverged(model, here, circuit))
                return ERR_OK;
            circuit->nonConverged++;
            return ERR_SKIP_REST;
        });
    return ERR_OK;
}

// The initial voltages not given, from the solution at the terminals and
// without the type sign.
ErrorCode BSIM3v1initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return B3initialCond<BSIM3v0instanceTable, BSIM3v0model, BSIM3v0instance>(head, circuit);
}
