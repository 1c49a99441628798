// The bias stage of the B4SOI evaluation (b4soi_bias.h).
#include "devices/soi/b4soi/b4soi_bias.h"

#include "devices/common/dev_param.h"
#include "devices/soi/b4soi/b4soi_tables.h"
#include "devices/soi/common/soi_limit.h"

#include <algorithm>
#include <cmath>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;
using V = B4SOIvoltages;

// From state0 (small-signal start) or state1 (transient start).
void B4SOIfromStates(const I* h, const CircuitRecord* c, const double* from, bool smallSignal, V* v)
{
    // The branch voltages come from the chosen state vector, but the node voltages further down
    // are read from rhsOld. Nothing is limited on this path, so the caller's check flag stays 0.
    const double* x = c->rhsOld;
    // A given vbsusr replaces vbs alone. The caller derives vbd from vbs afterwards, so vbd
    // follows it, while vdbs and vsbs still come from the state.
    v->vbs = DEVisGiven<B4SOIinstanceTable, &I::vbsusr>(h) ? h->vbsusr : from[B4SOI_STATE_VBS];
    v->vgs = from[B4SOI_STATE_VGS];
    v->vds = from[B4SOI_STATE_VDS];
    v->ves = from[B4SOI_STATE_VES];
    v->vps = from[B4SOI_STATE_VPS];
    v->delTemp = from[B4SOI_STATE_DELTEMP];
    v->vdbs = from[B4SOI_STATE_VDBS];
    v->vsbs = from[B4SOI_STATE_VSBS];
    v->vses = from[B4SOI_STATE_VSES];
    v->vdes = from[B4SOI_STATE_VDES];
    v->vges = from[B4SOI_STATE_VGES];
    v->vgms = from[B4SOI_STATE_VGMS];
    // The small-signal start keeps the stored vdbd, and the caller leaves it alone in that mode;
    // the transient start derives it from the two voltages just read.
    v->vdbd = smallSignal ? from[B4SOI_STATE_VDBD] : v->vdbs - v->vds;
    v->vg = x[h->gateInternalNode];
    v->vd = x[h->head.drainPrimeNode];
    v->vs = x[h->head.sourcePrimeNode];
    v->vp = x[h->bodyContactNode];
    v->ve = x[h->backgateNode];
    v->vgext = x[h->gateNode];
    v->vgm = x[h->gateMidNode];
}

// The junction start from the initial conditions.
void B4SOIjunctionStart(const I* h, int mode, double type, V* v)
{
    *v = V {};
    // Multiplying by type brings the conditions into the n-channel frame: with type -1 an icVDS of
    // -1.2 becomes vds = 1.2.
    v->vds = type * h->icVDS;
    v->vgs = type * h->icVGS;
    v->ves = type * h->icVES;
    v->vbs = type * h->icVBS;
    v->vps = type * h->icVPS;
    v->vdbs = v->vsbs = v->vbs;
    v->vges = v->vgms = v->vgs;
    // The external drain and source start 10 mV outside the internal ones, by the sign of vds: vds
    // = 1 gives vdes = 1.01 and vses = -0.01, vds = -1 gives -1.01 and 0.01.
    if (v->vds > 0.0) {
        v->vdes = v->vds + 0.01;
        v->vses = -0.01;
    } else if (v->vds < 0.0) {
        v->vdes = v->vds - 0.01;
        v->vses = 0.01;
    }
    // Conditions that are all zero give way to a start bias near threshold. The zeros are kept
    // only when useInitialConditions is set and none of the four listed modes is.
    if (v->vds == 0.0 && v->vgs == 0.0 && v->vbs == 0.0
        && ((mode & (modeTransient | modeSmallSignal | modeDcOp | modeDcSweep)) || !(mode & useInitialConditions))) {
        // With type -1 and vth0 = -0.4 this gives 0.4 + 0.1 = 0.5 V of gate drive, the same as for
        // type 1 and vth0 = 0.4.
        v->vgs = v->vges = v->vgms = type * h->vth0 + 0.1;
        v->ves = v->vbs = v->vps = v->vdbs = v->vsbs = 0.0;
        v->vdes = 0.01;
        v->vses = -0.01;
    }
    v->vdbd = v->vdbs - v->vds;
}

