// Asking the level-3 and level-9 MOSFETs' parameters: the rows of their
// tables (mos3_param.cpp), and the computed ones here: the internal nodes,
// the series resistances, the gate capacitances, the terminal currents and
// the power, the sensitivity results, and the model's type, delta and
// input_delta.
#include "devices/mos/mos3/mos3_defs.h"

#include <cmath>

namespace {

// The analysis bits of an operating point or a DC sweep.
constexpr int MOS3_DC_ANALYSES = 0x3;

struct Mos3TerminalCurrents {
    double bulk;
    double gate;      // as asked: 0 at an operating point
    double gateFlow;  // what is and p subtract: the gate current of a transient past its operating point
};

// The terminal currents of the last load: the bulk draws the junction
// currents less the gate-bulk charge current, the gate its three charge
// currents.
Mos3TerminalCurrents MOS3terminalCurrents(const CircuitRecord* circuit, const Mos3Instance* here)
{
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    const int base = here->head.header.stateBase;
    auto state = [&](int slot) { return state0 ? state0[base + slot] : 0.0; };
    const int analysis = circuit ? circuit->currentAnalysis : 0;
    const bool transientOp = circuit && (circuit->mode & modeTransientOp);
    const double gateSum = state(MOS_CQGB) + state(MOS_CQGD) + state(MOS_CQGS);
    Mos3TerminalCurrents c {};
    c.bulk = here->ibd + here->ibs - state(MOS_CQGB);
    const bool gateZero = (analysis & MOS3_DC_ANALYSES) || ((analysis & RUNNING_TRANSIENT) && transientOp);
    c.gate = gateZero ? 0.0 : gateSum;
    c.gateFlow = (analysis & RUNNING_TRANSIENT) && !transientOp ? gateSum : 0.0;
    return c;
}

// cd V(d) + ib V(b) + ig V(g) + (-cd - ibd - ibs - ig) V(s), the gate terms
// only in a transient past its operating point.
double MOS3power(const CircuitRecord* circuit, const Mos3Instance* here)
{
    const double* v = circuit ? circuit->rhsOld : nullptr;
    if (!v)
        return 0.0;
    const Mos3TerminalCurrents c = MOS3terminalCurrents(circuit, here);
    const int* t = here->head.header.terminalNodes;
    return here->id * v[t[MOS_DRAIN_TERMINAL]] + c.bulk * v[t[MOS_BULK_TERMINAL]] +
        c.gateFlow * v[t[MOS_GATE_TERMINAL]] +
        (-here->id - here->ibd - here->ibs - c.gateFlow) * v[t[MOS_SOURCE_TERMINAL]];
}

// The sensitivity rows: the result tables of the circuit's sensitivity
// record at output row select + 1 and the instance's length column or its
// width column (one further when the length is asked too). Without a
// record the ask succeeds and writes nothing.
ErrorCode MOS3askSensitivity(const CircuitRecord* circuit, const Mos3Instance* here, int id, ParamValue* value,
    const ParamValue* select)
{
    const SensitivityRecord* sens = circuit ? circuit->sensitivityInfo : nullptr;
    if (!sens)
        return ERR_OK;
    const int row = (select ? select->iValue : 0) + 1;
    const bool width = id == MOS3_W_SENS_DC || (id >= MOS3_W_SENS_REAL && id <= MOS3_W_SENS_CPLX);
    const int column = here->senParmNo + (width && (here->sensFlags & MOS3_SENS_L) ? 1 : 0);
    const double re = sens->sensRhsReal ? sens->sensRhsReal[row][column] : 0.0;
    const double im = sens->sensRhsImag ? sens->sensRhsImag[row][column] : 0.0;
    const double vr = circuit->rhsOld ? circuit->rhsOld[row] : 0.0;
    const double vi = circuit->irhsOld ? circuit->irhsOld[row] : 0.0;
    const double vm2 = vr * vr + vi * vi;
    switch (id) {
    case MOS3_L_SENS_DC:
    case MOS3_W_SENS_DC: value->rValue = sens->sensVoltage ? sens->sensVoltage[row][column] : 0.0; return ERR_OK;
    case MOS3_L_SENS_REAL:
    case MOS3_W_SENS_REAL: value->rValue = re; return ERR_OK;
    case MOS3_L_SENS_IMAG:
    case MOS3_W_SENS_IMAG: value->rValue = im; return ERR_OK;
    case MOS3_L_SENS_CPLX:
    case MOS3_W_SENS_CPLX:
        value->cValue.real = re;
        value->cValue.imag = im;
        return ERR_OK;
    case MOS3_L_SENS_MAG:
    case MOS3_W_SENS_MAG: value->rValue = vm2 == 0.0 ? 0.0 : (vr * re + vi * im) / std::sqrt(vm2); return ERR_OK;
    case MOS3_L_SENS_PH:
    case MOS3_W_SENS_PH: value->rValue = vm2 == 0.0 ? 0.0 : (vr * im - vi * re) / vm2; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

} // namespace

ErrorCode MOS3askAs(
    Mos3Kind kind, CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select)
{
    const auto* here = reinterpret_cast<const Mos3Instance*>(instance);
    const DevParamTable<Mos3Instance>& table = kind == Mos3Kind::Level9 ? MOS9instanceTable : MOS3instanceTable;
    ErrorCode done = DEVaskParam(table, circuit, here, id, value);
    if (done != DEV_KIND_ROW && !(done == ERR_NO_PARAM && (id == MOS3_MEYER_CGS_PARAM || id == MOS3_MEYER_CGD_PARAM)))
        return done;
    const auto* model = reinterpret_cast<const Mos3Model*>(instance->model);
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    auto state = [&](int slot) { return state0 ? state0[instance->stateBase + slot] : 0.0; };
    const int* t = instance->terminalNodes;
    const double weff = here->w - 2.0 * model->wd + model->xw;
    const double leff = here->l - 2.0 * model->ld + model->xl;
    switch (id) {
    case MOS3_DNODEPRIME: value->iValue = here->head.drainPrimeNode; return ERR_OK;
    case MOS3_SNODEPRIME: value->iValue = here->head.sourcePrimeNode; return ERR_OK;
    case MOS3_SOURCERESIST:
        value->rValue =
            here->head.sourcePrimeNode == t[MOS_SOURCE_TERMINAL] ? 0.0 : 1.0 / here->sourceconductance;
        return ERR_OK;
    case MOS3_DRAINRESIST:
        value->rValue = here->head.drainPrimeNode == t[MOS_DRAIN_TERMINAL] ? 0.0 : 1.0 / here->drainconductance;
        return ERR_OK;
    case MOS3_CAPGS: value->rValue = 2.0 * state(MOS_MEYER_CGS) + model->cgso * here->m * weff; return ERR_OK;
    case MOS3_CAPGD: value->rValue = 2.0 * state(MOS_MEYER_CGD) + model->cgdo * here->m * weff; return ERR_OK;
    case MOS3_CAPGB: value->rValue = 2.0 * state(MOS_MEYER_CGB) + model->cgbo * here->m * leff; return ERR_OK;
    // No keyword reaches these two: the Meyer capacitances without overlap.
    case MOS3_MEYER_CGS_PARAM: value->rValue = 2.0 * state(MOS_MEYER_CGS); return ERR_OK;
    case MOS3_MEYER_CGD_PARAM: value->rValue = 2.0 * state(MOS_MEYER_CGD); return ERR_OK;
    case MOS3_CB: value->rValue = MOS3terminalCurrents(circuit, here).bulk; return ERR_OK;
    case MOS3_CG: value->rValue = MOS3terminalCurrents(circuit, here).gate; return ERR_OK;
    case MOS3_CS: {
        const Mos3TerminalCurrents c = MOS3terminalCurrents(circuit, here);
        value->rValue = -here->id - c.bulk - c.gateFlow;
        return ERR_OK;
    }
    case MOS3_POWER: value->rValue = MOS3power(circuit, here); return ERR_OK;
    case MOS3_L_SENS_DC:
    case MOS3_L_SENS_REAL:
    case MOS3_L_SENS_IMAG:
    case MOS3_L_SENS_CPLX:
    case MOS3_L_SENS_MAG:
    case MOS3_L_SENS_PH:
    case MOS3_W_SENS_DC:
    case MOS3_W_SENS_REAL:
    case MOS3_W_SENS_IMAG:
    case MOS3_W_SENS_CPLX:
    case MOS3_W_SENS_MAG:
    case MOS3_W_SENS_PH: return MOS3askSensitivity(circuit, here, id, value, select);
    default: return ERR_NO_PARAM;
    }
}

ErrorCode MOS3ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select)
{
    return MOS3askAs(Mos3Kind::Level3, circuit, instance, id, value, select);
}

ErrorCode MOS3modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const Mos3Model*>(header);
    ErrorCode done = DEVaskParam(MOS3modelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MOS3_MOD_TYPE: value->sValue = const_cast<char*>(model->channelType < 1 ? "pmos" : "nmos"); return ERR_OK;
    case MOS3_MOD_DELTA: value->rValue = model->narrowFactor; return ERR_OK;
    case MOS3_MOD_INPUT_DELTA: value->rValue = model->delta; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
