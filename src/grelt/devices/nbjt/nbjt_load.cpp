// The numerical bipolar transistor's load: vbe and vce by the circuit's
// mode (initialisation from zero bias, prediction, bypass, limiting), the
// device solve with step halving, the gmin shunts and the companion
// stamps; and the time step the devices allow.
#include "grelt/devices/nbjt/nbjt_defs.h"

#include "grelt/devices/common/one_kind.h"
#include "grelt/devices/common/one_model_setup.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/numerical_settings.h"
#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_equations.h"
#include "grelt/oned/one_projection.h"
#include "grelt/oned/one_small_signal.h"
#include "grelt/oned/one_solve.h"
#include "grelt/oned/one_state.h"
#include "grelt/support/integration.h"
#include "grelt/support/limiting.h"
#include "grelt/support/material.h"
#include "grelt/support/solver_support.h"

#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int HALVINGS = 10;

// The collector's potential and the base contact's for the voltages.
void NBJTsetBias(NBJTinstance* here, double vbe, double vce)
{
    OneDimDevice* device = here->device;
    OneDimNode* collector = device->elements[device->nodeCount - 1]->rightNode;
    collector->psi = collector->psiEquil + vce / here->globals.VNorm;
    OneDimNode* base = oneBaseNode(device);
    base->baseContactPotential = vbe / here->globals.VNorm + base->leftElement->material->refPsi;
}

