// The circuit side of a numerical kind's load, the same for every kind:
// the terminal voltages by the circuit's mode (initialisation from zero
// bias, prediction, bypass, limiting), the equilibrium start, the DC solve
// with step halving, the transient solve, the convergence test against the
// currents the last linearisation predicts, the state slots and the
// companion stamps.
//
// A kind with N voltages keeps them in state slots 0 .. N-1, its N
// terminal currents after them and then its N x N conductances; what differs
// between kinds (how a voltage reaches the device, the limiters, the
// starting voltages, the terminal values, the stamps) is a record of
// functions, with the operations of its device type (oneDeviceOps,
// twoDeviceOps).
#pragma once

#include "grelt/devices/common/one_kind.h"
#include "grelt/devices/numerical_model.h"
#include "grelt/input/global_cards.h"
#include "grelt/support/globals.h"
#include "grelt/support/integration.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/support/solver_support.h"

#include "circuit/circuit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// NUM_LOAD_TIMES_LOAD: the load's time goes into the device's DC and
// transient columns; NUM_LOAD_TIMES_EQUILIBRIUM: the equilibrium solve's
// into its setup column; NUM_LOAD_ZERO_BIAS: zero bias is set between the
// equilibrium and bias solves.
enum : unsigned {
    NUM_LOAD_TIMES_LOAD = 1u << 0,
    NUM_LOAD_TIMES_EQUILIBRIUM = 1u << 1,
    NUM_LOAD_ZERO_BIAS = 1u << 2,
    NUM_LOAD_TRANSISTOR = NUM_LOAD_TIMES_LOAD | NUM_LOAD_TIMES_EQUILIBRIUM | NUM_LOAD_ZERO_BIAS,
};

// What the load asks of a kind whose instances are Instance, on devices
// of type Device, with N terminal voltages.
template <typename Instance, typename Device, int N>
struct NumericalLoadKind {
    static_assert(N >= 1 && N <= 3, "the terminal printout takes three voltages at the most");
    static constexpr int stateCount = 2 * N + N * N;
    const NumericalDeviceOps<Device>* ops;
    const char* name;  // the prefix of the messages ("NBJT")
    int smallSignalValidBit;
    // The voltages in the order of the terminal printout and of the
    // initial-condition file.
    int terminalOrder[N];
    // The slot of d i_j / d v_k for current j and voltage k.
    int gradient[N][N];
    unsigned flags;  // NUM_LOAD_* bits
    // The voltages the junction initialisation starts from, before the
    // polarity.
    void (*junctionStart)(int deviceKind, double* start);
    void (*nodeVoltages)(const Instance* here, const double* rhs, double* v);
    // The limited voltages v against the last ones; *limited whether any
    // limiter moved one.
    void (*limit)(const Instance* here, int deviceKind, double* v, const double* old, int* limited);
    void (*setBias)(Instance* here, const double* v);
    // The device's solution moved by del to v: projected for the DC
    // solve, or by the linear update (linear) for the transient one.
    void (*move)(Device* device, const double* v, const double* del, bool linear);
    void (*clearSmallSignal)(Instance* here);
    // The currents and conductances in slot order from slot N on.
    void (*terminalValues)(Device* device, const CircuitRecord* circuit, bool transient, double a0, const double* v,
                           double* values);
    // The small-signal block at the operating point; the load calls it
    // right after terminalValues.
    ErrorCode (*initSmallSignal)(NumericalModel* model, Instance* here);
    void (*stamp)(Instance* here, CircuitRecord* circuit, const double* s0);
};

// The clear of a kind's small-signal block of entries.
template <typename Instance>
void numericalClearBlock(Instance* here)
{
    for (auto& entry : here->smallSignal)
        entry = {};
}

template <int N>
struct NumericalVoltages {
    double v[N];
    double del[N];
    double hat[N];  // the currents the last linearisation predicts
    bool equilibrium;
    bool bypass;
};

inline bool numericalWithin(double change, double a, double b, double tolerance, double reltol)
{
    return std::fabs(change) < reltol * std::max(std::fabs(a), std::fabs(b)) + tolerance;
}

template <typename Instance, typename Device, int N>
void numericalPrintVoltages(const NumericalLoadKind<Instance, Device, N>& kind, FILE* stream,
                            const NumericalModel* model, const Instance* here, const NumericalVoltages<N>& v)
{
    double x[3] = {}, dx[3] = {};
    for (int k = 0; k < N; k++) {
        x[k] = v.v[kind.terminalOrder[k]];
        dx[k] = v.del[kind.terminalOrder[k]];
    }
    printTerminalVoltages(stream, model->optionsCard->deviceKind, N, model->header.modelName,
                          here->header.instanceName, x[0], dx[0], x[1], dx[1], x[2], dx[2]);
}

