// The row tables of the HiSIMHV load: the ports of each controlling
// quantity, each row's branch currents and charges, and the quantities
// each current and charge can depend on. The branch code carries the
// derivatives to the node columns by these tables, the DC stamps fold the
// same additions per element.
#pragma once

#include "devices/hisim/hisimhv/hsmhv_load.h"

#include <cstddef>

// The two ports of each quantity (type times V(a) - V(b); the temperature
// and NQS quantities are the node's voltage, without the type).
struct HSMHVqPorts {
    signed char a, b;
};
inline constexpr HSMHVqPorts HSMHVquantityPorts[HSMHV_Q_COUNT] = {
    { HSMHV_P_DP, HSMHV_P_SP }, { HSMHV_P_GP, HSMHV_P_SP }, { HSMHV_P_BP, HSMHV_P_SP }, { HSMHV_P_D, HSMHV_P_S },
    { HSMHV_P_GP, HSMHV_P_S }, { HSMHV_P_BP, HSMHV_P_S }, { HSMHV_P_SUB, HSMHV_P_S }, { HSMHV_P_T, -1 },
    { HSMHV_P_DB, HSMHV_P_D }, { HSMHV_P_SB, HSMHV_P_S }, { HSMHV_P_QI, -1 }, { HSMHV_P_QB, -1 },
    { HSMHV_P_D, HSMHV_P_DP }, { HSMHV_P_S, HSMHV_P_SP }, { HSMHV_P_G, HSMHV_P_GP }, { HSMHV_P_BP, HSMHV_P_B },
    { HSMHV_P_BP, HSMHV_P_DB }, { HSMHV_P_BP, HSMHV_P_SB },
};

// The row currents: each row's sum of branch currents and charge currents.
struct HSMHVrowTerm {
    signed char row; // a row index (HSMHVrowOf)
    signed char index;
    signed char sign;
};
inline constexpr int R_D = 0, R_DP = 1, R_G = 2, R_GP = 3, R_S = 4, R_SP = 5, R_BP = 6, R_B = 7, R_DB = 8,
                     R_SB = 9, R_T = 10, R_QI = 11, R_QB = 12;
inline constexpr HSMHVrowTerm HSMHVrowCurrents[] = {
    { R_D, HSMHV_I_IDDP, 1 }, { R_D, HSMHV_I_IBD, -1 },
    { R_DP, HSMHV_I_IDS, 1 }, { R_DP, HSMHV_I_IDDP, -1 }, { R_DP, HSMHV_I_ISUB, 1 }, { R_DP, HSMHV_I_IGIDL, 1 },
    { R_DP, HSMHV_I_IGD, -1 },
    { R_G, HSMHV_I_IGGP, 1 },
    { R_GP, HSMHV_I_IGD, 1 }, { R_GP, HSMHV_I_IGS, 1 }, { R_GP, HSMHV_I_IGB, 1 }, { R_GP, HSMHV_I_IGGP, -1 },
    { R_S, HSMHV_I_ISSP, 1 }, { R_S, HSMHV_I_IBS, -1 },
    { R_SP, HSMHV_I_ISUBS, 1 }, { R_SP, HSMHV_I_IGISL, 1 }, { R_SP, HSMHV_I_IDS, -1 }, { R_SP, HSMHV_I_ISSP, -1 },
    { R_SP, HSMHV_I_IGS, -1 },
    { R_BP, HSMHV_I_IBPB, 1 }, { R_BP, HSMHV_I_IBPDB, 1 }, { R_BP, HSMHV_I_IBPSB, 1 }, { R_BP, HSMHV_I_ISUB, -1 },
    { R_BP, HSMHV_I_ISUBS, -1 }, { R_BP, HSMHV_I_IGIDL, -1 }, { R_BP, HSMHV_I_IGISL, -1 }, { R_BP, HSMHV_I_IGB, -1 },
    { R_B, HSMHV_I_IBPB, -1 },
    { R_DB, HSMHV_I_IBD, 1 }, { R_DB, HSMHV_I_IBPDB, -1 },
    { R_SB, HSMHV_I_IBS, 1 }, { R_SB, HSMHV_I_IBPSB, -1 },
    { R_T, HSMHV_I_ITH, 1 }, { R_T, HSMHV_I_P, -1 },
    { R_QI, HSMHV_I_IQI, 1 },
    { R_QB, HSMHV_I_IQB, 1 },
};
inline constexpr HSMHVrowTerm HSMHVrowCharges[] = {
    { R_D, HSMHV_C_QFD, 1 }, { R_D, HSMHV_C_QBD, -1 },
    { R_DP, HSMHV_C_QD, 1 },
    { R_GP, HSMHV_C_QG, 1 }, { R_GP, HSMHV_C_QFD, -1 }, { R_GP, HSMHV_C_QFS, -1 },
    { R_S, HSMHV_C_QFS, 1 }, { R_S, HSMHV_C_QBS, -1 },
    { R_SP, HSMHV_C_QS, 1 },
    { R_BP, HSMHV_C_QB, 1 },
    { R_DB, HSMHV_C_QBD, 1 },
    { R_SB, HSMHV_C_QBS, 1 },
    { R_T, HSMHV_C_QTH, 1 },
    { R_QI, HSMHV_C_QINQS, 1 },
    { R_QB, HSMHV_C_QBNQS, 1 },
};

