// The recipe of one BSIM3 evaluation, and its first phases: the voltages of
// the iteration, the bypass test, the limiting of the voltage steps and the
// junction currents.
#include "devices/bsim3/bsim3/bsim3_eval.h"

#include "devices/bsim3/common/b3_eval.h"
#include "devices/common/dev_parallel.h"

#include <algorithm>
#include <cmath>

// The shared limiting reads the voltage states at the family's offsets.
static_assert(BSIM3_STATE_VBD == B3_STATE_VBD && BSIM3_STATE_VBS == B3_STATE_VBS && BSIM3_STATE_VGS == B3_STATE_VGS
    && BSIM3_STATE_VDS == B3_STATE_VDS);

namespace {

// Step 1: whether the charges are needed in this iteration.
bool BSIM3chargesNeeded(int mode)
{
    return (mode & (modeTransient | modeSmallSignal | initSmallSignal))
        || ((mode & modeTransientOp) && (mode & useInitialConditions));
}

// The type-signed voltages at the previous solution.
void BSIM3solutionVoltages(BSIM3eval& e)
{
    const BSIM3instance* here = e.here;
    const double* x = e.circuit->rhsOld;
    const int* t = here->head.header.terminalNodes;
    const double vsp = x[here->head.sourcePrimeNode];
    e.vbs = e.t * (x[t[MOS_BULK_TERMINAL]] - vsp);
    e.vgs = e.t * (x[t[MOS_GATE_TERMINAL]] - vsp);
    e.vds = e.t * (x[here->head.drainPrimeNode] - vsp);
    e.qdef = e.t * x[here->chargeNode];
}

void BSIM3stateVoltages(BSIM3eval& e, const double* state)
{
    e.vbs = state[BSIM3_STATE_VBS];
    e.vgs = state[BSIM3_STATE_VGS];
    e.vds = state[BSIM3_STATE_VDS];
    e.qdef = state[BSIM3_STATE_QDEF];
}

// The predictor: states 1 and 2 extrapolated to the new time point.
void BSIM3predictVoltages(BSIM3eval& e)
{
    const CircuitRecord* circuit = e.circuit;
    const double xfact = circuit->stepSize / circuit->pastSteps[1];
    double* s0 = e.state0;
    const double* s1 = e.state1;
    const double* s2 = circuit->stateVectors[2] + e.here->head.header.stateBase;
    auto extrapolate = [&](int slot) { return (1.0 + xfact) * s1[slot] - xfact * s2[slot]; };
    s0[BSIM3_STATE_VBS] = s1[BSIM3_STATE_VBS];
    s0[BSIM3_STATE_VGS] = s1[BSIM3_STATE_VGS];
    s0[BSIM3_STATE_VDS] = s1[BSIM3_STATE_VDS];
    e.vbs = extrapolate(BSIM3_STATE_VBS);
    e.vgs = extrapolate(BSIM3_STATE_VGS);
    e.vds = extrapolate(BSIM3_STATE_VDS);
    s0[BSIM3_STATE_VBD] = s0[BSIM3_STATE_VBS] - s0[BSIM3_STATE_VDS];
    s0[BSIM3_STATE_QDEF] = s1[BSIM3_STATE_QDEF];
    e.qdef = extrapolate(BSIM3_STATE_QDEF);
}

// Step 2: the voltages by the mode; true when the bypass test and the
// limiting follow (the predictor and the plain iteration).
bool BSIM3iterationVoltages(BSIM3eval& e)
{
    const int mode = e.circuit->mode;
    const BSIM3instance* here = e.here;
    if (mode & initSmallSignal) {
        BSIM3stateVoltages(e, e.state0);
        return false;
    }
    if (mode & initTransient) {
        BSIM3stateVoltages(e, e.state1);
        return false;
    }
    if ((mode & initJunction) && !here->off) {
        e.vds = e.t * here->icVDS;
        e.vgs = e.t * here->icVGS;
        e.vbs = e.t * here->icVBS;
        e.qdef = 0.0;
        if (e.vds == 0.0 && e.vgs == 0.0 && e.vbs == 0.0
            && ((mode & (modeTransient | modeSmallSignal | modeDcOp | modeDcSweep)) || !(mode & useInitialConditions))) {
            e.vbs = 0.0;
            e.vgs = e.t * e.s->vth0 + 0.1;
            e.vds = 0.1;
        }
        return false;
    }
    if ((mode & (initJunction | initFixed)) && here->off) {
        e.vbs = e.vgs = e.vds = e.qdef = 0.0;
        return false;
    }
    if (mode & initPredictor)
        BSIM3predictVoltages(e);
    else
        BSIM3solutionVoltages(e);
    return true;
}

// Step 3: the bypass test; a bypassed instance takes the voltages of state
// 0 and its last drain current.
bool BSIM3bypass(BSIM3eval& e)
{
    const CircuitRecord* circuit = e.circuit;
    if (!circuit->bypass || (circuit->mode & initPredictor))
        return false;
    const double* s0 = e.state0;
    const BSIM3prediction p = BSIM3predict(e.here, e.state0, e.vbs, e.vgs, e.vds);
    const double vbd = e.vbs - e.vds;
    const bool settled = B3voltageSettled(p.delvbs, e.vbs, s0[BSIM3_STATE_VBS], circuit)
        && B3voltageSettled(p.delvbd, vbd, s0[BSIM3_STATE_VBD], circuit)
        && B3voltageSettled(p.delvgs, e.vgs, s0[BSIM3_STATE_VGS], circuit)
        && B3voltageSettled(p.delvds, e.vds, s0[BSIM3_STATE_VDS], circuit)
        && std::fabs(p.cdhat - p.cdd) < circuit->reltol * std::max(std::fabs(p.cdhat), std::fabs(p.cdd)) + circuit->abstol
        && std::fabs(p.cbhat - p.ibtot)
            < circuit->reltol * (std::max(std::fabs(p.cbhat), std::fabs(p.ibtot)) + circuit->abstol);
    if (!settled)
        return false;
    e.vbs = s0[BSIM3_STATE_VBS];
    e.vbd = s0[BSIM3_STATE_VBD];
    e.vgs = s0[BSIM3_STATE_VGS];
    e.vds = s0[BSIM3_STATE_VDS];
    e.qdef = s0[BSIM3_STATE_QDEF];
    e.vgd = e.vgs - e.vds;
    e.vgb = e.vgs - e.vbs;
    e.cdrain = e.here->cd;
    return true;
}

// One junction's current and conductance: the diode law, linear above vjm
// when ijth is given.
void BSIM3junctionCurrent(const BSIM3eval& e, double v, double area, double perimeter, double vjm, double isEvjm,
    double* current, double* conductance)
{
    const BSIM3model* m = e.model;
    const double gmin = e.circuit->gmin;
    const double nvtm = m->vtm * m->nj;
    const double is = area <= 0.0 && perimeter <= 0.0
        ? 1.0e-14
        : area * m->jctTempSatCurDensity + perimeter * m->jctSidewallTempSatCurDensity;
    if (is <= 0.0) {
        *conductance = gmin;
        *current = gmin * v;
    } else if (m->ijth == 0.0 || v < vjm) {
        const double ev = std::exp(v / nvtm);
        *conductance = is * ev / nvtm + gmin;
        *current = is * (ev - 1.0) + gmin * v;
    } else {
        const double t0 = isEvjm / nvtm;
        *conductance = t0 + gmin;
        *current = isEvjm - is + t0 * (v - vjm) + gmin * v;
    }
}

// Phase 4 after the limiting: the junctions, the orientation, the DC model.
void BSIM3currents(BSIM3eval& e)
{
    BSIM3instance* here = e.here;
    e.vbd = e.vbs - e.vds;
    e.vgd = e.vgs - e.vds;
    e.vgb = e.vgs - e.vbs;
    BSIM3junctionCurrent(e, e.vbs, here->as, here->ps, here->vjsm, here->IsEvjsm, &here->cbs, &here->gbs);
    BSIM3junctionCurrent(e, e.vbd, here->ad, here->pd, here->vjdm, here->IsEvjdm, &here->cbd, &here->gbd);
    if (e.vds >= 0.0) {
        here->mode = 1;
        BSIM3drainCurrent(e, e.vgs, e.vds, e.vbs);
    } else {
        here->mode = -1;
        BSIM3drainCurrent(e, e.vgd, -e.vds, e.vbd);
    }
}

// Steps 6 and 7: the count of a limited instance and the voltage states.
void BSIM3checkAndStates(BSIM3eval& e)
{
    if ((!e.here->off || !(e.circuit->mode & initFixed)) && e.check == 1)
        DEVcountNonConverged(e.circuit);
    double* s0 = e.state0;
    s0[BSIM3_STATE_VBS] = e.vbs;
    s0[BSIM3_STATE_VBD] = e.vbd;
    s0[BSIM3_STATE_VGS] = e.vgs;
    s0[BSIM3_STATE_VDS] = e.vds;
    s0[BSIM3_STATE_QDEF] = e.qdef;
}

// The charge phase when the mode asks for charges (a bypassed instance
// with its stored intrinsic charges), else the zero-charge assembly.
ErrorCode BSIM3charges(BSIM3eval& e, bool withCharges)
{
    if (withCharges)
        return BSIM3chargePhase(e);
    BSIM3zeroCharges(e);
    return ERR_OK;
}

} // namespace

