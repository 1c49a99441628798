// Asking inductor instance and model parameters: the rows of its tables
// (ind_param.cpp), and the inductance, current and power computed here.
#include "devices/elementary/ind/ind_defs.h"

namespace {

double INDbranchCurrent(const CircuitRecord* circuit, const InductorInstance* here)
{
    return circuit && circuit->rhsOld && here->branch ? circuit->rhsOld[here->branch] : 0.0;
}

} // namespace

ErrorCode INDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const InductorInstance*>(instance);
    ErrorCode done = DEVaskParam(INDinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case IND_IND: value->rValue = here->effectiveInductance; return ERR_OK;
    case IND_CURRENT: value->rValue = INDbranchCurrent(circuit, here); return ERR_OK;
    case IND_POWER: {
        // The branch current times the terminal voltage of the last load.
        const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
        const double volts = state0 ? state0[instance->stateBase + IND_STATE_VOLTAGE] : 0.0;
        value->rValue = INDbranchCurrent(circuit, here) * volts;
        return ERR_OK;
    }
    default: return ERR_NO_PARAM;
    }
}

ErrorCode INDmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return DEVaskRowsOnly(INDmodelTable, circuit, reinterpret_cast<const InductorModel*>(model), id, value);
}
