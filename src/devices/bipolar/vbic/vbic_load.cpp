// The VBIC transistor's real load. For every owned instance:
//   1. the fifteen branch voltages for the circuit's mode (initialisation,
//      prediction, the last iterate), the bypass test and the limiting;
//   2. one evaluation of the model equations, gmin across the junctions;
//   3. the charges, their integration and the small-signal capacitances;
//   4. the states and the eighteen branch stamps.
#include "devices/bipolar/vbic/vbic_stamp.h"

#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "devices/common/dev_visit.h"

#include <algorithm>

namespace {

enum class VbicStart { Evaluate, Bypass };

// The six voltages outside the state: over rcx, rbx, re, rs and across the
// overlap capacitances.
void VBICouterVoltages(double type, const int* n, const double* x, double* v)
{
    v[VV_VRCX] = type * (x[n[VN_C]] - x[n[VN_CX]]);
    v[VV_VRBX] = type * (x[n[VN_B]] - x[n[VN_BX]]);
    v[VV_VRE] = type * (x[n[VN_E]] - x[n[VN_EI]]);
    v[VV_VRS] = type * (x[n[VN_S]] - x[n[VN_SI]]);
    v[VV_VBE] = type * (x[n[VN_B]] - x[n[VN_E]]);
    v[VV_VBC] = type * (x[n[VN_B]] - x[n[VN_C]]);
}

void VBICvoltagesFromState(const double* state, double* v)
{
    for (int k = 0; k < 9; k++)
        v[VBICstateVoltage[k]] = state[k];
}

// Step 1: the voltages by the first mode row that holds; the Newton row
// tests the bypass and limits. *icheck stays 1 in the initialisation rows.
VbicStart VBICbranchVoltages(
    const VbicModel* model, VbicInstance* here, CircuitRecord* circuit, const int* nodes, double* v, int* icheck)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* s0 = circuit->stateVectors[0] + base;
    const double* s1 = circuit->stateVectors[1] + base;
    const double* x = circuit->rhsOld;
    const double type = model->type;
    const bool off = DEVgiven(here->given, VBIC_OFF);
    const bool uic = mode & useInitialConditions;
    *icheck = 1;
    if (mode & initSmallSignal) {
        VBICvoltagesFromState(s0, v);
        VBICouterVoltages(type, nodes, x, v);
        return VbicStart::Evaluate;
    }
    if (mode & initTransient) {
        VBICvoltagesFromState(s1, v);
        VBICouterVoltages(type, nodes, x, v);
        if ((mode & modeTransient) && uic)
            v[VV_VBC] = type * (here->icvbe - here->icvce);
        return VbicStart::Evaluate;
    }
    if ((mode & initJunction) && (mode & modeTransientOp) && uic) {
        v[VV_VBE] = v[VV_VBEI] = v[VV_VBEX] = type * here->icvbe;
        v[VV_VBC] = v[VV_VBCI] = v[VV_VBCX] = type * (here->icvbe - here->icvce);
        return VbicStart::Evaluate;
    }
    if ((mode & initJunction) && !off) {
        v[VV_VBE] = v[VV_VBEI] = v[VV_VBEX] = type * here->tVcrit;
        v[VV_VBCP] = -type * here->tVcrit;
        return VbicStart::Evaluate;
    }
    if ((mode & (initJunction | initFixed)) && off)
        return VbicStart::Evaluate;

    if (mode & initPredictor) {
        // State 0 takes the last accepted voltages, against which the
        // predicted ones are limited.
        const double* s2 = circuit->stateVectors[2] + base;
        const double xfact = circuit->stepSize / circuit->pastSteps[1];
        for (int k = 0; k < 9; k++) {
            s0[k] = s1[k];
            v[VBICstateVoltage[k]] = (1.0 + xfact) * s1[k] - xfact * s2[k];
        }
    } else {
        VBICstateVoltages(type, nodes, x, v);
    }
    VBICouterVoltages(type, nodes, x, v);
    if (circuit->bypass && !(mode & initPredictor)) {
        double delv[9];
        bool still = true;
        for (int k = 0; k < 9; k++) {
            const double now = v[VBICstateVoltage[k]];
            delv[k] = now - s0[k];
            still = still
                && std::fabs(delv[k]) < circuit->reltol * std::max(std::fabs(now), std::fabs(s0[k])) + circuit->vntol;
        }
        if (still && VBICpredictionsHold(s0, delv, circuit->reltol, circuit->abstol, true))
            return VbicStart::Bypass;
    }
    int limited = 0;
    *icheck = 0;
    // Columns: the voltage, its state slot.
    const int junctions[6][2] = { { VV_VBEI, VBIC_VBEI }, { VV_VBEX, VBIC_VBEX }, { VV_VBCI, VBIC_VBCI },
        { VV_VBCX, VBIC_VBCX }, { VV_VBEP, VBIC_VBEP }, { VV_VBCP, VBIC_VBCP } };
    const double vt = here->temp * PHYS_K_OVER_Q;
    for (const auto& j : junctions) {
        v[j[0]] = limitJunctionVoltage(v[j[0]], s0[j[1]], vt, here->tVcrit, &limited);
        *icheck |= limited;
    }
    return VbicStart::Evaluate;
}

