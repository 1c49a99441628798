// The load of B3SOIFD and B3SOIDD, one code path with the kind's
// evaluation as a parameter (B3SOIFDloadKind), for every owned instance:
//   1. the voltages by the circuit's mode: from the states, the initial
//      conditions, the predictor, or the Newton iterate through the step
//      limiter (3 V on the nodes);
//   2. the bypass test, else the body (0.2 V; a floating body's negative
//      value clamped to 0 in the DC modes) and temperature (5 K) limits;
//   3. the orientation and the kind's evaluation;
//   4. the linearisation on the instance's nodes, the states and the
//      integration of the charges (b3soifd_linear.cpp);
//   5. the stamps, the debug nodes, the convergence count, the NaN check
//      and the debug log (b3soifd_log.h).
// A failed integration ends the load with its code.
#include "devices/soi/common/b3soifd_linear.h"
#include "devices/soi/common/b3soifd_log.h"

#include "devices/common/dev_count.h"
#include "devices/common/dev_visit.h"
#include "devices/soi/common/soi_limit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using M = B3SOIFDmodel;
using I = B3SOIFDinstance;

// The differences vbs to vps are multiplied by the device type and taken against the internal
// source, while vg to ve are physical node voltages. Both sets go into the states: the first feeds
// the evaluation and the bypass test, the second the step limiter.
struct Voltages {
    double vbs, vgs, vds, ves, vps, delTemp;
    double vg, vd, vs, vp, ve;
};

// Direct voltages go straight to the evaluation; Iterate ones pass the bypass test and, if that
// fails, the body and temperature limits.
enum class Path { Direct, Iterate };

