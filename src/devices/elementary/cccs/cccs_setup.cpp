// Setting a current-controlled current source up: its controlling branch
// and two matrix elements.
#include "devices/elementary/cccs/cccs_defs.h"

#include "circuit/models.h"
#include "devices/elementary/ccvs/ccvs_defs.h"
#include "maths/sparse/sparse.h"

ErrorCode CCCSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<CccsInstance*>(instance);
            here->controlBranch = here->controlName ? CKTlookupBranch(circuit, here->controlName) : 0;
            if (here->controlBranch == 0) {
                CCVSreportUnknownControl(instance->instanceName, here->controlName);
                return ERR_NO_PARAM;
            }
            if (!(here->posControl = sparse_element_at(matrix, instance->terminalNodes[0], here->controlBranch)))
                return ERR_NO_MEMORY;
            if (!(here->negControl = sparse_element_at(matrix, instance->terminalNodes[1], here->controlBranch)))
                return ERR_NO_MEMORY;
        }
    }
    return ERR_OK;
}
