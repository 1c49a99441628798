// The level-1 MOSFET's real load: the terminal voltages for the circuit's
// mode (initialisation, prediction, bypass, limiting), the bulk junction
// currents, the square-law drain current, the junction and Meyer charges
// and their integration, and the companion stamps.
//
// Drain current in the n-channel form, with vgst = vgs - von, vdsm the
// drain-source voltage of the conduction mode and Beta = kp' m w / Leff:
//   cut-off    vgst <= 0:      id = 0
//   saturation vgst <= vdsm:   id = Beta (1 + lambda vdsm) vgst^2 / 2
//   linear:                    id = Beta (1 + lambda vdsm) vdsm (vgst - vdsm / 2)
// with von = tVbi + gamma sarg, sarg = sqrt(tPhi - vbs) (vbs <= 0) and its
// tangent sqrt(tPhi) - vbs / (2 sqrt(tPhi)) above, clipped at 0; gmbs is
// gm times d sarg / d vbs of the form in use.
#include "devices/mos/mos1/mos1_defs.h"

#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// The voltages of one evaluation, n-channel form.
struct Mos1Voltages {
    double vbs, vgs, vds, vbd, vgd, vgb;
};

// The gate capacitances of one evaluation (full values, with the overlap).
struct Mos1GateCaps {
    double gs = 0.0, gd = 0.0, gb = 0.0;
};

struct Mos1Step {
    const Mos1Model* model;
    Mos1Instance* here;
    CircuitRecord* circuit;
    const Mos1Scaled& s;
    double* state0;
    const double* state1;
    const double* state2;
    double vt;
    double xfact;
    int check;
    bool bypassed;
};

