// Setting a current-controlled current source up: its controlling branch
// and two matrix elements.
#include "devices/elementary/cccs/cccs_defs.h"

#include "devices/common/dev_visit.h"

#include "circuit/models.h"
#include "devices/elementary/common/elt_branch.h"
#include "maths/sparse/sparse.h"

// Finds the controlling branch of each instance and makes the two matrix elements in that branch's
// column, keeping the pointers CCCSload writes through. The state count is left untouched.
ErrorCode CCCSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, CccsInstance>(head, [&](ModelHeader*, CccsInstance* here) -> ErrorCode {
        here->controlBranch = here->controlName ? CKTlookupBranch(circuit, here->controlName) : 0;
        // Equation 0 is ground and never a branch, so a missing name and a failed lookup both end
        // here, before an element could be made in column 0.
        if (here->controlBranch == 0) {
            ELTreportUnknownControl(here->header.instanceName, here->controlName);
            return ERR_NO_PARAM;
        }
        if (!(here->posControl = sparse_element_at(matrix, here->header.terminalNodes[0], here->controlBranch)))
            return ERR_NO_MEMORY;
        if (!(here->negControl = sparse_element_at(matrix, here->header.terminalNodes[1], here->controlBranch)))
            return ERR_NO_MEMORY;
        return ERR_OK;
    });
}
