// Setting capacitor instance and model parameters.
#include "devices/elementary/cap/cap_defs.h"

namespace {

constexpr double CELSIUS_TO_KELVIN = 273.15;

} // namespace

ErrorCode CAPsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<CapacitorInstance*>(instance);
    switch (id) {
    case CAP_CAP:
        here->capacitance = value->rValue;
        here->given |= CAP_CAP_GIVEN;
        if (!(here->given & CAP_M_GIVEN))
            here->m = 1;
        return ERR_OK;
    case CAP_IC:
        here->ic = value->rValue;
        here->given |= CAP_IC_GIVEN;
        return ERR_OK;
    case CAP_TEMP:
        here->temp = value->rValue + CELSIUS_TO_KELVIN;
        here->given |= CAP_TEMP_GIVEN;
        return ERR_OK;
    case CAP_DTEMP:
        here->dtemp = value->rValue;
        here->given |= CAP_DTEMP_GIVEN;
        return ERR_OK;
    case CAP_WIDTH:
        here->width = value->rValue;
        here->given |= CAP_WIDTH_GIVEN;
        return ERR_OK;
    case CAP_LENGTH:
        here->length = value->rValue;
        here->given |= CAP_LENGTH_GIVEN;
        return ERR_OK;
    case CAP_M:
        here->m = value->rValue;
        here->given |= CAP_M_GIVEN;
        return ERR_OK;
    case CAP_SCALE:
        here->scale = value->rValue;
        here->given |= CAP_SCALE_GIVEN;
        return ERR_OK;
    case CAP_CAP_SENS:
        // No sensitivity store is kept: the flag is accepted and has no effect.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode CAPsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<CapacitorModel*>(header);
    switch (id) {
    case CAP_MOD_CAP:
        model->cap = value->rValue;
        model->given |= CAP_MODEL_CAP_GIVEN;
        return ERR_OK;
    case CAP_MOD_CJ:
        model->cj = value->rValue;
        model->given |= CAP_MODEL_CJ_GIVEN;
        return ERR_OK;
    case CAP_MOD_CJSW:
        model->cjsw = value->rValue;
        model->given |= CAP_MODEL_CJSW_GIVEN;
        return ERR_OK;
    case CAP_MOD_DEFWIDTH:
        model->defw = value->rValue;
        model->given |= CAP_MODEL_DEFW_GIVEN;
        return ERR_OK;
    case CAP_MOD_DEFLENGTH:
        model->defl = value->rValue;
        model->given |= CAP_MODEL_DEFL_GIVEN;
        return ERR_OK;
    case CAP_MOD_NARROW:
        model->narrow = value->rValue;
        model->given |= CAP_MODEL_NARROW_GIVEN;
        return ERR_OK;
    case CAP_MOD_SHORT:
        model->shortening = value->rValue;
        model->given |= CAP_MODEL_SHORT_GIVEN;
        return ERR_OK;
    case CAP_MOD_TC1:
        model->tc1 = value->rValue;
        model->given |= CAP_MODEL_TC1_GIVEN;
        return ERR_OK;
    case CAP_MOD_TC2:
        model->tc2 = value->rValue;
        model->given |= CAP_MODEL_TC2_GIVEN;
        return ERR_OK;
    case CAP_MOD_TNOM:
        model->tnom = value->rValue + CELSIUS_TO_KELVIN;
        model->given |= CAP_MODEL_TNOM_GIVEN;
        return ERR_OK;
    case CAP_MOD_DI:
        model->di = value->rValue;
        model->given |= CAP_MODEL_DI_GIVEN;
        return ERR_OK;
    case CAP_MOD_THICK:
        model->thick = value->rValue;
        model->given |= CAP_MODEL_THICK_GIVEN;
        return ERR_OK;
    case CAP_MOD_C:
        // The model-type flag of a ".model ... c" card: nothing to store.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
