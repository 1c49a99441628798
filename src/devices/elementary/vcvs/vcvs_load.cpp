// The voltage-controlled voltage source's stamp, the same in every
// analysis.
#include "devices/elementary/vcvs/vcvs_defs.h"

#include "maths/sparse/sparse.h"

ErrorCode VCVSload(ModelHeader* head, CircuitRecord*)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<VcvsInstance*>(instance);
            here->posBranch->Re += 1.0;
            here->negBranch->Re -= 1.0;
            here->branchPos->Re += 1.0;
            here->branchNeg->Re -= 1.0;
            here->branchCtrlPos->Re -= here->gain;
            here->branchCtrlNeg->Re += here->gain;
        }
    }
    return ERR_OK;
}

ErrorCode VCVSload(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    return VCVSload(head, circuit);
}