// The voltages to solve at, by the mode.
template <typename Instance, typename Device, int N>
NumericalVoltages<N> numericalChooseVoltages(const NumericalLoadKind<Instance, Device, N>& kind, Instance* here,
                                             CircuitRecord* circuit, const NumericalModel* model, int* limited)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* s0 = circuit->stateVectors[0] + base;
    const double* s1 = circuit->stateVectors[1] + base;
    const int deviceKind = model->optionsCard->deviceKind;
    NumericalVoltages<N> v {};
    if (mode & initSmallSignal) {
        std::copy(s0, s0 + N, v.v);
        kind.setBias(here, v.v);
        return v;
    }
    if (mode & initTransient) {
        std::copy(s1, s1 + N, s0);
        std::copy(s0, s0 + N, v.v);
        kind.ops->prevStateToNodes(here->device);
        return v;
    }
    if (mode & initJunction) {
        v.equilibrium = true;
        if (!((mode & modeTransientOp) && (mode & useInitialConditions)) && !here->off) {
            double start[N];
            kind.junctionStart(deviceKind, start);
            for (int k = 0; k < N; k++)
                v.v[k] = v.del[k] = start[k] * here->type;
        }
        return v;
    }
    if ((mode & initFixed) && here->off)
        return v;
    if (mode & initPredictor) {
        std::copy(s1, s1 + kind.stateCount, s0);
        std::copy(s1, s1 + N, v.v);
        if (!(mode & modeDcSweep)) {
            kind.ops->predictPoint(here->device, model->integration);
        } else if (model->methodCard->voltPred) {
            const double r = circuit->stepSize / circuit->pastSteps[1];
            const double* s2 = circuit->stateVectors[2] + base;
            for (int k = 0; k < N; k++)
                v.v[k] = (1.0 + r) * s1[k] - r * s2[k];
        }
    } else {
        kind.nodeVoltages(here, circuit->rhsOld, v.v);
    }
    const double* old = s0;
    const double* current = s0 + N;
    for (int k = 0; k < N; k++)
        v.del[k] = v.v[k] - old[k];
    for (int j = 0; j < N; j++) {
        double hat = current[j];
        for (int k = 0; k < N; k++)
            hat += s0[kind.gradient[j][k]] * v.del[k];
        v.hat[j] = hat;
    }
    const double reltol = circuit->reltol;
    bool bypass = circuit->bypass && here->device->converged && !(mode & initPredictor);
    for (int k = 0; k < N && bypass; k++)
        bypass = numericalWithin(v.del[k], v.v[k], old[k], circuit->vntol, reltol)
                 && numericalWithin(v.hat[k] - current[k], v.hat[k], current[k], circuit->abstol, reltol);
    if (bypass) {
        v.bypass = true;
        return v;
    }
    kind.limit(here, deviceKind, v.v, old, limited);
    for (int k = 0; k < N; k++)
        v.del[k] = v.v[k] - old[k];
    return v;
}

// The equilibrium and zero-bias solves the junction initialisation starts
// from, then the instance's initial-condition file when it has one.
template <typename Instance, typename Device, int N>
void numericalEquilibrium(const NumericalLoadKind<Instance, Device, N>& kind, const NumericalModel* model,
                          Instance* here, CircuitRecord* circuit, NumericalVoltages<N>& v)
{
    Device* device = here->device;
    if (*kind.ops->dcDebug)
        numericalPrintVoltages(kind, stdout, model, here, v);
    const double start = oneElapsedSeconds();
    kind.ops->equilSolve(device);
    if (kind.flags & NUM_LOAD_TIMES_EQUILIBRIUM)
        device->statistics->totalTime[STAT_SETUP] += oneElapsedSeconds() - start;
    if (kind.flags & NUM_LOAD_ZERO_BIAS) {
        const double zero[N] = {};
        kind.setBias(here, zero);
    }
    kind.ops->biasSolve(device, model->methodCard->itlim, false, nullptr);
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    std::fill(s0, s0 + N, 0.0);
    if (!here->icFile || !oneReadsIcFile(circuit->mode, here->off))
        return;
    double read[N] = {};
    if (kind.ops->loadStateFile(here->icFile, device, N, read) != 0) {
        std::fprintf(stderr, "%sload: trouble reading state-file %s\n", kind.name, here->icFile);
        return;
    }
    for (int k = 0; k < N; k++) {
        v.v[kind.terminalOrder[k]] = read[k];
        v.del[k] = 0.0;
    }
    kind.setBias(here, v.v);
}

// The DC solve with up to ten halvings of the step.
template <typename Instance, typename Device, int N>
ErrorCode numericalSolveDc(const NumericalLoadKind<Instance, Device, N>& kind, const NumericalModel* model,
                           Instance* here, CircuitRecord* circuit, NumericalVoltages<N>& v, int* limited)
{
    constexpr int halvings = 10;
    Device* device = here->device;
    const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    double start[N];
    std::copy(s0, s0 + N, start);
    here->given[0] &= ~(1u << kind.smallSignalValidBit);
    kind.clearSmallSignal(here);
    for (int count = 0;;) {
        kind.move(device, v.v, v.del, false);
        if (*kind.ops->dcDebug)
            numericalPrintVoltages(kind, stdout, model, here, v);
        kind.ops->biasSolve(device, model->methodCard->itlim, false, nullptr);
        if (device->converged && std::isfinite(device->rhsNorm))
            return ERR_OK;
        double back[N];
        for (int k = 0; k < N; k++)
            back[k] = v.v[k] - v.del[k];
        kind.setBias(here, back);
        if (ErrorCode error = kind.ops->stepBack(device, circuit, &here->header))
            return error;
        for (int k = 0; k < N; k++) {
            v.del[k] *= 0.5;
            v.v[k] = start[k] + v.del[k];
        }
        *limited = 1;
        if (++count > halvings) {
            numericalPrintVoltages(kind, stderr, model, here, v);
            std::fprintf(stderr, "*** Non-convergence during load ***\n");
            circuit->troubleInstance = &here->header;
            return ERR_BAD_MATRIX;
        }
    }
}

