// The two-dimensional numerical bipolar transistor's load: vbe and vce by
// the circuit's mode (as the one-dimensional transistor's), the device
// solve with vce on the collector contact and vbe on the base contact and
// step halving, and the companion stamps; and the time step the devices
// allow.
#include "grelt/devices/nbjt2/nbjt2_defs.h"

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

void NBJT2setBias(NBJT2instance* here, double vbe, double vce)
{
    TwoDimContact* collector = here->device->contacts;
    TWOsetContactVoltage(collector, vce);
    TWOsetContactVoltage(collector->next, vbe);
}

void NBJT2printVoltages(FILE* stream, const NumericalModel* model, const NBJT2instance* here, double vbe, double vce,
                        double delVbe, double delVce)
{
    printTerminalVoltages(stream, model->optionsCard->deviceKind, 2, model->header.modelName,
                          here->header.instanceName, vce, delVce, vbe, delVbe, 0.0, 0.0);
}

struct Voltages {
    double vbe, vce;
    double delVbe, delVce;
    double icHat, ieHat;
    bool equilibrium;
    bool bypass;
};

bool NBJT2within(double change, double a, double b, double tolerance, double reltol)
{
    return std::fabs(change) < reltol * std::max(std::fabs(a), std::fabs(b)) + tolerance;
}

// The limited voltages (type-scaled inside): vbe by the junction limiter;
// vce by the collector limiter, or for device kind 9 the base-collector
// voltage by the junction limiter. The limited flag is the OR of the two
// limiters' own flags.
void NBJT2limit(const NBJT2instance* here, int deviceKind, Voltages& v, double vbeOld, double vceOld, int* limited)
{
    const int type = here->type;
    int vbeLimited = 0, vceLimited = 0;
    const double vbe = limitDiodeVoltage(type * v.vbe, type * vbeOld, &vbeLimited);
    double vce;
    if (deviceKind == DEVICE_KIND_JFET) {
        const double vbc = limitDiodeVoltage(type * (v.vbe - v.vce), type * (vbeOld - vceOld), &vceLimited);
        vce = vbe - vbc;
    } else {
        vce = limitVceVoltage(type * v.vce, type * vceOld, &vceLimited);
    }
    v.vbe = type * vbe;
    v.vce = type * vce;
    *limited = vbeLimited || vceLimited;
}

Voltages NBJT2chooseVoltages(NBJT2instance* here, CircuitRecord* circuit, const NumericalModel* model, int* limited)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* s0 = circuit->stateVectors[0] + base;
    const double* s1 = circuit->stateVectors[1] + base;
    const int deviceKind = model->optionsCard->deviceKind;
    Voltages v {};
    if (mode & initSmallSignal) {
        v.vbe = s0[NBJT_STATE_VBE];
        v.vce = s0[NBJT_STATE_VCE];
        NBJT2setBias(here, v.vbe, v.vce);
        return v;
    }
    if (mode & initTransient) {
        s0[NBJT_STATE_VBE] = s1[NBJT_STATE_VBE];
        s0[NBJT_STATE_VCE] = s1[NBJT_STATE_VCE];
        v.vbe = s0[NBJT_STATE_VBE];
        v.vce = s0[NBJT_STATE_VCE];
        TWOprevStateToNodes(here->device);
        return v;
    }
    if (mode & initJunction) {
        v.equilibrium = true;
        if (!((mode & modeTransientOp) && (mode & useInitialConditions)) && !here->off) {
            const bool jfet = deviceKind == DEVICE_KIND_JFET;
            v.vbe = v.delVbe = (jfet ? 0.0 : 0.6) * here->type;
            v.vce = v.delVce = (jfet ? 0.5 : 1.0) * here->type;
        }
        return v;
    }
    if ((mode & initFixed) && here->off)
        return v;
    if (mode & initPredictor) {
        for (int slot = 0; slot < NBJT_STATE_COUNT; slot++)
            s0[slot] = s1[slot];
        v.vbe = s1[NBJT_STATE_VBE];
        v.vce = s1[NBJT_STATE_VCE];
        if (!(mode & modeDcSweep)) {
            TWOpredictPoint(here->device, model->integration);
        } else if (model->methodCard->voltPred) {
            const double r = circuit->stepSize / circuit->pastSteps[1];
            const double* s2 = circuit->stateVectors[2] + base;
            v.vbe = (1.0 + r) * s1[NBJT_STATE_VBE] - r * s2[NBJT_STATE_VBE];
            v.vce = (1.0 + r) * s1[NBJT_STATE_VCE] - r * s2[NBJT_STATE_VCE];
        }
    } else {
        v.vbe = circuit->rhsOld[here->baseNode] - circuit->rhsOld[here->emitNode];
        v.vce = circuit->rhsOld[here->colNode] - circuit->rhsOld[here->emitNode];
    }
    const double vbeOld = s0[NBJT_STATE_VBE];
    const double vceOld = s0[NBJT_STATE_VCE];
    const double icOld = s0[NBJT_STATE_IC];
    const double ieOld = s0[NBJT_STATE_IE];
    v.delVbe = v.vbe - vbeOld;
    v.delVce = v.vce - vceOld;
    v.icHat = icOld + s0[NBJT_STATE_DIC_DVBE] * v.delVbe + s0[NBJT_STATE_DIC_DVCE] * v.delVce;
    v.ieHat = ieOld + s0[NBJT_STATE_DIE_DVBE] * v.delVbe + s0[NBJT_STATE_DIE_DVCE] * v.delVce;
    const double reltol = circuit->reltol;
    if (circuit->bypass && here->device->converged && !(mode & initPredictor)
        && NBJT2within(v.delVbe, v.vbe, vbeOld, circuit->vntol, reltol)
        && NBJT2within(v.delVce, v.vce, vceOld, circuit->vntol, reltol)
        && NBJT2within(v.icHat - icOld, v.icHat, icOld, circuit->abstol, reltol)
        && NBJT2within(v.ieHat - ieOld, v.ieHat, ieOld, circuit->abstol, reltol)) {
        v.bypass = true;
        return v;
    }
    NBJT2limit(here, deviceKind, v, vbeOld, vceOld, limited);
    v.delVbe = v.vbe - vbeOld;
    v.delVce = v.vce - vceOld;
    return v;
}

