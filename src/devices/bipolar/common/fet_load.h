// The real load of the junction and Schottky-gate FETs, written once over
// the kind: the controlling voltages by the circuit's mode, the predictor,
// the bypass, the limiting of both gate junctions, the convergence test,
// the state store and the fifteen stamps. The kind gives its physics as
// the static members of a traits struct:
//
//   struct Kind {
//       using Model = ...; using Instance = ...;
//       static FetScaled scaled(const Model*, const Instance*);     // type, gdpr, gspr, m
//       static double thermalVoltage(const Model*, const Instance*);  // of the junction limiting
//       static double criticalVoltage(const Model*, const Instance*); // of the junction limiting
//       static double threshold(const Model*);                     // vto of the gate limiting
//       static bool off(const Instance*);
//       static constexpr int chargeModes = ...;  // the modes that form charges (besides the
//                                                // transient operating point with initial conditions)
//       static void currents(const Model*, const Instance*, CircuitRecord*, double vgs, double vgd,
//                            FetPoint*);  // cg, cd, cgd, gm, gds, ggs, ggd
//       static FetCharges charges(const Model*, const Instance*, CircuitRecord*, double vgs, double vgd);
//       // optional: a linear drain-source capacitance, its charge at slots
//       // 13 and 14 integrated like the gate charges, its conductance in gds
//       static double drainSourceCapacitance(const Model*, const Instance*);
//   };
//
// The circuit is passed so that a kind may keep states of its own beyond
// the shared slots (filtered quantities, split charges).
//
// The voltages are in the n-channel frame (times the model type); the
// drain current's gm and gds are those of the node frame in both modes
// (in the inverse mode gds already holds -gm). With every term times m:
//   ceqgd = type (igd - ggd vgd), ceqgs = type ((ig - igd) - ggs vgs),
//   cdreq = type ((id + igd) - gds vds - gm vgs),
//   rhs[g] -= ceqgs + ceqgd, rhs[d'] += ceqgd - cdreq, rhs[s'] += cdreq + ceqgs.
#pragma once

#include "circuit/circuit.h"
#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "circuit/util/constants.h"
#include "devices/bipolar/common/fet_charge.h"
#include "devices/bipolar/common/fet_common.h"
#include "devices/common/dev_junction.h"

#include <algorithm>
#include <cmath>
#include <concepts>

struct FetScaled {
    double type; // +1 n-channel, -1 p-channel
    double gdpr; // drain series conductance times area
    double gspr; // source series conductance times area
    double m;
};

// The linearisation of one evaluation, in the n-channel frame.
struct FetPoint {
    double cg; // gate current (both junctions, later the charge currents)
    double cd; // drain current (channel less the gate-drain current)
    double cgd; // gate-drain current
    double gm;
    double gds;
    double ggs;
    double ggd;
};

template <typename Kind>
concept FetDrainSourceCharge = requires(const typename Kind::Model* model, const typename Kind::Instance* here) {
    { Kind::drainSourceCapacitance(model, here) } -> std::convertible_to<double>;
};

// A gate junction of saturation current csat at v: the exponential on the
// forward side (`forward`, the kind's comparison with its vt), else the
// cubic that approaches -csat; gmin in parallel.
inline void FETgateJunction(double v, double vt, double csat, double gmin, bool forward, double* current,
    double* conductance)
{
    if (forward) {
        const double ev = std::exp(v / vt);
        *conductance = csat * ev / vt + gmin;
        *current = csat * (ev - 1.0) + gmin * v;
    } else {
        const double t = 3.0 * vt / (v * PHYS_EULER);
        const double a = t * t * t;
        *current = -csat * (1.0 + a) + gmin * v;
        *conductance = 3.0 * csat * a / v + gmin;
    }
}

// The members of a kind's traits that the junction FETs (JFET, JFET2)
// share: the series conductances times area, kT/q at the instance, its
// critical voltage, the model's vto and the off bit of the instance.
template <typename ModelT, typename InstanceT, int OffBit> struct FetJunctionKind {
    using Model = ModelT;
    using Instance = InstanceT;
    static constexpr int chargeModes = modeTransient | modeSmallSignal | initSmallSignal;

    static FetScaled scaled(const Model* model, const Instance* here)
    {
        return { double(model->channelType), model->drainConductance * here->area,
            model->sourceConductance * here->area, here->m };
    }
    static double thermalVoltage(const Model*, const Instance* here)
    {
        return DEVthermalVoltage(here->temp);
    }
    static double criticalVoltage(const Model*, const Instance* here)
    {
        return here->criticalVoltage;
    }
    static double threshold(const Model* model)
    {
        return model->vto;
    }
    static bool off(const Instance* here)
    {
        return DEVgiven(here->given, OffBit);
    }
};

