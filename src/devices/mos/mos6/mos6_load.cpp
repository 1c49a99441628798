// The level-6 MOSFET's real load: the terminal voltages for the circuit's
// mode (initialisation, prediction, bypass, limiting), the bulk junction
// currents, the drain current of mos6_current.h, the junction and Meyer
// charges and their integration, and the companion stamps, each times the
// multiplier m.
#include "devices/mos/mos6/mos6_current.h"

#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_load.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

struct Mos6Step {
    const Mos6Model* model;
    Mos6Instance* here;
    CircuitRecord* circuit;
    const Mos6Scaled& s;
    double* state0;
    const double* state1;
    const double* state2;
    double xfact;
    int check;
    bool bypassed;
};

// Step 3: whether the last solution of the instance can stand.
bool MOS6canBypass(const Mos6Step& st, const MosVoltages& v, double cdhat, double cbhat)
{
    const CircuitRecord* circuit = st.circuit;
    const Mos6Instance* here = st.here;
    const double* state0 = st.state0;
    const double reltol = circuit->reltol;
    const double vntol = circuit->vntol;
    const double ibulk = here->ibs + here->ibd;
    auto small = [&](double now, int slot) {
        return std::fabs(now - state0[slot]) < reltol * std::max(std::fabs(now), std::fabs(state0[slot])) + vntol;
    };
    return std::fabs(cbhat - ibulk) < reltol * (std::max(std::fabs(cbhat), std::fabs(ibulk)) + circuit->abstol) &&
        small(v.vbs, MOS_VBS) && small(v.vbd, MOS_VBD) && small(v.vgs, MOS_VGS) && small(v.vds, MOS_VDS) &&
        std::fabs(cdhat - here->cd) < reltol * std::max(std::fabs(cdhat), std::fabs(here->cd)) + circuit->abstol;
}

// Step 4: the new voltages limited against the last ones.
void MOS6limit(Mos6Step& st, MosVoltages& v, double vgdo)
{
    const Mos6Instance* here = st.here;
    const double* state0 = st.state0;
    const double von = st.model->type * here->von;
    if (state0[MOS_VDS] >= 0.0) {
        v.vgs = limitGateVoltage(v.vgs, state0[MOS_VGS], von);
        v.vds = limitDrainSourceVoltage(v.vgs - v.vgd, state0[MOS_VDS]);
        v.vgd = v.vgs - v.vds;
    } else {
        v.vgd = limitGateVoltage(v.vgd, vgdo, von);
        v.vds = v.vgs - v.vgd;
        if (!(st.circuit->circuitFlags & CIRCUIT_OLDLIMIT))
            v.vds = -limitDrainSourceVoltage(-v.vds, -state0[MOS_VDS]);
        v.vgs = v.vgd + v.vds;
    }
    if (v.vds >= 0.0) {
        v.vbs = limitJunctionVoltage(v.vbs, state0[MOS_VBS], st.s.vt, here->sourceVcrit, &st.check);
        v.vbd = v.vbs - v.vds;
    } else {
        v.vbd = limitJunctionVoltage(v.vbd, state0[MOS_VBD], st.s.vt, here->drainVcrit, &st.check);
        v.vbs = v.vbd + v.vds;
    }
}

