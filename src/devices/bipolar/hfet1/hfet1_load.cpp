// The real load of the HFET1 kind, one owned instance at a time:
//   1. the controlling voltages g'-s', g'-d', g'-s'', g'-d'' by the mode;
//   2. the bypass, or the gate limiting about the threshold;
//   3. the gate currents (series diodes and leakage, unless gatemod);
//   4. the family's channel at vgs and |vds| (with gatemod its gate
//      currents), mirrored for vds < 0;
//   5. the gate and drain-source charges; 6. the convergence test;
//   7. the state; 8. the stamps.
#include "devices/bipolar/hfet1/hfet1_defs.h"

#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "circuit/util/constants.h"
#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/bipolar/hfet1/hfet1_stamp.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

// Voltages in the n-channel frame, already multiplied by the channel type. The drain-source
// voltage is not kept but derived as vgs - vgd: 0.5 and -1.5 give 2.
struct Hfet1Voltages {
    double vgs, vgd, vgspp, vgdpp;
};

// One evaluation in the same frame: cg and cd are the totals into gate and drain, cgs and cgd the
// static gate currents, cgspp and cgdpp the charging currents.
struct Hfet1Point {
    double cg, cd, cgd, cgs, cgspp, cgdpp;
    Hfet1Conductances g;
};

// The floor lets two values near zero agree. With reltol 1e-3 and floor 1e-6, 0.7 and 0.7005 are
// close: 5e-4 is under 7.005e-4 + 1e-6. A NaN is never close.
bool HFETAclose(double a, double b, double reltol, double floor)
{
    return std::fabs(a - b) < reltol * std::max(std::fabs(a), std::fabs(b)) + floor;
}

// Step 1: true when the voltages come from the solution (or the predictor).
bool HFETAcontrolVoltages(const Hfet1Instance* here, double type, CircuitRecord* circuit, Hfet1Voltages* v)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* state0 = circuit->stateVectors[0] + base;
    const double* state1 = circuit->stateVectors[1] + base;
    auto fromState = [v](const double* s) {
        *v = { s[HFETA_S_VGS], s[HFETA_S_VGD], s[HFETA_S_VGSPP], s[HFETA_S_VGDPP] };
    };
    // The order of the tests matters, since several mode bits can be set at once. Small-signal
    // set-up reuses the operating point in state0, the first transient pass the one in state1.
    if (mode & initSmallSignal) {
        fromState(state0);
    } else if (mode & initTransient) {
        fromState(state1);
    } else if ((mode & initJunction) && (mode & modeTransientOp) && (mode & useInitialConditions)) {
        const double vgs = type * here->icVGS;
        // From vds = vgs - vgd: icVGS 0.5 and icVDS 2 give vgd = -1.5. The double-primed voltages
        // start equal to these, so ri and rf start without a voltage drop.
        const double vgd = vgs - type * here->icVDS;
        *v = { vgs, vgd, vgs, vgd };
    } else if ((mode & initJunction) && !here->off) {
        *v = { -1.0, -1.0, 0.0, 0.0 };
    } else if ((mode & initJunction) || ((mode & initFixed) && here->off)) {
        *v = { 0.0, 0.0, 0.0, 0.0 };
    } else if (mode & initPredictor) {
        const double* state2 = circuit->stateVectors[2] + base;
        const double xfact = circuit->stepSize / circuit->pastSteps[2];
        for (int slot = 1; slot < HFETA_STATE_COUNT; slot++) {
            // Carries over the currents and conductances HFETApredicted needs. Slots 10 to 13 and
            // 20 to 21 are left out, because HFETAcharges works out the charges and their currents
            // anew.
            if ((slot <= HFETA_S_GGD) || (slot >= HFETA_S_VGSPP && slot <= HFETA_S_CGDPP) || slot >= HFETA_S_DCGDVGS)
                state0[slot] = state1[slot];
        }
        // Linear extrapolation through two earlier points: with xfact 0.5, values 1.0 now and 0.8
        // before give 1.5 * 1.0 - 0.5 * 0.8 = 1.1.
        auto predict = [&](int slot) { return (1.0 + xfact) * state1[slot] - xfact * state2[slot]; };
        *v = { predict(HFETA_S_VGS), predict(HFETA_S_VGD), predict(HFETA_S_VGSPP), predict(HFETA_S_VGDPP) };
        return true;
    } else {
        const double* x = circuit->rhsOld;
        const double vg = x[here->gatePrimeNode];
        *v = { type * (vg - x[here->sourcePrimeNode]), type * (vg - x[here->drainPrimeNode]),
            type * (vg - x[here->sourcePrmPrmNode]), type * (vg - x[here->drainPrmPrmNode]) };
        return true;
    }
    // Prescribed start values: the caller then neither bypasses nor limits, and has no predicted
    // currents to compare with.
    return false;
}

