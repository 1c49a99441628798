// The model parameters of both switch kinds (setting, asking and the
// defaults applied by prepare), their small-signal and pole-zero load, and
// their current and power asks.
#include "devices/elementary/common/switch_defs.h"

#include "circuit/stamp.h"
#include "devices/common/dev_ask.h"

ErrorCode CSWsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<SwitchModel*>(header);
    switch (id) {
    case SW_MOD_TYPE:
        // The model card's type word: nothing to store.
        return ERR_OK;
    case SW_MOD_RON:
        model->ron = value->rValue;
        model->gon = 1.0 / model->ron;
        model->given |= SW_RON_GIVEN;
        return ERR_OK;
    case SW_MOD_ROFF:
        model->roff = value->rValue;
        model->goff = 1.0 / model->roff;
        model->given |= SW_ROFF_GIVEN;
        return ERR_OK;
    case SW_MOD_THRESHOLD:
        model->threshold = value->rValue;
        model->given |= SW_THRESHOLD_GIVEN;
        return ERR_OK;
    case SW_MOD_HYSTERESIS:
        model->hysteresis = value->rValue;
        model->given |= SW_HYSTERESIS_GIVEN;
        return ERR_OK;
    default:
        // gon and goff follow ron and roff; they cannot be set.
        return ERR_NO_PARAM;
    }
}

ErrorCode CSWmodelAsk(CircuitRecord*, ModelHeader* header, int id, ParamValue* value)
{
    auto* model = reinterpret_cast<SwitchModel*>(header);
    switch (id) {
    case SW_MOD_RON: value->rValue = model->ron; return ERR_OK;
    case SW_MOD_ROFF: value->rValue = model->roff; return ERR_OK;
    case SW_MOD_THRESHOLD: value->rValue = model->threshold; return ERR_OK;
    case SW_MOD_HYSTERESIS: value->rValue = model->hysteresis; return ERR_OK;
    case SW_MOD_GON: value->rValue = model->gon; return ERR_OK;
    case SW_MOD_GOFF: value->rValue = model->goff; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

void CSWmodelDefaults(SwitchModel* model, const CircuitRecord* circuit)
{
    if (!(model->given & SW_RON_GIVEN)) {
        model->ron = 1.0;
        model->gon = 1.0;
    }
    if (!(model->given & SW_ROFF_GIVEN)) {
        model->goff = circuit->gmin;
        model->roff = 1.0 / model->goff;
    }
    if (!(model->given & SW_THRESHOLD_GIVEN))
        model->threshold = 0.0;
    if (!(model->given & SW_HYSTERESIS_GIVEN))
        model->hysteresis = 0.0;
}

ErrorCode CSWloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double* states0 = circuit->stateVectors[0];
    for (ModelHeader* header = head; header; header = header->nextModel) {
        const auto* model = reinterpret_cast<const SwitchModel*>(header);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<SwitchInstance*>(instance);
            // The same rule as the load: a switch open inside the band
            // (state 2) stays open here too.
            int state = static_cast<int>(states0[instance->stateBase + SW_STATE_SWITCH]);
            double g = CSWstateConductance(model, state);
            CKTstampConductance(here->posPos, here->negNeg, here->posNeg, here->negPos, g);
        }
    }
    return ERR_OK;
}

ErrorCode CSWloadAc(ModelHeader* head, CircuitRecord* circuit, ComplexValue*)
{
    return CSWloadAc(head, circuit);
}

ErrorCode CSWaskCurrentPower(CircuitRecord* circuit, const SwitchInstance* here, bool current, const char* routine,
                             ParamValue* value)
{
    if (ErrorCode refused =
            DEVrefuseDuringAc(circuit, current ? ERR_ASK_CURRENT : ERR_ASK_POWER, routine, DEV_AC_ASK_TEXT_IN))
        return refused;
    if (!circuit->rhsOld)
        return ERR_IMPOSSIBLE;
    double volts = circuit->rhsOld[here->header.terminalNodes[0]] - circuit->rhsOld[here->header.terminalNodes[1]];
    value->rValue = current ? here->conductance * volts : here->conductance * volts * volts;
    return ERR_OK;
}
