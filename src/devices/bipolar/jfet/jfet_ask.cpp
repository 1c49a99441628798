// Asking the JFET's instance and model parameters: the rows of its tables
// (jfet_param.cpp), and the area, the internal nodes, the source current,
// the power and the type, computed here.
#include "devices/bipolar/jfet/jfet_defs.h"

ErrorCode JFETask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const JfetInstance*>(instance);
    ErrorCode done = DEVaskParam(JFETinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case JFET_AREA: value->rValue = here->area * here->m; return ERR_OK;
    case JFET_DRAINPRIMENODE: value->iValue = here->fet.drainPrimeNode; return ERR_OK;
    case JFET_SOURCEPRIMENODE: value->iValue = here->fet.sourcePrimeNode; return ERR_OK;
    case JFET_CS: value->rValue = FETsourceCurrent(circuit, instance, here->m); return ERR_OK;
    case JFET_POWER: value->rValue = FETpower(circuit, instance, here->m); return ERR_OK;
    default: return ERR_NO_PARAM; // "ic" and unknown ids
    }
}

ErrorCode JFETmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const JfetModel*>(header);
    ErrorCode done = DEVaskParam(JFETmodelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == JFET_MOD_TYPE) {
        value->sValue = const_cast<char*>(model->channelType == 1 ? "njf" : "pjf");
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}
