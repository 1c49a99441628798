// Asking the BJT's instance and model parameters: the rows of its tables
// (bjt_param.cpp), and the terminal currents, the power, the type and the
// noise coefficients, computed here.
#include "devices/bipolar/bjt/bjt_defs.h"

#include <cmath>

namespace {

// Whether the point is one of a transient analysis past its operating
// point: the substrate charge current then flows.
bool BJTtransientPoint(const CircuitRecord* circuit)
{
    return (circuit->currentAnalysis & RUNNING_TRANSIENT) && !(circuit->mode & modeTransientOp);
}

} // namespace

ErrorCode BJTask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    BJTcapacitancesFromRow(reinterpret_cast<BjtInstance*>(instance));
    const auto* here = reinterpret_cast<const BjtInstance*>(instance);
    ErrorCode done = DEVaskParam(BJTinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const double* s = circuit && circuit->stateVectors[0] ? circuit->stateVectors[0] + instance->stateBase : nullptr;
    if (!s) {
        value->rValue = 0.0;
        return ERR_OK;
    }
    const auto* model = reinterpret_cast<const BjtModel*>(instance->model);
    const bool lateral = model->subs == -1;
    const bool transient = BJTtransientPoint(circuit);
    switch (id) {
    case BJT_QUEST_CB: {
        double cb = s[BJT_CB];
        if (lateral) {
            cb -= s[BJT_CDSUB];
            if (transient)
                cb -= s[BJT_CQSUB];
        }
        value->rValue = cb * here->m;
        return ERR_OK;
    }
    case BJT_QUEST_CE: {
        double ce = -s[BJT_CC] - s[BJT_CB];
        if (!lateral) {
            ce += s[BJT_CDSUB];
            if (transient)
                ce += s[BJT_CQSUB];
        }
        value->rValue = ce * here->m;
        return ERR_OK;
    }
    case BJT_QUEST_CS:
        value->rValue = !transient ? 0.0 : -model->subs * (s[BJT_CQSUB] + s[BJT_CDSUB]) * here->m;
        return ERR_OK;
    case BJT_QUEST_POWER: {
        const double* v = circuit->rhsOld;
        const int* t = instance->terminalNodes;
        const double vsc = v[here->substConNode] - v[t[3]];
        double p = std::fabs(s[BJT_CC] * (v[t[0]] - v[t[2]])) + std::fabs(s[BJT_CB] * (v[t[1]] - v[t[2]]))
            + std::fabs(s[BJT_CDSUB] * vsc);
        if (transient)
            p += std::fabs(s[BJT_CQSUB] * vsc);
        value->rValue = p * here->m;
        return ERR_OK;
    }
    default: return ERR_NO_PARAM;
    }
}

ErrorCode BJTmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const BjtModel*>(header);
    ErrorCode done = DEVaskParam(BJTmodelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case BJT_MOD_TYPE: value->sValue = const_cast<char*>(model->type == 1 ? "npn" : "pnp"); return ERR_OK;
    // The row is an integer, so every reader takes the answer as one:
    // +1 vertical, -1 lateral.
    case BJT_MOD_SUBS: value->iValue = model->subs; return ERR_OK;
    case BJT_MOD_KF:
        value->rValue = DEVgiven(model->given, BJTmodelGiven(BJT_MOD_KF)) ? model->kf : 0.0;
        return ERR_OK;
    case BJT_MOD_AF:
        value->rValue = DEVgiven(model->given, BJTmodelGiven(BJT_MOD_AF)) ? model->af : 0.0;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
