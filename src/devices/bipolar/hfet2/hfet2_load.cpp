// The real load of the HFET2 kind, one owned instance at a time:
//   1. the controlling voltages by the mode (type-corrected);
//   2. the bypass, or the junction limiting at the fixed thermal voltage
//      of 300.15 K and the gate limiting about the threshold;
//   3. the gate diodes with their reverse leakage (no gmin);
//   4. the family's channel at vgs and |vds|, mirrored for vds < 0;
//   5. the gate charges; 6. the convergence test; 7. the state;
//   8. the FET group's stamps.
#include "devices/bipolar/hfet2/hfet2_defs.h"

#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "circuit/util/constants.h"
#include "devices/bipolar/common/bip_constants.h"
#include "devices/bipolar/common/fet_load.h"
#include "devices/bipolar/common/fet_small.h"
#include "devices/bipolar/common/hfeta_shared.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

using fet_load_detail::FETclose;

// Step 1: true when the voltages come from the solution (or the
// predictor), which the bypass and the limiting then treat.
bool HFET2controlVoltages(const Hfet2Instance* here, double type, CircuitRecord* circuit, double* vgs, double* vgd)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* state0 = circuit->stateVectors[0] + base;
    const double* state1 = circuit->stateVectors[1] + base;
    if (mode & initSmallSignal) {
        *vgs = state0[FET_STATE_VGS];
        *vgd = state0[FET_STATE_VGD];
    } else if (mode & initTransient) {
        *vgs = state1[FET_STATE_VGS];
        *vgd = state1[FET_STATE_VGD];
    } else if ((mode & initJunction) && (mode & modeTransientOp) && (mode & useInitialConditions)) {
        *vgs = type * here->icVGS;
        *vgd = *vgs - type * here->icVDS;
    } else if ((mode & initJunction) && !here->off) {
        *vgs = *vgd = -1.0;
    } else if ((mode & initJunction) || ((mode & initFixed) && here->off)) {
        *vgs = *vgd = 0.0;
    } else if (mode & initPredictor) {
        const double* state2 = circuit->stateVectors[2] + base;
        const double xfact = circuit->stepSize / circuit->pastSteps[2];
        for (int slot = FET_STATE_VGS; slot <= FET_STATE_GGD; slot++)
            state0[slot] = state1[slot];
        *vgs = (1.0 + xfact) * state1[FET_STATE_VGS] - xfact * state2[FET_STATE_VGS];
        *vgd = (1.0 + xfact) * state1[FET_STATE_VGD] - xfact * state2[FET_STATE_VGD];
        return true;
    } else {
        const double* v = circuit->rhsOld;
        const double vg = v[here->header.terminalNodes[FET_GATE]];
        *vgs = type * (vg - v[here->fet.sourcePrimeNode]);
        *vgd = type * (vg - v[here->fet.drainPrimeNode]);
        return true;
    }
    return false;
}

// Step 3: one gate diode of saturation current jslw with the leakage.
void HFET2gateDiode(const Hfet2Model* model, const Hfet2Instance* here, double v, double vt, double* current,
    double* conductance)
{
    const double nvt = model->n * vt;
    const double ev = std::exp(v / nvt);
    double leak = 0.0;
    double gleak = 0.0;
    HFETAgateLeak(here->ggrlw, v, model->del, vt, &leak, &gleak);
    *conductance = gleak + here->jslw * ev / nvt;
    *current = leak + here->jslw * (ev - 1.0);
}

HfetaChannelParams HFET2channelParams(const Hfet2Model* model, const Hfet2Instance* here)
{
    return { PHYS_K_OVER_Q * here->temp, here->tVto, here->tMu, here->tLambda, here->nsubth, here->nsubth2,
        here->gchi0, here->imax, here->tNmax, model->cf, here->l, here->w, model->eta, model->vs, model->rdi,
        model->rsi, model->sigma0, model->vsigma, model->vsigmat, model->deltaSqr, model->gamma, model->m, model->mc,
        model->p, model->d1, model->epsi, model->eta1, model->vt1, model->eta2, model->vt2,
        DEVgiven(model->given, HFET2_ETA2_GIVEN) && DEVgiven(model->given, HFET2_D2_GIVEN) };
}

