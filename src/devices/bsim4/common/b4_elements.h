// The 70 matrix elements of a BSIM4 instance, named by their (row, column)
// node pair: D, G, S, B the terminals (G the external gate), DP, GP, GM,
// SP, BP the internal drain, gate, mid-gate, source and body nodes, DB and
// SB the drain-side and source-side body nodes, Q the charge node. The
// setup takes them in this order; a node not made is the terminal it
// would split off, so several names may share one element.
#pragma once

enum B4Element : int {
    // Always taken.
    B4_DP_BP, B4_GP_BP, B4_SP_BP, B4_BP_DP, B4_BP_GP, B4_BP_SP, B4_BP_BP, B4_D_D, B4_GP_GP, B4_S_S,
    B4_DP_DP, B4_SP_SP, B4_D_DP, B4_GP_DP, B4_GP_SP, B4_S_SP, B4_DP_SP, B4_DP_D, B4_DP_GP, B4_SP_GP,
    B4_SP_S, B4_SP_DP, B4_Q_Q, B4_Q_BP, B4_Q_DP, B4_Q_SP, B4_Q_GP, B4_DP_Q, B4_SP_Q, B4_GP_Q,
    // Gate resistance (instance rgatemod not 0).
    B4_G_G, B4_G_GP, B4_GP_G, B4_G_DP, B4_G_SP, B4_G_BP, B4_GM_DP, B4_GM_GP, B4_GM_GM, B4_GM_G,
    B4_GM_SP, B4_GM_BP, B4_DP_GM, B4_GP_GM, B4_G_GM, B4_SP_GM, B4_BP_GM,
    // Body resistance network (instance rbodymod 1 or 2).
    B4_DP_DB, B4_SP_SB, B4_DB_DP, B4_DB_DB, B4_DB_BP, B4_DB_B, B4_BP_DB, B4_BP_B, B4_BP_SB, B4_SB_SP,
    B4_SB_BP, B4_SB_B, B4_SB_SB, B4_B_DB, B4_B_BP, B4_B_SB, B4_B_B,
    // Bias-dependent series resistances (model rdsmod not 0).
    B4_D_GP, B4_D_SP, B4_D_BP, B4_S_DP, B4_S_GP, B4_S_BP,
    B4_ELEMENT_COUNT,
};
static_assert(B4_GP_Q == 29 && B4_BP_GM == 46 && B4_B_B == 63 && B4_ELEMENT_COUNT == 70);

// The instance's state slots from its stateBase, 29 in all.
enum : int { B4_STATE_COUNT = 29 };
