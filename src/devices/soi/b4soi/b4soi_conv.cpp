// The B4SOI convergence test, serial over every instance of every model
// (no owner filter): the drain current and the junction current that the
// last evaluation's linearisation predicts at the new solution (rhsOld)
// against the ones it stored. The drain test fails at equality, the
// junction test only above it; instances with off are skipped in the
// initial-fix iterations. The first instance outside adds 1 to
// nonConverged and ends the test.
//
// And the time-step control: the body, gate and drain charges (slots 12,
// 14, 16) of every instance, owned or not, as CKTchargeTruncation on each
// in turn.
#include "devices/soi/b4soi/b4soi_defs.h"

#include "devices/common/dev_charge_trunc.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;

double B4SOItolerance(const CircuitRecord* c, double a, double b)
{
    return c->abstol + c->reltol * std::max(std::fabs(a), std::fabs(b));
}

bool B4SOInotConverged(const M* m, const I* here, const CircuitRecord* c)
{
    if (here->off && (c->mode & initFixed))
        return false;
    const double* v = c->rhsOld;
    const double* s0 = c->stateVectors[0] + here->head.header.stateBase;
    const double vsp = v[here->head.sourcePrimeNode];
    const double vbs = m->type * (v[here->bodyNode] - vsp);
    const double vgs = m->type * (v[here->gateInternalNode] - vsp);
    const double vds = m->type * (v[here->head.drainPrimeNode] - vsp);
    const double vbd = vbs - vds;
    const double delvbs = vbs - s0[B4SOI_STATE_VBS];
    const double delvbd = vbd - s0[B4SOI_STATE_VBD];
    const double delvds = vds - s0[B4SOI_STATE_VDS];
    const double delvgs = vgs - s0[B4SOI_STATE_VGS];
    const double delvgd = (vgs - vds) - (s0[B4SOI_STATE_VGS] - s0[B4SOI_STATE_VDS]);
    const double cdhat = here->mode >= 0
        ? here->cd - here->gjdb * delvbd + here->gmbs * delvbs + here->gm * delvgs + here->gds * delvds
        : here->cd - (here->gjdb - here->gmbs) * delvbd - here->gm * delvgd + here->gds * delvds;
    if (std::fabs(cdhat - here->cd) >= B4SOItolerance(c, cdhat, here->cd))
        return true;
    const double cb = here->cjs + here->cjd;
    const double cbhat = cb + here->gjdb * delvbd + here->gjsb * delvbs;
    return std::fabs(cbhat - cb) > B4SOItolerance(c, cbhat, cb);
}

} // namespace

ErrorCode B4SOIconvCheck(ModelHeader* head, CircuitRecord* circuit)
{
    DEVvisitAll<M, I>(head, [circuit](M* model, I* here) -> ErrorCode {
        if (!B4SOInotConverged(model, here, circuit))
            return ERR_OK;
        circuit->nonConverged++;
        return ERR_SKIP_REST;
    });
    return ERR_OK;
}

ErrorCode B4SOItrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return DEVtruncateAllCharges(head, circuit, timeStep, DEV_TRUNC_CHARGE_SLOTS, 3);
}
