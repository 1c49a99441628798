// Asking the MESA kind's instance and model parameters: the rows of its
// tables (mesa_param.cpp), and here the width times m, the source current,
// the power and the type.
#include "devices/bipolar/mesa/mesa_defs.h"



// The FET group's source current and power read the gate and drain currents here.
static_assert(int(MESA_S_CG) == int(FET_STATE_IG) && int(MESA_S_CD) == int(FET_STATE_ID));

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
    switch (id) {
    case MESA_CS: value->rValue = FETsourceCurrent(circuit, instance, here->m); return ERR_OK;
    case MESA_POWER: value->rValue = FETpower(circuit, instance, here->m); return ERR_OK;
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
