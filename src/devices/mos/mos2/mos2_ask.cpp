// Asking the level-2 MOSFET's parameters: the rows of its tables
// (mos2_param.cpp), and the computed ones here: the internal nodes, the
// series resistances, the gate capacitances, the terminal currents and the
// power.
#include "devices/mos/mos2/mos2_defs.h"

#include <cmath>

namespace {

struct Mos2TerminalCurrents {
    double bulk;
    double gate;
    double source;
    bool gateCounts; // the gate-charge current flows (a transient past its operating point)
};

// The terminal currents of the last load: the bulk draws the junction
// currents less the gate-bulk charge current, the gate its three charge
// currents, the source what the others leave.
Mos2TerminalCurrents MOS2terminalCurrents(const CircuitRecord* circuit, const Mos2Instance* here)
{
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    const int base = here->head.header.stateBase;
    auto state = [&](int slot) { return state0 ? state0[base + slot] : 0.0; };
    Mos2TerminalCurrents c {};
    c.gateCounts =
        circuit && (circuit->currentAnalysis & RUNNING_TRANSIENT) && !(circuit->mode & modeTransientOp);
    c.bulk = here->ibd + here->ibs - state(MOS_CQGB);
    c.gate = c.gateCounts ? state(MOS_CQGB) + state(MOS_CQGD) + state(MOS_CQGS) : 0.0;
    c.source = -here->id - c.bulk - c.gate;
    return c;
}

double MOS2power(const CircuitRecord* circuit, const Mos2Instance* here)
{
    const Mos2TerminalCurrents c = MOS2terminalCurrents(circuit, here);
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

// The sensitivity rows: the result tables of the circuit's sensitivity
// record at output row r + 1 and the instance's length (kl) or width (kw)
// column. Without a record the ask succeeds and writes nothing.
ErrorCode MOS2askSensitivity(const CircuitRecord* circuit, const Mos2Instance* here, int id, ParamValue* value,
    const ParamValue* select)
{
    const SensitivityRecord* sens = circuit ? circuit->sensitivityInfo : nullptr;
    if (!sens)
        return ERR_OK;
    const int row = (select ? select->iValue : 0) + 1;
    const bool lengthFirst = DEVgiven(here->given, MOS2_SENS_L);
    const bool width = id == MOS2_W_SENS_DC || (id >= MOS2_W_SENS_REAL && id <= MOS2_W_SENS_CPLX);
    const int column = width && lengthFirst ? here->senParmNo + 1 : here->senParmNo;
    const double re = sens->sensRhsReal ? sens->sensRhsReal[row][column] : 0.0;
    const double im = sens->sensRhsImag ? sens->sensRhsImag[row][column] : 0.0;
    const double vr = circuit->rhsOld ? circuit->rhsOld[row] : 0.0;
    const double vi = circuit->irhsOld ? circuit->irhsOld[row] : 0.0;
    const double vm2 = vr * vr + vi * vi;
    switch (id) {
    case MOS2_L_SENS_DC:
    case MOS2_W_SENS_DC: value->rValue = sens->sensVoltage[row][column]; return ERR_OK;
    case MOS2_L_SENS_REAL:
    case MOS2_W_SENS_REAL: value->rValue = re; return ERR_OK;
    case MOS2_L_SENS_IMAG:
    case MOS2_W_SENS_IMAG: value->rValue = im; return ERR_OK;
    case MOS2_L_SENS_CPLX:
    case MOS2_W_SENS_CPLX:
        value->cValue.real = re;
        value->cValue.imag = im;
        return ERR_OK;
    case MOS2_L_SENS_MAG:
    case MOS2_W_SENS_MAG: value->rValue = vm2 == 0.0 ? 0.0 : (vr * re + vi * im) / std::sqrt(vm2); return ERR_OK;
    case MOS2_L_SENS_PH:
    case MOS2_W_SENS_PH: value->rValue = vm2 == 0.0 ? 0.0 : (vr * im - vi * re) / vm2; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

} // namespace

ErrorCode MOS2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select)
{
    const auto* here = reinterpret_cast<const Mos2Instance*>(instance);
    ErrorCode done = DEVaskParam(MOS2instanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const auto* model = reinterpret_cast<const Mos2Model*>(instance->model);
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    auto state = [&](int slot) { return state0 ? state0[instance->stateBase + slot] : 0.0; };
    const int* t = instance->terminalNodes;
    switch (id) {
    case MOS2_DNODEPRIME: value->iValue = here->head.drainPrimeNode; return ERR_OK;
    case MOS2_SNODEPRIME: value->iValue = here->head.sourcePrimeNode; return ERR_OK;
    case MOS2_SOURCERESIST:
        value->rValue =
            here->head.sourcePrimeNode == t[MOS_SOURCE_TERMINAL] ? 0.0 : 1.0 / here->sourceconductance;
        return ERR_OK;
    case MOS2_DRAINRESIST:
        value->rValue = here->head.drainPrimeNode == t[MOS_DRAIN_TERMINAL] ? 0.0 : 1.0 / here->drainconductance;
        return ERR_OK;
    case MOS2_CAPGS: value->rValue = 2.0 * state(MOS_MEYER_CGS) + model->cgso * here->m * here->w; return ERR_OK;
    case MOS2_CAPGD: value->rValue = 2.0 * state(MOS_MEYER_CGD) + model->cgdo * here->m * here->w; return ERR_OK;
    case MOS2_CAPGB:
        value->rValue = 2.0 * state(MOS_MEYER_CGB) + model->cgbo * here->m * (here->l - 2.0 * model->ld);
        return ERR_OK;
    case MOS2_CB: value->rValue = MOS2terminalCurrents(circuit, here).bulk; return ERR_OK;
    case MOS2_CG: value->rValue = MOS2terminalCurrents(circuit, here).gate; return ERR_OK;
    case MOS2_CS: value->rValue = MOS2terminalCurrents(circuit, here).source; return ERR_OK;
    case MOS2_POWER: value->rValue = MOS2power(circuit, here); return ERR_OK;
    case MOS2_L_SENS_DC:
    case MOS2_L_SENS_REAL:
    case MOS2_L_SENS_IMAG:
    case MOS2_L_SENS_CPLX:
    case MOS2_L_SENS_MAG:
    case MOS2_L_SENS_PH:
    case MOS2_W_SENS_DC:
    case MOS2_W_SENS_REAL:
    case MOS2_W_SENS_IMAG:
    case MOS2_W_SENS_CPLX:
    case MOS2_W_SENS_MAG:
    case MOS2_W_SENS_PH: return MOS2askSensitivity(circuit, here, id, value, select);
    default: return ERR_NO_PARAM;
    }
}

ErrorCode MOS2modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const Mos2Model*>(header);
    ErrorCode done = DEVaskParam(MOS2modelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == MOS2_MOD_TYPE) {
        value->sValue = const_cast<char*>(model->channelType > 0 ? "nmos" : "pmos");
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}
