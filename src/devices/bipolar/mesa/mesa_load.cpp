// The real load of the MESA kind, one owned instance at a time:
//   1. the controlling voltages g'-s', g'-d', g'-s'', g'-d'' by the mode;
//   2. the bypass, or the limiting of both gate junctions;
//   3. the two gate diodes with their reverse leakage;
//   4. the channel of the model's level, mirrored for vds < 0;
//   5. the gate charges (transient and small-signal set-up);
//   6. the convergence test; 7. the state; 8. the stamps.
#include "devices/bipolar/mesa/mesa_defs.h"

#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "circuit/util/constants.h"
#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/bipolar/mesa/mesa_stamp.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

struct MesaVoltages {
    double vgs, vgd, vgspp, vgdpp;
};

// The linearisation of one evaluation, in the order of its state slots
// from cg (slot 2) on, and the companion terms of the charges.
struct MesaPoint {
    double cg, cd, cgd, cgs;
    MesaConductances g;
    double cgspp, cgdpp;
};

bool MESAclose(double a, double b, double reltol, double floor)
{
    return std::fabs(a - b) < reltol * std::max(std::fabs(a), std::fabs(b)) + floor;
}

// Step 1: true when the voltages come from the solution (or the
// predictor), which the bypass and the limiting then treat.
bool MESAcontrolVoltages(const MesaInstance* here, CircuitRecord* circuit, MesaVoltages* v)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* state0 = circuit->stateVectors[0] + base;
    const double* state1 = circuit->stateVectors[1] + base;
    auto fromState = [v](const double* s) {
        *v = { s[MESA_S_VGS], s[MESA_S_VGD], s[MESA_S_VGSPP], s[MESA_S_VGDPP] };
    };
    if (mode & initSmallSignal) {
        fromState(state0);
    } else if (mode & initTransient) {
        fromState(state1);
    } else if ((mode & initJunction) && (mode & modeTransientOp) && (mode & useInitialConditions)) {
        *v = { here->icVGS, here->icVGS - here->icVDS, here->icVGS, here->icVGS - here->icVDS };
    } else if ((mode & initJunction) && !here->off) {
        *v = { -1.0, -1.0, 0.0, 0.0 };
    } else if ((mode & initJunction) || ((mode & initFixed) && here->off)) {
        *v = { 0.0, 0.0, 0.0, 0.0 };
    } else if (mode & initPredictor) {
        const double* state2 = circuit->stateVectors[2] + base;
        const double xfact = circuit->stepSize / circuit->pastSteps[2];
        for (int slot = 0; slot < MESA_STATE_COUNT; slot++) {
            if (slot < MESA_S_QGS || slot > MESA_S_CQGD)
                state0[slot] = state1[slot];
        }
        auto predict = [&](int slot) { return (1.0 + xfact) * state1[slot] - xfact * state2[slot]; };
        *v = { predict(MESA_S_VGS), predict(MESA_S_VGD), predict(MESA_S_VGSPP), predict(MESA_S_VGDPP) };
        return true;
    } else {
        const double* x = circuit->rhsOld;
        const double vg = x[here->gatePrimeNode];
        *v = { vg - x[here->sourcePrimeNode], vg - x[here->drainPrimeNode], vg - x[here->sourcePrmPrmNode],
            vg - x[here->drainPrmPrmNode] };
        return true;
    }
    return false;
}

MesaPoint MESAstoredPoint(const double* s)
{
    return { s[MESA_S_CG], s[MESA_S_CD], s[MESA_S_CGD], s[MESA_S_CGS],
        { s[MESA_S_GM], s[MESA_S_GDS], s[MESA_S_GGS], s[MESA_S_GGD], s[MESA_S_GGSPP], s[MESA_S_GGDPP] },
        s[MESA_S_CGSPP], s[MESA_S_CGDPP] };
}

