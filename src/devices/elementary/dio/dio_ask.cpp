// Asking the diode's instance and model parameters: the rows of its tables
// (dio_param.cpp), and the power, computed here.
#include "devices/elementary/dio/dio_defs.h"

ErrorCode DIOask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const DiodeInstance*>(instance);
    ErrorCode done = DEVaskParam(DIOinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case DIO_POWER: {
        // vd * id of the last load.
        const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
        const int base = instance->stateBase;
        value->rValue = state0 ? state0[base + DIO_STATE_CURRENT] * state0[base + DIO_STATE_VOLTAGE] : 0.0;
        return ERR_OK;
    }
    default: return ERR_NO_PARAM;
    }
}

ErrorCode DIOmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return DEVaskRowsOnly(DIOmodelTable, circuit, reinterpret_cast<const DiodeModel*>(model), id, value);
}
