// Setting a voltage source up: its branch unknown and matrix elements.
#include "devices/elementary/vsrc/vsrc.h"

#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

namespace {

ErrorCode VSRCmakeBranch(VsrcInstance* here, CircuitRecord* circuit)
{
    return ELTmakeBranch(circuit, here->header.instanceName, &here->branch);
}

// Needs here->branch already set, since the branch number indexes all four elements: two couple
// the terminal nodes to the branch current, two couple the branch equation to the node voltages.
// The first null element ends the call with ERR_NO_MEMORY, leaving the pointers found before it
// stored.
ErrorCode VSRCgetElements(SparseMatrix* matrix, VsrcInstance* here)
{
    int pos = here->header.terminalNodes[0];
    int neg = here->header.terminalNodes[1];
    if (!(here->posBranch = sparse_element_at(matrix, pos, here->branch)))
        return ERR_NO_MEMORY;
    if (!(here->negBranch = sparse_element_at(matrix, neg, here->branch)))
        return ERR_NO_MEMORY;
    if (!(here->branchNeg = sparse_element_at(matrix, here->branch, neg)))
        return ERR_NO_MEMORY;
    if (!(here->branchPos = sparse_element_at(matrix, here->branch, pos)))
        return ERR_NO_MEMORY;
    return ERR_OK;
}

} // namespace

ErrorCode VSRCprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, VsrcInstance>(head, [&](ModelHeader*, VsrcInstance* here) -> ErrorCode {
        // Runs before the branch is made, so an instance refused here gets neither a branch
        // unknown nor matrix elements.
        if (ErrorCode error = ELTrefuseShorted(&here->header, "VSRC"))
            return error;
        if (ErrorCode error = VSRCmakeBranch(here, circuit))
            return error;
        return VSRCgetElements(matrix, here);
    });
}

// Pole-zero counterpart of VSRCprepare: it makes the same branch and four elements, but without
// the shorted-terminal test, and adds a fifth element.
ErrorCode VSRCpzPrepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, VsrcInstance>(head, [&](ModelHeader*, VsrcInstance* here) -> ErrorCode {
        if (ErrorCode error = VSRCmakeBranch(here, circuit))
            return error;
        if (ErrorCode error = VSRCgetElements(matrix, here))
            return error;
        // The branch equation's own diagonal, which VSRCprepare never requests, so branchBranch is
        // set only on this path.
        if (!(here->branchBranch = sparse_element_at(matrix, here->branch, here->branch)))
            return ERR_NO_MEMORY;
        return ERR_OK;
    });
}