// Steps 2.1 to 2.7 and 2.8, 2.9: the voltages of this iteration.
Mos1Voltages MOS1voltages(Mos1Step& st)
{
    const Mos1Model* model = st.model;
    Mos1Instance* here = st.here;
    CircuitRecord* circuit = st.circuit;
    const int mode = circuit->mode;
    const int type = model->channelType;
    double* state0 = st.state0;
    const bool off = DEVgiven(here->given, MOS1_OFF);
    Mos1Voltages v {};

    if ((mode & (initFloating | initSmallSignal | initTransient | initPredictor)) || ((mode & initFixed) && !off)) {
        if (mode & (initTransient | initPredictor)) {
            st.xfact = circuit->stepSize / circuit->pastSteps[1];
            const double xf = st.xfact;
            state0[MOS1_VBS] = st.state1[MOS1_VBS];
            v.vbs = (1.0 + xf) * st.state1[MOS1_VBS] - xf * st.state2[MOS1_VBS];
            state0[MOS1_VGS] = st.state1[MOS1_VGS];
            v.vgs = (1.0 + xf) * st.state1[MOS1_VGS] - xf * st.state2[MOS1_VGS];
            state0[MOS1_VDS] = st.state1[MOS1_VDS];
            v.vds = (1.0 + xf) * st.state1[MOS1_VDS] - xf * st.state2[MOS1_VDS];
            state0[MOS1_VBD] = state0[MOS1_VBS] - state0[MOS1_VDS];
        } else {
            const Mos1Bias b = MOS1bias(model, here, circuit->rhsOld);
            v.vbs = b.vbs;
            v.vgs = b.vgs;
            v.vds = b.vds;
        }
        v.vbd = v.vbs - v.vds;
        v.vgd = v.vgs - v.vds;
        const double vgdo = state0[MOS1_VGS] - state0[MOS1_VDS];
        const double delvbs = v.vbs - state0[MOS1_VBS];
        const double delvbd = v.vbd - state0[MOS1_VBD];
        const double delvgs = v.vgs - state0[MOS1_VGS];
        const double delvds = v.vds - state0[MOS1_VDS];
        const double delvgd = v.vgd - vgdo;

        const double cdhat = here->conductionMode >= 0
            ? here->id - here->gbd * delvbd + here->gmbs * delvbs + here->gm * delvgs + here->gds * delvds
            : here->id - (here->gbd - here->gmbs) * delvbd - here->gm * delvgd + here->gds * delvds;
        const double ibulk = here->ibs + here->ibd;
        const double cbhat = ibulk + here->gbd * delvbd + here->gbs * delvbs;

        if (!(mode & (initSmallSignal | initTransient | initPredictor)) && circuit->bypass) {
            const double reltol = circuit->reltol;
            const double vntol = circuit->vntol;
            if (std::fabs(cbhat - ibulk) < reltol * (std::max(std::fabs(cbhat), std::fabs(ibulk)) + circuit->abstol) &&
                std::fabs(delvbs) < reltol * std::max(std::fabs(v.vbs), std::fabs(state0[MOS1_VBS])) + vntol &&
                std::fabs(delvbd) < reltol * std::max(std::fabs(v.vbd), std::fabs(state0[MOS1_VBD])) + vntol &&
                std::fabs(delvgs) < reltol * std::max(std::fabs(v.vgs), std::fabs(state0[MOS1_VGS])) + vntol &&
                std::fabs(delvds) < reltol * std::max(std::fabs(v.vds), std::fabs(state0[MOS1_VDS])) + vntol &&
                std::fabs(cdhat - here->id) <
                    reltol * std::max(std::fabs(cdhat), std::fabs(here->id)) + circuit->abstol) {
                v.vbs = state0[MOS1_VBS];
                v.vbd = state0[MOS1_VBD];
                v.vgs = state0[MOS1_VGS];
                v.vds = state0[MOS1_VDS];
                v.vgd = v.vgs - v.vds;
                v.vgb = v.vgs - v.vbs;
                st.bypassed = true;
                return v;
            }
        }

        const double von0 = type * here->von;
        if (state0[MOS1_VDS] >= 0.0) {
            v.vgs = limitGateVoltage(v.vgs, state0[MOS1_VGS], von0);
            v.vds = v.vgs - v.vgd;
            v.vds = limitDrainSourceVoltage(v.vds, state0[MOS1_VDS]);
            v.vgd = v.vgs - v.vds;
        } else {
            v.vgd = limitGateVoltage(v.vgd, vgdo, von0);
            v.vds = v.vgs - v.vgd;
            if (!(circuit->circuitFlags & CIRCUIT_OLDLIMIT))
                v.vds = -limitDrainSourceVoltage(-v.vds, -state0[MOS1_VDS]);
            v.vgs = v.vgd + v.vds;
        }
        if (v.vds >= 0.0) {
            v.vbs = limitJunctionVoltage(v.vbs, state0[MOS1_VBS], st.vt, here->sourcevcrit, &st.check);
            v.vbd = v.vbs - v.vds;
        } else {
            v.vbd = limitJunctionVoltage(v.vbd, state0[MOS1_VBD], st.vt, here->drainvcrit, &st.check);
            v.vbs = v.vbd + v.vds;
        }
    } else if ((mode & initJunction) && !off) {
        v.vds = type * here->icvds;
        v.vgs = type * here->icvgs;
        v.vbs = type * here->icvbs;
        if (v.vds == 0.0 && v.vgs == 0.0 && v.vbs == 0.0 &&
            ((mode & (modeTransient | modeDcOp | modeDcSweep)) || !(mode & useInitialConditions))) {
            v.vbs = -1.0;
            v.vgs = type * here->tVto;
            v.vds = 0.0;
        }
    }
    v.vbd = v.vbs - v.vds;
    v.vgd = v.vgs - v.vds;
    v.vgb = v.vgs - v.vbs;
    return v;
}

// Step 3: a bulk junction's current and conductance.
void MOS1junction(double v, double satCur, double vt, double gmin, double* current, double* conductance)
{
    if (v <= -3.0 * vt) {
        *conductance = gmin;
        *current = gmin * v - satCur;
        return;
    }
    // A junction whose terminals share a node (the bulk tied to the
    // source) sits at exactly 0 V: e^0 needs no exponential.
    const double ev = v == 0.0 ? 1.0 : std::exp(std::min(v / vt, 709.0));
    *conductance = satCur * ev / vt + gmin;
    *current = satCur * (ev - 1.0) + gmin * v;
}