// Step 4. The inverted device (vds < 0) runs its channel at vgs and -vds;
// its node-frame transconductance is -gm' (gds keeps its sign).
HfetaChannel HFET2channel(const Hfet2Model* model, const Hfet2Instance* here, double vgs, double vds)
{
    HfetaChannel c = HFETAchannel(HFET2channelParams(model, here), vgs, std::fabs(vds));
    if (vds < 0.0) {
        c.cdrain = -c.cdrain;
        c.gm = -c.gm;
        std::swap(c.capgs, c.capgd);
    }
    return c;
}

// Step 5; `finished` when the small-signal set-up is done with the instance.
ErrorCode HFET2charges(CircuitRecord* circuit, const Hfet2Instance* here, double vgs, double vgd,
    const HfetaChannel& ch, FetPoint* p, bool* finished)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* state0 = circuit->stateVectors[0] + base;
    double* state1 = circuit->stateVectors[1] + base;
    if (mode & initTransient) {
        state1[FET_STATE_QGS] = ch.capgs * vgs;
        state1[FET_STATE_QGD] = ch.capgd * vgd;
    }
    state0[FET_STATE_QGS] = state1[FET_STATE_QGS] + ch.capgs * (vgs - state1[FET_STATE_VGS]);
    state0[FET_STATE_QGD] = state1[FET_STATE_QGD] + ch.capgd * (vgd - state1[FET_STATE_VGD]);
    if ((mode & modeTransientOp) && (mode & useInitialConditions))
        return ERR_OK;
    if (mode & initSmallSignal) {
        state0[FET_STATE_QGS] = ch.capgs;
        state0[FET_STATE_QGD] = ch.capgd;
        *finished = true;
        return ERR_OK;
    }
    if (mode & initTransient) {
        state1[FET_STATE_QGS] = state0[FET_STATE_QGS];
        state1[FET_STATE_QGD] = state0[FET_STATE_QGD];
    }
    double geq = 0.0;
    double ceq = 0.0;
    if (ErrorCode error = CKTintegrateCharge(circuit, base + FET_STATE_QGS, &geq, &ceq, ch.capgs))
        return error;
    p->ggs += geq;
    p->cg += state0[FET_STATE_CQGS];
    if (ErrorCode error = CKTintegrateCharge(circuit, base + FET_STATE_QGD, &geq, &ceq, ch.capgd))
        return error;
    p->ggd += geq;
    p->cg += state0[FET_STATE_CQGD];
    p->cgd += state0[FET_STATE_CQGD];
    p->cd -= state0[FET_STATE_CQGD];
    if (mode & initTransient) {
        state1[FET_STATE_CQGS] = state0[FET_STATE_CQGS];
        state1[FET_STATE_CQGD] = state0[FET_STATE_CQGD];
    }
    return ERR_OK;
}

