// BSIM3 version 3.0: the short-channel MOSFET compact model as it stood at
// that version, and what it shares with version 3.1 (BSIM3v1).
//
// Phases:
//   BSIM3v0setParam, BSIM3v0ask   the instance rows, shared with BSIM3v1:
//                  "scale" on the sizes, the initial-condition vector and
//                  its single components (ids 10, 11, 12);
//   BSIM3v0setModelParam, BSIM3v0modelAsk  the model rows (bsim3v0_param.cpp)
//                  and their computed forms: tnom in kelvin, the doping and
//                  mobility units, the channel type;
//   BSIM3v0prepare defaults, oxide and overlap capacitances, 18 state
//                  slots, the internal drain, source and charge nodes and 31
//                  matrix elements; BSIM3unprepare removes the nodes again;
//   BSIM3v0temp    the model's temperature values and one size record per
//                  distinct (w, l) of a model;
//   BSIM3v0load    the version 3.0 currents, charges and stamps of every
//                  instance, serially (bsim3v0_eval.h);
//   BSIM3v0loadAc, BSIM3v0loadPz, BSIM3v0noiseEval  at the operating point
//                  the load stored.
// Version 3.0 checks no parameters and writes no log.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>
#include <type_traits>

// The binned values, one per distinct keyword of the binned list (vth0 and
// its synonym vtho share one), in the list's order.
enum : int { BSIM3V0_BINNED_COUNT = 76, BSIM3V0_BINNED_KEYWORDS = 77 };

struct BSIM3v0instance;

// The values of one drawn size (w, l) of a model: the binned parameters
// (ua, ub, uc at temperature; nch, gamma1, gamma2, vbx, vbm, k1, k2, vth0
// possibly derived), the effective sizes and the derived values.
struct BSIM3v0sizeParams {
    double width, length; // the drawn size of the instances that share the record
    double cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, nch, ngate, gamma1;
    double gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, nlx, dvt0, dvt1, dvt2, dvt0w, dvt1w;
    double dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1, uc, uc1, u0, ute, voff, delta, rdsw, prwg, prwb, prt;
    double eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb, pscbe1, pscbe2, pvag, wr, dwg, dwb, b0, b1, alpha0;
    double beta0, elm, cgsl, cgdl, ckappa, cf, clc, cle;
    double dw, dl, dwc, dlc, leff, weff, leffCV, weffCV;
    double abulkCVfactor, cgso, cgdo, cgbo;
    double u0temp, vsattemp, rds0;
    double phi, sqrtPhi, phis3, Xdep0, sqrtXdep0, litl, vbi, cdep0, vbsc, vfb, theta0vb0, thetaRout;
    BSIM3v0sizeParams* next;
};

// The kind's own physical constants (not the kit's).
constexpr double BSIM3V0_KB_Q = 8.617087e-5; // V/K
constexpr double BSIM3V0_EPSOX = 3.453133e-11; // F/m
constexpr double BSIM3V0_EPS_RATIO = 3.000000289592089; // EPSSI / EPSOX
constexpr double BSIM3V0_VT0 = 0.02586418638455146; // thermal voltage at 300.15 K

struct BSIM3v0model {
    ModelHeader header;
    int type; // 1 n-channel, -1 p-channel
    int mobMod, capMod, nqsMod, noiMod, binUnit;
    double tox;
    // One field per base parameter, named by its keyword (vtho is vth0).
    double cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, nch, ngate, gamma1;
    double gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, nlx, dvt0, dvt1, dvt2, dvt0w, dvt1w;
    double dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1, uc, uc1, u0, ute, voff, delta, rdsw, prwg, prwb, prt;
    double eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb, pscbe1, pscbe2, pvag, wr, dwg, dwb, b0, b1, alpha0;
    double beta0, elm, cgsl, cgdl, ckappa, cf, clc, cle, dwc, dlc;
    // The binning coefficients by group, in the binned list's order.
    double lengthCoef[BSIM3V0_BINNED_COUNT];
    double widthCoef[BSIM3V0_BINNED_COUNT];
    double crossCoef[BSIM3V0_BINNED_COUNT];
    double tnom, cgso, cgdo, cgbo, xpart, rsh, js, pb, mj, mjsw, pbsw, cj, cjsw, lint, ll, lln, lw, lwn, lwl;
    double lmin, lmax, wint, wl, wln, ww, wwn, wwl, wmin, wmax;
    // Derived by setup and the temperature pass.
    double vtm, cox, vcrit, factor1;
    double noia, noib, noic, em, ef, af, kf;
    BSIM3v0sizeParams* sizeParamList; // the size records of the temperature pass
    unsigned given[11]; // the BSIM3V0_..._GIVEN bits
};

