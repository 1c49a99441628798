// Setting and asking the HFET1 kind's parameters: the rows of its tables
// (hfet1_param.cpp), and here the barrier height (eV in, joule kept), tf
// (Celsius in, kelvin kept), the type flags, the width times m, the source
// current and the power.
#include "devices/bipolar/hfet1/hfet1_defs.h"

#include "circuit/util/constants.h"


// The FET group's source current and power read the gate and drain currents here.
static_assert(int(HFETA_S_CG) == int(FET_STATE_IG) && int(HFETA_S_CD) == int(FET_STATE_ID));

ErrorCode HFETAsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    // Every settable instance row has its place in the table.
    return DEVsetParam(HFETAinstanceTable, reinterpret_cast<Hfet1Instance*>(instance), id, value);
}

ErrorCode HFETAsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<Hfet1Model*>(header);
    ErrorCode done = DEVsetParam(HFETAmodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case HFETA_MOD_PHIB:
        model->phib = value->rValue * PHYS_CHARGE;
        DEVmarkGiven(model->given, HFETA_PHIB_GIVEN);
        return ERR_OK;
    case HFETA_MOD_TF:
        model->tf = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGiven(model->given, HFETA_TF_GIVEN);
        return ERR_OK;
    // A zero flag changes nothing.
    case HFETA_MOD_NHFET:
        if (value->iValue)
            model->channelType = 1;
        return ERR_OK;
    case HFETA_MOD_PHFET:
        if (value->iValue)
            model->channelType = -1;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode HFETAask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const Hfet1Instance*>(instance);
    ErrorCode done = DEVaskParam(HFETAinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case HFETA_WIDTH: value->rValue = here->w * here->m; return ERR_OK;
    case HFETA_CS: value->rValue = FETsourceCurrent(circuit, instance, here->m); return ERR_OK;
    case HFETA_POWER: value->rValue = FETpower(circuit, instance, here->m); return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode HFETAmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const Hfet1Model*>(header);
    // The series conductances have no keyword row.
    switch (id) {
    case HFETA_MOD_DRAINCONDUCT: value->rValue = model->drainConductance; return ERR_OK;
    case HFETA_MOD_SOURCECONDUCT: value->rValue = model->sourceConductance; return ERR_OK;
    default: break;
    }
    ErrorCode done = DEVaskParam(HFETAmodelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == HFETA_MOD_TYPE) {
        value->sValue = const_cast<char*>(model->channelType == 1 ? "nhfet" : "phfet");
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}
