// Asking resistor instance and model parameters: the rows of its tables
// (res_param.cpp), and those computed here.
//
// "i" and "p" report the current and power of the conductance the load
// stamps, instance temperature factor and multiplier included:
//   i = (V+ - V-) * g,  p = (V+ - V-)^2 * g,  g = m * conductance / fi.
#include "devices/elementary/res/res_defs.h"

namespace {

double RESterminalVoltage(const CircuitRecord* circuit, const ResistorInstance* here)
{
    if (!circuit || !circuit->rhsOld)
        return 0;
    return circuit->rhsOld[here->header.terminalNodes[0]] - circuit->rhsOld[here->header.terminalNodes[1]];
}

// The multiplier, with its default before the first temperature pass.
double RESmultiplier(const ResistorInstance* here)
{
    return DEVgiven(here->given, RES_M_GIVEN) ? here->m : 1.0;
}

} // namespace

ErrorCode RESask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const ResistorInstance*>(instance);
    ErrorCode done = DEVaskParam(RESinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case RES_RESIST: value->rValue = here->resistance / RESmultiplier(here); return ERR_OK;
    case RES_ACRESIST: value->rValue = here->acResistance / RESmultiplier(here); return ERR_OK;
    case RES_M: value->rValue = RESmultiplier(here); return ERR_OK;
    case RES_CURRENT:
    case RES_POWER: {
        double v = RESterminalVoltage(circuit, here);
        double g = RESloadConductance(here, here->conductance);
        value->rValue = id == RES_CURRENT ? v * g : v * v * g;
        return ERR_OK;
    }
    default: return ERR_NO_PARAM;
    }
}

ErrorCode RESmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const ResistorModel*>(header);
    ErrorCode done = DEVaskParam(RESmodelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case RES_MOD_KF: value->rValue = DEVgiven(model->given, RES_MODEL_KF_GIVEN) ? model->kf : 0.0; return ERR_OK;
    case RES_MOD_AF: value->rValue = DEVgiven(model->given, RES_MODEL_AF_GIVEN) ? model->af : 0.0; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