// Steps 4 to 8: the drain current and its conductances; gives cdrain.
double MOS1drainCurrent(const Mos1Model* model, Mos1Instance* here, const Mos1Scaled& s, const Mos1Voltages& v)
{
    here->conductionMode = v.vds >= 0.0 ? 1 : -1;
    const bool normal = here->conductionMode > 0;
    const Mos1Body body = MOS1body(here->tPhi, model->gamma, normal ? v.vbs : v.vbd);
    const double von = model->channelType * here->tVbi + model->gamma * body.sarg;
    const double vgst = (normal ? v.vgs : v.vgd) - von;
    const double vdsm = here->conductionMode * v.vds;
    double cdrain = 0.0;
    if (vgst <= 0.0) {
        here->gm = 0.0;
        here->gds = 0.0;
        here->gmbs = 0.0;
    } else {
        const double lambda = model->lambda;
        const double betap = s.beta * (1.0 + lambda * vdsm);
        if (vgst <= vdsm) {
            cdrain = betap * vgst * vgst * 0.5;
            here->gm = betap * vgst;
            here->gds = lambda * s.beta * vgst * vgst * 0.5;
        } else {
            cdrain = betap * vdsm * (vgst - vdsm * 0.5);
            here->gm = betap * vdsm;
            here->gds = betap * (vgst - vdsm) + lambda * s.beta * vdsm * (vgst - vdsm * 0.5);
        }
        here->gmbs = here->gm * body.factor;
    }
    here->von = model->channelType * von;
    here->vdsat = model->channelType * std::max(vgst, 0.0);
    here->id = here->conductionMode * cdrain - here->ibd;
    return cdrain;
}

// Step 9.1, 9.2: the depletion charge and capacitance of one junction.
void MOS1depletion(double v, double bottom, double sidewall, double mj, double mjsw, double pb, double corner,
    double cap1, double cap2, double charge0, double* charge, double* capacitance)
{
    if (bottom == 0.0 && sidewall == 0.0) {
        *charge = 0.0;
        *capacitance = 0.0;
        return;
    }
    if (v < corner) {
        const double arg = 1.0 - v / pb;
        const double sarg = mj == 0.5 ? 1.0 / std::sqrt(arg) : std::exp(-mj * std::log(arg));
        const double sargsw = mjsw == 0.5 ? 1.0 / std::sqrt(arg) : std::exp(-mjsw * std::log(arg));
        *charge = pb * (bottom * (1.0 - arg * sarg) / (1.0 - mj) + sidewall * (1.0 - arg * sargsw) / (1.0 - mjsw));
        *capacitance = bottom * sarg + sidewall * sargsw;
        return;
    }
    *charge = charge0 + v * (cap1 + v * cap2 * 0.5);
    *capacitance = cap1 + v * cap2;
}

// Step 9: the junction charges and, in a transient, their integration.
ErrorCode MOS1junctionCharges(Mos1Step& st, const Mos1Voltages& v)
{
    const Mos1Model* model = st.model;
    Mos1Instance* here = st.here;
    double* state0 = st.state0;
    const int base = here->head.header.stateBase;
    MOS1depletion(v.vbs, here->cbs0, here->cbssw0, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        here->fwdCapS1, here->fwdCapS2, here->fwdChargeS0, &state0[MOS1_QBS], &here->capBS);
    MOS1depletion(v.vbd, here->cbd0, here->cbdsw0, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        here->fwdCapD1, here->fwdCapD2, here->fwdChargeD0, &state0[MOS1_QBD], &here->capBD);
    const int mode = st.circuit->mode;
    if (!((mode & modeTransient) || ((mode & initTransient) && !(mode & useInitialConditions))))
        return ERR_OK;
    // A junction without capacitance keeps a charge of 0 at every point:
    // its integration would give 0 and is left out.
    double geq = 0.0;
    double ceq = 0.0;
    if (here->cbd0 != 0.0 || here->cbdsw0 != 0.0) {
        if (ErrorCode error = CKTintegrateCharge(st.circuit, base + MOS1_QBD, &geq, &ceq, here->capBD))
            return error;
        here->gbd += geq;
        here->ibd += state0[MOS1_CQBD];
        here->id -= state0[MOS1_CQBD];
    }
    if (here->cbs0 != 0.0 || here->cbssw0 != 0.0) {
        if (ErrorCode error = CKTintegrateCharge(st.circuit, base + MOS1_QBS, &geq, &ceq, here->capBS))
            return error;
        here->gbs += geq;
        here->ibs += state0[MOS1_CQBS];
    }
    return ERR_OK;
}

