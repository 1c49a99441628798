// BSIM3 version 3.3.0: the short-channel MOSFET compact model, with its
// instances evaluated in parallel by the load.
//
// Phases:
//   BSIM3setParam, BSIM3setModelParam, BSIM3ask, BSIM3modelAsk
//                  the parameter tables (bsim3_param.cpp) and their
//                  computed rows: "scale" on the sizes, the doping units,
//                  tnom in kelvin, the channel type;
//   BSIM3prepare   defaults, oxide and overlap capacitances, 17 state
//                  slots, the internal drain, source and charge nodes, 31
//                  matrix elements, the thread count and the one array of
//                  every instance; BSIM3unprepare removes the nodes again;
//   BSIM3temp      the model's temperature values, and for every distinct
//                  (w, l) of a model one size record (BSIM3sizeParams) of
//                  binned, temperature-adjusted and derived values, each
//                  new one checked by BSIM3parameterCheck ("b3v3check.log");
//   BSIM3initialCond  the initial voltages from the solution.
//   BSIM3load      every instance evaluated in a parallel loop
//                  (BSIM3instanceLoad, bsim3_eval*.cpp), then stamped in
//                  array order on one thread (BSIM3matrixStamp);
//   BSIM3convCheck the predicted currents against the stored ones;
//   BSIM3loadAc, BSIM3loadPz  the admittance at omega, at s;
//   BSIM3noiseEval the series resistances, the channel and the flicker
//                  noise; truncation is the family's BSIM3v0trunc.
//
// The kind keeps its own physical constants (k/q 8.617087e-5, the oxide
// and silicon permittivities 3.453133e-11 and 1.03594e-10), not the kit's.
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
enum : int { BSIM3_BINNED_COUNT = 83, BSIM3_BINNED_KEYWORDS = 84 };

constexpr double BSIM3_KB_Q = 8.617087e-5; // V/K
constexpr double BSIM3_EPSOX = 3.453133e-11; // F/m
constexpr double BSIM3_EPSSI = 1.03594e-10; // F/m
constexpr double BSIM3_EPS_RATIO = 3.000000289592089; // EPSSI / EPSOX
constexpr double BSIM3_CHARGE = 1.60219e-19; // C
constexpr double BSIM3_VT0 = 0.02586418638455146; // thermal voltage at 300.15 K

struct BSIM3sizeParams {
    double Width; // the drawn size of the instances that share the record
    double Length;
    double cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, nch, ngate, gamma1;
    double gamma2, vbx;
    double vbi; // built-in potential
    double vbm;
    double vbsc; // lower limit of the body bias
    double xt;
    double phi; // surface potential
    double litl; // characteristic length
    double k1, kt1, kt1l, kt2, k2, k3, k3b, w0, nlx, dvt0, dvt1, dvt2, dvt0w, dvt1w, dvt2w, drout, dsub, vth0;
    double ua, ua1, ub, ub1, uc, uc1, u0, ute, voff, vfb, delta, rdsw;
    double rds0; // series resistance per width at temperature
    double prwg, prwb, prt, eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb, pscbe1, pscbe2, pvag, wr, dwg, dwb;
    double b0, b1, alpha0, alpha1, beta0, elm, cgsl, cgdl, ckappa, cf, clc, cle, vfbcv, noff, voffcv, acde;
    double moin;
    double dw, dl, leff, weff, dwc, dlc, leffCV, weffCV, abulkCVfactor;
    double cgso, cgdo, cgbo, tconst, u0temp, vsattemp, sqrtPhi, phis3, Xdep0, sqrtXdep0, theta0vb0, thetaRout;
    double cdep0, vfbzb, ldeb, k1ox, k2ox;
    BSIM3sizeParams* next;
};

struct BSIM3instance;

