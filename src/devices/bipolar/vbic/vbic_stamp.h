// The matrix structure of a VBIC instance: its 51 elements by node pair,
// and the branch stamp every load writes through them.
//
// A branch carries a current I from node a to node b that depends on up to
// three controlling voltages Vk = V(pk) - V(nk) with coefficients Gk. Its
// stamp adds Gk to M(a, pk) and M(b, nk) and subtracts it from M(a, nk) and
// M(b, pk); the large-signal load also moves type (I - sum Gk Vk) from
// rhs(a) to rhs(b). The shapes of the branches are a table; which of the 51
// elements each corner of a shape is follows from the element table at
// compile time.
#pragma once

#include "devices/bipolar/vbic/vbic_defs.h"

#include <algorithm>
#include <cmath>

struct VbicPair {
    VbicNode row, column;
};

// The elements in the order of their setup. Where an internal node is its
// terminal (a zero resistance), the pairs naming both are one position.
inline constexpr VbicPair VBICelementPairs[VBIC_ELEMENT_COUNT] = {
    { VN_C, VN_C }, { VN_B, VN_B }, { VN_E, VN_E }, { VN_S, VN_S }, { VN_CX, VN_CX }, { VN_CI, VN_CI },
    { VN_BX, VN_BX }, { VN_BI, VN_BI }, { VN_EI, VN_EI }, { VN_BP, VN_BP }, { VN_SI, VN_SI }, { VN_B, VN_E },
    { VN_E, VN_B }, { VN_B, VN_C }, { VN_C, VN_B }, { VN_C, VN_CX }, { VN_B, VN_BX }, { VN_E, VN_EI },
    { VN_S, VN_SI }, { VN_CX, VN_CI }, { VN_CX, VN_BX }, { VN_CX, VN_BI }, { VN_CX, VN_BP }, { VN_CI, VN_BI },
    { VN_CI, VN_EI }, { VN_BX, VN_BI }, { VN_BX, VN_EI }, { VN_BX, VN_BP }, { VN_BX, VN_SI }, { VN_BI, VN_EI },
    { VN_BP, VN_SI }, { VN_CX, VN_C }, { VN_BX, VN_B }, { VN_EI, VN_E }, { VN_SI, VN_S }, { VN_CI, VN_CX },
    { VN_BI, VN_CX }, { VN_BP, VN_CX }, { VN_BX, VN_CI }, { VN_BI, VN_CI }, { VN_EI, VN_CI }, { VN_BP, VN_CI },
    { VN_BI, VN_BX }, { VN_EI, VN_BX }, { VN_BP, VN_BX }, { VN_SI, VN_BX }, { VN_EI, VN_BI }, { VN_BP, VN_BI },
    { VN_SI, VN_CI }, { VN_SI, VN_BI }, { VN_SI, VN_BP },
};

// A controlling voltage: its nodes and its index among the model
// equations' voltages.
struct VbicControl {
    VbicNode plus, minus;
    VbicVoltage voltage;
};

inline constexpr VbicControl VBIC_CTRL_VBEI { VN_BI, VN_EI, VV_VBEI };
inline constexpr VbicControl VBIC_CTRL_VBEX { VN_BX, VN_EI, VV_VBEX };
inline constexpr VbicControl VBIC_CTRL_VBCI { VN_BI, VN_CI, VV_VBCI };
inline constexpr VbicControl VBIC_CTRL_VBCX { VN_BI, VN_CX, VV_VBCX };
inline constexpr VbicControl VBIC_CTRL_VBEP { VN_BX, VN_BP, VV_VBEP };
inline constexpr VbicControl VBIC_CTRL_VBCP { VN_SI, VN_BP, VV_VBCP };
inline constexpr VbicControl VBIC_CTRL_VRCX { VN_C, VN_CX, VV_VRCX };
inline constexpr VbicControl VBIC_CTRL_VRCI { VN_CX, VN_CI, VV_VRCI };
inline constexpr VbicControl VBIC_CTRL_VRBX { VN_B, VN_BX, VV_VRBX };
inline constexpr VbicControl VBIC_CTRL_VRBI { VN_BX, VN_BI, VV_VRBI };
inline constexpr VbicControl VBIC_CTRL_VRE { VN_E, VN_EI, VV_VRE };
inline constexpr VbicControl VBIC_CTRL_VRBP { VN_BP, VN_CX, VV_VRBP };
inline constexpr VbicControl VBIC_CTRL_VRS { VN_S, VN_SI, VV_VRS };
inline constexpr VbicControl VBIC_CTRL_VBE { VN_B, VN_E, VV_VBE };
inline constexpr VbicControl VBIC_CTRL_VBC { VN_B, VN_C, VV_VBC };