// Reads back what HFETAstore wrote, so a bypassed instance can be stamped without evaluation. The
// initialisers are positional and all double: their order must follow the fields of Hfet1Point and
// Hfet1Conductances, as a swap would still compile.
Hfet1Point HFETAstoredPoint(const double* s)
{
    return { s[HFETA_S_CG], s[HFETA_S_CD], s[HFETA_S_CGD], s[HFETA_S_CGS], s[HFETA_S_CGSPP], s[HFETA_S_CGDPP],
        { s[HFETA_S_GM], s[HFETA_S_GDS], s[HFETA_S_GGS], s[HFETA_S_GGD], s[HFETA_S_GGSPP], s[HFETA_S_GGDPP],
            s[HFETA_S_DCGDVGS], s[HFETA_S_DCGDVDS] } };
}

// What the last evaluation predicts for the gate and drain currents at v.
void HFETApredicted(const double* s, const Hfet1Voltages& v, double* cghat, double* cdhat)
{
    // A first-order expansion about the stored point. The bypass test uses the result to see
    // whether the currents would move, and the convergence test compares it with the evaluated
    // currents.
    const double delvgs = v.vgs - s[HFETA_S_VGS];
    const double delvgd = v.vgd - s[HFETA_S_VGD];
    const double delvgspp = v.vgspp - s[HFETA_S_VGSPP];
    const double delvgdpp = v.vgdpp - s[HFETA_S_VGDPP];
    const double delvds = delvgs - delvgd;
    const double hot = s[HFETA_S_DCGDVGS] * delvgs - s[HFETA_S_DCGDVDS] * delvds;
    *cghat = s[HFETA_S_CG] + hot + s[HFETA_S_GGD] * delvgd + s[HFETA_S_GGS] * delvgs + s[HFETA_S_GGDPP] * delvgdpp +
             s[HFETA_S_GGSPP] * delvgspp;
    *cdhat = s[HFETA_S_CD] + s[HFETA_S_GM] * delvgs + s[HFETA_S_GDS] * delvds - s[HFETA_S_GGD] * delvgd - hot;
}

// Voltages and predicted currents must all agree, because a steep diode can change its current a
// lot within the voltage tolerance. The predictor pass is excluded: state0 then holds the previous
// time point's companion values, which do not fit the new step.
bool HFETAbypass(const CircuitRecord* circuit, const double* s, const Hfet1Voltages& v, double cghat, double cdhat)
{
    const double reltol = circuit->reltol;
    const double vntol = circuit->vntol;
    return circuit->bypass && !(circuit->mode & initPredictor) && HFETAclose(v.vgs, s[HFETA_S_VGS], reltol, vntol) &&
           HFETAclose(v.vgd, s[HFETA_S_VGD], reltol, vntol) && HFETAclose(v.vgspp, s[HFETA_S_VGSPP], reltol, vntol) &&
           HFETAclose(v.vgdpp, s[HFETA_S_VGDPP], reltol, vntol) &&
           HFETAclose(cghat, s[HFETA_S_CG], reltol, circuit->abstol) &&
           HFETAclose(cdhat, s[HFETA_S_CD], reltol, circuit->abstol);
}

// Step 3, one side: the series diodes (when both saturation currents are
// there) and the reverse leakage.
void HFETAgateSide(const Hfet1Model* model, const Hfet1Instance* here, double gmin, double v, const HfetaDiode& d,
    double* current, double* conductance)
{
    const double vt = PHYS_K_OVER_Q * here->temp;
    *current = 0.0;
    *conductance = 0.0;
    // HFETAgateDiodeAt divides by both saturation currents, so neither may be zero. A side lacking
    // one carries the leakage alone.
    if (d.is1 != 0.0 && d.is2 != 0.0)
        HFETAgateDiodeAt(d, gmin, v, current, conductance);
    double leak = 0.0;
    double gleak = 0.0;
    HFETAgateLeak(here->ggrwl, v, model->del, vt, &leak, &gleak);
    *current += leak;
    *conductance += gleak;
}

