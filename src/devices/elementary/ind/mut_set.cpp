// Setting mutual-inductance parameters.
#include "devices/elementary/ind/ind_defs.h"

ErrorCode MUTsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<MutualInstance*>(instance);
    switch (id) {
    case MUT_COEFF:
        here->k = value->rValue;
        here->given |= MUT_K_GIVEN;
        return ERR_OK;
    case MUT_IND1: here->inductor1 = value->uValue; return ERR_OK;
    case MUT_IND2: here->inductor2 = value->uValue; return ERR_OK;
    case MUT_COEFF_SENS:
        // No sensitivity store is kept: the flag is accepted and has no effect.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
