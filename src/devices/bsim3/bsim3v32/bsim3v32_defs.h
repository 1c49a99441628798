// BSIM3 versions 3.2, 3.2.2, 3.2.3 and 3.2.4: the short-channel MOSFET
// compact model of the 3.2 line, one model card selecting its revision by
// the version text (versionCode 324, 323, 322, 32, or 0 for any other).
//
// Phases built so far:
//   BSIM3v32setParam, BSIM3v32setModelParam, BSIM3v32ask, BSIM3v32modelAsk
//                  the parameter tables (bsim3v32_param.cpp) and their
//                  computed rows: "scale" on the sizes, the doping units,
//                  tnom in kelvin, the channel type;
//   BSIM3v32prepare  defaults, versionCode, the oxide and overlap
//                  capacitances, 17 state slots, the internal drain,
//                  source and charge nodes (the series-resistance rules of
//                  acm, hdif, ldif, ld, rd, rs, rdc, rsc), 31 matrix
//                  elements; BSIM3unprepare removes the nodes again;
//   BSIM3v32temp   the model's junction values at T, and for every
//                  distinct (w, l) of a model one size record
//                  (BSIM3v32sizeParams) of binned, temperature-adjusted and
//                  derived values, each new one checked by
//                  BSIM3v32parameterCheck ("b3v3check.log"); then every
//                  instance's values from its own record;
//   BSIM3v32initialCond  the initial voltages from the solution.
// The kind shares with the 3.3 kind the binned keyword list and field
// table (bsim3/common/b3_binned.h), the temperature steps of a size record
// (b3_temp.h), the check's tests (b3_check.h), BSIM3unprepare and the
// family's truncation.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "circuit/noise.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <type_traits>

// The binned values, one per distinct keyword of the binned list (vth0 and
// its synonym vtho share one), in the list's order.
enum : int { BSIM3V32_BINNED_COUNT = 83, BSIM3V32_BINNED_KEYWORDS = 84 };

// The values of one (width, length) pair: the binned values by keyword and
// what the temperature pass derives from them.
struct BSIM3v32sizeParams {
    double Width; // the drawn size of the instances that share the record
    double Length;
    double cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, nch, ngate, gamma1;
    double gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, nlx, dvt0, dvt1, dvt2, dvt0w, dvt1w;
    double dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1, uc, uc1, u0, ute, voff, elm, delta, rdsw, prwg, prwb;
    double prt, eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb, pscbe1, pscbe2, pvag, wr, dwg, dwb, b0, b1, cgsl;
    double cgdl, ckappa, cf, clc, cle, alpha0, alpha1, beta0, vfbcv, vfb, acde, moin, noff, voffcv;
    // Derived by the temperature pass, named as the 3.3 kind's.
    double vbi; // built-in potential
    double vbsc; // lower limit of the body bias
    double phi; // surface potential
    double litl; // characteristic length
    double rds0; // series resistance per width at temperature
    double dw, dl, leff, weff, dwc, dlc, leffCV, weffCV, abulkCVfactor;
    double cgso, cgdo, cgbo, tconst, u0temp, vsattemp, sqrtPhi, phis3, Xdep0, sqrtXdep0, theta0vb0, thetaRout;
    double cdep0, vfbzb, ldeb, k1ox, k2ox;
    BSIM3v32sizeParams* next;
};

struct BSIM3v32instance;

