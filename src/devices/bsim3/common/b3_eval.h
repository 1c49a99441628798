// The evaluation of one instance of a BSIM3 kind for one Newton
// iteration, shared by the kinds as templates on their records (model, size record and instance read by the fields'
// common names). The phases, in the order a kind's evaluation runs them:
//
//   b3_eval.h         the record of one evaluation (B3eval) and its first
//                     phases (with b3_eval.cpp: the bypass test of one
//                     voltage and the limiting; here the overlap forms,
//                     which the 3.0 kind shares too): the voltages of the iteration (small-signal,
//                     transient start, junction start, off, predictor,
//                     solution), the current prediction of the bypass and
//                     convergence tests, the bypass test, the limiting, the
//                     junction currents, the count of a limited instance
//                     and the voltage states;
//   b3_eval_dc.h      the drain and substrate currents with their
//                     conductances (exact derivatives through DevDual);
//   b3_eval_cv.h      the intrinsic charges of capMod 0 to 2 and the
//                     pieces of capMod 3 the kinds share;
//   b3_eval_charge.h  the junction charges, the non-quasi-static and
//                     overlap terms, the integration of the charges and the
//                     stamp values of the companion model.
//
// What differs between the kinds is read from B3eval, which the kind fills
// before the phases run: the per-instance threshold, flat-band, mobility
// and time-constant values, the model's temperature values by the kind's
// field names, and the version rules (B3rules).
#pragma once

#include "circuit/circuit.h"
#include "circuit/limiting.h"
#include "devices/bsim3/common/b3_constants.h"
#include "devices/common/dev_count.h"
#include "devices/common/dev_dual.h"
#include "devices/common/dev_mos.h"

#include <algorithm>
#include <cmath>

// The state slots of every BSIM3 kind of the family, by offset from its
// stateBase.
constexpr int B3_STATE_VBD = 0;
constexpr int B3_STATE_VBS = 1;
constexpr int B3_STATE_VGS = 2;
constexpr int B3_STATE_VDS = 3;
constexpr int B3_STATE_QB = 4;
constexpr int B3_STATE_CQB = 5;
constexpr int B3_STATE_QG = 6;
constexpr int B3_STATE_CQG = 7;
constexpr int B3_STATE_QD = 8;
constexpr int B3_STATE_CQD = 9;
constexpr int B3_STATE_QBS = 10;
constexpr int B3_STATE_QBD = 11;
constexpr int B3_STATE_QCHEQ = 12;
constexpr int B3_STATE_CQCHEQ = 13;
constexpr int B3_STATE_QCDUMP = 14;
constexpr int B3_STATE_CQCDUMP = 15;
constexpr int B3_STATE_QDEF = 16;

// Where the revisions of the model differ; the 3.3 kind takes every rule.
struct B3rules {
    // The junction current above the ijth knee continues from the knee's
    // own current (else from ijth with the slope (Is + ijth) / Nvtm).
    bool kneeCurrent;
    // At Vds = 0 the effective drain voltage (DC and capMod 2 and 3) and
    // its gate and bulk derivatives are 0.
    bool zeroVdseffAtZeroVds;
    // The smooth floor of Abulk at 0.1 scales its gate derivative too
    // (else only the bulk one).
    bool abulkFloorScalesGate;
};

// The values of one junction side's capacitance and current laws at the
// circuit temperature, by the kind's field names.
struct B3junctionValues {
    double js, jsw; // saturation current per area and per perimeter
    double cj, cjsw, cjswg; // zero-bias capacitance per area, per length
    double pb, pbsw, pbswg; // built-in potentials
};

