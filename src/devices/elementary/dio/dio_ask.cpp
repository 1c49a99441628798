// Asking the diode's instance and model parameters.
#include "devices/elementary/dio/dio_defs.h"

#include "circuit/util/errors.h"
#include "devices/common/dev_ask.h"

namespace {

constexpr double KELVIN_OFFSET = 273.15;

double DIOstate(const CircuitRecord* circuit, const InstanceHeader* instance, int slot)
{
    const double* states = circuit ? circuit->stateVectors[0] : nullptr;
    return states ? states[instance->stateBase + slot] : 0.0;
}

} // namespace

ErrorCode DIOask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<DiodeInstance*>(instance);
    switch (id) {
    case DIO_AREA: value->rValue = here->area; return ERR_OK;
    case DIO_PJ: value->rValue = here->pj; return ERR_OK;
    case DIO_M: value->rValue = here->m; return ERR_OK;
    case DIO_DTEMP: value->rValue = here->dtemp; return ERR_OK;
    case DIO_IC: value->rValue = here->ic; return ERR_OK;
    case DIO_TEMP: value->rValue = here->temp - KELVIN_OFFSET; return ERR_OK;
    case DIO_OFF_PARAM: value->iValue = here->given & DIO_OFF; return ERR_OK;
    case DIO_VOLTAGE: value->rValue = DIOstate(circuit, instance, DIO_STATE_VOLTAGE); return ERR_OK;
    case DIO_CURRENT: value->rValue = DIOstate(circuit, instance, DIO_STATE_CURRENT); return ERR_OK;
    case DIO_CONDUCT: value->rValue = DIOstate(circuit, instance, DIO_STATE_CONDUCTANCE); return ERR_OK;
    case DIO_CHARGE: value->rValue = DIOstate(circuit, instance, DIO_STATE_CHARGE); return ERR_OK;
    case DIO_CAPCUR: value->rValue = DIOstate(circuit, instance, DIO_STATE_CHARGE_CURRENT); return ERR_OK;
    case DIO_CAP: value->rValue = here->cap; return ERR_OK;
    case DIO_POWER:
        if (ErrorCode refused = DEVrefuseDuringAc(circuit, ERR_ASK_POWER, "DIOask"))
            return refused;
        value->rValue =
            DIOstate(circuit, instance, DIO_STATE_CURRENT) * DIOstate(circuit, instance, DIO_STATE_VOLTAGE);
        return ERR_OK;
    // The sensitivity entries read a result store that nothing fills.
    case DIO_QUEST_SENS_DC:
    case DIO_QUEST_SENS_REAL:
    case DIO_QUEST_SENS_IMAG:
    case DIO_QUEST_SENS_MAG:
    case DIO_QUEST_SENS_PH:
    case DIO_QUEST_SENS_CPLX: return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode DIOmodelAsk(CircuitRecord*, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const DiodeModel*>(header);
    if (const DiodeRealParam* row = DIOfindRealParam(id)) {
        value->rValue = model->*row->field;
        return ERR_OK;
    }
    switch (id) {
    case DIO_MOD_TNOM: value->rValue = model->nomTemp - KELVIN_OFFSET; return ERR_OK;
    case DIO_MOD_TLEV: value->iValue = model->tempLevel; return ERR_OK;
    case DIO_MOD_TLEVC: value->iValue = model->capTempLevel; return ERR_OK;
    case DIO_MOD_AF: value->rValue = model->flickerExponent; return ERR_OK;
    case DIO_MOD_COND: value->rValue = model->conductance; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
