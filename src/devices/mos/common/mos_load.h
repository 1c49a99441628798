// The real load the MOSFET level kinds share, as templates over a kind's
// traits: the terminal voltages for the circuit's mode (initialisation,
// prediction, bypass, limiting), the bulk junction currents, the junction
// and Meyer charges and their integration, and the companion stamps. The
// kind brings only its drain-current law and the two points where the
// kinds' loads differ.
//
// A kind's traits name its records and the law:
//   using Model = ...; using Instance = ...;
//   static constexpr int OFF = ...;  the instance given bit of "off"
//   static constexpr bool INTEGRATES_AT_INIT_TRANSIENT;  the junction charges
//       are integrated at the first transient point too (without UIC);
//   static constexpr bool DOUBLES_AT_SMALL_SIGNAL;  the small-signal
//       initialisation takes twice the stored Meyer half-capacitances;
//   static double channel(const Model*, Instance*, const MosScaled&, const MosVoltages&);
//       sets conductionMode, gm, gds, gmbs, von and vdsat and returns the
//       channel current (a law without the MosScaled argument reads the
//       instance's `scaled`); the load makes id from it once the junctions
//       are evaluated (MOSkeepDrainCurrent: whatever the law left there is
//       replaced);
// and, for a kind with sensitivity operations (mos_sens.h), optionally
//   static bool perturbed(const Instance*);  the instance is the one a
//       sensitivity operation perturbs.
// With `perturbed` the record keeps sensCgs, sensCgd, sensCgb: the load
// copies the total gate capacitances there while the circuit carries a
// sensitivity record, and while a perturbation is in progress (sensStatus
// 0x4) it evaluates only the perturbed instance, in the perturbation mode
// of MOSloadPerturbed.
// The instance record names its fields as the level kinds do (head,
// scaled with cgso, cgdo, cgbo, cox and the saturation currents, vt, tPhi,
// von, vdsat, id, ibs, ibd, gm, gds, gmbs, gbd, gbs, the series
// conductances, conductionMode, given, the critical voltages, the initial
// conditions, tVto, the junction coefficients, capBD, capBS, stamps).
#pragma once

#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "circuit/sensitivity.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"
#include "devices/mos/common/mos_matrix.h"
#include "devices/mos/common/mos_temp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>

// The gate capacitances of one evaluation (full values, with the overlap).
struct MosGateCaps {
    double gs = 0.0, gd = 0.0, gb = 0.0;
};

// The kind takes part in the sensitivity operations.
template <typename Traits>
concept MosSensitiveTraits = requires(const typename Traits::Instance* here)
{
    {
        Traits::perturbed(here)
        } -> std::convertible_to<bool>;
};

// A kind's traits for a load in one circuit mode without bypass, under the
// trapezoidal rule of order ORDER (1 or 2): every test of the mode, of the
// bypass and of the rule folds away (MOSmode, MOSbypass, MOSgateCompanions).
template <typename Traits, int MODE, int ORDER> struct MosFixedMode : Traits {
    static constexpr int FIXED_MODE = MODE;
    static constexpr int FIXED_ORDER = ORDER;
};

// The circuit's mode, or the one the traits fix.
template <typename Traits> [[gnu::always_inline]] inline int MOSmode(const CircuitRecord* circuit)
{
    if constexpr (requires { Traits::FIXED_MODE; })
        return Traits::FIXED_MODE;
    else
        return circuit->mode;
}

// The circuit's bypass option (none where the traits fix the mode).
template <typename Traits> [[gnu::always_inline]] inline bool MOSbypass(const CircuitRecord* circuit)
{
    if constexpr (requires { Traits::FIXED_MODE; })
        return false;
    else
        return circuit->bypass;
}

template <typename Traits> struct MosStep {
    const typename Traits::Model* model;
    typename Traits::Instance* here;
    CircuitRecord* circuit;
    const decltype(Traits::Instance::scaled)& s;
    double* state0;
    const double* state1;
    const double* state2;
    double vt;
    double xfact;
    int check;
    bool bypassed;
};

// The drain and bulk currents the last linearisation predicts after the
// voltage changes (the convergence test and the bypass compare them).
struct MosPrediction {
    double cdhat;
    double cbhat;
};

// The drain current id: the channel current in the conduction mode's sign,
// less the drain junction's (evaluated before).
template <typename Instance> inline void MOSkeepDrainCurrent(Instance* here, double cdrain)
{
    here->id = here->conductionMode * cdrain - here->ibd;
}

