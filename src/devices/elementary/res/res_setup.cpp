// Setting a resistor up: its four matrix elements.
#include "devices/elementary/res/res_defs.h"

#include "circuit/stamp.h"
#include "devices/common/dev_visit.h"

ErrorCode RESprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord*, int*)
{
    return DEVvisitAll<ResistorModel, ResistorInstance>(head, [&](ResistorModel*, ResistorInstance* here) -> ErrorCode {
        const int pos = here->header.terminalNodes[0];
        const int neg = here->header.terminalNodes[1];
        return CKTconductanceElements(matrix, pos, neg, &here->posPos, &here->negNeg, &here->posNeg, &here->negPos);
    });
}