// Step 11: the Meyer capacitances and the gate charges.
void MOS1gateCharges(Mos1Step& st, const Mos1Voltages& v, Mos1GateCaps* caps)
{
    Mos1Instance* here = st.here;
    double* state0 = st.state0;
    const double* state1 = st.state1;
    const int mode = st.circuit->mode;
    const double von = st.model->channelType * here->von;
    const double vdsat = st.model->channelType * here->vdsat;
    if (here->conductionMode > 0)
        meyerCapacitances(v.vgs, v.vgd, von, vdsat, here->tPhi, st.s.cox, &state0[MOS1_MEYER_CGS],
            &state0[MOS1_MEYER_CGD], &state0[MOS1_MEYER_CGB]);
    else
        meyerCapacitances(v.vgd, v.vgs, von, vdsat, here->tPhi, st.s.cox, &state0[MOS1_MEYER_CGD],
            &state0[MOS1_MEYER_CGS], &state0[MOS1_MEYER_CGB]);
    const double vgs1 = state1[MOS1_VGS];
    const double vgd1 = vgs1 - state1[MOS1_VDS];
    const double vgb1 = vgs1 - state1[MOS1_VBS];
    if (mode & (initSmallSignal | modeTransientOp)) {
        caps->gs = 2.0 * state0[MOS1_MEYER_CGS] + st.s.cgso;
        caps->gd = 2.0 * state0[MOS1_MEYER_CGD] + st.s.cgdo;
        caps->gb = 2.0 * state0[MOS1_MEYER_CGB] + st.s.cgbo;
    } else {
        caps->gs = state0[MOS1_MEYER_CGS] + state1[MOS1_MEYER_CGS] + st.s.cgso;
        caps->gd = state0[MOS1_MEYER_CGD] + state1[MOS1_MEYER_CGD] + st.s.cgdo;
        caps->gb = state0[MOS1_MEYER_CGB] + state1[MOS1_MEYER_CGB] + st.s.cgbo;
    }
    if (mode & (initTransient | initPredictor)) {
        const double xf = st.xfact;
        for (int slot : { MOS1_QGS, MOS1_QGD, MOS1_QGB })
            state0[slot] = (1.0 + xf) * state1[slot] - xf * st.state2[slot];
    } else if (mode & modeTransient) {
        state0[MOS1_QGS] = (v.vgs - vgs1) * caps->gs + state1[MOS1_QGS];
        state0[MOS1_QGD] = (v.vgd - vgd1) * caps->gd + state1[MOS1_QGD];
        state0[MOS1_QGB] = (v.vgb - vgb1) * caps->gb + state1[MOS1_QGB];
    } else {
        state0[MOS1_QGS] = v.vgs * caps->gs;
        state0[MOS1_QGD] = v.vgd * caps->gd;
        state0[MOS1_QGB] = v.vgb * caps->gb;
    }
}

// The companion conductance and current of one gate charge (step 12).
ErrorCode MOS1gateCompanion(Mos1Step& st, int slot, double cap, double v, double* g, double* ceq)
{
    if (cap == 0.0)
        st.state0[slot + 1] = 0.0;
    if (ErrorCode error = CKTintegrateCharge(st.circuit, st.here->head.header.stateBase + slot, g, ceq, cap))
        return error;
    *ceq = *ceq - *g * v + st.circuit->integCoeffs[0] * st.state0[slot];
    return ERR_OK;
}

