// The SOI3 convergence test: the drain, body and power predictions of the
// last evaluation at the newest solution against the stored values; the
// first instance that fails is the circuit's trouble instance.
#include "devices/soi/soi3/soi3_load.h"

#include "devices/common/dev_count.h"

#include <algorithm>
#include <cmath>

namespace {

using I = SOI3instance;
using M = SOI3model;

bool SOI3near(double predicted, double stored, double reltol, double abstol)
{
    return std::fabs(predicted - stored) < reltol * std::max(std::fabs(predicted), std::fabs(stored)) + abstol;
}

} // namespace

ErrorCode SOI3convCheck(ModelHeader* head, CircuitRecord* circuit)
{
    for (auto* model = reinterpret_cast<M*>(head); model; model = reinterpret_cast<M*>(model->header.nextModel)) {
        for (InstanceHeader* instance = model->header.instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<I*>(instance);
            SOI3bias b;
            SOI3readBias(model, here, circuit->rhs, &b);
            SOI3prediction p;
            SOI3predict(here, circuit->stateVectors[0] + instance->stateBase, b, &p);
            const double reltol = circuit->reltol;
            const double abstol = circuit->abstol;
            const bool bodyOff =
                std::fabs(p.cbhat - p.cb) > reltol * std::max(std::fabs(p.cbhat), std::fabs(p.cb)) + abstol;
            if (!SOI3near(p.cdhat, here->id, reltol, abstol) || bodyOff || !SOI3near(p.phat, here->power, reltol, abstol)) {
                DEVcountNonConverged(circuit);
                circuit->troubleInstance = instance;
                return ERR_OK;
            }
        }
    }
    return ERR_OK;
}
