// The arbitrary source's convergence test: the expression's value must
// have settled since the last load.
#include "devices/elementary/asrc/asrc.h"

#include <algorithm>
#include <cmath>

ErrorCode ASRCconvCheck(ModelHeader* head, CircuitRecord* circuit)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<AsrcInstance*>(instance);
            double f = 0.0;
            const double* x = nullptr;
            const double* d = nullptr;
            if (ErrorCode error = ASRCevaluate(here, circuit, &f, &x, &d))
                return error;
            double absolute = here->sourceType == ASRC_VOLTAGE_SOURCE ? circuit->vntol : circuit->abstol;
            double tolerance = absolute + circuit->reltol * std::max(std::fabs(here->lastValue), std::fabs(f));
            if (std::fabs(here->lastValue - f) > tolerance) {
                circuit->nonConverged++;
                circuit->troubleInstance = instance;
                return ERR_OK;
            }
        }
    }
    return ERR_OK;
}