// What the phases of one evaluation pass on.
template <class Model, class Size, class Instance> struct B3eval {
    const Model* model;
    Instance* here;
    const Size* s;
    CircuitRecord* circuit;
    double* state0;
    double* state1;
    double t; // the channel type as a double
    // The kind's values (filled before the phases).
    double vth0; // the threshold at zero bias, not type-signed
    double vfb; // the flat band of the poly-gate depletion
    double u0; // the mobility at temperature
    double vfbzb; // the flat band at zero bias of the charge models
    double tconst; // the NQS time-constant factor
    double factor1, vcrit;
    int capMod;
    B3junctionValues junction;
    B3rules rules;
    bool chargeNeeded;
    bool bypassed;
    int check; // 1 until the junction limiting leaves the voltage alone
    // Type-signed terminal voltages of the iteration, not oriented.
    double vbs, vgs, vds, vbd, vgd, vgb, qdef;
    double cdrain;
    // The oriented DC quantities the charge models build on.
    double Vds, Vbs;
    double dVbseff_dVbs;
    DevDual Vgs_eff, Vbseff, Phis, sqrtPhis, Vth, n, Vgst, Abulk0;
    // The intrinsic charges (then with the overlap and junction parts).
    double qgate, qbulk, qdrn;
    // What the 3.0 and 3.1 kinds add: the gate drive and Vgst / (2 n vtm)
    // of their charge models, and (3.1) whether a bypassed instance skips
    // its currents, charges and voltage states (bypassed then says whether
    // it integrates its charges).
    DevDual Vgsteff;
    double VgstNVt;
    bool skipped;
};

// The kind's values of an evaluation, in the order of B3eval's fields.
template <class E>
void B3kindValues(E& e, double vth0, double vfb, double u0, double vfbzb, double tconst, double factor1, double vcrit,
    int capMod, const B3junctionValues& junction, B3rules rules)
{
    e.vth0 = vth0;
    e.vfb = vfb;
    e.u0 = u0;
    e.vfbzb = vfbzb;
    e.tconst = tconst;
    e.factor1 = factor1;
    e.vcrit = vcrit;
    e.capMod = capMod;
    e.junction = junction;
    e.rules = rules;
}

// Whether the charges are needed in an iteration of this mode.
inline bool B3chargesNeeded(int mode)
{
    return (mode & (modeTransient | modeSmallSignal | initSmallSignal))
        || ((mode & modeTransientOp) && (mode & useInitialConditions));
}

// The modes in which a bypassed instance still integrates its charges.
inline bool B3bypassCharges(int mode)
{
    return (mode & (modeTransient | modeSmallSignal)) || ((mode & modeTransientOp) && (mode & useInitialConditions));
}

// The type-signed vbs, vgs, vds of an instance at a solution vector.
template <class Instance>
void B3solutionBias(const Instance* here, double t, const double* x, double* vbs, double* vgs, double* vds)
{
    const int* n = here->head.header.terminalNodes;
    const double vsp = x[here->head.sourcePrimeNode];
    *vbs = t * (x[n[MOS_BULK_TERMINAL]] - vsp);
    *vgs = t * (x[n[MOS_GATE_TERMINAL]] - vsp);
    *vds = t * (x[here->head.drainPrimeNode] - vsp);
}

// Where the kinds differ in the voltages of an iteration: the state slot
// of the charge node's voltage, whether the solution's value of it is
// type-signed, whether the predictor carries that slot into state 0, and
// whether the junction start's gate voltage is the size record's vth0 as
// stored (negative for a p-channel model, without the type sign) or the
// kind's vth0 type-signed. The 3.2 and 3.3 kinds take B3_BIAS_FORM, the
// 3.0 and 3.1 kinds B3_BIAS_FORM30.
struct B3biasForm {
    int qdefSlot;
    bool signedQdef;
    bool carryQdef;
    bool storedVth0;
};
inline constexpr B3biasForm B3_BIAS_FORM = { B3_STATE_QDEF, true, true, false };
inline constexpr B3biasForm B3_BIAS_FORM30 = { B3_STATE_QCDUMP, false, false, true };

template <B3biasForm F = B3_BIAS_FORM, class E> void B3stateVoltages(E& e, const double* state)
{
    e.vbs = state[B3_STATE_VBS];
    e.vgs = state[B3_STATE_VGS];
    e.vds = state[B3_STATE_VDS];
    e.qdef = state[F.qdefSlot];
}

