// The recipe of one BSIM4v6 evaluation, and its first stage: the voltages
// of the iteration, the bypass test, the limiting of the voltage steps and
// the choice between forward and reverse operation.
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"

#include "circuit/limiting.h"
#include "devices/bsim4/common/b4_predict.h"
#include "devices/common/dev_parallel.h"

#include <algorithm>
#include <cmath>

namespace {

// Step 1: whether the charges are needed in this iteration.
bool BSIM4v6chargesNeeded(int mode)
{
    return (mode & (modeTransient | modeSmallSignal | initSmallSignal))
        || ((mode & modeTransientOp) && (mode & useInitialConditions));
}

// The ten voltages of a state vector (small-signal point, transient start).
void BSIM4v6stateVoltages(BSIM4v6eval& e, const double* s)
{
    e.vds = s[B4_STATE_VDS];
    e.vgs = s[B4_STATE_VGS];
    e.vbs = s[B4_STATE_VBS];
    e.vges = s[B4_STATE_VGES];
    e.vgms = s[B4_STATE_VGMS];
    e.vdbs = s[B4_STATE_VDBS];
    e.vsbs = s[B4_STATE_VSBS];
    e.vses = s[B4_STATE_VSES];
    e.vdes = s[B4_STATE_VDES];
    e.qdef = s[B4_STATE_QDEF];
}

// The junction start from the initial conditions, or the default start
// point when they are all zero.
void BSIM4v6junctionStart(BSIM4v6eval& e, int mode)
{
    const BSIM4v6instance* h = e.here;
    e.vds = e.type * h->icVDS;
    e.vgs = e.vges = e.vgms = e.type * h->icVGS;
    e.vbs = e.vdbs = e.vsbs = e.type * h->icVBS;
    if (e.vds > 0.0) {
        e.vdes = e.vds + 0.01;
        e.vses = -0.01;
    } else if (e.vds < 0.0) {
        e.vdes = e.vds - 0.01;
        e.vses = 0.01;
    } else {
        e.vdes = e.vses = 0.0;
    }
    e.qdef = 0.0;
    if (e.vds == 0.0 && e.vgs == 0.0 && e.vbs == 0.0
        && ((mode & (modeTransient | modeSmallSignal | modeDcOp | modeDcSweep)) || !(mode & useInitialConditions))) {
        e.vds = 0.1;
        e.vdes = 0.11;
        e.vses = -0.01;
        e.vgs = e.vges = e.vgms = e.type * h->vth0 + 0.1;
        e.vbs = e.vdbs = e.vsbs = 0.0;
    }
}

// The predictor: each voltage copied from the previous point into the
// current one and extrapolated from the two points before.
void BSIM4v6predictVoltages(BSIM4v6eval& e)
{
    const CircuitRecord* c = e.circuit;
    const double x = c->stepSize / c->pastSteps[1];
    double* s0 = e.state0;
    const double* s1 = e.state1;
    const double* s2 = c->stateVectors[2] + e.here->header.stateBase;
    auto next = [&](int slot) {
        s0[slot] = s1[slot];
        return (1.0 + x) * s1[slot] - x * s2[slot];
    };
    e.vds = next(B4_STATE_VDS);
    e.vgs = next(B4_STATE_VGS);
    e.vges = next(B4_STATE_VGES);
    e.vgms = next(B4_STATE_VGMS);
    e.vbs = next(B4_STATE_VBS);
    s0[B4_STATE_VBD] = s0[B4_STATE_VBS] - s0[B4_STATE_VDS];
    e.vdbs = next(B4_STATE_VDBS);
    s0[B4_STATE_VDBD] = s0[B4_STATE_VDBS] - s0[B4_STATE_VDS];
    e.vsbs = next(B4_STATE_VSBS);
    e.vses = next(B4_STATE_VSES);
    e.vdes = next(B4_STATE_VDES);
    e.qdef = next(B4_STATE_QDEF);
}

// The solution voltages, type-signed.
void BSIM4v6solutionVoltages(BSIM4v6eval& e)
{
    const BSIM4v6instance* h = e.here;
    const double* x = e.circuit->rhsOld;
    const B4voltages v = B4voltagesAt(h, x, e.type);
    e.vds = v.vds;
    e.vgs = v.vgs;
    e.vbs = v.vbs;
    e.vdbs = v.vdbs;
    e.vsbs = v.vsbs;
    e.vses = v.vses;
    e.vdes = v.vdes;
    const double vsp = x[h->sNodePrime];
    e.vges = e.type * (x[h->header.terminalNodes[1]] - vsp);
    e.vgms = e.type * (x[h->gNodeMid] - vsp);
    e.qdef = e.type * x[h->qNode];
}

// Step 2: the voltages by the mode; true when the bypass test and the
// limiting follow (the predictor and the plain iteration).
bool BSIM4v6iterationVoltages(BSIM4v6eval& e)
{
    const int mode = e.circuit->mode;
    if (mode & initSmallSignal) {
        BSIM4v6stateVoltages(e, e.state0);
        return false;
    }
    if (mode & initTransient) {
        BSIM4v6stateVoltages(e, e.state1);
        return false;
    }
    if ((mode & initJunction) && !e.here->off) {
        BSIM4v6junctionStart(e, mode);
        return false;
    }
    if ((mode & (initJunction | initFixed)) && e.here->off) {
        e.vds = e.vgs = e.vbs = e.vges = e.vgms = e.vdbs = e.vsbs = e.vses = e.vdes = e.qdef = 0.0;
        return false;
    }
    if (mode & initPredictor)
        BSIM4v6predictVoltages(e);
    else
        BSIM4v6solutionVoltages(e);
    return true;
}

// |delta| < reltol max(|new|, |old|) + vntol (a NaN fails).
bool BSIM4v6voltageSettled(double now, double before, const CircuitRecord* c)
{
    return std::fabs(now - before) < c->reltol * std::max(std::fabs(now), std::fabs(before)) + c->vntol;
}

bool BSIM4v6currentSettled(double hat, double tot, const CircuitRecord* c)
{
    return std::fabs(hat - tot) < c->reltol * std::max(std::fabs(hat), std::fabs(tot)) + c->abstol;
}

// Step 4: the bypass test, in its order (the first failure ends it).
bool BSIM4v6bypassHolds(const BSIM4v6eval& e)
{
    const CircuitRecord* c = e.circuit;
    const BSIM4v6instance* h = e.here;
    const double* s0 = e.state0;
    const int rdsmod = e.model->rdsmod;
    if (!BSIM4v6voltageSettled(e.vds, s0[B4_STATE_VDS], c) || !BSIM4v6voltageSettled(e.vgs, s0[B4_STATE_VGS], c)
        || !BSIM4v6voltageSettled(e.vbs, s0[B4_STATE_VBS], c)
        || !BSIM4v6voltageSettled(e.vbs - e.vds, s0[B4_STATE_VBD], c))
        return false;
    if ((h->rgatemod == 2 || h->rgatemod == 3) && !BSIM4v6voltageSettled(e.vges, s0[B4_STATE_VGES], c))
        return false;
    if (h->rgatemod == 3 && !BSIM4v6voltageSettled(e.vgms, s0[B4_STATE_VGMS], c))
        return false;
    if (h->rbodymod
        && (!BSIM4v6voltageSettled(e.vdbs, s0[B4_STATE_VDBS], c)
            || !BSIM4v6voltageSettled(e.vdbs - e.vds, s0[B4_STATE_VDBD], c)
            || !BSIM4v6voltageSettled(e.vsbs, s0[B4_STATE_VSBS], c)))
        return false;
    if (rdsmod
        && (!BSIM4v6voltageSettled(e.vses, s0[B4_STATE_VSES], c)
            || !BSIM4v6voltageSettled(e.vdes, s0[B4_STATE_VDES], c)))
        return false;
    const B4voltages v { e.vds, e.vgs, e.vbs, e.vdbs, e.vsbs, e.vses, e.vdes };
    const B4prediction p = B4predict(h, B4deltasAt(h, s0, v));
    if (!BSIM4v6currentSettled(p.cdhat, p.Idtot, c) || !BSIM4v6currentSettled(p.cbhat, p.Ibtot, c))
        return false;
    if (e.model->igcmod
        && (!BSIM4v6currentSettled(p.cgshat, p.Igstot, c) || !BSIM4v6currentSettled(p.cgdhat, p.Igdtot, c)))
        return false;
    if (e.model->igbmod && !BSIM4v6currentSettled(p.cgbhat, p.Igbtot, c))
        return false;
    if (rdsmod
        && (!BSIM4v6currentSettled(p.cseshat, p.Isestot, c) || !BSIM4v6currentSettled(p.cdedhat, p.Idedtot, c)))
        return false;
    return true;
}

// A bypassed instance takes the stored voltages and its last currents.
void BSIM4v6bypassVoltages(BSIM4v6eval& e)
{
    const double* s0 = e.state0;
    e.vds = s0[B4_STATE_VDS];
    e.vgs = s0[B4_STATE_VGS];
    e.vbs = s0[B4_STATE_VBS];
    e.vges = s0[B4_STATE_VGES];
    e.vgms = s0[B4_STATE_VGMS];
    e.vbd = s0[B4_STATE_VBD];
    e.vdbd = s0[B4_STATE_VDBD];
    e.vgd = e.vgs - e.vds;
    e.vgb = e.vgs - e.vbs;
    e.vgmb = e.vgms - e.vbs;
    e.vgmd = e.vgms - e.vds;
    e.vged = e.vges - e.vds;
    e.vbsJct = e.here->rbodymod ? s0[B4_STATE_VSBS] : e.vbs;
    e.vbdJct = e.here->rbodymod ? e.vdbd : e.vbd;
    e.cdrain = DevDual(e.here->id);
}

// Step 5: the limiting of the gate, drain-source and junction steps
// against the stored point; the threshold is the last evaluation's vth.
void BSIM4v6limit(BSIM4v6eval& e)
{
    const double* s0 = e.state0;
    const BSIM4v6instance* h = e.here;
    const double vth = h->vth;
    const bool rdsmod = e.model->rdsmod != 0;
    const double vdsFree = e.vds; // the unlimited vds of the gate-drain differences
    double vgd = e.vgs - e.vds;
    if (s0[B4_STATE_VDS] >= 0.0) {
        e.vgs = limitGateVoltage(e.vgs, s0[B4_STATE_VGS], vth);
        e.vds = limitDrainSourceVoltage(e.vgs - vgd, s0[B4_STATE_VDS]);
        if (h->rgatemod == 3) {
            e.vges = limitGateVoltage(e.vges, s0[B4_STATE_VGES], vth);
            e.vgms = limitGateVoltage(e.vgms, s0[B4_STATE_VGMS], vth);
        } else if (h->rgatemod == 1 || h->rgatemod == 2) {
            e.vges = limitGateVoltage(e.vges, s0[B4_STATE_VGES], vth);
        }
        if (rdsmod) {
            e.vdes = limitDrainSourceVoltage(e.vdes, s0[B4_STATE_VDES]);
            e.vses = -limitDrainSourceVoltage(-e.vses, -s0[B4_STATE_VSES]);
        }
    } else {
        const double vgdo = s0[B4_STATE_VGS] - s0[B4_STATE_VDS];
        vgd = limitGateVoltage(vgd, vgdo, vth);
        e.vds = -limitDrainSourceVoltage(-(e.vgs - vgd), -s0[B4_STATE_VDS]);
        e.vgs = vgd + e.vds;
        if (h->rgatemod == 3 || h->rgatemod == 1 || h->rgatemod == 2) {
            const double vged = limitGateVoltage(e.vges - vdsFree, s0[B4_STATE_VGES] - s0[B4_STATE_VDS], vth);
            e.vges = vged + e.vds;
        }
        if (h->rgatemod == 3) {
            const double vgmd = limitGateVoltage(e.vgms - vdsFree, s0[B4_STATE_VGMS] - s0[B4_STATE_VDS], vth);
            e.vgms = vgmd + e.vds;
        }
        if (rdsmod) {
            e.vdes = -limitDrainSourceVoltage(-e.vdes, -s0[B4_STATE_VDES]);
            e.vses = limitDrainSourceVoltage(e.vses, s0[B4_STATE_VSES]);
        }
    }
    const double vcrit = e.model->vcrit;
    int flag1 = 1;
    int flag2 = 1;
    if (e.vds >= 0.0) {
        e.vbs = limitJunctionVoltage(e.vbs, s0[B4_STATE_VBS], B4V6_REF_VT, vcrit, &e.limited);
        if (h->rbodymod) {
            e.vdbs = limitJunctionVoltage(e.vdbs, s0[B4_STATE_VDBS], B4V6_REF_VT, vcrit, &flag1);
            e.vsbs = limitJunctionVoltage(e.vsbs, s0[B4_STATE_VSBS], B4V6_REF_VT, vcrit, &flag2);
            e.limited = (flag1 || flag2) ? 1 : 0;
        }
    } else {
        // vbd and vdbd as formed before the limiting; vsbs - vds with the
        // limited vds.
        const double vbd = limitJunctionVoltage(e.vbs - vdsFree, s0[B4_STATE_VBD], B4V6_REF_VT, vcrit, &e.limited);
        e.vbs = vbd + e.vds;
        if (h->rbodymod) {
            const double vdbd
                = limitJunctionVoltage(e.vdbs - vdsFree, s0[B4_STATE_VDBD], B4V6_REF_VT, vcrit, &flag1);
            e.vdbs = vdbd + e.vds;
            const double vsbd = limitJunctionVoltage(
                e.vsbs - e.vds, s0[B4_STATE_VSBS] - s0[B4_STATE_VDS], B4V6_REF_VT, vcrit, &flag2);
            e.vsbs = vsbd + e.vds;
            e.limited = (flag1 || flag2) ? 1 : 0;
        }
    }
}

// Steps 6 and 7: the derived voltages and the mode frame.
void BSIM4v6modeFrame(BSIM4v6eval& e)
{
    e.vbd = e.vbs - e.vds;
    e.vgd = e.vgs - e.vds;
    e.vgb = e.vgs - e.vbs;
    e.vged = e.vges - e.vds;
    e.vgmd = e.vgms - e.vds;
    e.vgmb = e.vgms - e.vbs;
    e.vdbd = e.vdbs - e.vds;
    e.vbsJct = e.here->rbodymod ? e.vsbs : e.vbs;
    e.vbdJct = e.here->rbodymod ? e.vdbd : e.vbd;
    if (e.vds >= 0.0) {
        e.here->modeSign = 1;
        e.Vds = e.vds;
        e.Vgs = e.vgs;
        e.Vbs = e.vbs;
    } else {
        e.here->modeSign = -1;
        e.Vds = -e.vds;
        e.Vgs = e.vgd;
        e.Vbs = e.vbd;
    }
}

// The voltage slots of the current point (every evaluation not bypassed).
void BSIM4v6saveVoltages(BSIM4v6eval& e)
{
    double* s0 = e.state0;
    s0[B4_STATE_VDS] = e.vds;
    s0[B4_STATE_VGS] = e.vgs;
    s0[B4_STATE_VBS] = e.vbs;
    s0[B4_STATE_VBD] = e.vbd;
    s0[B4_STATE_VGES] = e.vges;
    s0[B4_STATE_VGMS] = e.vgms;
    s0[B4_STATE_VDBS] = e.vdbs;
    s0[B4_STATE_VDBD] = e.vdbd;
    s0[B4_STATE_VSBS] = e.vsbs;
    s0[B4_STATE_VSES] = e.vses;
    s0[B4_STATE_VDES] = e.vdes;
    s0[B4_STATE_QDEF] = e.qdef;
}

// The bypass path: the stored charges in a charge mode, else none.
ErrorCode BSIM4v6bypassed(BSIM4v6eval& e)
{
    const int mode = e.circuit->mode;
    BSIM4v6bypassVoltages(e);
    const bool chargeModes
        = (mode & (modeTransient | modeSmallSignal)) || ((mode & modeTransientOp) && (mode & useInitialConditions));
    if (chargeModes) {
        e.bypassed = true;
        e.qgate = e.here->qg;
        e.qbulk = e.here->qb;
        e.qdrn = e.here->qd;
    }
    return BSIM4v6chargesAndStamps(e, chargeModes);
}

} // namespace