// The matrix elements of an instance, in the order prepare obtains them
// (row, column; D' and S' the internal nodes, Q the charge node).
enum : int {
    BSIM3V0_DD, BSIM3V0_GG, BSIM3V0_SS, BSIM3V0_BB, BSIM3V0_DPDP, BSIM3V0_SPSP, BSIM3V0_DDP, BSIM3V0_GB,
    BSIM3V0_GDP, BSIM3V0_GSP, BSIM3V0_SSP, BSIM3V0_BDP, BSIM3V0_BSP, BSIM3V0_DPSP, BSIM3V0_DPD, BSIM3V0_BG,
    BSIM3V0_DPG, BSIM3V0_SPG, BSIM3V0_SPS, BSIM3V0_DPB, BSIM3V0_SPB, BSIM3V0_SPDP, BSIM3V0_QQ, BSIM3V0_QDP,
    BSIM3V0_QSP, BSIM3V0_QG, BSIM3V0_QB, BSIM3V0_DPQ, BSIM3V0_SPQ, BSIM3V0_GQ, BSIM3V0_BQ, BSIM3V0_ELEMENT_COUNT,
};

// The BSIM3v0 instance. A BSIM3v1 instance starts with one of these (its
// own fields follow), so one setter, one query, the convergence test and
// the initial conditions serve the two kinds.
struct BSIM3v0instance {
    MosInstanceHead head; // terminals D, G, S, B; the internal D' and S'
    int chargeNode; // the non-quasi-static charge; 0 when nqsMod is 0
    double ueff, thetavth, von, vdsat; // of the last evaluation (von asked as "vth")
    double cgdo, cgso; // overlap capacitances
    double l, w, m;
    double ad, as, nrd, nrs, pd, ps;
    double sourceConductance, drainConductance;
    double icVBS, icVDS, icVGS;
    int off;
    int mode; // +1 normal, -1 drain and source exchanged
    int nqsMod;
    // The operating point of the last evaluation.
    double qinv, cd, cbs, cbd, csub, gm, gds, gmbs, gbd, gbs, gbbs, gbgs, gbds;
    double cggb, cgdb, cgsb, cbgb, cbdb, cbsb, cdgb, cddb, cdsb, capbd, capbs, cqgb, cqdb, cqsb, cqbb;
    double gtau, gtg, gtd, gts, gtb, tconst;
    BSIM3v0sizeParams* sizeParams; // the instance's size record (the temperature pass)
    unsigned given[1]; // the BSIM3V0_INST_..._GIVEN bits
    SparseElement* elements[BSIM3V0_ELEMENT_COUNT];
    // The noise sources' state over one sweep, in the order drain
    // resistance, source resistance, channel, flicker, total.
    double noiseLastLogDensity[5];
    double noiseOutputIntegral[5];
    double noiseInputIntegral[5];
};

static_assert(std::is_trivial_v<BSIM3v0model> && std::is_trivial_v<BSIM3v0instance>);
static_assert(std::is_trivial_v<BSIM3v0sizeParams>);
// BSIM3unprepare walks the shared head.
static_assert(offsetof(BSIM3v0instance, head) == 0);

