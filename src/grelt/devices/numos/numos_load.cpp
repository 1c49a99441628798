// The two-dimensional numerical MOS transistor's load: vdb, vsb and vgb by
// the circuit's mode (as the other numerical kinds'), the device solve
// with the voltages on the drain, source and gate contacts and step
// halving, gmin on the gate-current derivatives in DC, and the companion
// stamps; and the time step the devices allow.
#include "grelt/devices/numos/numos_defs.h"

#include "grelt/devices/common/two_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/integration.h"
#include "grelt/support/limiting.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/support/solver_support.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_small_signal.h"
#include "grelt/twod/twod_solve.h"

#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int HALVINGS = 10;
// The voltages in slot order.
enum : int { VDB = 0, VSB = 1, VGB = 2 };

void NUMOSsetBias(NUMOSinstance* here, const double* v)
{
    TwoDimContact* drain = here->device->contacts;
    TwoDimContact* gate = drain->next;
    TWOsetContactVoltage(drain, v[VDB]);
    TWOsetContactVoltage(gate, v[VGB]);
    TWOsetContactVoltage(gate->next, v[VSB]);
}

void NUMOSprintVoltages(FILE* stream, const NumericalModel* model, const NUMOSinstance* here, const double* v,
                        const double* del)
{
    printTerminalVoltages(stream, model->optionsCard->deviceKind, 3, model->header.modelName,
                          here->header.instanceName, v[VDB], del[VDB], v[VGB], del[VGB], v[VSB], del[VSB]);
}

struct Voltages {
    double v[3];
    double del[3];
    double hat[3];  // predicted id, is, ig
    bool equilibrium;
    bool bypass;
};

bool NUMOSwithin(double change, double a, double b, double tolerance, double reltol)
{
    return std::fabs(change) < reltol * std::max(std::fabs(a), std::fabs(b)) + tolerance;
}

// The limited voltages (type-scaled inside). vdb by the junction limiter
// on -type vdb; device kind 4: vds by the collector limiter, then vgs by
// the base limiter; other kinds: vsb by the junction limiter on -type vsb,
// vgb by the gate limiter.
void NUMOSlimit(const NUMOSinstance* here, int deviceKind, double* v, const double* old, int* limited)
{
    const double t = here->type;
    int flags[3] = {};
    const double vdb = -t * limitDiodeVoltage(-t * v[VDB], -t * old[VDB], &flags[0]);
    if (deviceKind == DEVICE_KIND_BIPOLAR) {
        const double vds = t * limitVceVoltage(t * (v[VDB] - v[VSB]), t * (old[VDB] - old[VSB]), &flags[1]);
        const double vgs = t * limitVbeVoltage(t * (v[VGB] - v[VSB]), t * (old[VGB] - old[VSB]), &flags[2]);
        v[VSB] = vdb - vds;
        v[VGB] = vgs + v[VSB];
    } else {
        v[VSB] = -t * limitDiodeVoltage(-t * v[VSB], -t * old[VSB], &flags[1]);
        v[VGB] = t * limitGateBulkVoltage(t * v[VGB], t * old[VGB], &flags[2]);
    }
    v[VDB] = vdb;
    *limited = flags[0] || flags[1] || flags[2];
}