// The linearisation of a FET with two gate junctions of saturation
// current csat at vt (the forward branch from -3 vt on; `strict` leaves
// -3 vt itself to the cubic one) and a channel law given for the normal
// mode, law(vgst, vds >= 0) -> { id, gm, gds }: the inverse mode is its
// mirror image in vgd and -vds, with gm and gds back in the node frame.
template <typename Law>
void FETjunctionChannel(double vgs, double vgd, double vt, double csat, double gmin, bool strict, double vto, Law law,
    FetPoint* p)
{
    const double corner = -3.0 * vt;
    double cgs = 0.0;
    double cgd = 0.0;
    FETgateJunction(vgs, vt, csat, gmin, strict ? vgs > corner : vgs >= corner, &cgs, &p->ggs);
    FETgateJunction(vgd, vt, csat, gmin, strict ? vgd > corner : vgd >= corner, &cgd, &p->ggd);
    const double vds = vgs - vgd;
    double cdrain = 0.0;
    if (vds >= 0.0) {
        const auto c = law(vgs - vto, vds);
        cdrain = c.id;
        p->gm = c.gm;
        p->gds = c.gds;
    } else {
        const auto c = law(vgd - vto, -vds);
        cdrain = -c.id;
        p->gm = -c.gm;
        p->gds = c.gds + c.gm;
    }
    p->cg = cgs + cgd;
    p->cgd = cgd;
    p->cd = cdrain - cgd;
}

// The fifteen stamps of an instance with the linearisation p at vgs, vgd.
inline void FETstamp(const FetCore& fet, const FetScaled& k, const FetPoint& p, double vgs, double vgd,
    double* rhs, int gateNode)
{
    const double m = k.m;
    const double vds = vgs - vgd;
    const double ceqgd = k.type * (p.cgd - p.ggd * vgd);
    const double ceqgs = k.type * ((p.cg - p.cgd) - p.ggs * vgs);
    const double cdreq = k.type * ((p.cd + p.cgd) - p.gds * vds - p.gm * vgs);
    rhs[gateNode] += m * (-ceqgs - ceqgd);
    rhs[fet.drainPrimeNode] += m * (ceqgd - cdreq);
    rhs[fet.sourcePrimeNode] += m * (cdreq + ceqgs);
    fet.drainDrainPrime->Re -= m * k.gdpr;
    fet.gateDrainPrime->Re -= m * p.ggd;
    fet.gateSourcePrime->Re -= m * p.ggs;
    fet.sourceSourcePrime->Re -= m * k.gspr;
    fet.drainPrimeDrain->Re -= m * k.gdpr;
    fet.drainPrimeGate->Re += m * (p.gm - p.ggd);
    fet.drainPrimeSourcePrime->Re += m * (-p.gds - p.gm);
    fet.sourcePrimeGate->Re += m * (-p.ggs - p.gm);
    fet.sourcePrimeSource->Re -= m * k.gspr;
    fet.sourcePrimeDrainPrime->Re -= m * p.gds;
    fet.drainDrain->Re += m * k.gdpr;
    fet.gateGate->Re += m * (p.ggd + p.ggs);
    fet.sourceSource->Re += m * k.gspr;
    fet.drainPrimeDrainPrime->Re += m * (k.gdpr + p.gds + p.ggd);
    fet.sourcePrimeSourcePrime->Re += m * (k.gspr + p.gds + p.gm + p.ggs);
}

namespace fet_load_detail {

inline bool FETclose(double a, double b, double reltol, double floor)
{
    return std::fabs(a - b) < reltol * std::max(std::fabs(a), std::fabs(b)) + floor;
}

inline FetPoint FETstoredPoint(const double* s)
{
    return { s[FET_STATE_IG], s[FET_STATE_ID], s[FET_STATE_IGD], s[FET_STATE_GM], s[FET_STATE_GDS],
        s[FET_STATE_GGS], s[FET_STATE_GGD] };
}

} // namespace fet_load_detail

