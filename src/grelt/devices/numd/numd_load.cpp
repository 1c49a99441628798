// The numerical diode's load: the terminal voltage by the circuit's mode
// (initialisation from zero bias, prediction, bypass, limiting), the
// device solve with step halving, and the companion stamps; and the time
// step the devices allow.
#include "grelt/devices/numd/numd_defs.h"

#include "grelt/devices/common/one_kind.h"
#include "grelt/devices/common/one_model_setup.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"
#include "grelt/oned/one_projection.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/oned/one_solve.h"
#include "grelt/oned/one_state.h"
#include "grelt/support/integration.h"
#include "grelt/support/limiting.h"
#include "grelt/support/solver_support.h"

#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int KIND_DIODE = 3;
constexpr int KIND_MOS_CAPACITOR = 6;
constexpr int HALVINGS = 10;

OneDimNode* NUMDlastNode(const OneDimDevice* device)
{
    return device->elements[device->nodeCount - 1]->rightNode;
}

void NUMDsetBias(NUMDinstance* here, double vd)
{
    OneDimNode* last = NUMDlastNode(here->device);
    last->psi = last->psiEquil - vd / here->globals.VNorm;
}

void NUMDprintVoltages(FILE* stream, const NumericalModel* model, const NUMDinstance* here, double vd, double delVd)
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

// Step 5 of the load: the voltage to solve at, by the mode.
Voltage NUMDchooseVoltage(const NumericalModel* model, NUMDinstance* here, CircuitRecord* circuit, int* limited)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* state0 = circuit->stateVectors[0];
    const double* state1 = circuit->stateVectors[1];
    const int deviceKind = model->optionsCard->deviceKind;
    Voltage v {};
    if (mode & initSmallSignal) {
        v.vd = state0[base + NUMD_STATE_VOLTAGE];
        NUMDsetBias(here, v.vd);
        return v;
    }
    if (mode & initTransient) {
        state0[base + NUMD_STATE_VOLTAGE] = state1[base + NUMD_STATE_VOLTAGE];
        v.vd = state0[base + NUMD_STATE_VOLTAGE];
        ONEprevStateToNodes(here->device);
        return v;
    }
    if (mode & initJunction) {
        v.equilibrium = true;
        if (!((mode & modeTransientOp) && (mode & useInitialConditions)) && !here->off) {
            const double start = deviceKind == KIND_DIODE ? 0.5 : deviceKind == KIND_MOS_CAPACITOR ? 0.8 : 0.0;
            v.vd = v.delVd = start * here->type;
        }
        return v;
    }
    if ((mode & initFixed) && here->off)
        return v;
    if (mode & initPredictor) {
        for (int slot = 0; slot < NUMD_STATE_COUNT; slot++)
            state0[base + slot] = state1[base + slot];
        v.vd = state1[base + NUMD_STATE_VOLTAGE];
        if (!(mode & modeDcSweep)) {
            ONEpredictPoint(here->device, model->integration);
        } else if (model->methodCard->voltPred) {
            const double r = circuit->stepSize / circuit->pastSteps[1];
            v.vd = (1.0 + r) * state1[base + NUMD_STATE_VOLTAGE] - r * circuit->stateVectors[2][base + NUMD_STATE_VOLTAGE];
        }
    } else {
        v.vd = circuit->rhsOld[here->posNode] - circuit->rhsOld[here->negNode];
    }
    const double vOld = state0[base + NUMD_STATE_VOLTAGE];
    const double iOld = state0[base + NUMD_STATE_CURRENT];
    v.delVd = v.vd - vOld;
    v.idHat = iOld + state0[base + NUMD_STATE_CONDUCTANCE] * v.delVd;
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

// The equilibrium solve and the zero-bias solve the junction
// initialisation starts from.
void NUMDequilibrium(const NumericalModel* model, NUMDinstance* here, CircuitRecord* circuit, Voltage& v)
{
    if (numericalSettings.dcDebug1D)
        NUMDprintVoltages(stdout, model, here, v.vd, v.delVd);
    ONEequilSolve(here->device);
    ONEbiasSolve(here->device, model->methodCard->itlim, false, nullptr);
    circuit->stateVectors[0][here->header.stateBase + NUMD_STATE_VOLTAGE] = 0.0;
    if (!here->icFile || !oneReadsIcFile(circuit->mode, here->off))
        return;
    double vd = 0.0;
    if (ONEloadStateFile(here->icFile, here->device, 1, &vd, nullptr) != 0) {
        std::fprintf(stderr, "NUMDload: trouble reading state-file %s\n", here->icFile);
        return;
    }
    v.vd = vd;
    v.delVd = 0.0;
    NUMDsetBias(here, vd);
}

