// The two-dimensional numerical diode's load: the terminal voltage by the
// circuit's mode (as the one-dimensional diode's), the device solve with
// -vd on the cathode contact and step halving, and the companion stamps;
// and the time step the devices allow.
#include "grelt/devices/numd2/numd2_defs.h"
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/two_kind.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/support/integration.h"
#include "grelt/support/solver_statistics.h"
#include "grelt/support/solver_support.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_small_signal.h"
#include "grelt/twod/twod_solve.h"

#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int KIND_DIODE = 3;
constexpr int KIND_MOS_CAPACITOR = 6;
constexpr int HALVINGS = 10;

void NUMD2setBias(NUMD2instance* here, double vd)
{
    TWOsetContactVoltage(here->device->lastContact, -vd);
}

void NUMD2printVoltages(FILE* stream, const NumericalModel* model, const NUMD2instance* here, double vd, double delVd)
{
    printTerminalVoltages(stream, model->optionsCard->deviceKind, 1, model->header.modelName,
                          here->header.instanceName, vd, delVd, 0.0, 0.0, 0.0, 0.0);
}

struct Voltage {
    double vd;
    double delVd;
    double idHat;
    bool equilibrium;
    bool bypass;
};

Voltage NUMD2chooseVoltage(const NumericalModel* model, NUMD2instance* here, CircuitRecord* circuit, int* limited)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* state0 = circuit->stateVectors[0];
    const double* state1 = circuit->stateVectors[1];
    const int deviceKind = model->optionsCard->deviceKind;
    Voltage v {};
    if (mode & initSmallSignal) {
        v.vd = state0[base + NUMD2_STATE_VOLTAGE];
        NUMD2setBias(here, v.vd);
        return v;
    }
    if (mode & initTransient) {
        state0[base + NUMD2_STATE_VOLTAGE] = state1[base + NUMD2_STATE_VOLTAGE];
        v.vd = state0[base + NUMD2_STATE_VOLTAGE];
        TWOprevStateToNodes(here->device);
        return v;
    }
    if (mode & initJunction) {
        v.equilibrium = true;
        if (!((mode & modeTransientOp) && (mode & useInitialConditions)) && !here->off) {
            const double start = deviceKind == KIND_DIODE ? 0.6 : deviceKind == KIND_MOS_CAPACITOR ? 0.8 : 0.0;
            v.vd = v.delVd = start * here->type;
        }
        return v;
    }
    if ((mode & initFixed) && here->off)
        return v;
    if (mode & initPredictor) {
        for (int slot = 0; slot < NUMD2_STATE_COUNT; slot++)
            state0[base + slot] = state1[base + slot];
        v.vd = state1[base + NUMD2_STATE_VOLTAGE];
        if (!(mode & modeDcSweep)) {
            TWOpredictPoint(here->device, model->integration);
        } else if (model->methodCard->voltPred) {
            const double r = circuit->stepSize / circuit->pastSteps[1];
            v.vd = (1.0 + r) * state1[base + NUMD2_STATE_VOLTAGE]
                   - r * circuit->stateVectors[2][base + NUMD2_STATE_VOLTAGE];
        }
    } else {
        v.vd = circuit->rhsOld[here->posNode] - circuit->rhsOld[here->negNode];
    }
    const double vOld = state0[base + NUMD2_STATE_VOLTAGE];
    const double iOld = state0[base + NUMD2_STATE_CURRENT];
    v.delVd = v.vd - vOld;
    v.idHat = iOld + state0[base + NUMD2_STATE_CONDUCTANCE] * v.delVd;
    if (circuit->bypass && here->device->converged && !(mode & initPredictor)
        && std::fabs(v.delVd) < circuit->reltol * std::max(std::fabs(v.vd), std::fabs(vOld)) + circuit->vntol
        && std::fabs(v.idHat - iOld) < circuit->reltol * std::max(std::fabs(v.idHat), std::fabs(iOld)) + circuit->abstol) {
        v.bypass = true;
        return v;
    }
    v.vd = here->type * NUMDlimitVoltage(deviceKind, here->type * v.vd, here->type * vOld, limited);
    v.delVd = v.vd - vOld;
    return v;
}

// The equilibrium and zero-bias solves the junction initialisation starts
// from, then the instance's initial-condition file when it has one.
void NUMD2equilibrium(const NumericalModel* model, NUMD2instance* here, CircuitRecord* circuit, Voltage& v)
{
    if (numericalSettings.dcDebug2D)
        NUMD2printVoltages(stdout, model, here, v.vd, v.delVd);
    const double start = oneElapsedSeconds();
    TWOequilSolve(here->device);
    here->device->statistics->totalTime[STAT_SETUP] += oneElapsedSeconds() - start;
    TWObiasSolve(here->device, model->methodCard->itlim, false, nullptr);
    circuit->stateVectors[0][here->header.stateBase + NUMD2_STATE_VOLTAGE] = 0.0;
    if (!here->icFile || !oneReadsIcFile(circuit->mode, here->off))
        return;
    double vd = 0.0;
    if (TWOloadStateFile(here->icFile, here->device, 1, &vd, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "NUMD2load: trouble reading state-file %s\n", here->icFile);
        return;
    }
    v.vd = vd;
    v.delVd = 0.0;
    NUMD2setBias(here, vd);
}

