// The current-controlled current source's stamp, the same in every
// analysis.
#include "devices/elementary/cccs/cccs_defs.h"

#include "maths/sparse/sparse.h"

ErrorCode CCCSload(ModelHeader* head, CircuitRecord*)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<CccsInstance*>(instance);
            here->posControl->Re += here->gain;
            here->negControl->Re -= here->gain;
        }
    }
    return ERR_OK;
}

ErrorCode CCCSload(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    return CCCSload(head, circuit);
}
