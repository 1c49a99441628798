// Setting a voltage-controlled voltage source up, removing its branch, and
// the lookup of its branch by name.
#include "devices/elementary/vcvs/vcvs_defs.h"

#include "devices/common/dev_visit.h"

#include "circuit/frontend_interface.h"
#include "maths/sparse/sparse.h"

ErrorCode VCVSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, VcvsInstance>(head, [&](ModelHeader*, VcvsInstance* here) -> ErrorCode {
        int pos = here->header.terminalNodes[0];
        int neg = here->header.terminalNodes[1];
        if (pos == neg) {
            const char* names[] = { here->header.instanceName };
            if (activeFrontEnd && activeFrontEnd->reportError)
                activeFrontEnd->reportError(ERR_FATAL, "instance %s is a shorted VCVS", names);
            return ERR_UNSUPPORTED;
        }
        // A current-controlled element set up earlier may have made the
        // branch through the lookup already.
        if (here->branch == 0) {
            NodeRecord* node = nullptr;
            if (ErrorCode error = CKTaddBranchUnknown(circuit, &node, here->header.instanceName, "branch"))
                return error;
            here->branch = node->equation;
        }
        int br = here->branch;
        if (!(here->posBranch = sparse_element_at(matrix, pos, br)))
            return ERR_NO_MEMORY;
        if (!(here->negBranch = sparse_element_at(matrix, neg, br)))
            return ERR_NO_MEMORY;
        if (!(here->branchPos = sparse_element_at(matrix, br, pos)))
            return ERR_NO_MEMORY;
        if (!(here->branchNeg = sparse_element_at(matrix, br, neg)))
            return ERR_NO_MEMORY;
        if (!(here->branchCtrlPos = sparse_element_at(matrix, br, here->header.terminalNodes[2])))
            return ERR_NO_MEMORY;
        if (!(here->branchCtrlNeg = sparse_element_at(matrix, br, here->header.terminalNodes[3])))
            return ERR_NO_MEMORY;
        return ERR_OK;
    });
}

ErrorCode VCVSunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return ELTunprepareBranches(head, circuit);
}

int VCVSbranchLookup(CircuitRecord* circuit, ModelHeader* head, char* name)
{
    // The record keeps its branch where the independent sources keep
    // theirs, so their lookup serves unchanged.
    return ELTbranchLookup(circuit, head, name);
}