// Extrapolates the voltages linearly through the two last time points and refreshes the instance's
// state0 from state1. The copy matters to the caller: B4SOIlimitJunctions runs next and measures
// the predicted body voltages and temperature rise against state0.
void B4SOIpredict(const I* h, CircuitRecord* c, double type, V* v)
{
    const int base = h->head.header.stateBase;
    double* s0 = c->stateVectors[0] + base;
    const double* s1 = c->stateVectors[1] + base;
    const double* s2 = c->stateVectors[2] + base;
    // The ratio of the new step to the one before it. With a ratio of 0.5, a slot that went from
    // 0.8 to 1.0 is predicted as 1.5 * 1.0 - 0.5 * 0.8 = 1.1. pastSteps[1] must not be zero.
    const double xfact = c->stepSize / c->pastSteps[1];
    auto at = [&](int slot) { return (1.0 + xfact) * s1[slot] - xfact * s2[slot]; };
    v->vbs = at(B4SOI_STATE_VBS);
    v->vgs = at(B4SOI_STATE_VGS);
    v->ves = at(B4SOI_STATE_VES);
    v->vps = at(B4SOI_STATE_VPS);
    v->vds = at(B4SOI_STATE_VDS);
    v->vdbs = at(B4SOI_STATE_VDBS);
    v->vsbs = at(B4SOI_STATE_VSBS);
    v->vses = at(B4SOI_STATE_VSES);
    v->vdes = at(B4SOI_STATE_VDES);
    v->vges = at(B4SOI_STATE_VGES);
    v->vgms = at(B4SOI_STATE_VGMS);
    v->ve = at(B4SOI_STATE_VE);
    v->delTemp = at(B4SOI_STATE_DELTEMP);
    // The copy goes by ranges of slot numbers, so it depends on the order of the B4SOI_STATE
    // constants; a slot moved into or out of a range changes what is copied.
    for (int slot = B4SOI_STATE_VBS; slot <= B4SOI_STATE_DELTEMP; slot++)
        s0[slot] = s1[slot];
    for (int slot = B4SOI_STATE_VGES; slot <= B4SOI_STATE_VGM; slot++)
        s0[slot] = s1[slot];
    s0[B4SOI_STATE_VDBS] = s1[B4SOI_STATE_VDBS];
    for (int slot = B4SOI_STATE_VSBS; slot <= B4SOI_STATE_VDES; slot++)
        s0[slot] = s1[slot];
    // The two drain-side differences are formed again from the copied slots, so they agree exactly
    // with the vbs, vdbs and vds beside them.
    s0[B4SOI_STATE_VBD] = s0[B4SOI_STATE_VBS] - s0[B4SOI_STATE_VDS];
    s0[B4SOI_STATE_VDBD] = s0[B4SOI_STATE_VDBS] - s0[B4SOI_STATE_VDS];
    // The source must come first, since the other nodes are built on it. This inverts ves = type *
    // (ve - vs), which works because type is its own inverse (1 or -1).
    v->vs = v->ve - type * v->ves;
    v->vg = v->vs + type * v->vgs;
    v->vd = v->vs + type * v->vds;
    v->vp = v->vs + type * v->vps;
    v->vgext = v->vs + type * v->vges;
    v->vgm = v->vs + type * v->vgms;
}

// A Newton iterate: the node voltages limited, the branch voltages from
// them; the body-network and series-resistance ones from the unlimited
// internal source.
void B4SOIiterate(const I* h, const CircuitRecord* c, double type, V* v, int* check)
{
    const double* x = c->rhsOld;
    const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
    // Node voltages are limited before any difference is taken, so the branch voltages formed from
    // them stay consistent with one another. One check flag serves all seven calls, and once it is
    // set the caller skips the bypass test.
    v->vg = SOIstepLimit(x[h->gateInternalNode], s0[B4SOI_STATE_VG], 3.0, check);
    v->vd = SOIstepLimit(x[h->head.drainPrimeNode], s0[B4SOI_STATE_VD], 3.0, check);
    v->vs = SOIstepLimit(x[h->head.sourcePrimeNode], s0[B4SOI_STATE_VS], 3.0, check);
    v->vp = SOIstepLimit(x[h->bodyContactNode], s0[B4SOI_STATE_VP], 3.0, check);
    v->ve = SOIstepLimit(x[h->backgateNode], s0[B4SOI_STATE_VE], 3.0, check);
    v->vgext = SOIstepLimit(x[h->gateNode], s0[B4SOI_STATE_VGEXT], 3.0, check);
    v->vgm = SOIstepLimit(x[h->gateMidNode], s0[B4SOI_STATE_VGM], 3.0, check);
    // Taken as solved here; B4SOIlimitJunctions limits the temperature rise later, and only when
    // the evaluation is not bypassed.
    v->delTemp = x[h->tempNode];
    v->vps = type * (v->vp - v->vs);
    v->vgs = type * (v->vg - v->vs);
    v->ves = type * (v->ve - v->vs);
    v->vds = type * (v->vd - v->vs);
    v->vges = type * (v->vgext - v->vs);
    v->vgms = type * (v->vgm - v->vs);
    // The source as solved, not the limited vs. The body voltages get their own, tighter 0.2 V
    // limit later, so a source held back by the 3 V limit does not shift them.
    const double vsp = x[h->head.sourcePrimeNode];
    v->vbs = type * (x[h->bodyNode] - vsp);
    v->vdbs = type * (x[h->drainBodyNode] - vsp);
    v->vsbs = type * (x[h->sourceBodyNode] - vsp);
    v->vses = type * (x[h->sourceNode] - vsp);
    v->vdes = type * (x[h->drainNode] - vsp);
}

