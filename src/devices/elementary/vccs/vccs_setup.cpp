// Setting a voltage-controlled current source up: its four matrix
// elements.
#include "devices/elementary/vccs/vccs_defs.h"

#include "devices/common/dev_visit.h"

#include "maths/sparse/sparse.h"

// Obtains for each source the matrix elements that VCCSload later writes through. The state count
// stays untouched, since the kind keeps no state.
ErrorCode VCCSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord*, int*)
{
    return DEVvisitAll<ModelHeader, VccsInstance>(head, [&](ModelHeader*, VccsInstance* here) -> ErrorCode {
        const int* nodes = here->header.terminalNodes;
        // The output node gives the row and the controlling node the column. A null element is
        // reported as out of memory, before the instance's remaining elements are requested.
        if (!(here->posCtrlPos = sparse_element_at(matrix, nodes[0], nodes[2])))
            return ERR_NO_MEMORY;
        if (!(here->posCtrlNeg = sparse_element_at(matrix, nodes[0], nodes[3])))
            return ERR_NO_MEMORY;
        if (!(here->negCtrlPos = sparse_element_at(matrix, nodes[1], nodes[2])))
            return ERR_NO_MEMORY;
        if (!(here->negCtrlNeg = sparse_element_at(matrix, nodes[1], nodes[3])))
            return ERR_NO_MEMORY;
        return ERR_OK;
    });
}