// The terminal current into the anode after the last Newton update, and
// the conductance from the response to a unit step at the cathode (left
// in the update vector for the linear update).
void NUMD2terminalValues(TwoDimDevice* device, bool transient, double c0, double* id, double* g)
{
    const TwoDimContact* anode = device->contacts;
    const TwoDimContact* cathode = device->lastContact;
    const double currentScale = device->width * currentGlobals.JNorm * currentGlobals.LNorm;
    *id = TWOterminalCurrent(anode, device)
          + TWOterminalDerivative(device->update, anode, false, transient, c0) * currentScale;
    storeNewRhs(device, cathode);
    sparse_solve(device->matrix, device->rhs, device->update, nullptr, nullptr);
    const double conductanceScale = device->width * currentGlobals.GNorm * currentGlobals.LNorm;
    *g = -TWOterminalDerivative(device->update, anode, false, transient, c0) * conductanceScale;
}

ErrorCode NUMD2solveDc(const NumericalModel* model, NUMD2instance* here, CircuitRecord* circuit, Voltage& v,
                       int* limited)
{
    TwoDimDevice* device = here->device;
    const double vStart = circuit->stateVectors[0][here->header.stateBase + NUMD2_STATE_VOLTAGE];
    here->given[0] &= ~(1u << NUMD2_SMALL_SIGNAL_VALID);
    here->capacitance = here->admittanceReal = here->admittanceImag = 0.0;
    for (int count = 0;;) {
        NUMD2projectVoltage(device, v.delVd);
        if (numericalSettings.dcDebug2D)
            NUMD2printVoltages(stdout, model, here, v.vd, v.delVd);
        TWObiasSolve(device, model->methodCard->itlim, false, nullptr);
        if (device->converged && std::isfinite(device->rhsNorm))
            return ERR_OK;
        NUMD2setBias(here, v.vd - v.delVd);
        if (ErrorCode error = twoStepBack(device, circuit, &here->header))
            return error;
        v.delVd *= 0.5;
        v.vd = vStart + v.delVd;
        *limited = 1;
        if (++count > HALVINGS) {
            NUMD2printVoltages(stderr, model, here, v.vd, v.delVd);
            std::fprintf(stderr, "*** Non-convergence during load ***\n");
            circuit->troubleInstance = &here->header;
            return ERR_BAD_MATRIX;
        }
    }
}

ErrorCode NUMD2loadInstance(const NumericalModel* model, NUMD2instance* here, CircuitRecord* circuit)
{
    const int mode = circuit->mode;
    TwoDimDevice* device = here->device;
    restoreGlobals(&here->globals);
    device->devStates = circuit->stateVectors;
    int limited = 1;
    Voltage v = NUMD2chooseVoltage(model, here, circuit, &limited);
    double* state0 = circuit->stateVectors[0];
    const int base = here->header.stateBase;
    double id = state0[base + NUMD2_STATE_CURRENT];
    double g = state0[base + NUMD2_STATE_CONDUCTANCE];
    if (!v.bypass) {
        // A device not solved yet, or whose factors a direct small-signal
        // solve replaced, starts from zero bias.
        if (!v.equilibrium && twoNeedsBiasRestart(device)) {
            v.equilibrium = true;
            v.delVd = v.vd;
        }
        if (v.equilibrium)
            NUMD2equilibrium(model, here, circuit, v);
        if (mode & (initSmallSignal | modeDcSweep | modeTransientOp | modeDcOp)) {
            if (ErrorCode error = NUMD2solveDc(model, here, circuit, v, &limited))
                return error;
            NUMD2terminalValues(device, false, 0.0, &id, &g);
        }
        if ((mode & (initSmallSignal | modeSmallSignal | modeTransient))
            && !((mode & modeTransientOp) && (mode & useInitialConditions))) {
            if (mode & initSmallSignal) {
                const double start = oneElapsedSeconds();
                NUMD2initSmallSignal(const_cast<NumericalModel*>(model), here);
                device->statistics->totalTime[STAT_AC] += oneElapsedSeconds() - start;
                return ERR_OK;
            }
            here->given[0] &= ~(1u << NUMD2_SMALL_SIGNAL_VALID);
            if (mode & initPredictor) {
                NUMD2setBias(here, v.vd);
                TWOnodesToSolution(device);
            } else {
                NUMD2linearUpdate(device, v.delVd);
            }
            if (numericalSettings.tranDebug2D)
                NUMD2printVoltages(stdout, model, here, v.vd, v.delVd);
            TWObiasSolve(device, 0, true, model->integration);
            if (!std::isfinite(device->rhsNorm)) {
                circuit->troubleInstance = &here->header;
                return ERR_BAD_MATRIX;
            }
            device->converged = TWOconvergenceCheck(device);
            NUMD2terminalValues(device, true, model->integration->intCoeff[0], &id, &g);
        }
        if (!((mode & initFixed) && here->off)
            && (limited || !device->converged
                || std::fabs(v.idHat - id) > circuit->reltol * std::max(std::fabs(v.idHat), std::fabs(id)) + circuit->abstol)) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->header;
        }
        state0[base + NUMD2_STATE_VOLTAGE] = v.vd;
        state0[base + NUMD2_STATE_CURRENT] = id;
        state0[base + NUMD2_STATE_CONDUCTANCE] = g;
    }
    const double vd = state0[base + NUMD2_STATE_VOLTAGE];
    const double ceq = id - g * vd;
    circuit->rhs[here->negNode] += ceq;
    circuit->rhs[here->posNode] -= ceq;
    here->posPos->Re += g;
    here->negNeg->Re += g;
    here->negPos->Re -= g;
    here->posNeg->Re -= g;
    return ERR_OK;
}

} // namespace

ErrorCode NUMD2load(ModelHeader* head, CircuitRecord* circuit)
{
    return oneKindLoad<NUMD2instance>(head, circuit, NUMD2loadInstance, twoModelLoadSettings);
}

ErrorCode NUMD2trunc(ModelHeader* head, CircuitRecord* circuit, double* step)
{
    return oneKindTrunc<NUMD2instance>(head, circuit, step);
}