// Steps 2 to 5: the voltages of this iteration.
MosVoltages MOS6voltages(Mos6Step& st)
{
    const Mos6Model* model = st.model;
    Mos6Instance* here = st.here;
    CircuitRecord* circuit = st.circuit;
    const int mode = circuit->mode;
    const int type = model->type;
    double* state0 = st.state0;
    const bool off = DEVgiven(here->given, MOS6_OFF);
    MosVoltages v {};

    if ((mode & (initFloating | initSmallSignal | initTransient | initPredictor)) || ((mode & initFixed) && !off)) {
        if (mode & (initTransient | initPredictor)) {
            st.xfact = circuit->stepSize / circuit->pastSteps[1];
            const double xf = st.xfact;
            double* trial[] = { &v.vbs, &v.vgs, &v.vds };
            const int slots[] = { MOS_VBS, MOS_VGS, MOS_VDS };
            for (int k = 0; k < 3; k++) {
                state0[slots[k]] = st.state1[slots[k]];
                *trial[k] = (1.0 + xf) * st.state1[slots[k]] - xf * st.state2[slots[k]];
            }
            state0[MOS_VBD] = state0[MOS_VBS] - state0[MOS_VDS];
        } else {
            const MosBias b = MOSbias(type, here->head, circuit->rhsOld);
            v.vbs = b.vbs;
            v.vgs = b.vgs;
            v.vds = b.vds;
        }
        v.vbd = v.vbs - v.vds;
        v.vgd = v.vgs - v.vds;
        const double vgdo = state0[MOS_VGS] - state0[MOS_VDS];
        const double delvbs = v.vbs - state0[MOS_VBS];
        const double delvbd = v.vbd - state0[MOS_VBD];
        const double delvgs = v.vgs - state0[MOS_VGS];
        const double delvds = v.vds - state0[MOS_VDS];
        const double delvgd = v.vgd - vgdo;
        const double cdhat = here->deviceMode >= 0
            ? here->cd - here->gbd * delvbd + here->gmbs * delvbs + here->gm * delvgs + here->gds * delvds
            : here->cd - (here->gbd - here->gmbs) * delvbd - here->gm * delvgd + here->gds * delvds;
        const double cbhat = here->ibs + here->ibd + here->gbd * delvbd + here->gbs * delvbs;

        if (!(mode & (initPredictor | initTransient | initSmallSignal)) && circuit->bypass &&
            MOS6canBypass(st, v, cdhat, cbhat)) {
            v.vbs = state0[MOS_VBS];
            v.vbd = state0[MOS_VBD];
            v.vgs = state0[MOS_VGS];
            v.vds = state0[MOS_VDS];
            v.vgd = v.vgs - v.vds;
            v.vgb = v.vgs - v.vbs;
            st.bypassed = true;
            return v;
        }
        MOS6limit(st, v, vgdo);
    } else if ((mode & initJunction) && !off) {
        v.vds = type * here->icvds;
        v.vgs = type * here->icvgs;
        v.vbs = type * here->icvbs;
        if (v.vds == 0.0 && v.vgs == 0.0 && v.vbs == 0.0 &&
            ((mode & (modeTransient | modeDcOp | modeDcSweep)) || !(mode & useInitialConditions))) {
            v.vbs = -1.0;
            v.vgs = type * here->vtoTemp;
            v.vds = 0.0;
        }
    }
    v.vbd = v.vbs - v.vds;
    v.vgd = v.vgs - v.vds;
    v.vgb = v.vgs - v.vbs;
    return v;
}

// Steps 7 to 9: the drain current and its conductances; gives cdrain.
double MOS6channel(const Mos6Model* model, Mos6Instance* here, const Mos6Scaled& s, const MosVoltages& v)
{
    here->deviceMode = v.vds >= 0.0 ? 1 : -1;
    const bool normal = here->deviceMode > 0;
    const Mos6CurrentInput in { here->phiTemp, model->type * here->vbiTemp, s.betac, model };
    const Mos6Current c =
        MOS6drainCurrent(in, normal ? v.vbs : v.vbd, normal ? v.vgs : v.vgd, normal ? v.vds : -v.vds);
    here->gm = c.gm;
    here->gds = c.gds;
    here->gmbs = c.gmbs;
    here->von = model->type * c.von;
    here->vdsat = model->type * c.vdsat;
    here->cd = here->deviceMode * c.cdrain - here->ibd;
    return c.cdrain;
}

// Step 10: the junction charges and, in a transient, their integration.
ErrorCode MOS6junctionCharges(Mos6Step& st, const MosVoltages& v)
{
    const Mos6Model* model = st.model;
    Mos6Instance* here = st.here;
    double* state0 = st.state0;
    const int base = here->head.header.stateBase;
    MOSdepletion(v.vbs, here->cbs0, here->cbssw0, model->mj, model->mjsw, here->bulkPotTemp, here->depCapTemp,
        here->sourceJctF2, here->sourceJctF3, here->sourceJctF4, &state0[MOS_QBS], &here->capBS);
    MOSdepletion(v.vbd, here->cbd0, here->cbdsw0, model->mj, model->mjsw, here->bulkPotTemp, here->depCapTemp,
        here->drainJctF2, here->drainJctF3, here->drainJctF4, &state0[MOS_QBD], &here->capBD);
    if (!(st.circuit->mode & modeTransient))
        return ERR_OK;
    // A junction without capacitance keeps a charge of 0 at every point:
    // its integration would give 0 and is left out.
    double geq = 0.0;
    double ceq = 0.0;
    if (here->cbd0 != 0.0 || here->cbdsw0 != 0.0) {
        if (ErrorCode error = CKTintegrateCharge(st.circuit, base + MOS_QBD, &geq, &ceq, here->capBD))
            return error;
        here->gbd += geq;
        here->ibd += state0[MOS_CQBD];
        here->cd -= state0[MOS_CQBD];
    }
    if (here->cbs0 != 0.0 || here->cbssw0 != 0.0) {
        if (ErrorCode error = CKTintegrateCharge(st.circuit, base + MOS_QBS, &geq, &ceq, here->capBS))
            return error;
        here->gbs += geq;
        here->ibs += state0[MOS_CQBS];
    }
    return ERR_OK;
}