// State slots from stateBase; qb, qg and qd (4, 6, 8) are the charges the
// shared BSIM3 truncation reads; 16 and 17 are kept and never written.
enum : int {
    BSIM3V0_STATE_VBD = 0,
    BSIM3V0_STATE_VBS = 1,
    BSIM3V0_STATE_VGS = 2,
    BSIM3V0_STATE_VDS = 3,
    BSIM3V0_STATE_QB = 4,
    BSIM3V0_STATE_CQB = 5,
    BSIM3V0_STATE_QG = 6,
    BSIM3V0_STATE_CQG = 7,
    BSIM3V0_STATE_QD = 8,
    BSIM3V0_STATE_CQD = 9,
    BSIM3V0_STATE_QBS = 10,
    BSIM3V0_STATE_QBD = 11,
    BSIM3V0_STATE_QCHEQ = 12,
    BSIM3V0_STATE_CQCHEQ = 13,
    BSIM3V0_STATE_QCDUMP = 14,
    BSIM3V0_STATE_CQCDUMP = 15,
    BSIM3V0_STATE_COUNT = 18,
};

// Instance given bits (shared with BSIM3v1).
enum : int {
    BSIM3V0_INST_L_GIVEN = 0,
    BSIM3V0_INST_W_GIVEN = 1,
    BSIM3V0_INST_M_GIVEN = 2,
    BSIM3V0_INST_AD_GIVEN = 3,
    BSIM3V0_INST_AS_GIVEN = 4,
    BSIM3V0_INST_NRD_GIVEN = 5,
    BSIM3V0_INST_NRS_GIVEN = 6,
    BSIM3V0_INST_PD_GIVEN = 7,
    BSIM3V0_INST_PS_GIVEN = 8,
    BSIM3V0_INST_ICVBS_GIVEN = 9,
    BSIM3V0_INST_ICVDS_GIVEN = 10,
    BSIM3V0_INST_ICVGS_GIVEN = 11,
    BSIM3V0_INST_NQSMOD_GIVEN = 12,
};

// Instance parameter ids (shared with BSIM3v1); 10, 11 and 12 set the
// single initial voltages and have no row.
enum : int {
    BSIM3V0_W = 1,
    BSIM3V0_L = 2,
    BSIM3V0_AS = 3,
    BSIM3V0_AD = 4,
    BSIM3V0_PS = 5,
    BSIM3V0_PD = 6,
    BSIM3V0_NRS = 7,
    BSIM3V0_NRD = 8,
    BSIM3V0_OFF = 9,
    BSIM3V0_IC_VBS = 10,
    BSIM3V0_IC_VDS = 11,
    BSIM3V0_IC_VGS = 12,
    BSIM3V0_IC = 13,
    BSIM3V0_NQSMOD = 14,
    BSIM3V0_M = 15,
    BSIM3V0_VBS = 608,
    BSIM3V0_VGS = 609,
    BSIM3V0_VDS = 610,
    BSIM3V0_CD = 611,
    BSIM3V0_CBS = 612,
    BSIM3V0_CBD = 613,
    BSIM3V0_GM = 614,
    BSIM3V0_GDS = 615,
    BSIM3V0_GMBS = 616,
    BSIM3V0_GBD = 617,
    BSIM3V0_GBS = 618,
    BSIM3V0_VTH = 636,
    BSIM3V0_VDSAT = 637,
};

