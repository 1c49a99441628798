// The recipe of one BSIM3v0 evaluation, and its first phases: the voltages
// of the iteration, the bypass test, the limiting of the voltage steps and
// the junction currents.
#include "devices/bsim3/bsim3v0/bsim3v0_eval.h"
#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_eval.h"

#include <algorithm>
#include <cmath>

// The shared limiting reads the voltage states at the family's offsets.
static_assert(BSIM3V0_STATE_VBD == B3_STATE_VBD && BSIM3V0_STATE_VBS == B3_STATE_VBS
    && BSIM3V0_STATE_VGS == B3_STATE_VGS && BSIM3V0_STATE_VDS == B3_STATE_VDS);

namespace {

// Step 6: whether the charges are needed in this iteration.
bool BSIM3v0chargesNeeded(int mode)
{
    return (mode & (modeTransient | modeSmallSignal | initSmallSignal))
        || ((mode & modeTransientOp) && (mode & useInitialConditions));
}

// The type-signed voltages at the previous solution; the charge node's
// value is not type-signed.
void BSIM3v0solutionVoltages(BSIM3v0eval& e)
{
    const BSIM3v0instance* here = e.here;
    const double* x = e.circuit->rhsOld;
    const int* t = here->head.header.terminalNodes;
    const double vsp = x[here->head.sourcePrimeNode];
    e.vbs = e.t * (x[t[MOS_BULK_TERMINAL]] - vsp);
    e.vgs = e.t * (x[t[MOS_GATE_TERMINAL]] - vsp);
    e.vds = e.t * (x[here->head.drainPrimeNode] - vsp);
    e.qdef = x[here->chargeNode];
}

void BSIM3v0stateVoltages(BSIM3v0eval& e, const double* state)
{
    e.vbs = state[BSIM3V0_STATE_VBS];
    e.vgs = state[BSIM3V0_STATE_VGS];
    e.vds = state[BSIM3V0_STATE_VDS];
    e.qdef = state[BSIM3V0_STATE_QCDUMP];
}

// The predictor: states 1 and 2 extrapolated to the new time point.
void BSIM3v0predictVoltages(BSIM3v0eval& e)
{
    const CircuitRecord* circuit = e.circuit;
    const double xfact = circuit->stepSize / circuit->pastSteps[1];
    double* s0 = e.state0;
    const double* s1 = e.state1;
    const double* s2 = circuit->stateVectors[2] + e.here->head.header.stateBase;
    auto extrapolate = [&](int slot) { return (1.0 + xfact) * s1[slot] - xfact * s2[slot]; };
    s0[BSIM3V0_STATE_VBS] = s1[BSIM3V0_STATE_VBS];
    s0[BSIM3V0_STATE_VGS] = s1[BSIM3V0_STATE_VGS];
    s0[BSIM3V0_STATE_VDS] = s1[BSIM3V0_STATE_VDS];
    e.vbs = extrapolate(BSIM3V0_STATE_VBS);
    e.vgs = extrapolate(BSIM3V0_STATE_VGS);
    e.vds = extrapolate(BSIM3V0_STATE_VDS);
    s0[BSIM3V0_STATE_VBD] = s0[BSIM3V0_STATE_VBS] - s0[BSIM3V0_STATE_VDS];
    e.qdef = extrapolate(BSIM3V0_STATE_QCDUMP);
}

// Step 1: the voltages by the mode; true when the bypass test and the
// limiting follow (the predictor and the plain iteration). The junction
// start's gate voltage is the size record's vth0 as stored (negative for
// a p-channel model, without the type sign).
bool BSIM3v0iterationVoltages(BSIM3v0eval& e)
{
    const int mode = e.circuit->mode;
    const BSIM3v0instance* here = e.here;
    if (mode & initSmallSignal) {
        BSIM3v0stateVoltages(e, e.state0);
        return false;
    }
    if (mode & initTransient) {
        BSIM3v0stateVoltages(e, e.state1);
        return false;
    }
    if ((mode & initJunction) && !here->off) {
        e.vds = e.t * here->icVDS;
        e.vgs = e.t * here->icVGS;
        e.vbs = e.t * here->icVBS;
        e.qdef = 0.0;
        if (e.vds == 0.0 && e.vgs == 0.0 && e.vbs == 0.0
            && ((mode & (modeTransient | modeSmallSignal | modeDcOp | modeDcSweep))
                || !(mode & useInitialConditions))) {
            e.vbs = 0.0;
            e.vgs = e.s->vth0 + 0.1;
            e.vds = 0.1;
        }
        return false;
    }
    if ((mode & (initJunction | initFixed)) && here->off) {
        e.vbs = e.vgs = e.vds = e.qdef = 0.0;
        return false;
    }
    if (mode & initPredictor)
        BSIM3v0predictVoltages(e);
    else
        BSIM3v0solutionVoltages(e);
    return true;
}

// Step 2: the bypass test; a bypassed instance takes the voltages of state
// 0 and its last drain current.
bool BSIM3v0bypass(BSIM3v0eval& e)
{
    const CircuitRecord* circuit = e.circuit;
    if (!circuit->bypass || (circuit->mode & initPredictor))
        return false;
    const BSIM3v0instance* h = e.here;
    const double* s0 = e.state0;
    const double vbd = e.vbs - e.vds;
    const double vgd = e.vgs - e.vds;
    const double vgdo = s0[BSIM3V0_STATE_VGS] - s0[BSIM3V0_STATE_VDS];
    const double delvbs = e.vbs - s0[BSIM3V0_STATE_VBS];
    const double delvbd = vbd - s0[BSIM3V0_STATE_VBD];
    const double delvgs = e.vgs - s0[BSIM3V0_STATE_VGS];
    const double delvds = e.vds - s0[BSIM3V0_STATE_VDS];
    const double delvgd = vgd - vgdo;
    const double cdhat = h->mode >= 0 ? h->cd - h->gbd * delvbd + h->gmbs * delvbs + h->gm * delvgs + h->gds * delvds
                                      : h->cd - (h->gbd - h->gmbs) * delvbd - h->gm * delvgd + h->gds * delvds;
    const double cb = h->cbs + h->cbd;
    const double cbhat = cb + h->gbd * delvbd + h->gbs * delvbs;
    const double reltol = circuit->reltol;
    const bool settled = B3voltageSettled(delvbs, e.vbs, s0[BSIM3V0_STATE_VBS], circuit)
        && B3voltageSettled(delvbd, vbd, s0[BSIM3V0_STATE_VBD], circuit)
        && B3voltageSettled(delvgs, e.vgs, s0[BSIM3V0_STATE_VGS], circuit)
        && B3voltageSettled(delvds, e.vds, s0[BSIM3V0_STATE_VDS], circuit)
        && std::fabs(cdhat - h->cd) < reltol * std::max(std::fabs(cdhat), std::fabs(h->cd)) + circuit->abstol
        && std::fabs(cbhat - cb) < reltol * (std::max(std::fabs(cbhat), std::fabs(cb)) + circuit->abstol);
    if (!settled)
        return false;
    e.vbs = s0[BSIM3V0_STATE_VBS];
    e.vbd = s0[BSIM3V0_STATE_VBD];
    e.vgs = s0[BSIM3V0_STATE_VGS];
    e.vds = s0[BSIM3V0_STATE_VDS];
    e.vgd = e.vgs - e.vds;
    e.vgb = e.vgs - e.vbs;
    e.cdrain = h->mode * (h->cd + h->cbd);
    return true;
}

// Step 5, one junction: the diode law at the 300.15 K thermal voltage,
// js times the area (1e-14 A without an area) and no temperature law;
// forward of 0.5 V the current and the slope stay those of 0.5 V.
void BSIM3v0junctionCurrent(double v, double area, double js, double gmin, double* current, double* conductance)
{
    const double satCurrent = area > 0.0 ? js * area : 1.0e-14;
    if (satCurrent <= 0.0) {
        *conductance = gmin;
        *current = gmin * v;
    } else if (v <= -0.5) {
        *conductance = gmin;
        *current = gmin * v - satCurrent;
    } else {
        const double vj = std::min(v, 0.5);
        const double ev = std::exp(vj / B3_VT0);
        *conductance = satCurrent * ev / B3_VT0 + gmin;
        *current = satCurrent * (ev - 1.0) + gmin * vj;
    }
}

// Steps 4 to 7: the junctions, the orientation, the DC model.
void BSIM3v0currents(BSIM3v0eval& e)
{
    BSIM3v0instance* here = e.here;
    e.vbd = e.vbs - e.vds;
    e.vgd = e.vgs - e.vds;
    e.vgb = e.vgs - e.vbs;
    const double js = e.model->js;
    const double gmin = e.circuit->gmin;
    BSIM3v0junctionCurrent(e.vbs, here->as, js, gmin, &here->cbs, &here->gbs);
    BSIM3v0junctionCurrent(e.vbd, here->ad, js, gmin, &here->cbd, &here->gbd);
    if (e.vds >= 0.0) {
        here->mode = 1;
        BSIM3v0drainCurrent(e, e.vgs, e.vds, e.vbs);
    } else {
        here->mode = -1;
        BSIM3v0drainCurrent(e, e.vgd, -e.vds, e.vbd);
    }
    here->cd = here->mode * e.cdrain - here->cbd;
}

// Steps 10 and 11: the count of a limited instance and the voltage states.
void BSIM3v0checkAndStates(BSIM3v0eval& e)
{
    if ((!e.here->off || !(e.circuit->mode & initFixed)) && e.check == 1)
        e.circuit->nonConverged++;
    double* s0 = e.state0;
    s0[BSIM3V0_STATE_VBS] = e.vbs;
    s0[BSIM3V0_STATE_VBD] = e.vbd;
    s0[BSIM3V0_STATE_VGS] = e.vgs;
    s0[BSIM3V0_STATE_VDS] = e.vds;
}

} // namespace

