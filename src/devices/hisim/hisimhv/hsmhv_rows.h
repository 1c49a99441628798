// The row tables of the HiSIMHV load: the ports of each controlling
// quantity, each row's branch currents and charges, and the quantities
// each current and charge can depend on. The branch code carries the
// derivatives to the node columns by these tables, the DC stamps fold the
// same additions per element.
#pragma once

#include "devices/hisim/hisimhv/hsmhv_load.h"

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
