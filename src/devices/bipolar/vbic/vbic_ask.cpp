// Asking the VBIC transistor's instance and model parameters: the rows of
// its tables (vbic_param.cpp), and here the terminal currents and the power
// of the last load (the states carry area times m already), the type, and
// the rows that answer 7.
#include "devices/bipolar/vbic/vbic_defs.h"

#include <cmath>

namespace {

// The power dissipated by the branches of the last load.
double VBICpower(const double* s)
{
    return std::fabs(s[VBIC_ITZF] - s[VBIC_ITZR]) * std::fabs(s[VBIC_VBEI] - s[VBIC_VBCI])
        + std::fabs(s[VBIC_IBE] * s[VBIC_VBEI]) + std::fabs(s[VBIC_IBEX] * s[VBIC_VBEX])
        + std::fabs(s[VBIC_IBC] * s[VBIC_VBCI]) + std::fabs(s[VBIC_IBCP] * s[VBIC_VBCP])
        + std::fabs(s[VBIC_ICCP]) * std::fabs(s[VBIC_VBEP] - s[VBIC_VBCP]);
}

} // namespace

ErrorCode VBICask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const VbicInstance*>(instance);
    ErrorCode done = DEVaskParam(VBICinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const bool current = id == VBIC_QUEST_CC || id == VBIC_QUEST_CB || id == VBIC_QUEST_CE || id == VBIC_QUEST_CS
        || id == VBIC_QUEST_POWER;
    if (!current)
        return ERR_NO_PARAM;
    const double* s = circuit && circuit->stateVectors[0] ? circuit->stateVectors[0] + instance->stateBase : nullptr;
    if (!s) {
        value->rValue = 0.0;
        return ERR_OK;
    }
    switch (id) {
    case VBIC_QUEST_CC: value->rValue = s[VBIC_ITZF] - s[VBIC_ITZR] - s[VBIC_IBC]; break;
    case VBIC_QUEST_CB:
        value->rValue = s[VBIC_IBC] + s[VBIC_IBE] + s[VBIC_IBEX] + s[VBIC_IBEP] + s[VBIC_ICCP];
        break;
    case VBIC_QUEST_CE: value->rValue = s[VBIC_ITZR] - (s[VBIC_ITZF] + s[VBIC_IBE] + s[VBIC_IBEX]); break;
    case VBIC_QUEST_CS: value->rValue = s[VBIC_ICCP] - s[VBIC_IBCP]; break;
    default: value->rValue = VBICpower(s); break;
    }
    return ERR_OK;
}

ErrorCode VBICmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const VbicModel*>(header);
    ErrorCode done = DEVaskParam(VBICmodelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == VBIC_MOD_TYPE) {
        value->sValue = const_cast<char*>(model->type == 1 ? "npn" : "pnp");
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}
