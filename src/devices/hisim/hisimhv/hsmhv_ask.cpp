// Asking HiSIMHV's instance and model parameters through the rows of its
// tables (hsmhv_param.cpp); "nmos" and "pmos" answer the channel type.
#include "devices/hisim/hisimhv/hsmhv_defs.h"

ErrorCode HSMHVask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const ErrorCode done = HSMHVaskByTable(circuit, reinterpret_cast<const HSMHVinstance*>(instance), id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}

ErrorCode HSMHVmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const HSMHVmodel*>(header);
    if (id == HSMHV_MOD_NMOS || id == HSMHV_MOD_PMOS) {
        value->iValue = model->HSMHV_type;
        return ERR_OK;
    }
    const ErrorCode done = HSMHVaskByTable(circuit, model, id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}
