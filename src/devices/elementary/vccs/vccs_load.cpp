// The voltage-controlled current source's stamp, the same in every
// analysis.
#include "devices/elementary/vccs/vccs_defs.h"

#include "devices/common/dev_visit.h"

#include "maths/sparse/sparse.h"

// Adds each visited source's gain into the four elements that VCCSprepare stored, so prepare must
// have succeeded first. The pointers are used unchecked.
ErrorCode VCCSload(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitOwned<ModelHeader, VccsInstance>(head, [&](ModelHeader*, VccsInstance* here) -> ErrorCode {
        // With a gain of 0.002 and 3 V across the controlling nodes, row pos gains 0.006 A and row
        // neg loses it.
        here->posCtrlPos->Re += here->gain;
        here->posCtrlNeg->Re -= here->gain;
        here->negCtrlPos->Re -= here->gain;
        here->negCtrlNeg->Re += here->gain;
        return ERR_OK;
    });
}

ErrorCode VCCSload(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    return VCCSload(head, circuit);
}
