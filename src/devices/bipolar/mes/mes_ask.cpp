// Asking the MESFET's instance and model parameters: the rows of its tables
// (mes_param.cpp), and the area, the internal nodes, the source current,
// the power and the type, computed here.
#include "devices/bipolar/mes/mes_defs.h"

ErrorCode MESask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const MesInstance*>(instance);
    ErrorCode done = DEVaskParam(MESinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MES_AREA: value->rValue = here->area * here->m; return ERR_OK;
    case MES_DRAINPRIMENODE: value->iValue = here->fet.drainPrimeNode; return ERR_OK;
    case MES_SOURCEPRIMENODE: value->iValue = here->fet.sourcePrimeNode; return ERR_OK;
    case MES_CS: value->rValue = FETsourceCurrent(circuit, instance, here->m); return ERR_OK;
    case MES_POWER: value->rValue = FETpower(circuit, instance, here->m); return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode MESmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const MesModel*>(header);
    ErrorCode done = DEVaskParam(MESmodelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == MES_MOD_TYPE) {
        value->sValue = const_cast<char*>(model->channelType == 1 ? "nmf" : "pmf");
        return ERR_OK;
    }
    return ERR_NO_PARAM; // nmf, pmf and unknown ids
}