// Step 1.
Path terminalVoltages(const M* m, I* h, const CircuitRecord* c, bool selfHeat, Voltages* v, int* check, B3SOIFDlog& log)
{
    const int mode = c->mode;
    const int base = h->head.header.stateBase;
    const double* s0 = c->stateVectors[0] + base;
    const double* s1 = c->stateVectors[1] + base;
    const double* s2 = c->stateVectors[2] + base;
    const double* x = c->rhsOld;
    const int* t = h->head.header.terminalNodes;
    const int g = t[MOS_GATE_TERMINAL];
    const int e = t[B3SOIFD_BACKGATE_TERMINAL];
    const int dp = h->head.drainPrimeNode;
    const int sp = h->head.sourcePrimeNode;
    const double type = m->type;
    // Small-signal setup reads the present state, and the first transient step reads the previous
    // one. The node voltages come from the last solution in both cases.
    if (mode & (initSmallSignal | initTransient)) {
        const bool small = mode & initSmallSignal;
        const double* from = small ? s0 : s1;
        v->vbs = from[B3SOIFD_STATE_VBS];
        v->vgs = from[B3SOIFD_STATE_VGS];
        v->vds = from[B3SOIFD_STATE_VDS];
        v->ves = from[B3SOIFD_STATE_VES];
        v->vps = from[B3SOIFD_STATE_VPS];
        v->delTemp = from[B3SOIFD_STATE_DELTEMP];
        v->vg = x[g];
        v->vd = x[dp];
        v->vs = x[sp];
        v->vp = x[h->pNode];
        v->ve = x[e];
        if (small) {
            log.line(2, "... INIT SMSIG ...\n");
            if (h->debug > 0)
                std::fprintf(stderr, "DC op. point converge with %d iterations\n", h->iterationCount);
        } else {
            log.line(2, "... Init Transient ....\n");
            if (h->debug > 0)
                std::fprintf(stderr, "Transient operation point converge with %d iterations\n", h->iterationCount);
            h->iterationCount = 0;
        }
        return Path::Direct;
    }
    if ((mode & initJunction) && !h->off) {
        v->vbs = type * h->icVBS;
        v->vds = type * h->icVDS;
        v->vgs = type * h->icVGS;
        v->ves = type * h->icVES;
        v->vps = type * h->icVPS;
        v->vg = v->vd = v->vs = v->vp = v->ve = v->delTemp = 0.0;
        // Self-heating may have moved phi during an earlier analysis, so a fresh start returns to
        // the size parameter's value.
        h->phi = h->sizeParams->phi;
        h->iterationCount = 0;
        log.line(2, "... INIT JCT ...\n");
        // Only an all-zero start is replaced, to begin near the threshold and not from a device
        // that is fully off. Outside the listed modes, zeros are kept when useInitialConditions is
        // set.
        if (v->vds == 0.0 && v->vgs == 0.0 && v->vbs == 0.0
            && ((mode & (modeTransient | modeSmallSignal | modeDcOp | modeDcSweep))
                || !(mode & useInitialConditions))) {
            v->vbs = 0.0;
            v->vgs = type * 0.1 + h->sizeParams->vth0;
            v->vds = v->ves = v->vps = 0.0;
        }
        return Path::Direct;
    }
    // An instance marked off starts from zero bias, both at the junction start and while it is
    // held fixed.
    if ((mode & (initJunction | initFixed)) && h->off) {
        *v = Voltages {};
        h->iterationCount = 0;
        return Path::Direct;
    }
    if (mode & initPredictor) {
        double* w0 = c->stateVectors[0] + base;
        // Linear extrapolation over the last two accepted points: with previous values 1.0 and 0.8
        // and a step half as long as the last, xfact is 0.5 and the prediction is 1.5 - 0.4 = 1.1.
        const double xfact = c->stepSize / c->pastSteps[1];
        auto extrapolate = [&](int slot) {
            // The previous value also goes into the present state, which the bypass test and the
            // limiter use as their reference.
            w0[slot] = s1[slot];
            return (1.0 + xfact) * s1[slot] - xfact * s2[slot];
        };
        v->vbs = extrapolate(B3SOIFD_STATE_VBS);
        v->vgs = extrapolate(B3SOIFD_STATE_VGS);
        v->ves = extrapolate(B3SOIFD_STATE_VES);
        v->vps = extrapolate(B3SOIFD_STATE_VPS);
        v->vds = extrapolate(B3SOIFD_STATE_VDS);
        v->ve = extrapolate(B3SOIFD_STATE_VE);
        v->delTemp = extrapolate(B3SOIFD_STATE_DELTEMP);
        w0[B3SOIFD_STATE_VBD] = w0[B3SOIFD_STATE_VBS] - w0[B3SOIFD_STATE_VDS];
        // Depends on the node voltage slots lying next to each other from VG to VE.
        for (int slot = B3SOIFD_STATE_VG; slot <= B3SOIFD_STATE_VE; slot++)
            w0[slot] = s1[slot];
        // The node voltages are rebuilt from the extrapolated backgate and the differences. The
        // source comes first because the other three are measured from it.
        v->vs = v->ve - type * v->ves;
        v->vg = type * v->vgs + v->vs;
        v->vd = type * v->vds + v->vs;
        v->vp = type * v->vps + v->vs;
        // The one place here where phi follows the device temperature. It is done once per time
        // point, so phi does not shift between Newton iterations.
        if (selfHeat)
            h->phi = 2.0 * h->vtmInst * std::log(h->sizeParams->nch / h->niInst);
        if (h->debug > 0)
            std::fprintf(stderr, "Time = %.6e converge with %d iterations\n", c->currentTime, h->iterationCount);
        log.line(2, "... PREDICTOR calculation ....\n");
        h->iterationCount = 0;
        return Path::Iterate;
    }
    // The body voltage uses the unlimited source on purpose: limitBody() applies its own, tighter
    // limit to it later. delTemp is likewise taken raw here and limited there.
    const double vsFree = x[sp];
    v->vg = SOIstepLimit(x[g], s0[B3SOIFD_STATE_VG], 3.0, check);
    v->vd = SOIstepLimit(x[dp], s0[B3SOIFD_STATE_VD], 3.0, check);
    v->vs = SOIstepLimit(x[sp], s0[B3SOIFD_STATE_VS], 3.0, check);
    v->vp = SOIstepLimit(x[h->pNode], s0[B3SOIFD_STATE_VP], 3.0, check);
    v->ve = SOIstepLimit(x[e], s0[B3SOIFD_STATE_VE], 3.0, check);
    v->delTemp = x[h->tempNode];
    v->vbs = type * (x[h->bNode] - vsFree);
    // Formed from the limited node voltages, so the differences and the stored node voltages
    // agree.
    v->vps = type * (v->vp - v->vs);
    v->vgs = type * (v->vg - v->vs);
    v->ves = type * (v->ve - v->vs);
    v->vds = type * (v->vd - v->vs);
    if (log.open()) {
        log.line(2, "... DC calculation ....\n");
        log.line(2, "Vg = %.10f; Vb = %.10f; Vs = %.10f\n", x[g], x[h->bNode], x[t[MOS_SOURCE_TERMINAL]]);
        log.line(2, "Vd = %.10f; Vsp = %.10f; Vdp = %.10f\n", x[t[MOS_DRAIN_TERMINAL]], x[sp], x[dp]);
        log.line(2, "Ve = %.10f; Vp = %.10f; delTemp = %.10f\n", x[e], x[h->pNode], x[h->tempNode]);
    }
    return Path::Iterate;
}