// Model parameter ids: the base rows and the noise rows in table order
// (vtho is vth0's), then the channel-type flags.
enum : int {
    BSIM3V0_MOD_CAPMOD = 101,
    BSIM3V0_MOD_NQSMOD = 102,
    BSIM3V0_MOD_MOBMOD = 103,
    BSIM3V0_MOD_NOIMOD = 104,
    BSIM3V0_MOD_BINUNIT = 105,
    BSIM3V0_MOD_TOX = 106,
    BSIM3V0_MOD_CDSC = 107,
    BSIM3V0_MOD_CDSCB = 108,
    BSIM3V0_MOD_CDSCD = 109,
    BSIM3V0_MOD_CIT = 110,
    BSIM3V0_MOD_NFACTOR = 111,
    BSIM3V0_MOD_XJ = 112,
    BSIM3V0_MOD_VSAT = 113,
    BSIM3V0_MOD_AT = 114,
    BSIM3V0_MOD_A0 = 115,
    BSIM3V0_MOD_AGS = 116,
    BSIM3V0_MOD_A1 = 117,
    BSIM3V0_MOD_A2 = 118,
    BSIM3V0_MOD_KETA = 119,
    BSIM3V0_MOD_NSUB = 120,
    BSIM3V0_MOD_NCH = 121,
    BSIM3V0_MOD_NGATE = 122,
    BSIM3V0_MOD_GAMMA1 = 123,
    BSIM3V0_MOD_GAMMA2 = 124,
    BSIM3V0_MOD_VBX = 125,
    BSIM3V0_MOD_VBM = 126,
    BSIM3V0_MOD_XT = 127,
    BSIM3V0_MOD_K1 = 128,
    BSIM3V0_MOD_KT1 = 129,
    BSIM3V0_MOD_KT1L = 130,
    BSIM3V0_MOD_KT2 = 131,
    BSIM3V0_MOD_K2 = 132,
    BSIM3V0_MOD_K3 = 133,
    BSIM3V0_MOD_K3B = 134,
    BSIM3V0_MOD_W0 = 135,
    BSIM3V0_MOD_NLX = 136,
    BSIM3V0_MOD_DVT0 = 137,
    BSIM3V0_MOD_DVT1 = 138,
    BSIM3V0_MOD_DVT2 = 139,
    BSIM3V0_MOD_DVT0W = 140,
    BSIM3V0_MOD_DVT1W = 141,
    BSIM3V0_MOD_DVT2W = 142,
    BSIM3V0_MOD_DROUT = 143,
    BSIM3V0_MOD_DSUB = 144,
    BSIM3V0_MOD_VTH0 = 145,
    BSIM3V0_MOD_UA = 146,
    BSIM3V0_MOD_UA1 = 147,
    BSIM3V0_MOD_UB = 148,
    BSIM3V0_MOD_UB1 = 149,
    BSIM3V0_MOD_UC = 150,
    BSIM3V0_MOD_UC1 = 151,
    BSIM3V0_MOD_U0 = 152,
    BSIM3V0_MOD_UTE = 153,
    BSIM3V0_MOD_VOFF = 154,
    BSIM3V0_MOD_TNOM = 155,
    BSIM3V0_MOD_CGSO = 156,
    BSIM3V0_MOD_CGDO = 157,
    BSIM3V0_MOD_CGBO = 158,
    BSIM3V0_MOD_XPART = 159,
    BSIM3V0_MOD_ELM = 160,
    BSIM3V0_MOD_DELTA = 161,
    BSIM3V0_MOD_RSH = 162,
    BSIM3V0_MOD_RDSW = 163,
    BSIM3V0_MOD_PRWG = 164,
    BSIM3V0_MOD_PRWB = 165,
    BSIM3V0_MOD_PRT = 166,
    BSIM3V0_MOD_ETA0 = 167,
    BSIM3V0_MOD_ETAB = 168,
    BSIM3V0_MOD_PCLM = 169,
    BSIM3V0_MOD_PDIBLC1 = 170,
    BSIM3V0_MOD_PDIBLC2 = 171,
    BSIM3V0_MOD_PDIBLCB = 172,
    BSIM3V0_MOD_PSCBE1 = 173,
    BSIM3V0_MOD_PSCBE2 = 174,
    BSIM3V0_MOD_PVAG = 175,
    BSIM3V0_MOD_JS = 176,
    BSIM3V0_MOD_PB = 177,
    BSIM3V0_MOD_MJ = 178,
    BSIM3V0_MOD_PBSW = 179,
    BSIM3V0_MOD_MJSW = 180,
    BSIM3V0_MOD_CJ = 181,
    BSIM3V0_MOD_CJSW = 182,
    BSIM3V0_MOD_LINT = 183,
    BSIM3V0_MOD_LL = 184,
    BSIM3V0_MOD_LLN = 185,
    BSIM3V0_MOD_LW = 186,
    BSIM3V0_MOD_LWN = 187,
    BSIM3V0_MOD_LWL = 188,
    BSIM3V0_MOD_LMIN = 189,
    BSIM3V0_MOD_LMAX = 190,
    BSIM3V0_MOD_WR = 191,
    BSIM3V0_MOD_WINT = 192,
    BSIM3V0_MOD_DWG = 193,
    BSIM3V0_MOD_DWB = 194,
    BSIM3V0_MOD_WL = 195,
    BSIM3V0_MOD_WLN = 196,
    BSIM3V0_MOD_WW = 197,
    BSIM3V0_MOD_WWN = 198,
    BSIM3V0_MOD_WWL = 199,
    BSIM3V0_MOD_WMIN = 200,
    BSIM3V0_MOD_WMAX = 201,
    BSIM3V0_MOD_B0 = 202,
    BSIM3V0_MOD_B1 = 203,
    BSIM3V0_MOD_CGSL = 204,
    BSIM3V0_MOD_CGDL = 205,
    BSIM3V0_MOD_CKAPPA = 206,
    BSIM3V0_MOD_CF = 207,
    BSIM3V0_MOD_CLC = 208,
    BSIM3V0_MOD_CLE = 209,
    BSIM3V0_MOD_DWC = 210,
    BSIM3V0_MOD_DLC = 211,
    BSIM3V0_MOD_ALPHA0 = 212,
    BSIM3V0_MOD_BETA0 = 213,
    BSIM3V0_MOD_NOIA = 214,
    BSIM3V0_MOD_NOIB = 215,
    BSIM3V0_MOD_NOIC = 216,
    BSIM3V0_MOD_EM = 217,
    BSIM3V0_MOD_EF = 218,
    BSIM3V0_MOD_AF = 219,
    BSIM3V0_MOD_KF = 220,
    BSIM3V0_MOD_NMOS = 221,
    BSIM3V0_MOD_PMOS = 222,
};