struct VbicShape {
    VbicNode from, to;
    int controls;
    VbicControl control[3];
};

// The branches. The first 18 are the large-signal load's rows in its order
// (the conductance-only rows rcx, rbx, re and rs among them); the last six
// are the capacitances of the small-signal loads, whose controls differ.
enum VbicBranch : int {
    VB_QBEO, VB_QBCO, VB_QBCX, VB_IBE, VB_IBEX, VB_ITZF, VB_ITZR, VB_IBC, VB_IBEP, VB_RCX, VB_IRCI, VB_RBX,
    VB_IRBI, VB_RE, VB_IRBP, VB_IBCP, VB_ICCP, VB_RS,
    VB_CQBE, VB_CQBEX, VB_CQBC, VB_CQBCX, VB_CQBEP, VB_CQBCP,
    VB_COUNT
};
enum : int { VBIC_LOAD_BRANCHES = VB_RS + 1 };

// Columns: from, to, number of controls, the controls, in the order of
// their derivatives' state slots (so a row's coefficients are consecutive
// slots).
inline constexpr VbicShape VBICshapes[VB_COUNT] = {
    { VN_B, VN_E, 1, { VBIC_CTRL_VBE } },
    { VN_B, VN_C, 1, { VBIC_CTRL_VBC } },
    { VN_BI, VN_CX, 1, { VBIC_CTRL_VBCX } },
    { VN_BI, VN_EI, 1, { VBIC_CTRL_VBEI } },
    { VN_BX, VN_EI, 1, { VBIC_CTRL_VBEX } },
    { VN_CI, VN_EI, 2, { VBIC_CTRL_VBEI, VBIC_CTRL_VBCI } },
    { VN_EI, VN_CI, 2, { VBIC_CTRL_VBCI, VBIC_CTRL_VBEI } },
    { VN_BI, VN_CI, 2, { VBIC_CTRL_VBCI, VBIC_CTRL_VBEI } },
    { VN_BX, VN_BP, 1, { VBIC_CTRL_VBEP } },
    { VN_C, VN_CX, 1, { VBIC_CTRL_VRCX } },
    { VN_CX, VN_CI, 3, { VBIC_CTRL_VRCI, VBIC_CTRL_VBCI, VBIC_CTRL_VBCX } },
    { VN_B, VN_BX, 1, { VBIC_CTRL_VRBX } },
    { VN_BX, VN_BI, 3, { VBIC_CTRL_VRBI, VBIC_CTRL_VBEI, VBIC_CTRL_VBCI } },
    { VN_E, VN_EI, 1, { VBIC_CTRL_VRE } },
    { VN_BP, VN_CX, 3, { VBIC_CTRL_VRBP, VBIC_CTRL_VBEP, VBIC_CTRL_VBCI } },
    { VN_SI, VN_BP, 1, { VBIC_CTRL_VBCP } },
    { VN_BX, VN_SI, 3, { VBIC_CTRL_VBEP, VBIC_CTRL_VBCI, VBIC_CTRL_VBCP } },
    { VN_S, VN_SI, 1, { VBIC_CTRL_VRS } },
    { VN_BI, VN_EI, 2, { VBIC_CTRL_VBEI, VBIC_CTRL_VBCI } },
    { VN_BX, VN_EI, 1, { VBIC_CTRL_VBEX } },
    { VN_BI, VN_CI, 1, { VBIC_CTRL_VBCI } },
    { VN_BI, VN_CX, 1, { VBIC_CTRL_VBCX } },
    { VN_BX, VN_BP, 2, { VBIC_CTRL_VBEP, VBIC_CTRL_VBCI } },
    { VN_SI, VN_BP, 1, { VBIC_CTRL_VBCP } },
};

constexpr int VBICelementOf(VbicNode row, VbicNode column)
{
    for (int i = 0; i < VBIC_ELEMENT_COUNT; i++) {
        if (VBICelementPairs[i].row == row && VBICelementPairs[i].column == column)
            return i;
    }
    return -1;
}

