// The current-controlled current source's stamp, the same in every
// analysis.
#include "devices/elementary/cccs/cccs_defs.h"

#include "devices/common/dev_visit.h"

#include "maths/sparse/sparse.h"

// Adds the gain to the two elements CCCSprepare stored, which must exist by then. The stamps
// accumulate, since sources sharing a node and a control share an element.
ErrorCode CCCSload(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitOwned<ModelHeader, CccsInstance>(head, [&](ModelHeader*, CccsInstance* here) -> ErrorCode {
        here->posControl->Re += here->gain;
        here->negControl->Re -= here->gain;
        return ERR_OK;
    });
}

ErrorCode CCCSload(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    return CCCSload(head, circuit);
}
