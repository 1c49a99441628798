// Asking the level-2 JFET's instance and model parameters: the rows of its
// tables (jfet2_param.cpp), and the area, the internal nodes, the source
// current, the power and the type, computed here.
#include "devices/bipolar/jfet2/jfet2_defs.h"

ErrorCode JFET2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const Jfet2Instance*>(instance);
    ErrorCode done = DEVaskParam(JFET2instanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case JFET2_AREA: value->rValue = here->area * here->m; return ERR_OK;
    case JFET2_DRAINPRIMENODE: value->iValue = here->fet.drainPrimeNode; return ERR_OK;
    case JFET2_SOURCEPRIMENODE: value->iValue = here->fet.sourcePrimeNode; return ERR_OK;
    case JFET2_CS: value->rValue = FETsourceCurrent(circuit, instance, here->m); return ERR_OK;
    case JFET2_POWER: value->rValue = FETpower(circuit, instance, here->m); return ERR_OK;
    default: return ERR_NO_PARAM; // "ic" and unknown ids
    }
}

ErrorCode JFET2modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const Jfet2Model*>(header);
    ErrorCode done = DEVaskParam(JFET2modelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == JFET2_MOD_TYPE) {
        value->sValue = const_cast<char*>(model->channelType == 1 ? "njf" : "pjf");
        return ERR_OK;
    }
    return ERR_NO_PARAM; // njf, pjf and unknown ids
}