// The equilibrium and zero-bias solves the junction initialisation starts
// from, then the instance's initial-condition file when it has one.
void NBJT2equilibrium(const NumericalModel* model, NBJT2instance* here, CircuitRecord* circuit, Voltages& v)
{
    if (numericalSettings.dcDebug2D)
        NBJT2printVoltages(stdout, model, here, v.vbe, v.vce, v.delVbe, v.delVce);
    const double start = oneElapsedSeconds();
    TWOequilSolve(here->device);
    here->device->statistics->totalTime[STAT_SETUP] += oneElapsedSeconds() - start;
    NBJT2setBias(here, 0.0, 0.0);
    TWObiasSolve(here->device, model->methodCard->itlim, false, nullptr);
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    s0[NBJT_STATE_VBE] = 0.0;
    s0[NBJT_STATE_VCE] = 0.0;
    if (!here->icFile || !oneReadsIcFile(circuit->mode, here->off))
        return;
    double vce = 0.0, vbe = 0.0;
    if (TWOloadStateFile(here->icFile, here->device, 2, &vce, &vbe, nullptr) != 0) {
        std::fprintf(stderr, "NBJT2load: trouble reading state-file %s\n", here->icFile);
        return;
    }
    v.vbe = vbe;
    v.vce = vce;
    v.delVbe = v.delVce = 0.0;
    NBJT2setBias(here, vbe, vce);
}

ErrorCode NBJT2solveDc(const NumericalModel* model, NBJT2instance* here, CircuitRecord* circuit, Voltages& v,
                       int* limited)
{
    TwoDimDevice* device = here->device;
    const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const double vbeStart = s0[NBJT_STATE_VBE];
    const double vceStart = s0[NBJT_STATE_VCE];
    here->given[0] &= ~(1u << NBJT2_SMALL_SIGNAL_VALID);
    for (NBJTsmallSignal& entry : here->smallSignal)
        entry = NBJTsmallSignal {};
    for (int count = 0;;) {
        NBJT2projectVoltages(device, v.delVce, v.delVbe);
        if (numericalSettings.dcDebug2D)
            NBJT2printVoltages(stdout, model, here, v.vbe, v.vce, v.delVbe, v.delVce);
        TWObiasSolve(device, model->methodCard->itlim, false, nullptr);
        if (device->converged && std::isfinite(device->rhsNorm))
            return ERR_OK;
        NBJT2setBias(here, v.vbe - v.delVbe, v.vce - v.delVce);
        if (ErrorCode error = twoStepBack(device, circuit, &here->header))
            return error;
        v.delVbe *= 0.5;
        v.delVce *= 0.5;
        v.vbe = vbeStart + v.delVbe;
        v.vce = vceStart + v.delVce;
        *limited = 1;
        if (++count > HALVINGS) {
            NBJT2printVoltages(stderr, model, here, v.vbe, v.vce, v.delVbe, v.delVce);
            std::fprintf(stderr, "*** Non-convergence during load ***\n");
            circuit->troubleInstance = &here->header;
            return ERR_BAD_MATRIX;
        }
    }
}

// The terminal currents and conductances in slot order (ic, ie, g4 .. g7).
void NBJT2terminalValues(TwoDimDevice* device, bool transient, double a0, double* values)
{
    TWObjtCurrents(device, transient, &values[1], &values[0], a0);
    // g4 dIe/dVce, g5 dIe/dVbe, g6 dIc/dVce, g7 dIc/dVbe.
    TWObjtConductances(device, a0, transient, &values[2], &values[4], &values[3], &values[5]);
}