// The predictor: states 1 and 2 extrapolated to the new time point.
template <B3biasForm F = B3_BIAS_FORM, class E> void B3predictVoltages(E& e)
{
    const CircuitRecord* circuit = e.circuit;
    const double xfact = circuit->stepSize / circuit->pastSteps[1];
    double* s0 = e.state0;
    const double* s1 = e.state1;
    const double* s2 = circuit->stateVectors[2] + e.here->head.header.stateBase;
    auto extrapolate = [&](int slot) { return (1.0 + xfact) * s1[slot] - xfact * s2[slot]; };
    s0[B3_STATE_VBS] = s1[B3_STATE_VBS];
    s0[B3_STATE_VGS] = s1[B3_STATE_VGS];
    s0[B3_STATE_VDS] = s1[B3_STATE_VDS];
    e.vbs = extrapolate(B3_STATE_VBS);
    e.vgs = extrapolate(B3_STATE_VGS);
    e.vds = extrapolate(B3_STATE_VDS);
    s0[B3_STATE_VBD] = s0[B3_STATE_VBS] - s0[B3_STATE_VDS];
    if constexpr (F.carryQdef)
        s0[F.qdefSlot] = s1[F.qdefSlot];
    e.qdef = extrapolate(F.qdefSlot);
}

// The voltages by the mode; true when the bypass test and the limiting
// follow (the predictor and the plain iteration).
template <B3biasForm F = B3_BIAS_FORM, class E> [[gnu::always_inline]] inline bool B3iterationVoltages(E& e)
{
    const int mode = e.circuit->mode;
    const auto* here = e.here;
    if (mode & initSmallSignal) {
        B3stateVoltages<F>(e, e.state0);
        return false;
    }
    if (mode & initTransient) {
        B3stateVoltages<F>(e, e.state1);
        return false;
    }
    if ((mode & initJunction) && !here->off) {
        e.vds = e.t * here->icVDS;
        e.vgs = e.t * here->icVGS;
        e.vbs = e.t * here->icVBS;
        e.qdef = 0.0;
        if (e.vds == 0.0 && e.vgs == 0.0 && e.vbs == 0.0
            && ((mode & (modeTransient | modeSmallSignal | modeDcOp | modeDcSweep))
                || !(mode & useInitialConditions))) {
            e.vbs = 0.0;
            if constexpr (F.storedVth0)
                e.vgs = e.s->vth0 + 0.1;
            else
                e.vgs = e.t * e.vth0 + 0.1;
            e.vds = 0.1;
        }
        return false;
    }
    if ((mode & (initJunction | initFixed)) && here->off) {
        e.vbs = e.vgs = e.vds = e.qdef = 0.0;
        return false;
    }
    if (mode & initPredictor) {
        B3predictVoltages<F>(e);
    } else {
        const double* x = e.circuit->rhsOld;
        B3solutionBias(here, e.t, x, &e.vbs, &e.vgs, &e.vds);
        e.qdef = F.signedQdef ? e.t * x[here->chargeNode] : x[here->chargeNode];
    }
    return true;
}

// The drain and bulk currents the last evaluation predicts at new
// type-signed voltages (bypass test and convergence test): cdd and ibtot
// the stored ones, cdhat and cbhat the predicted.
struct B3prediction {
    double delvbs, delvbd, delvgs, delvds, delvgd;
    double cdd, cdhat, ibtot, cbhat;
};

// The voltage steps of a prediction from state 0 (the currents unset).
inline B3prediction B3biasSteps(const double* s0, double vbs, double vgs, double vds)
{
    B3prediction p;
    const double vbd = vbs - vds;
    const double vgd = vgs - vds;
    const double vgdo = s0[B3_STATE_VGS] - s0[B3_STATE_VDS];
    p.delvbs = vbs - s0[B3_STATE_VBS];
    p.delvbd = vbd - s0[B3_STATE_VBD];
    p.delvgs = vgs - s0[B3_STATE_VGS];
    p.delvds = vds - s0[B3_STATE_VDS];
    p.delvgd = vgd - vgdo;
    return p;
}

template <class Instance>
B3prediction B3predict(const Instance* h, const double* s0, double vbs, double vgs, double vds)
{
    B3prediction p = B3biasSteps(s0, vbs, vgs, vds);
    p.ibtot = h->cbs + h->cbd - h->csub;
    if (h->mode >= 0) {
        p.cdd = h->cd - h->cbd + h->csub;
        p.cdhat = p.cdd - h->gbd * p.delvbd + (h->gmbs + h->gbbs) * p.delvbs + (h->gm + h->gbgs) * p.delvgs
            + (h->gds + h->gbds) * p.delvds;
        p.cbhat = p.ibtot + h->gbd * p.delvbd + (h->gbs - h->gbbs) * p.delvbs - h->gbgs * p.delvgs - h->gbds * p.delvds;
    } else {
        p.cdd = h->cd - h->cbd;
        p.cdhat = p.cdd + (h->gmbs - h->gbd) * p.delvbd + h->gm * p.delvgd - h->gds * p.delvds;
        p.cbhat = p.ibtot + h->gbs * p.delvbs + (h->gbd - h->gbbs) * p.delvbd - h->gbgs * p.delvgd + h->gbds * p.delvds;
    }
    return p;
}

