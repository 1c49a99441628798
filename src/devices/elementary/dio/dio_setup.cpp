// Setting a diode up: model and instance defaults, five state slots, the
// internal anode node behind the series resistance, and the seven matrix
// elements; and the removal of the internal node before a new setup.
#include "devices/elementary/dio/dio_defs.h"

#include "maths/sparse/sparse.h"

namespace {

// The defaults of prepare for every parameter not given; rs, bv and tnom
// have none here (rs and bv act only when given, tnom is the circuit's at
// the temperature pass).
void DIOmodelDefaults(DiodeModel* model)
{
    const struct {
        double DiodeModel::*field;
        unsigned bit;
        double value;
    } defaults[] = {
        { &DiodeModel::satCur, DIO_IS_GIVEN, 1e-14 },
        { &DiodeModel::sidewallSatCur, DIO_JSW_GIVEN, 0.0 },
        { &DiodeModel::resistTemp1, DIO_TRS_GIVEN, 0.0 },
        { &DiodeModel::resistTemp2, DIO_TRS2_GIVEN, 0.0 },
        { &DiodeModel::emissionCoeff, DIO_N_GIVEN, 1.0 },
        { &DiodeModel::transitTime, DIO_TT_GIVEN, 0.0 },
        { &DiodeModel::transitTimeTemp1, DIO_TTT1_GIVEN, 0.0 },
        { &DiodeModel::transitTimeTemp2, DIO_TTT2_GIVEN, 0.0 },
        { &DiodeModel::junctionCap, DIO_CJO_GIVEN, 0.0 },
        { &DiodeModel::junctionPot, DIO_VJ_GIVEN, 1.0 },
        { &DiodeModel::gradingCoeff, DIO_M_GIVEN, 0.5 },
        { &DiodeModel::gradingTemp1, DIO_TM1_GIVEN, 0.0 },
        { &DiodeModel::gradingTemp2, DIO_TM2_GIVEN, 0.0 },
        { &DiodeModel::sidewallCap, DIO_CJP_GIVEN, 0.0 },
        { &DiodeModel::sidewallPot, DIO_PHP_GIVEN, 1.0 },
        { &DiodeModel::sidewallGrading, DIO_MJSW_GIVEN, 0.33 },
        { &DiodeModel::forwardKnee, DIO_IKF_GIVEN, 1e-3 },
        { &DiodeModel::reverseKnee, DIO_IKR_GIVEN, 1e-3 },
        { &DiodeModel::activationEnergy, DIO_EG_GIVEN, 1.11 },
        { &DiodeModel::satCurExponent, DIO_XTI_GIVEN, 3.0 },
        { &DiodeModel::areaCapTempCoeff, DIO_CTA_GIVEN, 0.0 },
        { &DiodeModel::sidewallCapTempCoeff, DIO_CTP_GIVEN, 0.0 },
        { &DiodeModel::flickerCoeff, DIO_KF_GIVEN, 0.0 },
        { &DiodeModel::depletionCapCoeff, DIO_FC_GIVEN, 0.5 },
        { &DiodeModel::sidewallDepletionCapCoeff, DIO_FCS_GIVEN, 0.5 },
        { &DiodeModel::breakdownCurrent, DIO_IBV_GIVEN, 1e-3 },
        { &DiodeModel::breakdownTempCoeff, DIO_TCV_GIVEN, 0.0 },
    };
    for (const auto& d : defaults) {
        if (!(model->given & d.bit))
            model->*d.field = d.value;
    }
    if (!(model->given & DIO_TLEV_GIVEN))
        model->tempLevel = 0;
    if (!(model->given & DIO_TLEVC_GIVEN))
        model->capTempLevel = 0;
    if (!(model->given2 & DIO_GIVEN2_AF))
        model->flickerExponent = 1.0;
}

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

ErrorCode DIOprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        auto* model = reinterpret_cast<DiodeModel*>(header);
        DIOmodelDefaults(model);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<DiodeInstance*>(instance);
            if (instance->owner == processOwnerId) {
                if (!(here->given & DIO_AREA_GIVEN))
                    here->area = 1.0;
                if (!(here->given & DIO_PJ_GIVEN))
                    here->pj = 0.0;
                if (!(here->given & DIO_M_INSTANCE_GIVEN))
                    here->m = 1.0;
                instance->stateBase = *stateCount;
                *stateCount += DIO_STATE_COUNT;
            }
            if (model->resist == 0.0) {
                here->posPrimeNode = instance->terminalNodes[0];
            } else if (here->posPrimeNode == 0) {
                if (ErrorCode error = DIOmakeInternalNode(here, circuit))
                    return error;
            }
            if (ErrorCode error = DIOgetElements(matrix, here))
                return error;
        }
    }
    return ERR_OK;
}

ErrorCode DIOunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<DiodeInstance*>(instance);
            if (here->posPrimeNode != 0 && here->posPrimeNode != instance->terminalNodes[0])
                CKTremoveNodeNum(circuit, here->posPrimeNode);
            here->posPrimeNode = 0;
        }
    }
    return ERR_OK;
}