// Step 6: the DC solve with up to ten halvings of the step.
ErrorCode NUMDsolveDc(const NumericalModel* model, NUMDinstance* here, CircuitRecord* circuit, Voltage& v,
                      int* limited)
{
    OneDimDevice* device = here->device;
    const double vStart = circuit->stateVectors[0][here->header.stateBase + NUMD_STATE_VOLTAGE];
    here->given[0] &= ~(1u << NUMD_SMALL_SIGNAL_VALID);
    here->capacitance = here->admittanceReal = here->admittanceImag = 0.0;
    for (int count = 0;;) {
        NUMDprojectVoltage(device, v.delVd);
        if (numericalSettings.dcDebug1D)
            NUMDprintVoltages(stdout, model, here, v.vd, v.delVd);
        ONEbiasSolve(device, model->methodCard->itlim, false, nullptr);
        if (device->converged && std::isfinite(device->rhsNorm))
            return ERR_OK;
        NUMDsetBias(here, v.vd - v.delVd);
        if (ErrorCode error = oneStepBack(device, circuit, &here->header))
            return error;
        v.delVd *= 0.5;
        v.vd = vStart + v.delVd;
        *limited = 1;
        if (++count > HALVINGS) {
            NUMDprintVoltages(stderr, model, here, v.vd, v.delVd);
            std::fprintf(stderr, "*** Non-convergence during load ***\n");
            circuit->troubleInstance = &here->header;
            return ERR_BAD_MATRIX;
        }
    }
}

ErrorCode NUMDloadInstance(const NumericalModel* model, NUMDinstance* here, CircuitRecord* circuit)
{
    const int mode = circuit->mode;
    OneDimDevice* device = here->device;
    restoreGlobals(&here->globals);
    device->devStates = circuit->stateVectors;
    int limited = 1;
    Voltage v = NUMDchooseVoltage(model, here, circuit, &limited);
    double* state0 = circuit->stateVectors[0];
    const int base = here->header.stateBase;
    double id = state0[base + NUMD_STATE_CURRENT];
    double g = state0[base + NUMD_STATE_CONDUCTANCE];
    if (!v.bypass) {
        // A device the junction initialisation has not solved yet (a run
        // that starts from fixed or given voltages) starts from zero bias
        // too: the projection needs a factored full system.
        if (!v.equilibrium && here->device->solverState != ONE_SOLVER_FULL) {
            v.equilibrium = true;
            v.delVd = v.vd;
        }
        if (v.equilibrium)
            NUMDequilibrium(model, here, circuit, v);
        if (mode & (initSmallSignal | modeDcSweep | modeTransientOp | modeDcOp)) {
            if (ErrorCode error = NUMDsolveDc(model, here, circuit, v, &limited))
                return error;
            NUMDterminalCurrent(device, false, 0.0, &id);
            NUMDincrementalConductance(device, false, 0.0, &g);
        }
        if ((mode & (initSmallSignal | modeSmallSignal | modeTransient))
            && !((mode & modeTransientOp) && (mode & useInitialConditions))) {
            // Nothing is stamped in this mode: the small-signal block is
            // computed at the operating point just solved.
            if (mode & initSmallSignal) {
                const double start = oneElapsedSeconds();
                NUMDinitSmallSignal(const_cast<NumericalModel*>(model), here);
                device->statistics->totalTime[STAT_AC] += oneElapsedSeconds() - start;
                return ERR_OK;
            }
            here->given[0] &= ~(1u << NUMD_SMALL_SIGNAL_VALID);
            if (mode & initPredictor) {
                NUMDsetBias(here, v.vd);
                ONEnodesToSolution(device);
            } else {
                NUMDlinearUpdate(device, v.delVd);
            }
            if (numericalSettings.tranDebug1D)
                NUMDprintVoltages(stdout, model, here, v.vd, v.delVd);
            ONEbiasSolve(device, 0, true, model->integration);
            if (!std::isfinite(device->rhsNorm)) {
                circuit->troubleInstance = &here->header;
                return ERR_BAD_MATRIX;
            }
            device->converged = ONEconvergenceCheck(device);
            const double a0 = model->integration->intCoeff[0];
            NUMDterminalCurrent(device, true, a0, &id);
            NUMDincrementalConductance(device, true, a0, &g);
        }
        if (!((mode & initFixed) && here->off)
            && (limited || !device->converged
                || std::fabs(v.idHat - id) > circuit->reltol * std::max(std::fabs(v.idHat), std::fabs(id)) + circuit->abstol)) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->header;
        }
        state0[base + NUMD_STATE_VOLTAGE] = v.vd;
        state0[base + NUMD_STATE_CURRENT] = id;
        state0[base + NUMD_STATE_CONDUCTANCE] = g;
    }
    const double vd = state0[base + NUMD_STATE_VOLTAGE];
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

double NUMDlimitVoltage(int deviceKind, double v, double old, int* limited)
{
    if (deviceKind == KIND_DIODE)
        return limitDiodeVoltage(v, old, limited);
    if (deviceKind == KIND_MOS_CAPACITOR)
        return limitGateBulkVoltage(v, old, limited);
    return limitTwoTerminalVoltage(v, old, limited);
}

ErrorCode NUMDload(ModelHeader* head, CircuitRecord* circuit)
{
    return oneKindLoad<NUMDinstance>(head, circuit, NUMDloadInstance);
}

ErrorCode NUMDtrunc(ModelHeader* head, CircuitRecord* circuit, double* step)
{
    return oneKindTrunc<NUMDinstance>(head, circuit, step);
}
