// Setting a current-controlled switch up: model defaults, state slots, the
// controlling branch and the four matrix elements.
#include "devices/elementary/csw/csw_defs.h"

#include "circuit/models.h"
#include "devices/elementary/common/elt_branch.h"
#include "maths/sparse/sparse.h"

ErrorCode CSWprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        CSWmodelDefaults(reinterpret_cast<SwitchModel*>(header), circuit);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<SwitchInstance*>(instance);
            if (instance->owner == processOwnerId) {
                instance->stateBase = *stateCount;
                *stateCount += SW_STATE_COUNT;
            }
            here->controlBranch = here->control ? CKTlookupBranch(circuit, here->control) : 0;
            if (here->controlBranch == 0) {
                ELTreportUnknownControl(instance->instanceName, here->control);
                return ERR_NO_PARAM;
            }
            int pos = instance->terminalNodes[0];
            int neg = instance->terminalNodes[1];
            if (!(here->posPos = sparse_element_at(matrix, pos, pos)))
                return ERR_NO_MEMORY;
            if (!(here->posNeg = sparse_element_at(matrix, pos, neg)))
                return ERR_NO_MEMORY;
            if (!(here->negPos = sparse_element_at(matrix, neg, pos)))
                return ERR_NO_MEMORY;
            if (!(here->negNeg = sparse_element_at(matrix, neg, neg)))
                return ERR_NO_MEMORY;
        }
    }
    return ERR_OK;
}