void NBJT2stamp(NBJT2instance* here, CircuitRecord* circuit, const double* s0)
{
    const double vbe = s0[NBJT_STATE_VBE], vce = s0[NBJT_STATE_VCE];
    const double g4 = s0[NBJT_STATE_DIE_DVCE], g5 = s0[NBJT_STATE_DIE_DVBE];
    const double g6 = s0[NBJT_STATE_DIC_DVCE], g7 = s0[NBJT_STATE_DIC_DVBE];
    const double ceqC = s0[NBJT_STATE_IC] - g6 * vce - g7 * vbe;
    const double ceqE = s0[NBJT_STATE_IE] - g4 * vce - g5 * vbe;
    circuit->rhs[here->colNode] -= ceqC;
    circuit->rhs[here->baseNode] += ceqC + ceqE;
    circuit->rhs[here->emitNode] -= ceqE;
    here->colCol->Re += g6;
    here->colBase->Re += g7;
    here->colEmit->Re -= g6 + g7;
    here->baseCol->Re -= g6 + g4;
    here->baseBase->Re -= g7 + g5;
    here->baseEmit->Re += g4 + g5 + g6 + g7;
    here->emitCol->Re += g4;
    here->emitBase->Re += g5;
    here->emitEmit->Re -= g4 + g5;
}

ErrorCode NBJT2loadInstance(NumericalModel* model, NBJT2instance* here, CircuitRecord* circuit)
{
    const int mode = circuit->mode;
    const double start = oneElapsedSeconds();
    TwoDimDevice* device = here->device;
    restoreGlobals(&here->globals);
    device->devStates = circuit->stateVectors;
    int limited = 1;
    Voltages v = NBJT2chooseVoltages(here, circuit, model, &limited);
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const int column = (mode & modeTransient) ? STAT_TRAN : STAT_DC;
    if (!v.bypass) {
        double values[6];  // ic, ie, g4 .. g7
        values[0] = s0[NBJT_STATE_IC];
        values[1] = s0[NBJT_STATE_IE];
        for (int k = 0; k < 4; k++)
            values[2 + k] = s0[NBJT_STATE_DIE_DVCE + k];
        if (!v.equilibrium && twoNeedsBiasRestart(device)) {
            v.equilibrium = true;
            v.delVbe = v.vbe;
            v.delVce = v.vce;
        }
        if (v.equilibrium)
            NBJT2equilibrium(model, here, circuit, v);
        if (mode & (initSmallSignal | modeDcSweep | modeTransientOp | modeDcOp)) {
            if (ErrorCode error = NBJT2solveDc(model, here, circuit, v, &limited)) {
                device->statistics->totalTime[STAT_DC] += oneElapsedSeconds() - start;
                return error;
            }
            NBJT2terminalValues(device, false, 0.0, values);
        }
        if ((mode & (initSmallSignal | modeSmallSignal | modeTransient))
            && !((mode & modeTransientOp) && (mode & useInitialConditions))) {
            if (mode & initSmallSignal) {
                const double mark = oneElapsedSeconds();
                device->statistics->totalTime[STAT_DC] += mark - start;
                NBJT2initSmallSignal(model, here);
                device->statistics->totalTime[STAT_AC] += oneElapsedSeconds() - mark;
                return ERR_OK;
            }
            here->given[0] &= ~(1u << NBJT2_SMALL_SIGNAL_VALID);
            if (mode & initPredictor) {
                NBJT2setBias(here, v.vbe, v.vce);
                TWOnodesToSolution(device);
            } else {
                NBJT2linearUpdate(device, v.delVce, v.delVbe);
            }
            if (numericalSettings.tranDebug2D)
                NBJT2printVoltages(stdout, model, here, v.vbe, v.vce, v.delVbe, v.delVce);
            TWObiasSolve(device, 0, true, model->integration);
            if (!std::isfinite(device->rhsNorm)) {
                device->statistics->totalTime[STAT_TRAN] += oneElapsedSeconds() - start;
                circuit->troubleInstance = &here->header;
                return ERR_BAD_MATRIX;
            }
            device->converged = TWOconvergenceCheck(device);
            NBJT2terminalValues(device, true, model->integration->intCoeff[0], values);
        }
        const double ic = values[0], ie = values[1];
        const double reltol = circuit->reltol;
        if (!((mode & initFixed) && here->off)
            && (limited || !device->converged || !NBJT2within(v.icHat - ic, v.icHat, ic, circuit->abstol, reltol)
                || !NBJT2within(v.ieHat - ie, v.ieHat, ie, circuit->abstol, reltol))) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->header;
        }
        s0[NBJT_STATE_VBE] = v.vbe;
        s0[NBJT_STATE_VCE] = v.vce;
        s0[NBJT_STATE_IC] = ic;
        s0[NBJT_STATE_IE] = ie;
        for (int k = 0; k < 4; k++)
            s0[NBJT_STATE_DIE_DVCE + k] = values[2 + k];
    }
    NBJT2stamp(here, circuit, s0);
    device->statistics->totalTime[column] += oneElapsedSeconds() - start;
    return ERR_OK;
}

} // namespace

ErrorCode NBJT2load(ModelHeader* head, CircuitRecord* circuit)
{
    return oneKindLoad<NBJT2instance>(head, circuit, NBJT2loadInstance, twoModelLoadSettings);
}

ErrorCode NBJT2trunc(ModelHeader* head, CircuitRecord* circuit, double* step)
{
    return oneKindTrunc<NBJT2instance>(head, circuit, step);
}
