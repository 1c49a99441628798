// Setting a current source up.
#include "devices/elementary/isrc/isrc.h"

#include "devices/common/dev_visit.h"

#include "circuit/frontend_interface.h"
#include "maths/sparse/sparse.h"

// Gives each current source a branch unknown and looks up the three matrix elements that the loads
// stamp through. The first failure is returned as an error code.
ErrorCode ISRCprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, IsrcInstance>(head, [&](ModelHeader*, IsrcInstance* here) -> ErrorCode {
        int pos = here->header.terminalNodes[0];
        int neg = here->header.terminalNodes[1];
        // With both terminals on one node, the +1 and -1 of the branch column would fall on the
        // same element and cancel.
        if (pos == neg) {
            const char* names[] = { here->header.instanceName };
            if (activeFrontEnd && activeFrontEnd->reportError)
                activeFrontEnd->reportError(ERR_FATAL, "instance %s is a shorted ISRC", names);
            return ERR_UNSUPPORTED;
        }
        // The branch comes first because its number is the row or column index of the elements
        // below.
        if (ErrorCode error = ELTmakeBranch(circuit, here->header.instanceName, &here->branch))
            return error;
        if (!(here->negBranch = sparse_element_at(matrix, neg, here->branch)))
            return ERR_NO_MEMORY;
        if (!(here->posBranch = sparse_element_at(matrix, pos, here->branch)))
            return ERR_NO_MEMORY;
        if (!(here->branchBranch = sparse_element_at(matrix, here->branch, here->branch)))
            return ERR_NO_MEMORY;
        return ERR_OK;
    });
}
