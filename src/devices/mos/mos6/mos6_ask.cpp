// Asking the level-6 MOSFET's parameters: the rows of its tables
// (mos6_param.cpp), and the computed ones here: the internal nodes, the
// series resistances, the gate capacitances, the terminal currents, the
// power and the sensitivity results. A value of one device is asked times
// the multiplier m where the table marks it.
#include "devices/mos/mos6/mos6_defs.h"

#include "devices/mos/common/mos_ask.h"

namespace {

struct Mos6TerminalCurrents {
    double bulk;
    double gate;
    double source;
    bool gateCounts; // the gate-charge currents flow (a transient past its operating point)
};

// The terminal currents of the last load, one device: the bulk draws the
// junction currents less the gate-bulk charge current, the gate its three
// charge currents, the source what the others leave.
Mos6TerminalCurrents MOS6terminalCurrents(const CircuitRecord* circuit, const Mos6Instance* here)
{
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    const int base = here->head.header.stateBase;
    auto state = [&](int slot) { return state0 ? state0[base + slot] : 0.0; };
    Mos6TerminalCurrents c {};
    c.gateCounts =
        circuit && (circuit->currentAnalysis & RUNNING_TRANSIENT) && !(circuit->mode & modeTransientOp);
    c.bulk = here->ibd + here->ibs - state(MOS_CQGB);
    c.gate = c.gateCounts ? state(MOS_CQGB) + state(MOS_CQGD) + state(MOS_CQGS) : 0.0;
    c.source = -here->id - c.bulk - c.gate;
    return c;
}

double MOS6power(const CircuitRecord* circuit, const Mos6Instance* here)
{
    const double* v = circuit ? circuit->rhsOld : nullptr;
    if (!v)
        return 0.0;
    const Mos6TerminalCurrents c = MOS6terminalCurrents(circuit, here);
    const int* t = here->head.header.terminalNodes;
    return here->m *
        (here->id * v[t[MOS_DRAIN_TERMINAL]] + c.bulk * v[t[MOS_BULK_TERMINAL]] + c.gate * v[t[MOS_GATE_TERMINAL]] +
            c.source * v[t[MOS_SOURCE_TERMINAL]]);
}

// The sensitivity rows, length then width: dc, real, imaginary, complex,
// magnitude, phase.
constexpr MosSensAskIds MOS6sensIds {
    { MOS6_L_SENS_DC, MOS6_L_SENS_REAL, MOS6_L_SENS_IMAG, MOS6_L_SENS_CPLX, MOS6_L_SENS_MAG, MOS6_L_SENS_PH },
    { MOS6_W_SENS_DC, MOS6_W_SENS_REAL, MOS6_W_SENS_IMAG, MOS6_W_SENS_CPLX, MOS6_W_SENS_MAG, MOS6_W_SENS_PH },
};

// The shared rows of the circuit's sensitivity record, for a request the
// instance made; without it the ask succeeds and writes nothing.
ErrorCode MOS6askSensitivity(const CircuitRecord* circuit, const Mos6Instance* here, int id, ParamValue* value,
    const ParamValue* select)
{
    const bool width = id == MOS6_W_SENS_DC || (id >= MOS6_W_SENS_REAL && id <= MOS6_W_SENS_CPLX);
    if (!(here->sensFlags & (width ? MOS6_SENS_W : MOS6_SENS_L)))
        return ERR_OK;
    return MOSaskSensitivity(
        MOS6sensIds, circuit, here->senParmNo, here->sensFlags & MOS6_SENS_L, id, value, select);
}

} // namespace

ErrorCode MOS6ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select)
{
    const auto* here = reinterpret_cast<const Mos6Instance*>(instance);
    ErrorCode done = DEVaskParam(MOS6instanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const auto* model = reinterpret_cast<const Mos6Model*>(instance->model);
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    auto state = [&](int slot) { return state0 ? state0[instance->stateBase + slot] : 0.0; };
    const int* t = instance->terminalNodes;
    const double m = here->m;
    switch (id) {
    case MOS6_DNODEPRIME: value->iValue = here->head.drainPrimeNode; return ERR_OK;
    case MOS6_SNODEPRIME: value->iValue = here->head.sourcePrimeNode; return ERR_OK;
    case MOS6_SOURCERESIST:
        value->rValue =
            here->head.sourcePrimeNode == t[MOS_SOURCE_TERMINAL] ? 0.0 : 1.0 / here->sourceconductance / m;
        return ERR_OK;
    case MOS6_DRAINRESIST:
        value->rValue = here->head.drainPrimeNode == t[MOS_DRAIN_TERMINAL] ? 0.0 : 1.0 / here->drainconductance / m;
        return ERR_OK;
    case MOS6_CAPGS: value->rValue = (2.0 * state(MOS_MEYER_CGS) + model->cgso * here->w) * m; return ERR_OK;
    case MOS6_CAPGD: value->rValue = (2.0 * state(MOS_MEYER_CGD) + model->cgdo * here->w) * m; return ERR_OK;
    case MOS6_CAPGB:
        value->rValue = (2.0 * state(MOS_MEYER_CGB) + model->cgbo * (here->l - 2.0 * model->ld)) * m;
        return ERR_OK;
    case MOS6_CB: value->rValue = MOS6terminalCurrents(circuit, here).bulk * m; return ERR_OK;
    case MOS6_CG: value->rValue = MOS6terminalCurrents(circuit, here).gate * m; return ERR_OK;
    case MOS6_CS: value->rValue = MOS6terminalCurrents(circuit, here).source * m; return ERR_OK;
    case MOS6_POWER: value->rValue = MOS6power(circuit, here); return ERR_OK;
    case MOS6_L_SENS_DC:
    case MOS6_L_SENS_REAL:
    case MOS6_L_SENS_IMAG:
    case MOS6_L_SENS_CPLX:
    case MOS6_L_SENS_MAG:
    case MOS6_L_SENS_PH:
    case MOS6_W_SENS_DC:
    case MOS6_W_SENS_REAL:
    case MOS6_W_SENS_IMAG:
    case MOS6_W_SENS_CPLX:
    case MOS6_W_SENS_MAG:
    case MOS6_W_SENS_PH: return MOS6askSensitivity(circuit, here, id, value, select);
    default: return ERR_NO_PARAM;
    }
}

ErrorCode MOS6modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    return MOSmodelAsk(MOS6modelTable, circuit, header, id, value, MOS6_MOD_TYPE);
}