void NBJTprintVoltages(FILE* stream, const NumericalModel* model, const NBJTinstance* here, double vbe, double vce,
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

bool NBJTwithin(double change, double a, double b, double tolerance, double reltol)
{
    return std::fabs(change) < reltol * std::max(std::fabs(a), std::fabs(b)) + tolerance;
}

// The voltages to solve at, by the mode.
Voltages NBJTchooseVoltages(NBJTinstance* here, CircuitRecord* circuit, const NumericalModel* model, int* limited)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* s0 = circuit->stateVectors[0] + base;
    const double* s1 = circuit->stateVectors[1] + base;
    Voltages v {};
    if (mode & initSmallSignal) {
        v.vbe = s0[NBJT_STATE_VBE];
        v.vce = s0[NBJT_STATE_VCE];
        NBJTsetBias(here, v.vbe, v.vce);
        return v;
    }
    if (mode & initTransient) {
        s0[NBJT_STATE_VBE] = s1[NBJT_STATE_VBE];
        s0[NBJT_STATE_VCE] = s1[NBJT_STATE_VCE];
        v.vbe = s0[NBJT_STATE_VBE];
        v.vce = s0[NBJT_STATE_VCE];
        ONEprevStateToNodes(here->device);
        return v;
    }
    if (mode & initJunction) {
        v.equilibrium = true;
        if (!((mode & modeTransientOp) && (mode & useInitialConditions)) && !here->off) {
            v.vbe = v.delVbe = 0.6 * here->type;
            v.vce = v.delVce = 1.0 * here->type;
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
            ONEpredictPoint(here->device, model->integration);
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
        && NBJTwithin(v.delVbe, v.vbe, vbeOld, circuit->vntol, reltol)
        && NBJTwithin(v.delVce, v.vce, vceOld, circuit->vntol, reltol)
        && NBJTwithin(v.icHat - icOld, v.icHat, icOld, circuit->abstol, reltol)
        && NBJTwithin(v.ieHat - ieOld, v.ieHat, ieOld, circuit->abstol, reltol)) {
        v.bypass = true;
        return v;
    }
    int vbeLimited = 0, vceLimited = 0;
    v.vbe = here->type * limitVbeVoltage(here->type * v.vbe, here->type * vbeOld, &vbeLimited);
    v.vce = here->type * limitVceVoltage(here->type * v.vce, here->type * vceOld, &vceLimited);
    *limited = vbeLimited || vceLimited;
    v.delVbe = v.vbe - vbeOld;
    v.delVce = v.vce - vceOld;
    return v;
}

// The equilibrium solve and the zero-bias solve the junction
// initialisation starts from.
void NBJTequilibrium(const NumericalModel* model, NBJTinstance* here, CircuitRecord* circuit, Voltages& v)
{
    if (numericalSettings.dcDebug1D)
        NBJTprintVoltages(stdout, model, here, v.vbe, v.vce, v.delVbe, v.delVce);
    const double start = oneElapsedSeconds();
    ONEequilSolve(here->device);
    here->device->statistics->totalTime[STAT_SETUP] += oneElapsedSeconds() - start;
    NBJTsetBias(here, 0.0, 0.0);
    ONEbiasSolve(here->device, model->methodCard->itlim, false, nullptr);
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    s0[NBJT_STATE_VBE] = 0.0;
    s0[NBJT_STATE_VCE] = 0.0;
    if (!here->icFile || !oneReadsIcFile(circuit->mode, here->off))
        return;
    // The file holds v13 (vce) and v23 (vbe).
    double vce = 0.0, vbe = 0.0;
    if (ONEloadStateFile(here->icFile, here->device, 2, &vce, &vbe) != 0) {
        std::fprintf(stderr, "NBJTload: trouble reading state-file %s\n", here->icFile);
        return;
    }
    v.vbe = vbe;
    v.vce = vce;
    v.delVbe = v.delVce = 0.0;
    NBJTsetBias(here, vbe, vce);
}

// The DC solve with up to ten halvings of the step.
ErrorCode NBJTsolveDc(const NumericalModel* model, NBJTinstance* here, CircuitRecord* circuit, Voltages& v,
                      int* limited)
{
    OneDimDevice* device = here->device;
    const double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const double vbeStart = s0[NBJT_STATE_VBE];
    const double vceStart = s0[NBJT_STATE_VCE];
    here->given[0] &= ~(1u << NBJT_SMALL_SIGNAL_VALID);
    for (NBJTsmallSignal& entry : here->smallSignal)
        entry = NBJTsmallSignal {};
    for (int count = 0;;) {
        NBJTprojectVoltages(device, v.delVce, v.delVbe, v.vbe);
        if (numericalSettings.dcDebug1D)
            NBJTprintVoltages(stdout, model, here, v.vbe, v.vce, v.delVbe, v.delVce);
        ONEbiasSolve(device, model->methodCard->itlim, false, nullptr);
        if (device->converged && std::isfinite(device->rhsNorm))
            return ERR_OK;
        NBJTsetBias(here, v.vbe - v.delVbe, v.vce - v.delVce);
        if (ErrorCode error = oneStepBack(device, circuit, &here->header))
            return error;
        v.delVbe *= 0.5;
        v.delVce *= 0.5;
        v.vbe = vbeStart + v.delVbe;
        v.vce = vceStart + v.delVce;
        *limited = 1;
        if (++count > HALVINGS) {
            NBJTprintVoltages(stderr, model, here, v.vbe, v.vce, v.delVbe, v.delVce);
            std::fprintf(stderr, "*** Non-convergence during load ***\n");
            circuit->troubleInstance = &here->header;
            return ERR_BAD_MATRIX;
        }
    }
}

// The terminal currents and conductances in slot order (ic, ie, g4 .. g7)
// with the gmin shunts collector-emitter, collector-base and base-emitter.
void NBJTterminalValues(OneDimDevice* device, const CircuitRecord* circuit, bool transient, double a0,
                        const Voltages& v, double* values)
{
    double& ic = values[0];
    double& ie = values[1];
    double* g = values + 2;  // g4 .. g7
    NBJTterminalCurrents(device, transient, a0, &ie, &ic);
    NBJTconductance(device, transient, a0, &g[0], &g[2], &g[1], &g[3]);
    const double gmin = circuit->gmin;
    ic += gmin * (2.0 * v.vce - v.vbe);
    ie += gmin * (v.vce + v.vbe);
    g[2] += 2.0 * gmin;
    g[3] -= gmin;
    g[0] += gmin;
    g[1] += gmin;
}

void NBJTstamp(NBJTinstance* here, CircuitRecord* circuit, const double* s0)
{
    const double vbe = s0[NBJT_STATE_VBE], vce = s0[NBJT_STATE_VCE];
    const double g4 = s0[NBJT_STATE_DIE_DVCE], g5 = s0[NBJT_STATE_DIE_DVBE];
    const double g6 = s0[NBJT_STATE_DIC_DVCE], g7 = s0[NBJT_STATE_DIC_DVBE];
    const double ceqC = s0[NBJT_STATE_IC] - g6 * vce - g7 * vbe;
    const double ceqE = s0[NBJT_STATE_IE] - g4 * vce - g5 * vbe;
    circuit->rhs[here->colNode] -= ceqC;
    circuit->rhs[here->baseNode] -= ceqE - ceqC;
    circuit->rhs[here->emitNode] += ceqE;
    here->colCol->Re += g6;
    here->colBase->Re += g7;
    here->colEmit->Re -= g6 + g7;
    here->baseCol->Re -= g6 - g4;
    here->baseBase->Re -= g7 - g5;
    here->baseEmit->Re += g6 + g7 - g4 - g5;
    here->emitCol->Re -= g4;
    here->emitBase->Re -= g5;
    here->emitEmit->Re += g4 + g5;
}

ErrorCode NBJTloadInstance(NumericalModel* model, NBJTinstance* here, CircuitRecord* circuit)
{
    const int mode = circuit->mode;
    const double start = oneElapsedSeconds();
    OneDimDevice* device = here->device;
    restoreGlobals(&here->globals);
    device->devStates = circuit->stateVectors;
    int limited = 1;
    Voltages v = NBJTchooseVoltages(here, circuit, model, &limited);
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const int column = (mode & modeTransient) ? STAT_TRAN : STAT_DC;
    if (!v.bypass) {
        double values[6];  // ic, ie, g4 .. g7
        values[0] = s0[NBJT_STATE_IC];
        values[1] = s0[NBJT_STATE_IE];
        for (int k = 0; k < 4; k++)
            values[2 + k] = s0[NBJT_STATE_DIE_DVCE + k];
        // A device the junction initialisation has not solved yet starts
        // from zero bias too: the projection needs a factored full system.
        if (!v.equilibrium && device->solverState != ONE_SOLVER_FULL) {
            v.equilibrium = true;
            v.delVbe = v.vbe;
            v.delVce = v.vce;
        }
        if (v.equilibrium)
            NBJTequilibrium(model, here, circuit, v);
        if (mode & (initSmallSignal | modeDcSweep | modeTransientOp | modeDcOp)) {
            if (ErrorCode error = NBJTsolveDc(model, here, circuit, v, &limited)) {
                device->statistics->totalTime[STAT_DC] += oneElapsedSeconds() - start;
                return error;
            }
            NBJTterminalValues(device, circuit, false, 0.0, v, values);
        }
        if ((mode & (initSmallSignal | modeSmallSignal | modeTransient))
            && !((mode & modeTransientOp) && (mode & useInitialConditions))) {
            // Nothing is stamped in this mode: the small-signal block is
            // computed at the operating point just solved.
            if (mode & initSmallSignal) {
                const double mark = oneElapsedSeconds();
                device->statistics->totalTime[STAT_DC] += mark - start;
                NBJTinitSmallSignal(model, here);
                device->statistics->totalTime[STAT_AC] += oneElapsedSeconds() - mark;
                return ERR_OK;
            }
            here->given[0] &= ~(1u << NBJT_SMALL_SIGNAL_VALID);
            if (mode & initPredictor) {
                NBJTsetBias(here, v.vbe, v.vce);
                ONEnodesToSolution(device);
            } else {
                NBJTlinearUpdate(device, v.delVce, v.delVbe, v.vbe);
            }
            if (numericalSettings.tranDebug1D)
                NBJTprintVoltages(stdout, model, here, v.vbe, v.vce, v.delVbe, v.delVce);
            ONEbiasSolve(device, 0, true, model->integration);
            if (!std::isfinite(device->rhsNorm)) {
                device->statistics->totalTime[STAT_TRAN] += oneElapsedSeconds() - start;
                circuit->troubleInstance = &here->header;
                return ERR_BAD_MATRIX;
            }
            device->converged = ONEconvergenceCheck(device);
            NBJTterminalValues(device, circuit, true, model->integration->intCoeff[0], v, values);
        }
        const double ic = values[0], ie = values[1];
        const double reltol = circuit->reltol;
        if (!((mode & initFixed) && here->off)
            && (limited || !device->converged || !NBJTwithin(v.icHat - ic, v.icHat, ic, circuit->abstol, reltol)
                || !NBJTwithin(v.ieHat - ie, v.ieHat, ie, circuit->abstol, reltol))) {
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
    NBJTstamp(here, circuit, s0);
    device->statistics->totalTime[column] += oneElapsedSeconds() - start;
    return ERR_OK;
}

} // namespace

ErrorCode NBJTload(ModelHeader* head, CircuitRecord* circuit)
{
    return oneKindLoad<NBJTinstance>(head, circuit, NBJTloadInstance);
}

ErrorCode NBJTtrunc(ModelHeader* head, CircuitRecord* circuit, double* step)
{
    return oneKindTrunc<NBJTinstance>(head, circuit, step);
}