struct BSIM3v32model {
    ModelHeader header;
    int type; // 1 n-channel, -1 p-channel
    int mobMod, capMod, acm, noiMod, binUnit, paramChk;
    char* version; // versionText when given, else the default's
    char* versionText; // the model's copy of the given text (the reader's goes with its next value)
    int versionCode; // 324, 323, 322, 32 or 0, derived by setup
    // The selectors the evaluation and the noise use: capMod and noiMod, or
    // their defaults 3 and 1 when given out of range (the asked values stay).
    int capModUsed, noiModUsed;
    // One field per base parameter, named by its keyword (vtho is vth0).
    double tox, toxm, cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, nch;
    double ngate, gamma1, gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, nlx, dvt0, dvt1, dvt2;
    double dvt0w, dvt1w, dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1, uc, uc1, u0, ute, voff, delta, rdsw;
    double prwg, prwb, prt, eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb, pscbe1, pscbe2, pvag, wr, dwg, dwb;
    double b0, b1, alpha0, alpha1, beta0, ijth, vfb, elm, cgsl, cgdl, ckappa, cf, vfbcv, clc, cle, dwc, dlc;
    double noff, voffcv, acde, moin, tcj, tcjsw, tcjswg, tpb, tpbsw, tpbswg, hdif, ldif, ld, rd, rs, rdc, rsc;
    // The binning coefficients by group, in the binned list's order.
    double lengthCoef[BSIM3V32_BINNED_COUNT];
    double widthCoef[BSIM3V32_BINNED_COUNT];
    double crossCoef[BSIM3V32_BINNED_COUNT];
    double tnom, cgso, cgdo, cgbo, xpart, rsh, js, jsw, pb, mj, mjsw, mjswg, pbsw, pbswg, cj, cjsw, cjswg;
    double nj, xti, lint, ll, llc, lln, lw, lwc, lwn, lwl, lwlc, lmin, lmax, wint, wl, wlc, wln, ww, wwc;
    double wwn, wwl, wwlc, wmin, wmax, xl, xw;
    // Derived by setup and the temperature pass. The junction capacitances
    // at temperature are kept apart from cj, cjsw and cjswg for every
    // version code: the loads read cjAtTemp, cjswAtTemp and cjswgAtTemp.
    double vtm, cox, criticalVoltage, depletionFactor, pbAtTemp, pbswAtTemp, pbswgAtTemp;
    double jsAtTemp, jswAtTemp, cjAtTemp, cjswAtTemp, cjswgAtTemp;
    double noia, noib, noic, em, ef, af, kf;
    BSIM3v32sizeParams* sizeDependList;
    unsigned given[13]; // the BSIM3V32_..._GIVEN bits
};

// The matrix elements of an instance, in the order the instance keeps them
// (row, column; D' and S' the internal nodes, Q the charge node).
enum : int {
    BSIM3V32_DD, BSIM3V32_GG, BSIM3V32_SS, BSIM3V32_BB, BSIM3V32_DPDP, BSIM3V32_SPSP, BSIM3V32_DDP,
    BSIM3V32_GB, BSIM3V32_GDP, BSIM3V32_GSP, BSIM3V32_SSP, BSIM3V32_BDP, BSIM3V32_BSP, BSIM3V32_DPSP,
    BSIM3V32_DPD, BSIM3V32_BG, BSIM3V32_DPG, BSIM3V32_SPG, BSIM3V32_SPS, BSIM3V32_DPB, BSIM3V32_SPB,
    BSIM3V32_SPDP, BSIM3V32_QQ, BSIM3V32_QDP, BSIM3V32_QG, BSIM3V32_QSP, BSIM3V32_QB, BSIM3V32_DPQ,
    BSIM3V32_GQ, BSIM3V32_SPQ, BSIM3V32_BQ, BSIM3V32_ELEMENT_COUNT,
};

struct BSIM3v32instance {
    MosInstanceHead head; // terminals D, G, S, B; the internal D' and S'
    int chargeNode; // the non-quasi-static charge; 0 when nqsMod is 0
    // Of the last evaluation (von asked as "vth"); the overlap
    // capacitances first set by the temperature pass.
    double ueff, thetavth, von, vdsat, cgdo, cgso;
    double vjsm, IsEvjsm, vjdm, IsEvjdm; // junction-current knees (temperature pass)
    double l, w, m, ad, as, nrd, nrs, pd, ps;
    double sourceConductance, drainConductance;
    double delvto, mulu0;
    // The instance's temperature values (temperature pass).
    double instanceVth0, instanceVfb, instanceVfbzb, instanceU0, nqsTimeConstant;
    double icVBS, icVDS, icVGS;
    int off;
    int mode; // +1 normal, -1 drain and source exchanged
    int nqsMod;
    // The operating point of the last evaluation.
    double qinv, cd, cbs, cbd, csub, gm, gds, gmbs, gbd, gbs, gbbs, gbgs, gbds;
    double cggb, cgdb, cgsb, cbgb, cbdb, cbsb, cdgb, cddb, cdsb, capbd, capbs, cqgb, cqdb, cqsb, cqbb;
    double qgate, qbulk, qdrn, gtau, gtg, gtd, gts, gtb, rds, Vgsteff, Vdseff, Abulk, AbovVgst2Vtm;
    // The noise sources' state over one sweep, in the order drain
    // resistance, source resistance, channel, flicker, total.
    double noiseLastLogDensity[5];
    double noiseOutputIntegral[5];
    double noiseInputIntegral[5];
    BSIM3v32sizeParams* sizeDependParam;
    unsigned given[1]; // the BSIM3V32_INST_..._GIVEN bits
    SparseElement* elements[BSIM3V32_ELEMENT_COUNT];
};