ErrorCode BSIM4v6evaluateInstance(BSIM4v6instance* here, CircuitRecord* circuit)
{
    BSIM4v6eval e;
    e.here = here;
    e.model = reinterpret_cast<const BSIM4v6model*>(here->header.model);
    e.s = here->sizeParams;
    e.circuit = circuit;
    e.state0 = circuit->stateVectors[0] + here->header.stateBase;
    e.state1 = circuit->stateVectors[1] + here->header.stateBase;
    e.type = e.model->polarity;
    e.chargeNeeded = BSIM4v6chargesNeeded(circuit->mode);
    e.bypassed = false;
    e.limited = 1;
    e.qgate = e.qbulk = e.qdrn = 0.0;
    const bool iterates = BSIM4v6iterationVoltages(e);
    if (iterates && !(circuit->mode & initPredictor) && circuit->bypass && BSIM4v6bypassHolds(e))
        return BSIM4v6bypassed(e);
    if (iterates)
        BSIM4v6limit(e);
    BSIM4v6modeFrame(e);
    BSIM4v6junctionCurrents(e);
    BSIM4v6channelCurrent(e);
    BSIM4v6leakageCurrents(e);
    BSIM4v6inversionCharge(e);
    BSIM4v6intrinsicCharges(e);
    if (ErrorCode code = BSIM4v6nqsCharge(e))
        return code;
    if (e.chargeNeeded)
        BSIM4v6junctionCharges(e);
    if ((!here->off || !(circuit->mode & initFixed)) && e.limited == 1)
        DEVcountNonConverged(circuit);
    BSIM4v6saveVoltages(e);
    return BSIM4v6chargesAndStamps(e, e.chargeNeeded);
}