struct BSIM3model {
    ModelHeader header;
    int type; // 1 n-channel, -1 p-channel
    int mobMod, capMod, noiMod, acnqsMod, binUnit, paramChk;
    char* version; // versionText when given, else the default's
    char* versionText; // the model's copy of the given text (the reader's goes with its next value)
    // One field per base parameter, named by its keyword (vtho is vth0).
    double tox, toxm, cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, nch;
    double ngate, gamma1, gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, nlx, dvt0, dvt1, dvt2;
    double dvt0w, dvt1w, dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1, uc, uc1, u0, ute, voff, tnom, cgso;
    double cgdo, cgbo, xpart, elm, delta, rsh, rdsw, prwg, prwb, prt, eta0, etab, pclm, pdiblc1, pdiblc2;
    double pdiblcb, pscbe1, pscbe2, pvag, js, jsw, pb, nj, xti, mj, pbsw, mjsw, pbswg, mjswg, cj, vfbcv, vfb;
    double cjsw, cjswg, tpb, tcj, tpbsw, tcjsw, tpbswg, tcjswg, acde, moin, noff, voffcv, lintnoi, lint, ll;
    double llc, lln, lw, lwc, lwn, lwl, lwlc, lmin, lmax, wr, wint, dwg, dwb, wl, wlc, wln, ww, wwc, wwn;
    double wwl, wwlc, wmin, wmax, b0, b1, cgsl, cgdl, ckappa, cf, clc, cle, dwc, dlc, alpha0, alpha1, beta0;
    double ijth;
    // The binning coefficients by group, in the binned list's order.
    double lengthCoef[BSIM3_BINNED_COUNT];
    double widthCoef[BSIM3_BINNED_COUNT];
    double crossCoef[BSIM3_BINNED_COUNT];
    // Derived by setup and the temperature pass.
    double vtm, cox, vcrit, factor1, PhiB, PhiBSW, PhiBSWG;
    double jctTempSatCurDensity, jctSidewallTempSatCurDensity;
    double unitAreaTempJctCap, unitLengthSidewallTempJctCap, unitLengthGateSidewallTempJctCap;
    // The selectors the evaluation uses: capMod and noiMod, or their
    // defaults 3 and 1 when given out of range (the asked values stay).
    int capModUsed, noiModUsed;
    double noia, noib, noic, em, ef, af, kf;
    BSIM3sizeParams* sizeParamList;
    int instanceCount; // every BSIM3 instance of the circuit, the same in every model
    BSIM3instance** instanceArray;
    unsigned given[13]; // the BSIM3_..._GIVEN bits
};

// The matrix elements of an instance, in the order prepare obtains them
// (row, column; D' and S' the internal nodes, Q the charge node).
enum : int {
    BSIM3_DD, BSIM3_GG, BSIM3_SS, BSIM3_BB, BSIM3_DPDP, BSIM3_SPSP, BSIM3_DDP, BSIM3_GB, BSIM3_GDP, BSIM3_GSP,
    BSIM3_SSP, BSIM3_BDP, BSIM3_BSP, BSIM3_DPSP, BSIM3_DPD, BSIM3_BG, BSIM3_DPG, BSIM3_SPG, BSIM3_SPS, BSIM3_DPB,
    BSIM3_SPB, BSIM3_SPDP, BSIM3_QQ, BSIM3_QDP, BSIM3_QG, BSIM3_QSP, BSIM3_QB, BSIM3_DPQ, BSIM3_GQ, BSIM3_SPQ,
    BSIM3_BQ, BSIM3_ELEMENT_COUNT,
};
enum : int { BSIM3_CHARGE_ELEMENT_FIRST = BSIM3_QQ };