// The bypass test: every change strictly within its tolerance, the first
// failing one ends it.
bool B4SOIbypassTest(const M* m, const I* h, const CircuitRecord* c, const V& v)
{
    // state0 holds the bias of the last evaluation, and the conductances in the instance belong to
    // it. The test asks whether those results still describe the new bias.
    const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
    // With reltol 1e-3 and a floor of 1e-6, a move from 1.0 to 1.0005 passes, as 5e-4 is below
    // 1.0015e-3 less rounding. A NaN fails the comparison and so forces an evaluation.
    auto within = [c](double change, double now, double then, double floor) {
        return std::fabs(change) < c->reltol * std::max(std::fabs(now), std::fabs(then)) + floor;
    };
    auto voltage = [&](double now, int slot) {
        return within(now - s0[slot], now, s0[slot], c->vntol);
    };
    // The old value is the stored current, the hat value its first-order prediction at the new
    // bias.
    auto current = [&](double hat, double old) {
        return within(hat - old, hat, old, c->abstol);
    };
    const double delvbs = v.vbs - s0[B4SOI_STATE_VBS];
    const double delvbd = v.vbd - s0[B4SOI_STATE_VBD];
    const double delvgs = v.vgs - s0[B4SOI_STATE_VGS];
    const double delves = v.ves - s0[B4SOI_STATE_VES];
    const double delvps = v.vps - s0[B4SOI_STATE_VPS];
    const double delvds = v.vds - s0[B4SOI_STATE_VDS];
    const double deldelTemp = v.delTemp - s0[B4SOI_STATE_DELTEMP];
    const double delvses = v.vses - s0[B4SOI_STATE_VSES];
    const double delvdbd = v.vdbd - s0[B4SOI_STATE_VDBD];
    // The changes against the drain, needed when the last evaluation ran with drain and source
    // exchanged.
    const double delvgd = (v.vgs - v.vds) - (s0[B4SOI_STATE_VGS] - s0[B4SOI_STATE_VDS]);
    const double delved = (v.ves - v.vds) - (s0[B4SOI_STATE_VES] - s0[B4SOI_STATE_VDS]);
    const double delvded = (v.vdes - v.vds) - (s0[B4SOI_STATE_VDES] - s0[B4SOI_STATE_VDS]);
    // With the body network the junctions sit at its side nodes, so their currents follow vsbs and
    // vdbd instead of the changes at the central body node.
    const double delvbsJct = h->rbodymod ? v.vsbs - s0[B4SOI_STATE_VSBS] : delvbs;
    const double delvbdJct = h->rbodymod ? delvdbd : delvbd;
    if (h->soimod != 2 && (!voltage(v.vbs, B4SOI_STATE_VBS) || !voltage(v.vbd, B4SOI_STATE_VBD)))
        return false;
    if (!voltage(v.vgs, B4SOI_STATE_VGS) || !voltage(v.ves, B4SOI_STATE_VES))
        return false;
    if (h->bodyMod != B4SOI_FLOATING_BODY && h->bodyMod != B4SOI_BODY_TIED && !voltage(v.vps, B4SOI_STATE_VPS))
        return false;
    // The floor is 10000 times the voltage one because this is a temperature: a vntol of 1e-6
    // allows 0.01 degrees. Without a temperature node the rise is not tested.
    if (h->tempNode != 0
        && !within(deldelTemp, v.delTemp, s0[B4SOI_STATE_DELTEMP], 10000.0 * c->vntol))
        return false;
    if (h->rgatemod != 0 && h->rgatemod != 1 && !voltage(v.vges, B4SOI_STATE_VGES))
        return false;
    if (h->rgatemod == 3 && !voltage(v.vgms, B4SOI_STATE_VGMS))
        return false;
    if (h->rbodymod
        && (!voltage(v.vdbs, B4SOI_STATE_VDBS) || !voltage(v.vdbd, B4SOI_STATE_VDBD)
            || !voltage(v.vsbs, B4SOI_STATE_VSBS)))
        return false;
    // Bias-dependent series resistances add two currents of their own. Each is predicted from its
    // total conductance and the derivatives, then compared with its value at the stored voltages.
    if (m->rdsmod) {
        if (!voltage(v.vses, B4SOI_STATE_VSES) || !voltage(v.vdes, B4SOI_STATE_VDES))
            return false;
        const double isestot = h->gstot * s0[B4SOI_STATE_VSES];
        const double cseshat
            = isestot + h->gstot * delvses + h->gstotd * delvds + h->gstotg * delvgs + h->gstotb * delvbs;
        const double idedtot = h->gdtot * (s0[B4SOI_STATE_VDES] - s0[B4SOI_STATE_VDS]);
        const double cdedhat
            = idedtot + h->gdtot * delvded + h->gdtotd * delvds + h->gdtotg * delvgs + h->gdtotb * delvbs;
        if (!current(cseshat, isestot) || !current(cdedhat, idedtot))
            return false;
    }
    if (!voltage(v.vds, B4SOI_STATE_VDS))
        return false;
    // h->mode is still that of the last evaluation, as B4SOIorient runs after this stage. In the
    // exchanged mode the stored derivatives refer to the drain, hence delvgd, delvbd and delved,
    // and the vds term changes sign.
    const double cdhat = h->mode >= 0
        ? h->cd + (h->gm - h->gjdg) * delvgs + (h->gds - h->gjdd) * delvds + h->gmbs * delvbs - h->gjdb * delvbsJct
            + (h->gme - h->gjde) * delves + (h->gmT - h->gjdT) * deldelTemp
        : h->cd + (h->gm - h->gjdg) * delvgd - (h->gds - h->gjdd) * delvds + h->gmbs * delvbd - h->gjdb * delvbdJct
            + (h->gme - h->gjde) * delved + (h->gmT - h->gjdT) * deldelTemp;
    if (!current(cdhat, h->cd))
        return false;
    if (h->soimod == 2)
        return true;
    const double cbhat = h->cb + h->gbgs * delvgs + h->gbbs * delvbs + h->gbds * delvds + h->gbes * delves
        + h->gbps * delvps + h->gbT * deldelTemp;
    return current(cbhat, h->cb);
}