// The convergence test of one owned instance at the newest solution: 1
// when it is outside tolerance (the drain test fails at equality, the bulk
// test only above it), 0 when converged or off in an initFixed iteration.
template <class Model, class Instance>
int B3notConverged(const Model* model, const Instance* h, const CircuitRecord* circuit)
{
    if (h->off && (circuit->mode & initFixed))
        return 0;
    double vbs, vgs, vds;
    B3solutionBias(h, model->type, circuit->rhsOld, &vbs, &vgs, &vds);
    const double* s0 = circuit->stateVectors[0] + h->head.header.stateBase;
    const B3prediction p = B3predict(h, s0, vbs, vgs, vds);
    const double reltol = circuit->reltol;
    const double abstol = circuit->abstol;
    if (std::fabs(p.cdhat - p.cdd) >= reltol * std::max(std::fabs(p.cdhat), std::fabs(p.cdd)) + abstol)
        return 1;
    return std::fabs(p.cbhat - p.ibtot) > reltol * std::max(std::fabs(p.cbhat), std::fabs(p.ibtot)) + abstol ? 1 : 0;
}

// |delta| < reltol max(|now|, |before|) + vntol.
bool B3voltageSettled(double delta, double now, double before, const CircuitRecord* circuit);

// The gate step limited against the threshold von, then the drain step,
// in the orientation of state 0's vds; then the junction step of the
// forward junction (thermal voltage vt, critical voltage vcrit), which
// clears *check when it leaves the voltage alone.
inline void B3limitVoltages(
    const double* s0, double von, double vcrit, double vt, double* vgs, double* vds, double* vbs, int* check)
{
    double vgd = *vgs - *vds;
    const double vgdo = s0[B3_STATE_VGS] - s0[B3_STATE_VDS];
    if (s0[B3_STATE_VDS] >= 0.0) {
        *vgs = limitGateVoltage(*vgs, s0[B3_STATE_VGS], von);
        *vds = *vgs - vgd;
        *vds = limitDrainSourceVoltage(*vds, s0[B3_STATE_VDS]);
    } else {
        vgd = limitGateVoltage(vgd, vgdo, von);
        *vds = *vgs - vgd;
        *vds = -limitDrainSourceVoltage(-*vds, -s0[B3_STATE_VDS]);
        *vgs = vgd + *vds;
    }
    if (*vds >= 0.0) {
        *vbs = limitJunctionVoltage(*vbs, s0[B3_STATE_VBS], vt, vcrit, check);
    } else {
        const double vbd = limitJunctionVoltage(*vbs - *vds, s0[B3_STATE_VBD], vt, vcrit, check);
        *vbs = vbd + *vds;
    }
}

// The overlap form of a side: B3_OVERLAP_CONSTANT cgxo v; B3_OVERLAP_ROOT
// the bias-dependent capacitance cgxo + weffCV cgxl / sqrt(1 - 4 v /
// ckappa) below 0 V (cgxo + weffCV cgxl above); B3_OVERLAP_SMOOTH the same
// with a smooth step through 0 V (0.02 V wide).
enum B3OverlapForm { B3_OVERLAP_CONSTANT, B3_OVERLAP_ROOT, B3_OVERLAP_SMOOTH };
inline void B3overlap(
    B3OverlapForm form, double v, double cgxo, double cgxl, double ckappa, double weffCV, double* cap, double* q)
{
    if (form == B3_OVERLAP_CONSTANT) {
        *cap = cgxo;
        *q = cgxo * v;
    } else if (form == B3_OVERLAP_ROOT) {
        if (v < 0.0) {
            const double t1 = std::sqrt(1.0 - 4.0 * v / ckappa);
            *cap = cgxo + weffCV * cgxl / t1;
            *q = cgxo * v - weffCV * 0.5 * cgxl * ckappa * (t1 - 1.0);
        } else {
            *cap = cgxo + weffCV * cgxl;
            *q = *cap * v;
        }
    } else {
        const double t3 = weffCV * cgxl;
        // Without the bias-dependent part (cgxl 0, the default) the smooth
        // form's corrections are t3 = 0 times finite values (t4 >= 1; |v|,
        // ckappa and 1 / ckappa bounded): zeros, which leave a nonzero
        // cgxo v and cgxo + t3 as they are. Those are the values, to the bit.
        if (t3 == 0.0 && ckappa > 1.0e-50 && ckappa < 1.0e50 && std::fabs(v) < 1.0e50) {
            const double c = cgxo + t3;
            const double cv = c * v;
            if (cv != 0.0) {
                *cap = c;
                *q = cv;
                return;
            }
        }
        const double t0 = v + 0.02;
        const double t1 = std::sqrt(t0 * t0 + 0.08);
        const double t2 = 0.5 * (t0 - t1);
        const double t4 = std::sqrt(1.0 - 4.0 * t2 / ckappa);
        *cap = cgxo + t3 - t3 * (1.0 - 1.0 / t4) * (0.5 - 0.5 * t0 / t1);
        *q = (cgxo + t3) * v - t3 * (t2 + 0.5 * ckappa * (t4 - 1.0));
    }
}

