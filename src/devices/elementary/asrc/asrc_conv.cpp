// The arbitrary source's convergence test: the expression's value must
// have settled since the last load.
#include "devices/elementary/asrc/asrc.h"

#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

ErrorCode ASRCconvCheck(ModelHeader* head, CircuitRecord* circuit)
{
    // The first instance that has not settled is the one reported.
    bool settled = true;
    return DEVvisitOwned<ModelHeader, AsrcInstance>(head, [&](ModelHeader*, AsrcInstance* here) -> ErrorCode {
        if (!settled)
            return ERR_OK;
        double f = 0.0;
        const double* x = nullptr;
        const double* d = nullptr;
        if (ErrorCode error = ASRCevaluate(here, circuit, &f, &x, &d))
            return error;
        double absolute = here->sourceType == ASRC_VOLTAGE_SOURCE ? circuit->vntol : circuit->abstol;
        double tolerance = absolute + circuit->reltol * std::max(std::fabs(here->lastValue), std::fabs(f));
        if (std::fabs(here->lastValue - f) > tolerance) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->header;
            settled = false;
        }
        return ERR_OK;
    });
}