// Model given bits: 0 the channel type, then the rows with a field in
// table order, then the binned values group by group.
enum : int {
    BSIM3V0_TYPE_GIVEN = 0,
    BSIM3V0_CAPMOD_GIVEN = 1,
    BSIM3V0_NQSMOD_GIVEN = 2,
    BSIM3V0_MOBMOD_GIVEN = 3,
    BSIM3V0_NOIMOD_GIVEN = 4,
    BSIM3V0_BINUNIT_GIVEN = 5,
    BSIM3V0_TOX_GIVEN = 6,
    BSIM3V0_CDSC_GIVEN = 7,
    BSIM3V0_CDSCB_GIVEN = 8,
    BSIM3V0_CDSCD_GIVEN = 9,
    BSIM3V0_CIT_GIVEN = 10,
    BSIM3V0_NFACTOR_GIVEN = 11,
    BSIM3V0_XJ_GIVEN = 12,
    BSIM3V0_VSAT_GIVEN = 13,
    BSIM3V0_AT_GIVEN = 14,
    BSIM3V0_A0_GIVEN = 15,
    BSIM3V0_AGS_GIVEN = 16,
    BSIM3V0_A1_GIVEN = 17,
    BSIM3V0_A2_GIVEN = 18,
    BSIM3V0_KETA_GIVEN = 19,
    BSIM3V0_NSUB_GIVEN = 20,
    BSIM3V0_NCH_GIVEN = 21,
    BSIM3V0_NGATE_GIVEN = 22,
    BSIM3V0_GAMMA1_GIVEN = 23,
    BSIM3V0_GAMMA2_GIVEN = 24,
    BSIM3V0_VBX_GIVEN = 25,
    BSIM3V0_VBM_GIVEN = 26,
    BSIM3V0_XT_GIVEN = 27,
    BSIM3V0_K1_GIVEN = 28,
    BSIM3V0_KT1_GIVEN = 29,
    BSIM3V0_KT1L_GIVEN = 30,
    BSIM3V0_KT2_GIVEN = 31,
    BSIM3V0_K2_GIVEN = 32,
    BSIM3V0_K3_GIVEN = 33,
    BSIM3V0_K3B_GIVEN = 34,
    BSIM3V0_W0_GIVEN = 35,
    BSIM3V0_NLX_GIVEN = 36,
    BSIM3V0_DVT0_GIVEN = 37,
    BSIM3V0_DVT1_GIVEN = 38,
    BSIM3V0_DVT2_GIVEN = 39,
    BSIM3V0_DVT0W_GIVEN = 40,
    BSIM3V0_DVT1W_GIVEN = 41,
    BSIM3V0_DVT2W_GIVEN = 42,
    BSIM3V0_DROUT_GIVEN = 43,
    BSIM3V0_DSUB_GIVEN = 44,
    BSIM3V0_VTH0_GIVEN = 45,
    BSIM3V0_UA_GIVEN = 46,
    BSIM3V0_UA1_GIVEN = 47,
    BSIM3V0_UB_GIVEN = 48,
    BSIM3V0_UB1_GIVEN = 49,
    BSIM3V0_UC_GIVEN = 50,
    BSIM3V0_UC1_GIVEN = 51,
    BSIM3V0_U0_GIVEN = 52,
    BSIM3V0_UTE_GIVEN = 53,
    BSIM3V0_VOFF_GIVEN = 54,
    BSIM3V0_TNOM_GIVEN = 55,
    BSIM3V0_CGSO_GIVEN = 56,
    BSIM3V0_CGDO_GIVEN = 57,
    BSIM3V0_CGBO_GIVEN = 58,
    BSIM3V0_XPART_GIVEN = 59,
    BSIM3V0_ELM_GIVEN = 60,
    BSIM3V0_DELTA_GIVEN = 61,
    BSIM3V0_RSH_GIVEN = 62,
    BSIM3V0_RDSW_GIVEN = 63,
    BSIM3V0_PRWG_GIVEN = 64,
    BSIM3V0_PRWB_GIVEN = 65,
    BSIM3V0_PRT_GIVEN = 66,
    BSIM3V0_ETA0_GIVEN = 67,
    BSIM3V0_ETAB_GIVEN = 68,
    BSIM3V0_PCLM_GIVEN = 69,
    BSIM3V0_PDIBLC1_GIVEN = 70,
    BSIM3V0_PDIBLC2_GIVEN = 71,
    BSIM3V0_PDIBLCB_GIVEN = 72,
    BSIM3V0_PSCBE1_GIVEN = 73,
    BSIM3V0_PSCBE2_GIVEN = 74,
    BSIM3V0_PVAG_GIVEN = 75,
    BSIM3V0_JS_GIVEN = 76,
    BSIM3V0_PB_GIVEN = 77,
    BSIM3V0_MJ_GIVEN = 78,
    BSIM3V0_PBSW_GIVEN = 79,
    BSIM3V0_MJSW_GIVEN = 80,
    BSIM3V0_CJ_GIVEN = 81,
    BSIM3V0_CJSW_GIVEN = 82,
    BSIM3V0_LINT_GIVEN = 83,
    BSIM3V0_LL_GIVEN = 84,
    BSIM3V0_LLN_GIVEN = 85,
    BSIM3V0_LW_GIVEN = 86,
    BSIM3V0_LWN_GIVEN = 87,
    BSIM3V0_LWL_GIVEN = 88,
    BSIM3V0_LMIN_GIVEN = 89,
    BSIM3V0_LMAX_GIVEN = 90,
    BSIM3V0_WR_GIVEN = 91,
    BSIM3V0_WINT_GIVEN = 92,
    BSIM3V0_DWG_GIVEN = 93,
    BSIM3V0_DWB_GIVEN = 94,
    BSIM3V0_WL_GIVEN = 95,
    BSIM3V0_WLN_GIVEN = 96,
    BSIM3V0_WW_GIVEN = 97,
    BSIM3V0_WWN_GIVEN = 98,
    BSIM3V0_WWL_GIVEN = 99,
    BSIM3V0_WMIN_GIVEN = 100,
    BSIM3V0_WMAX_GIVEN = 101,
    BSIM3V0_B0_GIVEN = 102,
    BSIM3V0_B1_GIVEN = 103,
    BSIM3V0_CGSL_GIVEN = 104,
    BSIM3V0_CGDL_GIVEN = 105,
    BSIM3V0_CKAPPA_GIVEN = 106,
    BSIM3V0_CF_GIVEN = 107,
    BSIM3V0_CLC_GIVEN = 108,
    BSIM3V0_CLE_GIVEN = 109,
    BSIM3V0_DWC_GIVEN = 110,
    BSIM3V0_DLC_GIVEN = 111,
    BSIM3V0_ALPHA0_GIVEN = 112,
    BSIM3V0_BETA0_GIVEN = 113,
    BSIM3V0_NOIA_GIVEN = 114,
    BSIM3V0_NOIB_GIVEN = 115,
    BSIM3V0_NOIC_GIVEN = 116,
    BSIM3V0_EM_GIVEN = 117,
    BSIM3V0_EF_GIVEN = 118,
    BSIM3V0_AF_GIVEN = 119,
    BSIM3V0_KF_GIVEN = 120,
    BSIM3V0_BINNED_GIVEN_FIRST = 121,
};
static_assert(BSIM3V0_BINNED_GIVEN_FIRST + 3 * BSIM3V0_BINNED_COUNT <= 11 * 32);

