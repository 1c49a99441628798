// Asking the level-1 MOSFET's parameters: the rows of its tables
// (mos1_param.cpp), and the computed ones here: the internal nodes, the
// series resistances, the gate capacitances, the terminal currents and the
// power.
#include "devices/mos/mos1/mos1_defs.h"

namespace {

struct Mos1TerminalCurrents {
    double bulk;
    double gate;
    double source;
    bool gateCounts; // the gate-charge current flows (a transient past its operating point)
};

// The terminal currents of the last load: the bulk draws the junction
// currents less the gate-bulk charge current, the gate its three charge
// currents, the source what the others leave.
Mos1TerminalCurrents MOS1terminalCurrents(const CircuitRecord* circuit, const Mos1Instance* here)
{
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    const int base = here->head.header.stateBase;
    auto state = [&](int slot) { return state0 ? state0[base + slot] : 0.0; };
    Mos1TerminalCurrents c {};
    c.gateCounts =
        circuit && (circuit->currentAnalysis & RUNNING_TRANSIENT) && !(circuit->mode & modeTransientOp);
    c.bulk = here->ibd + here->ibs - state(MOS_CQGB);
    c.gate = c.gateCounts ? state(MOS_CQGB) + state(MOS_CQGD) + state(MOS_CQGS) : 0.0;
    c.source = -here->id - c.bulk - c.gate;
    return c;
}

double MOS1power(const CircuitRecord* circuit, const Mos1Instance* here)
{
    const Mos1TerminalCurrents c = MOS1terminalCurrents(circuit, here);
    const int* t = here->head.header.terminalNodes;
    const double* v = circuit ? circuit->rhsOld : nullptr;
    if (!v)
        return 0.0;
    double p = here->id * v[t[MOS_DRAIN_TERMINAL]] + c.bulk * v[t[MOS_BULK_TERMINAL]] +
        c.source * v[t[MOS_SOURCE_TERMINAL]];
    if (c.gateCounts)
        p += c.gate * v[t[MOS_GATE_TERMINAL]];
    return p;
}

} // namespace

ErrorCode MOS1ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const Mos1Instance*>(instance);
    ErrorCode done = DEVaskParam(MOS1instanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const auto* model = reinterpret_cast<const Mos1Model*>(instance->model);
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    auto state = [&](int slot) { return state0 ? state0[instance->stateBase + slot] : 0.0; };
    const int* t = instance->terminalNodes;
    switch (id) {
    case MOS1_DNODEPRIME: value->iValue = here->head.drainPrimeNode; return ERR_OK;
    case MOS1_SNODEPRIME: value->iValue = here->head.sourcePrimeNode; return ERR_OK;
    case MOS1_SOURCERESIST:
        value->rValue =
            here->head.sourcePrimeNode == t[MOS_SOURCE_TERMINAL] ? 0.0 : 1.0 / here->sourceconductance;
        return ERR_OK;
    case MOS1_DRAINRESIST:
        value->rValue = here->head.drainPrimeNode == t[MOS_DRAIN_TERMINAL] ? 0.0 : 1.0 / here->drainconductance;
        return ERR_OK;
    case MOS1_CAPGS: value->rValue = 2.0 * state(MOS_MEYER_CGS) + model->cgso * here->m * here->w; return ERR_OK;
    case MOS1_CAPGD: value->rValue = 2.0 * state(MOS_MEYER_CGD) + model->cgdo * here->m * here->w; return ERR_OK;
    case MOS1_CAPGB:
        value->rValue = 2.0 * state(MOS_MEYER_CGB) + model->cgbo * here->m * (here->l - 2.0 * model->ld);
        return ERR_OK;
    case MOS1_CB: value->rValue = MOS1terminalCurrents(circuit, here).bulk; return ERR_OK;
    case MOS1_CG: value->rValue = MOS1terminalCurrents(circuit, here).gate; return ERR_OK;
    case MOS1_CS: value->rValue = MOS1terminalCurrents(circuit, here).source; return ERR_OK;
    case MOS1_POWER: value->rValue = MOS1power(circuit, here); return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode MOS1modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const Mos1Model*>(header);
    ErrorCode done = DEVaskParam(MOS1modelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == MOS1_MOD_TYPE) {
        value->sValue = const_cast<char*>(model->channelType > 0 ? "nmos" : "pmos");
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}
