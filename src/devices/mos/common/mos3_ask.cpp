// Asking the level-3 and level-9 MOSFETs' parameters: the rows of their
// tables (mos3_param.cpp), the family's computed rows (mos_ask.h: the
// internal nodes, the series resistances, the gate capacitances with the
// effective width and length, the bulk current, the sensitivity results),
// and the kinds' own here: the gate and source currents and the power
// (the gate current counts outside an operating point or DC sweep, the
// power's source term leaves the gate-bulk charge current out), the Meyer
// capacitances of ids 20 and 21, and the model's type, delta and
// input_delta.
#include "devices/mos/common/mos3_defs.h"

#include "devices/mos/common/mos_ask.h"

#include <cmath>

namespace {

// The family's computed rows this kind has (the gate and source currents
// and the power are its own).
const MosAskIds MOS3askIds { MOS3_DNODEPRIME, MOS3_SNODEPRIME, MOS3_SOURCERESIST, MOS3_DRAINRESIST, MOS3_CAPGS,
    MOS3_CAPGD, MOS3_CAPGB, MOS3_CB, 0, 0, 0 };

const MosSensAskIds MOS3sensAskIds { { MOS3_L_SENS_DC, MOS3_L_SENS_REAL, MOS3_L_SENS_IMAG, MOS3_L_SENS_CPLX,
                                         MOS3_L_SENS_MAG, MOS3_L_SENS_PH },
    { MOS3_W_SENS_DC, MOS3_W_SENS_REAL, MOS3_W_SENS_IMAG, MOS3_W_SENS_CPLX, MOS3_W_SENS_MAG, MOS3_W_SENS_PH } };

// The analysis bits of an operating point or a DC sweep.
constexpr int MOS3_DC_ANALYSES = 0x3;

struct Mos3TerminalCurrents {
    double bulk;
    double gate; // as asked: 0 at an operating point
    double gateFlow; // what is and p subtract: the gate current of a transient past its operating point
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
    return here->id * v[t[MOS_DRAIN_TERMINAL]] + c.bulk * v[t[MOS_BULK_TERMINAL]] + c.gateFlow * v[t[MOS_GATE_TERMINAL]]
        + (-here->id - here->ibd - here->ibs - c.gateFlow) * v[t[MOS_SOURCE_TERMINAL]];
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
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    auto state = [&](int slot) { return state0 ? state0[instance->stateBase + slot] : 0.0; };
    const Mos3Scaled& s = here->scaled;
    const MosAskPoint point { here->id, here->ibs, here->ibd, here->sourceconductance, here->drainconductance, s.cgso,
        s.cgdo, s.cgbo };
    if (MOSaskComputed(MOS3askIds, circuit, here->head, point, id, value) == ERR_OK)
        return ERR_OK;
    if (MOSaskSensitivity(MOS3sensAskIds, circuit, here->senParmNo, here->sensFlags & MOS3_SENS_L, id, value, select)
        == ERR_OK)
        return ERR_OK;
    switch (id) {
    // No keyword reaches these two: the Meyer capacitances without overlap.
    case MOS3_MEYER_CGS_PARAM: value->rValue = 2.0 * state(MOS_MEYER_CGS); return ERR_OK;
    case MOS3_MEYER_CGD_PARAM: value->rValue = 2.0 * state(MOS_MEYER_CGD); return ERR_OK;
    case MOS3_CG: value->rValue = MOS3terminalCurrents(circuit, here).gate; return ERR_OK;
    case MOS3_CS: {
        const Mos3TerminalCurrents c = MOS3terminalCurrents(circuit, here);
        value->rValue = -here->id - c.bulk - c.gateFlow;
        return ERR_OK;
    }
    case MOS3_POWER: value->rValue = MOS3power(circuit, here); return ERR_OK;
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
    // An alias row with an id of its own, which the kit's walks pass over,
    // and a row the kind asks: the derived narrow-width factor.
    if (id == MOS3_MOD_INPUT_DELTA || id == MOS3_MOD_DELTA) {
        value->rValue = id == MOS3_MOD_DELTA ? model->narrowFactor : model->delta;
        return ERR_OK;
    }
    return MOSmodelAsk(MOS3modelTable, circuit, header, id, value, MOS3_MOD_TYPE);
}