Voltages NUMOSchooseVoltages(NUMOSinstance* here, CircuitRecord* circuit, const NumericalModel* model, int* limited)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* s0 = circuit->stateVectors[0] + base;
    const double* s1 = circuit->stateVectors[1] + base;
    const int deviceKind = model->optionsCard->deviceKind;
    Voltages v {};
    if (mode & initSmallSignal) {
        std::copy(s0, s0 + 3, v.v);
        NUMOSsetBias(here, v.v);
        return v;
    }
    if (mode & initTransient) {
        std::copy(s1, s1 + 3, s0);
        std::copy(s0, s0 + 3, v.v);
        TWOprevStateToNodes(here->device);
        return v;
    }
    if (mode & initJunction) {
        v.equilibrium = true;
        if (!((mode & modeTransientOp) && (mode & useInitialConditions)) && !here->off) {
            double start[3] = { 0.5, 0.0, 1.0 };
            if (deviceKind == DEVICE_KIND_BIPOLAR) {
                start[VDB] = 0.0;
                start[VSB] = -1.0;
                start[VGB] = -0.4;
            } else if (deviceKind == DEVICE_KIND_JFET) {
                start[VGB] = 0.0;
            }
            for (int k = 0; k < 3; ++k)
                v.v[k] = v.del[k] = start[k] * here->type;
        }
        return v;
    }
    if ((mode & initFixed) && here->off)
        return v;
    if (mode & initPredictor) {
        std::copy(s1, s1 + NUMOS_STATE_COUNT, s0);
        std::copy(s1, s1 + 3, v.v);
        if (!(mode & modeDcSweep)) {
            TWOpredictPoint(here->device, model->integration);
        } else if (model->methodCard->voltPred) {
            const double r = circuit->stepSize / circuit->pastSteps[1];
            const double* s2 = circuit->stateVectors[2] + base;
            for (int k = 0; k < 3; ++k)
                v.v[k] = (1.0 + r) * s1[k] - r * s2[k];
        }
    } else {
        const double bulk = circuit->rhsOld[here->bulkNode];
        v.v[VDB] = circuit->rhsOld[here->drainNode] - bulk;
        v.v[VSB] = circuit->rhsOld[here->sourceNode] - bulk;
        v.v[VGB] = circuit->rhsOld[here->gateNode] - bulk;
    }
    const double* old = s0;
    for (int k = 0; k < 3; ++k)
        v.del[k] = v.v[k] - old[k];
    const double* g = s0 + NUMOS_STATE_DID_DVDB;
    for (int i = 0; i < 3; ++i)
        v.hat[i] = s0[NUMOS_STATE_ID + i] + g[i * 3] * v.del[VDB] + g[i * 3 + 1] * v.del[VSB] + g[i * 3 + 2] * v.del[VGB];
    const double reltol = circuit->reltol;
    bool bypass = circuit->bypass && here->device->converged && !(mode & initPredictor);
    for (int k = 0; k < 3 && bypass; ++k)
        bypass = NUMOSwithin(v.del[k], v.v[k], old[k], circuit->vntol, reltol)
                 && NUMOSwithin(v.hat[k] - s0[NUMOS_STATE_ID + k], v.hat[k], s0[NUMOS_STATE_ID + k], circuit->abstol,
                                reltol);
    if (bypass) {
        v.bypass = true;
        return v;
    }
    NUMOSlimit(here, deviceKind, v.v, old, limited);
    for (int k = 0; k < 3; ++k)
        v.del[k] = v.v[k] - old[k];
    return v;
}

// The equilibrium and zero-bias solves the junction initialisation starts
// from, then the instance's initial-condition file when it has one.
void NUMOSequilibrium(const NumericalModel* model, NUMOSinstance* here, CircuitRecord* circuit, Voltages& v)
{
    if (numericalSettings.dcDebug2D)
        NUMOSprintVoltages(stdout, model, here, v.v, v.del);
    const double start = oneElapsedSeconds();
    TWOequilSolve(here->device);
    here->device->statistics->totalTime[STAT_SETUP] += oneElapsedSeconds() - start;
    const double zero[3] = {};
    NUMOSsetBias(here, zero);
    TWObiasSolve(here->device, model->methodCard->itlim, false, nullptr);
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    s0[VDB] = s0[VSB] = s0[VGB] = 0.0;
    if (!here->icFile || !oneReadsIcFile(circuit->mode, here->off))
        return;
    double read[3] = {};  // vdb, vgb, vsb
    if (TWOloadStateFile(here->icFile, here->device, 3, &read[0], &read[1], &read[2]) != 0) {
        std::fprintf(stderr, "NUMOSload: trouble reading state-file %s\n", here->icFile);
        return;
    }
    v.v[VDB] = read[0];
    v.v[VGB] = read[1];
    v.v[VSB] = read[2];
    v.del[VDB] = v.del[VSB] = v.del[VGB] = 0.0;
    NUMOSsetBias(here, v.v);
}

ErrorCode NUMOSsolveDc(const NumericalModel* model, NUMOSinstance* here, CircuitRecord* circuit, Voltages& v,
                       int* limited)
{
    TwoDimDevice* device = here->device;
    const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const double start[3] = { s0[VDB], s0[VSB], s0[VGB] };
    here->given[0] &= ~(1u << NUMOS_SMALL_SIGNAL_VALID);
    for (NBJTsmallSignal& entry : here->smallSignal)
        entry = NBJTsmallSignal {};
    for (int count = 0;;) {
        NUMOSprojectVoltages(device, v.del[VDB], v.del[VSB], v.del[VGB]);
        if (numericalSettings.dcDebug2D)
            NUMOSprintVoltages(stdout, model, here, v.v, v.del);
        TWObiasSolve(device, model->methodCard->itlim, false, nullptr);
        if (device->converged && std::isfinite(device->rhsNorm))
            return ERR_OK;
        double back[3];
        for (int k = 0; k < 3; ++k)
            back[k] = v.v[k] - v.del[k];
        NUMOSsetBias(here, back);
        if (ErrorCode error = twoStepBack(device, circuit, &here->header))
            return error;
        for (int k = 0; k < 3; ++k) {
            v.del[k] *= 0.5;
            v.v[k] = start[k] + v.del[k];
        }
        *limited = 1;
        if (++count > HALVINGS) {
            NUMOSprintVoltages(stderr, model, here, v.v, v.del);
            std::fprintf(stderr, "*** Non-convergence during load ***\n");
            circuit->troubleInstance = &here->header;
            return ERR_BAD_MATRIX;
        }
    }
}