// The ids of the binned values: group base + index in the binned list.
constexpr int BSIM3V0_LENGTH_ID_FIRST = 1001;
constexpr int BSIM3V0_WIDTH_ID_FIRST = 2001;
constexpr int BSIM3V0_CROSS_ID_FIRST = 3001;
// Indices in the binned list of the values the setter converts.
constexpr int BSIM3V0_BIN_NCH = 14;
constexpr int BSIM3V0_BIN_NGATE = 15;
constexpr int BSIM3V0_BIN_VTH0 = 38;
constexpr int BSIM3V0_BIN_U0 = 45;

enum : int { BSIM3V0_INSTANCE_PARAM_COUNT = 25, BSIM3V0_MODEL_PARAM_COUNT = 354 };

extern const DevParamTable<BSIM3v0instance> BSIM3v0instanceTable;
extern const DevParamTable<BSIM3v0model> BSIM3v0modelTable;
extern const DevTableView BSIM3v0instanceView;
extern const DevTableView BSIM3v0modelView;
extern const std::array<ParamDescriptor, BSIM3V0_INSTANCE_PARAM_COUNT> BSIM3v0instanceParams;
extern const std::array<ParamDescriptor, BSIM3V0_MODEL_PARAM_COUNT> BSIM3v0modelParams;
extern const int BSIM3v0instanceParamCount;
extern const int BSIM3v0modelParamCount;
// The binned values: keyword, the model's base field, the size record's field.
extern const DevBinnedField<BSIM3v0model, BSIM3v0sizeParams> BSIM3v0binnedFields[BSIM3V0_BINNED_COUNT];

