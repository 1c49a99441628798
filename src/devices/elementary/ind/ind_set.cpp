// Setting inductor instance and model parameters.
#include "devices/elementary/ind/ind_defs.h"

namespace {

constexpr double CELSIUS_TO_KELVIN = 273.15;

} // namespace

ErrorCode INDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<InductorInstance*>(instance);
    switch (id) {
    case IND_IND:
        here->inductance = value->rValue;
        here->given |= IND_IND_GIVEN;
        if (!(here->given & IND_M_GIVEN))
            here->m = 1;
        return ERR_OK;
    case IND_IC:
        here->ic = value->rValue;
        here->given |= IND_IC_GIVEN;
        return ERR_OK;
    case IND_TEMP:
        here->temp = value->rValue + CELSIUS_TO_KELVIN;
        here->given |= IND_TEMP_GIVEN;
        return ERR_OK;
    case IND_DTEMP:
        here->dtemp = value->rValue;
        here->given |= IND_DTEMP_GIVEN;
        return ERR_OK;
    case IND_M:
        here->m = value->rValue;
        here->given |= IND_M_GIVEN;
        return ERR_OK;
    case IND_SCALE:
        here->scale = value->rValue;
        here->given |= IND_SCALE_GIVEN;
        return ERR_OK;
    case IND_NT:
        here->nt = value->rValue;
        here->given |= IND_NT_GIVEN;
        return ERR_OK;
    case IND_IND_SENS:
        // No sensitivity store is kept: the flag is accepted and has no effect.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode INDsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<InductorModel*>(header);
    switch (id) {
    case IND_MOD_IND:
        model->ind = value->rValue;
        model->given |= IND_MODEL_IND_GIVEN;
        return ERR_OK;
    case IND_MOD_TC1:
        model->tc1 = value->rValue;
        model->given |= IND_MODEL_TC1_GIVEN;
        return ERR_OK;
    case IND_MOD_TC2:
        model->tc2 = value->rValue;
        model->given |= IND_MODEL_TC2_GIVEN;
        return ERR_OK;
    case IND_MOD_TNOM:
        model->tnom = value->rValue + CELSIUS_TO_KELVIN;
        model->given |= IND_MODEL_TNOM_GIVEN;
        return ERR_OK;
    case IND_MOD_CSECT:
        model->csect = value->rValue;
        model->given |= IND_MODEL_CSECT_GIVEN;
        return ERR_OK;
    case IND_MOD_LENGTH:
        model->length = value->rValue;
        model->given |= IND_MODEL_LENGTH_GIVEN;
        return ERR_OK;
    case IND_MOD_NT:
        model->nt = value->rValue;
        model->given |= IND_MODEL_NT_GIVEN;
        return ERR_OK;
    case IND_MOD_MU:
        model->mu = value->rValue;
        model->given |= IND_MODEL_MU_GIVEN;
        return ERR_OK;
    case IND_MOD_L:
        // The model-type flag of a ".model ... l" card: nothing to store.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
