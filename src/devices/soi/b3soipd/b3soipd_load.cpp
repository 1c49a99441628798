// The B3SOIPD load, for every instance this process owns:
//   1. the voltages by the circuit's mode: from the states (small-signal
//      and transient starts), the initial conditions (junction start),
//      the predictor, or the Newton iterate through the step limiter;
//   2. the bypass test, else the body-voltage and temperature limiting;
//   3. the orientation, the evaluation (b3soipd_eval.cpp) and the charges
//      (b3soipd_charge.cpp) when the analysis needs them;
//   4. the states, the overlap charges, the integration of the charges;
//   5. the stamps (b3soipd_stamp.cpp).
// A failed integration ends the load with its code.
#include "devices/soi/b3soipd/b3soipd_charge.h"
#include "devices/soi/b3soipd/b3soipd_load.h"
#include "devices/soi/b3soipd/b3soipd_tables.h"

#include "circuit/integrate.h"
#include "devices/common/dev_count.h"
#include "devices/common/dev_visit.h"
#include "devices/soi/common/soi_limit.h"
#include "devices/soi/common/soi_overlap.h"

#include <algorithm>
#include <cmath>

namespace {

using M = B3SOIPDmodel;
using I = B3SOIPDinstance;
using V = B3SOIPDvoltages;

// The value returned by the terminal-voltage step steers the rest of the load: on Direct the
// limiter never runs, so check stays 0 and the instance is not counted as non-converged.
enum class B3SOIPDpath {
    Direct, // from the states or the initial conditions: no bypass, no more limiting
    Iterate, // the predictor or a Newton iterate
};

// Step 1.
B3SOIPDpath B3SOIPDterminalVoltages(const M* m, I* h, const CircuitRecord* c, bool selfHeat, V* v, int* check)
{
    const int mode = c->mode;
    const int base = h->head.header.stateBase;
    const double* s0 = c->stateVectors[0] + base;
    const double* s1 = c->stateVectors[1] + base;
    const double* s2 = c->stateVectors[2] + base;
    const double* x = c->rhsOld;
    const int* t = h->head.header.terminalNodes;
    const int g = t[MOS_GATE_TERMINAL];
    const int e = t[B3SOIPD_BACKGATE_TERMINAL];
    const int dp = h->head.drainPrimeNode;
    const int sp = h->head.sourcePrimeNode;
    const double type = m->type;
    // A given vbsusr replaces the stored vbs at a small-signal or transient start only; the Newton
    // path below takes vbs from the solution instead.
    const bool userVbs = DEVisGiven<B3SOIPDinstanceTable, &I::vbsusr>(h);
    if (mode & (initSmallSignal | initTransient)) {
        // A small-signal start reads the current state vector, a transient start the one before
        // it. With both flags set, the current one wins.
        const double* from = (mode & initSmallSignal) ? s0 : s1;
        v->vbs = userVbs ? h->vbsusr : from[B3SOIPD_STATE_VBS];
        v->vgs = from[B3SOIPD_STATE_VGS];
        v->vds = from[B3SOIPD_STATE_VDS];
        v->ves = from[B3SOIPD_STATE_VES];
        v->vps = from[B3SOIPD_STATE_VPS];
        v->delTemp = from[B3SOIPD_STATE_DELTEMP];
        // The node voltages are taken unlimited from the last solution; they become the stored
        // values from which the next iterate's steps are measured.
        v->vs = x[sp];
        v->vg = x[g];
        v->vd = x[dp];
        v->vp = x[h->pNode];
        v->ve = x[e];
        return B3SOIPDpath::Direct;
    }
    if ((mode & initJunction) && !h->off) {
        v->vbs = type * h->icVBS;
        v->vds = type * h->icVDS;
        v->vgs = type * h->icVGS;
        v->ves = type * h->icVES;
        v->vps = type * h->icVPS;
        v->delTemp = 0.0;
        h->phi = h->sizeParams->phi;
        // With vbs, vds and vgs all zero, the start moves to a gate voltage near threshold: type 1
        // and vth0 = 0.4 give vgs = 0.5. The test does not look at ves and vps, so initial
        // conditions given for those two alone are zeroed as well. Under useInitialConditions
        // without one of the listed analyses, the zeros are kept.
        if (v->vds == 0.0 && v->vgs == 0.0 && v->vbs == 0.0
            && ((mode & (modeTransient | modeSmallSignal | modeDcOp | modeDcSweep)) || !(mode & useInitialConditions))) {
            v->vbs = 0.0;
            v->vgs = type * 0.1 + h->sizeParams->vth0;
            v->vds = v->ves = v->vps = 0.0;
        }
        // There is no solution to read yet. These zeros reach the states, so the first Newton
        // iterate limits its node steps from 0 V.
        v->vg = v->vd = v->vs = v->vp = v->ve = 0.0;
        return B3SOIPDpath::Direct;
    }
    // An instance that is off starts with every voltage at zero. Under initJunction only off
    // instances get this far, since the others returned above.
    if ((mode & (initJunction | initFixed)) && h->off) {
        *v = V {};
        return B3SOIPDpath::Direct;
    }
    if (mode & initPredictor) {
        double* w0 = c->stateVectors[0] + base;
        // Linear extrapolation from the last two time points, scaled by the step ratio. With a
        // step half the previous one, xfact = 0.5, and past values 1.0 (newer) and 0.8 give 1.5 *
        // 1.0 - 0.5 * 0.8 = 1.1.
        const double xfact = c->stepSize / c->pastSteps[1];
        auto extrapolate = [&](int slot) {
            // The unextrapolated value goes into the current state, so the body and temperature
            // limiter later measures the predicted step from the last time point.
            w0[slot] = s1[slot];
            return (1.0 + xfact) * s1[slot] - xfact * s2[slot];
        };
        v->vbs = extrapolate(B3SOIPD_STATE_VBS);
        v->vgs = extrapolate(B3SOIPD_STATE_VGS);
        v->vds = extrapolate(B3SOIPD_STATE_VDS);
        v->ves = extrapolate(B3SOIPD_STATE_VES);
        v->vps = extrapolate(B3SOIPD_STATE_VPS);
        // Stored vbd must follow the vbs and vds just copied, because the body limiter uses it as
        // its reference when the stored vds is negative.
        w0[B3SOIPD_STATE_VBD] = w0[B3SOIPD_STATE_VBS] - w0[B3SOIPD_STATE_VDS];
        // This loop relies on the node-voltage slots being consecutive from VG to VE, as does the
        // store after the evaluation.
        for (int slot = B3SOIPD_STATE_VG; slot <= B3SOIPD_STATE_VE; slot++)
            w0[slot] = s1[slot];
        v->ve = (1.0 + xfact) * s1[B3SOIPD_STATE_VE] - xfact * s2[B3SOIPD_STATE_VE];
        v->delTemp = (1.0 + xfact) * s1[B3SOIPD_STATE_DELTEMP] - xfact * s2[B3SOIPD_STATE_DELTEMP];
        w0[B3SOIPD_STATE_DELTEMP] = s1[B3SOIPD_STATE_DELTEMP];
        // The surface potential follows the temperature here, using the thermal voltage and
        // carrier density left by the previous evaluation.
        if (selfHeat)
            h->phi = 2.0 * h->vtmInst * std::log(h->sizeParams->nch / h->niInst);
        // Only the backgate node is extrapolated itself; the others are rebuilt from it so that
        // they agree with the branch voltages. For type 1, ve = 0, ves = -1 and vgs = 0.5 give vs
        // = 1 and vg = 1.5.
        v->vs = v->ve - type * v->ves;
        v->vg = type * v->vgs + v->vs;
        v->vd = type * v->vds + v->vs;
        v->vp = type * v->vps + v->vs;
        return B3SOIPDpath::Iterate;
    }
    // The source voltage before limiting is kept for vbs, whose own tighter limit of 0.2 is
    // applied later by B3SOIPDlimitBody.
    const double vsFree = x[sp];
    v->vg = SOIstepLimit(x[g], s0[B3SOIPD_STATE_VG], 3.0, check);
    v->vd = SOIstepLimit(x[dp], s0[B3SOIPD_STATE_VD], 3.0, check);
    v->vs = SOIstepLimit(x[sp], s0[B3SOIPD_STATE_VS], 3.0, check);
    v->vp = SOIstepLimit(x[h->pNode], s0[B3SOIPD_STATE_VP], 3.0, check);
    v->ve = SOIstepLimit(x[e], s0[B3SOIPD_STATE_VE], 3.0, check);
    v->vbs = type * (x[h->bNode] - vsFree);
    // These branch voltages come from the limited nodes, so they stay consistent with one another
    // and with the node values that will be stored.
    v->vps = type * (v->vp - v->vs);
    v->vgs = type * (v->vg - v->vs);
    v->ves = type * (v->ve - v->vs);
    v->vds = type * (v->vd - v->vs);
    v->delTemp = x[h->tempNode];
    return B3SOIPDpath::Iterate;
}

// Step 2: whether the instance may keep its last evaluation.
bool B3SOIPDbypassed(const I* h, const CircuitRecord* c, const V& v, int check)
{
    // A predictor step has new voltages and a new step size, and a set check means the limiter has
    // altered a voltage; either one requires a fresh evaluation.
    if ((c->mode & initPredictor) || !c->bypass || check)
        return false;
    const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
    const double vbd = v.vbs - v.vds;
    const double dvbs = v.vbs - s0[B3SOIPD_STATE_VBS];
    const double dvbd = vbd - s0[B3SOIPD_STATE_VBD];
    const double dvgs = v.vgs - s0[B3SOIPD_STATE_VGS];
    const double dves = v.ves - s0[B3SOIPD_STATE_VES];
    const double dvps = v.vps - s0[B3SOIPD_STATE_VPS];
    const double dvds = v.vds - s0[B3SOIPD_STATE_VDS];
    const double dT = v.delTemp - s0[B3SOIPD_STATE_DELTEMP];
    // First-order forecast of the drain current at the new voltages, from the conductances of the
    // last evaluation. It is compared with the stored current below.
    double cdhat;
    if (h->mode >= 0) {
        cdhat = h->cd + (h->gm - h->gjdg) * dvgs + (h->gds - h->gjdd) * dvds + (h->gmbs - h->gjdb) * dvbs
            + (h->gmT - h->gjdT) * dT;
    } else {
        // In reverse mode the conductances belong to the exchanged terminals, so the gate step is
        // that of vgd and the vds step changes sign: dvgs = 0.01 and dvds = 0.03 give a gate step
        // of -0.02 and a drain step of -0.03.
        cdhat = h->cd + (h->gm - h->gjdg) * (dvgs - dvds) - (h->gds - h->gjdd) * dvds + (h->gmbs - h->gjdb) * dvbd
            + (h->gmT - h->gjdT) * dT;
    }
    const double cbhat = h->cb + h->gbgs * dvgs + h->gbbs * dvbs + h->gbds * dvds + h->gbps * dvps + h->gbT * dT;
    // Relative tolerance on the larger magnitude plus an absolute floor. With reltol 1e-3, floor
    // 1e-6 and values 1.0 and 0.9995, the limit is 0.001001, so a change of 0.0005 passes.
    auto within = [c](double now, double then, double delta, double floor) {
        return std::fabs(delta) < c->reltol * std::max(std::fabs(now), std::fabs(then)) + floor;
    };
    if (!within(v.vbs, s0[B3SOIPD_STATE_VBS], dvbs, c->vntol) || !within(vbd, s0[B3SOIPD_STATE_VBD], dvbd, c->vntol)
        || !within(v.vgs, s0[B3SOIPD_STATE_VGS], dvgs, c->vntol)
        || !within(v.ves, s0[B3SOIPD_STATE_VES], dves, c->vntol))
        return false;
    // The body-contact voltage matters only when the body mode is neither floating nor tied, so it
    // cannot block the bypass in those two modes.
    if (h->bodyMode != B3SOIPD_FLOATING_BODY && h->bodyMode != B3SOIPD_BODY_TIED
        && !within(v.vps, s0[B3SOIPD_STATE_VPS], dvps, c->vntol))
        return false;
    // The temperature floor is much wider than the voltage floor: vntol = 1e-6 gives 0.01 degree,
    // plus the relative part.
    if (h->tempNode != 0 && !within(v.delTemp, s0[B3SOIPD_STATE_DELTEMP], dT, 10000.0 * c->vntol))
        return false;
    if (!within(v.vds, s0[B3SOIPD_STATE_VDS], dvds, c->vntol))
        return false;
    // Small voltage changes are not enough: where the conductances are large, the forecast
    // currents may still have moved too far.
    if (!within(cdhat, h->cd, cdhat - h->cd, c->abstol))
        return false;
    return within(cbhat, h->cb, cbhat - h->cb, c->abstol);
}

// Step 2, not bypassed: the body voltage against the last one of its
// orientation, then the temperature rise.
void B3SOIPDlimitBody(const I* h, const CircuitRecord* c, V* v, int* check)
{
    const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
    // The reference is the stored body voltage against whichever terminal acted as source at the
    // stored bias, even if the new vds has the other sign.
    const double old = s0[B3SOIPD_STATE_VDS] >= 0.0 ? s0[B3SOIPD_STATE_VBS] : s0[B3SOIPD_STATE_VBD];
    if (v->vds >= 0.0) {
        v->vbs = SOIstepLimit(v->vbs, old, 0.2, check);
    } else {
        // In reverse the junction at the physical drain is the one limited, and vbs is rebuilt
        // from it. With vds = -1, vbs = -0.3 and old = 0.4, vbd is 0.7; a step held to 0.2 makes
        // it 0.6, and vbs becomes -0.4.
        const double vbd = SOIstepLimit(v->vbs - v->vds, old, 0.2, check);
        v->vbs = vbd + v->vds;
    }
    v->delTemp = SOIstepLimit(v->delTemp, s0[B3SOIPD_STATE_DELTEMP], 5.0, check);
}

// Must run after vbs is final, whether limited or restored by a bypass, since the orientation, the
// overlap charges and the equivalent currents read these differences.
void B3SOIPDderived(V* v)
{
    v->vbd = v->vbs - v->vds;
    v->vgd = v->vgs - v->vds;
    v->vgb = v->vgs - v->vbs;
    v->veb = v->ves - v->vbs;
}

// Step 3: the mode's orientation of the voltages, with the oriented
// source's and drain's diode widths.
B3SOIPDbias B3SOIPDorient(I* h, const CircuitRecord* c, const V& v, bool selfHeat)
{
    const B3SOIPDsizeParam* s = h->sizeParams;
    B3SOIPDbias b {};
    b.temp = c->temp;
    b.delTemp = v.delTemp;
    b.selfHeat = selfHeat;
    // Zero vds counts as forward. The sign written to h->mode is read later by the charge step and
    // by the next bypass test.
    if (v.vds >= 0.0) {
        h->mode = 1;
        b.vds = v.vds;
        b.vgs = v.vgs;
        b.vbs = v.vbs;
        b.vbd = v.vbd;
        b.ves = v.ves;
        b.vps = v.vps;
        b.sourceWidth = s->sourceDiodeWidth;
        b.drainWidth = s->drainDiodeWidth;
        b.sourceWidthCV = s->sourceDiodeWidthCV;
        b.drainWidthCV = s->drainDiodeWidthCV;
    } else {
        h->mode = -1;
        // The physical drain now acts as source, so every voltage is referred to it: vds = -1, vgs
        // = 0.5 and vbs = -0.2 become vds = 1, vgs = 1.5 and vbs = 0.8. The diode widths are
        // exchanged to match.
        b.vds = -v.vds;
        b.vgs = v.vgd;
        b.vbs = v.vbd;
        b.vbd = v.vbs;
        b.ves = v.ves - v.vds;
        b.vps = v.vps - v.vds;
        b.sourceWidth = s->drainDiodeWidth;
        b.drainWidth = s->sourceDiodeWidth;
        b.sourceWidthCV = s->drainDiodeWidthCV;
        b.drainWidthCV = s->sourceDiodeWidthCV;
    }
    return b;
}

// Step 3: the currents, and the charges when the analysis needs them.
template <int N>
void B3SOIPDevaluateAll(const M* m, I* h, const B3SOIPDbias& b, const V& v, bool charges, B3SOIPDcharge* q)
{
    B3SOIPDstate<N> st;
    // The evaluation must come first: it fills st, from which the charges start.
    B3SOIPDevaluate(m, h, b, &st);
    if (charges) {
        // The physical source and drain against the backgate.
        const double vse = -m->type * v.ves;
        const double vde = m->type * (v.vds - v.ves);
        B3SOIPDcharges(m, h, b, st, m->xpart >= 0.0, vse, vde, q);
    }
}

// Steps 4 and 5: the states, the integration of the charges and their
// equivalent currents; false when the instance stamps nothing
// (initSmallSignal), or the integration's code in *error.
bool B3SOIPDchargeStep(const M* m, I* h, CircuitRecord* c, const V& v, const B3SOIPDbias& b, const B3SOIPDcharge& q,
    bool byPass, bool selfHeat, B3SOIPDcapacitive* gc, B3SOIPDchargeCurrents* cq, ErrorCode* error)
{
    const B3SOIPDsizeParam* s = h->sizeParams;
    double qgdo = 0.0, qgso = 0.0;
    // The overlaps are computed before the early exits below, so cgdoEff and cgsoEff in the
    // instance are refreshed even when no charge is integrated.
    SOIoverlapCharge(v.vgd, b.drainWidthCV, s->cgdl, s->cgdoTotal, s->ckappa, &h->cgdoEff, &qgdo);
    SOIoverlapCharge(v.vgs, b.sourceWidthCV, s->cgsl, s->cgsoTotal, s->ckappa, &h->cgsoEff, &qgso);
    *gc = B3SOIPDcapacitive {};
    *cq = B3SOIPDchargeCurrents {};
    // A negative debug value leaves the charge conductances and currents at zero, yet the instance
    // is still stamped.
    if (h->debug < 0)
        return true;
    const double ag0 = c->integCoeffs[0];
    B3SOIPDcapacitiveConductances(m, h, ag0, gc);
    const int base = h->head.header.stateBase;
    double* s0 = c->stateVectors[0] + base;
    double* s1 = c->stateVectors[1] + base;
    // On a bypass the charges already in the state are kept; q is empty then and must not
    // overwrite them.
    if (!byPass) {
        const double vge = v.vgs - v.ves;
        const double cgeo = s->cgeoTotal;
        const double qgate = q.gate + qgdo + qgso + cgeo * vge;
        const double qsub = q.backgate - (cgeo * vge + h->qse + h->qde);
        // In reverse the intrinsic drain charge belongs to the physical source, so the physical
        // drain gets what makes all charges sum to zero. With gate 5, backgate -1, body -2 and
        // source -1.5, the drain charge is -0.5.
        const double qdrn = h->mode > 0 ? q.drain + h->qde - qgdo
                                        : -(qsub + qgate + q.body + (q.drain - qgso + h->qse));
        s0[B3SOIPD_STATE_QE] = qsub;
        s0[B3SOIPD_STATE_QG] = qgate;
        s0[B3SOIPD_STATE_QD] = qdrn;
        s0[B3SOIPD_STATE_QB] = q.body;
        if (m->shmod == 1 && h->rth0 != 0.0)
            s0[B3SOIPD_STATE_QTH] = s->cthScaled * v.delTemp;
    }
    // The small-signal start needs just the stored charges and capacitances. Returning false with
    // the error untouched makes the caller finish normally without stamping.
    if (c->mode & initSmallSignal)
        return false;
    // Each charge slot is followed by the slot of its current, hence the + 1 below. The thermal
    // charge stays last so that a count of 4 drops it.
    const int charges[] = { B3SOIPD_STATE_QB, B3SOIPD_STATE_QG, B3SOIPD_STATE_QD, B3SOIPD_STATE_QE, B3SOIPD_STATE_QTH };
    const int count = selfHeat ? 5 : 4;
    // At the first time point there is no charge history; copying the present charges back makes
    // the integration see no change.
    if (c->mode & initTransient) {
        for (int k = 0; k < count; k++)
            s1[charges[k]] = s0[charges[k]];
    }
    for (int k = 0; k < count; k++) {
        double geq = 0.0, ceq = 0.0;
        // geq and ceq are discarded: the conductances come from gc, and the currents are read back
        // from the state.
        if ((*error = CKTintegrateCharge(c, base + charges[k], &geq, &ceq, 0.0)))
            return false;
    }
    // On a bypass cb and cd still include the charge currents from the last evaluation, so adding
    // them again would count them twice.
    if (!byPass) {
        h->cb += s0[B3SOIPD_STATE_QB + 1];
        h->cd += s0[B3SOIPD_STATE_QD + 1];
    }
    // The n-channel frame's temperature terms (the p-channel sign change
    // follows in the stamp): type times the physical ones, so that the
    // currents match the temperature entries of the rows.
    const double type = m->type;
    // Subtracting the linear part at this bias leaves the constant term of the linearised current:
    // a current of 1.2 with gcggb = 2 and vgb = 0.5 alone leaves 0.2. The drain and source terms
    // carry a plus sign because vbd and vbs run from the body to the terminal.
    cq->ceqqg = s0[B3SOIPD_STATE_QG + 1] - gc->gcggb * v.vgb + gc->gcgdb * v.vbd + gc->gcgsb * v.vbs
        - gc->gcgeb * v.veb - type * gc->gcgT * v.delTemp;
    cq->ceqqb = s0[B3SOIPD_STATE_QB + 1] - gc->gcbgb * v.vgb + gc->gcbdb * v.vbd + gc->gcbsb * v.vbs
        - gc->gcbeb * v.veb - type * gc->gcbT * v.delTemp;
    cq->ceqqd = s0[B3SOIPD_STATE_QD + 1] - gc->gcdgb * v.vgb + gc->gcddb * v.vbd + gc->gcdsb * v.vbs
        - gc->gcdeb * v.veb - type * gc->gcdT * v.delTemp;
    cq->ceqqe = s0[B3SOIPD_STATE_QE + 1] - gc->gcegb * v.vgb + gc->gcedb * v.vbd + gc->gcesb * v.vbs
        - gc->gceeb * v.veb - type * gc->gceT * v.delTemp;
    cq->ceqqth = selfHeat ? s0[B3SOIPD_STATE_QTH + 1] - gc->gcTt * v.delTemp : 0.0;
    // The currents exist only after the integration, so their history is filled here and not
    // together with the charges.
    if (c->mode & initTransient) {
        for (int k = 0; k < count; k++)
            s1[charges[k] + 1] = s0[charges[k] + 1];
    }
    return true;
}

// Voltages, bypass or limiting, orientation, evaluation, state update, charges and stamp run in
// this order, each relying on values left by the one before.
ErrorCode B3SOIPDloadInstance(M* m, I* h, CircuitRecord* c)
{
    const bool selfHeat = m->shmod == 1 && h->rth0 != 0.0;
    int check = 0;
    bool byPass = false;
    V v {};
    const B3SOIPDpath path = B3SOIPDterminalVoltages(m, h, c, selfHeat, &v, &check);
    const int mode = c->mode;
    const bool chargesNeeded = (mode & (modeTransient | modeSmallSignal | initSmallSignal))
        || ((mode & modeTransientOp) && (mode & useInitialConditions)) || h->debug < 0;
    bool evaluate = true;
    bool chargeTerms = chargesNeeded;
    if (path == B3SOIPDpath::Iterate) {
        if (B3SOIPDbypassed(h, c, v, check)) {
            const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
            // The stored voltages replace the new ones because the kept currents and conductances
            // were computed there; stamping them about another bias would shift the linearisation.
            v.vbs = s0[B3SOIPD_STATE_VBS];
            v.vgs = s0[B3SOIPD_STATE_VGS];
            v.vds = s0[B3SOIPD_STATE_VDS];
            v.ves = s0[B3SOIPD_STATE_VES];
            v.vps = s0[B3SOIPD_STATE_VPS];
            v.delTemp = s0[B3SOIPD_STATE_DELTEMP];
            evaluate = false;
            // Narrower than chargesNeeded: neither initSmallSignal nor a negative debug value by
            // itself brings charge terms into a bypassed load.
            byPass = (mode & (modeTransient | modeSmallSignal))
                || ((mode & modeTransientOp) && (mode & useInitialConditions));
            chargeTerms = byPass;
        } else {
            B3SOIPDlimitBody(h, c, &v, &check);
        }
    }
    B3SOIPDderived(&v);
    B3SOIPDcharge q {};
    const B3SOIPDbias b = B3SOIPDorient(h, c, v, selfHeat);
    if (evaluate) {
        if (selfHeat)
            B3SOIPDevaluateAll<4>(m, h, b, v, chargesNeeded, &q);
        else
            B3SOIPDevaluateAll<3>(m, h, b, v, chargesNeeded, &q);
        if ((h->off == 0 || !(mode & initFixed)) && check == 1)
            DEVcountNonConverged(c);
        double* s0 = c->stateVectors[0] + h->head.header.stateBase;
        // The order must match the state slots from VG to VE.
        const double nodes[] = { v.vg, v.vd, v.vs, v.vp, v.ve };
        for (int k = 0; k < 5; k++)
            s0[B3SOIPD_STATE_VG + k] = nodes[k];
        // The physical voltages are stored, not the oriented ones; the next bypass test and
        // limiter choose the orientation themselves.
        s0[B3SOIPD_STATE_VBS] = v.vbs;
        s0[B3SOIPD_STATE_VBD] = v.vbd;
        s0[B3SOIPD_STATE_VGS] = v.vgs;
        s0[B3SOIPD_STATE_VDS] = v.vds;
        s0[B3SOIPD_STATE_VES] = v.ves;
        s0[B3SOIPD_STATE_VPS] = v.vps;
        s0[B3SOIPD_STATE_DELTEMP] = v.delTemp;
    }
    B3SOIPDcapacitive gc {};
    B3SOIPDchargeCurrents cq {};
    if (chargeTerms) {
        ErrorCode error = ERR_OK;
        // False also covers the small-signal start, where error is still ERR_OK.
        if (!B3SOIPDchargeStep(m, h, c, v, b, q, byPass, selfHeat, &gc, &cq, &error))
            return error;
    }
    // Without charge terms gc and cq are still zero, so the same stamp serves the static case.
    B3SOIPDstamp(m, h, c, v, gc, cq, selfHeat);
    return ERR_OK;
}

} // namespace

ErrorCode B3SOIPDload(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<M, I>(head, [circuit](M* m, I* h) { return B3SOIPDloadInstance(m, h, circuit); });
}