struct BSIM3instance {
    MosInstanceHead head; // terminals D, G, S, B; the internal D' and S'
    int chargeNode; // the non-quasi-static charge; 0 when nqsMod is 0
    double ueff, thetavth, von, vdsat; // of the last evaluation (von asked as "vth")
    double cgdo, cgso; // overlap capacitances (temperature pass)
    double vjsm, IsEvjsm, vjdm, IsEvjdm; // junction-current linearisation (temperature pass)
    double l, w, m;
    double ad, as, nrd, nrs, pd, ps;
    double sourceConductance, drainConductance;
    double icVBS, icVDS, icVGS;
    int off;
    int mode; // +1 normal, -1 drain and source exchanged
    int nqsMod, acnqsMod;
    // The operating point of the last evaluation.
    double qinv, cd, cbs, cbd, csub, gm, gds, gmbs, gbd, gbs, gbbs, gbgs, gbds;
    double cggb, cgdb, cgsb, cbgb, cbdb, cbsb, cdgb, cddb, cdsb, capbd, capbs, cqgb, cqdb, cqsb, cqbb;
    double qgate, qbulk, qdrn, gtau, gtg, gtd, gts, gtb, rds, Vgsteff, Vdseff, Abulk, AbovVgst2Vtm, taunet;
    BSIM3sizeParams* sizeParams;
    unsigned given[1]; // the BSIM3_..._GIVEN instance bits
    SparseElement* elements[BSIM3_ELEMENT_COUNT];
    // The stamp values of the parallel evaluation, added by the serial stamp.
    double rhsG, rhsB, rhsD, rhsS, rhsQ;
    double DdStamp, GgStamp, SsStamp, BbStamp, DPdpStamp, SPspStamp, DdpStamp, GbStamp, GdpStamp, GspStamp;
    double SspStamp, BdpStamp, BspStamp, DPspStamp, DPdStamp, BgStamp, DPgStamp, SPgStamp, SPsStamp, DPbStamp;
    double SPbStamp, SPdpStamp, QqStamp, QdpStamp, QgStamp, QspStamp, QbStamp, DPqStamp, GqStamp, SPqStamp;
    // The noise sources' state over one sweep, in the order drain
    // resistance, source resistance, channel, flicker, total.
    double noiseLastLogDensity[5];
    double noiseOutputIntegral[5];
    double noiseInputIntegral[5];
};

static_assert(std::is_trivial_v<BSIM3model> && std::is_trivial_v<BSIM3instance>);
static_assert(std::is_trivial_v<BSIM3sizeParams>);
// BSIM3unprepare walks the shared head.
static_assert(offsetof(BSIM3instance, head) == 0);
static_assert(offsetof(BSIM3instance, head.drainPrimeNode) == offsetof(MosInstanceHead, drainPrimeNode));

// State slots from stateBase; qb, qg and qd (4, 6, 8) are the charges the
// shared BSIM3 truncation reads.
enum : int {
    BSIM3_STATE_VBD = 0,
    BSIM3_STATE_VBS = 1,
    BSIM3_STATE_VGS = 2,
    BSIM3_STATE_VDS = 3,
    BSIM3_STATE_QB = 4,
    BSIM3_STATE_CQB = 5,
    BSIM3_STATE_QG = 6,
    BSIM3_STATE_CQG = 7,
    BSIM3_STATE_QD = 8,
    BSIM3_STATE_CQD = 9,
    BSIM3_STATE_QBS = 10,
    BSIM3_STATE_QBD = 11,
    BSIM3_STATE_QCHEQ = 12,
    BSIM3_STATE_CQCHEQ = 13,
    BSIM3_STATE_QCDUMP = 14,
    BSIM3_STATE_CQCDUMP = 15,
    BSIM3_STATE_QDEF = 16,
    BSIM3_STATE_COUNT = 17,
};

// Instance given bits.
enum : int {
    BSIM3_INST_L_GIVEN = 0,
    BSIM3_INST_W_GIVEN = 1,
    BSIM3_INST_M_GIVEN = 2,
    BSIM3_INST_AD_GIVEN = 3,
    BSIM3_INST_AS_GIVEN = 4,
    BSIM3_INST_NRD_GIVEN = 5,
    BSIM3_INST_NRS_GIVEN = 6,
    BSIM3_INST_PD_GIVEN = 7,
    BSIM3_INST_PS_GIVEN = 8,
    BSIM3_INST_ICVBS_GIVEN = 9,
    BSIM3_INST_ICVDS_GIVEN = 10,
    BSIM3_INST_ICVGS_GIVEN = 11,
    BSIM3_INST_NQSMOD_GIVEN = 12,
    BSIM3_INST_ACNQSMOD_GIVEN = 13,
};