static_assert(std::is_trivial_v<BSIM3v32model> && std::is_trivial_v<BSIM3v32instance>);
static_assert(std::is_trivial_v<BSIM3v32sizeParams>);
// BSIM3unprepare walks the shared head.
static_assert(offsetof(BSIM3v32instance, head) == 0);

// State slots from stateBase; qb, qg and qd (4, 6, 8) are the charges the
// shared BSIM3v32 truncation reads.
enum : int {
    BSIM3V32_STATE_VBD = 0,
    BSIM3V32_STATE_VBS = 1,
    BSIM3V32_STATE_VGS = 2,
    BSIM3V32_STATE_VDS = 3,
    BSIM3V32_STATE_QB = 4,
    BSIM3V32_STATE_CQB = 5,
    BSIM3V32_STATE_QG = 6,
    BSIM3V32_STATE_CQG = 7,
    BSIM3V32_STATE_QD = 8,
    BSIM3V32_STATE_CQD = 9,
    BSIM3V32_STATE_QBS = 10,
    BSIM3V32_STATE_QBD = 11,
    BSIM3V32_STATE_QCHEQ = 12,
    BSIM3V32_STATE_CQCHEQ = 13,
    BSIM3V32_STATE_QCDUMP = 14,
    BSIM3V32_STATE_CQCDUMP = 15,
    BSIM3V32_STATE_QDEF = 16,
    BSIM3V32_STATE_COUNT = 17,
};

