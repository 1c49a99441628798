// Setting a resistor up: its four matrix elements and the rows the load
// runs down.
#include "devices/elementary/res/res_defs.h"

#include "circuit/stamp.h"
#include "devices/common/dev_visit.h"

ErrorCode RESprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord*, int*)
{
    ErrorCode error = DEVvisitAll<ResistorModel, ResistorInstance>(
        head, [&](ResistorModel*, ResistorInstance* here) -> ErrorCode {
            const int pos = here->header.terminalNodes[0];
            const int neg = here->header.terminalNodes[1];
            return CKTconductanceElements(matrix, pos, neg, &here->posPos, &here->negNeg, &here->posNeg, &here->negPos);
        });
    DEVbuildLoadRows<ResistorModel, ResistorInstance>(head, [](ResistorInstance* here, ResistorLoadRow* row) {
        *row = { here->posPos, here->negNeg, here->posNeg, here->negPos, here, here->header.terminalNodes[0],
            here->header.terminalNodes[1] };
    });
    return error;
}
