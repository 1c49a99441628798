// Asking the MESA kind's instance and model parameters: the rows of its
// tables (mesa_param.cpp), and here the width times m, the source current,
// the power and the type.
#include "devices/bipolar/mesa/mesa_defs.h"

ErrorCode MESAask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const MesaInstance*>(instance);
    ErrorCode done = DEVaskParam(MESAinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == MESA_WIDTH) {
        value->rValue = here->w * here->m;
        return ERR_OK;
    }
    const double* s = circuit && circuit->stateVectors[0] ? circuit->stateVectors[0] + instance->stateBase : nullptr;
    const double cd = s ? s[MESA_S_CD] : 0.0;
    const double cg = s ? s[MESA_S_CG] : 0.0;
    switch (id) {
    case MESA_CS: value->rValue = -(cd + cg) * here->m; return ERR_OK;
    case MESA_POWER: {
        const double* v = circuit ? circuit->rhsOld : nullptr;
        const int* t = instance->terminalNodes;
        value->rValue =
            v ? (cd * v[t[FET_DRAIN]] + cg * v[t[FET_GATE]] - (cd + cg) * v[t[FET_SOURCE]]) * here->m : 0.0;
        return ERR_OK;
    }
    default: return ERR_NO_PARAM;
    }
}

ErrorCode MESAmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const MesaModel*>(header);
    ErrorCode done = DEVaskParam(MESAmodelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == MESA_MOD_TYPE) {
        value->sValue = const_cast<char*>(model->channelType == 1 ? "nmf" : "pmf");
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}
