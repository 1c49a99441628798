// Asking capacitor instance and model parameters.
#include "devices/elementary/cap/cap_defs.h"

#include "devices/common/dev_ask.h"

namespace {

constexpr double CELSIUS_TO_KELVIN = 273.15;

} // namespace

ErrorCode CAPask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<CapacitorInstance*>(instance);
    switch (id) {
    case CAP_CAP: value->rValue = here->effectiveCapacitance * here->m; return ERR_OK;
    case CAP_IC: value->rValue = here->ic; return ERR_OK;
    case CAP_WIDTH: value->rValue = here->width; return ERR_OK;
    case CAP_LENGTH: value->rValue = here->length; return ERR_OK;
    case CAP_DTEMP: value->rValue = here->dtemp; return ERR_OK;
    case CAP_SCALE: value->rValue = here->scale; return ERR_OK;
    case CAP_M: value->rValue = here->m; return ERR_OK;
    case CAP_TEMP: value->rValue = here->temp - CELSIUS_TO_KELVIN; return ERR_OK;
    case CAP_CURRENT:
    case CAP_POWER: {
        if (!circuit) {
            value->rValue = 0;
            return ERR_OK;
        }
        if (ErrorCode refused = DEVrefuseDuringAc(circuit, id == CAP_CURRENT ? ERR_ASK_CURRENT : ERR_ASK_POWER, "CAPask"))
            return refused;
        // The transient's operating point keeps the capacitor open; so does
        // a circuit without state vectors.
        const double* state0 = circuit->stateVectors[0];
        if (((circuit->currentAnalysis & RUNNING_TRANSIENT) && (circuit->mode & modeTransientOp)) || !state0) {
            value->rValue = 0;
            return ERR_OK;
        }
        double current = state0[here->header.stateBase + CAP_STATE_CURRENT];
        if (id == CAP_CURRENT) {
            value->rValue = current * here->m;
        } else {
            const double* solution = circuit->rhsOld;
            double v = solution ? solution[here->header.terminalNodes[0]] - solution[here->header.terminalNodes[1]] : 0;
            value->rValue = current * v * here->m;
        }
        return ERR_OK;
    }
    case CAP_QUEST_SENS_DC:
    case CAP_QUEST_SENS_REAL:
    case CAP_QUEST_SENS_IMAG:
    case CAP_QUEST_SENS_MAG:
    case CAP_QUEST_SENS_PH:
    case CAP_QUEST_SENS_CPLX:
        // Nothing fills a sensitivity store: the ask succeeds without a value.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode CAPmodelAsk(CircuitRecord*, ModelHeader* header, int id, ParamValue* value)
{
    auto* model = reinterpret_cast<CapacitorModel*>(header);
    switch (id) {
    case CAP_MOD_CAP: value->rValue = model->cap; return ERR_OK;
    case CAP_MOD_CJ: value->rValue = model->cj; return ERR_OK;
    case CAP_MOD_CJSW: value->rValue = model->cjsw; return ERR_OK;
    case CAP_MOD_DEFWIDTH: value->rValue = model->defw; return ERR_OK;
    case CAP_MOD_DEFLENGTH: value->rValue = model->defl; return ERR_OK;
    case CAP_MOD_NARROW: value->rValue = model->narrow; return ERR_OK;
    case CAP_MOD_SHORT: value->rValue = model->shortening; return ERR_OK;
    case CAP_MOD_TC1: value->rValue = model->tc1; return ERR_OK;
    case CAP_MOD_TC2: value->rValue = model->tc2; return ERR_OK;
    case CAP_MOD_TNOM: value->rValue = model->tnom - CELSIUS_TO_KELVIN; return ERR_OK;
    case CAP_MOD_DI: value->rValue = model->di; return ERR_OK;
    case CAP_MOD_THICK: value->rValue = model->thick; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