// Keeps a drain-current evaluation on the instance: the partial
// derivatives, von and vdsat in the channel's sign, and id (for the loads
// that evaluate the junctions first); gives the channel current.
template <typename Model, typename Instance, typename Current>
inline double MOSkeepChannel(const Model* model, Instance* here, const Current& c)
{
    here->gm = c.gm;
    here->gds = c.gds;
    here->gmbs = c.gmbs;
    here->von = model->channelType * c.von;
    here->vdsat = model->channelType * c.vdsat;
    MOSkeepDrainCurrent(here, c.cdrain);
    return c.cdrain;
}

template <typename Instance>
MosPrediction MOSpredict(
    const Instance* here, double delvbs, double delvbd, double delvgs, double delvds, double delvgd)
{
    const double cdhat = here->conductionMode >= 0
        ? here->id - here->gbd * delvbd + here->gmbs * delvbs + here->gm * delvgs + here->gds * delvds
        : here->id - (here->gbd - here->gmbs) * delvbd - here->gm * delvgd + here->gds * delvds;
    return { cdhat, here->ibs + here->ibd + here->gbd * delvbd + here->gbs * delvbs };
}

// The voltages of this iteration: initialisation, prediction, the
// solution with bypass and limiting, or the initial conditions.
template <typename Traits> MosVoltages MOSvoltages(MosStep<Traits>& st)
{
    const typename Traits::Model* model = st.model;
    typename Traits::Instance* here = st.here;
    CircuitRecord* circuit = st.circuit;
    const int mode = MOSmode<Traits>(circuit);
    const int type = model->channelType;
    double* state0 = st.state0;
    const bool off = DEVgiven(here->given, Traits::OFF);
    MosVoltages v {};

    if ((mode & (initFloating | initSmallSignal | initTransient | initPredictor)) || ((mode & initFixed) && !off)) {
        if (mode & (initTransient | initPredictor)) {
            // A load of a fixed mode brings the factor, made once for all
            // its instances.
            if constexpr (!requires { Traits::FIXED_MODE; })
                st.xfact = circuit->stepSize / circuit->pastSteps[1];
            const double xf = st.xfact;
            state0[MOS_VBS] = st.state1[MOS_VBS];
            v.vbs = (1.0 + xf) * st.state1[MOS_VBS] - xf * st.state2[MOS_VBS];
            state0[MOS_VGS] = st.state1[MOS_VGS];
            v.vgs = (1.0 + xf) * st.state1[MOS_VGS] - xf * st.state2[MOS_VGS];
            state0[MOS_VDS] = st.state1[MOS_VDS];
            v.vds = (1.0 + xf) * st.state1[MOS_VDS] - xf * st.state2[MOS_VDS];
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

        // The predicted currents serve the bypass test only.
        if (!(mode & (initSmallSignal | initTransient | initPredictor)) && MOSbypass<Traits>(circuit)) {
            const MosPrediction p = MOSpredict(here, delvbs, delvbd, delvgs, delvds, delvgd);
            const double cdhat = p.cdhat;
            const double ibulk = here->ibs + here->ibd;
            const double cbhat = p.cbhat;
            const double reltol = circuit->reltol;
            const double vntol = circuit->vntol;
            if (std::fabs(cbhat - ibulk) < reltol * (std::max(std::fabs(cbhat), std::fabs(ibulk)) + circuit->abstol)
                && std::fabs(delvbs) < reltol * std::max(std::fabs(v.vbs), std::fabs(state0[MOS_VBS])) + vntol
                && std::fabs(delvbd) < reltol * std::max(std::fabs(v.vbd), std::fabs(state0[MOS_VBD])) + vntol
                && std::fabs(delvgs) < reltol * std::max(std::fabs(v.vgs), std::fabs(state0[MOS_VGS])) + vntol
                && std::fabs(delvds) < reltol * std::max(std::fabs(v.vds), std::fabs(state0[MOS_VDS])) + vntol
                && std::fabs(cdhat - here->id)
                    < reltol * std::max(std::fabs(cdhat), std::fabs(here->id)) + circuit->abstol) {
                v.vbs = state0[MOS_VBS];
                v.vbd = state0[MOS_VBD];
                v.vgs = state0[MOS_VGS];
                v.vds = state0[MOS_VDS];
                v.vgd = v.vgs - v.vds;
                v.vgb = v.vgs - v.vbs;
                st.bypassed = true;
                return v;
            }
        }

        const double von0 = type * here->von;
        if (state0[MOS_VDS] >= 0.0) {
            v.vgs = limitGateVoltage(v.vgs, state0[MOS_VGS], von0);
            v.vds = v.vgs - v.vgd;
            v.vds = limitDrainSourceVoltage(v.vds, state0[MOS_VDS]);
            v.vgd = v.vgs - v.vds;
        } else {
            v.vgd = limitGateVoltage(v.vgd, vgdo, von0);
            v.vds = v.vgs - v.vgd;
            if (!(circuit->circuitFlags & CIRCUIT_OLDLIMIT))
                v.vds = -limitDrainSourceVoltage(-v.vds, -state0[MOS_VDS]);
            v.vgs = v.vgd + v.vds;
        }
        if (v.vds >= 0.0) {
            v.vbs = limitJunctionVoltage(v.vbs, state0[MOS_VBS], st.vt, here->sourcevcrit, &st.check);
            v.vbd = v.vbs - v.vds;
        } else {
            v.vbd = limitJunctionVoltage(v.vbd, state0[MOS_VBD], st.vt, here->drainvcrit, &st.check);
            v.vbs = v.vbd + v.vds;
        }
    } else if ((mode & initJunction) && !off) {
        v.vds = type * here->icvds;
        v.vgs = type * here->icvgs;
        v.vbs = type * here->icvbs;
        if (v.vds == 0.0 && v.vgs == 0.0 && v.vbs == 0.0
            && ((mode & (modeTransient | modeDcOp | modeDcSweep)) || !(mode & useInitialConditions))) {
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

// A bulk junction's current and conductance above -3 vt.
inline void MOSjunctionForward(double v, double satCur, double vt, double gmin, double* current, double* conductance)
{
    // A junction whose terminals share a node (the bulk tied to the
    // source) sits at exactly 0 V: e^0 needs no exponential.
    const double ev = v == 0.0 ? 1.0 : std::exp(std::min(v / vt, 709.0));
    *conductance = satCur * ev / vt + gmin;
    *current = satCur * (ev - 1.0) + gmin * v;
}

// A bulk junction's current and conductance.
inline void MOSjunction(double v, double satCur, double vt, double gmin, double* current, double* conductance)
{
    if (v <= -3.0 * vt) {
        *conductance = gmin;
        *current = gmin * v - satCur;
        return;
    }
    MOSjunctionForward(v, satCur, vt, gmin, current, conductance);
}

// The two values have the same bits (0 and -0 differ, a NaN equals itself).
inline bool MOSsameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// a != 0 || b != 0 (a NaN is not 0), from the bits: the two zeros differ
// in the sign bit only.
inline bool MOSeitherNonZero(double a, double b)
{
    return ((std::bit_cast<std::uint64_t>(a) | std::bit_cast<std::uint64_t>(b)) << 1) != 0;
}

// MOSjunction, taking the memo's result again when its inputs are those
// of this call bit for bit: a junction held at one voltage (a drain at its
// rail) sees the same bits iteration after iteration, and its exponential
// and division would give the same result. The memo keeps the last
// evaluation through the exponential.
inline void MOSjunctionRemembered(double v, double satCur, double vt, double gmin, MosJunctionMemo* memo,
    double* current, double* conductance)
{
    if (v <= -3.0 * vt || v == 0.0) {
        MOSjunction(v, satCur, vt, gmin, current, conductance);
        return;
    }
    if (MOSsameBits(v, memo->v) && MOSsameBits(satCur, memo->satCur) && MOSsameBits(vt, memo->vt)
        && MOSsameBits(gmin, memo->gmin)) {
        *current = memo->current;
        *conductance = memo->conductance;
        return;
    }
    MOSjunctionForward(v, satCur, vt, gmin, current, conductance);
    *memo = { v, satCur, vt, gmin, *current, *conductance };
}

// The depletion charge and capacitance of one junction: the depletion law
// below the forward-bias corner, its quadratic continuation above it.
inline void MOSdepletion(double v, double bottom, double sidewall, double mj, double mjsw, double pb, double corner,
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

// The junction charges and, in a transient (unless `integrate` is false),
// their integration.
template <typename Traits>
[[gnu::always_inline]] inline ErrorCode MOSjunctionCharges(
    MosStep<Traits>& st, const MosVoltages& v, bool integrate = true)
{
    const typename Traits::Model* model = st.model;
    typename Traits::Instance* here = st.here;
    double* state0 = st.state0;
    const int base = here->head.header.stateBase;
    // A junction without capacitance has a charge and capacitance of 0 (read
    // once: the state writes below might alias the record for all the
    // compiler knows).
    const bool sourceCaps = MOSeitherNonZero(here->cbs0, here->cbssw0);
    const bool drainCaps = MOSeitherNonZero(here->cbd0, here->cbdsw0);
    if (sourceCaps) {
        MOSdepletion(v.vbs, here->cbs0, here->cbssw0, model->mj, model->mjsw, here->tPb, here->tDepCorner,
            here->fwdCapS1, here->fwdCapS2, here->fwdChargeS0, &state0[MOS_QBS], &here->capBS);
    } else {
        state0[MOS_QBS] = 0.0;
        here->capBS = 0.0;
    }
    if (drainCaps) {
        MOSdepletion(v.vbd, here->cbd0, here->cbdsw0, model->mj, model->mjsw, here->tPb, here->tDepCorner,
            here->fwdCapD1, here->fwdCapD2, here->fwdChargeD0, &state0[MOS_QBD], &here->capBD);
    } else {
        state0[MOS_QBD] = 0.0;
        here->capBD = 0.0;
    }
    const int mode = MOSmode<Traits>(st.circuit);
    if (!integrate
        || (!(mode & modeTransient)
            && !(Traits::INTEGRATES_AT_INIT_TRANSIENT && (mode & initTransient) && !(mode & useInitialConditions))))
        return ERR_OK;
    // A junction without capacitance keeps a charge of 0 at every point:
    // its integration would give 0 and is left out.
    double geq = 0.0;
    double ceq = 0.0;
    if (drainCaps) {
        if (ErrorCode error = CKTintegrateChargeInline(st.circuit, base + MOS_QBD, &geq, &ceq, here->capBD))
            return error;
        here->gbd += geq;
        here->ibd += state0[MOS_CQBD];
        here->id -= state0[MOS_CQBD];
    }
    if (sourceCaps) {
        if (ErrorCode error = CKTintegrateChargeInline(st.circuit, base + MOS_QBS, &geq, &ceq, here->capBS))
            return error;
        here->gbs += geq;
        here->ibs += state0[MOS_CQBS];
    }
    return ERR_OK;
}

// The total gate capacitances kept for the sensitivity operations while
// the circuit carries a sensitivity record.
template <typename Traits> void MOSkeepSensitivityCaps(const MosStep<Traits>& st, const MosGateCaps& caps)
{
    if constexpr (MosSensitiveTraits<Traits>) {
        if (st.circuit->sensitivityInfo) {
            st.here->sensCgs = caps.gs;
            st.here->sensCgd = caps.gd;
            st.here->sensCgb = caps.gb;
        }
    }
}

// The Meyer capacitances and the gate charges (without `updateCharges`
// the capacitances only).
template <typename Traits>
[[gnu::always_inline]] inline void MOSgateCharges(
    MosStep<Traits>& st, const MosVoltages& v, MosGateCaps* caps, bool updateCharges = true)
{
    typename Traits::Instance* here = st.here;
    double* state0 = st.state0;
    const double* state1 = st.state1;
    const int mode = MOSmode<Traits>(st.circuit);
    const double von = st.model->channelType * here->von;
    const double vdsat = st.model->channelType * here->vdsat;
    if (here->conductionMode > 0)
        meyerCapacitances(v.vgs, v.vgd, von, vdsat, here->tPhi, st.s.cox, &state0[MOS_MEYER_CGS],
            &state0[MOS_MEYER_CGD], &state0[MOS_MEYER_CGB]);
    else
        meyerCapacitances(v.vgd, v.vgs, von, vdsat, here->tPhi, st.s.cox, &state0[MOS_MEYER_CGD],
            &state0[MOS_MEYER_CGS], &state0[MOS_MEYER_CGB]);
    const double vgs1 = state1[MOS_VGS];
    const double vgd1 = vgs1 - state1[MOS_VDS];
    const double vgb1 = vgs1 - state1[MOS_VBS];
    if (mode & (modeTransientOp | (Traits::DOUBLES_AT_SMALL_SIGNAL ? initSmallSignal : 0))) {
        caps->gs = 2.0 * state0[MOS_MEYER_CGS] + st.s.cgso;
        caps->gd = 2.0 * state0[MOS_MEYER_CGD] + st.s.cgdo;
        caps->gb = 2.0 * state0[MOS_MEYER_CGB] + st.s.cgbo;
    } else {
        caps->gs = state0[MOS_MEYER_CGS] + state1[MOS_MEYER_CGS] + st.s.cgso;
        caps->gd = state0[MOS_MEYER_CGD] + state1[MOS_MEYER_CGD] + st.s.cgdo;
        caps->gb = state0[MOS_MEYER_CGB] + state1[MOS_MEYER_CGB] + st.s.cgbo;
    }
    MOSkeepSensitivityCaps(st, *caps);
    if (!updateCharges)
        return;
    if (mode & (initTransient | initPredictor)) {
        const double xf = st.xfact;
        for (int slot : { MOS_QGS, MOS_QGD, MOS_QGB })
            state0[slot] = (1.0 + xf) * state1[slot] - xf * st.state2[slot];
    } else if (mode & modeTransient) {
        state0[MOS_QGS] = (v.vgs - vgs1) * caps->gs + state1[MOS_QGS];
        state0[MOS_QGD] = (v.vgd - vgd1) * caps->gd + state1[MOS_QGD];
        state0[MOS_QGB] = (v.vgb - vgb1) * caps->gb + state1[MOS_QGB];
    } else {
        state0[MOS_QGS] = v.vgs * caps->gs;
        state0[MOS_QGD] = v.vgd * caps->gd;
        state0[MOS_QGB] = v.vgb * caps->gb;
    }
}

// The companion conductance and current of one gate charge.
template <typename Traits>
ErrorCode MOSgateCompanion(MosStep<Traits>& st, int slot, double cap, double v, double* g, double* ceq)
{
    if (cap == 0.0)
        st.state0[slot + 1] = 0.0;
    if (ErrorCode error = CKTintegrateChargeInline(st.circuit, st.here->head.header.stateBase + slot, g, ceq, cap))
        return error;
    *ceq = *ceq - *g * v + st.circuit->integCoeffs[0] * st.state0[slot];
    return ERR_OK;
}

// The trapezoidal companion of the gate charge at slot q of order ORDER
// (1 or 2), with the arithmetic of CKTtrapezoidalCompanion and
// MOSgateCompanion.
template <int ORDER>
[[gnu::always_inline]] inline void MOStrapezoidalGate(
    double* s0, const double* s1, double c0, double c1, int q, double cap, double volt, double* g, double* ceq)
{
    const double current = ORDER == 1 ? c0 * s0[q] + c1 * s1[q] : -c1 * s1[q + 1] + c0 * (s0[q] - s1[q]);
    s0[q + 1] = current;
    *g = c0 * cap;
    const double companion = current - c0 * s0[q];
    *ceq = companion - *g * volt + c0 * s0[q];
}

// The three gate charges' trapezoidal companions of order ORDER.
template <int ORDER>
[[gnu::always_inline]] inline void MOStrapezoidalGates(double* s0, const double* s1, const double* coeffs,
    const MosGateCaps& caps, const MosVoltages& v, double* g, double* ceq)
{
    const double c0 = coeffs[0];
    const double c1 = coeffs[1];
    MOStrapezoidalGate<ORDER>(s0, s1, c0, c1, MOS_QGS, caps.gs, v.vgs, &g[0], &ceq[0]);
    MOStrapezoidalGate<ORDER>(s0, s1, c0, c1, MOS_QGD, caps.gd, v.vgd, &g[1], &ceq[1]);
    MOStrapezoidalGate<ORDER>(s0, s1, c0, c1, MOS_QGB, caps.gb, v.vgb, &g[2], &ceq[2]);
}

// The companion conductances g and currents ceq of the three gate charges
// (gs, gd, gb). The trapezoidal orders 1 and 2 are written out
// (MOStrapezoidalGates), the rule, its order and the coefficients read
// once; the current a charge of no capacitance would have cleared is
// written by the rule anyway. Every other rule goes through
// MOSgateCompanion.
template <typename Traits>
[[gnu::always_inline]] inline ErrorCode MOSgateCompanions(
    MosStep<Traits>& st, const MosGateCaps& caps, const MosVoltages& v, double* g, double* ceq)
{
    const CircuitRecord* circuit = st.circuit;
    if constexpr (requires { Traits::FIXED_ORDER; }) {
        MOStrapezoidalGates<Traits::FIXED_ORDER>(st.state0, st.state1, circuit->integCoeffs, caps, v, g, ceq);
        return ERR_OK;
    }
    const int order = circuit->integOrder;
    if (circuit->integMethod == METHOD_TRAPEZOIDAL && order == 1) {
        MOStrapezoidalGates<1>(st.state0, st.state1, circuit->integCoeffs, caps, v, g, ceq);
        return ERR_OK;
    }
    if (circuit->integMethod == METHOD_TRAPEZOIDAL && order == 2) {
        MOStrapezoidalGates<2>(st.state0, st.state1, circuit->integCoeffs, caps, v, g, ceq);
        return ERR_OK;
    }
    const double cap[3] = { caps.gs, caps.gd, caps.gb };
    const double volt[3] = { v.vgs, v.vgd, v.vgb };
    constexpr int slot[3] = { MOS_QGS, MOS_QGD, MOS_QGB };
    for (int i = 0; i < 3; i++) {
        if (ErrorCode error = MOSgateCompanion(st, slot[i], cap[i], volt[i], &g[i], &ceq[i]))
            return error;
    }
    return ERR_OK;
}

// The right-hand side and the 22 stamps of the companion model.
template <typename Traits>
void MOSstamp(const MosStep<Traits>& st, const MosVoltages& v, double cdrain, double gcgs, double ceqgs, double gcgd,
    double ceqgd, double gcgb, double ceqgb)
{
    const typename Traits::Instance* here = st.here;
    double* rhs = st.circuit->rhs;
    const int type = st.model->channelType;
    const int* t = here->head.header.terminalNodes;
    const MosLinearised g = MOSlinearised(here);
    const double ceqbs = type * (here->ibs - g.gbs * v.vbs);
    const double ceqbd = type * (here->ibd - g.gbd * v.vbd);
    const double cdreq = here->conductionMode > 0 ? type * (cdrain - g.gds * v.vds - g.gm * v.vgs - g.gmbs * v.vbs)
                                                  : -type * (cdrain + g.gds * v.vds - g.gm * v.vgd - g.gmbs * v.vbd);
    rhs[t[MOS_GATE_TERMINAL]] -= type * (ceqgs + ceqgb + ceqgd);
    rhs[t[MOS_BULK_TERMINAL]] -= ceqbs + ceqbd - type * ceqgb;
    rhs[here->head.drainPrimeNode] += ceqbd - cdreq + type * ceqgd;
    rhs[here->head.sourcePrimeNode] += cdreq + ceqbs + type * ceqgs;
    MOSstampLinearised(here->stamps, g, gcgs, gcgd, gcgb);
}

// The gate charges' companions in a transient (not at its first point)
// and the stamps of the whole companion model.
template <typename Traits>
[[gnu::always_inline]] inline ErrorCode MOSgateStamp(
    MosStep<Traits>& st, const MosVoltages& v, const MosGateCaps& caps, double cdrain)
{
    double g[3] = { 0.0, 0.0, 0.0 };
    double ceq[3] = { 0.0, 0.0, 0.0 };
    const int mode = MOSmode<Traits>(st.circuit);
    if (!(mode & initTransient) && (mode & modeTransient)) {
        if (ErrorCode error = MOSgateCompanions(st, caps, v, g, ceq))
            return error;
    }
    MOSstamp(st, v, cdrain, g[0], ceq[0], g[1], ceq[1], g[2], ceq[2]);
    return ERR_OK;
}

// The kind's drain-current law at the sizes s; a law written without the
// sizes argument reads the instance's own.
template <typename Traits>
[[gnu::always_inline]] inline double MOSchannel(
    const typename Traits::Model* model, typename Traits::Instance* here, const MosScaled& s, const MosVoltages& v)
{
    if constexpr (requires { Traits::channel(model, here, s, v); })
        return Traits::channel(model, here, s, v);
    else
        return Traits::channel(model, here, v);
}

// The voltages of a perturbed evaluation, from the state vectors (no
// limiting, no bypass): state 1 at the first point of a transient
// sensitivity; in an AC sensitivity vbs and vbd of state 0 and vgb of the
// kept operating point; otherwise the four of state 0.
template <typename Traits> MosVoltages MOSperturbedVoltages(const MosStep<Traits>& st, const SensitivityRecord& sens)
{
    MosVoltages v {};
    if (sens.sensMode == SENS_MODE_AC) {
        const double* op = st.circuit->rhsOperatingPoint;
        const int* t = st.here->head.header.terminalNodes;
        v.vgb = st.model->channelType * (op[t[MOS_GATE_TERMINAL]] - op[t[MOS_BULK_TERMINAL]]);
        v.vbs = st.state0[MOS_VBS];
        v.vbd = st.state0[MOS_VBD];
        v.vgs = v.vgb + v.vbs;
        v.vgd = v.vgb + v.vbd;
        v.vds = v.vbs - v.vbd;
        return v;
    }
    const bool first = sens.sensMode == SENS_MODE_TRANSIENT && (st.circuit->mode & initTransient);
    const double* from = first ? st.state1 : st.state0;
    v.vbs = from[MOS_VBS];
    v.vbd = from[MOS_VBD];
    v.vgs = from[MOS_VGS];
    v.vds = from[MOS_VDS];
    v.vgd = v.vgs - v.vds;
    v.vgb = v.vgs - v.vbs;
    return v;
}

// The evaluation of the instance a sensitivity operation perturbs: the
// sizes from its present (perturbed) length, width and areas, the
// voltages of MOSperturbedVoltages, the currents, conductances, junction
// charges (not integrated in a transient sensitivity) and capacitances,
// the gate charges in a transient sensitivity only; no convergence count,
// nothing stamped. Kept out of line: the real load stays small enough for
// its steps to be inlined.
template <typename Traits>
[[gnu::cold, gnu::noinline]] ErrorCode MOSloadPerturbed(const typename Traits::Model* model,
    typename Traits::Instance* here, CircuitRecord* circuit, const SensitivityRecord& sens)
{
    const int base = here->head.header.stateBase;
    const MosScaled s = MOSscaled(model, here);
    MosStep<Traits> st { model, here, circuit, s, circuit->stateVectors[0] + base, circuit->stateVectors[1] + base,
        circuit->stateVectors[2] + base, here->vt, 0.0, 0, false };
    const MosVoltages v = MOSperturbedVoltages(st, sens);
    MOSjunction(v.vbs, s.sourceSatCur, st.vt, circuit->gmin, &here->ibs, &here->gbs);
    MOSjunction(v.vbd, s.drainSatCur, st.vt, circuit->gmin, &here->ibd, &here->gbd);
    MOSkeepDrainCurrent(here, MOSchannel<Traits>(model, here, s, v));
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

template <typename Traits>
ErrorCode MOSloadInstance(
    const typename Traits::Model* model, typename Traits::Instance* here, CircuitRecord* circuit, double xfact)
{
    if constexpr (MosSensitiveTraits<Traits>) {
        if (const SensitivityRecord* sens = circuit->sensitivityInfo;
            sens && (sens->sensStatus & SENS_STATUS_PERTURBING))
            return Traits::perturbed(here) ? MOSloadPerturbed<Traits>(model, here, circuit, *sens) : ERR_OK;
    }
    const int base = here->head.header.stateBase;
    MosStep<Traits> st { model, here, circuit, here->scaled, circuit->stateVectors[0] + base,
        circuit->stateVectors[1] + base, circuit->stateVectors[2] + base, here->vt, xfact, 1, false };
    const int mode = MOSmode<Traits>(circuit);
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
        // The gate charges depend on the channel's von and vdsat only: they
        // are made first, so that their divisions run while the junctions
        // are evaluated.
        const bool charges = mode & (modeTransient | modeTransientOp | initSmallSignal);
        cdrain = MOSchannel<Traits>(model, here, st.s, v);
        if (charges)
            MOSgateCharges(st, v, &caps);
        if constexpr (requires { here->junctionMemo; }) {
            MOSjunctionRemembered(v.vbs, st.s.sourceSatCur, st.vt, circuit->gmin, &here->junctionMemo[MOS_MEMO_SOURCE],
                &here->ibs, &here->gbs);
            MOSjunctionRemembered(v.vbd, st.s.drainSatCur, st.vt, circuit->gmin, &here->junctionMemo[MOS_MEMO_DRAIN],
                &here->ibd, &here->gbd);
        } else {
            MOSjunction(v.vbs, st.s.sourceSatCur, st.vt, circuit->gmin, &here->ibs, &here->gbs);
            MOSjunction(v.vbd, st.s.drainSatCur, st.vt, circuit->gmin, &here->ibd, &here->gbd);
        }
        MOSkeepDrainCurrent(here, cdrain);
        if (charges) {
            if (ErrorCode error = MOSjunctionCharges(st, v))
                return error;
        }
        if (st.check == 1 && (!DEVgiven(here->given, Traits::OFF) || !(mode & (initFixed | initSmallSignal)))) {
            circuit->nonConverged++;
            circuit->troubleInstance = &here->head.header;
        }
        st.state0[MOS_VBS] = v.vbs;
        st.state0[MOS_VBD] = v.vbd;
        st.state0[MOS_VGS] = v.vgs;
        st.state0[MOS_VDS] = v.vds;
    }

    return MOSgateStamp(st, v, caps, cdrain);
}

// The instance after the next one has its record fetched up to `prefetchEnd`
// (what every load reads), the next one its matrix elements and states,
// while this one loads: the records and the elements they stamp lie
// anywhere in memory.
template <typename Instance> void MOSprefetch(const Instance* here, const CircuitRecord* circuit, size_t prefetchEnd)
{
    const InstanceHeader* next = here->head.header.nextInstance;
    if (!next)
        return;
    const auto* ahead = reinterpret_cast<const Instance*>(next);
    if (const InstanceHeader* further = next->nextInstance) {
        const char* record = reinterpret_cast<const char*>(further);
        for (size_t offset = 0; offset < prefetchEnd; offset += 64)
            __builtin_prefetch(record + offset);
    }
    for (int slot = 0; slot < ahead->stamps.targetCount; slot++)
        __builtin_prefetch(ahead->stamps.targets[slot], 1);
    // The 17 states span at most three cache lines, and slots 0, 8 and 16
    // reach every line they span. The load writes state 0 and reads state 1.
    const double* state0 = circuit->stateVectors[0] + ahead->head.header.stateBase;
    const double* state1 = circuit->stateVectors[1] + ahead->head.header.stateBase;
    for (int slot = 0; slot < MOS_STATE_COUNT; slot += 8) {
        __builtin_prefetch(state0 + slot, 1);
        __builtin_prefetch(state1 + slot);
    }
}

// Every instance this process owns, under the traits given. Traits that
// fix a predicting mode have the prediction's factor made here, once.
template <typename Traits> ErrorCode MOSloadEach(ModelHeader* head, CircuitRecord* circuit, size_t prefetchEnd)
{
    using Model = typename Traits::Model;
    using Instance = typename Traits::Instance;
    double xfact = 0.0;
    if constexpr (requires { Traits::FIXED_MODE; }) {
        if constexpr ((Traits::FIXED_MODE & (initTransient | initPredictor)) != 0)
            xfact = circuit->stepSize / circuit->pastSteps[1];
    }
    return DEVvisitOwned<const Model, Instance>(
        head, [circuit, prefetchEnd, xfact](const Model* model, Instance* here) {
            MOSprefetch(here, circuit, prefetchEnd);
            return MOSloadInstance<Traits>(model, here, circuit, xfact);
        });
}

// The loads of one mode under the trapezoidal rule of either order.
template <typename Traits, int MODE>
ErrorCode MOSloadTrapezoidal(ModelHeader* head, CircuitRecord* circuit, size_t prefetchEnd)
{
    if (circuit->integOrder == 1)
        return MOSloadEach<MosFixedMode<Traits, MODE, 1>>(head, circuit, prefetchEnd);
    return MOSloadEach<MosFixedMode<Traits, MODE, 2>>(head, circuit, prefetchEnd);
}

// The whole load slot of a kind: every instance this process owns. The
// two modes of a transient's iterations without bypass under the
// trapezoidal rule (the points' predictions and their corrections) have
// loads of their own, with the tests of the mode and the rule folded.
template <typename Traits> ErrorCode MOSload(ModelHeader* head, CircuitRecord* circuit, size_t prefetchEnd)
{
    constexpr int correcting = modeTransient | initFloating;
    constexpr int predicting = modeTransient | initPredictor;
    const bool trapezoidal
        = circuit->integMethod == METHOD_TRAPEZOIDAL && (circuit->integOrder == 1 || circuit->integOrder == 2);
    if (trapezoidal && !circuit->bypass && circuit->mode == correcting)
        return MOSloadTrapezoidal<Traits, correcting>(head, circuit, prefetchEnd);
    if (trapezoidal && !circuit->bypass && circuit->mode == predicting)
        return MOSloadTrapezoidal<Traits, predicting>(head, circuit, prefetchEnd);
    return MOSloadEach<Traits>(head, circuit, prefetchEnd);
}
