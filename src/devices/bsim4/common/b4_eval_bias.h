// The recipe of one BSIM4 evaluation, and its first stage: the voltages
// of the iteration, the bypass test, the limiting of the voltage steps and
// the choice between forward and reverse operation.
#pragma once

#include "devices/bsim4/common/b4_eval.h"

#include "circuit/limiting.h"
#include "devices/bsim4/common/b4_predict.h"
#include "devices/common/dev_count.h"

#include <algorithm>
#include <cmath>

// Step 1: whether the charges are needed in this iteration.
inline bool B4chargesNeeded(int mode)
{
    return (mode & (modeTransient | modeSmallSignal | initSmallSignal))
        || ((mode & modeTransientOp) && (mode & useInitialConditions));
}

// The ten voltages of a state vector (small-signal point, transient start).
template <class K>
void B4stateVoltages(B4eval<K>& e, const double* s)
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
template <class K>
void B4junctionStart(B4eval<K>& e, int mode)
{
    const auto* h = e.here;
    e.vds = e.type * h->icVDS;
    e.vgs = e.vges = e.vgms = e.type * h->icVGS;
    e.vbs = e.vdbs = e.vsbs = e.type * h->icVBS;
    // The outer nodes start 10 mV beyond the inner ones, in the direction of vds: vds = 1 gives
    // vdes = 1.01 and vses = -0.01. With vds = 0 there is no such drop.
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
    // All-zero conditions stay at zero only when useInitialConditions is set and none of the four
    // listed modes is; otherwise the device starts 0.1 V above vth0 with a small vds.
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
template <class K>
void B4predictVoltages(B4eval<K>& e)
{
    const CircuitRecord* c = e.circuit;
    // Linear extrapolation over unequal steps: with stepSize 2 and pastSteps[1] 1, x = 2, and
    // values 2 then 3 predict 3 * 3 - 2 * 2 = 5. pastSteps[1] must not be zero.
    const double x = c->stepSize / c->pastSteps[1];
    double* s0 = e.state0;
    const double* s1 = e.state1;
    const double* s2 = c->stateVectors[2] + e.here->header.stateBase;
    // Besides returning the prediction, each call overwrites the current slot with the previous
    // point, which is what B4limit then compares against.
    auto next = [&](int slot) {
        s0[slot] = s1[slot];
        return (1.0 + x) * s1[slot] - x * s2[slot];
    };
    e.vds = next(B4_STATE_VDS);
    e.vgs = next(B4_STATE_VGS);
    e.vges = next(B4_STATE_VGES);
    e.vgms = next(B4_STATE_VGMS);
    e.vbs = next(B4_STATE_VBS);
    // Formed from the slots just copied, so the vds and vbs calls must come first; vdbd below
    // likewise needs its vdbs slot.
    s0[B4_STATE_VBD] = s0[B4_STATE_VBS] - s0[B4_STATE_VDS];
    e.vdbs = next(B4_STATE_VDBS);
    s0[B4_STATE_VDBD] = s0[B4_STATE_VDBS] - s0[B4_STATE_VDS];
    e.vsbs = next(B4_STATE_VSBS);
    e.vses = next(B4_STATE_VSES);
    e.vdes = next(B4_STATE_VDES);
    e.qdef = next(B4_STATE_QDEF);
}

// The solution voltages, type-signed.
template <class K>
void B4solutionVoltages(B4eval<K>& e)
{
    const auto* h = e.here;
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
template <class K>
bool B4iterationVoltages(B4eval<K>& e)
{
    // The first matching mode wins. The start modes return false, so their voltages are used as
    // they stand, without bypass or limiting; an instance marked off is held at zero in
    // initJunction and initFixed.
    const int mode = e.circuit->mode;
    if (mode & initSmallSignal) {
        B4stateVoltages(e, e.state0);
        return false;
    }
    if (mode & initTransient) {
        B4stateVoltages(e, e.state1);
        return false;
    }
    if ((mode & initJunction) && !e.here->off) {
        B4junctionStart(e, mode);
        return false;
    }
    if ((mode & (initJunction | initFixed)) && e.here->off) {
        e.vds = e.vgs = e.vbs = e.vges = e.vgms = e.vdbs = e.vsbs = e.vses = e.vdes = e.qdef = 0.0;
        return false;
    }
    if (mode & initPredictor)
        B4predictVoltages(e);
    else
        B4solutionVoltages(e);
    return true;
}

// |delta| < reltol max(|new|, |old|) + vntol (a NaN fails).
inline bool B4voltageSettled(double now, double before, const CircuitRecord* c)
{
    // With reltol 1e-3 and vntol 1e-6, 1.0 against 1.0005 passes, since 0.0005 < 0.001001; near 0
    // V only vntol is left as the allowance.
    return std::fabs(now - before) < c->reltol * std::max(std::fabs(now), std::fabs(before)) + c->vntol;
}

inline bool B4currentSettled(double hat, double tot, const CircuitRecord* c)
{
    return std::fabs(hat - tot) < c->reltol * std::max(std::fabs(hat), std::fabs(tot)) + c->abstol;
}

// Step 4: the bypass test, in its order (the first failure ends it).
template <class K>
bool B4bypassHolds(const B4eval<K>& e)
{
    const CircuitRecord* c = e.circuit;
    const auto* h = e.here;
    const double* s0 = e.state0;
    const int rdsmod = e.model->rdsmod;
    // vbd is tested besides vbs and vds because their changes can add up. If both stood at 5 V and
    // moved 4 mV in opposite directions, each passes at reltol 1e-3, but vbd goes from 0 to 8 mV
    // and fails.
    if (!B4voltageSettled(e.vds, s0[B4_STATE_VDS], c) || !B4voltageSettled(e.vgs, s0[B4_STATE_VGS], c)
        || !B4voltageSettled(e.vbs, s0[B4_STATE_VBS], c)
        || !B4voltageSettled(e.vbs - e.vds, s0[B4_STATE_VBD], c))
        return false;
    if ((h->rgatemod == 2 || h->rgatemod == 3) && !B4voltageSettled(e.vges, s0[B4_STATE_VGES], c))
        return false;
    if (h->rgatemod == 3 && !B4voltageSettled(e.vgms, s0[B4_STATE_VGMS], c))
        return false;
    if (h->rbodymod
        && (!B4voltageSettled(e.vdbs, s0[B4_STATE_VDBS], c)
            || !B4voltageSettled(e.vdbs - e.vds, s0[B4_STATE_VDBD], c)
            || !B4voltageSettled(e.vsbs, s0[B4_STATE_VSBS], c)))
        return false;
    if (rdsmod
        && (!B4voltageSettled(e.vses, s0[B4_STATE_VSES], c)
            || !B4voltageSettled(e.vdes, s0[B4_STATE_VDES], c)))
        return false;
    const B4voltages v { e.vds, e.vgs, e.vbs, e.vdbs, e.vsbs, e.vses, e.vdes };
    // Settled voltages are not enough, as a steep junction can turn a small step into a large
    // current change. The currents predicted at the new voltages must also agree with the totals
    // of the last evaluation.
    B4prediction p = B4predict(h, B4deltasAt(h, s0, v));
    if constexpr (K::eval.bypassQdef42) {
        // modeSign is still the one left by the last evaluation, because B4modeFrame has not run
        // yet for the new voltages.
        if (e.model->versionCode < 430 && h->modeSign < 0)
            B4predictReverse42(h, B4deltasAt(h, s0, v), e.vgs - e.vds, e.vbs - e.vds, e.vds, &p);
    }
    if (!B4currentSettled(p.cdhat, p.Idtot, c) || !B4currentSettled(p.cbhat, p.Ibtot, c))
        return false;
    if (e.model->igcmod
        && (!B4currentSettled(p.cgshat, p.Igstot, c) || !B4currentSettled(p.cgdhat, p.Igdtot, c)))
        return false;
    if (e.model->igbmod && !B4currentSettled(p.cgbhat, p.Igbtot, c))
        return false;
    if (rdsmod
        && (!B4currentSettled(p.cseshat, p.Isestot, c) || !B4currentSettled(p.cdedhat, p.Idedtot, c)))
        return false;
    return true;
}

// A bypassed instance takes the stored voltages and its last currents.
template <class K>
void B4bypassVoltages(B4eval<K>& e)
{
    const double* s0 = e.state0;
    // The stored voltages replace the new ones so that the currents and conductances kept in the
    // instance are stamped at the point where they were computed.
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
    if constexpr (K::eval.bypassQdef42) {
        if (e.model->versionCode < 430)
            e.qdef = s0[B4_STATE_QDEF];
    }
}

// Step 5: the limiting of the gate, drain-source and junction steps
// against the stored point; the threshold is the last evaluation's vth.
template <class K>
void B4limit(B4eval<K>& e)
{
    const double* s0 = e.state0;
    const auto* h = e.here;
    const double vth = h->vth;
    const bool rdsmod = e.model->rdsmod != 0;
    const double vdsFree = e.vds; // the unlimited vds of the gate-drain differences
    // Taken before any limiting. In the forward branch vds is rebuilt from it: for vgs = 3 and vds
    // = 2, vgd = 1, and if vgs is cut to 1.5 the vds offered to its limiter is 0.5.
    double vgd = e.vgs - e.vds;
    // The stored vds picks the branch, not the new one, so the steps are limited in the direction
    // the device was last operating.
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
            // vses runs opposite in sign to vds, so it is negated for the limiter and the result
            // negated back.
            e.vses = -limitDrainSourceVoltage(-e.vses, -s0[B4_STATE_VSES]);
        }
    } else {
        const double vgdo = s0[B4_STATE_VGS] - s0[B4_STATE_VDS];
        vgd = limitGateVoltage(vgd, vgdo, vth);
        e.vds = -limitDrainSourceVoltage(-(e.vgs - vgd), -s0[B4_STATE_VDS]);
        // In reverse operation vgd is the controlling gate voltage, so it is limited first and vgs
        // is rebuilt from it; the order of these three lines matters.
        e.vgs = vgd + e.vds;
        if (h->rgatemod == 3 || h->rgatemod == 1 || h->rgatemod == 2) {
            const double vged = limitGateVoltage(e.vges - vdsFree, s0[B4_STATE_VGES] - s0[B4_STATE_VDS], vth);
            // The gate-drain difference used the unlimited vds, and adding the limited vds moves
            // it back to the source reference; vgms below is handled the same way.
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
    // Here the newly limited vds decides, unlike the stored one above, so the two halves can take
    // different directions when vds changes sign.
    if (e.vds >= 0.0) {
        e.vbs = limitJunctionVoltage(e.vbs, s0[B4_STATE_VBS], B4_VT_REF, vcrit, &e.limited);
        if (h->rbodymod) {
            e.vdbs = limitJunctionVoltage(e.vdbs, s0[B4_STATE_VDBS], B4_VT_REF, vcrit, &flag1);
            e.vsbs = limitJunctionVoltage(e.vsbs, s0[B4_STATE_VSBS], B4_VT_REF, vcrit, &flag2);
            // With a body network the flags of the two side nodes replace the one just set for
            // vbs, which then no longer affects convergence.
            e.limited = (flag1 || flag2) ? 1 : 0;
        }
    } else {
        // vbd and vdbd as formed before the limiting; vsbs - vds with the
        // limited vds.
        const double vbd = limitJunctionVoltage(e.vbs - vdsFree, s0[B4_STATE_VBD], B4_VT_REF, vcrit, &e.limited);
        e.vbs = vbd + e.vds;
        if (h->rbodymod) {
            const double vdbd
                = limitJunctionVoltage(e.vdbs - vdsFree, s0[B4_STATE_VDBD], B4_VT_REF, vcrit, &flag1);
            e.vdbs = vdbd + e.vds;
            const double vsbd = limitJunctionVoltage(
                e.vsbs - e.vds, s0[B4_STATE_VSBS] - s0[B4_STATE_VDS], B4_VT_REF, vcrit, &flag2);
            e.vsbs = vsbd + e.vds;
            e.limited = (flag1 || flag2) ? 1 : 0;
        }
    }
}

// Steps 6 and 7: the derived voltages and the mode frame.
template <class K>
void B4modeFrame(B4eval<K>& e)
{
    e.vbd = e.vbs - e.vds;
    e.vgd = e.vgs - e.vds;
    e.vgb = e.vgs - e.vbs;
    e.vged = e.vges - e.vds;
    e.vgmd = e.vgms - e.vds;
    e.vgmb = e.vgms - e.vbs;
    e.vdbd = e.vdbs - e.vds;
    // With a body resistance network each junction sees its own side node; without one both use
    // the common body voltage.
    e.vbsJct = e.here->rbodymod ? e.vsbs : e.vbs;
    e.vbdJct = e.here->rbodymod ? e.vdbd : e.vbd;
    // Reverse operation swaps drain and source so that Vds is not negative: vds = -1, vgs = 0.5,
    // vbs = -0.2 become Vds = 1, Vgs = 1.5, Vbs = 0.8. A vds of exactly 0 counts as forward.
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
template <class K>
void B4saveVoltages(B4eval<K>& e)
{
    // These are the voltages after limiting; the next iteration's bypass test and limiter measure
    // their steps from them.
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
template <class K>
ErrorCode B4bypassed(B4eval<K>& e)
{
    const int mode = e.circuit->mode;
    B4bypassVoltages(e);
    // initSmallSignal is absent here, unlike in B4chargesNeeded, because that mode returns from
    // B4iterationVoltages with false and cannot reach the bypass.
    const bool chargeModes
        = (mode & (modeTransient | modeSmallSignal)) || ((mode & modeTransientOp) && (mode & useInitialConditions));
    if (chargeModes) {
        e.bypassed = true;
        e.qgate = e.here->qg;
        e.qbulk = e.here->qb;
        e.qdrn = e.here->qd;
    }
    return B4chargesAndStamps(e, chargeModes);
}

template <class K> ErrorCode B4evaluate(typename K::Instance* here, CircuitRecord* circuit, double* values)
{
    B4eval<K> e;
    e.here = here;
    // The cast relies on the instance's header pointing to a model of the same kind K; nothing
    // checks it.
    e.model = reinterpret_cast<const typename K::Model*>(here->header.model);
    e.s = here->sizeParams;
    e.circuit = circuit;
    e.state0 = circuit->stateVectors[0] + here->header.stateBase;
    e.state1 = circuit->stateVectors[1] + here->header.stateBase;
    e.values = values;
    e.type = e.model->polarity;
    // Without the flag the charges are formed in every evaluation.
    e.chargeNeeded = K::eval.chargeNeededFlag ? B4chargesNeeded(circuit->mode) : true;
    e.bypassed = false;
    // Stays 1 when limiting is skipped, so an evaluation in a start mode counts as not converged
    // below.
    e.limited = 1;
    e.qgate = e.qbulk = e.qdrn = 0.0;
    const bool iterates = B4iterationVoltages(e);
    // The predictor is excluded because its slots were just overwritten with the previous point,
    // so they need not match the currents held in the instance.
    if (iterates && !(circuit->mode & initPredictor) && circuit->bypass && B4bypassHolds(e))
        return B4bypassed(e);
    if (iterates)
        B4limit(e);
    // Must follow the limiting and precede the stages, which work on the derived and mode-frame
    // voltages formed here.
    B4modeFrame(e);
    B4junctionCurrents(e);
    B4channelCurrent(e);
    B4leakageCurrents(e);
    B4inversionCharge(e);
    B4intrinsicCharges(e);
    // A failure leaves before the voltages are saved and before the non-converged count is raised.
    if (ErrorCode code = B4nqsCharge(e))
        return code;
    if (e.chargeNeeded)
        B4junctionCharges(e);
    // An instance that is off during initFixed is held at zero and must not keep the iteration
    // going; otherwise a limited step asks for another pass.
    if ((!here->off || !(circuit->mode & initFixed)) && e.limited == 1) {
        if constexpr (K::eval.atomicNonConverged)
            DEVcountNonConverged(circuit);
        else
            circuit->nonConverged++;
    }
    // Saved only now because the limiter needed the old slots; a failure in the last stage
    // therefore finds them already updated.
    B4saveVoltages(e);
    return B4chargesAndStamps(e, e.chargeNeeded);
}