// One instance's load.
template <typename Instance, typename Device, int N>
ErrorCode numericalLoadInstance(const NumericalLoadKind<Instance, Device, N>& kind, NumericalModel* model,
                                Instance* here, CircuitRecord* circuit)
{
    const int mode = circuit->mode;
    const double start = oneElapsedSeconds();
    Device* device = here->device;
    // The time since the start into the device's column, for the kinds
    // that keep it.
    auto spent = [&](int column, double from) {
        if (kind.flags & NUM_LOAD_TIMES_LOAD)
            device->statistics->totalTime[column] += oneElapsedSeconds() - from;
    };
    restoreGlobals(&here->globals);
    device->devStates = circuit->stateVectors;
    int limited = 1;
    NumericalVoltages<N> v = numericalChooseVoltages(kind, here, circuit, model, &limited);
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const int column = (mode & modeTransient) ? STAT_TRAN : STAT_DC;
    if (!v.bypass) {
        constexpr int valueCount = N + N * N;
        double values[valueCount];
        std::copy(s0 + N, s0 + kind.stateCount, values);
        // A device the junction initialisation has not solved yet (a run
        // that starts from fixed or given voltages) starts from zero bias
        // too: the projection needs the factors of a bias solve.
        if (!v.equilibrium && kind.ops->needsBiasRestart(device)) {
            v.equilibrium = true;
            std::copy(v.v, v.v + N, v.del);
        }
        if (v.equilibrium)
            numericalEquilibrium(kind, model, here, circuit, v);
        if (mode & (initSmallSignal | modeDcSweep | modeTransientOp | modeDcOp)) {
            if (ErrorCode error = numericalSolveDc(kind, model, here, circuit, v, &limited)) {
                spent(STAT_DC, start);
                return error;
            }
            kind.terminalValues(device, circuit, false, 0.0, v.v, values);
        }
        if ((mode & (initSmallSignal | modeSmallSignal | modeTransient))
            && !((mode & modeTransientOp) && (mode & useInitialConditions))) {
            // Nothing is stamped in this mode: the small-signal block is
            // computed at the operating point just solved.
            if (mode & initSmallSignal) {
                const double mark = oneElapsedSeconds();
                spent(STAT_DC, start);
                kind.initSmallSignal(model, here);
                device->statistics->totalTime[STAT_AC] += oneElapsedSeconds() - mark;
                return ERR_OK;
            }
            here->given[0] &= ~(1u << kind.smallSignalValidBit);
            if (mode & initPredictor) {
                kind.setBias(here, v.v);
                kind.ops->nodesToSolution(device);
            } else {
                kind.move(device, v.v, v.del, true);
            }
            if (*kind.ops->tranDebug)
                numericalPrintVoltages(kind, stdout, model, here, v);
            kind.ops->biasSolve(device, 0, true, model->integration);
            if (!std::isfinite(device->rhsNorm)) {
                spent(STAT_TRAN, start);
                circuit->troubleInstance = &here->header;
                return ERR_BAD_MATRIX;
            }
            device->converged = kind.ops->convergenceCheck(device);
            kind.terminalValues(device, circuit, true, model->integration->intCoeff[0], v.v, values);
        }
        const double reltol = circuit->reltol;
        bool converged = !limited && device->converged;
        for (int k = 0; k < N && converged; k++)
            converged = numericalWithin(v.hat[k] - values[k], v.hat[k], values[k], circuit->abstol, reltol);
        if (!((mode & initFixed) && here->off) && !converged) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->header;
        }
        std::copy(v.v, v.v + N, s0);
        std::copy(values, values + valueCount, s0 + N);
    }
    kind.stamp(here, circuit, s0);
    spent(column, start);
    return ERR_OK;
}

// The load of every model of the kind: its solver settings and the
// integration record of the step, then every owned instance's load.
template <typename Instance, typename Device, int N>
ErrorCode numericalLoad(const NumericalLoadKind<Instance, Device, N>& kind, ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<NumericalModel>(head, [&](NumericalModel* model) {
        kind.ops->loadSettings(model);
        const int mode = circuit->mode;
        if ((mode & initPredictor) && !(mode & modeDcSweep))
            oneModelIntegration(model, circuit, true);
        else if (mode & initTransient)
            oneModelIntegration(model, circuit, false);
        return DEVvisitOwnedOf<NumericalModel, Instance>(
            model, [&](NumericalModel* m, Instance* here) { return numericalLoadInstance(kind, m, here, circuit); });
    });
}