ErrorCode HFET2loadInstance(const Hfet2Model* model, Hfet2Instance* here, CircuitRecord* circuit)
{
    FETprefetch(here->header.nextInstance, here->fet);
    const int mode = circuit->mode;
    double* state0 = circuit->stateVectors[0] + here->header.stateBase;
    const FetScaled k { static_cast<double>(model->channelType), model->drainConductance, model->sourceConductance,
        here->m };
    const int gateNode = here->header.terminalNodes[FET_GATE];
    double vgs = 0.0;
    double vgd = 0.0;
    int icheck = 1;
    double cghat = 0.0;
    double cdhat = 0.0;
    if (HFET2controlVoltages(here, k.type, circuit, &vgs, &vgd)) {
        const double delvgs = vgs - state0[FET_STATE_VGS];
        const double delvgd = vgd - state0[FET_STATE_VGD];
        cghat = state0[FET_STATE_IG] + state0[FET_STATE_GGD] * delvgd + state0[FET_STATE_GGS] * delvgs;
        cdhat = state0[FET_STATE_ID] + state0[FET_STATE_GM] * delvgs + state0[FET_STATE_GDS] * (delvgs - delvgd) -
                state0[FET_STATE_GGD] * delvgd;
        if (circuit->bypass && !(mode & initPredictor) &&
            FETclose(vgs, state0[FET_STATE_VGS], circuit->reltol, circuit->vntol) &&
            FETclose(vgd, state0[FET_STATE_VGD], circuit->reltol, circuit->vntol) &&
            FETclose(cghat, state0[FET_STATE_IG], circuit->reltol, circuit->abstol) &&
            FETclose(cdhat, state0[FET_STATE_ID], circuit->reltol, circuit->abstol)) {
            FETstamp(here->fet, k, fet_load_detail::FETstoredPoint(state0), state0[FET_STATE_VGS],
                state0[FET_STATE_VGD], circuit->rhs, gateNode);
            return ERR_OK;
        }
        int limited = 0;
        vgs = limitJunctionVoltage(vgs, state0[FET_STATE_VGS], BIP_VT_REF, here->vcrit, &icheck);
        vgd = limitJunctionVoltage(vgd, state0[FET_STATE_VGD], BIP_VT_REF, here->vcrit, &limited);
        if (limited)
            icheck = 1;
        vgs = limitGateVoltage(vgs, state0[FET_STATE_VGS], here->tVto);
        vgd = limitGateVoltage(vgd, state0[FET_STATE_VGD], here->tVto);
    }

    const double vt = PHYS_K_OVER_Q * here->temp;
    FetPoint p {};
    double cgs = 0.0;
    HFET2gateDiode(model, here, vgs, vt, &cgs, &p.ggs);
    HFET2gateDiode(model, here, vgd, vt, &p.cgd, &p.ggd);
    p.cg = cgs + p.cgd;
    const HfetaChannel ch = HFET2channel(model, here, vgs, vgs - vgd);
    p.gm = ch.gm;
    p.gds = ch.gds;
    p.cd = ch.cdrain - p.cgd;

    if ((mode & (modeTransient | initSmallSignal)) || ((mode & modeTransientOp) && (mode & useInitialConditions))) {
        bool finished = false;
        if (ErrorCode error = HFET2charges(circuit, here, vgs, vgd, ch, &p, &finished))
            return error;
        if (finished)
            return ERR_OK;
    }

    // An off device holds its fixed start all through the initFixed pass,
    // so it is not counted there (else that pass could never end).
    if (!((mode & initFixed) && ((mode & useInitialConditions) || here->off))) {
        if (icheck == 1 || !FETclose(cghat, p.cg, circuit->reltol, circuit->abstol) ||
            std::fabs(cdhat - p.cd) > circuit->reltol * std::max(std::fabs(cdhat), std::fabs(p.cd)) + circuit->abstol) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->header;
        }
    }
    state0[FET_STATE_VGS] = vgs;
    state0[FET_STATE_VGD] = vgd;
    state0[FET_STATE_IG] = p.cg;
    state0[FET_STATE_ID] = p.cd;
    state0[FET_STATE_IGD] = p.cgd;
    state0[FET_STATE_GM] = p.gm;
    state0[FET_STATE_GDS] = p.gds;
    state0[FET_STATE_GGS] = p.ggs;
    state0[FET_STATE_GGD] = p.ggd;
    FETstamp(here->fet, k, p, vgs, vgd, circuit->rhs, gateNode);
    return ERR_OK;
}

} // namespace

ErrorCode HFET2load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Hfet2Model, Hfet2Instance>(head,
        [circuit](const Hfet2Model* model, Hfet2Instance* here) { return HFET2loadInstance(model, here, circuit); });
}

ErrorCode HFET2loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const std::complex<double> s { 0.0, circuit->omega };
    return DEVvisitOwned<const Hfet2Model, Hfet2Instance>(head, [&](const Hfet2Model* model, Hfet2Instance* here) {
        FETloadComplex(here->fet,
            FETsmallSignal(circuit->stateVectors[0] + here->header.stateBase, model->drainConductance,
                model->sourceConductance, here->m),
            s);
    });
}

ErrorCode HFET2loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    const std::complex<double> at { s->real, s->imag };
    return DEVvisitOwned<const Hfet2Model, Hfet2Instance>(head, [&](const Hfet2Model* model, Hfet2Instance* here) {
        FETloadComplex(here->fet,
            FETsmallSignal(circuit->stateVectors[0] + here->header.stateBase, model->drainConductance,
                model->sourceConductance, here->m),
            at);
    });
}