// The elements of each corner of each control of each branch: (a, pk)
// and (b, nk) take +G, (a, nk) and (b, pk) take -G.
struct VbicCorners {
    signed char plus[3][2];
    signed char minus[3][2];
};

constexpr VbicCorners VBICcornersOf(const VbicShape& shape)
{
    VbicCorners c {};
    for (int k = 0; k < shape.controls; k++) {
        const VbicControl& ctrl = shape.control[k];
        c.plus[k][0] = static_cast<signed char>(VBICelementOf(shape.from, ctrl.plus));
        c.plus[k][1] = static_cast<signed char>(VBICelementOf(shape.to, ctrl.minus));
        c.minus[k][0] = static_cast<signed char>(VBICelementOf(shape.from, ctrl.minus));
        c.minus[k][1] = static_cast<signed char>(VBICelementOf(shape.to, ctrl.plus));
    }
    return c;
}

struct VbicCornerTable {
    VbicCorners branch[VB_COUNT];
};

constexpr VbicCornerTable VBICcornerTable()
{
    VbicCornerTable t {};
    for (int b = 0; b < VB_COUNT; b++)
        t.branch[b] = VBICcornersOf(VBICshapes[b]);
    return t;
}

inline constexpr VbicCornerTable VBICcorners = VBICcornerTable();

// Every corner of every branch is one of the 51 elements.
constexpr bool VBICcornersComplete()
{
    for (int b = 0; b < VB_COUNT; b++) {
        for (int k = 0; k < VBICshapes[b].controls; k++) {
            for (int j = 0; j < 2; j++) {
                if (VBICcorners.branch[b].plus[k][j] < 0 || VBICcorners.branch[b].minus[k][j] < 0)
                    return false;
            }
        }
    }
    return true;
}
static_assert(VBICcornersComplete());

// The matrix part of a branch: each coefficient g[k] handed to `add` with
// the index of the element it goes to, +g or -g by the stamp rule. The
// branch is known at compile time, so are its elements. The loads add into
// one sum per element and write each element once.
template <int Branch, typename Add> inline void VBICstampMatrix(const double* g, Add add)
{
    constexpr VbicCorners c = VBICcorners.branch[Branch];
    constexpr int controls = VBICshapes[Branch].controls;
    for (int k = 0; k < controls; k++) {
        add(c.plus[k][0], g[k]);
        add(c.plus[k][1], g[k]);
        add(c.minus[k][0], -g[k]);
        add(c.minus[k][1], -g[k]);
    }
}

// The sums of a large-signal load: one per element and one per node.
struct VbicStampSums {
    double element[VBIC_ELEMENT_COUNT];
    double rhs[VN_COUNT];
};

// The conductances of a branch alone (a linear resistance: its current is
// exactly g V).
template <int Branch> inline void VBICstampConductance(VbicStampSums* sums, const double* g)
{
    VBICstampMatrix<Branch>(g, [sums](int e, double y) { sums->element[e] += y; });
}

// The whole large-signal stamp of a branch: the conductances, and type
// (i - sum g V) out of rhs(from) into rhs(to).
template <int Branch>
inline void VBICstampBranch(VbicStampSums* sums, double type, double i, const double* g, const double* v)
{
    constexpr VbicShape shape = VBICshapes[Branch];
    VBICstampConductance<Branch>(sums, g);
    double linear = i;
    for (int k = 0; k < shape.controls; k++)
        linear -= g[k] * v[shape.control[k].voltage];
    sums->rhs[shape.from] -= type * linear;
    sums->rhs[shape.to] += type * linear;
}

// The node numbers of an instance by VbicNode.
inline void VBICnodes(const VbicInstance* here, int* nodes)
{
    const int* t = here->header.terminalNodes;
    nodes[VN_C] = t[0];
    nodes[VN_B] = t[1];
    nodes[VN_E] = t[2];
    nodes[VN_S] = t[3];
    nodes[VN_CX] = here->collCXnode;
    nodes[VN_CI] = here->collCInode;
    nodes[VN_BX] = here->baseBXnode;
    nodes[VN_BI] = here->baseBInode;
    nodes[VN_EI] = here->emitEInode;
    nodes[VN_BP] = here->baseBPnode;
    nodes[VN_SI] = here->subsSInode;
}