// Step 2: whether the instance may keep its last evaluation.
bool bypassed(const I* h, const CircuitRecord* c, const Voltages& v, int check, B3SOIFDlog& log)
{
    // Compares the new voltages with those of the last evaluation, then the currents extrapolated
    // from it with the stored currents. Each test has to pass for the instance to be kept.
    const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
    const double vbd = v.vbs - v.vds;
    const double vgd = v.vgs - v.vds;
    const double ved = v.ves - v.vds;
    const double dvbs = v.vbs - s0[B3SOIFD_STATE_VBS];
    const double dvbd = vbd - s0[B3SOIFD_STATE_VBD];
    const double dvgs = v.vgs - s0[B3SOIFD_STATE_VGS];
    const double dves = v.ves - s0[B3SOIFD_STATE_VES];
    const double dvps = v.vps - s0[B3SOIFD_STATE_VPS];
    const double dvds = v.vds - s0[B3SOIFD_STATE_VDS];
    const double dvgd = vgd - (s0[B3SOIFD_STATE_VGS] - s0[B3SOIFD_STATE_VDS]);
    const double dved = ved - (s0[B3SOIFD_STATE_VES] - s0[B3SOIFD_STATE_VDS]);
    const double dT = v.delTemp - s0[B3SOIFD_STATE_DELTEMP];
    double cdhat;
    // In reverse mode the stored conductances refer to the physical drain as source. The gate,
    // body and backgate changes are therefore taken against the drain, and the change in vds
    // enters with a minus sign.
    if (h->mode >= 0) {
        cdhat = h->cd + (h->gm - h->gjdg) * dvgs + (h->gds - h->gjdd) * dvds + (h->gmbs - h->gjdb) * dvbs
            + (h->gme - h->gjde) * dves + (h->gmT - h->gjdT) * dT;
    } else {
        cdhat = h->cd - (h->gds - h->gjdd) * dvds + (h->gm - h->gjdg) * dvgd + (h->gmbs - h->gjdb) * dvbd
            + (h->gme - h->gjde) * dved + (h->gmT - h->gjdT) * dT;
    }
    const double cbhat
        = h->cb + h->gbgs * dvgs + h->gbds * dvds + h->gbbs * dvbs + h->gbes * dves + h->gbps * dvps + h->gbT * dT;
    // Relative tolerance plus a floor: with reltol = 1e-3 and a floor of 1e-6, a change of 5e-4 at
    // 1 V passes and one of 2e-3 does not.
    auto within = [c](double now, double then, double delta, double floor) {
        return std::fabs(delta) < c->reltol * std::max(std::fabs(now), std::fabs(then)) + floor;
    };
    const double vntol = c->vntol;
    if (log.open()) {
        log.line(3, "Convergent Criteria : vbs %d  vds %d  vgs %d  ves %d  vps %d  temp %d\n",
            int(within(v.vbs, s0[B3SOIFD_STATE_VBS], dvbs, vntol)),
            int(within(v.vds, s0[B3SOIFD_STATE_VDS], dvds, vntol)),
            int(within(v.vgs, s0[B3SOIFD_STATE_VGS], dvgs, vntol)),
            int(within(v.ves, s0[B3SOIFD_STATE_VES], dves, vntol)),
            int(within(v.vps, s0[B3SOIFD_STATE_VPS], dvps, vntol)),
            int(within(v.delTemp, s0[B3SOIFD_STATE_DELTEMP], dT, 1.0e4 * vntol)));
        log.line(3, "delCd %.4e, delCb %.4e\n", std::fabs(cdhat - h->cd), std::fabs(cbhat - h->cb));
    }
    // A predictor step is evaluated in full, and so is an iteration in which a limiter acted or
    // which follows a failed convergence: in those cases the voltages are not settled yet.
    if ((c->mode & initPredictor) || !c->bypass || check || h->convergenceFailed)
        return false;
    if (!within(v.vbs, s0[B3SOIFD_STATE_VBS], dvbs, vntol) || !within(vbd, s0[B3SOIFD_STATE_VBD], dvbd, vntol)
        || !within(v.vgs, s0[B3SOIFD_STATE_VGS], dvgs, vntol) || !within(v.ves, s0[B3SOIFD_STATE_VES], dves, vntol))
        return false;
    // The contact voltage matters only where the contact is a node of its own.
    if (h->bodyMode != B3SOIFD_FLOATING_BODY && h->bodyMode != B3SOIFD_BODY_TIED
        && !within(v.vps, s0[B3SOIFD_STATE_VPS], dvps, vntol))
        return false;
    // The floor is 1e4 times the voltage one, 0.01 K for vntol = 1e-6.
    if (h->tempNode != 0 && !within(v.delTemp, s0[B3SOIFD_STATE_DELTEMP], dT, 1.0e4 * vntol))
        return false;
    if (!within(v.vds, s0[B3SOIFD_STATE_VDS], dvds, vntol))
        return false;
    // Voltages within tolerance can still change a steep junction current noticeably, so the
    // predicted drain and body currents must agree as well.
    if (!within(cdhat, h->cd, cdhat - h->cd, c->abstol))
        return false;
    return within(cbhat, h->cb, cbhat - h->cb, c->abstol);
}

