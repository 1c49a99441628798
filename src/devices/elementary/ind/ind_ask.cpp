// Asking inductor instance and model parameters.
#include "devices/elementary/ind/ind_defs.h"

#include "devices/common/dev_ask.h"

namespace {

constexpr double CELSIUS_TO_KELVIN = 273.15;

double INDstate(const CircuitRecord* circuit, const InductorInstance* here, int slot)
{
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    return state0 ? state0[here->header.stateBase + slot] : 0.0;
}

double INDbranchCurrent(const CircuitRecord* circuit, const InductorInstance* here)
{
    return circuit && circuit->rhsOld && here->branch ? circuit->rhsOld[here->branch] : 0.0;
}

} // namespace

ErrorCode INDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<InductorInstance*>(instance);
    switch (id) {
    case IND_IND: value->rValue = here->effectiveInductance; return ERR_OK;
    case IND_IC: value->rValue = here->ic; return ERR_OK;
    case IND_M: value->rValue = here->m; return ERR_OK;
    case IND_DTEMP: value->rValue = here->dtemp; return ERR_OK;
    case IND_SCALE: value->rValue = here->scale; return ERR_OK;
    case IND_NT: value->rValue = here->nt; return ERR_OK;
    case IND_TEMP: value->rValue = here->temp - CELSIUS_TO_KELVIN; return ERR_OK;
    case IND_FLUX: value->rValue = INDstate(circuit, here, IND_STATE_FLUX); return ERR_OK;
    case IND_VOLT: value->rValue = INDstate(circuit, here, IND_STATE_VOLTAGE); return ERR_OK;
    case IND_CURRENT:
    case IND_POWER:
        if (ErrorCode refused = DEVrefuseDuringAc(circuit, id == IND_CURRENT ? ERR_ASK_CURRENT : ERR_ASK_POWER, "INDask"))
            return refused;
        value->rValue = INDbranchCurrent(circuit, here);
        if (id == IND_POWER)
            value->rValue *= INDstate(circuit, here, IND_STATE_VOLTAGE);
        return ERR_OK;
    case IND_QUEST_SENS_DC:
    case IND_QUEST_SENS_REAL:
    case IND_QUEST_SENS_IMAG:
    case IND_QUEST_SENS_MAG:
    case IND_QUEST_SENS_PH:
    case IND_QUEST_SENS_CPLX:
        // Nothing fills a sensitivity store: the ask succeeds without a value.
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode INDmodelAsk(CircuitRecord*, ModelHeader* header, int id, ParamValue* value)
{
    auto* model = reinterpret_cast<InductorModel*>(header);
    switch (id) {
    case IND_MOD_IND: value->rValue = model->ind; return ERR_OK;
    case IND_MOD_TC1: value->rValue = model->tc1; return ERR_OK;
    case IND_MOD_TC2: value->rValue = model->tc2; return ERR_OK;
    case IND_MOD_TNOM: value->rValue = model->tnom - CELSIUS_TO_KELVIN; return ERR_OK;
    case IND_MOD_CSECT: value->rValue = model->csect; return ERR_OK;
    case IND_MOD_LENGTH: value->rValue = model->length; return ERR_OK;
    case IND_MOD_NT: value->rValue = model->nt; return ERR_OK;
    case IND_MOD_MU: value->rValue = model->mu; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