// What the last evaluation predicts for the gate and drain currents at v.
void MESApredicted(const double* s, const MesaVoltages& v, double* cghat, double* cdhat)
{
    const double delvgs = v.vgs - s[MESA_S_VGS];
    const double delvgd = v.vgd - s[MESA_S_VGD];
    const double delvgspp = v.vgspp - s[MESA_S_VGSPP];
    const double delvgdpp = v.vgdpp - s[MESA_S_VGDPP];
    *cghat = s[MESA_S_CG] + s[MESA_S_GGD] * delvgd + s[MESA_S_GGS] * delvgs + s[MESA_S_GGSPP] * delvgspp +
             s[MESA_S_GGDPP] * delvgdpp;
    *cdhat = s[MESA_S_CD] + s[MESA_S_GM] * delvgs + s[MESA_S_GDS] * (delvgs - delvgd) - s[MESA_S_GGD] * delvgd;
}

bool MESAbypass(const CircuitRecord* circuit, const double* s, const MesaVoltages& v, double cghat, double cdhat)
{
    const double reltol = circuit->reltol;
    const double vntol = circuit->vntol;
    return circuit->bypass && !(circuit->mode & initPredictor) && MESAclose(v.vgs, s[MESA_S_VGS], reltol, vntol) &&
           MESAclose(v.vgd, s[MESA_S_VGD], reltol, vntol) && MESAclose(v.vgspp, s[MESA_S_VGSPP], reltol, vntol) &&
           MESAclose(v.vgdpp, s[MESA_S_VGDPP], reltol, vntol) &&
           MESAclose(cghat, s[MESA_S_CG], circuit->reltol, circuit->abstol) &&
           MESAclose(cdhat, s[MESA_S_CD], circuit->reltol, circuit->abstol);
}

// Step 2, otherwise: the junction limiting at each diode's critical
// voltage, then the gate limiting about the threshold. 1 when the
// junction limiting changed a voltage.
int MESAlimit(const MesaModel* model, const MesaInstance* here, const double* s, MesaVoltages* v)
{
    const double nvts = model->n * PHYS_K_OVER_Q * here->ts;
    const double nvtd = model->n * PHYS_K_OVER_Q * here->td;
    int icheck = 0;
    int limited = 0;
    v->vgs = limitJunctionVoltage(v->vgs, s[MESA_S_VGS], nvts, here->vcritS, &icheck);
    v->vgd = limitJunctionVoltage(v->vgd, s[MESA_S_VGD], nvtd, here->vcritD, &limited);
    if (limited)
        icheck = 1;
    v->vgs = limitGateVoltage(v->vgs, s[MESA_S_VGS], here->tVto);
    v->vgd = limitGateVoltage(v->vgd, s[MESA_S_VGD], here->tVto);
    if (here->sourcePrmPrmNode == here->sourcePrimeNode)
        v->vgspp = v->vgs;
    if (here->drainPrmPrmNode == here->drainPrimeNode)
        v->vgdpp = v->vgd;
    return icheck;
}

// Step 3: one Schottky diode of saturation current is at v, with the
// reverse leakage and gmin.
void MESAgateDiode(const MesaModel* model, const MesaInstance* here, double v, double vt, double is, double gmin,
    double* current, double* conductance)
{
    const double nvt = model->n * vt;
    const double ev = std::exp(v / nvt);
    double leak = 0.0;
    double gleak = 0.0;
    HFETAgateLeak(here->ggrwl, v, model->del, vt, &leak, &gleak);
    *conductance = gleak + is * ev / nvt + gmin;
    *current = is * (ev - 1.0) + leak + gmin * v;
}

MesaChannel MESAchannelOfLevel(MesaInstance* here, const MesaModel* model, double vgs, double vds, double von)
{
    switch (static_cast<int>(model->level)) {
    case 3: return MESAchannel3(here, model, vgs, vds, von);
    case 4: return MESAchannel4(here, model, vgs, vds, von);
    default: return MESAchannel2(here, model, vgs, vds, von);
    }
}

