// The real load of the level-3 and level-9 MOSFETs on the family's load
// steps (mos_load.h: voltages with bypass and limiting, junction and Meyer
// charges, companions, stamps), with the kinds' own bulk junction law and
// the drain current of mos3_current.h. The option badmos3 (read at every
// load) selects the older channel-length modulation.
#include "devices/mos/common/mos3_current.h"

#include "devices/mos/common/mos_load.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// A bulk junction's current and conductance: the exponential law, and
// below -3 vt a tail that approaches -Is as the cube of 3 vt / (e v).
void MOS3junction(double v, double satCur, double vt, double gmin, double* current, double* conductance)
{
    if (v <= -3.0 * vt) {
        double a = 3.0 * vt / (v * PHYS_EULER);
        a = a * a * a;
        *current = -satCur * (1.0 + a) + gmin * v;
        *conductance = satCur * 3.0 * a / v + gmin;
        return;
    }
    const double ev = std::exp(std::min(709.0, v / vt));
    *conductance = satCur * ev / vt + gmin;
    *current = satCur * (ev - 1.0) + gmin * v;
}

// The drain current and its conductances in the conduction mode's frame;
// gives cdrain.
double MOS3channel(
    const Mos3Model* model, Mos3Instance* here, const Mos3Scaled& s, const MosVoltages& v, bool badmos3)
{
    here->conductionMode = v.vds >= 0.0 ? 1 : -1;
    const bool normal = here->conductionMode > 0;
    const Mos3CurrentInput in { model, here->tPhi, here->tVbi, here->tSurfMob, &s, here->vt, here->m,
        badmos3 };
    const Mos3Current<double> c
        = MOS3drainCurrent<double>(in, normal ? v.vgs : v.vgd, normal ? v.vbs : v.vbd, here->conductionMode * v.vds);
    return MOSkeepChannel(model, here, c);
}

struct Mos3LoadTraits {
    using Model = Mos3Model;
    using Instance = Mos3Instance;
    static constexpr int OFF = MOS3_OFF;
    static constexpr bool INTEGRATES_AT_INIT_TRANSIENT = false;
    static constexpr bool DOUBLES_AT_SMALL_SIGNAL = false;
    static bool perturbed(const Mos3Instance* here)
    {
        return here->sensFlags & MOS3_SENS_PERTURBED;
    }
};

// The evaluation of the instance a sensitivity operation perturbs, as the
// family's (mos_load.h, MOSloadPerturbed) but with the kinds' junction law
// and channel: sizes from the present (perturbed) length, width and areas,
// the voltages from the state vectors, currents, conductances, junction
// charges (not integrated in a transient sensitivity) and capacitances,
// the gate charges in a transient sensitivity only; nothing counted or
// stamped.
[[gnu::cold, gnu::noinline]] ErrorCode MOS3loadPerturbed(const Mos3Model* model, Mos3Instance* here,
    CircuitRecord* circuit, const SensitivityRecord& sens, bool badmos3)
{
    const int base = here->head.header.stateBase;
    const Mos3Scaled s = MOS3scaled(model, here);
    MosStep<Mos3LoadTraits> st { model, here, circuit, s, circuit->stateVectors[0] + base,
        circuit->stateVectors[1] + base, circuit->stateVectors[2] + base, here->vt, 0.0, 0, false };
    const MosVoltages v = MOSperturbedVoltages(st, sens);
    MOS3junction(v.vbs, s.sourceSatCur, st.vt, circuit->gmin, &here->ibs, &here->gbs);
    MOS3junction(v.vbd, s.drainSatCur, st.vt, circuit->gmin, &here->ibd, &here->gbd);
    MOS3channel(model, here, s, v, badmos3);
    const bool charges = circuit->mode & (modeTransient | modeTransientOp | initSmallSignal);
    if (charges) {
        if (ErrorCode error = MOSjunctionCharges(st, v, sens.sensMode != SENS_MODE_TRANSIENT))
            return error;
    }
    st.state0[MOS_VBS] = v.vbs;
    st.state0[MOS_VBD] = v.vbd;
    st.state0[MOS_VGS] = v.vgs;
    st.state0[MOS_VDS] = v.vds;
    if (charges) {
        MosGateCaps caps;
        MOSgateCharges(st, v, &caps, sens.sensMode == SENS_MODE_TRANSIENT);
    }
    return ERR_OK;
}

// One instance: the family's steps around the kind's junctions and
// channel.
ErrorCode MOS3loadInstance(const Mos3Model* model, Mos3Instance* here, CircuitRecord* circuit, bool badmos3)
{
    if (const SensitivityRecord* sens = circuit->sensitivityInfo; sens && (sens->sensStatus & SENS_STATUS_PERTURBING))
        return Mos3LoadTraits::perturbed(here) ? MOS3loadPerturbed(model, here, circuit, *sens, badmos3) : ERR_OK;
    const int base = here->head.header.stateBase;
    MosStep<Mos3LoadTraits> st { model, here, circuit, here->scaled, circuit->stateVectors[0] + base,
        circuit->stateVectors[1] + base, circuit->stateVectors[2] + base, here->vt, 0.0, 1, false };
    const int mode = circuit->mode;
    const MosVoltages v = MOSvoltages(st);
    MosGateCaps caps;
    double cdrain = 0.0;
    if (st.bypassed) {
        cdrain = here->conductionMode * (here->id + here->ibd);
        if (mode & (modeTransient | modeTransientOp)) {
            caps.gs = st.state0[MOS_MEYER_CGS] + st.state1[MOS_MEYER_CGS] + st.s.cgso;
            caps.gd = st.state0[MOS_MEYER_CGD] + st.state1[MOS_MEYER_CGD] + st.s.cgdo;
            caps.gb = st.state0[MOS_MEYER_CGB] + st.state1[MOS_MEYER_CGB] + st.s.cgbo;
            MOSkeepSensitivityCaps(st, caps);
        }
    } else {
        MOS3junction(v.vbs, st.s.sourceSatCur, st.vt, circuit->gmin, &here->ibs, &here->gbs);
        MOS3junction(v.vbd, st.s.drainSatCur, st.vt, circuit->gmin, &here->ibd, &here->gbd);
        cdrain = MOS3channel(model, here, st.s, v, badmos3);
        const bool charges = mode & (modeTransient | modeTransientOp | initSmallSignal);
        if (charges) {
            if (ErrorCode error = MOSjunctionCharges(st, v))
                return error;
        }
        if (st.check == 1 && (!DEVgiven(here->given, MOS3_OFF) || !(mode & (initFixed | initSmallSignal)))) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->head.header;
        }
        st.state0[MOS_VBS] = v.vbs;
        st.state0[MOS_VBD] = v.vbd;
        st.state0[MOS_VGS] = v.vgs;
        st.state0[MOS_VDS] = v.vds;
        if (charges)
            MOSgateCharges(st, v, &caps);
    }

    return MOSgateStamp(st, v, caps, cdrain);
}

} // namespace

ErrorCode MOS3load(ModelHeader* head, CircuitRecord* circuit)
{
    const bool badmos3 = circuit->optionFlags & OPTION_BADMOS3;
    return DEVvisitOwned<const Mos3Model, Mos3Instance>(
        head, [circuit, badmos3](const Mos3Model* model, Mos3Instance* here) {
            MOSprefetch(here, circuit, offsetof(Mos3Instance, tPb));
            return MOS3loadInstance(model, here, circuit, badmos3);
        });
}