HfetaChannelParams HFETAchannelParams(const Hfet1Model* model, const Hfet1Instance* here)
{
    // Positional again, in the order of HfetaChannelParams. nmax comes straight from the model,
    // whereas threshold, mobility and lambda are the instance's adjusted values.
    return { PHYS_K_OVER_Q * here->temp, here->tVto, here->tMu, here->tLambda, here->nsubth, here->nsubth2,
        here->gchi0, here->imax, model->nmax, here->cf, here->l, here->w, model->eta, model->vs, model->rdi,
        model->rsi, model->sigma0, model->vsigma, model->vsigmat, model->deltaSqr, model->gamma, model->m, model->mc,
        model->p, model->d1, model->epsi, model->eta1, model->vt1, model->eta2, model->vt2,
        DEVgiven(model->given, HFETA_ETA2_GIVEN) && DEVgiven(model->given, HFETA_D2_GIVEN) };
}

// Steps 3 and 4. The inverted device (vds < 0) runs at vgs and -vds: its
// node-frame gm and dcgdVds change sign, gds keeps its own.
HfetaChannel HFETAevaluate(const Hfet1Model* model, const Hfet1Instance* here, double gmin,
    const Hfet1Voltages& v, Hfet1Point* p)
{
    const double vds = v.vgs - v.vgd;
    // HFETAchannel requires vds >= 0. For example vgs = 0.5 and vgd = 1.5 give vds = -1, and the
    // channel is evaluated at 0.5 and 1.
    HfetaChannel ch = HFETAchannel(HFETAchannelParams(model, here), v.vgs, std::fabs(vds));
    if (model->gatemod) {
        // The three pointers lead into ch itself. This works because HFETAgateCurrents reads only
        // off, vsate, vgte, dvgtdvg and sigma through the reference. The call precedes the
        // mirroring below so that the coupling terms are mirrored too.
        const Hfet1GateCurrents gc =
            HFETAgateCurrents(model, here, gmin, v.vgs, std::fabs(vds), ch, &ch.cdrain, &ch.gm, &ch.gds);
        p->cgd = gc.cgd;
        p->cgs = gc.cgs;
        p->g.ggs = gc.ggs;
        // The dependence of cgd is expressed through vgs and vds instead, in the two dcgd
        // derivatives; a conductance on vgd would count it twice.
        p->g.ggd = 0.0;
        p->g.dcgdVgs = gc.dcgdVgs;
        // By the chain rule, since d|vds|/dvds is -1 for an inverted device.
        p->g.dcgdVds = vds < 0.0 ? -gc.dcgdVds : gc.dcgdVds;
    } else {
        // On this path the dcgd derivatives keep the zeros the caller initialised the point with.
        HFETAgateSide(model, here, gmin, v.vgs, here->sourceDiode, &p->cgs, &p->g.ggs);
        HFETAgateSide(model, here, gmin, v.vgd, here->drainDiode, &p->cgd, &p->g.ggd);
    }
    p->cg = p->cgs + p->cgd;
    if (vds < 0.0) {
        ch.cdrain = -ch.cdrain;
        ch.gm = -ch.gm;
        // The channel's source end is now at the drain node, so the two capacitances change
        // places.
        std::swap(ch.capgs, ch.capgd);
    }
    p->g.gm = ch.gm;
    p->g.gds = ch.gds;
    // The gate-drain current enters at the gate and leaves at the drain, which lowers the current
    // into the drain.
    p->cd = ch.cdrain - p->cgd;
    return ch;
}

