// The level-2 MOSFET's real load: the terminal voltages for the circuit's
// mode (initialisation, prediction, bypass, limiting), the bulk junction
// currents, the drain current of mos2_current.h, the junction and Meyer
// charges and their integration, and the companion stamps.
#include "devices/mos/mos2/mos2_current.h"

#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>

namespace {

// The voltages of one evaluation, n-channel form.
struct Mos2Voltages {
    double vbs, vgs, vds, vbd, vgd, vgb;
};

// The gate capacitances of one evaluation (full values, with the overlap).
struct Mos2GateCaps {
    double gs = 0.0, gd = 0.0, gb = 0.0;
};

struct Mos2Step {
    const Mos2Model* model;
    Mos2Instance* here;
    CircuitRecord* circuit;
    const Mos2Scaled& s;
    double* state0;
    const double* state1;
    const double* state2;
    double vt;
    double xfact;
    int check;
    bool bypassed;
};

// Steps 2 and 3: the voltages of this iteration.
Mos2Voltages MOS2voltages(Mos2Step& st)
{
    const Mos2Model* model = st.model;
    Mos2Instance* here = st.here;
    CircuitRecord* circuit = st.circuit;
    const int mode = circuit->mode;
    const int type = model->channelType;
    double* state0 = st.state0;
    const bool off = DEVgiven(here->given, MOS2_OFF);
    Mos2Voltages v {};

    if ((mode & (initFloating | initSmallSignal | initTransient | initPredictor)) || ((mode & initFixed) && !off)) {
        if (mode & (initTransient | initPredictor)) {
            st.xfact = circuit->stepSize / circuit->pastSteps[1];
            const double xf = st.xfact;
            state0[MOS2_VBS] = st.state1[MOS2_VBS];
            v.vbs = (1.0 + xf) * st.state1[MOS2_VBS] - xf * st.state2[MOS2_VBS];
            state0[MOS2_VGS] = st.state1[MOS2_VGS];
            v.vgs = (1.0 + xf) * st.state1[MOS2_VGS] - xf * st.state2[MOS2_VGS];
            state0[MOS2_VDS] = st.state1[MOS2_VDS];
            v.vds = (1.0 + xf) * st.state1[MOS2_VDS] - xf * st.state2[MOS2_VDS];
            state0[MOS2_VBD] = state0[MOS2_VBS] - state0[MOS2_VDS];
        } else {
            const Mos2Bias b = MOS2bias(model, here, circuit->rhsOld);
            v.vbs = b.vbs;
            v.vgs = b.vgs;
            v.vds = b.vds;
        }
        v.vbd = v.vbs - v.vds;
        v.vgd = v.vgs - v.vds;
        const double vgdo = state0[MOS2_VGS] - state0[MOS2_VDS];
        const double delvbs = v.vbs - state0[MOS2_VBS];
        const double delvbd = v.vbd - state0[MOS2_VBD];
        const double delvgs = v.vgs - state0[MOS2_VGS];
        const double delvds = v.vds - state0[MOS2_VDS];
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
                std::fabs(delvbs) < reltol * std::max(std::fabs(v.vbs), std::fabs(state0[MOS2_VBS])) + vntol &&
                std::fabs(delvbd) < reltol * std::max(std::fabs(v.vbd), std::fabs(state0[MOS2_VBD])) + vntol &&
                std::fabs(delvgs) < reltol * std::max(std::fabs(v.vgs), std::fabs(state0[MOS2_VGS])) + vntol &&
                std::fabs(delvds) < reltol * std::max(std::fabs(v.vds), std::fabs(state0[MOS2_VDS])) + vntol &&
                std::fabs(cdhat - here->id) <
                    reltol * std::max(std::fabs(cdhat), std::fabs(here->id)) + circuit->abstol) {
                v.vbs = state0[MOS2_VBS];
                v.vbd = state0[MOS2_VBD];
                v.vgs = state0[MOS2_VGS];
                v.vds = state0[MOS2_VDS];
                v.vgd = v.vgs - v.vds;
                v.vgb = v.vgs - v.vbs;
                st.bypassed = true;
                return v;
            }
        }