// Step 2, not bypassed.
void limitBody(const I* h, const CircuitRecord* c, Voltages* v, int* check, B3SOIFDlog& log)
{
    const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
    const bool dc = c->mode & (modeDcOp | modeTransientOp | modeDcSweep);
    const bool clamp = h->floatingBody && dc;
    log.line(2, "Limited : vgs = %.8f\n", v->vgs);
    log.line(2, "Limited : vds = %.8f\n", v->vds);
    // The reference is the junction at the source side of the stored bias, vbs or vbd by the sign
    // of the stored vds, while the new bias picks its junction by its own sign.
    const double old = s0[B3SOIFD_STATE_VDS] >= 0.0 ? s0[B3SOIFD_STATE_VBS] : s0[B3SOIFD_STATE_VBD];
    log.line(2, "Before lim : vbs = %.8f, after = ", v->vbs);
    if (v->vds >= 0.0) {
        v->vbs = SOIstepLimit(v->vbs, old, 0.2, check);
        if (clamp && v->vbs < 0.0)
            v->vbs = 0.0;
        log.line(2, "%.8f\n", v->vbs);
    } else {
        // In reverse mode the drain acts as the source, so vbd is limited and vbs is derived from
        // it: vds = -1 and vbs = -0.3 give vbd = 0.7, which is cut to 0.4 from an old value of
        // 0.2, and vbs becomes -0.6.
        double vbd = SOIstepLimit(v->vbs - v->vds, old, 0.2, check);
        if (clamp && vbd < 0.0)
            vbd = 0.0;
        v->vbs = vbd + v->vds;
        log.line(2, "%.8f\n", vbd);
    }
    v->delTemp = SOIstepLimit(v->delTemp, s0[B3SOIFD_STATE_DELTEMP], 5.0, check);
}

// The node of each local node.
void localNodes(const I* h, int* node)
{
    const int* t = h->head.header.terminalNodes;
    node[B3SOIFD_L_G] = t[MOS_GATE_TERMINAL];
    node[B3SOIFD_L_DP] = h->head.drainPrimeNode;
    node[B3SOIFD_L_SP] = h->head.sourcePrimeNode;
    node[B3SOIFD_L_B] = h->bNode;
    node[B3SOIFD_L_E] = t[B3SOIFD_BACKGATE_TERMINAL];
    node[B3SOIFD_L_P] = h->pNode;
    node[B3SOIFD_L_T] = h->tempNode;
}

