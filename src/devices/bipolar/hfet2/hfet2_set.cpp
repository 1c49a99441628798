// Setting and asking the HFET2 kind's parameters: the rows of its tables
// (hfet2_param.cpp), and here the type flags, the width times m, the
// internal nodes, the source current and the power.
#include "devices/bipolar/hfet2/hfet2_defs.h"



ErrorCode HFET2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    // Every settable instance row has its place in the table.
    return DEVsetParam(HFET2instanceTable, reinterpret_cast<Hfet2Instance*>(instance), id, value);
}

ErrorCode HFET2setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<Hfet2Model*>(header);
    ErrorCode done = DEVsetParam(HFET2modelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // A zero flag changes nothing.
    switch (id) {
    case HFET2_MOD_NHFET:
        if (value->iValue)
            model->channelType = 1;
        return ERR_OK;
    case HFET2_MOD_PHFET:
        if (value->iValue)
            model->channelType = -1;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode HFET2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const Hfet2Instance*>(instance);
    ErrorCode done = DEVaskParam(HFET2instanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case HFET2_WIDTH: value->rValue = here->w * here->m; return ERR_OK;
    case HFET2_DRAINPRIMENODE: value->iValue = here->fet.drainPrimeNode; return ERR_OK;
    case HFET2_SOURCEPRIMENODE: value->iValue = here->fet.sourcePrimeNode; return ERR_OK;
    default: break;
    }
    switch (id) {
    case HFET2_CS: value->rValue = FETsourceCurrent(circuit, instance, here->m); return ERR_OK;
    case HFET2_POWER: value->rValue = FETpower(circuit, instance, here->m); return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode HFET2modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const Hfet2Model*>(header);
    // The series conductances have no keyword row.
    switch (id) {
    case HFET2_MOD_DRAINCONDUCT: value->rValue = model->drainConductance; return ERR_OK;
    case HFET2_MOD_SOURCECONDUCT: value->rValue = model->sourceConductance; return ERR_OK;
    default: break;
    }
    ErrorCode done = DEVaskParam(HFET2modelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == HFET2_MOD_TYPE) {
        value->sValue = const_cast<char*>(model->channelType == 1 ? "nhfet" : "phfet");
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}
