// The recipe of one BSIM3v1 evaluation, and its first phases: the voltages
// of the iteration, the bypass test, the limiting of the voltage steps and
// the junction currents.
#include "devices/bsim3/bsim3v1/bsim3v1_eval.h"
#include "devices/bsim3/common/b3_constants.h"

#include "circuit/limiting.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether the charges are needed in this iteration.
bool BSIM3v1chargesNeeded(int mode)
{
    return (mode & (modeTransient | modeSmallSignal | initSmallSignal))
        || ((mode & modeTransientOp) && (mode & useInitialConditions));
}

void BSIM3v1stateVoltages(BSIM3v1eval& e, const double* state)
{
    e.vbs = state[BSIM3V0_STATE_VBS];
    e.vgs = state[BSIM3V0_STATE_VGS];
    e.vds = state[BSIM3V0_STATE_VDS];
    e.qdef = state[BSIM3V0_STATE_QCDUMP];
}

// The type-signed voltages at the previous solution; the charge node
// without the sign.
void BSIM3v1solutionVoltages(BSIM3v1eval& e)
{
    const BSIM3v0instance* v = e.v;
    const double* x = e.circuit->rhsOld;
    const int* t = v->head.header.terminalNodes;
    const double vsp = x[v->head.sourcePrimeNode];
    e.vbs = e.t * (x[t[MOS_BULK_TERMINAL]] - vsp);
    e.vgs = e.t * (x[t[MOS_GATE_TERMINAL]] - vsp);
    e.vds = e.t * (x[v->head.drainPrimeNode] - vsp);
    e.qdef = x[v->chargeNode];
}

// The predictor: states 1 and 2 extrapolated to the new time point.
void BSIM3v1predictVoltages(BSIM3v1eval& e)
{
    const CircuitRecord* circuit = e.circuit;
    const double xfact = circuit->stepSize / circuit->pastSteps[1];
    double* s0 = e.state0;
    const double* s1 = e.state1;
    const double* s2 = circuit->stateVectors[2] + e.v->head.header.stateBase;
    auto extrapolate = [&](int slot) { return (1.0 + xfact) * s1[slot] - xfact * s2[slot]; };
    s0[BSIM3V0_STATE_VBS] = s1[BSIM3V0_STATE_VBS];
    s0[BSIM3V0_STATE_VGS] = s1[BSIM3V0_STATE_VGS];
    s0[BSIM3V0_STATE_VDS] = s1[BSIM3V0_STATE_VDS];
    s0[BSIM3V0_STATE_VBD] = s0[BSIM3V0_STATE_VBS] - s0[BSIM3V0_STATE_VDS];
    e.vbs = extrapolate(BSIM3V0_STATE_VBS);
    e.vgs = extrapolate(BSIM3V0_STATE_VGS);
    e.vds = extrapolate(BSIM3V0_STATE_VDS);
    e.qdef = extrapolate(BSIM3V0_STATE_QCDUMP);
}

// Step 2: the voltages by the mode; true when the bypass test and the
// limiting follow (the predictor and the plain iteration).
bool BSIM3v1iterationVoltages(BSIM3v1eval& e)
{
    const int mode = e.circuit->mode;
    const BSIM3v0instance* v = e.v;
    if (mode & initSmallSignal) {
        BSIM3v1stateVoltages(e, e.state0);
        return false;
    }
    if (mode & initTransient) {
        BSIM3v1stateVoltages(e, e.state1);
        return false;
    }
    if ((mode & initJunction) && !v->off) {
        e.vds = e.t * v->icVDS;
        e.vgs = e.t * v->icVGS;
        e.vbs = e.t * v->icVBS;
        e.qdef = 0.0;
        if (e.vds == 0.0 && e.vgs == 0.0 && e.vbs == 0.0
            && ((mode & (modeTransient | modeSmallSignal | modeDcOp | modeDcSweep))
                || !(mode & useInitialConditions))) {
            // The size record's vth0, without the type sign.
            e.vbs = 0.0;
            e.vgs = e.s->vth0 + 0.1;
            e.vds = 0.1;
        }
        return false;
    }
    if ((mode & (initJunction | initFixed)) && v->off) {
        e.vbs = e.vgs = e.vds = e.qdef = 0.0;
        return false;
    }
    if (mode & initPredictor)
        BSIM3v1predictVoltages(e);
    else
        BSIM3v1solutionVoltages(e);
    return true;
}

