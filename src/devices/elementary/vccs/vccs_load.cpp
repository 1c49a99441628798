// The voltage-controlled current source's stamp, the same in every
// analysis.
#include "devices/elementary/vccs/vccs_defs.h"

#include "maths/sparse/sparse.h"

ErrorCode VCCSload(ModelHeader* head, CircuitRecord*)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<VccsInstance*>(instance);
            here->posCtrlPos->Re += here->gain;
            here->posCtrlNeg->Re -= here->gain;
            here->negCtrlPos->Re -= here->gain;
            here->negCtrlNeg->Re += here->gain;
        }
    }
    return ERR_OK;
}

ErrorCode VCCSload(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    return VCCSload(head, circuit);
}
