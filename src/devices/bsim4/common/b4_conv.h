// The convergence test of the BSIM4v5 and BSIM4v6 kinds: the currents the
// last evaluation predicts at the new solution against the ones it stored.
// The first instance outside tolerance adds 1 to nonConverged and ends the
// test (no further instance or model is looked at). Returns 0.
#pragma once

#include "circuit/circuit.h"
#include "devices/bsim4/common/b4_predict.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace b4_conv_detail {

// |hat - tot| at or above its tolerance.
inline bool B4outside(double hat, double tot, double reltol, double abstol)
{
    return std::fabs(hat - tot) >= reltol * std::max(std::fabs(hat), std::fabs(tot)) + abstol;
}

// 1 when the instance is not converged: the drain, series and gate pairs
// fail at equality, the bulk pair only above it.
template <class Model, class Instance>
int B4notConverged(const Model* model, const Instance* here, const CircuitRecord* c)
{
    if (here->off && (c->mode & initFixed))
        return 0;
    const double* s0 = c->stateVectors[0] + here->header.stateBase;
    const B4voltages v = B4voltagesAt(here, c->rhsOld, model->polarity);
    const B4prediction p = B4predict(here, B4deltasAt(here, s0, v));
    const double r = c->reltol;
    const double a = c->abstol;
    if (B4outside(p.cdhat, p.Idtot, r, a) || B4outside(p.cseshat, p.Isestot, r, a)
        || B4outside(p.cdedhat, p.Idedtot, r, a) || B4outside(p.cgshat, p.Igstot, r, a)
        || B4outside(p.cgdhat, p.Igdtot, r, a) || B4outside(p.cgbhat, p.Igbtot, r, a))
        return 1;
    return std::fabs(p.cbhat - p.Ibtot) > r * std::max(std::fabs(p.Ibtot), std::fabs(p.cbhat)) + a ? 1 : 0;
}

} // namespace b4_conv_detail

template <class Model, class Instance> ErrorCode B4convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    DEVvisitOwned<Model, Instance>(head, [circuit](Model* model, Instance* here) -> ErrorCode {
        if (!b4_conv_detail::B4notConverged(model, here, circuit))
            return ERR_OK;
        circuit->nonConverged++;
        return ERR_SKIP_REST;
    });
    return ERR_OK;
}
