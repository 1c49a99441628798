// Setting a current-controlled voltage source up: its branch, its
// controlling branch and its matrix elements.
#include "devices/elementary/ccvs/ccvs_defs.h"

#include "devices/common/dev_visit.h"

#include "circuit/models.h"
#include "maths/sparse/sparse.h"

// Gives each instance its own branch, resolves the controlling one and makes the five elements
// CCVSload stamps. Both branch numbers must be known first, since they are the rows and columns of
// those elements.
ErrorCode CCVSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, CcvsInstance>(head, [&](ModelHeader*, CcvsInstance* here) -> ErrorCode {
        // With both terminals on one node, the +1 and -1 of the branch row would cancel and leave
        // no output voltage in the equation.
        if (ErrorCode error = ELTrefuseShorted(&here->header, "CCVS"))
            return error;
        if (ErrorCode error = ELTmakeBranch(circuit, here->header.instanceName, &here->branch))
            return error;
        here->controlBranch = here->controlName ? CKTlookupBranch(circuit, here->controlName) : 0;
        if (here->controlBranch == 0) {
            ELTreportUnknownControl(here->header.instanceName, here->controlName);
            return ERR_NO_PARAM;
        }
        if (ErrorCode error = ELToutputBranchElements(matrix, here))
            return error;
        const int br = here->branch;
        // This element lies in the source's own branch row, where CCVSload subtracts the gain.
        if (!(here->branchControl = sparse_element_at(matrix, br, here->controlBranch)))
            return ERR_NO_MEMORY;
        return ERR_OK;
    });
}
