// Setting a voltage-controlled voltage source up, removing its branch, and
// the lookup of its branch by name.
#include "devices/elementary/vcvs/vcvs_defs.h"

#include "circuit/frontend_interface.h"
#include "devices/elementary/isrc/isrc.h"
#include "maths/sparse/sparse.h"

ErrorCode VCVSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<VcvsInstance*>(instance);
            int pos = instance->terminalNodes[0];
            int neg = instance->terminalNodes[1];
            if (pos == neg) {
                const char* names[] = { instance->instanceName };
                if (activeFrontEnd && activeFrontEnd->reportError)
                    activeFrontEnd->reportError(ERR_FATAL, "instance %s is a shorted VCVS", names);
                return ERR_UNSUPPORTED;
            }
            // A current-controlled element set up earlier may have made the
            // branch through the lookup already.
            if (here->branch == 0) {
                NodeRecord* node = nullptr;
                if (ErrorCode error = CKTaddBranchUnknown(circuit, &node, instance->instanceName, "branch"))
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
            if (!(here->branchCtrlPos = sparse_element_at(matrix, br, instance->terminalNodes[2])))
                return ERR_NO_MEMORY;
            if (!(here->branchCtrlNeg = sparse_element_at(matrix, br, instance->terminalNodes[3])))
                return ERR_NO_MEMORY;
        }
    }
    return ERR_OK;
}

ErrorCode VCVSunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return INDunprepare(head, circuit);
}

int VCVSbranchLookup(CircuitRecord* circuit, ModelHeader* head, char* name)
{
    // The record keeps its branch where the independent sources keep
    // theirs, so their lookup serves unchanged.
    return ISRCbranchLookup(circuit, head, name);
}