// The state voltages of slots 0 to 8 among the equations' voltages.
inline constexpr VbicVoltage VBICstateVoltage[9]
    = { VV_VBEI, VV_VBEX, VV_VBCI, VV_VBCX, VV_VBEP, VV_VRCI, VV_VRBI, VV_VRBP, VV_VBCP };

// The nine state voltages at a solution x (type-normalised).
inline void VBICstateVoltages(double type, const int* n, const double* x, double* v)
{
    v[VV_VBEI] = type * (x[n[VN_BI]] - x[n[VN_EI]]);
    v[VV_VBEX] = type * (x[n[VN_BX]] - x[n[VN_EI]]);
    v[VV_VBCI] = type * (x[n[VN_BI]] - x[n[VN_CI]]);
    v[VV_VBCX] = type * (x[n[VN_BI]] - x[n[VN_CX]]);
    v[VV_VBEP] = type * (x[n[VN_BX]] - x[n[VN_BP]]);
    v[VV_VRCI] = type * (x[n[VN_CX]] - x[n[VN_CI]]);
    v[VV_VRBI] = type * (x[n[VN_BX]] - x[n[VN_BI]]);
    v[VV_VRBP] = type * (x[n[VN_BP]] - x[n[VN_CX]]);
    v[VV_VBCP] = type * (x[n[VN_SI]] - x[n[VN_BP]]);
}

// The eleven currents predicted from the last linearisation in state 0 for
// the voltage changes delv (by state slot 0 to 8): each current's slot and
// its derivatives' slots with the voltage slot each multiplies.
struct VbicPrediction {
    int current;
    int terms;
    int derivative[3];
    int voltage[3];
};

inline constexpr VbicPrediction VBICpredictions[11] = {
    { VBIC_IBE, 1, { VBIC_IBE_VBEI }, { VBIC_VBEI } },
    { VBIC_IBEX, 1, { VBIC_IBEX_VBEX }, { VBIC_VBEX } },
    { VBIC_ITZF, 2, { VBIC_ITZF_VBEI, VBIC_ITZF_VBCI }, { VBIC_VBEI, VBIC_VBCI } },
    { VBIC_ITZR, 2, { VBIC_ITZR_VBEI, VBIC_ITZR_VBCI }, { VBIC_VBEI, VBIC_VBCI } },
    { VBIC_IBC, 2, { VBIC_IBC_VBEI, VBIC_IBC_VBCI }, { VBIC_VBEI, VBIC_VBCI } },
    { VBIC_IBEP, 1, { VBIC_IBEP_VBEP }, { VBIC_VBEP } },
    { VBIC_IRCI, 3, { VBIC_IRCI_VRCI, VBIC_IRCI_VBCX, VBIC_IRCI_VBCI }, { VBIC_VRCI, VBIC_VBCX, VBIC_VBCI } },
    { VBIC_IRBI, 3, { VBIC_IRBI_VRBI, VBIC_IRBI_VBEI, VBIC_IRBI_VBCI }, { VBIC_VRBI, VBIC_VBEI, VBIC_VBCI } },
    { VBIC_IRBP, 3, { VBIC_IRBP_VRBP, VBIC_IRBP_VBEP, VBIC_IRBP_VBCI }, { VBIC_VRBP, VBIC_VBEP, VBIC_VBCI } },
    { VBIC_IBCP, 1, { VBIC_IBCP_VBCP }, { VBIC_VBCP } },
    { VBIC_ICCP, 3, { VBIC_ICCP_VBEP, VBIC_ICCP_VBCI, VBIC_ICCP_VBCP }, { VBIC_VBEP, VBIC_VBCI, VBIC_VBCP } },
};

// Whether every predicted current agrees with its state-0 value: within
// reltol max(|ihat|, |i|) + abstol, strictly (the bypass) or not (the
// convergence test).
inline bool VBICpredictionsHold(const double* s0, const double* delv, double reltol, double abstol, bool strict)
{
    for (const VbicPrediction& p : VBICpredictions) {
        const double i = s0[p.current];
        double ihat = i;
        for (int k = 0; k < p.terms; k++)
            ihat += s0[p.derivative[k]] * delv[p.voltage[k]];
        const double error = std::fabs(ihat - i);
        const double bound = reltol * std::max(std::fabs(ihat), std::fabs(i)) + abstol;
        if (strict ? !(error < bound) : error > bound)
            return false;
    }
    return true;
}