// The terminal currents and conductances in slot order (id, is, ig, g6 ..
// g14).
void NUMOSterminalValues(TwoDimDevice* device, bool transient, double a0, double* values)
{
    TWOmosCurrents(device, transient, a0, &values[0], &values[1], &values[2]);
    TWOmosConductances(device, a0, values + 3, transient);
}

void NUMOSstamp(NUMOSinstance* here, CircuitRecord* circuit, const double* s0)
{
    const double* g = s0 + NUMOS_STATE_DID_DVDB;
    const int rows[3] = { here->drainNode, here->sourceNode, here->gateNode };
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double ceq = s0[NUMOS_STATE_ID + i] - g[i * 3] * s0[VDB] - g[i * 3 + 1] * s0[VSB] - g[i * 3 + 2] * s0[VGB];
        circuit->rhs[rows[i]] -= ceq;
        sum += ceq;
    }
    circuit->rhs[here->bulkNode] += sum;
    const double zero[NUMOS_SS_COUNT] = {};
    NUMOSstampPattern(here, g, zero, [](SparseElement* e, double re, double) { e->Re += re; });
}

ErrorCode NUMOSloadInstance(NumericalModel* model, NUMOSinstance* here, CircuitRecord* circuit)
{
    const int mode = circuit->mode;
    const double start = oneElapsedSeconds();
    TwoDimDevice* device = here->device;
    restoreGlobals(&here->globals);
    device->devStates = circuit->stateVectors;
    int limited = 1;
    Voltages v = NUMOSchooseVoltages(here, circuit, model, &limited);
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const int column = (mode & modeTransient) ? STAT_TRAN : STAT_DC;
    if (!v.bypass) {
        double values[12];  // id, is, ig, g6 .. g14
        std::copy(s0 + NUMOS_STATE_ID, s0 + NUMOS_STATE_COUNT, values);
        if (!v.equilibrium && twoNeedsBiasRestart(device)) {
            v.equilibrium = true;
            std::copy(v.v, v.v + 3, v.del);
        }
        if (v.equilibrium)
            NUMOSequilibrium(model, here, circuit, v);
        if (mode & (initSmallSignal | modeDcSweep | modeTransientOp | modeDcOp)) {
            if (ErrorCode error = NUMOSsolveDc(model, here, circuit, v, &limited)) {
                device->statistics->totalTime[STAT_DC] += oneElapsedSeconds() - start;
                return error;
            }
            NUMOSterminalValues(device, false, 0.0, values);
            // A shunt of gmin from the gate on each voltage's derivative.
            for (int k = 0; k < 3; ++k)
                values[3 + 6 + k] += circuit->gmin;
        }
        if ((mode & (initSmallSignal | modeSmallSignal | modeTransient))
            && !((mode & modeTransientOp) && (mode & useInitialConditions))) {
            if (mode & initSmallSignal) {
                const double mark = oneElapsedSeconds();
                device->statistics->totalTime[STAT_DC] += mark - start;
                NUMOSinitSmallSignal(model, here);
                device->statistics->totalTime[STAT_AC] += oneElapsedSeconds() - mark;
                return ERR_OK;
            }
            here->given[0] &= ~(1u << NUMOS_SMALL_SIGNAL_VALID);
            if (mode & initPredictor) {
                NUMOSsetBias(here, v.v);
                TWOnodesToSolution(device);
            } else {
                NUMOSlinearUpdate(device, v.del[VDB], v.del[VSB], v.del[VGB]);
            }
            if (numericalSettings.tranDebug2D)
                NUMOSprintVoltages(stdout, model, here, v.v, v.del);
            TWObiasSolve(device, 0, true, model->integration);
            if (!std::isfinite(device->rhsNorm)) {
                device->statistics->totalTime[STAT_TRAN] += oneElapsedSeconds() - start;
                circuit->troubleInstance = &here->header;
                return ERR_BAD_MATRIX;
            }
            device->converged = TWOconvergenceCheck(device);
            NUMOSterminalValues(device, true, model->integration->intCoeff[0], values);
        }
        const double reltol = circuit->reltol;
        bool converged = !limited && device->converged;
        for (int k = 0; k < 3 && converged; ++k)
            converged = NUMOSwithin(v.hat[k] - values[k], v.hat[k], values[k], circuit->abstol, reltol);
        if (!((mode & initFixed) && here->off) && !converged) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->header;
        }
        std::copy(v.v, v.v + 3, s0);
        std::copy(values, values + 12, s0 + NUMOS_STATE_ID);
    }
    NUMOSstamp(here, circuit, s0);
    device->statistics->totalTime[column] += oneElapsedSeconds() - start;
    return ERR_OK;
}

} // namespace

ErrorCode NUMOSload(ModelHeader* head, CircuitRecord* circuit)
{
    return oneKindLoad<NUMOSinstance>(head, circuit, NUMOSloadInstance, twoModelLoadSettings);
}

ErrorCode NUMOStrunc(ModelHeader* head, CircuitRecord* circuit, double* step)
{
    return oneKindTrunc<NUMOSinstance>(head, circuit, step);
}