// The matrix elements an instance stamps lie all over the matrix: their
// fetches start before the physics, so that they overlap with it.
inline void FETprefetch(const InstanceHeader* next, const FetCore& fet)
{
    __builtin_prefetch(next, 1);
    for (const SparseElement* e : { fet.drainDrainPrime, fet.gateDrainPrime, fet.gateSourcePrime,
             fet.sourceSourcePrime, fet.drainPrimeDrain, fet.drainPrimeGate, fet.drainPrimeSourcePrime,
             fet.sourcePrimeGate, fet.sourcePrimeSource, fet.sourcePrimeDrainPrime, fet.drainDrain, fet.gateGate,
             fet.sourceSource, fet.drainPrimeDrainPrime, fet.sourcePrimeSourcePrime })
        __builtin_prefetch(e, 1);
}

// What step 1 of the load decided.
enum class FetStart { Fixed, Solution };

// The controlling voltages by the mode. Fixed starts (initialisation,
// small-signal and transient starts) skip the bypass and the limiting.
template <typename Kind>
FetStart FETcontrolVoltages(const typename Kind::Instance* here, const FetScaled& k, CircuitRecord* circuit,
    double* vgs, double* vgd)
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
        const double vds = k.type * here->icVDS;
        *vgs = k.type * here->icVGS;
        *vgd = *vgs - vds;
    } else if ((mode & initJunction) && !Kind::off(here)) {
        *vgs = -1.0;
        *vgd = -1.0;
    } else if ((mode & initJunction) || ((mode & initFixed) && Kind::off(here))) {
        *vgs = 0.0;
        *vgd = 0.0;
    } else if (mode & initPredictor) {
        const double* state2 = circuit->stateVectors[2] + base;
        const double xfact = circuit->stepSize / circuit->pastSteps[1];
        for (int slot : { FET_STATE_VGS, FET_STATE_VGD, FET_STATE_IG, FET_STATE_ID, FET_STATE_IGD, FET_STATE_GM,
                 FET_STATE_GDS, FET_STATE_GGS, FET_STATE_GGD })
            state0[slot] = state1[slot];
        *vgs = (1.0 + xfact) * state1[FET_STATE_VGS] - xfact * state2[FET_STATE_VGS];
        *vgd = (1.0 + xfact) * state1[FET_STATE_VGD] - xfact * state2[FET_STATE_VGD];
        return FetStart::Solution;
    } else {
        const double* v = circuit->rhsOld;
        const double vg = v[here->header.terminalNodes[FET_GATE]];
        *vgs = k.type * (vg - v[here->fet.sourcePrimeNode]);
        *vgd = k.type * (vg - v[here->fet.drainPrimeNode]);
        return FetStart::Solution;
    }
    return FetStart::Fixed;
}