BSIM3prediction BSIM3predict(const BSIM3instance* h, const double* s0, double vbs, double vgs, double vds)
{
    BSIM3prediction p;
    const double vbd = vbs - vds;
    const double vgd = vgs - vds;
    const double vgdo = s0[BSIM3_STATE_VGS] - s0[BSIM3_STATE_VDS];
    p.delvbs = vbs - s0[BSIM3_STATE_VBS];
    p.delvbd = vbd - s0[BSIM3_STATE_VBD];
    p.delvgs = vgs - s0[BSIM3_STATE_VGS];
    p.delvds = vds - s0[BSIM3_STATE_VDS];
    p.delvgd = vgd - vgdo;
    p.ibtot = h->cbs + h->cbd - h->csub;
    if (h->mode >= 0) {
        p.cdd = h->cd - h->cbd + h->csub;
        p.cdhat = p.cdd - h->gbd * p.delvbd + (h->gmbs + h->gbbs) * p.delvbs + (h->gm + h->gbgs) * p.delvgs
            + (h->gds + h->gbds) * p.delvds;
        p.cbhat = p.ibtot + h->gbd * p.delvbd + (h->gbs - h->gbbs) * p.delvbs - h->gbgs * p.delvgs - h->gbds * p.delvds;
    } else {
        p.cdd = h->cd - h->cbd;
        p.cdhat = p.cdd + (h->gmbs - h->gbd) * p.delvbd + h->gm * p.delvgd - h->gds * p.delvds;
        p.cbhat = p.ibtot + h->gbs * p.delvbs + (h->gbd - h->gbbs) * p.delvbd - h->gbgs * p.delvgd + h->gbds * p.delvds;
    }
    return p;
}

