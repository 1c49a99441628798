// The model parameters of both switch kinds: setting, asking and the
// defaults applied by prepare.
#include "devices/elementary/csw/csw_defs.h"

// Stores switch model values by parameter id, reads them back, and fills in what the model card
// left out. Setting a value also raises its bit in given; CSWmodelDefaults relies on those bits to
// leave set values alone, so it has to run after the parameters are set. Each resistance is kept
// together with its reciprocal conductance.
ErrorCode CSWsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<SwitchModel*>(header);
    switch (id) {
    case SW_MOD_TYPE:
        // The model card's type word: nothing to store.
        return ERR_OK;
    case SW_MOD_RON:
        model->ron = value->rValue;
        // Derived at once so that the pair stays consistent: ron = 2 gives gon = 0.5.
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
    // The conductances can be asked although CSWsetModelParam rejects their ids.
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
        // The open default starts from the conductance, not the resistance: gmin = 1e-12 gives
        // roff = 1e12. No given bit is raised, so a later call follows a changed gmin.
        model->goff = circuit->gmin;
        model->roff = 1.0 / model->goff;
    }
    if (!(model->given & SW_THRESHOLD_GIVEN))
        model->threshold = 0.0;
    if (!(model->given & SW_HYSTERESIS_GIVEN))
        model->hysteresis = 0.0;
}