// Step 2: gmin across the junctions and the intrinsic collector.
void VBICaddGmin(double gmin, const double* v, double* o)
{
    o[VO_IBE] += gmin * v[VV_VBEI];
    o[VO_IBE_VBEI] += gmin;
    o[VO_IBEX] += gmin * v[VV_VBEX];
    o[VO_IBEX_VBEX] += gmin;
    o[VO_IBC] += gmin * v[VV_VBCI];
    o[VO_IBC_VBCI] += gmin;
    o[VO_IBEP] += gmin * v[VV_VBEP];
    o[VO_IBEP_VBEP] += gmin;
    o[VO_IRCI] += gmin * v[VV_VRCI];
    o[VO_IRCI_VRCI] += gmin;
    o[VO_IRCI_VBCI] += gmin;
    o[VO_IRCI_VBCX] += gmin;
    o[VO_IBCP] += gmin * v[VV_VBCP];
    o[VO_IBCP_VBCP] += gmin;
}

// The charge currents the stamps carry besides the device currents: the
// overlap charges and the extrinsic base-collector (epi) charge.
struct VbicChargeRows {
    double cqbeo, gqbeo, cqbco, gqbco, cqbcx, gqbcx;
};

// The charges by state slot, and the output each takes.
constexpr int VBICchargeSlots[8] = { VBIC_QBE, VBIC_QBEX, VBIC_QBC, VBIC_QBCX, VBIC_QBEP, VBIC_QBEO, VBIC_QBCO, VBIC_QBCP };
constexpr int VBICchargeOutputs[8] = { VO_QBE, VO_QBEX, VO_QBC, VO_QBCX, VO_QBEP, VO_QBEO, VO_QBCO, VO_QBCP };

enum class VbicCharges { Stamp, Done };

// Step 3: the charges; integrated in transient analysis, where each
// junction's current and conductance take its charge current and
// equivalent conductance. Done after a small-signal initialisation (the
// capacitances are in the cq slots, nothing is stamped). The derivatives
// dQbe/dVbci and dQbep/dVbci stay out of the transient Jacobian.
VbicCharges VBICcharges(VbicInstance* here, CircuitRecord* circuit, double* o, VbicChargeRows* rows, ErrorCode* error)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* s0 = circuit->stateVectors[0] + base;
    double* s1 = circuit->stateVectors[1] + base;
    for (int k = 0; k < 8; k++)
        s0[VBICchargeSlots[k]] = o[VBICchargeOutputs[k]];
    here->cbe = o[VO_QBE_VBEI];
    here->cbex = o[VO_QBEX_VBEX];
    here->cbc = o[VO_QBC_VBCI];
    here->cbcx = o[VO_QBCX_VBCX];
    here->cbep = o[VO_QBEP_VBEP];
    here->cbcp = o[VO_QBCP_VBCP];
    if ((mode & modeTransientOp) && (mode & useInitialConditions))
        return VbicCharges::Stamp;
    if (mode & initSmallSignal) {
        s0[VBIC_CQBE] = o[VO_QBE_VBEI];
        s0[VBIC_CQBECI] = o[VO_QBE_VBCI];
        s0[VBIC_CQBEX] = o[VO_QBEX_VBEX];
        s0[VBIC_CQBC] = o[VO_QBC_VBCI];
        s0[VBIC_CQBCX] = o[VO_QBCX_VBCX];
        s0[VBIC_CQBEP] = o[VO_QBEP_VBEP];
        s0[VBIC_CQBEPCI] = o[VO_QBEP_VBCI];
        s0[VBIC_CQBEO] = o[VO_QBEO_VBE];
        s0[VBIC_CQBCO] = o[VO_QBCO_VBC];
        s0[VBIC_CQBCP] = o[VO_QBCP_VBCP];
        return VbicCharges::Done;
    }
    if (mode & initTransient) {
        for (int slot : VBICchargeSlots)
            s1[slot] = s0[slot];
    }
    // Columns: charge slot, its capacitance, the current and conductance
    // outputs it adds to (-1: the epi charge, stamped on its own row).
    const struct {
        int slot;
        int capacitance;
        int current;
        int conductance;
    } junctions[] = {
        { VBIC_QBE, VO_QBE_VBEI, VO_IBE, VO_IBE_VBEI },
        { VBIC_QBEX, VO_QBEX_VBEX, VO_IBEX, VO_IBEX_VBEX },
        { VBIC_QBC, VO_QBC_VBCI, VO_IBC, VO_IBC_VBCI },
        { VBIC_QBCX, VO_QBCX_VBCX, -1, -1 },
        { VBIC_QBEP, VO_QBEP_VBEP, VO_IBEP, VO_IBEP_VBEP },
        { VBIC_QBCP, VO_QBCP_VBCP, VO_IBCP, VO_IBCP_VBCP },
    };
    for (const auto& j : junctions) {
        double geq = 0.0;
        double ceq = 0.0;
        if ((*error = CKTintegrateCharge(circuit, base + j.slot, &geq, &ceq, o[j.capacitance])))
            return VbicCharges::Done;
        if (j.current < 0) {
            rows->gqbcx = geq;
            rows->cqbcx = s0[j.slot + 1];
            continue;
        }
        o[j.conductance] += geq;
        o[j.current] += s0[j.slot + 1];
    }
    if (mode & initTransient) {
        for (const auto& j : junctions)
            s1[j.slot + 1] = s0[j.slot + 1];
    }
    return VbicCharges::Stamp;
}

