// Asking resistor instance and model parameters.
//
// "i" and "p" report the current and power of the conductance the load
// stamps, instance temperature factor and multiplier included:
//   i = (V+ - V-) * g,  p = (V+ - V-)^2 * g,  g = m * conductance / fi.
#include "devices/elementary/res/res_defs.h"

#include "devices/common/dev_ask.h"

namespace {

constexpr double CELSIUS_TO_KELVIN = 273.15;

double RESterminalVoltage(const CircuitRecord* circuit, const ResistorInstance* here)
{
    if (!circuit || !circuit->rhsOld)
        return 0;
    return circuit->rhsOld[here->header.terminalNodes[0]] - circuit->rhsOld[here->header.terminalNodes[1]];
}

// The multiplier, with its default before the first temperature pass.
double RESmultiplier(const ResistorInstance* here)
{
    return (here->given & RES_M_GIVEN) ? here->m : 1.0;
}

} // namespace

ErrorCode RESask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<ResistorInstance*>(instance);
    switch (id) {
    case RES_RESIST: value->rValue = here->resistance / RESmultiplier(here); return ERR_OK;
    case RES_ACRESIST: value->rValue = here->acResistance / RESmultiplier(here); return ERR_OK;
    case RES_TEMP: value->rValue = here->temp - CELSIUS_TO_KELVIN; return ERR_OK;
    case RES_DTEMP: value->rValue = here->dtemp; return ERR_OK;
    case RES_LENGTH: value->rValue = here->length; return ERR_OK;
    case RES_WIDTH: value->rValue = here->width; return ERR_OK;
    case RES_M: value->rValue = RESmultiplier(here); return ERR_OK;
    case RES_TC1: value->rValue = here->tc1; return ERR_OK;
    case RES_TC2: value->rValue = here->tc2; return ERR_OK;
    case RES_SCALE: value->rValue = here->scale; return ERR_OK;
    case RES_NOISY: value->iValue = here->noisy; return ERR_OK;
    case RES_CURRENT:
    case RES_POWER: {
        if (ErrorCode refused = DEVrefuseDuringAc(circuit, id == RES_CURRENT ? ERR_ASK_CURRENT : ERR_ASK_POWER, "RESask"))
            return refused;
        double v = RESterminalVoltage(circuit, here);
        double g = RESloadConductance(here, here->conductance);
        value->rValue = id == RES_CURRENT ? v * g : v * v * g;
        return ERR_OK;
    }
    case RES_QUEST_SENS_DC:
    case RES_QUEST_SENS_REAL:
    case RES_QUEST_SENS_IMAG:
    case RES_QUEST_SENS_MAG:
    case RES_QUEST_SENS_PH:
    case RES_QUEST_SENS_CPLX:
        // Nothing fills a sensitivity store: the ask succeeds without a value.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode RESmodelAsk(CircuitRecord*, ModelHeader* header, int id, ParamValue* value)
{
    auto* model = reinterpret_cast<ResistorModel*>(header);
    switch (id) {
    case RES_MOD_RSH: value->rValue = model->rsh; return ERR_OK;
    case RES_MOD_NARROW: value->rValue = model->narrow; return ERR_OK;
    case RES_MOD_SHORT: value->rValue = model->shortening; return ERR_OK;
    case RES_MOD_TC1: value->rValue = model->tc1; return ERR_OK;
    case RES_MOD_TC2: value->rValue = model->tc2; return ERR_OK;
    case RES_MOD_DEFWIDTH: value->rValue = model->defw; return ERR_OK;
    case RES_MOD_KF: value->rValue = (model->given & RES_MODEL_KF_GIVEN) ? model->kf : 0.0; return ERR_OK;
    case RES_MOD_AF: value->rValue = (model->given & RES_MODEL_AF_GIVEN) ? model->af : 0.0; return ERR_OK;
    case RES_MOD_TNOM: value->rValue = model->tnom - CELSIUS_TO_KELVIN; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