// One instance; the kind's load walks its owned instances with it.
template <typename Kind>
ErrorCode FETloadInstance(const typename Kind::Model* model, typename Kind::Instance* here, CircuitRecord* circuit)
{
    using namespace fet_load_detail;
    FETprefetch(here->header.nextInstance, here->fet);
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* state0 = circuit->stateVectors[0] + base;
    double* state1 = circuit->stateVectors[1] + base;
    const FetScaled k = Kind::scaled(model, here);
    const int gateNode = here->header.terminalNodes[FET_GATE];

    double vgs = 0.0;
    double vgd = 0.0;
    int icheck = 1;
    double cghat = 0.0;
    double cdhat = 0.0;
    const FetStart start = FETcontrolVoltages<Kind>(here, k, circuit, &vgs, &vgd);
    if (start == FetStart::Solution) {
        const double delvgs = vgs - state0[FET_STATE_VGS];
        const double delvgd = vgd - state0[FET_STATE_VGD];
        const double delvds = delvgs - delvgd;
        cghat = state0[FET_STATE_IG] + state0[FET_STATE_GGD] * delvgd + state0[FET_STATE_GGS] * delvgs;
        cdhat = state0[FET_STATE_ID] + state0[FET_STATE_GM] * delvgs + state0[FET_STATE_GDS] * delvds -
                state0[FET_STATE_GGD] * delvgd;
        if (circuit->bypass && !(mode & initPredictor) &&
            FETclose(vgs, state0[FET_STATE_VGS], circuit->reltol, circuit->vntol) &&
            FETclose(vgd, state0[FET_STATE_VGD], circuit->reltol, circuit->vntol) &&
            FETclose(cghat, state0[FET_STATE_IG], circuit->reltol, circuit->abstol) &&
            FETclose(cdhat, state0[FET_STATE_ID], circuit->reltol, circuit->abstol)) {
            FETstamp(here->fet, k, FETstoredPoint(state0), state0[FET_STATE_VGS], state0[FET_STATE_VGD],
                circuit->rhs, gateNode);
            return ERR_OK;
        }
        const double vt = Kind::thermalVoltage(model, here);
        const double vcrit = Kind::criticalVoltage(model, here);
        int limitedGs = 0;
        int limitedGd = 0;
        vgs = limitJunctionVoltage(vgs, state0[FET_STATE_VGS], vt, vcrit, &limitedGs);
        vgd = limitJunctionVoltage(vgd, state0[FET_STATE_VGD], vt, vcrit, &limitedGd);
        icheck = (limitedGs || limitedGd) ? 1 : 0;
        vgs = limitGateVoltage(vgs, state0[FET_STATE_VGS], Kind::threshold(model));
        vgd = limitGateVoltage(vgd, state0[FET_STATE_VGD], Kind::threshold(model));
    }

    FetPoint p {};
    Kind::currents(model, here, circuit, vgs, vgd, &p);

    const bool uicOp = (mode & modeTransientOp) && (mode & useInitialConditions);
    if ((mode & Kind::chargeModes) || uicOp) {
        const FetCharges q = Kind::charges(model, here, circuit, vgs, vgd);
        state0[FET_STATE_QGS] = q.qgs;
        state0[FET_STATE_QGD] = q.qgd;
        double capds = 0.0;
        if constexpr (FetDrainSourceCharge<Kind>) {
            capds = Kind::drainSourceCapacitance(model, here);
            state0[FET_STATE_QDS] = capds * (vgs - vgd);
        }
        if (!uicOp) {
            if (mode & initSmallSignal) {
                state0[FET_STATE_QGS] = q.capgs;
                state0[FET_STATE_QGD] = q.capgd;
                if constexpr (FetDrainSourceCharge<Kind>)
                    state0[FET_STATE_QDS] = capds;
                return ERR_OK;
            }
            if (mode & initTransient) {
                state1[FET_STATE_QGS] = state0[FET_STATE_QGS];
                state1[FET_STATE_QGD] = state0[FET_STATE_QGD];
                if constexpr (FetDrainSourceCharge<Kind>)
                    state1[FET_STATE_QDS] = state0[FET_STATE_QDS];
            }
            double geq = 0.0;
            double ceq = 0.0;
            if (ErrorCode error = CKTintegrateCharge(circuit, base + FET_STATE_QGS, &geq, &ceq, q.capgs))
                return error;
            p.ggs += geq;
            p.cg += state0[FET_STATE_CQGS];
            if (ErrorCode error = CKTintegrateCharge(circuit, base + FET_STATE_QGD, &geq, &ceq, q.capgd))
                return error;
            p.ggd += geq;
            p.cg += state0[FET_STATE_CQGD];
            p.cd -= state0[FET_STATE_CQGD];
            p.cgd += state0[FET_STATE_CQGD];
            if constexpr (FetDrainSourceCharge<Kind>) {
                // The charge's conductance goes with its current into the
                // drain-source conductance: stamped as a current alone it
                // would lag Newton's iterate, which then diverges once the
                // integration's a0 capds outgrows the conductances at d'.
                if (ErrorCode error = CKTintegrateCharge(circuit, base + FET_STATE_QDS, &geq, &ceq, capds))
                    return error;
                p.cd += state0[FET_STATE_CQDS];
                p.gds += geq;
            }
            if (mode & initTransient) {
                state1[FET_STATE_CQGS] = state0[FET_STATE_CQGS];
                state1[FET_STATE_CQGD] = state0[FET_STATE_CQGD];
                if constexpr (FetDrainSourceCharge<Kind>)
                    state1[FET_STATE_CQDS] = state0[FET_STATE_CQDS];
            }
        }
    }

    // An off device is held at zero junction voltages through the fixed
    // start, whatever the nodes say, so it takes no part in that pass's
    // convergence test: counting it would keep the pass from ever ending.
    if (!((mode & initFixed) && (mode & useInitialConditions)) && !((mode & initFixed) && Kind::off(here))) {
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