        const double von0 = type * here->von;
        if (state0[MOS2_VDS] >= 0.0) {
            v.vgs = limitGateVoltage(v.vgs, state0[MOS2_VGS], von0);
            v.vds = v.vgs - v.vgd;
            v.vds = limitDrainSourceVoltage(v.vds, state0[MOS2_VDS]);
            v.vgd = v.vgs - v.vds;
        } else {
            v.vgd = limitGateVoltage(v.vgd, vgdo, von0);
            v.vds = v.vgs - v.vgd;
            if (!(circuit->circuitFlags & CIRCUIT_OLDLIMIT))
                v.vds = -limitDrainSourceVoltage(-v.vds, -state0[MOS2_VDS]);
            v.vgs = v.vgd + v.vds;
        }
        if (v.vds >= 0.0) {
            v.vbs = limitJunctionVoltage(v.vbs, state0[MOS2_VBS], st.vt, here->sourcevcrit, &st.check);
            v.vbd = v.vbs - v.vds;
        } else {
            v.vbd = limitJunctionVoltage(v.vbd, state0[MOS2_VBD], st.vt, here->drainvcrit, &st.check);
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

// Step 4: a bulk junction's current and conductance.
void MOS2junction(double v, double satCur, double vt, double gmin, double* current, double* conductance)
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

// Steps 5 to 7: the drain current and its conductances (mos2_current.h);
// gives cdrain.
double MOS2channel(const Mos2Model* model, Mos2Instance* here, const Mos2Scaled& s, const Mos2Voltages& v)
{
    here->conductionMode = v.vds >= 0.0 ? 1 : -1;
    const bool normal = here->conductionMode > 0;
    const Mos2CurrentInput in { model, here->tPhi, here->tVbi, here->tPb, s.leff, s.beta, s.cox, here->vt, here->m,
        here->w };
    const Mos2Current<double> c =
        MOS2drainCurrent<double>(in, normal ? v.vbs : v.vbd, normal ? v.vds : -v.vds, normal ? v.vgs : v.vgd);
    here->gm = c.gm;
    here->gds = c.gds;
    here->gmbs = c.gmbs;
    here->von = model->channelType * c.von;
    here->vdsat = model->channelType * c.vdsat;
    here->id = here->conductionMode * c.cdrain - here->ibd;
    return c.cdrain;
}

// Steps 8.1, 8.2: the depletion charge and capacitance of one junction.
void MOS2depletion(double v, double bottom, double sidewall, double mj, double mjsw, double pb, double corner,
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

// Step 8: the junction charges and, in a transient, their integration.
ErrorCode MOS2junctionCharges(Mos2Step& st, const Mos2Voltages& v)
{
    const Mos2Model* model = st.model;
    Mos2Instance* here = st.here;
    double* state0 = st.state0;
    const int base = here->head.header.stateBase;
    MOS2depletion(v.vbs, here->cbs0, here->cbssw0, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        here->fwdCapS1, here->fwdCapS2, here->fwdChargeS0, &state0[MOS2_QBS], &here->capBS);
    MOS2depletion(v.vbd, here->cbd0, here->cbdsw0, model->mj, model->mjsw, here->tPb, here->tDepCorner,
        here->fwdCapD1, here->fwdCapD2, here->fwdChargeD0, &state0[MOS2_QBD], &here->capBD);
    const int mode = st.circuit->mode;
    if (!(mode & modeTransient))
        return ERR_OK;
    // A junction without capacitance keeps a charge of 0 at every point:
    // its integration would give 0 and is left out.
    double geq = 0.0;
    double ceq = 0.0;
    if (here->cbd0 != 0.0 || here->cbdsw0 != 0.0) {
        if (ErrorCode error = CKTintegrateCharge(st.circuit, base + MOS2_QBD, &geq, &ceq, here->capBD))
            return error;
        here->gbd += geq;
        here->ibd += state0[MOS2_CQBD];
        here->id -= state0[MOS2_CQBD];
    }
    if (here->cbs0 != 0.0 || here->cbssw0 != 0.0) {
        if (ErrorCode error = CKTintegrateCharge(st.circuit, base + MOS2_QBS, &geq, &ceq, here->capBS))
            return error;
        here->gbs += geq;
        here->ibs += state0[MOS2_CQBS];
    }
    return ERR_OK;
}

// Step 10: the Meyer capacitances and the gate charges.
void MOS2gateCharges(Mos2Step& st, const Mos2Voltages& v, Mos2GateCaps* caps)
{
    Mos2Instance* here = st.here;
    double* state0 = st.state0;
    const double* state1 = st.state1;
    const int mode = st.circuit->mode;
    const double von = st.model->channelType * here->von;
    const double vdsat = st.model->channelType * here->vdsat;
    if (here->conductionMode > 0)
        meyerCapacitances(v.vgs, v.vgd, von, vdsat, here->tPhi, st.s.cox, &state0[MOS2_MEYER_CGS],
            &state0[MOS2_MEYER_CGD], &state0[MOS2_MEYER_CGB]);
    else
        meyerCapacitances(v.vgd, v.vgs, von, vdsat, here->tPhi, st.s.cox, &state0[MOS2_MEYER_CGD],
            &state0[MOS2_MEYER_CGS], &state0[MOS2_MEYER_CGB]);
    const double vgs1 = state1[MOS2_VGS];
    const double vgd1 = vgs1 - state1[MOS2_VDS];
    const double vgb1 = vgs1 - state1[MOS2_VBS];
    if (mode & modeTransientOp) {
        caps->gs = 2.0 * state0[MOS2_MEYER_CGS] + st.s.cgso;
        caps->gd = 2.0 * state0[MOS2_MEYER_CGD] + st.s.cgdo;
        caps->gb = 2.0 * state0[MOS2_MEYER_CGB] + st.s.cgbo;
    } else {
        caps->gs = state0[MOS2_MEYER_CGS] + state1[MOS2_MEYER_CGS] + st.s.cgso;
        caps->gd = state0[MOS2_MEYER_CGD] + state1[MOS2_MEYER_CGD] + st.s.cgdo;
        caps->gb = state0[MOS2_MEYER_CGB] + state1[MOS2_MEYER_CGB] + st.s.cgbo;
    }
    if (mode & (initTransient | initPredictor)) {
        const double xf = st.xfact;
        for (int slot : { MOS2_QGS, MOS2_QGD, MOS2_QGB })
            state0[slot] = (1.0 + xf) * state1[slot] - xf * st.state2[slot];
    } else if (mode & modeTransient) {
        state0[MOS2_QGS] = (v.vgs - vgs1) * caps->gs + state1[MOS2_QGS];
        state0[MOS2_QGD] = (v.vgd - vgd1) * caps->gd + state1[MOS2_QGD];
        state0[MOS2_QGB] = (v.vgb - vgb1) * caps->gb + state1[MOS2_QGB];
    } else {
        state0[MOS2_QGS] = v.vgs * caps->gs;
        state0[MOS2_QGD] = v.vgd * caps->gd;
        state0[MOS2_QGB] = v.vgb * caps->gb;
    }
}

// The companion conductance and current of one gate charge (step 11).
ErrorCode MOS2gateCompanion(Mos2Step& st, int slot, double cap, double v, double* g, double* ceq)
{
    if (cap == 0.0)
        st.state0[slot + 1] = 0.0;
    if (ErrorCode error = CKTintegrateCharge(st.circuit, st.here->head.header.stateBase + slot, g, ceq, cap))
        return error;
    *ceq = *ceq - *g * v + st.circuit->integCoeffs[0] * st.state0[slot];
    return ERR_OK;
}

// Steps 12 to 14.
void MOS2stamp(const Mos2Step& st, const Mos2Voltages& v, double cdrain, double gcgs, double ceqgs, double gcgd,
    double ceqgd, double gcgb, double ceqgb)
{
    const Mos2Instance* here = st.here;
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
    double value[MOS2_ELEMENT_COUNT];
    value[MOS2_DD] = gd;
    value[MOS2_GG] = gcgd + gcgs + gcgb;
    value[MOS2_SS] = gs;
    value[MOS2_BB] = gbd + gbs + gcgb;
    value[MOS2_DPDP] = gd + gds + gbd + xrev * (gm + gmbs) + gcgd;
    value[MOS2_SPSP] = gs + gds + gbs + xnrm * (gm + gmbs) + gcgs;
    value[MOS2_DDP] = -gd;
    value[MOS2_GB] = -gcgb;
    value[MOS2_GDP] = -gcgd;
    value[MOS2_GSP] = -gcgs;
    value[MOS2_SSP] = -gs;
    value[MOS2_BDP] = -gbd;
    value[MOS2_BSP] = -gbs;
    value[MOS2_DPSP] = -gds - xnrm * (gm + gmbs);
    value[MOS2_DPD] = -gd;
    value[MOS2_BG] = -gcgb;
    value[MOS2_DPG] = sign * gm - gcgd;
    value[MOS2_SPG] = -sign * gm - gcgs;
    value[MOS2_SPS] = -gs;
    value[MOS2_DPB] = sign * gmbs - gbd;
    value[MOS2_SPB] = -gbs - sign * gmbs;
    value[MOS2_SPDP] = -gds - xrev * (gm + gmbs);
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

ErrorCode MOS2loadInstance(const Mos2Model* model, Mos2Instance* here, CircuitRecord* circuit)
{
    const int base = here->head.header.stateBase;
    Mos2Step st { model, here, circuit, here->scaled, circuit->stateVectors[0] + base,
        circuit->stateVectors[1] + base, circuit->stateVectors[2] + base, here->vt, 0.0, 1, false };
    const int mode = circuit->mode;
    const Mos2Voltages v = MOS2voltages(st);
    Mos2GateCaps caps;
    double cdrain = 0.0;
    if (st.bypassed) {
        cdrain = here->conductionMode * (here->id + here->ibd);
        if (mode & (modeTransient | modeTransientOp)) {
            caps.gs = st.state0[MOS2_MEYER_CGS] + st.state1[MOS2_MEYER_CGS] + st.s.cgso;
            caps.gd = st.state0[MOS2_MEYER_CGD] + st.state1[MOS2_MEYER_CGD] + st.s.cgdo;
            caps.gb = st.state0[MOS2_MEYER_CGB] + st.state1[MOS2_MEYER_CGB] + st.s.cgbo;
        }
    } else {
        MOS2junction(v.vbs, st.s.sourceSatCur, st.vt, circuit->gmin, &here->ibs, &here->gbs);
        MOS2junction(v.vbd, st.s.drainSatCur, st.vt, circuit->gmin, &here->ibd, &here->gbd);
        cdrain = MOS2channel(model, here, st.s, v);
        const bool charges = mode & (modeTransient | modeTransientOp | initSmallSignal);
        if (charges) {
            if (ErrorCode error = MOS2junctionCharges(st, v))
                return error;
        }
        if (st.check == 1 && (!DEVgiven(here->given, MOS2_OFF) || !(mode & (initFixed | initSmallSignal)))) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->head.header;
        }
        st.state0[MOS2_VBS] = v.vbs;
        st.state0[MOS2_VBD] = v.vbd;
        st.state0[MOS2_VGS] = v.vgs;
        st.state0[MOS2_VDS] = v.vds;
        if (charges)
            MOS2gateCharges(st, v, &caps);
    }

    double gcgs = 0.0, ceqgs = 0.0, gcgd = 0.0, ceqgd = 0.0, gcgb = 0.0, ceqgb = 0.0;
    if (!(mode & initTransient) && (mode & modeTransient)) {
        if (ErrorCode error = MOS2gateCompanion(st, MOS2_QGS, caps.gs, v.vgs, &gcgs, &ceqgs))
            return error;
        if (ErrorCode error = MOS2gateCompanion(st, MOS2_QGD, caps.gd, v.vgd, &gcgd, &ceqgd))
            return error;
        if (ErrorCode error = MOS2gateCompanion(st, MOS2_QGB, caps.gb, v.vgb, &gcgb, &ceqgb))
            return error;
    }
    MOS2stamp(st, v, cdrain, gcgs, ceqgs, gcgd, ceqgd, gcgb, ceqgb);
    return ERR_OK;
}

// The instance after the next one has its record fetched, the next one its
// matrix elements and states, while this one loads: the records and the
// elements they stamp lie anywhere in memory.
void MOS2prefetch(const Mos2Instance* here, const CircuitRecord* circuit)
{
    const InstanceHeader* next = here->head.header.nextInstance;
    if (!next)
        return;
    const auto* ahead = reinterpret_cast<const Mos2Instance*>(next);
    if (const InstanceHeader* further = next->nextInstance) {
        const char* record = reinterpret_cast<const char*>(further);
        for (size_t offset = 0; offset < offsetof(Mos2Instance, tPb); offset += 64)
            __builtin_prefetch(record + offset);
    }
    for (int slot = 0; slot < ahead->stampTargetCount; slot++)
        __builtin_prefetch(ahead->stampTargets[slot], 1);
    __builtin_prefetch(circuit->stateVectors[0] + ahead->head.header.stateBase, 1);
}

} // namespace

ErrorCode MOS2load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Mos2Model, Mos2Instance>(head, [circuit](const Mos2Model* model, Mos2Instance* here) {
        MOS2prefetch(here, circuit);
        return MOS2loadInstance(model, here, circuit);
    });
}