// Model parameter ids of the base rows.
enum : int {
    BSIM3V32_MOD_CAPMOD = 101,
    BSIM3V32_MOD_MOBMOD = 103,
    BSIM3V32_MOD_NOIMOD = 104,
    BSIM3V32_MOD_ACM = 703,
    BSIM3V32_MOD_PARAMCHK = 192,
    BSIM3V32_MOD_BINUNIT = 124,
    BSIM3V32_MOD_VERSION = 193,
    BSIM3V32_MOD_TOX = 105,
    BSIM3V32_MOD_TOXM = 201,
    BSIM3V32_MOD_CDSC = 106,
    BSIM3V32_MOD_CDSCB = 107,
    BSIM3V32_MOD_CDSCD = 181,
    BSIM3V32_MOD_CIT = 108,
    BSIM3V32_MOD_NFACTOR = 109,
    BSIM3V32_MOD_XJ = 110,
    BSIM3V32_MOD_VSAT = 111,
    BSIM3V32_MOD_AT = 112,
    BSIM3V32_MOD_A0 = 113,
    BSIM3V32_MOD_AGS = 182,
    BSIM3V32_MOD_A1 = 114,
    BSIM3V32_MOD_A2 = 115,
    BSIM3V32_MOD_KETA = 116,
    BSIM3V32_MOD_NSUB = 117,
    BSIM3V32_MOD_NCH = 118,
    BSIM3V32_MOD_NGATE = 120,
    BSIM3V32_MOD_GAMMA1 = 121,
    BSIM3V32_MOD_GAMMA2 = 122,
    BSIM3V32_MOD_VBX = 123,
    BSIM3V32_MOD_VBM = 125,
    BSIM3V32_MOD_XT = 126,
    BSIM3V32_MOD_K1 = 129,
    BSIM3V32_MOD_KT1 = 130,
    BSIM3V32_MOD_KT1L = 131,
    BSIM3V32_MOD_KT2 = 133,
    BSIM3V32_MOD_K2 = 132,
    BSIM3V32_MOD_K3 = 134,
    BSIM3V32_MOD_K3B = 135,
    BSIM3V32_MOD_W0 = 136,
    BSIM3V32_MOD_NLX = 137,
    BSIM3V32_MOD_DVT0 = 138,
    BSIM3V32_MOD_DVT1 = 139,
    BSIM3V32_MOD_DVT2 = 140,
    BSIM3V32_MOD_DVT0W = 141,
    BSIM3V32_MOD_DVT1W = 142,
    BSIM3V32_MOD_DVT2W = 143,
    BSIM3V32_MOD_DROUT = 144,
    BSIM3V32_MOD_DSUB = 145,
    BSIM3V32_MOD_VTH0 = 146,
    BSIM3V32_MOD_UA = 147,
    BSIM3V32_MOD_UA1 = 148,
    BSIM3V32_MOD_UB = 149,
    BSIM3V32_MOD_UB1 = 150,
    BSIM3V32_MOD_UC = 151,
    BSIM3V32_MOD_UC1 = 152,
    BSIM3V32_MOD_U0 = 153,
    BSIM3V32_MOD_UTE = 154,
    BSIM3V32_MOD_VOFF = 155,
    BSIM3V32_MOD_TNOM = 651,
    BSIM3V32_MOD_CGSO = 652,
    BSIM3V32_MOD_CGDO = 653,
    BSIM3V32_MOD_CGBO = 654,
    BSIM3V32_MOD_XPART = 655,
    BSIM3V32_MOD_ELM = 185,
    BSIM3V32_MOD_DELTA = 156,
    BSIM3V32_MOD_RSH = 656,
    BSIM3V32_MOD_RDSW = 157,
    BSIM3V32_MOD_PRWG = 179,
    BSIM3V32_MOD_PRWB = 180,
    BSIM3V32_MOD_PRT = 158,
    BSIM3V32_MOD_ETA0 = 161,
    BSIM3V32_MOD_ETAB = 162,
    BSIM3V32_MOD_PCLM = 163,
    BSIM3V32_MOD_PDIBLC1 = 164,
    BSIM3V32_MOD_PDIBLC2 = 165,
    BSIM3V32_MOD_PDIBLCB = 178,
    BSIM3V32_MOD_PSCBE1 = 166,
    BSIM3V32_MOD_PSCBE2 = 167,
    BSIM3V32_MOD_PVAG = 168,
    BSIM3V32_MOD_JS = 657,
    BSIM3V32_MOD_JSW = 696,
    BSIM3V32_MOD_PB = 658,
    BSIM3V32_MOD_NJ = 691,
    BSIM3V32_MOD_XTI = 692,
    BSIM3V32_MOD_MJ = 659,
    BSIM3V32_MOD_PBSW = 660,
    BSIM3V32_MOD_MJSW = 661,
    BSIM3V32_MOD_PBSWG = 693,
    BSIM3V32_MOD_MJSWG = 694,
    BSIM3V32_MOD_CJ = 662,
    BSIM3V32_MOD_VFBCV = 194,
    BSIM3V32_MOD_VFB = 200,
    BSIM3V32_MOD_CJSW = 663,
    BSIM3V32_MOD_CJSWG = 695,
    BSIM3V32_MOD_TPB = 205,
    BSIM3V32_MOD_TCJ = 202,
    BSIM3V32_MOD_TPBSW = 206,
    BSIM3V32_MOD_TCJSW = 203,
    BSIM3V32_MOD_TPBSWG = 207,
    BSIM3V32_MOD_TCJSWG = 204,
    BSIM3V32_MOD_ACDE = 195,
    BSIM3V32_MOD_MOIN = 196,
    BSIM3V32_MOD_NOFF = 197,
    BSIM3V32_MOD_VOFFCV = 208,
    BSIM3V32_MOD_LINT = 669,
    BSIM3V32_MOD_LL = 670,
    BSIM3V32_MOD_LLC = 697,
    BSIM3V32_MOD_LLN = 671,
    BSIM3V32_MOD_LW = 672,
    BSIM3V32_MOD_LWC = 698,
    BSIM3V32_MOD_LWN = 673,
    BSIM3V32_MOD_LWL = 674,
    BSIM3V32_MOD_LWLC = 699,
    BSIM3V32_MOD_LMIN = 675,
    BSIM3V32_MOD_LMAX = 676,
    BSIM3V32_MOD_XL = 704,
    BSIM3V32_MOD_XW = 705,
    BSIM3V32_MOD_WR = 169,
    BSIM3V32_MOD_WINT = 677,
    BSIM3V32_MOD_DWG = 170,
    BSIM3V32_MOD_DWB = 171,
    BSIM3V32_MOD_WL = 678,
    BSIM3V32_MOD_WLC = 700,
    BSIM3V32_MOD_WLN = 679,
    BSIM3V32_MOD_WW = 680,
    BSIM3V32_MOD_WWC = 701,
    BSIM3V32_MOD_WWN = 681,
    BSIM3V32_MOD_WWL = 682,
    BSIM3V32_MOD_WWLC = 702,
    BSIM3V32_MOD_WMIN = 683,
    BSIM3V32_MOD_WMAX = 684,
    BSIM3V32_MOD_B0 = 172,
    BSIM3V32_MOD_B1 = 173,
    BSIM3V32_MOD_CGSL = 186,
    BSIM3V32_MOD_CGDL = 187,
    BSIM3V32_MOD_CKAPPA = 188,
    BSIM3V32_MOD_CF = 189,
    BSIM3V32_MOD_CLC = 190,
    BSIM3V32_MOD_CLE = 191,
    BSIM3V32_MOD_DWC = 685,
    BSIM3V32_MOD_DLC = 686,
    BSIM3V32_MOD_HDIF = 706,
    BSIM3V32_MOD_LDIF = 707,
    BSIM3V32_MOD_LD = 708,
    BSIM3V32_MOD_RD = 709,
    BSIM3V32_MOD_RS = 710,
    BSIM3V32_MOD_RDC = 711,
    BSIM3V32_MOD_RSC = 712,
    BSIM3V32_MOD_ALPHA0 = 174,
    BSIM3V32_MOD_ALPHA1 = 199,
    BSIM3V32_MOD_BETA0 = 175,
    BSIM3V32_MOD_IJTH = 198,
    BSIM3V32_MOD_NOIA = 666,
    BSIM3V32_MOD_NOIB = 667,
    BSIM3V32_MOD_NOIC = 668,
    BSIM3V32_MOD_EM = 687,
    BSIM3V32_MOD_EF = 688,
    BSIM3V32_MOD_AF = 689,
    BSIM3V32_MOD_KF = 690,
    BSIM3V32_MOD_NMOS = 664,
    BSIM3V32_MOD_PMOS = 665,
};

