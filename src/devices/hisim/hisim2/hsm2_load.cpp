// The HiSIM2 load: biases, bypass, limiting and the evaluation (see the
// header).
#include "devices/hisim/hisim2/hsm2_load.h"

#include "circuit/circuit.h"
#include "circuit/limiting.h"
#include "devices/common/dev_visit.h"
#include "devices/hisim/common/hsm_const.h"
#include "devices/hisim/hisim2/hsm2_predict.h"
#include "devices/hisim/hisim2/hsm2_tables.h"
#include "devices/hisim/hisim2/hsm2_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// The six node biases a load reads.
struct HSM2nodeBiases {
    // Several functions fill this struct by position, so a reordered member would silently
    // exchange biases in them.
    double vbs, vgs, vds, vges, vdbs, vsbs;
};

// What a model's instances share in one load.
struct HSM2loadContext {
    // The three tolerances already contain the model's byptol factor.
    const HSM2model* model;
    CircuitRecord* circuit;
    bool chargeNeeded;
    double reltolB, abstolB, vntolB;
};

HSM2nodeBiases HSM2fromState(const double* s)
{
    return { s[HSM2_st_vbs], s[HSM2_st_vgs], s[HSM2_st_vds], s[HSM2_st_vges], s[HSM2_st_vdbs], s[HSM2_st_vsbs] };
}

// The predictor: the state of the last step carried into state 0, the
// bias extrapolated from the last two.
HSM2nodeBiases HSM2predicted(CircuitRecord* c, int base)
{
    double* s0 = c->stateVectors[0] + base;
    const double* s1 = c->stateVectors[1] + base;
    const double* s2 = c->stateVectors[2] + base;
    // The ratio of the new step to the previous one gives a linear extrapolation. With s2 = 0.7,
    // s1 = 0.8 and x = 0.5 the prediction is 1.5 · 0.8 − 0.5 · 0.7 = 0.85. The previous step must
    // not be 0.
    const double x = c->stepSize / c->pastSteps[1];
    // Indexed directly by state slot, so the six bias slots must have numbers below 8.
    double v[8] = {};
    for (int slot : { HSM2_st_vbs, HSM2_st_vgs, HSM2_st_vds, HSM2_st_vges, HSM2_st_vdbs, HSM2_st_vsbs }) {
        s0[slot] = s1[slot];
        v[slot] = (1.0 + x) * s1[slot] - x * s2[slot];
    }
    // The drain-referred slots follow from the copied ones, so that the limiting later compares
    // against one consistent set of old biases.
    s0[HSM2_st_vbd] = s0[HSM2_st_vbs] - s0[HSM2_st_vds];
    s0[HSM2_st_vdbd] = s0[HSM2_st_vdbs] - s0[HSM2_st_vds];
    return { v[HSM2_st_vbs], v[HSM2_st_vgs], v[HSM2_st_vds], v[HSM2_st_vges], v[HSM2_st_vdbs], v[HSM2_st_vsbs] };
}

HSM2nodeBiases HSM2fromSolution(const HSM2instance* here, const double* v, int type)
{
    // Biases are referred to the internal source and multiplied by the type, so a p-channel device
    // is computed as n-channel. With type −1, a gate at 1.0 and a source at 1.8 give Vgs = 0.8.
    const double vs = v[here->sNodePrime];
    return { type * (v[here->bNodePrime] - vs), type * (v[here->gNodePrime] - vs), type * (v[here->dNodePrime] - vs),
        type * (v[here->header.terminalNodes[1]] - vs), type * (v[here->dbNode] - vs), type * (v[here->sbNode] - vs) };
}

// A voltage change within the bypass tolerance.
bool HSM2voltageWithin(double delta, double now, double stored, const HSM2loadContext& x)
{
    return std::fabs(delta) < x.reltolB * std::max(std::fabs(now), std::fabs(stored)) + x.vntolB;
}