// Step 5; `finished` when the small-signal set-up is done with the instance.
ErrorCode HFETAcharges(CircuitRecord* circuit, const Hfet1Model* model, const Hfet1Instance* here,
    const Hfet1Voltages& v, const HfetaChannel& ch, Hfet1Point* p, bool* finished)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* state0 = circuit->stateVectors[0] + base;
    double* state1 = circuit->stateVectors[1] + base;
    const double vds = v.vgs - v.vgd;
    const double vds1 = state1[HFETA_S_VGS] - state1[HFETA_S_VGD];
    if (mode & initTransient) {
        // The first transient pass has no charge history, so it is founded on C * v. The voltages
        // came from state1, so the increments below are then zero.
        state1[HFETA_S_QGS] = ch.capgs * v.vgspp;
        state1[HFETA_S_QGD] = ch.capgd * v.vgdpp;
        state1[HFETA_S_QDS] = model->cds * vds;
    }
    // Charge is accumulated step by step from the last time point with the present capacitance:
    // 1e-12 F and a move from 1.0 to 1.2 V add 2e-13 C.
    state0[HFETA_S_QGS] = state1[HFETA_S_QGS] + ch.capgs * (v.vgspp - state1[HFETA_S_VGSPP]);
    state0[HFETA_S_QGD] = state1[HFETA_S_QGD] + ch.capgd * (v.vgdpp - state1[HFETA_S_VGDPP]);
    state0[HFETA_S_QDS] = state1[HFETA_S_QDS] + model->cds * (vds - vds1);
    if ((mode & modeTransientOp) && (mode & useInitialConditions))
        return ERR_OK;
    if (mode & initSmallSignal) {
        // Overwrites the charges just computed with the capacitances that the ac and pole-zero
        // loads multiply by s. `finished` then makes the caller skip store and stamp, so the other
        // slots keep the operating point.
        state0[HFETA_S_QGS] = ch.capgs;
        state0[HFETA_S_QGD] = ch.capgd;
        state0[HFETA_S_QDS] = model->cds;
        *finished = true;
        return ERR_OK;
    }
    if (mode & initTransient) {
        for (int slot : { HFETA_S_QGS, HFETA_S_QGD, HFETA_S_QDS })
            state1[slot] = state0[slot];
    }
    // Not used after the calls: HFETAstamp forms its own equivalent currents from the charging
    // current and conductance.
    double ceq = 0.0;
    if (ErrorCode error = CKTintegrateCharge(circuit, base + HFETA_S_QGS, &p->g.ggspp, &ceq, ch.capgs))
        return error;
    p->cgspp = state0[HFETA_S_CQGS];
    if (ErrorCode error = CKTintegrateCharge(circuit, base + HFETA_S_QGD, &p->g.ggdpp, &ceq, ch.capgd))
        return error;
    p->cgdpp = state0[HFETA_S_CQGD];
    double gds = 0.0;
    if (ErrorCode error = CKTintegrateCharge(circuit, base + HFETA_S_QDS, &gds, &ceq, model->cds))
        return error;
    // The drain-source capacitance lies across the same nodes as the channel, so its companion
    // conductance joins gds and its current joins cd below.
    p->g.gds += gds;
    if (mode & initTransient) {
        for (int slot : { HFETA_S_CQGS, HFETA_S_CQGD, HFETA_S_CQDS })
            state1[slot] = state0[slot];
    }
    p->cg += p->cgspp + p->cgdpp;
    p->cd = p->cd - p->cgdpp + state0[HFETA_S_CQDS];
    return ERR_OK;
}

// Writes 18 of the 24 slots; the six for charges and their currents belong to HFETAcharges.
void HFETAstore(double* s, const Hfet1Voltages& v, const Hfet1Point& p)
{
    s[HFETA_S_VGS] = v.vgs;
    s[HFETA_S_VGD] = v.vgd;
    s[HFETA_S_VGSPP] = v.vgspp;
    s[HFETA_S_VGDPP] = v.vgdpp;
    s[HFETA_S_CG] = p.cg;
    s[HFETA_S_CD] = p.cd;
    s[HFETA_S_CGD] = p.cgd;
    s[HFETA_S_CGS] = p.cgs;
    s[HFETA_S_CGSPP] = p.cgspp;
    s[HFETA_S_CGDPP] = p.cgdpp;
    s[HFETA_S_GM] = p.g.gm;
    s[HFETA_S_GDS] = p.g.gds;
    s[HFETA_S_GGS] = p.g.ggs;
    s[HFETA_S_GGD] = p.g.ggd;
    s[HFETA_S_GGSPP] = p.g.ggspp;
    s[HFETA_S_GGDPP] = p.g.ggdpp;
    s[HFETA_S_DCGDVGS] = p.g.dcgdVgs;
    s[HFETA_S_DCGDVDS] = p.g.dcgdVds;
}

// Step 8: the companion currents (type-corrected) and the conductances,
// times m.
void HFETAstamp(const Hfet1Model* model, const Hfet1Instance* here, double* rhs, const Hfet1Voltages& v,
    const Hfet1Point& p)
{
    const double type = model->channelType;
    const double m = here->m;
    const Hfet1Conductances& g = p.g;
    const double vds = v.vgs - v.vgd;
    // A companion source is the current minus what the conductance already carries: 1 mA at 0.7 V
    // with 0.01 S leaves 0.001 - 0.007 = -0.006 A. The type restores the real sign for a p-channel
    // device; conductances need no such change.
    const double ceqgs = type * (p.cgs - g.ggs * v.vgs);
    const double ceqgspp = type * (p.cgspp - g.ggspp * v.vgspp);
    const double ceqgd = type * (p.cgd - g.ggd * v.vgd - g.dcgdVgs * v.vgs - g.dcgdVds * vds);
    const double ceqgdpp = type * (p.cgdpp - g.ggdpp * v.vgdpp);
    // Adding cgd and cgdpp back to cd leaves the channel current plus the drain-source charging
    // current, the part that flows between drain' and source'.
    const double cdreq = type * ((p.cgd + p.cd + p.cgdpp) - g.gds * vds - g.gm * v.vgs);
    // The five entries sum to zero, so the companion sources conserve current; a changed sign in
    // one needs its counterpart changed.
    rhs[here->gatePrimeNode] += m * (-(ceqgs + ceqgspp) - (ceqgd + ceqgdpp));
    rhs[here->drainPrimeNode] += m * (ceqgd - cdreq);
    rhs[here->drainPrmPrmNode] += m * ceqgdpp;
    rhs[here->sourcePrimeNode] += m * (cdreq + ceqgs);
    rhs[here->sourcePrmPrmNode] += m * ceqgspp;
    HFETAstampConductances(model, here, g);
}

