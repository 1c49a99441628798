// The voltage-controlled voltage source's stamp, the same in every
// analysis.
#include "devices/elementary/vcvs/vcvs_defs.h"

#include "devices/common/dev_visit.h"

#include "maths/sparse/sparse.h"

// Stamps each visited source through the six elements that VCVSprepare obtained, adding to them so
// that other contributions remain.
ErrorCode VCVSload(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitOwned<ModelHeader, VcvsInstance>(head, [&](ModelHeader*, VcvsInstance* here) -> ErrorCode {
        here->posBranch->Re += 1.0;
        here->negBranch->Re -= 1.0;
        here->branchPos->Re += 1.0;
        here->branchNeg->Re -= 1.0;
        // With a gain of 10 and 0.2 V across the controlling nodes, the branch row balances at 2 V
        // across the output.
        here->branchCtrlPos->Re -= here->gain;
        here->branchCtrlNeg->Re += here->gain;
        return ERR_OK;
    });
}

ErrorCode VCVSload(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    return VCVSload(head, circuit);
}