// Whether the voltage steps del* and the predicted drain and bulk
// currents (cdhat, cbhat against the stored cd, cb) are within tolerance.
template <class E>
bool B3biasSettled(const E& e, double delvbs, double delvbd, double delvgs, double delvds, double cdhat, double cd,
    double cbhat, double cb)
{
    const CircuitRecord* circuit = e.circuit;
    const double* s0 = e.state0;
    const double vbd = e.vbs - e.vds;
    return B3voltageSettled(delvbs, e.vbs, s0[B3_STATE_VBS], circuit)
        && B3voltageSettled(delvbd, vbd, s0[B3_STATE_VBD], circuit)
        && B3voltageSettled(delvgs, e.vgs, s0[B3_STATE_VGS], circuit)
        && B3voltageSettled(delvds, e.vds, s0[B3_STATE_VDS], circuit)
        && std::fabs(cdhat - cd) < circuit->reltol * std::max(std::fabs(cdhat), std::fabs(cd)) + circuit->abstol
        && std::fabs(cbhat - cb) < circuit->reltol * (std::max(std::fabs(cbhat), std::fabs(cb)) + circuit->abstol);
}

// A bypassed instance's voltages: those of state 0.
template <class E> void B3stateBias(E& e)
{
    const double* s0 = e.state0;
    e.vbs = s0[B3_STATE_VBS];
    e.vbd = s0[B3_STATE_VBD];
    e.vgs = s0[B3_STATE_VGS];
    e.vds = s0[B3_STATE_VDS];
    e.vgd = e.vgs - e.vds;
    e.vgb = e.vgs - e.vbs;
}

// The bypass test; a bypassed instance takes the voltages of state 0 and
// its last drain current.
template <class E> bool B3bypass(E& e)
{
    const CircuitRecord* circuit = e.circuit;
    if (!circuit->bypass || (circuit->mode & initPredictor))
        return false;
    const B3prediction p = B3predict(e.here, e.state0, e.vbs, e.vgs, e.vds);
    if (!B3biasSettled(e, p.delvbs, p.delvbd, p.delvgs, p.delvds, p.cdhat, p.cdd, p.cbhat, p.ibtot))
        return false;
    B3stateBias(e);
    e.qdef = e.state0[B3_STATE_QDEF];
    e.cdrain = e.here->cd;
    return true;
}

// The bypass test of the 3.0 and 3.1 kinds, whose prediction has no
// substrate current; a bypassed instance takes the voltages of state 0
// and its last drain current.
template <class E> bool B3bypass30(E& e)
{
    const CircuitRecord* circuit = e.circuit;
    if (!circuit->bypass || (circuit->mode & initPredictor))
        return false;
    const auto* h = e.here;
    const B3prediction d = B3biasSteps(e.state0, e.vbs, e.vgs, e.vds);
    const double cdhat = h->mode >= 0
        ? h->cd - h->gbd * d.delvbd + h->gmbs * d.delvbs + h->gm * d.delvgs + h->gds * d.delvds
        : h->cd - (h->gbd - h->gmbs) * d.delvbd - h->gm * d.delvgd + h->gds * d.delvds;
    const double cb = h->cbs + h->cbd;
    const double cbhat = cb + h->gbd * d.delvbd + h->gbs * d.delvbs;
    if (!B3biasSettled(e, d.delvbs, d.delvbd, d.delvgs, d.delvds, cdhat, h->cd, cbhat, cb))
        return false;
    B3stateBias(e);
    e.cdrain = h->mode * (h->cd + h->cbd);
    return true;
}