// Instance parameter ids.
enum : int {
    BSIM3_W = 1,
    BSIM3_L = 2,
    BSIM3_AS = 3,
    BSIM3_AD = 4,
    BSIM3_PS = 5,
    BSIM3_PD = 6,
    BSIM3_NRS = 7,
    BSIM3_NRD = 8,
    BSIM3_OFF = 9,
    BSIM3_IC = 13,
    BSIM3_NQSMOD = 14,
    BSIM3_ACNQSMOD = 15,
    BSIM3_M = 16,
    BSIM3_VBS = 758,
    BSIM3_VGS = 759,
    BSIM3_VDS = 760,
    BSIM3_CD = 761,
    BSIM3_GM = 764,
    BSIM3_GDS = 765,
    BSIM3_GMBS = 766,
    BSIM3_VTH = 786,
    BSIM3_VDSAT = 787,
};

// Model parameter ids of the base rows.
enum : int {
    BSIM3_MOD_CAPMOD = 101,
    BSIM3_MOD_MOBMOD = 103,
    BSIM3_MOD_NOIMOD = 104,
    BSIM3_MOD_ACNQSMOD = 210,
    BSIM3_MOD_PARAMCHK = 192,
    BSIM3_MOD_BINUNIT = 124,
    BSIM3_MOD_VERSION = 193,
    BSIM3_MOD_TOX = 105,
    BSIM3_MOD_TOXM = 201,
    BSIM3_MOD_CDSC = 106,
    BSIM3_MOD_CDSCB = 107,
    BSIM3_MOD_CDSCD = 181,
    BSIM3_MOD_CIT = 108,
    BSIM3_MOD_NFACTOR = 109,
    BSIM3_MOD_XJ = 110,
    BSIM3_MOD_VSAT = 111,
    BSIM3_MOD_AT = 112,
    BSIM3_MOD_A0 = 113,
    BSIM3_MOD_AGS = 182,
    BSIM3_MOD_A1 = 114,
    BSIM3_MOD_A2 = 115,
    BSIM3_MOD_KETA = 116,
    BSIM3_MOD_NSUB = 117,
    BSIM3_MOD_NCH = 118,
    BSIM3_MOD_NGATE = 120,
    BSIM3_MOD_GAMMA1 = 121,
    BSIM3_MOD_GAMMA2 = 122,
    BSIM3_MOD_VBX = 123,
    BSIM3_MOD_VBM = 125,
    BSIM3_MOD_XT = 126,
    BSIM3_MOD_K1 = 129,
    BSIM3_MOD_KT1 = 130,
    BSIM3_MOD_KT1L = 131,
    BSIM3_MOD_KT2 = 133,
    BSIM3_MOD_K2 = 132,
    BSIM3_MOD_K3 = 134,
    BSIM3_MOD_K3B = 135,
    BSIM3_MOD_W0 = 136,
    BSIM3_MOD_NLX = 137,
    BSIM3_MOD_DVT0 = 138,
    BSIM3_MOD_DVT1 = 139,
    BSIM3_MOD_DVT2 = 140,
    BSIM3_MOD_DVT0W = 141,
    BSIM3_MOD_DVT1W = 142,
    BSIM3_MOD_DVT2W = 143,
    BSIM3_MOD_DROUT = 144,
    BSIM3_MOD_DSUB = 145,
    BSIM3_MOD_VTH0 = 146,
    BSIM3_MOD_UA = 147,
    BSIM3_MOD_UA1 = 148,
    BSIM3_MOD_UB = 149,
    BSIM3_MOD_UB1 = 150,
    BSIM3_MOD_UC = 151,
    BSIM3_MOD_UC1 = 152,
    BSIM3_MOD_U0 = 153,
    BSIM3_MOD_UTE = 154,
    BSIM3_MOD_VOFF = 155,
    BSIM3_MOD_TNOM = 651,
    BSIM3_MOD_CGSO = 652,
    BSIM3_MOD_CGDO = 653,
    BSIM3_MOD_CGBO = 654,
    BSIM3_MOD_XPART = 655,
    BSIM3_MOD_ELM = 185,
    BSIM3_MOD_DELTA = 156,
    BSIM3_MOD_RSH = 656,
    BSIM3_MOD_RDSW = 157,
    BSIM3_MOD_PRWG = 179,
    BSIM3_MOD_PRWB = 180,
    BSIM3_MOD_PRT = 158,
    BSIM3_MOD_ETA0 = 161,
    BSIM3_MOD_ETAB = 162,
    BSIM3_MOD_PCLM = 163,
    BSIM3_MOD_PDIBLC1 = 164,
    BSIM3_MOD_PDIBLC2 = 165,
    BSIM3_MOD_PDIBLCB = 178,
    BSIM3_MOD_PSCBE1 = 166,
    BSIM3_MOD_PSCBE2 = 167,
    BSIM3_MOD_PVAG = 168,
    BSIM3_MOD_JS = 657,
    BSIM3_MOD_JSW = 696,
    BSIM3_MOD_PB = 658,
    BSIM3_MOD_NJ = 691,
    BSIM3_MOD_XTI = 692,
    BSIM3_MOD_MJ = 659,
    BSIM3_MOD_PBSW = 660,
    BSIM3_MOD_MJSW = 661,
    BSIM3_MOD_PBSWG = 693,
    BSIM3_MOD_MJSWG = 694,
    BSIM3_MOD_CJ = 662,
    BSIM3_MOD_VFBCV = 194,
    BSIM3_MOD_VFB = 200,
    BSIM3_MOD_CJSW = 663,
    BSIM3_MOD_CJSWG = 695,
    BSIM3_MOD_TPB = 205,
    BSIM3_MOD_TCJ = 202,
    BSIM3_MOD_TPBSW = 206,
    BSIM3_MOD_TCJSW = 203,
    BSIM3_MOD_TPBSWG = 207,
    BSIM3_MOD_TCJSWG = 204,
    BSIM3_MOD_ACDE = 195,
    BSIM3_MOD_MOIN = 196,
    BSIM3_MOD_NOFF = 197,
    BSIM3_MOD_VOFFCV = 208,
    BSIM3_MOD_LINTNOI = 209,
    BSIM3_MOD_LINT = 669,
    BSIM3_MOD_LL = 670,
    BSIM3_MOD_LLC = 697,
    BSIM3_MOD_LLN = 671,
    BSIM3_MOD_LW = 672,
    BSIM3_MOD_LWC = 698,
    BSIM3_MOD_LWN = 673,
    BSIM3_MOD_LWL = 674,
    BSIM3_MOD_LWLC = 699,
    BSIM3_MOD_LMIN = 675,
    BSIM3_MOD_LMAX = 676,
    BSIM3_MOD_WR = 169,
    BSIM3_MOD_WINT = 677,
    BSIM3_MOD_DWG = 170,
    BSIM3_MOD_DWB = 171,
    BSIM3_MOD_WL = 678,
    BSIM3_MOD_WLC = 700,
    BSIM3_MOD_WLN = 679,
    BSIM3_MOD_WW = 680,
    BSIM3_MOD_WWC = 701,
    BSIM3_MOD_WWN = 681,
    BSIM3_MOD_WWL = 682,
    BSIM3_MOD_WWLC = 702,
    BSIM3_MOD_WMIN = 683,
    BSIM3_MOD_WMAX = 684,
    BSIM3_MOD_B0 = 172,
    BSIM3_MOD_B1 = 173,
    BSIM3_MOD_CGSL = 186,
    BSIM3_MOD_CGDL = 187,
    BSIM3_MOD_CKAPPA = 188,
    BSIM3_MOD_CF = 189,
    BSIM3_MOD_CLC = 190,
    BSIM3_MOD_CLE = 191,
    BSIM3_MOD_DWC = 685,
    BSIM3_MOD_DLC = 686,
    BSIM3_MOD_ALPHA0 = 174,
    BSIM3_MOD_ALPHA1 = 199,
    BSIM3_MOD_BETA0 = 175,
    BSIM3_MOD_IJTH = 198,
    BSIM3_MOD_NOIA = 666,
    BSIM3_MOD_NOIB = 667,
    BSIM3_MOD_NOIC = 668,
    BSIM3_MOD_EM = 687,
    BSIM3_MOD_EF = 688,
    BSIM3_MOD_AF = 689,
    BSIM3_MOD_KF = 690,
    BSIM3_MOD_NMOS = 664,
    BSIM3_MOD_PMOS = 665,
};

