// Setting a current source up, and the branch lookup that both independent
// sources share.
#include "devices/elementary/isrc/isrc.h"

#include "devices/common/dev_visit.h"

#include "circuit/frontend_interface.h"
#include "maths/sparse/sparse.h"

namespace {

ErrorCode ISRCmakeBranch(CircuitRecord* circuit, char* name, int* branch)
{
    if (*branch != 0)
        return ERR_OK;
    NodeRecord* node = nullptr;
    if (ErrorCode error = CKTaddBranchUnknown(circuit, &node, name, "branch"))
        return error;
    *branch = node->equation;
    return ERR_OK;
}

} // namespace

ErrorCode ISRCprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, IsrcInstance>(head, [&](ModelHeader*, IsrcInstance* here) -> ErrorCode {
        int pos = here->header.terminalNodes[0];
        int neg = here->header.terminalNodes[1];
        if (pos == neg) {
            const char* names[] = { here->header.instanceName };
            if (activeFrontEnd && activeFrontEnd->reportError)
                activeFrontEnd->reportError(ERR_FATAL, "instance %s is a shorted ISRC", names);
            return ERR_UNSUPPORTED;
        }
        if (ErrorCode error = ISRCmakeBranch(circuit, here->header.instanceName, &here->branch))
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

int ISRCbranchLookup(CircuitRecord* circuit, ModelHeader* head, char* name)
{
    // The same lookup serves both kinds: their records keep the branch at
    // the place BranchInstanceHead gives.
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            if (instance->instanceName != name)
                continue;
            auto* here = reinterpret_cast<BranchInstanceHead*>(instance);
            if (ISRCmakeBranch(circuit, name, &here->branch) != ERR_OK)
                return 0;
            return here->branch;
        }
    }
    return 0;
}