// Model given bits: 0 the channel type, then the base rows in table order,
// then the binned values group by group.
enum : int {
    BSIM3V32_TYPE_GIVEN = 0,
    BSIM3V32_CAPMOD_GIVEN = 1,
    BSIM3V32_MOBMOD_GIVEN = 2,
    BSIM3V32_NOIMOD_GIVEN = 3,
    BSIM3V32_ACM_GIVEN = 4,
    BSIM3V32_PARAMCHK_GIVEN = 5,
    BSIM3V32_BINUNIT_GIVEN = 6,
    BSIM3V32_VERSION_GIVEN = 7,
    BSIM3V32_TOX_GIVEN = 8,
    BSIM3V32_TOXM_GIVEN = 9,
    BSIM3V32_CDSC_GIVEN = 10,
    BSIM3V32_CDSCB_GIVEN = 11,
    BSIM3V32_CDSCD_GIVEN = 12,
    BSIM3V32_CIT_GIVEN = 13,
    BSIM3V32_NFACTOR_GIVEN = 14,
    BSIM3V32_XJ_GIVEN = 15,
    BSIM3V32_VSAT_GIVEN = 16,
    BSIM3V32_AT_GIVEN = 17,
    BSIM3V32_A0_GIVEN = 18,
    BSIM3V32_AGS_GIVEN = 19,
    BSIM3V32_A1_GIVEN = 20,
    BSIM3V32_A2_GIVEN = 21,
    BSIM3V32_KETA_GIVEN = 22,
    BSIM3V32_NSUB_GIVEN = 23,
    BSIM3V32_NCH_GIVEN = 24,
    BSIM3V32_NGATE_GIVEN = 25,
    BSIM3V32_GAMMA1_GIVEN = 26,
    BSIM3V32_GAMMA2_GIVEN = 27,
    BSIM3V32_VBX_GIVEN = 28,
    BSIM3V32_VBM_GIVEN = 29,
    BSIM3V32_XT_GIVEN = 30,
    BSIM3V32_K1_GIVEN = 31,
    BSIM3V32_KT1_GIVEN = 32,
    BSIM3V32_KT1L_GIVEN = 33,
    BSIM3V32_KT2_GIVEN = 34,
    BSIM3V32_K2_GIVEN = 35,
    BSIM3V32_K3_GIVEN = 36,
    BSIM3V32_K3B_GIVEN = 37,
    BSIM3V32_W0_GIVEN = 38,
    BSIM3V32_NLX_GIVEN = 39,
    BSIM3V32_DVT0_GIVEN = 40,
    BSIM3V32_DVT1_GIVEN = 41,
    BSIM3V32_DVT2_GIVEN = 42,
    BSIM3V32_DVT0W_GIVEN = 43,
    BSIM3V32_DVT1W_GIVEN = 44,
    BSIM3V32_DVT2W_GIVEN = 45,
    BSIM3V32_DROUT_GIVEN = 46,
    BSIM3V32_DSUB_GIVEN = 47,
    BSIM3V32_VTH0_GIVEN = 48,
    BSIM3V32_UA_GIVEN = 49,
    BSIM3V32_UA1_GIVEN = 50,
    BSIM3V32_UB_GIVEN = 51,
    BSIM3V32_UB1_GIVEN = 52,
    BSIM3V32_UC_GIVEN = 53,
    BSIM3V32_UC1_GIVEN = 54,
    BSIM3V32_U0_GIVEN = 55,
    BSIM3V32_UTE_GIVEN = 56,
    BSIM3V32_VOFF_GIVEN = 57,
    BSIM3V32_TNOM_GIVEN = 58,
    BSIM3V32_CGSO_GIVEN = 59,
    BSIM3V32_CGDO_GIVEN = 60,
    BSIM3V32_CGBO_GIVEN = 61,
    BSIM3V32_XPART_GIVEN = 62,
    BSIM3V32_ELM_GIVEN = 63,
    BSIM3V32_DELTA_GIVEN = 64,
    BSIM3V32_RSH_GIVEN = 65,
    BSIM3V32_RDSW_GIVEN = 66,
    BSIM3V32_PRWG_GIVEN = 67,
    BSIM3V32_PRWB_GIVEN = 68,
    BSIM3V32_PRT_GIVEN = 69,
    BSIM3V32_ETA0_GIVEN = 70,
    BSIM3V32_ETAB_GIVEN = 71,
    BSIM3V32_PCLM_GIVEN = 72,
    BSIM3V32_PDIBLC1_GIVEN = 73,
    BSIM3V32_PDIBLC2_GIVEN = 74,
    BSIM3V32_PDIBLCB_GIVEN = 75,
    BSIM3V32_PSCBE1_GIVEN = 76,
    BSIM3V32_PSCBE2_GIVEN = 77,
    BSIM3V32_PVAG_GIVEN = 78,
    BSIM3V32_JS_GIVEN = 79,
    BSIM3V32_JSW_GIVEN = 80,
    BSIM3V32_PB_GIVEN = 81,
    BSIM3V32_NJ_GIVEN = 82,
    BSIM3V32_XTI_GIVEN = 83,
    BSIM3V32_MJ_GIVEN = 84,
    BSIM3V32_PBSW_GIVEN = 85,
    BSIM3V32_MJSW_GIVEN = 86,
    BSIM3V32_PBSWG_GIVEN = 87,
    BSIM3V32_MJSWG_GIVEN = 88,
    BSIM3V32_CJ_GIVEN = 89,
    BSIM3V32_VFBCV_GIVEN = 90,
    BSIM3V32_VFB_GIVEN = 91,
    BSIM3V32_CJSW_GIVEN = 92,
    BSIM3V32_CJSWG_GIVEN = 93,
    BSIM3V32_TPB_GIVEN = 94,
    BSIM3V32_TCJ_GIVEN = 95,
    BSIM3V32_TPBSW_GIVEN = 96,
    BSIM3V32_TCJSW_GIVEN = 97,
    BSIM3V32_TPBSWG_GIVEN = 98,
    BSIM3V32_TCJSWG_GIVEN = 99,
    BSIM3V32_ACDE_GIVEN = 100,
    BSIM3V32_MOIN_GIVEN = 101,
    BSIM3V32_NOFF_GIVEN = 102,
    BSIM3V32_VOFFCV_GIVEN = 103,
    BSIM3V32_LINT_GIVEN = 104,
    BSIM3V32_LL_GIVEN = 105,
    BSIM3V32_LLC_GIVEN = 106,
    BSIM3V32_LLN_GIVEN = 107,
    BSIM3V32_LW_GIVEN = 108,
    BSIM3V32_LWC_GIVEN = 109,
    BSIM3V32_LWN_GIVEN = 110,
    BSIM3V32_LWL_GIVEN = 111,
    BSIM3V32_LWLC_GIVEN = 112,
    BSIM3V32_LMIN_GIVEN = 113,
    BSIM3V32_LMAX_GIVEN = 114,
    BSIM3V32_XL_GIVEN = 115,
    BSIM3V32_XW_GIVEN = 116,
    BSIM3V32_WR_GIVEN = 117,
    BSIM3V32_WINT_GIVEN = 118,
    BSIM3V32_DWG_GIVEN = 119,
    BSIM3V32_DWB_GIVEN = 120,
    BSIM3V32_WL_GIVEN = 121,
    BSIM3V32_WLC_GIVEN = 122,
    BSIM3V32_WLN_GIVEN = 123,
    BSIM3V32_WW_GIVEN = 124,
    BSIM3V32_WWC_GIVEN = 125,
    BSIM3V32_WWN_GIVEN = 126,
    BSIM3V32_WWL_GIVEN = 127,
    BSIM3V32_WWLC_GIVEN = 128,
    BSIM3V32_WMIN_GIVEN = 129,
    BSIM3V32_WMAX_GIVEN = 130,
    BSIM3V32_B0_GIVEN = 131,
    BSIM3V32_B1_GIVEN = 132,
    BSIM3V32_CGSL_GIVEN = 133,
    BSIM3V32_CGDL_GIVEN = 134,
    BSIM3V32_CKAPPA_GIVEN = 135,
    BSIM3V32_CF_GIVEN = 136,
    BSIM3V32_CLC_GIVEN = 137,
    BSIM3V32_CLE_GIVEN = 138,
    BSIM3V32_DWC_GIVEN = 139,
    BSIM3V32_DLC_GIVEN = 140,
    BSIM3V32_HDIF_GIVEN = 141,
    BSIM3V32_LDIF_GIVEN = 142,
    BSIM3V32_LD_GIVEN = 143,
    BSIM3V32_RD_GIVEN = 144,
    BSIM3V32_RS_GIVEN = 145,
    BSIM3V32_RDC_GIVEN = 146,
    BSIM3V32_RSC_GIVEN = 147,
    BSIM3V32_ALPHA0_GIVEN = 148,
    BSIM3V32_ALPHA1_GIVEN = 149,
    BSIM3V32_BETA0_GIVEN = 150,
    BSIM3V32_IJTH_GIVEN = 151,
    BSIM3V32_NOIA_GIVEN = 152,
    BSIM3V32_NOIB_GIVEN = 153,
    BSIM3V32_NOIC_GIVEN = 154,
    BSIM3V32_EM_GIVEN = 155,
    BSIM3V32_EF_GIVEN = 156,
    BSIM3V32_AF_GIVEN = 157,
    BSIM3V32_KF_GIVEN = 158,
    BSIM3V32_BINNED_GIVEN_FIRST = 159,
};