// Model given bits: 0 the channel type, then the base rows in table order,
// then the binned values group by group.
enum : int {
    BSIM3_TYPE_GIVEN = 0,
    BSIM3_CAPMOD_GIVEN = 1,
    BSIM3_MOBMOD_GIVEN = 2,
    BSIM3_NOIMOD_GIVEN = 3,
    BSIM3_ACNQSMOD_GIVEN = 4,
    BSIM3_PARAMCHK_GIVEN = 5,
    BSIM3_BINUNIT_GIVEN = 6,
    BSIM3_VERSION_GIVEN = 7,
    BSIM3_TOX_GIVEN = 8,
    BSIM3_TOXM_GIVEN = 9,
    BSIM3_CDSC_GIVEN = 10,
    BSIM3_CDSCB_GIVEN = 11,
    BSIM3_CDSCD_GIVEN = 12,
    BSIM3_CIT_GIVEN = 13,
    BSIM3_NFACTOR_GIVEN = 14,
    BSIM3_XJ_GIVEN = 15,
    BSIM3_VSAT_GIVEN = 16,
    BSIM3_AT_GIVEN = 17,
    BSIM3_A0_GIVEN = 18,
    BSIM3_AGS_GIVEN = 19,
    BSIM3_A1_GIVEN = 20,
    BSIM3_A2_GIVEN = 21,
    BSIM3_KETA_GIVEN = 22,
    BSIM3_NSUB_GIVEN = 23,
    BSIM3_NCH_GIVEN = 24,
    BSIM3_NGATE_GIVEN = 25,
    BSIM3_GAMMA1_GIVEN = 26,
    BSIM3_GAMMA2_GIVEN = 27,
    BSIM3_VBX_GIVEN = 28,
    BSIM3_VBM_GIVEN = 29,
    BSIM3_XT_GIVEN = 30,
    BSIM3_K1_GIVEN = 31,
    BSIM3_KT1_GIVEN = 32,
    BSIM3_KT1L_GIVEN = 33,
    BSIM3_KT2_GIVEN = 34,
    BSIM3_K2_GIVEN = 35,
    BSIM3_K3_GIVEN = 36,
    BSIM3_K3B_GIVEN = 37,
    BSIM3_W0_GIVEN = 38,
    BSIM3_NLX_GIVEN = 39,
    BSIM3_DVT0_GIVEN = 40,
    BSIM3_DVT1_GIVEN = 41,
    BSIM3_DVT2_GIVEN = 42,
    BSIM3_DVT0W_GIVEN = 43,
    BSIM3_DVT1W_GIVEN = 44,
    BSIM3_DVT2W_GIVEN = 45,
    BSIM3_DROUT_GIVEN = 46,
    BSIM3_DSUB_GIVEN = 47,
    BSIM3_VTH0_GIVEN = 48,
    BSIM3_UA_GIVEN = 49,
    BSIM3_UA1_GIVEN = 50,
    BSIM3_UB_GIVEN = 51,
    BSIM3_UB1_GIVEN = 52,
    BSIM3_UC_GIVEN = 53,
    BSIM3_UC1_GIVEN = 54,
    BSIM3_U0_GIVEN = 55,
    BSIM3_UTE_GIVEN = 56,
    BSIM3_VOFF_GIVEN = 57,
    BSIM3_TNOM_GIVEN = 58,
    BSIM3_CGSO_GIVEN = 59,
    BSIM3_CGDO_GIVEN = 60,
    BSIM3_CGBO_GIVEN = 61,
    BSIM3_XPART_GIVEN = 62,
    BSIM3_ELM_GIVEN = 63,
    BSIM3_DELTA_GIVEN = 64,
    BSIM3_RSH_GIVEN = 65,
    BSIM3_RDSW_GIVEN = 66,
    BSIM3_PRWG_GIVEN = 67,
    BSIM3_PRWB_GIVEN = 68,
    BSIM3_PRT_GIVEN = 69,
    BSIM3_ETA0_GIVEN = 70,
    BSIM3_ETAB_GIVEN = 71,
    BSIM3_PCLM_GIVEN = 72,
    BSIM3_PDIBLC1_GIVEN = 73,
    BSIM3_PDIBLC2_GIVEN = 74,
    BSIM3_PDIBLCB_GIVEN = 75,
    BSIM3_PSCBE1_GIVEN = 76,
    BSIM3_PSCBE2_GIVEN = 77,
    BSIM3_PVAG_GIVEN = 78,
    BSIM3_JS_GIVEN = 79,
    BSIM3_JSW_GIVEN = 80,
    BSIM3_PB_GIVEN = 81,
    BSIM3_NJ_GIVEN = 82,
    BSIM3_XTI_GIVEN = 83,
    BSIM3_MJ_GIVEN = 84,
    BSIM3_PBSW_GIVEN = 85,
    BSIM3_MJSW_GIVEN = 86,
    BSIM3_PBSWG_GIVEN = 87,
    BSIM3_MJSWG_GIVEN = 88,
    BSIM3_CJ_GIVEN = 89,
    BSIM3_VFBCV_GIVEN = 90,
    BSIM3_VFB_GIVEN = 91,
    BSIM3_CJSW_GIVEN = 92,
    BSIM3_CJSWG_GIVEN = 93,
    BSIM3_TPB_GIVEN = 94,
    BSIM3_TCJ_GIVEN = 95,
    BSIM3_TPBSW_GIVEN = 96,
    BSIM3_TCJSW_GIVEN = 97,
    BSIM3_TPBSWG_GIVEN = 98,
    BSIM3_TCJSWG_GIVEN = 99,
    BSIM3_ACDE_GIVEN = 100,
    BSIM3_MOIN_GIVEN = 101,
    BSIM3_NOFF_GIVEN = 102,
    BSIM3_VOFFCV_GIVEN = 103,
    BSIM3_LINTNOI_GIVEN = 104,
    BSIM3_LINT_GIVEN = 105,
    BSIM3_LL_GIVEN = 106,
    BSIM3_LLC_GIVEN = 107,
    BSIM3_LLN_GIVEN = 108,
    BSIM3_LW_GIVEN = 109,
    BSIM3_LWC_GIVEN = 110,
    BSIM3_LWN_GIVEN = 111,
    BSIM3_LWL_GIVEN = 112,
    BSIM3_LWLC_GIVEN = 113,
    BSIM3_LMIN_GIVEN = 114,
    BSIM3_LMAX_GIVEN = 115,
    BSIM3_WR_GIVEN = 116,
    BSIM3_WINT_GIVEN = 117,
    BSIM3_DWG_GIVEN = 118,
    BSIM3_DWB_GIVEN = 119,
    BSIM3_WL_GIVEN = 120,
    BSIM3_WLC_GIVEN = 121,
    BSIM3_WLN_GIVEN = 122,
    BSIM3_WW_GIVEN = 123,
    BSIM3_WWC_GIVEN = 124,
    BSIM3_WWN_GIVEN = 125,
    BSIM3_WWL_GIVEN = 126,
    BSIM3_WWLC_GIVEN = 127,
    BSIM3_WMIN_GIVEN = 128,
    BSIM3_WMAX_GIVEN = 129,
    BSIM3_B0_GIVEN = 130,
    BSIM3_B1_GIVEN = 131,
    BSIM3_CGSL_GIVEN = 132,
    BSIM3_CGDL_GIVEN = 133,
    BSIM3_CKAPPA_GIVEN = 134,
    BSIM3_CF_GIVEN = 135,
    BSIM3_CLC_GIVEN = 136,
    BSIM3_CLE_GIVEN = 137,
    BSIM3_DWC_GIVEN = 138,
    BSIM3_DLC_GIVEN = 139,
    BSIM3_ALPHA0_GIVEN = 140,
    BSIM3_ALPHA1_GIVEN = 141,
    BSIM3_BETA0_GIVEN = 142,
    BSIM3_IJTH_GIVEN = 143,
    BSIM3_NOIA_GIVEN = 144,
    BSIM3_NOIB_GIVEN = 145,
    BSIM3_NOIC_GIVEN = 146,
    BSIM3_EM_GIVEN = 147,
    BSIM3_EF_GIVEN = 148,
    BSIM3_AF_GIVEN = 149,
    BSIM3_KF_GIVEN = 150,
    BSIM3_BINNED_GIVEN_FIRST = 151,
};
static_assert(BSIM3_BINNED_GIVEN_FIRST + 3 * BSIM3_BINNED_COUNT <= 13 * 32);