// Step 12: the Meyer capacitances and the gate charges.
void MOS6gateCharges(Mos6Step& st, const MosVoltages& v, MosGateCaps* caps)
{
    Mos6Instance* here = st.here;
    double* state0 = st.state0;
    const double* state1 = st.state1;
    const int mode = st.circuit->mode;
    const double von = st.model->type * here->von;
    const double vdsat = st.model->type * here->vdsat;
    if (here->deviceMode > 0)
        meyerCapacitances(v.vgs, v.vgd, von, vdsat, here->phiTemp, st.s.cox, &state0[MOS_MEYER_CGS],
            &state0[MOS_MEYER_CGD], &state0[MOS_MEYER_CGB]);
    else
        meyerCapacitances(v.vgd, v.vgs, von, vdsat, here->phiTemp, st.s.cox, &state0[MOS_MEYER_CGD],
            &state0[MOS_MEYER_CGS], &state0[MOS_MEYER_CGB]);
    if (mode & (modeTransientOp | initSmallSignal)) {
        caps->gs = 2.0 * state0[MOS_MEYER_CGS] + st.s.cgso;
        caps->gd = 2.0 * state0[MOS_MEYER_CGD] + st.s.cgdo;
        caps->gb = 2.0 * state0[MOS_MEYER_CGB] + st.s.cgbo;
    } else {
        caps->gs = state0[MOS_MEYER_CGS] + state1[MOS_MEYER_CGS] + st.s.cgso;
        caps->gd = state0[MOS_MEYER_CGD] + state1[MOS_MEYER_CGD] + st.s.cgdo;
        caps->gb = state0[MOS_MEYER_CGB] + state1[MOS_MEYER_CGB] + st.s.cgbo;
    }
    if (mode & (initTransient | initPredictor)) {
        const double xf = st.xfact;
        for (int slot : { MOS_QGS, MOS_QGD, MOS_QGB })
            state0[slot] = (1.0 + xf) * state1[slot] - xf * st.state2[slot];
    } else if (mode & modeTransient) {
        const double vgs1 = state1[MOS_VGS];
        const double vgd1 = vgs1 - state1[MOS_VDS];
        const double vgb1 = vgs1 - state1[MOS_VBS];
        state0[MOS_QGS] = (v.vgs - vgs1) * caps->gs + state1[MOS_QGS];
        state0[MOS_QGD] = (v.vgd - vgd1) * caps->gd + state1[MOS_QGD];
        state0[MOS_QGB] = (v.vgb - vgb1) * caps->gb + state1[MOS_QGB];
    } else {
        state0[MOS_QGS] = v.vgs * caps->gs;
        state0[MOS_QGD] = v.vgd * caps->gd;
        state0[MOS_QGB] = v.vgb * caps->gb;
    }
}

// Step 13: the companion conductance and current of one gate charge.
ErrorCode MOS6gateCompanion(Mos6Step& st, int slot, double cap, double v, double* g, double* ceq)
{
    if (cap == 0.0)
        st.state0[slot + 1] = 0.0;
    if (ErrorCode error = CKTintegrateCharge(st.circuit, st.here->head.header.stateBase + slot, g, ceq, cap))
        return error;
    *ceq = *ceq - *g * v + st.circuit->integCoeffs[0] * st.state0[slot];
    return ERR_OK;
}

struct Mos6GateCompanion {
    double gcgs = 0.0, ceqgs = 0.0, gcgd = 0.0, ceqgd = 0.0, gcgb = 0.0, ceqgb = 0.0;
};