// Step 3, the overlap charges, integrated in transient analysis only.
ErrorCode VBICoverlaps(VbicInstance* here, CircuitRecord* circuit, const double* o, VbicChargeRows* rows)
{
    const int base = here->header.stateBase;
    double* s0 = circuit->stateVectors[0] + base;
    double ceq = 0.0;
    if (ErrorCode error = CKTintegrateCharge(circuit, base + VBIC_QBEO, &rows->gqbeo, &ceq, o[VO_QBEO_VBE]))
        return error;
    if (ErrorCode error = CKTintegrateCharge(circuit, base + VBIC_QBCO, &rows->gqbco, &ceq, o[VO_QBCO_VBC]))
        return error;
    rows->cqbeo = s0[VBIC_CQBEO];
    rows->cqbco = s0[VBIC_CQBCO];
    if (circuit->mode & initTransient) {
        double* s1 = circuit->stateVectors[1] + base;
        s1[VBIC_CQBEO] = s0[VBIC_CQBEO];
        s1[VBIC_CQBCO] = s0[VBIC_CQBCO];
    }
    return ERR_OK;
}

// Step 4: the evaluation into state 0 (the voltages, the currents and
// derivatives after gmin and the charges, the overlap conductances, the
// linear conductances).
void VBICstore(VbicInstance* here, double* s0, const double* v, const double* o, const VbicChargeRows& rows)
{
    for (int k = 0; k < 9; k++)
        s0[k] = v[VBICstateVoltage[k]];
    std::copy(o + VO_IBE, o + VO_IBEP_VBEP + 1, s0 + VBIC_IBE);
    std::copy(o + VO_IRCI, o + VO_IRCI_VBCX + 1, s0 + VBIC_IRCI);
    std::copy(o + VO_IRBI, o + VO_IRBI_VBCI + 1, s0 + VBIC_IRBI);
    std::copy(o + VO_IRBP, o + VO_IRBP_VBCI + 1, s0 + VBIC_IRBP);
    s0[VBIC_GQBEO] = rows.gqbeo;
    s0[VBIC_GQBCO] = rows.gqbco;
    std::copy(o + VO_IBCP, o + VO_IBCP_VBCP + 1, s0 + VBIC_IBCP);
    std::copy(o + VO_ICCP, o + VO_ICCP_VBCP + 1, s0 + VBIC_ICCP);
    s0[VBIC_IRCX_VRCX] = o[VO_IRCX_VRCX];
    s0[VBIC_IRBX_VRBX] = o[VO_IRBX_VRBX];
    s0[VBIC_IRS_VRS] = o[VO_IRS_VRS];
    s0[VBIC_IRE_VRE] = o[VO_IRE_VRE];
    here->gqbcx = rows.gqbcx;
}