// |delta| < reltol max(|new|, |old|) + vntol.
bool BSIM3v1voltageSettled(double delta, double now, double before, const CircuitRecord* circuit)
{
    return std::fabs(delta) < circuit->reltol * std::max(std::fabs(now), std::fabs(before)) + circuit->vntol;
}

// Steps 3 and 4: the predicted currents and the bypass test; a bypassed
// instance takes the voltages of state 0 and its last drain current.
bool BSIM3v1bypass(BSIM3v1eval& e)
{
    const CircuitRecord* circuit = e.circuit;
    if (!circuit->bypass || (circuit->mode & initPredictor))
        return false;
    const BSIM3v0instance* h = e.v;
    const double* s0 = e.state0;
    const double vbd = e.vbs - e.vds;
    const double vgd = e.vgs - e.vds;
    const double delvbs = e.vbs - s0[BSIM3V0_STATE_VBS];
    const double delvbd = vbd - s0[BSIM3V0_STATE_VBD];
    const double delvgs = e.vgs - s0[BSIM3V0_STATE_VGS];
    const double delvds = e.vds - s0[BSIM3V0_STATE_VDS];
    const double delvgd = vgd - (s0[BSIM3V0_STATE_VGS] - s0[BSIM3V0_STATE_VDS]);
    const double cdhat = h->mode >= 0 ? h->cd - h->gbd * delvbd + h->gmbs * delvbs + h->gm * delvgs + h->gds * delvds
                                      : h->cd - (h->gbd - h->gmbs) * delvbd - h->gm * delvgd + h->gds * delvds;
    const double cb = h->cbs + h->cbd;
    const double cbhat = cb + h->gbd * delvbd + h->gbs * delvbs;
    const double reltol = circuit->reltol;
    const bool settled = BSIM3v1voltageSettled(delvbs, e.vbs, s0[BSIM3V0_STATE_VBS], circuit)
        && BSIM3v1voltageSettled(delvbd, vbd, s0[BSIM3V0_STATE_VBD], circuit)
        && BSIM3v1voltageSettled(delvgs, e.vgs, s0[BSIM3V0_STATE_VGS], circuit)
        && BSIM3v1voltageSettled(delvds, e.vds, s0[BSIM3V0_STATE_VDS], circuit)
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

// Step 5: the limiting of the gate, drain and junction steps against state
// 0; the junction limiting clears Check when it leaves the voltage alone.
// Its thermal voltage is the fixed one at 300.15 K.
void BSIM3v1limit(BSIM3v1eval& e)
{
    const double* s0 = e.state0;
    const double von = e.v->von;
    double vgd = e.vgs - e.vds;
    const double vgdo = s0[BSIM3V0_STATE_VGS] - s0[BSIM3V0_STATE_VDS];
    if (s0[BSIM3V0_STATE_VDS] >= 0.0) {
        e.vgs = limitGateVoltage(e.vgs, s0[BSIM3V0_STATE_VGS], von);
        e.vds = e.vgs - vgd;
        e.vds = limitDrainSourceVoltage(e.vds, s0[BSIM3V0_STATE_VDS]);
    } else {
        vgd = limitGateVoltage(vgd, vgdo, von);
        e.vds = e.vgs - vgd;
        e.vds = -limitDrainSourceVoltage(-e.vds, -s0[BSIM3V0_STATE_VDS]);
        e.vgs = vgd + e.vds;
    }
    const double vcrit = e.model->vcrit;
    if (e.vds >= 0.0) {
        e.vbs = limitJunctionVoltage(e.vbs, s0[BSIM3V0_STATE_VBS], B3_VT0, vcrit, &e.check);
    } else {
        const double vbd = limitJunctionVoltage(e.vbs - e.vds, s0[BSIM3V0_STATE_VBD], B3_VT0, vcrit, &e.check);
        e.vbs = vbd + e.vds;
    }
}

// Steps 6 and 7: one junction's current and conductance; above 0.5 V the
// exponential continues as its tangent at 0.5 V.
void BSIM3v1junctionCurrent(
    const BSIM3v1eval& e, double v, double area, double perimeter, double* current, double* conductance)
{
    const BSIM3v1model* m = e.model;
    const double gmin = e.circuit->gmin;
    const double nvtm = m->nj * m->vtm;
    const double is = area <= 0.0 && perimeter <= 0.0
        ? 1.0e-14
        : area * m->jctTempSatCurDensity + perimeter * m->jctSidewallTempSatCurDensity;
    if (is <= 0.0) {
        *conductance = gmin;
        *current = gmin * v;
    } else if (v < 0.5) {
        const double ev = std::exp(v / nvtm);
        *conductance = is * ev / nvtm + gmin;
        *current = is * (ev - 1.0) + gmin * v;
    } else {
        const double ev = std::exp(0.5 / nvtm);
        const double t0 = is * ev / nvtm;
        *conductance = t0 + gmin;
        *current = is * (ev - 1.0) + t0 * (v - 0.5) + gmin * v;
    }
}

// Steps 5 (the voltages after limiting) to 24.
void BSIM3v1currents(BSIM3v1eval& e)
{
    BSIM3v0instance* v = e.v;
    e.vbd = e.vbs - e.vds;
    e.vgd = e.vgs - e.vds;
    e.vgb = e.vgs - e.vbs;
    BSIM3v1junctionCurrent(e, e.vbs, v->as, v->ps, &v->cbs, &v->gbs);
    BSIM3v1junctionCurrent(e, e.vbd, v->ad, v->pd, &v->cbd, &v->gbd);
    if (e.vds >= 0.0) {
        v->mode = 1;
        BSIM3v1drainCurrent(e, e.vgs, e.vds, e.vbs);
    } else {
        v->mode = -1;
        BSIM3v1drainCurrent(e, e.vgd, -e.vds, e.vbd);
    }
}

} // namespace