// Instance given bits, in the order of the settable parameters.
enum : int {
    BSIM3V32_INST_L_GIVEN = 0,
    BSIM3V32_INST_W_GIVEN = 1,
    BSIM3V32_INST_M_GIVEN = 2,
    BSIM3V32_INST_AD_GIVEN = 3,
    BSIM3V32_INST_AS_GIVEN = 4,
    BSIM3V32_INST_NRD_GIVEN = 5,
    BSIM3V32_INST_NRS_GIVEN = 6,
    BSIM3V32_INST_PD_GIVEN = 7,
    BSIM3V32_INST_PS_GIVEN = 8,
    BSIM3V32_INST_DELVTO_GIVEN = 9,
    BSIM3V32_INST_MULU0_GIVEN = 10,
    BSIM3V32_INST_ICVBS_GIVEN = 11,
    BSIM3V32_INST_ICVDS_GIVEN = 12,
    BSIM3V32_INST_ICVGS_GIVEN = 13,
    BSIM3V32_INST_NQSMOD_GIVEN = 14,
};

// Instance parameter ids: 1 to 17 the parameters, 758 to 787 the asked
// quantities.
enum : int {
    BSIM3V32_W = 1,
    BSIM3V32_L = 2,
    BSIM3V32_AS = 3,
    BSIM3V32_AD = 4,
    BSIM3V32_PS = 5,
    BSIM3V32_PD = 6,
    BSIM3V32_NRS = 7,
    BSIM3V32_NRD = 8,
    BSIM3V32_OFF = 9,
    BSIM3V32_IC = 13,
    BSIM3V32_NQSMOD = 14,
    BSIM3V32_M = 15,
    BSIM3V32_DELVTO = 16,
    BSIM3V32_MULU0 = 17,
    BSIM3V32_VBS = 758,
    BSIM3V32_VGS = 759,
    BSIM3V32_VDS = 760,
    BSIM3V32_CD = 761,
    BSIM3V32_GM = 764,
    BSIM3V32_GDS = 765,
    BSIM3V32_GMBS = 766,
    BSIM3V32_VTH = 786,
    BSIM3V32_VDSAT = 787,
};

