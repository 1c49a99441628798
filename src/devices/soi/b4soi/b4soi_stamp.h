// The stamp values of a B4SOI evaluation, the slots they are copied to
// and the serial stamp that adds those to the matrix and right-hand side.
//
// The evaluation leaves B4SOI_STAMP_COUNT values in the instance's
// stampValues, each already times m; an entry is written only under its
// condition and the stamp reads it only under the same one (the names'
// group prefixes: RG0 .. RG3 the gate resistance mode, RG01 / RG23 either
// of two, RB the body resistance network, RDS the model's rdsmod, SOI the
// soimod not 0, SOI1 soimod 1, BC the resistive body contact (bodyMod 1),
// TIED the tied body (bodyMod 2), SH self-heating; the body rows need
// soimod not 2). RHS_* are right-hand-side rows, the others matrix
// elements named by their (row, column) nodes as in B4SOIelement.
#pragma once

#include "devices/soi/b4soi/b4soi_defs.h"

enum B4SOIstampValue : int {
    B4SOI_SV_RHS_G, B4SOI_SV_RHS_DP, B4SOI_SV_RHS_SP, B4SOI_SV_RHS_SP_RB, B4SOI_SV_RHS_E, B4SOI_SV_RHS_GE,
    B4SOI_SV_RHS_GM, B4SOI_SV_RHS_P, B4SOI_SV_RHS_B, B4SOI_SV_RHS_DB, B4SOI_SV_RHS_B_RB, B4SOI_SV_RHS_SB,
    B4SOI_SV_RHS_T, B4SOI_SV_RHS_D, B4SOI_SV_RHS_S,
    B4SOI_SV_RG1_GE_GE, B4SOI_SV_RG1_G_GE, B4SOI_SV_RG1_GE_G,
    B4SOI_SV_RG2_GE_GE, B4SOI_SV_RG2_GE_G, B4SOI_SV_RG2_GE_DP, B4SOI_SV_RG2_GE_SP, B4SOI_SV_RG2_G_GE,
    B4SOI_SV_RG2_GE_B,
    B4SOI_SV_RG3_GE_GE, B4SOI_SV_RG3_GE_GM, B4SOI_SV_RG3_GM_GE, B4SOI_SV_RG3_GM_GM, B4SOI_SV_RG3_GM_DP,
    B4SOI_SV_RG3_GM_G, B4SOI_SV_RG3_GM_SP, B4SOI_SV_RG3_GM_E, B4SOI_SV_RG3_GM_B, B4SOI_SV_RG3_DP_GM,
    B4SOI_SV_RG3_G_GM, B4SOI_SV_RG3_SP_GM, B4SOI_SV_RG3_E_GM,
    B4SOI_SV_SOI_DP_E, B4SOI_SV_SOI_SP_E, B4SOI_SV_SOI1_G_E, B4SOI_SV_SOI1_B_E,
    B4SOI_SV_E_DP, B4SOI_SV_E_SP, B4SOI_SV_DP_E, B4SOI_SV_SP_E, B4SOI_SV_E_G, B4SOI_SV_G_E,
    B4SOI_SV_E_B, B4SOI_SV_RG01_G_B, B4SOI_SV_RG23_G_B, B4SOI_SV_DP_B, B4SOI_SV_SP_B, B4SOI_SV_B_E,
    B4SOI_SV_B_G, B4SOI_SV_B_DP, B4SOI_SV_B_SP, B4SOI_SV_B_B,
    B4SOI_SV_RB_DP_DB, B4SOI_SV_RB_SP_SB, B4SOI_SV_RB_DB_DP, B4SOI_SV_RB_DB_DB, B4SOI_SV_RB_DB_B,
    B4SOI_SV_RB_SB_SP, B4SOI_SV_RB_SB_B, B4SOI_SV_RB_SB_SB, B4SOI_SV_RB_B_DB, B4SOI_SV_RB_B_SB,
    B4SOI_SV_RB_B_B,
    B4SOI_SV_RDS_D_B, B4SOI_SV_RDS_S_B, B4SOI_SV_RDS_D_G, B4SOI_SV_RDS_D_SP, B4SOI_SV_RDS_S_DP,
    B4SOI_SV_RDS_S_G,
    B4SOI_SV_E_E,
    B4SOI_SV_RG0_G_G, B4SOI_SV_RG0_G_DP, B4SOI_SV_RG0_G_SP, B4SOI_SV_RG1_G_G, B4SOI_SV_RG1_G_DP,
    B4SOI_SV_RG1_G_SP, B4SOI_SV_RG23_G_G, B4SOI_SV_RG23_G_DP, B4SOI_SV_RG23_G_SP,
    B4SOI_SV_DP_G, B4SOI_SV_DP_DP, B4SOI_SV_DP_SP, B4SOI_SV_DP_D, B4SOI_SV_SP_G, B4SOI_SV_SP_DP,
    B4SOI_SV_SP_SP, B4SOI_SV_SP_S, B4SOI_SV_D_D, B4SOI_SV_D_DP, B4SOI_SV_S_S, B4SOI_SV_S_SP,
    B4SOI_SV_BC_B_P, B4SOI_SV_BC_P_B, B4SOI_SV_BC_P_P, B4SOI_SV_IGP_G_G, B4SOI_SV_BC_IGP_P_P,
    B4SOI_SV_BC_IGP_P_G, B4SOI_SV_BC_IGP_G_P, B4SOI_SV_TIED_B_B, B4SOI_SV_TIED_B_G, B4SOI_SV_TIED_G_B,
    B4SOI_SV_SH_DP_T, B4SOI_SV_SH_SP_T, B4SOI_SV_SH_B_T, B4SOI_SV_SH_E_T, B4SOI_SV_SH_G_T, B4SOI_SV_SH_T_T,
    B4SOI_SV_SH_T_G, B4SOI_SV_SH_T_B, B4SOI_SV_SH_T_DP, B4SOI_SV_SH_T_SP, B4SOI_SV_SH_T_E,
    B4SOI_STAMP_COUNT,
};
static_assert(static_cast<int>(B4SOI_SV_RG1_GE_GE) == static_cast<int>(B4SOI_RHS_VALUES) && B4SOI_SV_RG1_GE_GE == 15 && B4SOI_SV_SOI_DP_E == 37 && B4SOI_SV_RB_DP_DB == 57
    && B4SOI_SV_E_E == 74 && B4SOI_SV_DP_G == 84 && B4SOI_SV_BC_B_P == 96 && B4SOI_SV_SH_DP_T == 106
    && static_cast<int>(B4SOI_STAMP_COUNT) == static_cast<int>(B4SOI_STAMP_VALUES));