// Not bypassed: the body voltages against the last ones of their
// orientation, then the temperature rise.
void B4SOIlimitJunctions(const I* h, const CircuitRecord* c, V* v, int* check)
{
    const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
    // The reference follows the sign of the stored vds, the branch below the sign of the new one.
    // After a sign change from plus to minus, the new vbd is therefore limited against the old
    // vbs.
    const double t0 = s0[B4SOI_STATE_VDS] >= 0.0 ? s0[B4SOI_STATE_VBS] : s0[B4SOI_STATE_VBD];
    if (v->vds >= 0.0) {
        v->vbs = SOIstepLimit(v->vbs, t0, 0.2, check);
        // vds is not touched here, so vbd has to be derived again or vbd = vbs - vds would no
        // longer hold after limiting.
        v->vbd = v->vbs - v->vds;
        if (h->rbodymod) {
            v->vdbs = SOIstepLimit(v->vdbs, s0[B4SOI_STATE_VDBS], 0.2, check);
            v->vdbd = v->vdbs - v->vds;
            v->vsbs = SOIstepLimit(v->vsbs, s0[B4SOI_STATE_VSBS], 0.2, check);
        }
    } else {
        v->vbd = SOIstepLimit(v->vbd, t0, 0.2, check);
        v->vbs = v->vbd + v->vds;
        if (h->rbodymod) {
            v->vdbd = SOIstepLimit(v->vdbd, s0[B4SOI_STATE_VDBD], 0.2, check);
            v->vdbs = v->vdbd + v->vds;
            // In the exchanged orientation the source side of the body network is limited as a
            // voltage against the drain, then brought back to the source by adding vds.
            const double vsbd
                = SOIstepLimit(v->vsbs - v->vds, s0[B4SOI_STATE_VSBS] - s0[B4SOI_STATE_VDS], 0.2, check);
            v->vsbs = vsbd + v->vds;
        }
    }
    v->delTemp = SOIstepLimit(v->delTemp, s0[B4SOI_STATE_DELTEMP], 5.0, check);
}

} // namespace