static_assert(BSIM3V32_BINNED_GIVEN_FIRST + 3 * BSIM3V32_BINNED_COUNT <= 13 * 32);

// The ids of the binned values: group base + index in the binned list.
constexpr int BSIM3V32_LENGTH_ID_FIRST = 251;
constexpr int BSIM3V32_WIDTH_ID_FIRST = 381;
constexpr int BSIM3V32_CROSS_ID_FIRST = 511;
// Indices in the binned list of the values the setter converts.
constexpr int BSIM3V32_BIN_NCH = 14;
constexpr int BSIM3V32_BIN_NGATE = 15;

enum : int { BSIM3V32_INSTANCE_PARAM_COUNT = 23, BSIM3V32_MODEL_PARAM_COUNT = 413 };

extern DeviceDescriptor BSIM3v32descriptor;
extern const DevParamTable<BSIM3v32instance> BSIM3v32instanceTable;
extern const DevParamTable<BSIM3v32model> BSIM3v32modelTable;
extern const DevTableView BSIM3v32instanceView;
extern const DevTableView BSIM3v32modelView;
extern const std::array<ParamDescriptor, BSIM3V32_INSTANCE_PARAM_COUNT> BSIM3v32instanceParams;
extern const std::array<ParamDescriptor, BSIM3V32_MODEL_PARAM_COUNT> BSIM3v32modelParams;
extern const int BSIM3v32instanceParamCount;
extern const int BSIM3v32modelParamCount;

