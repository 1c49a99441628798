// Setting a resistor up: its four matrix elements.
#include "devices/elementary/res/res_defs.h"

#include "maths/sparse/sparse.h"

ErrorCode RESprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord*, int*)
{
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<ResistorInstance*>(instance);
            int pos = instance->terminalNodes[0];
            int neg = instance->terminalNodes[1];
            if (!(here->posPos = sparse_element_at(matrix, pos, pos)))
                return ERR_NO_MEMORY;
            if (!(here->negNeg = sparse_element_at(matrix, neg, neg)))
                return ERR_NO_MEMORY;
            if (!(here->posNeg = sparse_element_at(matrix, pos, neg)))
                return ERR_NO_MEMORY;
            if (!(here->negPos = sparse_element_at(matrix, neg, pos)))
                return ERR_NO_MEMORY;
        }
    }
    return ERR_OK;
}