ErrorCode BSIM3v1instanceLoad(BSIM3v1instance* here, CircuitRecord* circuit)
{
    BSIM3v1eval e;
    e.here = here;
    e.v = &here->v0;
    e.model = reinterpret_cast<const BSIM3v1model*>(here->v0.head.header.model);
    e.s = here->sizeParams;
    e.circuit = circuit;
    e.state0 = circuit->stateVectors[0] + here->v0.head.header.stateBase;
    e.state1 = circuit->stateVectors[1] + here->v0.head.header.stateBase;
    e.t = e.model->type;
    e.chargeNeeded = BSIM3v1chargesNeeded(circuit->mode);
    e.bypassed = false;
    e.skipped = false;
    e.check = 1;
    e.qgate = e.qbulk = e.qdrn = 0.0;
    const bool limits = BSIM3v1iterationVoltages(e);
    if (limits && BSIM3v1bypass(e)) {
        const int mode = circuit->mode;
        e.skipped = true;
        e.bypassed
            = (mode & (modeTransient | modeSmallSignal)) || ((mode & modeTransientOp) && (mode & useInitialConditions));
        // A bypassed instance outside the charge modes stamps without charges.
        e.chargeNeeded = e.bypassed;
        e.Vds = e.Vbs = 0.0;
        return BSIM3v1chargesAndStamp(e);
    }
    if (limits)
        BSIM3v1limit(e);
    BSIM3v1currents(e);
    BSIM3v1intrinsicCharges(e);
    return BSIM3v1chargesAndStamp(e);
}
