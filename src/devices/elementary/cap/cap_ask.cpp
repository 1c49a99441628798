// Asking capacitor instance and model parameters: the rows of its tables
// (cap_param.cpp), and the capacitance, current and power computed here.
#include "devices/elementary/cap/cap_defs.h"

ErrorCode CAPask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const CapacitorInstance*>(instance);
    if (circuit == nullptr && (id == CAP_CURRENT || id == CAP_POWER)) {
        value->rValue = 0;
        return ERR_OK;
    }
    ErrorCode done = DEVaskParam(CAPinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case CAP_CAP: value->rValue = here->effectiveCapacitance * here->m; return ERR_OK;
    case CAP_CURRENT:
    case CAP_POWER: {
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
    default: return ERR_NO_PARAM;
    }
}

ErrorCode CAPmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return DEVaskRowsOnly(CAPmodelTable, circuit, reinterpret_cast<const CapacitorModel*>(model), id, value);
}