// The quantities each current and charge can depend on, as bit sets:
// the matrix and the Norton sums visit only those.
constexpr unsigned HSMHVbit(int q)
{
    return 1u << q;
}
inline constexpr unsigned Q_INT
    = HSMHVbit(HSMHV_Q_VDS) | HSMHVbit(HSMHV_Q_VGS) | HSMHVbit(HSMHV_Q_VBS) | HSMHVbit(HSMHV_Q_T);
inline constexpr unsigned Q_EXT = HSMHVbit(HSMHV_Q_VDSE) | HSMHVbit(HSMHV_Q_VGSE) | HSMHVbit(HSMHV_Q_VBSE);
inline constexpr unsigned Q_SERIES = Q_EXT | HSMHVbit(HSMHV_Q_VSUBS) | HSMHVbit(HSMHV_Q_T);
inline constexpr unsigned HSMHVcurrentQuantities[HSMHV_I_COUNT] = {
    Q_INT | Q_EXT, Q_INT | HSMHVbit(HSMHV_Q_VDSE), Q_INT | HSMHVbit(HSMHV_Q_VDSE), Q_INT, Q_INT, Q_INT, Q_INT, Q_INT,
    Q_SERIES | HSMHVbit(HSMHV_Q_VDDP), Q_SERIES | HSMHVbit(HSMHV_Q_VSSP), HSMHVbit(HSMHV_Q_VGGP),
    HSMHVbit(HSMHV_Q_VBPB), HSMHVbit(HSMHV_Q_VBPDB), HSMHVbit(HSMHV_Q_VBPSB),
    HSMHVbit(HSMHV_Q_VDBD) | HSMHVbit(HSMHV_Q_T), HSMHVbit(HSMHV_Q_VSBS) | HSMHVbit(HSMHV_Q_T), HSMHVbit(HSMHV_Q_T),
    Q_INT | Q_EXT, Q_INT | HSMHVbit(HSMHV_Q_QI), Q_INT | HSMHVbit(HSMHV_Q_QB),
};
inline constexpr unsigned HSMHVchargeQuantities[HSMHV_C_COUNT] = {
    Q_INT | HSMHVbit(HSMHV_Q_QI), Q_INT | HSMHVbit(HSMHV_Q_QI) | HSMHVbit(HSMHV_Q_QB), Q_INT | HSMHVbit(HSMHV_Q_QI),
    Q_INT | HSMHVbit(HSMHV_Q_QB), Q_EXT | HSMHVbit(HSMHV_Q_T), Q_EXT | HSMHVbit(HSMHV_Q_T),
    HSMHVbit(HSMHV_Q_VDBD) | HSMHVbit(HSMHV_Q_T), HSMHVbit(HSMHV_Q_VSBS) | HSMHVbit(HSMHV_Q_T), HSMHVbit(HSMHV_Q_T),
    HSMHVbit(HSMHV_Q_QI), HSMHVbit(HSMHV_Q_QB),
};

