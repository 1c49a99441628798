// Setting the MESFET's instance and model parameters: the rows of its
// tables (mes_param.cpp), the off flag (listed as an output, set by the
// card) and the nmf and pmf flags, set here.
#include "devices/bipolar/mes/mes_defs.h"

ErrorCode MESsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<MesInstance*>(instance);
    if (id == MES_OFF) {
        here->off = value->iValue;
        return ERR_OK;
    }
    return DEVsetRowsOnly(MESinstanceTable, here, id, value);
}

ErrorCode MESsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<MesModel*>(header);
    ErrorCode done = DEVsetParam(MESmodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    // A zero flag leaves the type as it was.
    case MES_MOD_NMF:
        if (value->iValue)
            model->channelType = 1;
        return ERR_OK;
    case MES_MOD_PMF:
        if (value->iValue)
            model->channelType = -1;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