// Step 5: the stamps, all times m.
void stamp(const M* m, I* h, CircuitRecord* c, const B3SOIFDloadKind& kind, bool charges, const double* ceqq)
{
    (void)m;
    // Solves for currents flowing from the nodes into the device: conductances add to the matrix
    // and equivalent currents are subtracted from the right side. The rows come from the instance,
    // so after a bypass the last linearisation is stamped again.
    const double mult = h->m;
    const double ag0 = charges ? c->integCoeffs[0] : 0.0;
    SparseElement* const* el = h->elements;
    int node[B3SOIFD_LOCAL_NODES];
    localNodes(h, node);
    double* rhs = c->rhs;
    const bool bodyRow = kind.variant->bodyRow;
    for (int r = 0; r < B3SOIFD_LOCAL_NODES; r++) {
        // Without a body row, neither the body's equation nor its column is stamped.
        if (!bodyRow && r == B3SOIFD_L_B)
            continue;
        rhs[node[r]] -= mult * (h->ceqLocal[r] + (charges ? ceqq[r] : 0.0));
        for (int k = 0; k < B3SOIFD_LOCAL_NODES; k++) {
            const int e = B3SOIFDlocalElements[r][k];
            // Some entries have no element in the table, and others were not allocated for this
            // instance. The gmin and series entries further down have no such test and must exist
            // for every instance.
            if (e < 0 || !el[e] || (!bodyRow && k == B3SOIFD_L_B))
                continue;
            // ag0 is 0 when no charges are integrated, so leftover capacitances cannot enter the
            // matrix.
            el[e]->Re += mult * (h->gLocal[r][k] + ag0 * h->cLocal[r][k]);
        }
    }
    // gmin: 1e-6 of it between gate and body (B3SOIDD), or all of it
    // between gate and internal drain (B3SOIFD, which has no body row).
    if (bodyRow) {
        const double g6 = mult * c->gmin * 1.0e-6;
        el[B3SOIFD_G_G]->Re += g6;
        el[B3SOIFD_G_B]->Re -= g6;
        el[B3SOIFD_B_G]->Re -= g6;
        el[B3SOIFD_B_B]->Re += g6;
    } else {
        const double g = mult * c->gmin;
        el[B3SOIFD_G_G]->Re += g;
        el[B3SOIFD_G_DP]->Re -= g;
        el[B3SOIFD_DP_G]->Re -= g;
        el[B3SOIFD_DP_DP]->Re += g;
    }
    // The series conductances between the outer and internal nodes are linear, so they need no
    // right-side term.
    const double gdc = h->drainConductance;
    const double gsc = h->sourceConductance;
    el[B3SOIFD_D_D]->Re += mult * gdc;
    el[B3SOIFD_D_DP]->Re -= mult * gdc;
    el[B3SOIFD_DP_D]->Re -= mult * gdc;
    el[B3SOIFD_DP_DP]->Re += mult * gdc;
    el[B3SOIFD_S_S]->Re += mult * gsc;
    el[B3SOIFD_S_SP]->Re -= mult * gsc;
    el[B3SOIFD_SP_S]->Re -= mult * gsc;
    el[B3SOIFD_SP_SP]->Re += mult * gsc;
}

void debugNodes(I* h, CircuitRecord* c)
{
    // Runs for levels above 1 and for -1. Each debug node gets the equation m * voltage = value;
    // the right side is assigned, not accumulated.
    if (h->debug <= 1 && h->debug != -1)
        return;
    for (int k = 0; k < B3SOIFD_DEBUG_NODES; k++) {
        c->rhs[h->debugNodes[k]] = h->debugNodeValues[k];
        h->elements[B3SOIFD_DEBUG_FIRST + k]->Re += h->m;
    }
}