// The DC form of an instance depends on what it has and on its
// orientation: which quantities can move (the substrate, temperature and
// NQS ones only with their nodes), and which branches can carry anything
// (the series resistors only with corsrd 1 or 3, the impact-ionisation
// current on the drain side of the evaluation only). What cannot move is
// an exact zero, and a zero adds nothing: every sum here starts at +0 and
// so is never -0, and x + 0 and x - 0 are x. Leaving those out therefore
// changes no bit of the stamps or the right-hand side.
enum : unsigned {
    HSMHV_DC_SUB = 1u, // as in HSMHVneeds
    HSMHV_DC_TEMP = 2u,
    HSMHV_DC_NQS = 4u,
    HSMHV_DC_REVERSE = 8u,
    HSMHV_DC_SERIES = 16u,
    HSMHV_DC_FORMS = 32u
};

inline constexpr unsigned HSMHVdcQuantities(unsigned form)
{
    unsigned all = (1u << HSMHV_Q_COUNT) - 1u;
    if (!(form & HSMHV_DC_SUB))
        all &= ~HSMHVbit(HSMHV_Q_VSUBS);
    if (!(form & HSMHV_DC_TEMP))
        all &= ~HSMHVbit(HSMHV_Q_T);
    if (!(form & HSMHV_DC_NQS))
        all &= ~(HSMHVbit(HSMHV_Q_QI) | HSMHVbit(HSMHV_Q_QB));
    return all;
}

// The quantities current k can depend on in the form (none: it is zero).
inline constexpr unsigned HSMHVdcCurrentMask(unsigned form, std::size_t k)
{
    bool on = true;
    switch (k) {
    case HSMHV_I_IQI:
    case HSMHV_I_IQB: on = (form & HSMHV_DC_NQS) != 0; break;
    case HSMHV_I_ITH:
    case HSMHV_I_P: on = (form & HSMHV_DC_TEMP) != 0; break;
    case HSMHV_I_ISUB: on = (form & HSMHV_DC_REVERSE) == 0; break;
    case HSMHV_I_ISUBS: on = (form & HSMHV_DC_REVERSE) != 0; break;
    case HSMHV_I_IDDP:
    case HSMHV_I_ISSP: on = (form & HSMHV_DC_SERIES) != 0; break;
    default: break;
    }
    return on ? HSMHVcurrentQuantities[k] & HSMHVdcQuantities(form) : 0u;
}

// The form of an instance's DC load (the nodes as the branch quantities
// read them: the substrate and temperature by their nodes, NQS by the
// model).
inline unsigned HSMHVdcFormOf(const HSMHVmodel* model, const HSMHVblock* here)
{
    return (here->header.terminalNodes[4] >= 1 ? HSMHV_DC_SUB : 0u)
        | (here->header.terminalNodes[5] >= 1 ? HSMHV_DC_TEMP : 0u) | (model->HSMHV_conqs != 0 ? HSMHV_DC_NQS : 0u)
        | (here->deviceMode > 0 ? 0u : HSMHV_DC_REVERSE)
        | (model->HSMHV_corsrd == 1 || model->HSMHV_corsrd == 3 ? HSMHV_DC_SERIES : 0u);
}

// The current predictions of the bypass and the convergence test: the
// terms of each of the five sums (drain, gate, source, drain junction,
// source junction) in their order, and the quantities each term's
// prediction visits, in theirs.
struct HSMHVpredictedTerm {
    int index, sign, test;
};
inline constexpr HSMHVpredictedTerm HSMHVpredictedTerms[] = { { HSMHV_I_IDS, 1, 0 }, { HSMHV_I_ISUB, 1, 0 },
    { HSMHV_I_IGIDL, 1, 0 }, { HSMHV_I_IGD, -1, 0 }, { HSMHV_I_IGB, 1, 1 }, { HSMHV_I_IGD, 1, 1 },
    { HSMHV_I_IGS, 1, 1 }, { HSMHV_I_IDS, -1, 2 }, { HSMHV_I_ISUBS, 1, 2 }, { HSMHV_I_IGISL, 1, 2 },
    { HSMHV_I_IGS, -1, 2 }, { HSMHV_I_IBD, 1, 3 }, { HSMHV_I_IBS, 1, 4 } };
inline constexpr int HSMHVpredictedOrder[] = { HSMHV_Q_VDS, HSMHV_Q_VGS, HSMHV_Q_VBS, HSMHV_Q_T, HSMHV_Q_VDSE,
    HSMHV_Q_VGSE, HSMHV_Q_VBSE, HSMHV_Q_VDBD, HSMHV_Q_VSBS };