// Step 4: the eighteen rows of the stamp table, from state 0 but for the
// charge rows, summed per element and node, then written in the elements'
// order. A row's coefficients are consecutive state slots.
void VBICstamp(VbicInstance* here, const int* nodes, double* rhs, double type, const double* s0, const double* v,
    const VbicChargeRows& rows)
{
    VbicStampSums sums {};
    VbicStampSums* t = &sums;
    VBICstampBranch<VB_QBEO>(t, type, rows.cqbeo, &rows.gqbeo, v);
    VBICstampBranch<VB_QBCO>(t, type, rows.cqbco, &rows.gqbco, v);
    VBICstampBranch<VB_QBCX>(t, type, rows.cqbcx, &rows.gqbcx, v);
    VBICstampBranch<VB_IBE>(t, type, s0[VBIC_IBE], s0 + VBIC_IBE_VBEI, v);
    VBICstampBranch<VB_IBEX>(t, type, s0[VBIC_IBEX], s0 + VBIC_IBEX_VBEX, v);
    VBICstampBranch<VB_ITZF>(t, type, s0[VBIC_ITZF], s0 + VBIC_ITZF_VBEI, v);
    VBICstampBranch<VB_ITZR>(t, type, s0[VBIC_ITZR], s0 + VBIC_ITZR_VBCI, v);
    VBICstampBranch<VB_IBC>(t, type, s0[VBIC_IBC], s0 + VBIC_IBC_VBCI, v);
    VBICstampBranch<VB_IBEP>(t, type, s0[VBIC_IBEP], s0 + VBIC_IBEP_VBEP, v);
    VBICstampConductance<VB_RCX>(t, s0 + VBIC_IRCX_VRCX);
    VBICstampBranch<VB_IRCI>(t, type, s0[VBIC_IRCI], s0 + VBIC_IRCI_VRCI, v);
    VBICstampConductance<VB_RBX>(t, s0 + VBIC_IRBX_VRBX);
    VBICstampBranch<VB_IRBI>(t, type, s0[VBIC_IRBI], s0 + VBIC_IRBI_VRBI, v);
    VBICstampConductance<VB_RE>(t, s0 + VBIC_IRE_VRE);
    VBICstampBranch<VB_IRBP>(t, type, s0[VBIC_IRBP], s0 + VBIC_IRBP_VRBP, v);
    VBICstampBranch<VB_IBCP>(t, type, s0[VBIC_IBCP], s0 + VBIC_IBCP_VBCP, v);
    VBICstampBranch<VB_ICCP>(t, type, s0[VBIC_ICCP], s0 + VBIC_ICCP_VBEP, v);
    VBICstampConductance<VB_RS>(t, s0 + VBIC_IRS_VRS);
    for (int e = 0; e < VBIC_ELEMENT_COUNT; e++)
        here->elements[e]->Re += sums.element[e];
    for (int n = 0; n < VN_COUNT; n++)
        rhs[nodes[n]] += sums.rhs[n];
}

ErrorCode VBICloadInstance(const VbicModel* model, VbicInstance* here, CircuitRecord* circuit)
{
    // The elements lie all over the matrix: their fetches start before
    // the physics, so that they overlap with it.
    // The next instance's record (its parameter vector and pointers).
    if (const auto* next = reinterpret_cast<const char*>(here->header.nextInstance)) {
        for (std::size_t at = 0; at < sizeof(VbicInstance); at += 64)
            __builtin_prefetch(next + at);
    }
    for (SparseElement* e : here->elements)
        __builtin_prefetch(e, 1);
    const int mode = circuit->mode;
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const double type = model->type;
    const bool integrated = mode & (modeTransient | modeSmallSignal);
    int nodes[VN_COUNT];
    VBICnodes(here, nodes);
    double v[VV_COUNT] = {};
    int icheck = 1;

    if (VBICbranchVoltages(model, here, circuit, nodes, v, &icheck) == VbicStart::Bypass) {
        VBICvoltagesFromState(s0, v);
        VbicChargeRows rows {};
        if (integrated)
            rows = { s0[VBIC_CQBEO], s0[VBIC_GQBEO], s0[VBIC_CQBCO], s0[VBIC_GQBCO], s0[VBIC_CQBCX], here->gqbcx };
        VBICstamp(here, nodes, circuit->rhs, type, s0, v, rows);
        return ERR_OK;
    }

    double o[VO_COUNT];
    VBICmodelEquations(here->tPar, v, o, here->area * here->m);
    VBICaddGmin(circuit->gmin, v, o);

    VbicChargeRows rows {};
    const bool uicOp = (mode & modeTransientOp) && (mode & useInitialConditions);
    if (integrated || uicOp || (mode & initSmallSignal)) {
        ErrorCode error = ERR_OK;
        if (VBICcharges(here, circuit, o, &rows, &error) == VbicCharges::Done)
            return error;
    }
    if (!((mode & initFixed) && DEVgiven(here->given, VBIC_OFF)) && icheck) {
        circuit->nonConverged++;
        circuit->troubleInstance = &here->header;
    }
    if (integrated) {
        if (ErrorCode error = VBICoverlaps(here, circuit, o, &rows))
            return error;
    } else {
        rows = {};
    }
    VBICstore(here, s0, v, o, rows);
    VBICstamp(here, nodes, circuit->rhs, type, s0, v, rows);
    return ERR_OK;
}

} // namespace

ErrorCode VBICload(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const VbicModel, VbicInstance>(
        head, [circuit](const VbicModel* model, VbicInstance* here) { return VBICloadInstance(model, here, circuit); });
}