// Steps 13 to 15.
void MOS1stamp(const Mos1Step& st, const Mos1Voltages& v, double cdrain, double gcgs, double ceqgs, double gcgd,
    double ceqgd, double gcgb, double ceqgb)
{
    const Mos1Instance* here = st.here;
    double* rhs = st.circuit->rhs;
    const int type = st.model->channelType;
    const int* t = here->head.header.terminalNodes;
    const double gm = here->gm;
    const double gds = here->gds;
    const double gmbs = here->gmbs;
    const double gbd = here->gbd;
    const double gbs = here->gbs;
    const double gd = here->drainconductance;
    const double gs = here->sourceconductance;
    const double ceqbs = type * (here->ibs - gbs * v.vbs);
    const double ceqbd = type * (here->ibd - gbd * v.vbd);
    double xnrm = 1.0;
    double xrev = 0.0;
    double cdreq = 0.0;
    if (here->conductionMode > 0) {
        cdreq = type * (cdrain - gds * v.vds - gm * v.vgs - gmbs * v.vbs);
    } else {
        xnrm = 0.0;
        xrev = 1.0;
        cdreq = -type * (cdrain + gds * v.vds - gm * v.vgd - gmbs * v.vbd);
    }
    rhs[t[MOS_GATE_TERMINAL]] -= type * (ceqgs + ceqgb + ceqgd);
    rhs[t[MOS_BULK_TERMINAL]] -= ceqbs + ceqbd - type * ceqgb;
    rhs[here->head.drainPrimeNode] += ceqbd - cdreq + type * ceqgd;
    rhs[here->head.sourcePrimeNode] += cdreq + ceqbs + type * ceqgs;

    const double sign = xnrm - xrev;
    // Columns: the element, its value (table order).
    double value[MOS1_ELEMENT_COUNT];
    value[MOS1_DD] = gd;
    value[MOS1_GG] = gcgd + gcgs + gcgb;
    value[MOS1_SS] = gs;
    value[MOS1_BB] = gbd + gbs + gcgb;
    value[MOS1_DPDP] = gd + gds + gbd + xrev * (gm + gmbs) + gcgd;
    value[MOS1_SPSP] = gs + gds + gbs + xnrm * (gm + gmbs) + gcgs;
    value[MOS1_DDP] = -gd;
    value[MOS1_GB] = -gcgb;
    value[MOS1_GDP] = -gcgd;
    value[MOS1_GSP] = -gcgs;
    value[MOS1_SSP] = -gs;
    value[MOS1_BDP] = -gbd;
    value[MOS1_BSP] = -gbs;
    value[MOS1_DPSP] = -gds - xnrm * (gm + gmbs);
    value[MOS1_DPD] = -gd;
    value[MOS1_BG] = -gcgb;
    value[MOS1_DPG] = sign * gm - gcgd;
    value[MOS1_SPG] = -sign * gm - gcgs;
    value[MOS1_SPS] = -gs;
    value[MOS1_DPB] = sign * gmbs - gbd;
    value[MOS1_SPB] = -gbs - sign * gmbs;
    value[MOS1_SPDP] = -gds - xrev * (gm + gmbs);
    // Summed per distinct element, each written once: stamps that meet on
    // one element (D' = D, a source on a shared supply) make no chain of
    // writes through memory, and the trash element takes none.
    int k = 0;
    for (int slot = 0; slot < here->stampTargetCount; slot++) {
        double sum = 0.0;
        for (; k < here->stampEnd[slot]; k++)
            sum += value[here->stampSources[k]];
        here->stampTargets[slot]->Re += sum;
    }
}

