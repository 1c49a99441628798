// The stamp values one BSIM4v6 evaluation leaves in its instance for the
// serial stamp (bsim4v6_stamp.cpp): one double per right-hand-side entry
// and per matrix contribution, already times m. The value is the
// magnitude; the stamp adds or subtracts it as its row says (the comment
// gives the sign and the element). Only the rows of the instance's own
// rgatemod, rbodymod, trnqsmod and the model's rdsmod are written; the
// others keep what they held.
//
// The rows are grouped by what takes them, the ones every instance stamps
// first: the stamp of a plain instance reads one contiguous run of 42
// values (the fewest cache lines; the stamp walks records the evaluation
// wrote on other cores). The stamp adds them in its own fixed order, not
// in this one.
#pragma once

enum : int {
    // Every instance. Right-hand side.
    B4V6_RHS_DP,     // += dp
    B4V6_RHS_GP,     // -= gp
    B4V6_RHS_BP,     // += bp (the rbodymod form chosen by the evaluation)
    B4V6_RHS_SP,     // += sp
    // Internal gate row.
    B4V6_GP_GP,      // += (gp, gp), every rgatemod
    B4V6_GP_DP,      // += (gp, dp)
    B4V6_GP_SP,      // += (gp, sp)
    B4V6_GP_BP,      // += (gp, bp)
    // Drain, source and body rows.
    B4V6_DP_DP,      // +=
    B4V6_DP_D,       // -=
    B4V6_DP_GP,      // +=
    B4V6_DP_SP,      // -=
    B4V6_DP_BP,      // -=
    B4V6_D_DP,       // -=
    B4V6_D_D,        // +=
    B4V6_SP_DP,      // -=
    B4V6_SP_GP,      // +=
    B4V6_SP_SP,      // +=
    B4V6_SP_S,       // -=
    B4V6_SP_BP,      // -=
    B4V6_S_SP,       // -=
    B4V6_S_S,        // +=
    B4V6_BP_DP,      // +=
    B4V6_BP_GP,      // +=
    B4V6_BP_SP,      // +=
    B4V6_BP_BP,      // +=
    // Gate-induced drain leakage: += (dp, dp), (dp, gp), -= (dp, sp),
    // += (dp, bp), -= (bp, dp), (bp, gp), += (bp, sp), -= (bp, bp).
    B4V6_IDL_DP_DP, B4V6_IDL_DP_GP, B4V6_IDL_DP_SP, B4V6_IDL_DP_BP,
    B4V6_IDL_BP_DP, B4V6_IDL_BP_GP, B4V6_IDL_BP_SP, B4V6_IDL_BP_BP,
    // Gate-induced source leakage: -= (sp, dp), += (sp, gp), (sp, sp),
    // (sp, bp), += (bp, dp), -= (bp, gp), (bp, sp), (bp, bp).
    B4V6_ISL_SP_DP, B4V6_ISL_SP_GP, B4V6_ISL_SP_SP, B4V6_ISL_SP_BP,
    B4V6_ISL_BP_DP, B4V6_ISL_BP_GP, B4V6_ISL_BP_SP, B4V6_ISL_BP_BP,
    // Gate resistance; the rgatemod picks which are used.
    B4V6_RHS_G,      // -= g, rgatemod 2
    B4V6_RHS_GM,     // -= gm, rgatemod 3
    B4V6_G_G,        // += (g, g): geltd (1, 3) or gcrg (2)
    B4V6_GP_G,       // -= (gp, g): geltd (1) or gcrg (2)
    B4V6_G_GP,       // rgatemod 1: -= geltd; rgatemod 2: += gcrgg
    B4V6_G_DP,       // += (g, dp) gcrgd, rgatemod 2
    B4V6_G_SP,       // += (g, sp) gcrgs, rgatemod 2
    B4V6_G_BP,       // += (g, bp) gcrgb, rgatemod 2
    B4V6_G_GM,       // -= (g, gm) geltd, rgatemod 3
    B4V6_GM_G,       // -= (gm, g) geltd
    B4V6_GM_GM,      // += (gm, gm)
    B4V6_GM_DP,      // += (gm, dp)
    B4V6_GM_GP,      // += (gm, gp)
    B4V6_GM_SP,      // += (gm, sp)
    B4V6_GM_BP,      // += (gm, bp)
    B4V6_DP_GM,      // += (dp, gm)
    B4V6_GP_GM,      // -= (gp, gm) gcrg
    B4V6_SP_GM,      // += (sp, gm)
    B4V6_BP_GM,      // += (bp, gm)
    // Body resistors, rbodymod: -= db, sb on the right-hand side; += (dp,
    // db), -= (sp, sb), += (db, dp), += (db, db), -= (db, bp), (db, b),
    // (bp, db), (bp, b), (bp, sb), += (bp, bp), (sb, sp), -= (sb, bp),
    // (sb, b), += (sb, sb), -= (b, db), (b, bp), (b, sb), += (b, b).
    B4V6_RHS_DB, B4V6_RHS_SB,
    B4V6_DP_DB, B4V6_SP_SB, B4V6_DB_DP, B4V6_DB_DB, B4V6_DB_BP, B4V6_DB_B, B4V6_BP_DB, B4V6_BP_B, B4V6_BP_SB,
    B4V6_RB_BP_BP, B4V6_SB_SP, B4V6_SB_BP, B4V6_SB_B, B4V6_SB_SB, B4V6_B_DB, B4V6_B_BP, B4V6_B_SB, B4V6_B_B,
    // Series resistance, the model's rdsmod: -= d, += s on the right-hand
    // side, all the matrix rows +=.
    B4V6_RHS_D, B4V6_RHS_S,
    B4V6_D_GP, B4V6_D_SP, B4V6_D_BP, B4V6_S_DP, B4V6_S_GP, B4V6_S_BP,
    // Charge node, trnqsmod: += q on the right-hand side; += (q, q),
    // (q, gp), (q, dp), (q, sp), (q, bp), (dp, q), (sp, q), -= (gp, q).
    B4V6_RHS_Q,
    B4V6_Q_Q, B4V6_Q_GP, B4V6_Q_DP, B4V6_Q_SP, B4V6_Q_BP, B4V6_DP_Q, B4V6_SP_Q, B4V6_GP_Q,
    BSIM4v6_STAMP_COUNT,
};
static_assert(BSIM4v6_STAMP_COUNT == 98);
static_assert(B4V6_IDL_DP_DP == 26 && B4V6_RHS_G == 42, "the rows of every instance come first");
