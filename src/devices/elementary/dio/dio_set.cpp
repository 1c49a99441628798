// Setting the diode's instance and model parameters.
#include "devices/elementary/dio/dio_defs.h"

namespace {

constexpr double KELVIN_OFFSET = 273.15;

} // namespace

namespace {

// tnom, tlev, tlevc, af, cond and d are handled apart.
const DiodeRealParam DIOrealParams[] = {
    { DIO_MOD_IS, &DiodeModel::satCur, DIO_IS_GIVEN },
    { DIO_MOD_JSW, &DiodeModel::sidewallSatCur, DIO_JSW_GIVEN },
    { DIO_MOD_RS, &DiodeModel::resist, DIO_RS_GIVEN },
    { DIO_MOD_TRS, &DiodeModel::resistTemp1, DIO_TRS_GIVEN },
    { DIO_MOD_TRS2, &DiodeModel::resistTemp2, DIO_TRS2_GIVEN },
    { DIO_MOD_N, &DiodeModel::emissionCoeff, DIO_N_GIVEN },
    { DIO_MOD_TT, &DiodeModel::transitTime, DIO_TT_GIVEN },
    { DIO_MOD_TTT1, &DiodeModel::transitTimeTemp1, DIO_TTT1_GIVEN },
    { DIO_MOD_TTT2, &DiodeModel::transitTimeTemp2, DIO_TTT2_GIVEN },
    { DIO_MOD_CJO, &DiodeModel::junctionCap, DIO_CJO_GIVEN },
    { DIO_MOD_VJ, &DiodeModel::junctionPot, DIO_VJ_GIVEN },
    { DIO_MOD_M, &DiodeModel::gradingCoeff, DIO_M_GIVEN },
    { DIO_MOD_TM1, &DiodeModel::gradingTemp1, DIO_TM1_GIVEN },
    { DIO_MOD_TM2, &DiodeModel::gradingTemp2, DIO_TM2_GIVEN },
    { DIO_MOD_CJSW, &DiodeModel::sidewallCap, DIO_CJP_GIVEN },
    { DIO_MOD_PHP, &DiodeModel::sidewallPot, DIO_PHP_GIVEN },
    { DIO_MOD_MJSW, &DiodeModel::sidewallGrading, DIO_MJSW_GIVEN },
    { DIO_MOD_IKF, &DiodeModel::forwardKnee, DIO_IKF_GIVEN },
    { DIO_MOD_IKR, &DiodeModel::reverseKnee, DIO_IKR_GIVEN },
    { DIO_MOD_EG, &DiodeModel::activationEnergy, DIO_EG_GIVEN },
    { DIO_MOD_XTI, &DiodeModel::satCurExponent, DIO_XTI_GIVEN },
    { DIO_MOD_CTA, &DiodeModel::areaCapTempCoeff, DIO_CTA_GIVEN },
    { DIO_MOD_CTP, &DiodeModel::sidewallCapTempCoeff, DIO_CTP_GIVEN },
    { DIO_MOD_KF, &DiodeModel::flickerCoeff, DIO_KF_GIVEN },
    { DIO_MOD_FC, &DiodeModel::depletionCapCoeff, DIO_FC_GIVEN },
    { DIO_MOD_FCS, &DiodeModel::sidewallDepletionCapCoeff, DIO_FCS_GIVEN },
    { DIO_MOD_BV, &DiodeModel::breakdownVoltage, DIO_BV_GIVEN },
    { DIO_MOD_IBV, &DiodeModel::breakdownCurrent, DIO_IBV_GIVEN },
    { DIO_MOD_TCV, &DiodeModel::breakdownTempCoeff, DIO_TCV_GIVEN },
};

} // namespace

const DiodeRealParam* DIOfindRealParam(int id)
{
    for (const DiodeRealParam& row : DIOrealParams) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

ErrorCode DIOsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<DiodeInstance*>(instance);
    switch (id) {
    case DIO_AREA: here->area = value->rValue; here->given |= DIO_AREA_GIVEN; return ERR_OK;
    case DIO_PJ: here->pj = value->rValue; here->given |= DIO_PJ_GIVEN; return ERR_OK;
    case DIO_M: here->m = value->rValue; here->given |= DIO_M_INSTANCE_GIVEN; return ERR_OK;
    case DIO_TEMP: here->temp = value->rValue + KELVIN_OFFSET; here->given |= DIO_TEMP_GIVEN; return ERR_OK;
    case DIO_DTEMP: here->dtemp = value->rValue; here->given |= DIO_DTEMP_GIVEN; return ERR_OK;
    case DIO_IC: here->ic = value->rValue; here->given |= DIO_IC_GIVEN; return ERR_OK;
    case DIO_OFF_PARAM:
        if (value->iValue)
            here->given |= DIO_OFF;
        else
            here->given &= ~DIO_OFF;
        return ERR_OK;
    case DIO_AREA_SENS: return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode DIOsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<DiodeModel*>(header);
    if (const DiodeRealParam* row = DIOfindRealParam(id)) {
        model->*row->field = value->rValue;
        model->given |= row->bit;
        return ERR_OK;
    }
    switch (id) {
    case DIO_MOD_TNOM:
        model->nomTemp = value->rValue + KELVIN_OFFSET;
        model->given |= DIO_TNOM_GIVEN;
        return ERR_OK;
    case DIO_MOD_TLEV: model->tempLevel = value->iValue; model->given |= DIO_TLEV_GIVEN; return ERR_OK;
    case DIO_MOD_TLEVC: model->capTempLevel = value->iValue; model->given |= DIO_TLEVC_GIVEN; return ERR_OK;
    case DIO_MOD_AF: model->flickerExponent = value->rValue; model->given2 |= DIO_GIVEN2_AF; return ERR_OK;
    case DIO_MOD_D: return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