ErrorCode BSIM3instanceLoad(BSIM3instance* here, CircuitRecord* circuit)
{
    BSIM3eval e;
    e.here = here;
    e.model = reinterpret_cast<const BSIM3model*>(here->head.header.model);
    e.s = here->sizeParams;
    e.circuit = circuit;
    e.state0 = circuit->stateVectors[0] + here->head.header.stateBase;
    e.state1 = circuit->stateVectors[1] + here->head.header.stateBase;
    e.t = e.model->type;
    const int mode = circuit->mode;
    e.chargeNeeded = BSIM3chargesNeeded(mode);
    e.bypassed = false;
    e.check = 1;
    const bool limits = BSIM3iterationVoltages(e);
    if (limits && BSIM3bypass(e)) {
        e.bypassed = true;
        const bool chargeModes = (mode & (modeTransient | modeSmallSignal))
            || ((mode & modeTransientOp) && (mode & useInitialConditions));
        e.qgate = here->qgate;
        e.qbulk = here->qbulk;
        e.qdrn = here->qdrn;
        return BSIM3charges(e, chargeModes);
    }
    if (limits)
        B3limitVoltages(e.state0, here->von, e.model->vcrit, BSIM3_VT0, &e.vgs, &e.vds, &e.vbs, &e.check);
    BSIM3currents(e);
    BSIM3intrinsicCharges(e);
    here->qgate = e.qgate;
    here->qbulk = e.qbulk;
    here->qdrn = e.qdrn;
    here->cd = e.cdrain;
    if (e.chargeNeeded)
        BSIM3junctionCharges(e);
    BSIM3checkAndStates(e);
    return BSIM3charges(e, e.chargeNeeded);
}