// The bypass test in its order; the first failure ends it.
bool HSM2bypassPasses(const HSM2loadContext& x, const HSM2instance* here, const double* s0, const HSM2nodeBiases& b,
    const HSM2deltas& d)
{
    const bool network = here->HSM2_corbnet == 1;
    const double vbd = b.vbs - b.vds;
    const double vdbd = b.vdbs - b.vds;
    // The body nodes are tested only with the substrate network on, where they can move
    // independently of Vbs.
    if (network
        && !(HSM2voltageWithin(b.vdbs - s0[HSM2_st_vdbs], b.vdbs, s0[HSM2_st_vdbs], x)
            && HSM2voltageWithin(vdbd - s0[HSM2_st_vdbd], vdbd, s0[HSM2_st_vdbd], x)
            && HSM2voltageWithin(b.vsbs - s0[HSM2_st_vsbs], b.vsbs, s0[HSM2_st_vsbs], x)))
        return false;
    if (!(HSM2voltageWithin(d.vbs, b.vbs, s0[HSM2_st_vbs], x) && HSM2voltageWithin(d.vbd, vbd, s0[HSM2_st_vbd], x)
            && HSM2voltageWithin(d.vgs, b.vgs, s0[HSM2_st_vgs], x)
            && HSM2voltageWithin(d.vds, b.vds, s0[HSM2_st_vds], x)))
        return false;
    // Reached only when the voltage changes are small: the last evaluation's currents are extended
    // by the bias changes and compared with the currents themselves.
    const HSM2prediction p = HSM2predict(here->out, here->HSM2_mode, d, HSM2_PREDICT_BYPASS);
    if (!HSM2within(p.cdhat, p.cd, x.reltolB, x.abstolB))
        return false;
    if (x.model->HSM2_coiigs != 0
        && !(HSM2within(p.igbhat, p.igb, x.reltolB, x.abstolB) && HSM2within(p.igshat, p.igs, x.reltolB, x.abstolB)
            && HSM2within(p.igdhat, p.igd, x.reltolB, x.abstolB)))
        return false;
    // The bulk current's absolute tolerance is inside the product.
    return std::fabs(p.cbhat - p.cb) < x.reltolB * (std::max(std::fabs(p.cbhat), std::fabs(p.cb)) + x.abstolB);
}

// The limiting of the gate, drain and junction biases against the stored
// ones; returns the junction limiter's flag.
int HSM2limit(const HSM2model* model, const HSM2instance* here, const double* s0, HSM2nodeBiases* b)
{
    const double von = here->out.HSM2_von;
    const double vdsPre = b->vds;
    // Vgd is taken before anything is limited. The forward branch forms Vds as limited Vgs − Vgd,
    // so a cut in Vgs carries over to Vds: with Vgs = 3, Vds = 2 and Vgs limited to 1.5, Vds
    // enters its own limiter as 0.5.
    double vgd = b->vgs - b->vds;
    // The stored Vds, not the new one, chooses the branch. In reverse operation the drain acts as
    // the source, so Vgd is limited in place of Vgs, Vds is limited with its sign turned, and Vgs
    // is rebuilt from the two results.
    if (!(s0[HSM2_st_vds] >= 0.0)) {
        vgd = limitGateVoltage(vgd, s0[HSM2_st_vgs] - s0[HSM2_st_vds], von);
        b->vds = -limitDrainSourceVoltage(-(b->vgs - vgd), -s0[HSM2_st_vds]);
        b->vgs = vgd + b->vds;
        if (here->HSM2_corg == 1)
            b->vges = limitGateVoltage(b->vges - vdsPre, s0[HSM2_st_vges] - s0[HSM2_st_vds], von) + b->vds;
    } else {
        b->vgs = limitGateVoltage(b->vgs, s0[HSM2_st_vgs], von);
        b->vds = limitDrainSourceVoltage(b->vgs - vgd, s0[HSM2_st_vds]);
        if (here->HSM2_corg == 1)
            b->vges = limitGateVoltage(b->vges, s0[HSM2_st_vges], von);
    }
    const double vt = HSM_VT0;
    const double vcrit = model->HSM2_vcrit;
    const bool network = here->HSM2_corbnet == 1;
    int check = 1;
    int drainBody = 0;
    int sourceBody = 0;
    // This branch goes by the Vds just limited, which may differ in sign from the stored one. In
    // reverse, the bias to the drain is limited and the source-referred bias rebuilt with the new
    // Vds.
    if (!(b->vds >= 0.0)) {
        const double vbd = limitJunctionVoltage(b->vbs - vdsPre, s0[HSM2_st_vbd], vt, vcrit, &check);
        b->vbs = vbd + b->vds;
        if (network) {
            b->vdbs = limitJunctionVoltage(b->vdbs - vdsPre, s0[HSM2_st_vdbd], vt, vcrit, &drainBody) + b->vds;
            b->vsbs = limitJunctionVoltage(b->vsbs - b->vds, s0[HSM2_st_vsbs] - s0[HSM2_st_vds], vt, vcrit, &sourceBody)
                + b->vds;
        }
    } else {
        b->vbs = limitJunctionVoltage(b->vbs, s0[HSM2_st_vbs], vt, vcrit, &check);
        if (network) {
            b->vdbs = limitJunctionVoltage(b->vdbs, s0[HSM2_st_vdbs], vt, vcrit, &drainBody);
            b->vsbs = limitJunctionVoltage(b->vsbs, s0[HSM2_st_vsbs], vt, vcrit, &sourceBody);
        }
    }
    // With the network on, the two body junctions decide the flag and the result of the Vbs
    // limiter is dropped.
    if (network)
        check = drainBody || sourceBody ? 1 : 0;
    return check;
}