ErrorCode BSIM3v32setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode BSIM3v32setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode BSIM3v32ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode BSIM3v32modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode BSIM3v32prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode BSIM3v32initialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3v32temp(ModelHeader* head, CircuitRecord* circuit);
// 1 when a finding is fatal, else 0 (also when the log cannot be opened).
int BSIM3v32parameterCheck(BSIM3v32model* model, BSIM3v32instance* here);
ErrorCode BSIM3v32noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
// The strong-inversion flicker densities (bsim3v32_noise.cpp): version
// 3.2.4's, and that of the older versions, at the given vgs.
double BSIM3v32flickerDensity(
    const BSIM3v32model* model, const BSIM3v32instance* here, double vds, double frequency, double temperature);
double BSIM3v32flickerDensityOld(const BSIM3v32model* model, const BSIM3v32instance* here, double vgs, double vds,
    double frequency, double temperature);
ErrorCode BSIM3v32loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3v32loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
// The small-signal stamps of one instance shared by the AC and pole-zero
// loads (bsim3v32_acload.cpp): the conductances, and every capacitive term
// (the charge node's too) times x = (re, im): (0, omega) or s.
void BSIM3v32smallSignalStamps(
    const BSIM3v32model* model, const BSIM3v32instance* h, const CircuitRecord* circuit, double re, double im);