// Steps 14 and 15: the right-hand side and the matrix, times m.
void MOS6stamp(const Mos6Step& st, const MosVoltages& v, double cdrain, const Mos6GateCompanion& g)
{
    const Mos6Instance* here = st.here;
    double* rhs = st.circuit->rhs;
    const int type = st.model->type;
    const double m = here->m;
    const int* t = here->head.header.terminalNodes;
    const double gm = here->gm;
    const double gds = here->gds;
    const double gmbs = here->gmbs;
    const double gbd = here->gbd;
    const double gbs = here->gbs;
    const double gdpr = here->drainConductance;
    const double gspr = here->sourceConductance;
    const double ceqbs = type * (here->ibs - gbs * v.vbs);
    const double ceqbd = type * (here->ibd - gbd * v.vbd);
    const double cdreq = here->deviceMode > 0 ? type * (cdrain - gds * v.vds - gm * v.vgs - gmbs * v.vbs)
                                              : -type * (cdrain + gds * v.vds - gm * v.vgd - gmbs * v.vbd);
    rhs[t[MOS_GATE_TERMINAL]] -= m * type * (g.ceqgs + g.ceqgb + g.ceqgd);
    rhs[t[MOS_BULK_TERMINAL]] -= m * (ceqbs + ceqbd - type * g.ceqgb);
    rhs[here->head.drainPrimeNode] += m * (ceqbd - cdreq + type * g.ceqgd);
    rhs[here->head.sourcePrimeNode] += m * (cdreq + ceqbs + type * g.ceqgs);

    // One device's linearisation times m: the stamps of m devices.
    const MosLinearised scaled { m * gm, m * gds, m * gmbs, m * gbd, m * gbs, m * gdpr, m * gspr, here->deviceMode };
    double value[MOS_ELEMENT_COUNT];
    MOSstampValues(scaled, m * g.gcgs, m * g.gcgd, m * g.gcgb, value);
    MOSstampPlanned(here->stamps, value);
}

ErrorCode MOS6loadInstance(const Mos6Model* model, Mos6Instance* here, CircuitRecord* circuit)
{
    const int base = here->head.header.stateBase;
    Mos6Step st { model, here, circuit, here->scaled, circuit->stateVectors[0] + base,
        circuit->stateVectors[1] + base, circuit->stateVectors[2] + base, 0.0, 1, false };
    const int mode = circuit->mode;
    const MosVoltages v = MOS6voltages(st);
    MosGateCaps caps;
    double cdrain = 0.0;
    if (st.bypassed) {
        cdrain = here->deviceMode * (here->cd + here->ibd);
        if (mode & (modeTransient | modeTransientOp)) {
            caps.gs = st.state0[MOS_MEYER_CGS] + st.state1[MOS_MEYER_CGS] + st.s.cgso;
            caps.gd = st.state0[MOS_MEYER_CGD] + st.state1[MOS_MEYER_CGD] + st.s.cgdo;
            caps.gb = st.state0[MOS_MEYER_CGB] + st.state1[MOS_MEYER_CGB] + st.s.cgbo;
        }
    } else {
        MOSjunction(v.vbs, st.s.sourceSatCur, st.s.vt, circuit->gmin, &here->ibs, &here->gbs);
        MOSjunction(v.vbd, st.s.drainSatCur, st.s.vt, circuit->gmin, &here->ibd, &here->gbd);
        cdrain = MOS6channel(model, here, st.s, v);
        const bool charges = mode & (modeTransient | modeTransientOp | initSmallSignal);
        if (charges) {
            if (ErrorCode error = MOS6junctionCharges(st, v))
                return error;
        }
        // Step 11.
        if (st.check == 1 && !(DEVgiven(here->given, MOS6_OFF) && (mode & (initFixed | initSmallSignal)))) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->head.header;
        }
        st.state0[MOS_VBS] = v.vbs;
        st.state0[MOS_VBD] = v.vbd;
        st.state0[MOS_VGS] = v.vgs;
        st.state0[MOS_VDS] = v.vds;
        if (charges)
            MOS6gateCharges(st, v, &caps);
    }

    Mos6GateCompanion g;
    if (!(mode & initTransient) && (mode & modeTransient)) {
        if (ErrorCode error = MOS6gateCompanion(st, MOS_QGS, caps.gs, v.vgs, &g.gcgs, &g.ceqgs))
            return error;
        if (ErrorCode error = MOS6gateCompanion(st, MOS_QGD, caps.gd, v.vgd, &g.gcgd, &g.ceqgd))
            return error;
        if (ErrorCode error = MOS6gateCompanion(st, MOS_QGB, caps.gb, v.vgb, &g.gcgb, &g.ceqgb))
            return error;
    }
    MOS6stamp(st, v, cdrain, g);
    return ERR_OK;
}

} // namespace

ErrorCode MOS6load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Mos6Model, Mos6Instance>(head, [circuit](const Mos6Model* model, Mos6Instance* here) {
        MOSprefetch(here, circuit, offsetof(Mos6Instance, bulkPotTemp));
        return MOS6loadInstance(model, here, circuit);
    });
}
