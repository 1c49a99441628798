/*
 * Answers queries for MOSFET values that are worked out on demand from the last solution. The
 * caller passes its own parameter ids, so one routine serves devices that number them differently;
 * an id that matches none gives ERR_NO_PARAM. MOSaskComputed covers nodes, resistances,
 * capacitances, currents and power, and MOSaskSensitivity the derivatives of node voltages.
 * Without a circuit, state values read as 0.
 */
#include "devices/mos/common/mos_ask.h"

#include "circuit/sensitivity.h"

#include <cmath>

namespace {

// Currents into the terminals. The drain's is the point's id, and the four sum to zero.
struct MosTerminalCurrents {
    double bulk;
    double gate;
    double source;
    bool gateCounts; // the gate-charge current flows (a transient past its operating point)
};

// The terminal currents of the last load: the bulk draws the junction
// currents less the gate-bulk charge current, the gate its three charge
// currents, the source what the others leave.
MosTerminalCurrents MOSterminalCurrents(const CircuitRecord* circuit, const MosInstanceHead& head, const MosAskPoint& p)
{
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    const int base = head.header.stateBase;
    auto state = [&](int slot) { return state0 ? state0[base + slot] : 0.0; };
    MosTerminalCurrents c {};
    c.gateCounts = circuit && (circuit->currentAnalysis & RUNNING_TRANSIENT) && !(circuit->mode & modeTransientOp);
    c.bulk = p.ibd + p.ibs - state(MOS_CQGB);
    c.gate = c.gateCounts ? state(MOS_CQGB) + state(MOS_CQGD) + state(MOS_CQGS) : 0.0;
    c.source = -p.id - c.bulk - c.gate;
    return c;
}

// Sums current times voltage over the external terminals, so the loss in the series resistances is
// included. As the currents sum to zero, the choice of ground does not matter.
double MOSpower(const CircuitRecord* circuit, const MosInstanceHead& head, const MosAskPoint& point)
{
    const MosTerminalCurrents c = MOSterminalCurrents(circuit, head, point);
    const int* t = head.header.terminalNodes;
    const double* v = circuit ? circuit->rhsOld : nullptr;
    if (!v)
        return 0.0;
    double p
        = point.id * v[t[MOS_DRAIN_TERMINAL]] + c.bulk * v[t[MOS_BULK_TERMINAL]] + c.source * v[t[MOS_SOURCE_TERMINAL]];
    if (c.gateCounts)
        p += c.gate * v[t[MOS_GATE_TERMINAL]];
    return p;
}

} // namespace

ErrorCode MOSaskComputed(const MosAskIds& ids, const CircuitRecord* circuit, const MosInstanceHead& head,
    const MosAskPoint& point, int id, ParamValue* value)
{
    // Refused before the comparisons, so an entry of 0 in ids matches no request.
    if (id == 0)
        return ERR_NO_PARAM;
    const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
    auto state = [&](int slot) { return state0 ? state0[head.header.stateBase + slot] : 0.0; };
    const int* t = head.header.terminalNodes;
    // Equal internal and external nodes mean no series resistance, hence 0 without a division. The
    // capacitances double the stored value and add the overlap: 2 fF stored and 1 fF overlap give
    // 5 fF.
    if (id == ids.dNodePrime)
        value->iValue = head.drainPrimeNode;
    else if (id == ids.sNodePrime)
        value->iValue = head.sourcePrimeNode;
    else if (id == ids.sourceResist)
        value->rValue = head.sourcePrimeNode == t[MOS_SOURCE_TERMINAL] ? 0.0 : 1.0 / point.sourceConductance;
    else if (id == ids.drainResist)
        value->rValue = head.drainPrimeNode == t[MOS_DRAIN_TERMINAL] ? 0.0 : 1.0 / point.drainConductance;
    else if (id == ids.capGs)
        value->rValue = 2.0 * state(MOS_MEYER_CGS) + point.cgso;
    else if (id == ids.capGd)
        value->rValue = 2.0 * state(MOS_MEYER_CGD) + point.cgdo;
    else if (id == ids.capGb)
        value->rValue = 2.0 * state(MOS_MEYER_CGB) + point.cgbo;
    else if (id == ids.bulkCurrent)
        value->rValue = MOSterminalCurrents(circuit, head, point).bulk;
    else if (id == ids.gateCurrent)
        value->rValue = MOSterminalCurrents(circuit, head, point).gate;
    else if (id == ids.sourceCurrent)
        value->rValue = MOSterminalCurrents(circuit, head, point).source;
    else if (id == ids.power)
        value->rValue = MOSpower(circuit, head, point);
    else
        return ERR_NO_PARAM;
    return ERR_OK;
}

ErrorCode MOSaskSensitivity(const MosSensAskIds& ids, const CircuitRecord* circuit, int senParmNo, bool lengthRequested,
    int id, ParamValue* value, const ParamValue* select)
{
    int form = -1;
    bool width = false;
    // The position of the matching id becomes the form, so both id arrays must follow the order of
    // the switch below.
    for (int k = 0; k < 6 && form < 0; k++) {
        if (id != 0 && id == ids.length[k])
            form = k;
        else if (id != 0 && id == ids.width[k]) {
            form = k;
            width = true;
        }
    }
    if (form < 0)
        return ERR_NO_PARAM;
    const SensitivityRecord* sens = circuit ? circuit->sensitivityInfo : nullptr;
    if (!sens)
        return ERR_OK;
    // select counts from 0, the rows from 1.
    const int row = (select ? select->iValue : 0) + 1;
    // With both requested, width takes the column after length: for senParmNo 3, length is 3 and
    // width 4. Width alone stays at 3.
    const int column = width && lengthRequested ? senParmNo + 1 : senParmNo;
    const double re = sens->sensRhsReal ? sens->sensRhsReal[row][column] : 0.0;
    const double im = sens->sensRhsImag ? sens->sensRhsImag[row][column] : 0.0;
    const double vr = circuit->rhsOld ? circuit->rhsOld[row] : 0.0;
    const double vi = circuit->irhsOld ? circuit->irhsOld[row] : 0.0;
    const double vm2 = vr * vr + vi * vi;
    // Columns of the ids: dc, real, imaginary, complex, magnitude, phase.
    switch (form) {
    case 0: value->rValue = sens->sensVoltage[row][column]; break;
    case 1: value->rValue = re; break;
    case 2: value->rValue = im; break;
    case 3:
        value->cValue.real = re;
        value->cValue.imag = im;
        break;
    // Derivative of the magnitude: V = 3 + 4i and dV = 1 give 3 / 5 = 0.6. At V = 0 the answer is
    // 0, avoiding the division.
    case 4: value->rValue = vm2 == 0.0 ? 0.0 : (vr * re + vi * im) / std::sqrt(vm2); break;
    // Derivative of the phase in radians; the same numbers give -4 / 25 = -0.16.
    default: value->rValue = vm2 == 0.0 ? 0.0 : (vr * im - vi * re) / vm2; break;
    }
    return ERR_OK;
}