// Fills v and flags for this iteration and chooses how the evaluation continues. It must run
// before B4SOIorient, because the bypass test needs the instance's mode from the last evaluation.
// The mode tests are ordered: several bits may be set at once and the first match decides.
B4SOIbiasPath B4SOIbias(const M* m, I* h, const CircuitRecord* cc, V* v, B4SOIbiasFlags* flags)
{
    // The predictor writes the instance's own state0 slots.
    auto* c = const_cast<CircuitRecord*>(cc);
    const int mode = c->mode;
    const double type = m->type;
    flags->selfheat = m->shmod == 1 && h->rth0 != 0.0;
    flags->check = 0;
    // A negative debug selector also asks for the charges, whatever the mode.
    flags->chargeNeeded = (mode & (modeTransient | modeSmallSignal | initSmallSignal))
            || ((mode & modeTransientOp) && (mode & useInitialConditions)) || h->debug < 0
        ? 1
        : 0;
    *v = V {};
    const int base = h->head.header.stateBase;
    if (mode & initSmallSignal) {
        B4SOIfromStates(h, c, c->stateVectors[0] + base, true, v);
    } else if (mode & initTransient) {
        B4SOIfromStates(h, c, c->stateVectors[1] + base, false, v);
    } else if ((mode & initJunction) && !h->off) {
        B4SOIjunctionStart(h, mode, type, v);
        h->phi = h->sizeParams->phi;
    } else if ((mode & (initJunction | initFixed)) && h->off) {
        // every voltage 0
    } else {
        if (mode & initPredictor)
            B4SOIpredict(h, c, type, v);
        else
            B4SOIiterate(h, c, type, v, &flags->check);
        // Both differences have to be ready before the bypass test, which reads them.
        v->vbd = v->vbs - v->vds;
        v->vdbd = v->vdbs - v->vds;
        // The predictor is excluded because it has just overwritten state0 from state1, so the
        // slots need no longer be the bias of the stored results.
        if (!(mode & initPredictor) && c->bypass && !flags->check && B4SOIbypassTest(m, h, c, *v)) {
            const double* s0 = c->stateVectors[0] + base;
            // These voltages return to the bias at which the stored currents and conductances were
            // computed, so that later stages combine values of one point.
            v->vbs = s0[B4SOI_STATE_VBS];
            v->vbd = s0[B4SOI_STATE_VBD];
            v->vgs = s0[B4SOI_STATE_VGS];
            v->ves = s0[B4SOI_STATE_VES];
            v->vds = s0[B4SOI_STATE_VDS];
            v->vges = s0[B4SOI_STATE_VGES];
            v->vgms = s0[B4SOI_STATE_VGMS];
            v->delTemp = s0[B4SOI_STATE_DELTEMP];
            const bool charges = (mode & (modeTransient | modeSmallSignal))
                || ((mode & modeTransientOp) && (mode & useInitialConditions));
            return charges ? B4SOIbiasPath::BypassCharges : B4SOIbiasPath::BypassStatic;
        }
        B4SOIlimitJunctions(h, c, v, &flags->check);
        return B4SOIbiasPath::Evaluate;
    }
    // Reached by the start modes only; the iterating modes have returned above with both
    // differences set.
    v->vbd = v->vbs - v->vds;
    if (!(mode & initSmallSignal))
        v->vdbd = v->vdbs - v->vds;
    return B4SOIbiasPath::Evaluate;
}

// Gives the model equations a drain voltage that is never negative for ordinary input, and records
// the exchange in h->mode for whoever maps the results back to the terminals.
B4SOIoriented B4SOIorient(I* h, const V& v)
{
    B4SOIoriented o {};
    if (v.vds >= 0.0) {
        h->mode = 1;
        o = { v.vds, v.vgs, v.vbs, v.vbd, v.vps, v.ves, v.vbs, v.vbd };
        if (h->rbodymod) {
            o.vbsJct = v.vsbs;
            o.vbdJct = v.vdbd;
        }
    } else {
        h->mode = -1;
        // Drain and source trade places, so every voltage is taken against the old drain. For vds
        // = -1, vgs = 0.5, vbs = 0.2 and vbd = 1.2 the result is Vds = 1, Vgs = 1.5, Vbs = 1.2,
        // Vbd = 0.2, and Vbd = Vbs - Vds still holds.
        o = { -v.vds, v.vgs - v.vds, v.vbd, v.vbs, v.vps - v.vds, v.ves - v.vds, v.vbd, v.vbs };
        if (h->rbodymod) {
            // The side nodes trade places as well: the drain's side becomes the source junction.
            o.vbsJct = v.vdbd;
            o.vbdJct = v.vsbs;
        }
    }
    return o;
}