// Loads one instance in a fixed order: voltages, bypass or limits, orientation, evaluation,
// integration, states and stamps. A bypass skips the evaluation and the state update but still
// integrates the charges where needed and stamps the kept linearisation.
ErrorCode loadInstance(M* m, I* h, CircuitRecord* c, const B3SOIFDloadKind& kind)
{
    const bool selfHeat = m->shmod == 1 && h->rth0 != 0.0;
    B3SOIFDlog log(h, h->debug > 3 ? (m->type >= 1 ? kind.logN : kind.logP) : nullptr);
    log.line(3, "******* Time : %.5e ******* Device:  %s  Iteration:  %d\n", c->currentTime,
        h->head.header.instanceName, h->iterationCount);
    int check = 0;
    Voltages v {};
    const Path path = terminalVoltages(m, h, c, selfHeat, &v, &check, log);
    const int mode = c->mode;
    // Charges are needed in transient and small-signal work, at a transient operating point that
    // starts from initial conditions, and for debug level -1.
    bool chargesNeeded = (mode & (modeTransient | modeSmallSignal | initSmallSignal))
        || ((mode & modeTransientOp) && (mode & useInitialConditions)) || h->debug == -1;
    bool evaluateNow = true;
    bool byPass = false;
    bool chargeTerms = chargesNeeded;
    if (path == Path::Iterate) {
        const bool keep = bypassed(h, c, v, check, log);
        // Cleared only after bypassed() has read it, so a failure forces one full evaluation and
        // not a lasting one.
        h->convergenceFailed = 0;
        if (keep) {
            const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
            // The stored voltages replace the new ones, because the kept conductances and
            // equivalent currents belong to that bias, and the integration multiplies the
            // capacitances by it.
            v.vbs = s0[B3SOIFD_STATE_VBS];
            v.vgs = s0[B3SOIFD_STATE_VGS];
            v.vds = s0[B3SOIFD_STATE_VDS];
            v.ves = s0[B3SOIFD_STATE_VES];
            v.vps = s0[B3SOIFD_STATE_VPS];
            v.delTemp = s0[B3SOIFD_STATE_DELTEMP];
            if (h->debug > 2)
                std::fprintf(stderr, "Bypass for %s...\n", h->head.header.instanceName);
            log.line(2, "... By pass  ....\n");
            log.line(2, "vgs=%.4f, vds=%.4f, vbs=%.4f, ", v.vgs, v.vds, v.vbs);
            log.line(2, "ves=%.4f, vps=%.4f\n", v.ves, v.vps);
            evaluateNow = false;
            // byPass means a kept evaluation whose charges must still be integrated. A kept
            // evaluation in a pure DC mode leaves it false, and the integration is skipped.
            byPass = (mode & (modeTransient | modeSmallSignal))
                || ((mode & modeTransientOp) && (mode & useInitialConditions));
            chargeTerms = byPass;
        } else {
            limitBody(h, c, &v, &check, log);
        }
    }
    const double vbd = v.vbs - v.vds;
    B3SOIFDbias b {};
    b.temp = c->temp;
    b.delTemp = v.delTemp;
    b.selfHeat = selfHeat;
    b.charges = chargesNeeded;
    b.dcMode = mode & (modeDcOp | modeTransientOp | modeDcSweep);
    if (v.vds >= 0.0) {
        b.vds = v.vds, b.vgs = v.vgs, b.vbs = v.vbs, b.vbd = vbd, b.ves = v.ves, b.vps = v.vps;
    } else {
        // Swaps drain and source so that b.vds is never negative: vds = -1, vgs = 0.5 and vbs =
        // -0.2 become b.vds = 1, b.vgs = 1.5, b.vbs = 0.8 and b.vbd = -0.2.
        b.vds = -v.vds, b.vgs = v.vgs - v.vds, b.vbs = vbd, b.vbd = v.vbs, b.ves = v.ves - v.vds;
        b.vps = v.vps - v.vds;
    }
    double ceqq[B3SOIFD_LOCAL_NODES] = {};
    // Runs before the evaluation, and an error ends the load before this instance has stamped
    // anything. A kind without the step leaves the pointer null.
    if (evaluateNow && chargesNeeded && m->xpart >= 0.0 && kind.chargeGap) {
        if (ErrorCode error = kind.chargeGap(m, h))
            return error;
    }
    if (evaluateNow) {
        // Must be set before B3SOIFDlinearise(), which reads it to assign the overlap and box
        // charges to the physical sides.
        h->mode = v.vds >= 0.0 ? 1 : -1;
        log.line(2, "Vgs=%.4f, Vds=%.4f, Vbs=%.4f, ", b.vgs, b.vds, b.vbs);
        log.line(2, "Ves=%.4f, Vps=%.4f, Temp=%.1f\n", b.ves, b.vps, b.temp + b.delTemp);
        const B3SOIFDorientation o = h->mode > 0 ? B3SOIFDorientation { B3SOIFD_L_DP, B3SOIFD_L_SP }
                                                 : B3SOIFDorientation { B3SOIFD_L_SP, B3SOIFD_L_DP };
        // N is the number of independent variables. The temperature comes last, so self-heating
        // needs all six whatever the body mode; the smaller counts spare derivative work where the
        // contact voltage or the temperature does not vary.
        if (selfHeat)
            B3SOIFDlinearise<6>(m, h, b, o, kind.evaluateHeated);
        else if (h->bodyMode == B3SOIFD_BODY_RESISTOR)
            B3SOIFDlinearise<5>(m, h, b, o, kind.evaluate);
        else
            B3SOIFDlinearise<4>(m, h, b, o, kind.evaluateNoContact);
    }
    // Taken from the stored mode and not from the branch above, because a bypassed instance also
    // needs the orientation of its last evaluation.
    const B3SOIFDorientation o = h->mode > 0 ? B3SOIFDorientation { B3SOIFD_L_DP, B3SOIFD_L_SP }
                                             : B3SOIFDorientation { B3SOIFD_L_SP, B3SOIFD_L_DP };
    bool stamps = true;
    if (chargeTerms) {
        ErrorCode error = ERR_OK;
        if (!B3SOIFDintegrate(m, h, c, byPass, selfHeat, b, o, ceqq, &error)) {
            if (error)
                return error;
            // No error here means small-signal setup: the charges and states are saved, but
            // nothing goes into the matrix.
            stamps = false;
        }
    }
    if (h->debug == -1)
        chargesNeeded = false;
    if (evaluateNow) {
        // A limited voltage counts as not converged, except for an instance marked off while it is
        // held fixed.
        if ((!h->off || !(mode & initFixed)) && check == 1) {
            DEVcountNonConverged(c);
            log.line(2, "Check is on, noncon=%d\n", c->nonConverged);
        }
        // A bypass leaves these alone, so later changes are measured from the last evaluated bias
        // and small drifts cannot add up unnoticed over several bypasses.
        double* s0 = c->stateVectors[0] + h->head.header.stateBase;
        s0[B3SOIFD_STATE_VBD] = vbd;
        s0[B3SOIFD_STATE_VBS] = v.vbs;
        s0[B3SOIFD_STATE_VGS] = v.vgs;
        s0[B3SOIFD_STATE_VDS] = v.vds;
        s0[B3SOIFD_STATE_VES] = v.ves;
        s0[B3SOIFD_STATE_VPS] = v.vps;
        s0[B3SOIFD_STATE_VG] = v.vg;
        s0[B3SOIFD_STATE_VD] = v.vd;
        s0[B3SOIFD_STATE_VS] = v.vs;
        s0[B3SOIFD_STATE_VP] = v.vp;
        s0[B3SOIFD_STATE_VE] = v.ve;
        s0[B3SOIFD_STATE_DELTEMP] = v.delTemp;
    }
    if (stamps) {
        stamp(m, h, c, kind, chargeTerms, ceqq);
        debugNodes(h, c);
    }
    B3SOIFDcheckNaN(h, c, *kind.variant, selfHeat);
    if (log.open()) {
        double terms[B3SOIFD_LOCAL_NODES];
        // The same sums, times m, that stamp() takes from the right side.
        for (int k = 0; k < B3SOIFD_LOCAL_NODES; k++)
            terms[k] = h->m * (h->ceqLocal[k] + (chargeTerms ? ceqq[k] : 0.0));
        log.finish(m, c, selfHeat, terms);
    }
    h->iterationCount++;
    return ERR_OK;
}

} // namespace

ErrorCode B3SOIFDloadWith(ModelHeader* head, CircuitRecord* circuit, const B3SOIFDloadKind& kind)
{
    return DEVvisitOwned<M, I>(head, [circuit, &kind](M* m, I* h) { return loadInstance(m, h, circuit, kind); });
}