// The conditions of the entries, as bits of one word per instance.
enum : unsigned {
    B4SOI_WHEN_RG0 = 1u << 0, B4SOI_WHEN_RG1 = 1u << 1, B4SOI_WHEN_RG2 = 1u << 2, B4SOI_WHEN_RG3 = 1u << 3,
    B4SOI_WHEN_RG01 = 1u << 4, B4SOI_WHEN_RG23 = 1u << 5, B4SOI_WHEN_RB = 1u << 6, B4SOI_WHEN_NO_RB = 1u << 7,
    B4SOI_WHEN_NOT_FD = 1u << 8, B4SOI_WHEN_SOI1 = 1u << 9, B4SOI_WHEN_SOI = 1u << 10,
    B4SOI_WHEN_BC = 1u << 11, B4SOI_WHEN_TIED = 1u << 12, B4SOI_WHEN_SH = 1u << 13, B4SOI_WHEN_RDS = 1u << 14,
};

// The conditions an instance meets (its selectors, its model's rdsmod).
unsigned B4SOIstampConditions(const B4SOIinstance* here, int rdsmod);
// Whether entry k is written and read for an instance meeting `conditions`.
bool B4SOIstampEntryUsed(int k, unsigned conditions);
// Lists the entries the instance uses (its selectors and rdsmod as the
// prepare left them), right-hand sides first, and the matrix entries whose
// element is not `ground` (the matrix's element of the ground's row and
// column); the slots are placed later.
void B4SOIstampPrepare(B4SOIinstance* here, int rdsmod, const SparseElement* ground);
// Gives the instance its run and its slots (stampRhsCount and
// stampSlotCount of them) with their rows and elements.
void B4SOIplaceStamp(B4SOIinstance* here, B4SOIstampRun* run, B4SOIrhsSlot* rhs, B4SOIstampSlot* slots);
void B4SOIreleaseStampStore(B4SOIstampStore* store);
// Copies the stamp values the instance uses, with their signs, to its
// slots.
void B4SOIcopyStampValues(B4SOIinstance* here);
// Adds the instance's matrix entries of `re` (and of `im` to the
// imaginary parts, when given) with their signs.
void B4SOIaddMatrixValues(const B4SOIinstance* here, const double* re, const double* im);
// Forms the instance's small-signal store from the matrix entries of `re`
// (conductances) and `cap` (capacitances), in stamp order with their
// signs, and marks it fresh.
void B4SOIfillSmallSignal(B4SOIinstance* here, const double* re, const double* cap);
// 1 on the diagonals of the debug nodes (debug not 0).
void B4SOIaddDebugDiagonals(const B4SOIinstance* here);
// One instance's stamp values copied and added as the load adds them;
// with debug not 0 sets the debug nodes' right-hand sides and adds 1 (not
// times m) to their diagonals.
void B4SOIstampInstance(B4SOIinstance* here, double* rhs);
// Asks for the matrix elements an instance's stamp adds to (its element
// pointers read).
void B4SOIfetchStampElements(const B4SOIinstance* here);
// The serial stamp of the load: every instance's slots, in the array's
// order.
void B4SOIstampMatrix(B4SOImodel* model, CircuitRecord* circuit);