// Step 4. The inverted device (vds < 0) runs its channel at vgd and -vds;
// its node-frame conductances are gm = -gm' and gds = gds' + gm'.
MesaChannel MESAchannel(MesaInstance* here, const MesaModel* model, const CircuitRecord* circuit, double vgs,
    double vgd)
{
    const double vds = vgs - vgd;
    const double von = here->tVto + model->ks * (circuit->rhsOld[here->sourcePrimeNode] - model->vsg);
    if (vds >= 0.0)
        return MESAchannelOfLevel(here, model, vgs, vds, von);
    const MesaChannel c = MESAchannelOfLevel(here, model, vgd, -vds, von);
    return { -c.cdrain, -c.gm, c.gds + c.gm, c.capgd, c.capgs };
}

// Step 5. 1 when the small-signal set-up is done with the instance.
ErrorCode MESAcharges(CircuitRecord* circuit, MesaInstance* here, const MesaVoltages& v, const MesaChannel& ch,
    MesaPoint* p, bool* finished)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* state0 = circuit->stateVectors[0] + base;
    double* state1 = circuit->stateVectors[1] + base;
    if (mode & initTransient) {
        state1[MESA_S_QGS] = ch.capgs * v.vgspp;
        state1[MESA_S_QGD] = ch.capgd * v.vgdpp;
    }
    state0[MESA_S_QGS] = state1[MESA_S_QGS] + ch.capgs * (v.vgspp - state1[MESA_S_VGSPP]);
    state0[MESA_S_QGD] = state1[MESA_S_QGD] + ch.capgd * (v.vgdpp - state1[MESA_S_VGDPP]);
    if ((mode & modeTransientOp) && (mode & useInitialConditions))
        return ERR_OK;
    if (mode & initSmallSignal) {
        state0[MESA_S_QGS] = ch.capgs;
        state0[MESA_S_QGD] = ch.capgd;
        *finished = true;
        return ERR_OK;
    }
    if (mode & initTransient) {
        state1[MESA_S_QGS] = state0[MESA_S_QGS];
        state1[MESA_S_QGD] = state0[MESA_S_QGD];
    }
    double ceq = 0.0;
    if (ErrorCode error = CKTintegrateCharge(circuit, base + MESA_S_QGS, &p->g.ggspp, &ceq, ch.capgs))
        return error;
    p->cgspp = state0[MESA_S_CQGS];
    if (ErrorCode error = CKTintegrateCharge(circuit, base + MESA_S_QGD, &p->g.ggdpp, &ceq, ch.capgd))
        return error;
    p->cgdpp = state0[MESA_S_CQGD];
    if (mode & initTransient) {
        state1[MESA_S_CQGS] = state0[MESA_S_CQGS];
        state1[MESA_S_CQGD] = state0[MESA_S_CQGD];
    }
    p->cg += p->cgspp + p->cgdpp;
    p->cd -= p->cgdpp;
    return ERR_OK;
}

void MESAstore(double* s, const MesaVoltages& v, const MesaPoint& p)
{
    s[MESA_S_VGS] = v.vgs;
    s[MESA_S_VGSPP] = v.vgspp;
    s[MESA_S_VGD] = v.vgd;
    s[MESA_S_VGDPP] = v.vgdpp;
    s[MESA_S_CG] = p.cg;
    s[MESA_S_CD] = p.cd;
    s[MESA_S_CGD] = p.cgd;
    s[MESA_S_CGS] = p.cgs;
    s[MESA_S_GM] = p.g.gm;
    s[MESA_S_GDS] = p.g.gds;
    s[MESA_S_GGS] = p.g.ggs;
    s[MESA_S_GGD] = p.g.ggd;
    s[MESA_S_GGSPP] = p.g.ggspp;
    s[MESA_S_CGSPP] = p.cgspp;
    s[MESA_S_GGDPP] = p.g.ggdpp;
    s[MESA_S_CGDPP] = p.cgdpp;
}

