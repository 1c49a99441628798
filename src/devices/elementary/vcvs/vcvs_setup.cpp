// Setting a voltage-controlled voltage source up: its branch and its
// matrix elements.
#include "devices/elementary/vcvs/vcvs_defs.h"

#include "devices/common/dev_visit.h"

#include "maths/sparse/sparse.h"

ErrorCode VCVSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, VcvsInstance>(head, [&](ModelHeader*, VcvsInstance* here) -> ErrorCode {
        if (ErrorCode error = ELTrefuseShorted(&here->header, "VCVS"))
            return error;
        // A current-controlled element set up earlier may have made the
        // branch through the lookup already.
        if (ErrorCode error = ELTmakeBranch(circuit, here->header.instanceName, &here->branch))
            return error;
        if (ErrorCode error = ELToutputBranchElements(matrix, here))
            return error;
        const int br = here->branch;
        if (!(here->branchCtrlPos = sparse_element_at(matrix, br, here->header.terminalNodes[2])))
            return ERR_NO_MEMORY;
        if (!(here->branchCtrlNeg = sparse_element_at(matrix, br, here->header.terminalNodes[3])))
            return ERR_NO_MEMORY;
        return ERR_OK;
    });
}
