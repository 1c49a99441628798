// The level-6 MOSFET's real load on the MOS family's load steps
// (mos_load.h): the terminal voltages for the circuit's mode, the bulk
// junction currents, the drain current of mos6_current.h, the junction and
// Meyer charges and their integration; and its own companion stamp, which
// carries the multiplier m (the record keeps one device's values).
#include "devices/mos/mos6/mos6_current.h"

#include "devices/mos/common/mos_load.h"

#include <cstddef>

namespace {

// Steps 7 to 9: the drain current and its conductances; gives cdrain.
double MOS6channel(const Mos6Model* model, Mos6Instance* here, const MosVoltages& v)
{
    here->conductionMode = v.vds >= 0.0 ? 1 : -1;
    const bool normal = here->conductionMode > 0;
    const Mos6CurrentInput in { here->tPhi, model->channelType * here->vbiTemp, here->scaled.betac, model };
    const Mos6Current c =
        MOS6drainCurrent(in, normal ? v.vbs : v.vbd, normal ? v.vgs : v.vgd, normal ? v.vds : -v.vds);
    return MOSkeepChannel(model, here, c);
}

// What the family's load steps need of the kind: its records, the bit of
// "off", its drain current, and that the small-signal initialisation
// takes twice the stored Meyer half-capacitances while a transient's first
// point integrates no junction charge.
struct Mos6Traits {
    using Model = Mos6Model;
    using Instance = Mos6Instance;
    static constexpr int OFF = MOS6_OFF;
    static constexpr bool INTEGRATES_AT_INIT_TRANSIENT = false;
    static constexpr bool DOUBLES_AT_SMALL_SIGNAL = true;
    static double channel(const Mos6Model* model, Mos6Instance* here, const MosVoltages& v)
    {
        return MOS6channel(model, here, v);
    }
};

// The companion conductances and currents of the three gate charges.
struct Mos6GateCompanion {
    double gcgs = 0.0, ceqgs = 0.0, gcgd = 0.0, ceqgd = 0.0, gcgb = 0.0, ceqgb = 0.0;
};

// Steps 14 and 15: the right-hand side and the matrix, each value times m.
void MOS6stamp(const MosStep<Mos6Traits>& st, const MosVoltages& v, double cdrain, const Mos6GateCompanion& g)
{
    const Mos6Instance* here = st.here;
    double* rhs = st.circuit->rhs;
    const int type = st.model->channelType;
    const double m = here->m;
    const int* t = here->head.header.terminalNodes;
    const MosLinearised one = MOSlinearised(here);
    const double ceqbs = type * (here->ibs - one.gbs * v.vbs);
    const double ceqbd = type * (here->ibd - one.gbd * v.vbd);
    const double cdreq = here->conductionMode > 0
        ? type * (cdrain - one.gds * v.vds - one.gm * v.vgs - one.gmbs * v.vbs)
        : -type * (cdrain + one.gds * v.vds - one.gm * v.vgd - one.gmbs * v.vbd);
    rhs[t[MOS_GATE_TERMINAL]] -= m * type * (g.ceqgs + g.ceqgb + g.ceqgd);
    rhs[t[MOS_BULK_TERMINAL]] -= m * (ceqbs + ceqbd - type * g.ceqgb);
    rhs[here->head.drainPrimeNode] += m * (ceqbd - cdreq + type * g.ceqgd);
    rhs[here->head.sourcePrimeNode] += m * (cdreq + ceqbs + type * g.ceqgs);
    // One device's linearisation times m: the stamps of m devices.
    const MosLinearised all { m * one.gm, m * one.gds, m * one.gmbs, m * one.gbd, m * one.gbs, m * one.gd, m * one.gs,
        one.conductionMode };
    double value[MOS_ELEMENT_COUNT];
    MOSstampValues(all, m * g.gcgs, m * g.gcgd, m * g.gcgb, value);
    MOSstampPlanned(here->stamps, value);
}

ErrorCode MOS6loadInstance(const Mos6Model* model, Mos6Instance* here, CircuitRecord* circuit)
{
    const int base = here->head.header.stateBase;
    MosStep<Mos6Traits> st { model, here, circuit, here->scaled, circuit->stateVectors[0] + base,
        circuit->stateVectors[1] + base, circuit->stateVectors[2] + base, here->vt, 0.0, 1, false };
    const int mode = circuit->mode;
    // Steps 2 to 5.
    const MosVoltages v = MOSvoltages(st);
    MosGateCaps caps;
    double cdrain = 0.0;
    if (st.bypassed) {
        // Step 3: the last evaluation stands.
        cdrain = here->conductionMode * (here->id + here->ibd);
        if (mode & (modeTransient | modeTransientOp)) {
            caps.gs = st.state0[MOS_MEYER_CGS] + st.state1[MOS_MEYER_CGS] + st.s.cgso;
            caps.gd = st.state0[MOS_MEYER_CGD] + st.state1[MOS_MEYER_CGD] + st.s.cgdo;
            caps.gb = st.state0[MOS_MEYER_CGB] + st.state1[MOS_MEYER_CGB] + st.s.cgbo;
        }
    } else {
        // Steps 6 to 10.
        MOSjunction(v.vbs, st.s.sourceSatCur, st.vt, circuit->gmin, &here->ibs, &here->gbs);
        MOSjunction(v.vbd, st.s.drainSatCur, st.vt, circuit->gmin, &here->ibd, &here->gbd);
        cdrain = MOS6channel(model, here, v);
        const bool charges = mode & (modeTransient | modeTransientOp | initSmallSignal);
        if (charges) {
            if (ErrorCode error = MOSjunctionCharges(st, v))
                return error;
        }
        // Step 11.
        if (st.check == 1 && (!DEVgiven(here->given, MOS6_OFF) || !(mode & (initFixed | initSmallSignal)))) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->head.header;
        }
        // Step 12.
        st.state0[MOS_VBS] = v.vbs;
        st.state0[MOS_VBD] = v.vbd;
        st.state0[MOS_VGS] = v.vgs;
        st.state0[MOS_VDS] = v.vds;
        if (charges)
            MOSgateCharges(st, v, &caps);
    }
    // Step 13.
    Mos6GateCompanion g;
    if (!(mode & initTransient) && (mode & modeTransient)) {
        if (ErrorCode error = MOSgateCompanion(st, MOS_QGS, caps.gs, v.vgs, &g.gcgs, &g.ceqgs))
            return error;
        if (ErrorCode error = MOSgateCompanion(st, MOS_QGD, caps.gd, v.vgd, &g.gcgd, &g.ceqgd))
            return error;
        if (ErrorCode error = MOSgateCompanion(st, MOS_QGB, caps.gb, v.vgb, &g.gcgb, &g.ceqgb))
            return error;
    }
    MOS6stamp(st, v, cdrain, g);
    return ERR_OK;
}

} // namespace

ErrorCode MOS6load(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const Mos6Model, Mos6Instance>(head, [circuit](const Mos6Model* model, Mos6Instance* here) {
        MOSprefetch(here, circuit, offsetof(Mos6Instance, tPb));
        return MOS6loadInstance(model, here, circuit);
    });
}
