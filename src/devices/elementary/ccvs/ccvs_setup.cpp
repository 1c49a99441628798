// Setting a current-controlled voltage source up, removing its branch, and
// the branch lookup it shares with the arbitrary source.
#include "devices/elementary/ccvs/ccvs_defs.h"

#include "devices/common/dev_visit.h"

#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "maths/sparse/sparse.h"

ErrorCode CCVSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, CcvsInstance>(head, [&](ModelHeader*, CcvsInstance* here) -> ErrorCode {
        int pos = here->header.terminalNodes[0];
        int neg = here->header.terminalNodes[1];
        if (pos == neg) {
            const char* names[] = { here->header.instanceName };
            if (activeFrontEnd && activeFrontEnd->reportError)
                activeFrontEnd->reportError(ERR_FATAL, "instance %s is a shorted CCVS", names);
            return ERR_UNSUPPORTED;
        }
        if (here->branch == 0) {
            NodeRecord* node = nullptr;
            if (ErrorCode error = CKTaddBranchUnknown(circuit, &node, here->header.instanceName, "branch"))
                return error;
            here->branch = node->equation;
        }
        here->controlBranch = here->controlName ? CKTlookupBranch(circuit, here->controlName) : 0;
        if (here->controlBranch == 0) {
            ELTreportUnknownControl(here->header.instanceName, here->controlName);
            return ERR_NO_PARAM;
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
        if (!(here->branchControl = sparse_element_at(matrix, br, here->controlBranch)))
            return ERR_NO_MEMORY;
        return ERR_OK;
    });
}

ErrorCode CCVSunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return ELTunprepareBranches(head, circuit);
}

int ASRCbranchLookup(CircuitRecord* circuit, ModelHeader* head, char* name)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            // Names are uids: the same name is the same pointer.
            if (instance->instanceName != name)
                continue;
            auto* here = reinterpret_cast<BranchInstanceHead*>(instance);
            if (here->branch == 0) {
                NodeRecord* node = nullptr;
                if (CKTaddBranchUnknown(circuit, &node, instance->instanceName, "branch") != ERR_OK)
                    return 0;
                here->branch = node->equation;
            }
            return here->branch;
        }
    }
    return 0;
}