ErrorCode MOS1loadInstance(const Mos1Model* model, Mos1Instance* here, CircuitRecord* circuit)
{
    const int base = here->head.header.stateBase;
    Mos1Step st { model, here, circuit, here->scaled, circuit->stateVectors[0] + base,
        circuit->stateVectors[1] + base, circuit->stateVectors[2] + base, here->vt, 0.0, 1, false };
    const int mode = circuit->mode;
    const Mos1Voltages v = MOS1voltages(st);
    Mos1GateCaps caps;
    double cdrain = 0.0;
    if (st.bypassed) {
        cdrain = here->conductionMode * (here->id + here->ibd);
        if (mode & (modeTransient | modeTransientOp)) {
            caps.gs = st.state0[MOS1_MEYER_CGS] + st.state1[MOS1_MEYER_CGS] + st.s.cgso;
            caps.gd = st.state0[MOS1_MEYER_CGD] + st.state1[MOS1_MEYER_CGD] + st.s.cgdo;
            caps.gb = st.state0[MOS1_MEYER_CGB] + st.state1[MOS1_MEYER_CGB] + st.s.cgbo;
        }
    } else {
        MOS1junction(v.vbs, st.s.sourceSatCur, st.vt, circuit->gmin, &here->ibs, &here->gbs);
        MOS1junction(v.vbd, st.s.drainSatCur, st.vt, circuit->gmin, &here->ibd, &here->gbd);
        cdrain = MOS1drainCurrent(model, here, st.s, v);
        const bool charges = mode & (modeTransient | modeTransientOp | initSmallSignal);
        if (charges) {
            if (ErrorCode error = MOS1junctionCharges(st, v))
                return error;
        }
        if (st.check == 1 && (!DEVgiven(here->given, MOS1_OFF) || !(mode & (initFixed | initSmallSignal)))) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->head.header;
        }
        st.state0[MOS1_VBS] = v.vbs;
        st.state0[MOS1_VBD] = v.vbd;
        st.state0[MOS1_VGS] = v.vgs;
        st.state0[MOS1_VDS] = v.vds;
        if (charges)
            MOS1gateCharges(st, v, &caps);
    }

    double gcgs = 0.0, ceqgs = 0.0, gcgd = 0.0, ceqgd = 0.0, gcgb = 0.0, ceqgb = 0.0;
    if (!(mode & initTransient) && (mode & modeTransient)) {
        if (ErrorCode error = MOS1gateCompanion(st, MOS1_QGS, caps.gs, v.vgs, &gcgs, &ceqgs))
            return error;
        if (ErrorCode error = MOS1gateCompanion(st, MOS1_QGD, caps.gd, v.vgd, &gcgd, &ceqgd))
            return error;
        if (ErrorCode error = MOS1gateCompanion(st, MOS1_QGB, caps.gb, v.vgb, &gcgb, &ceqgb))
            return error;
    }
    MOS1stamp(st, v, cdrain, gcgs, ceqgs, gcgd, ceqgd, gcgb, ceqgb);
    return ERR_OK;
}

// The instance after the next one has its record fetched, the next one its
// matrix elements and states, while this one loads: the records and the
// elements they stamp lie anywhere in memory.
void MOS1prefetch(const Mos1Instance* here, const CircuitRecord* circuit)
{
    const InstanceHeader* next = here->head.header.nextInstance;
    if (!next)
        return;
    const auto* ahead = reinterpret_cast<const Mos1Instance*>(next);
    if (const InstanceHeader* further = next->nextInstance) {
        const char* record = reinterpret_cast<const char*>(further);
        for (size_t offset = 0; offset < offsetof(Mos1Instance, tPb); offset += 64)
            __builtin_prefetch(record + offset);
    }
    for (int slot = 0; slot < ahead->stampTargetCount; slot++)
        __builtin_prefetch(ahead->stampTargets[slot], 1);
    __builtin_prefetch(circuit->stateVectors[0] + ahead->head.header.stateBase, 1);
}

} // namespace

ErrorCode MOS1load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Mos1Model, Mos1Instance>(head, [circuit](const Mos1Model* model, Mos1Instance* here) {
        MOS1prefetch(here, circuit);
        return MOS1loadInstance(model, here, circuit);
    });
}