void HFETAprefetch(const Hfet1Instance* here)
{
    __builtin_prefetch(here->header.nextInstance, 1);
    // The bit_cast compiles only while Hfet1Elements is exactly 28 pointers, so a new element must
    // be counted here too.
    for (const SparseElement* e : std::bit_cast<std::array<SparseElement*, 28>>(here->e))
        __builtin_prefetch(e, 1);
}

ErrorCode HFETAloadInstance(const Hfet1Model* model, Hfet1Instance* here, CircuitRecord* circuit)
{
    HFETAprefetch(here);
    double* state0 = circuit->stateVectors[0] + here->header.stateBase;
    Hfet1Voltages v {};
    // The starts of the junction and small-signal initialisations count as
    // not converged, as MESA's do.
    bool counted = true;
    double cghat = 0.0;
    double cdhat = 0.0;
    if (HFETAcontrolVoltages(here, model->channelType, circuit, &v)) {
        counted = false;
        HFETApredicted(state0, v, &cghat, &cdhat);
        if (HFETAbypass(circuit, state0, v, cghat, cdhat)) {
            // The stored currents and conductances belong to the stored voltages. Pairing them
            // with the new ones would shift the companion sources.
            const Hfet1Voltages stored { state0[HFETA_S_VGS], state0[HFETA_S_VGD], state0[HFETA_S_VGSPP],
                state0[HFETA_S_VGDPP] };
            HFETAstamp(model, here, circuit->rhs, stored, HFETAstoredPoint(state0));
            return ERR_OK;
        }
        // Limiting follows the prediction, so cghat and cdhat describe the unlimited step, and a
        // strongly limited one tends to fail the convergence test. The double-primed voltages are
        // not limited.
        v.vgs = limitGateVoltage(v.vgs, state0[HFETA_S_VGS], here->tVto);
        v.vgd = limitGateVoltage(v.vgd, state0[HFETA_S_VGD], here->tVto);
    }
    // The zeros matter: in a plain operating point HFETAcharges is not called, and the charging
    // currents and conductances must contribute nothing.
    Hfet1Point p {};
    const HfetaChannel ch = HFETAevaluate(model, here, circuit->gmin, v, &p);

    const int mode = circuit->mode;
    if ((mode & (modeTransient | initSmallSignal)) || ((mode & modeTransientOp) && (mode & useInitialConditions))) {
        bool finished = false;
        if (ErrorCode error = HFETAcharges(circuit, model, here, v, ch, &p, &finished))
            return error;
        if (finished)
            return ERR_OK;
    }

    // An off device holds its fixed start all through the initFixed pass,
    // so it is not counted there (else that pass could never end).
    if (!((mode & initFixed) && ((mode & useInitialConditions) || here->off))) {
        // `counted` is tested first because after a prescribed start cghat and cdhat are still
        // zero and mean nothing.
        if (counted || !HFETAclose(cghat, p.cg, circuit->reltol, circuit->abstol) ||
            std::fabs(cdhat - p.cd) > circuit->reltol * std::max(std::fabs(cdhat), std::fabs(p.cd)) + circuit->abstol) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->header;
        }
    }
    // Stores the voltages after limiting, so the next iteration limits and predicts from the point
    // really evaluated.
    HFETAstore(state0, v, p);
    HFETAstamp(model, here, circuit->rhs, v, p);
    return ERR_OK;
}

} // namespace

ErrorCode HFETAload(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Hfet1Model, Hfet1Instance>(head,
        [circuit](const Hfet1Model* model, Hfet1Instance* here) { return HFETAloadInstance(model, here, circuit); });
}
