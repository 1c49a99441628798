// The current-controlled voltage source's stamps, the same in every
// analysis.
#include "devices/elementary/ccvs/ccvs_defs.h"

#include "devices/common/dev_visit.h"

#include "maths/sparse/sparse.h"

ErrorCode CCVSload(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitOwned<ModelHeader, CcvsInstance>(head, [&](ModelHeader*, CcvsInstance* here) -> ErrorCode {
        here->posBranch->Re += 1.0;
        here->negBranch->Re -= 1.0;
        here->branchPos->Re += 1.0;
        here->branchNeg->Re -= 1.0;
        here->branchControl->Re -= here->gain;
        return ERR_OK;
    });
}

ErrorCode CCVSloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    // The pole-zero matrix takes the full stamp, the transresistance
    // included.
    return CCVSload(head, circuit);
}
