// Setting resistor instance and model parameters.
#include "devices/elementary/res/res_defs.h"

#include "circuit/util/numbers.h"

namespace {

constexpr double CELSIUS_TO_KELVIN = 273.15;

} // namespace

ErrorCode RESsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<ResistorInstance*>(instance);
    switch (id) {
    case RES_RESIST:
        // A zero resistance would make an infinite conductance: 1 milliohm
        // stands in for it.
        here->resistance = double_close_ulps(3, value->rValue, 0.0) ? 0.001 : value->rValue;
        here->given |= RES_RESISTANCE_GIVEN;
        return ERR_OK;
    case RES_ACRESIST:
        here->acResistance = value->rValue;
        here->given |= RES_AC_GIVEN;
        return ERR_OK;
    case RES_TEMP:
        here->temp = value->rValue + CELSIUS_TO_KELVIN;
        here->given |= RES_TEMP_GIVEN;
        return ERR_OK;
    case RES_DTEMP:
        here->dtemp = value->rValue;
        here->given |= RES_DTEMP_GIVEN;
        return ERR_OK;
    case RES_LENGTH:
        here->length = value->rValue;
        here->given |= RES_LENGTH_GIVEN;
        return ERR_OK;
    case RES_WIDTH:
        here->width = value->rValue;
        here->given |= RES_WIDTH_GIVEN;
        return ERR_OK;
    case RES_M:
        here->m = value->rValue;
        here->given |= RES_M_GIVEN;
        return ERR_OK;
    case RES_TC1:
        here->tc1 = value->rValue;
        here->given |= RES_TC1_GIVEN;
        return ERR_OK;
    case RES_TC2:
        here->tc2 = value->rValue;
        here->given |= RES_TC2_GIVEN;
        return ERR_OK;
    case RES_SCALE:
        here->scale = value->rValue;
        here->given |= RES_SCALE_GIVEN;
        return ERR_OK;
    case RES_NOISY:
        here->noisy = value->iValue;
        here->given |= RES_NOISY_GIVEN;
        return ERR_OK;
    case RES_RESIST_SENS:
        // No sensitivity store is kept: the flag is accepted and has no effect.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode RESsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<ResistorModel*>(header);
    switch (id) {
    case RES_MOD_RSH:
        model->rsh = value->rValue;
        model->given |= RES_MODEL_RSH_GIVEN;
        return ERR_OK;
    case RES_MOD_NARROW:
        model->narrow = value->rValue;
        model->given |= RES_MODEL_NARROW_GIVEN;
        return ERR_OK;
    case RES_MOD_SHORT:
        model->shortening = value->rValue;
        model->given |= RES_MODEL_SHORT_GIVEN;
        return ERR_OK;
    case RES_MOD_TC1:
        model->tc1 = value->rValue;
        model->given |= RES_MODEL_TC1_GIVEN;
        return ERR_OK;
    case RES_MOD_TC2:
        model->tc2 = value->rValue;
        model->given |= RES_MODEL_TC2_GIVEN;
        return ERR_OK;
    case RES_MOD_DEFWIDTH:
        model->defw = value->rValue;
        model->given |= RES_MODEL_DEFW_GIVEN;
        return ERR_OK;
    case RES_MOD_KF:
        model->kf = value->rValue;
        model->given |= RES_MODEL_KF_GIVEN;
        return ERR_OK;
    case RES_MOD_AF:
        model->af = value->rValue;
        model->given |= RES_MODEL_AF_GIVEN;
        return ERR_OK;
    case RES_MOD_TNOM:
        model->tnom = value->rValue + CELSIUS_TO_KELVIN;
        model->given |= RES_MODEL_TNOM_GIVEN;
        return ERR_OK;
    case RES_MOD_R:
        // The model-type flag of a ".model ... r" card: nothing to store.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