ErrorCode BSIM3v0instanceLoad(BSIM3v0instance* here, CircuitRecord* circuit)
{
    BSIM3v0eval e {};
    e.here = here;
    e.model = reinterpret_cast<const BSIM3v0model*>(here->head.header.model);
    e.s = here->sizeParams;
    e.circuit = circuit;
    e.state0 = circuit->stateVectors[0] + here->head.header.stateBase;
    e.state1 = circuit->stateVectors[1] + here->head.header.stateBase;
    e.t = e.model->type;
    const int mode = circuit->mode;
    e.chargeNeeded = BSIM3v0chargesNeeded(mode);
    e.bypassed = false;
    e.check = 1;
    const bool limits = BSIM3v0iterationVoltages(e);
    if (limits && BSIM3v0bypass(e)) {
        // The stored capacitances, and no count of the limited flag.
        e.bypassed = true;
        const bool chargeModes
            = (mode & (modeTransient | modeSmallSignal)) || ((mode & modeTransientOp) && (mode & useInitialConditions));
        return BSIM3v0chargesAndStamps(e, chargeModes);
    }
    // Step 3; the junction's thermal voltage is the fixed one at 300.15 K.
    if (limits)
        B3limitVoltages(e.state0, here->von, e.model->vcrit, B3_VT0, &e.vgs, &e.vds, &e.vbs, &e.check);
    BSIM3v0currents(e);
    if (ErrorCode error = BSIM3v0intrinsicCharges(e))
        return error;
    if (e.chargeNeeded)
        BSIM3v0junctionCharges(e);
    BSIM3v0checkAndStates(e);
    return BSIM3v0chargesAndStamps(e, e.chargeNeeded);
}