// Step 8: the companion currents and the conductances, times m.
void MESAstamp(const MesaModel* model, const MesaInstance* here, double* rhs, const MesaVoltages& v,
    const MesaPoint& p)
{
    const double m = here->m;
    const MesaConductances& g = p.g;
    const double vds = v.vgs - v.vgd;
    const double cdreq = (p.cgd + p.cd + p.cgdpp) - vds * g.gds - v.vgs * g.gm;
    const double iag = model->ag * (p.cgs - p.cgd);
    rhs[here->gatePrimeNode] += m * (-(p.cgs + p.cgspp - g.ggs * v.vgs - g.ggspp * v.vgspp) -
                                        (p.cgd + p.cgdpp - g.ggd * v.vgd - g.ggdpp * v.vgdpp));
    rhs[here->drainPrimeNode] += m * ((p.cgd - g.ggd * v.vgd) - cdreq + iag);
    rhs[here->drainPrmPrmNode] += m * (p.cgdpp - g.ggdpp * v.vgdpp);
    rhs[here->sourcePrimeNode] += m * ((p.cgs - g.ggs * v.vgs) + cdreq - iag);
    rhs[here->sourcePrmPrmNode] += m * (p.cgspp - g.ggspp * v.vgspp);
    MESAstampConductances(here, g);
}

// The matrix elements an instance stamps lie all over the matrix: their
// fetches start before the physics, so that they overlap with it.
void MESAprefetch(const MesaInstance* here)
{
    __builtin_prefetch(here->header.nextInstance, 1);
    for (const SparseElement* e : std::bit_cast<std::array<SparseElement*, 28>>(here->e))
        __builtin_prefetch(e, 1);
}

ErrorCode MESAloadInstance(const MesaModel* model, MesaInstance* here, CircuitRecord* circuit)
{
    MESAprefetch(here);
    double* state0 = circuit->stateVectors[0] + here->header.stateBase;
    MesaVoltages v {};
    int icheck = 1;
    double cghat = 0.0;
    double cdhat = 0.0;
    if (MESAcontrolVoltages(here, circuit, &v)) {
        MESApredicted(state0, v, &cghat, &cdhat);
        if (MESAbypass(circuit, state0, v, cghat, cdhat)) {
            const MesaVoltages stored { state0[MESA_S_VGS], state0[MESA_S_VGD], state0[MESA_S_VGSPP],
                state0[MESA_S_VGDPP] };
            MESAstamp(model, here, circuit->rhs, stored, MESAstoredPoint(state0));
            return ERR_OK;
        }
        icheck = MESAlimit(model, here, state0, &v);
    }

    MesaPoint p {};
    MESAgateDiode(model, here, v.vgs, PHYS_K_OVER_Q * here->ts, here->isSource, circuit->gmin, &p.cgs, &p.g.ggs);
    MESAgateDiode(model, here, v.vgd, PHYS_K_OVER_Q * here->td, here->isDrain, circuit->gmin, &p.cgd, &p.g.ggd);
    p.cg = p.cgs + p.cgd;

    const MesaChannel ch = MESAchannel(here, model, circuit, v.vgs, v.vgd);
    p.g.gm = ch.gm;
    p.g.gds = ch.gds;
    p.cd = ch.cdrain - p.cgd;

    const int mode = circuit->mode;
    if ((mode & (modeTransient | initSmallSignal)) || ((mode & modeTransientOp) && (mode & useInitialConditions))) {
        bool finished = false;
        if (ErrorCode error = MESAcharges(circuit, here, v, ch, &p, &finished))
            return error;
        if (finished)
            return ERR_OK;
    }

    // An off device holds its fixed start all through the initFixed pass,
    // so it is not counted there (else that pass could never end).
    if (!((mode & initFixed) && ((mode & useInitialConditions) || here->off))) {
        if (icheck == 1 || !MESAclose(cghat, p.cg, circuit->reltol, circuit->abstol) ||
            std::fabs(cdhat - p.cd) > circuit->reltol * std::max(std::fabs(cdhat), std::fabs(p.cd)) + circuit->abstol) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->header;
        }
    }
    MESAstore(state0, v, p);
    MESAstamp(model, here, circuit->rhs, v, p);
    return ERR_OK;
}

} // namespace

ErrorCode MESAload(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const MesaModel, MesaInstance>(
        head, [circuit](const MesaModel* model, MesaInstance* here) { return MESAloadInstance(model, here, circuit); });
}
