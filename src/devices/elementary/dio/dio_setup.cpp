// Setting a diode up: model and instance defaults, five state slots, the
// internal anode node behind the series resistance, and the seven matrix
// elements; and the removal of the internal node before a new setup.
#include "devices/elementary/dio/dio_defs.h"

#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

namespace {

ErrorCode DIOmakeInternalNode(DiodeInstance* here, CircuitRecord* circuit)
{
    NodeRecord* node = nullptr;
    ErrorCode error = CKTaddNodeUnknown(circuit, &node, here->header.instanceName, "internal");
    if (error && !(error == ERR_EXISTS && node))
        return error;
    here->posPrimeNode = node->equation;
    if (circuit->optionFlags & OPTION_COPYNODESETS) {
        const NodeRecord* outer = CKTnodeOfNumber(circuit, here->header.terminalNodes[0]);
        if (outer && (outer->given & NODE_NODESET_GIVEN)) {
            node->nodesetValue = outer->nodesetValue;
            node->given |= NODE_NODESET_GIVEN;
        }
    }
    return ERR_OK;
}

ErrorCode DIOgetElements(SparseMatrix* matrix, DiodeInstance* here)
{
    const int pos = here->header.terminalNodes[0];
    const int neg = here->header.terminalNodes[1];
    const int prime = here->posPrimeNode;
    struct {
        SparseElement** element;
        int row;
        int column;
    } entries[] = {
        { &here->posPosPrime, pos, prime }, { &here->negPosPrime, neg, prime },
        { &here->posPrimePos, prime, pos }, { &here->posPrimeNeg, prime, neg },
        { &here->posPos, pos, pos },        { &here->negNeg, neg, neg },
        { &here->posPrimePosPrime, prime, prime },
    };
    for (const auto& entry : entries) {
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

} // namespace

// rs, bv and tnom have no default (their rows say so): rs and bv act only
// when given, tnom is the circuit's at the temperature pass.
ErrorCode DIOprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<DiodeModel>(head, [](DiodeModel* model) { DEVapplyDefaults(DIOmodelTable, model); });
    return DEVvisitAll<DiodeModel, DiodeInstance>(head, [&](DiodeModel* model, DiodeInstance* here) -> ErrorCode {
        if (here->header.owner == processOwnerId) {
            DEVapplyDefaults(DIOinstanceTable, here);
            here->header.stateBase = *stateCount;
            *stateCount += DIO_STATE_COUNT;
        }
        if (model->resist == 0.0) {
            here->posPrimeNode = here->header.terminalNodes[0];
        } else if (here->posPrimeNode == 0) {
            if (ErrorCode error = DIOmakeInternalNode(here, circuit))
                return error;
        }
        return DIOgetElements(matrix, here);
    });
}

ErrorCode DIOunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<DiodeModel, DiodeInstance>(head, [&](DiodeModel*, DiodeInstance* here) {
        if (here->posPrimeNode != 0 && here->posPrimeNode != here->header.terminalNodes[0])
            CKTremoveNodeNum(circuit, here->posPrimeNode);
        here->posPrimeNode = 0;
    });
}