// The ids of the binned values: group base + index in the binned list.
constexpr int BSIM3_LENGTH_ID_FIRST = 1001;
constexpr int BSIM3_WIDTH_ID_FIRST = 2001;
constexpr int BSIM3_CROSS_ID_FIRST = 3001;
// Indices in the binned list of the values the setter converts.
constexpr int BSIM3_BIN_NCH = 14;
constexpr int BSIM3_BIN_NGATE = 15;
constexpr int BSIM3_BIN_VTH0 = 38;

enum : int { BSIM3_INSTANCE_PARAM_COUNT = 22, BSIM3_MODEL_PARAM_COUNT = 405 };

extern DeviceDescriptor BSIM3descriptor;
extern const DevParamTable<BSIM3instance> BSIM3instanceTable;
extern const DevParamTable<BSIM3model> BSIM3modelTable;
extern const DevTableView BSIM3instanceView;
extern const DevTableView BSIM3modelView;
extern const std::array<ParamDescriptor, BSIM3_INSTANCE_PARAM_COUNT> BSIM3instanceParams;
extern const std::array<ParamDescriptor, BSIM3_MODEL_PARAM_COUNT> BSIM3modelParams;
extern const int BSIM3instanceParamCount;
extern const int BSIM3modelParamCount;

ErrorCode BSIM3setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode BSIM3setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode BSIM3ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode BSIM3modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode BSIM3initialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode BSIM3temp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3load(ModelHeader* head, CircuitRecord* circuit);
// The serial stamp after the parallel evaluation (bsim3_load.cpp).
void BSIM3matrixStamp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3convCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode BSIM3noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
// The unified flicker-noise density of noiMod 2, 3 and 6 (bsim3_noise.cpp).
double BSIM3flickerNoiseDensity(
    const BSIM3model* model, const BSIM3instance* here, double vds, double frequency, double temperature);
// 1 when a finding is fatal, else 0 (also when the log cannot be opened).
int BSIM3parameterCheck(BSIM3model* model, BSIM3instance* here);
