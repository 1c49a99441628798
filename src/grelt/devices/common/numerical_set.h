// What the numerical kinds' set and ask operations share: the instance
// rows every kind sets itself after the rows of its table ("off" marks the
// instance off; "save" and "print" both set the one print interval and
// flag it given), the small-signal solve a c or y ask may start, and the
// asks of the g, c and y rows.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "grelt/devices/numerical_model.h"
#include "grelt/support/globals.h"

// A kind's ids of those rows, and the given bit of the print interval.
struct NumericalSetIds {
    int off;
    int save;
    int print;
    int printGivenBit;
};

template <typename I>
ErrorCode NUMsetParam(const DevParamTable<I>& table, InstanceHeader* instance, int id, const ParamValue* value,
    const NumericalSetIds& ids)
{
    auto* here = reinterpret_cast<I*>(instance);
    ErrorCode done = DEVsetParam(table, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == ids.off) {
        here->off = 1;
        return ERR_OK;
    }
    if (id == ids.save || id == ids.print) {
        here->printInterval = value->iValue;
        here->given[0] |= 1u << ids.printGivenBit;
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}

// Outside a transient analysis a c or y ask computes the block at the
// method card's frequency when no small-signal point has (the kind's given
// bit validBit) and the instance is ready for it: the model's settings,
// the instance's globals, then the kind's small-signal solve.
template <typename I>
void NUMaskSmallSignal(CircuitRecord* circuit, InstanceHeader* instance, int validBit, bool (*ready)(const I*),
    void (*settings)(const NumericalModel*), ErrorCode (*init)(NumericalModel*, I*))
{
    auto* here = reinterpret_cast<I*>(instance);
    if (!circuit || (circuit->currentAnalysis & RUNNING_TRANSIENT) || DEVgiven(here->given, validBit) || !ready(here))
        return;
    auto* model = reinterpret_cast<NumericalModel*>(instance->model);
    settings(model);
    restoreGlobals(&here->globals);
    init(model, here);
}

// The pieces of a kind its ask of the g, c and y rows needs: its table,
// the first of those rows, the given bit of a valid small-signal point and
// its small-signal steps.
template <typename I> struct NumericalAskKind {
    const DevParamTable<I>* table;
    int firstId;
    int validBit;
    bool (*ready)(const I*);
    void (*settings)(const NumericalModel*);
    ErrorCode (*init)(NumericalModel*, I*);
};

// A one-port kind's ask (the diodes): the rows of its table, then its 2 x 2
// block, every entry the (1, 1) entry with the sign of its place (+1 on the
// diagonal, -1 off it): g from the conductance's state slot, c and y from
// the small-signal point.
template <typename I>
ErrorCode NUMdiodeAsk(const NumericalAskKind<I>& kind, int conductanceSlot, CircuitRecord* circuit,
    InstanceHeader* instance, int id, ParamValue* value)
{
    const auto* here = reinterpret_cast<const I*>(instance);
    ErrorCode done = DEVaskParam(*kind.table, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id < kind.firstId || id > kind.firstId + 11)
        return ERR_NO_PARAM;
    const int pair = (id - kind.firstId) / 3;
    const double sign = (pair == 0 || pair == 3) ? 1.0 : -1.0;
    const int what = (id - kind.firstId) % 3;
    if (what != 0)
        NUMaskSmallSignal(circuit, instance, kind.validBit, kind.ready, kind.settings, kind.init);
    if (what == 0) {
        const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
        value->rValue = state0 ? sign * state0[instance->stateBase + conductanceSlot] : 0.0;
    } else if (what == 1) {
        value->rValue = sign * here->capacitance;
    } else {
        value->cValue.real = sign * here->admittanceReal;
        value->cValue.imag = sign * here->admittanceImag;
    }
    return ERR_OK;
}

// An N-terminal kind's ask (the transistors): the rows of its table, then
// its N x N block, completed from the (N - 1) x (N - 1) block of the first
// N - 1 terminals (numericalFullEntry): g from the state vector, which the
// kind reads into that block (conductances(states of the instance, block)),
// c and y from its (N - 1)^2 small-signal records.
template <int N, typename I, typename Conductances>
ErrorCode NUMblockAsk(const NumericalAskKind<I>& kind, CircuitRecord* circuit, InstanceHeader* instance, int id,
    ParamValue* value, Conductances conductances)
{
    constexpr int M = (N - 1) * (N - 1);
    const auto* here = reinterpret_cast<const I*>(instance);
    ErrorCode done = DEVaskParam(*kind.table, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id < kind.firstId || id > kind.firstId + 3 * N * N - 1)
        return ERR_NO_PARAM;
    const int pair = (id - kind.firstId) / 3;
    const int row = pair / N;
    const int column = pair % N;
    const int what = (id - kind.firstId) % 3;
    if (what == 0) {
        const double* state0 = circuit ? circuit->stateVectors[0] : nullptr;
        double g[M] = {};
        if (state0)
            conductances(state0 + instance->stateBase, g);
        value->rValue = numericalFullEntry(g, N, row, column);
        return ERR_OK;
    }
    NUMaskSmallSignal(circuit, instance, kind.validBit, kind.ready, kind.settings, kind.init);
    double c[M], re[M], im[M];
    for (int k = 0; k < M; k++) {
        c[k] = here->smallSignal[k].capacitance;
        re[k] = here->smallSignal[k].admittanceReal;
        im[k] = here->smallSignal[k].admittanceImag;
    }
    if (what == 1) {
        value->rValue = numericalFullEntry(c, N, row, column);
    } else {
        value->cValue.real = numericalFullEntry(re, N, row, column);
        value->cValue.imag = numericalFullEntry(im, N, row, column);
    }
    return ERR_OK;
}