// Shared with BSIM3v1: the instance rows of the two kinds are the first
// 25 and 21 rows of one table over the shared prefix.
ErrorCode BSIM3v0setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode BSIM3v0ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode BSIM3v0setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode BSIM3v0modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode BSIM3v0prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// Steps 2.1 to 2.6 of the setup for one instance, shared with BSIM3v1: its
// state slots, defaults (nqsmod the model's), internal nodes and elements.
ErrorCode BSIM3v0prepareInstance(SparseMatrix* matrix, double rsh, int modelNqsMod, BSIM3v0instance* here,
    CircuitRecord* circuit, int* stateCount);
// Shared with BSIM3v1 (whose model record keeps `type` where BSIM3v0's does).
ErrorCode BSIM3v1convCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3v1initialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3v0temp(ModelHeader* head, CircuitRecord* circuit);
// The load (bsim3v0_load.cpp and the evaluation files), the small-signal
// and pole-zero loads at its stored operating point, the noise.
ErrorCode BSIM3v0load(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3v0loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3v0loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode BSIM3v0noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
// The unified flicker-noise density of noiMod 2 at vgs, vds (oriented).
double BSIM3v0flickerNoiseDensity(const BSIM3v0model* model, const BSIM3v0instance* here, double vgs, double vds,
    double frequency, double temperature);

extern DeviceDescriptor BSIM3v0descriptor;