// The voltages across the drain junction and from gate to drain and bulk.
template <class E> void B3junctionBias(E& e)
{
    e.vbd = e.vbs - e.vds;
    e.vgd = e.vgs - e.vds;
    e.vgb = e.vgs - e.vbs;
}

// The drain model Drain(e, vgs, vds, vbs) in the orientation of vds:
// here->mode +1, or -1 with drain and source exchanged.
template <auto Drain, class E> void B3orientedDrain(E& e)
{
    const bool forward = e.vds >= 0.0;
    e.here->mode = forward ? 1 : -1;
    if (forward)
        Drain(e, e.vgs, e.vds, e.vbs);
    else
        Drain(e, e.vgd, -e.vds, e.vbd);
}

// The limiting of the gate, drain and junction steps against state 0; the
// junction limiting clears check when it leaves the voltage alone. Its
// thermal voltage is the fixed one at 300.15 K.
template <class E> [[gnu::always_inline]] inline void B3limit(E& e)
{
    B3limitVoltages(e.state0, e.here->von, e.vcrit, B3_VT0, &e.vgs, &e.vds, &e.vbs, &e.check);
}

// The saturation current of a junction: 1e-14 when neither area nor
// perimeter is given.
template <class E> double B3saturationCurrent(const E& e, double area, double perimeter)
{
    return area <= 0.0 && perimeter <= 0.0 ? 1.0e-14 : area * e.junction.js + perimeter * e.junction.jsw;
}

// One junction's current and conductance at v with saturation current is:
// a pure gmin conductance when is <= 0, else the diode law, linear above
// the knee vjm when ijth is given (isEvjm the current there).
template <class E>
void B3junctionCurrent(const E& e, double v, double is, double vjm, double isEvjm, double* current, double* conductance)
{
    const auto* m = e.model;
    const double gmin = e.circuit->gmin;
    const double nvtm = m->vtm * m->nj;
    if (is <= 0.0) {
        *conductance = gmin;
        *current = gmin * v;
    } else if (m->ijth == 0.0 || v < vjm) {
        const double ev = std::exp(v / nvtm);
        *conductance = is * ev / nvtm + gmin;
        *current = is * (ev - 1.0) + gmin * v;
    } else if (e.rules.kneeCurrent) {
        const double t0 = isEvjm / nvtm;
        *conductance = t0 + gmin;
        *current = isEvjm - is + t0 * (v - vjm) + gmin * v;
    } else {
        const double t0 = (is + m->ijth) / nvtm;
        *conductance = t0 + gmin;
        *current = m->ijth + gmin * v + t0 * (v - vjm);
    }
}

// The count of a limited instance and the voltage states.
template <class E> void B3checkAndStates(E& e)
{
    if ((!e.here->off || !(e.circuit->mode & initFixed)) && e.check == 1)
        DEVcountNonConverged(e.circuit);
    double* s0 = e.state0;
    s0[B3_STATE_VBS] = e.vbs;
    s0[B3_STATE_VBD] = e.vbd;
    s0[B3_STATE_VGS] = e.vgs;
    s0[B3_STATE_VDS] = e.vds;
    s0[B3_STATE_QDEF] = e.qdef;
}

// The start of an evaluation: the records, the state vectors, the type and
// the mode's flags; the kind fills its values (vth0 ... rules) after.
template <class E, class Instance, class Size>
void B3evalBegin(E& e, Instance* here, const Size* s, CircuitRecord* circuit)
{
    e.here = here;
    e.model = reinterpret_cast<decltype(e.model)>(here->head.header.model);
    e.s = s;
    e.circuit = circuit;
    e.state0 = circuit->stateVectors[0] + here->head.header.stateBase;
    e.state1 = circuit->stateVectors[1] + here->head.header.stateBase;
    e.t = e.model->type;
    e.chargeNeeded = B3chargesNeeded(circuit->mode);
    e.bypassed = false;
    e.check = 1;
}