// The biases as the stamps read them, from the node biases.
HSM2loadBiases HSM2derived(const HSM2instance* here, const HSM2nodeBiases& b)
{
    // Zeroing leaves `bypass` and `chargeTerms` false until the caller sets them.
    HSM2loadBiases d {};
    d.vbs = b.vbs;
    d.vgs = b.vgs;
    d.vds = b.vds;
    d.vbd = b.vbs - b.vds;
    d.vgd = b.vgs - b.vds;
    d.vgb = b.vgs - b.vbs;
    const bool network = here->HSM2_corbnet == 1;
    // With the network on, the junctions see their own body nodes instead of the common bulk node.
    d.vbsJunction = network ? b.vsbs : d.vbs;
    d.vbdJunction = network ? b.vdbs - b.vds : d.vbd;
    return d;
}

ErrorCode HSM2loadInstance(const HSM2loadContext& x, HSM2instance* here)
{
    CircuitRecord* c = x.circuit;
    const HSM2model* model = x.model;
    const int type = model->HSM2_type;
    const int mode = c->mode;
    double* s0 = c->stateVectors[0] + here->header.stateBase;
    HSM2nodeBiases b {};
    bool fromSolution = false;
    // The order of the cases matters: a mode with several bits set takes the first that fits.
    if (mode & initSmallSignal) {
        b = HSM2fromState(s0);
    } else if (mode & initTransient) {
        b = HSM2fromState(c->stateVectors[1] + here->header.stateBase);
    } else if ((mode & initJunction) && here->HSM2_off == 0) {
        b.vds = type * here->HSM2_icVDS;
        b.vgs = b.vges = type * here->HSM2_icVGS;
        b.vbs = b.vdbs = b.vsbs = type * here->HSM2_icVBS;
        // All-zero initial conditions are replaced by a small starting bias. The zeros are kept
        // only when initial conditions are requested and none of the four analysis bits is set.
        if (b.vds == 0.0 && b.vgs == 0.0 && b.vbs == 0.0
            && ((mode & (modeTransient | modeSmallSignal | modeDcOp | modeDcSweep)) || !(mode & useInitialConditions))) {
            b = { 0.0, 0.1, 0.1, 0.1, 0.0, 0.0 };
        }
    } else if ((mode & (initJunction | initFixed)) && here->HSM2_off != 0) {
        b = {};
    } else {
        // Only these biases pass through the bypass test and the limiting; the other cases are
        // used as they stand.
        fromSolution = true;
        b = (mode & initPredictor) ? HSM2predicted(c, here->header.stateBase)
                                   : HSM2fromSolution(here, c->rhsOld, type);
    }
    // Kept from before the limiting, for the table line.
    const double vdsPre = b.vds;
    // Stays 1 when no limiter runs, so a start from initial conditions counts as not converged and
    // forces another iteration.
    int check = 1;
    if (fromSolution) {
        HSM2deltas d = HSM2deltasAgainst(s0, b.vbs, b.vgs, b.vds);
        if (here->HSM2_corbnet == 1) {
            d.vbsJunction = b.vsbs - s0[HSM2_st_vsbs];
            d.vbdJunction = (b.vdbs - b.vds) - s0[HSM2_st_vdbd];
        }
        // The predictor is never bypassed. A bypass returns before the state is written or an
        // evaluation counted, so slow drifts are still measured against the last evaluated biases.
        if (!(mode & initPredictor) && model->HSM2_bypassOn && HSM2bypassPasses(x, here, s0, b, d)) {
            // The stamps need the biases at which the kept currents and conductances were
            // computed, hence the stored ones and not this iteration's.
            HSM2nodeBiases stored = HSM2fromState(s0);
            HSM2loadBiases kept = HSM2derived(here, stored);
            kept.vbd = s0[HSM2_st_vbd];
            if (here->HSM2_corbnet == 1) {
                kept.vbsJunction = s0[HSM2_st_vsbs];
                kept.vbdJunction = s0[HSM2_st_vdbd];
            } else {
                kept.vbdJunction = kept.vbd;
            }
            const bool charges = (mode & (modeTransient | modeSmallSignal))
                || ((mode & modeTransientOp) && (mode & useInitialConditions));
            kept.bypass = charges;
            kept.chargeTerms = charges && x.chargeNeeded;
            return HSM2stamp(model, here, c, kept);
        }
        check = HSM2limit(model, here, s0, &b);
    }
    HSM2loadBiases lb = HSM2derived(here, b);
    lb.chargeTerms = x.chargeNeeded;
    double ivds = lb.vds, ivgs = lb.vgs, ivbs = lb.vbs;
    // The evaluation gets Vds ≥ 0. For Vds = −1, Vgs = 0.5, Vbs = 0 the ends are exchanged: ivds =
    // 1, ivgs = 1.5, ivbs = 1. The two junction biases are passed without exchange, and HSM2_mode
    // records the orientation.
    if (lb.vds >= 0.0) {
        here->HSM2_mode = 1;
    } else {
        here->HSM2_mode = -1;
        ivds = -lb.vds;
        ivgs = lb.vgd;
        ivbs = lb.vbd;
    }
    HSM2traceGiven(model, here, ivds, ivgs, ivbs);
    // A failure leaves before the count and the state biases below are updated.
    if (HSM2evaluate(ivds, ivgs, ivbs, lb.vbsJunction, lb.vbdJunction, here, const_cast<HSM2model*>(model), c) != 0)
        return ERR_IMPOSSIBLE; // 1: the evaluation failed
    HSM2outputs& o = here->out;
    // The bulk charge closes the balance, so the four terminal charges sum to 0.
    o.HSM2_qb = -(o.HSM2_qg + o.HSM2_qd + o.HSM2_qs);
    // Must follow the evaluation: HSM2saveSolution takes 0 to mean that no earlier solution
    // exists.
    here->HSM2_called++;
    HSM2traceReturned(model, here, c, ivds, ivgs, ivbs, b.vbs, b.vds, b.vgs);
    bool showPhysVal = true;
    // An off instance during initFixed is exempt, as its biases are imposed at 0.
    if ((here->HSM2_off == 0 || !(mode & initFixed)) && check == 1) {
        c->nonConverged++;
        showPhysVal = false;
    }
    // The limited biases are stored, since they belong to the outputs just computed and are the
    // reference for the next bypass test and limiting.
    s0[HSM2_st_vbs] = b.vbs;
    s0[HSM2_st_vbd] = lb.vbd;
    s0[HSM2_st_vgs] = b.vgs;
    s0[HSM2_st_vds] = b.vds;
    s0[HSM2_st_vsbs] = b.vsbs;
    s0[HSM2_st_vdbs] = b.vdbs;
    s0[HSM2_st_vdbd] = b.vdbs - b.vds;
    s0[HSM2_st_vges] = b.vges;
    if (DEVisGiven<HSM2modelTable, &HSM2model::HSM2_show>(model) && (mode & (modeDcOp | modeTransientOp | modeDcSweep))
        && !(mode & (initJunction | initFixed)) && showPhysVal) {
        HSM2printTables(here, model, vdsPre, b.vgs, b.vbs, lb.vgb);
        HSM2showHeaderDone();
    }
    return HSM2stamp(model, here, c, lb);
}

} // namespace

ErrorCode HSM2load(ModelHeader* head, CircuitRecord* circuit)
{
    const int mode = circuit->mode;
    const bool chargeNeeded = (mode & (initSmallSignal | modeTransient | modeSmallSignal))
        || ((mode & modeTransientOp) && (mode & useInitialConditions));
    return DEVvisitModels<HSM2model>(head, [&](HSM2model* model) {
        const double byptol = model->HSM2_byptol;
        // Bypass needs both the circuit's option and a positive model tolerance.
        model->HSM2_bypassOn = byptol > 0.0 && circuit->bypass != 0 ? 1 : 0;
        // A byptol of 0.5 with reltol 1e-3 gives 5e-4, so a smaller byptol makes bypassing rarer.
        const HSM2loadContext x { model, circuit, chargeNeeded, circuit->reltol * byptol, byptol * circuit->abstol,
            byptol * circuit->vntol };
        return HSM2visitInstancesOf<HSM2_WALK_LOAD>(model, [&](HSM2instance* here) { return HSM2loadInstance(x, here); });
    });
}
