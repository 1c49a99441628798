// BSIM3 version 3.1: the short-channel MOSFET compact model as it stood at
// that version, evaluated instance by instance inside the assembly pass.
//
// Phases:
//   BSIM3v0setParam, BSIM3v0ask   the instance rows, shared with BSIM3v0
//                  (a BSIM3v1 instance starts with a whole BSIM3v0 one);
//   BSIM3v1setModelParam, BSIM3v1modelAsk  the model rows (bsim3v1_param.cpp)
//                  and their computed forms: tnom in kelvin, the doping
//                  units, the channel type;
//   BSIM3v1prepare defaults, oxide and overlap capacitances, then per
//                  instance the shared BSIM3v0prepareInstance (18 state
//                  slots, internal drain, source and charge nodes, 31 matrix
//                  elements), m = 0 taken as 1 and the hdif perimeters;
//   BSIM3v1temp    the model's temperature values and one size record per
//                  distinct (w, l), each new one checked by
//                  BSIM3v1parameterCheck ("b3v3_1check.log");
//   BSIM3v1load    the evaluation (bsim3v1_eval*.cpp) and the stamp;
//   BSIM3v1loadAc, BSIM3v1loadPz, BSIM3v1noiseEval  on the operating point
//                  the last load left.
// Convergence test and initial conditions are the shared BSIM3v1convCheck
// and BSIM3v1initialCond; truncation the family's BSIM3v0trunc.
#pragma once

#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"
#include "circuit/noise.h"

#include <array>
#include <cstddef>
#include <type_traits>

// The binned values, one per distinct keyword of the binned list (vth0 and
// its synonym vtho share one), in the list's order.
enum : int { BSIM3V1_BINNED_COUNT = 77, BSIM3V1_BINNED_KEYWORDS = 78 };

// The values of one drawn size (w, l) of a model: the binned parameters
// (ua, ub, uc at temperature; nch, gamma1, gamma2, vbx, vbm, k1, k2, vth0
// possibly derived, a2, a1 and rds0 possibly corrected by the check), the
// effective sizes and the derived values.
struct BSIM3v1sizeParams {
    double width, length; // the drawn size of the instances that share the record
    double cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, nch, ngate, gamma1;
    double gamma2, vbx, vbi, vbm, vbsc, xt, phi, litl, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, nlx, dvt0, dvt1;
    double dvt2, dvt0w, dvt1w, dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1, uc, uc1, u0, ute, voff, vfb;
    double delta, rdsw, rds0, prwg, prwb, prt, eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb, pscbe1, pscbe2;
    double pvag, wr, dwg, dwb, b0, b1, alpha0, beta0, elm, cgsl, cgdl, ckappa, cf, clc, cle, vfbcv;
    double dw, dl, leff, weff, dwc, dlc, leffCV, weffCV, abulkCVfactor, cgso, cgdo, cgbo;
    double u0temp, vsattemp, sqrtPhi, phis3, Xdep0, theta0vb0, thetaRout, cdep0;
    BSIM3v1sizeParams* next;
};

struct BSIM3v1model {
    ModelHeader header;
    int type; // 1 n-channel, -1 p-channel (where BSIM3v0's record keeps it)
    int mobMod, capMod, nqsMod, noiMod, binUnit, paramChk;
    double version;
    // One field per parameter row, named by its keyword (vtho is vth0).
    double tox, cdsc, cdscb, cdscd, cit, nfactor, xj, vsat, at, a0, ags, a1, a2, keta, nsub, nch, ngate;
    double gamma1, gamma2, vbx, vbm, xt, k1, kt1, kt1l, kt2, k2, k3, k3b, w0, nlx, dvt0, dvt1, dvt2, dvt0w;
    double dvt1w, dvt2w, drout, dsub, vth0, ua, ua1, ub, ub1, uc, uc1, u0, ute, voff, tnom, cgso, cgdo;
    double cgbo, xpart, elm, delta, rsh, rdsw, prwg, prwb, prt, eta0, etab, pclm, pdiblc1, pdiblc2, pdiblcb;
    double pscbe1, pscbe2, pvag, js, jsw, pb, nj, xti, mj, pbsw, mjsw, pbswg, mjswg, cj, vfbcv, cjsw, cjswg;
    double lint, ll, lln, lw, lwn, lwl, lmin, lmax, wr, wint, dwg, dwb, wl, wln, ww, wwn, wwl, wmin, wmax;
    double b0, b1, cgsl, cgdl, ckappa, cf, clc, cle, dwc, dlc, alpha0, beta0, hdif;
    // The binning coefficients by group, in the binned list's order.
    double lengthCoef[BSIM3V1_BINNED_COUNT];
    double widthCoef[BSIM3V1_BINNED_COUNT];
    double crossCoef[BSIM3V1_BINNED_COUNT];
    // Derived by setup and the temperature pass.
    double vtm, cox, vcrit, factor1, jctTempSatCurDensity, jctSidewallTempSatCurDensity;
    double noia, noib, noic, em, ef, af, kf;
    BSIM3v1sizeParams* sizeParamList; // the size records of the temperature pass
    unsigned given[12]; // the BSIM3V1_..._GIVEN bits
};

// The shared operations read the channel type of either record.
static_assert(offsetof(BSIM3v1model, type) == offsetof(BSIM3v0model, type));

// The BSIM3v1 instance: a whole BSIM3v0 instance (what the shared setter,
// query, convergence test, initial conditions and truncation read), then
// the size record and the noise sources' state over one sweep, in the
// order drain resistance, source resistance, channel, flicker, total.
// The BSIM3v0 part's own size-record pointer stays null.
struct BSIM3v1instance {
    BSIM3v0instance v0;
    BSIM3v1sizeParams* sizeParams;
    double noiseLastLogDensity[5];
    double noiseOutputIntegral[5];
    double noiseInputIntegral[5];
};

static_assert(std::is_trivial_v<BSIM3v1model> && std::is_trivial_v<BSIM3v1instance>);
static_assert(std::is_trivial_v<BSIM3v1sizeParams>);
static_assert(offsetof(BSIM3v1instance, v0) == 0 && offsetof(BSIM3v0instance, head) == 0);

// Model parameter ids, the rows' own.
enum : int {
    BSIM3V1_MOD_CAPMOD = 101,
    BSIM3V1_MOD_NQSMOD = 102,
    BSIM3V1_MOD_MOBMOD = 103,
    BSIM3V1_MOD_NOIMOD = 104,
    BSIM3V1_MOD_PARAMCHK = 192,
    BSIM3V1_MOD_BINUNIT = 124,
    BSIM3V1_MOD_VERSION = 193,
    BSIM3V1_MOD_TOX = 105,
    BSIM3V1_MOD_CDSC = 106,
    BSIM3V1_MOD_CDSCB = 107,
    BSIM3V1_MOD_CDSCD = 181,
    BSIM3V1_MOD_CIT = 108,
    BSIM3V1_MOD_NFACTOR = 109,
    BSIM3V1_MOD_XJ = 110,
    BSIM3V1_MOD_VSAT = 111,
    BSIM3V1_MOD_AT = 112,
    BSIM3V1_MOD_A0 = 113,
    BSIM3V1_MOD_AGS = 182,
    BSIM3V1_MOD_A1 = 114,
    BSIM3V1_MOD_A2 = 115,
    BSIM3V1_MOD_KETA = 116,
    BSIM3V1_MOD_NSUB = 117,
    BSIM3V1_MOD_NCH = 118,
    BSIM3V1_MOD_NGATE = 120,
    BSIM3V1_MOD_GAMMA1 = 121,
    BSIM3V1_MOD_GAMMA2 = 122,
    BSIM3V1_MOD_VBX = 123,
    BSIM3V1_MOD_VBM = 125,
    BSIM3V1_MOD_XT = 126,
    BSIM3V1_MOD_K1 = 129,
    BSIM3V1_MOD_KT1 = 130,
    BSIM3V1_MOD_KT1L = 131,
    BSIM3V1_MOD_KT2 = 133,
    BSIM3V1_MOD_K2 = 132,
    BSIM3V1_MOD_K3 = 134,
    BSIM3V1_MOD_K3B = 135,
    BSIM3V1_MOD_W0 = 136,
    BSIM3V1_MOD_NLX = 137,
    BSIM3V1_MOD_DVT0 = 138,
    BSIM3V1_MOD_DVT1 = 139,
    BSIM3V1_MOD_DVT2 = 140,
    BSIM3V1_MOD_DVT0W = 141,
    BSIM3V1_MOD_DVT1W = 142,
    BSIM3V1_MOD_DVT2W = 143,
    BSIM3V1_MOD_DROUT = 144,
    BSIM3V1_MOD_DSUB = 145,
    BSIM3V1_MOD_VTH0 = 146,
    BSIM3V1_MOD_UA = 147,
    BSIM3V1_MOD_UA1 = 148,
    BSIM3V1_MOD_UB = 149,
    BSIM3V1_MOD_UB1 = 150,
    BSIM3V1_MOD_UC = 151,
    BSIM3V1_MOD_UC1 = 152,
    BSIM3V1_MOD_U0 = 153,
    BSIM3V1_MOD_UTE = 154,
    BSIM3V1_MOD_VOFF = 155,
    BSIM3V1_MOD_TNOM = 501,
    BSIM3V1_MOD_CGSO = 502,
    BSIM3V1_MOD_CGDO = 503,
    BSIM3V1_MOD_CGBO = 504,
    BSIM3V1_MOD_XPART = 505,
    BSIM3V1_MOD_ELM = 185,
    BSIM3V1_MOD_DELTA = 156,
    BSIM3V1_MOD_RSH = 506,
    BSIM3V1_MOD_RDSW = 157,
    BSIM3V1_MOD_PRWG = 179,
    BSIM3V1_MOD_PRWB = 180,
    BSIM3V1_MOD_PRT = 158,
    BSIM3V1_MOD_ETA0 = 161,
    BSIM3V1_MOD_ETAB = 162,
    BSIM3V1_MOD_PCLM = 163,
    BSIM3V1_MOD_PDIBLC1 = 164,
    BSIM3V1_MOD_PDIBLC2 = 165,
    BSIM3V1_MOD_PDIBLCB = 178,
    BSIM3V1_MOD_PSCBE1 = 166,
    BSIM3V1_MOD_PSCBE2 = 167,
    BSIM3V1_MOD_PVAG = 168,
    BSIM3V1_MOD_JS = 507,
    BSIM3V1_MOD_JSW = 546,
    BSIM3V1_MOD_PB = 508,
    BSIM3V1_MOD_NJ = 541,
    BSIM3V1_MOD_XTI = 542,
    BSIM3V1_MOD_MJ = 509,
    BSIM3V1_MOD_PBSW = 510,
    BSIM3V1_MOD_MJSW = 511,
    BSIM3V1_MOD_PBSWG = 543,
    BSIM3V1_MOD_MJSWG = 544,
    BSIM3V1_MOD_CJ = 512,
    BSIM3V1_MOD_VFBCV = 194,
    BSIM3V1_MOD_CJSW = 513,
    BSIM3V1_MOD_CJSWG = 545,
    BSIM3V1_MOD_LINT = 519,
    BSIM3V1_MOD_LL = 520,
    BSIM3V1_MOD_LLN = 521,
    BSIM3V1_MOD_LW = 522,
    BSIM3V1_MOD_LWN = 523,
    BSIM3V1_MOD_LWL = 524,
    BSIM3V1_MOD_LMIN = 525,
    BSIM3V1_MOD_LMAX = 526,
    BSIM3V1_MOD_WR = 169,
    BSIM3V1_MOD_WINT = 527,
    BSIM3V1_MOD_DWG = 170,
    BSIM3V1_MOD_DWB = 171,
    BSIM3V1_MOD_WL = 528,
    BSIM3V1_MOD_WLN = 529,
    BSIM3V1_MOD_WW = 530,
    BSIM3V1_MOD_WWN = 531,
    BSIM3V1_MOD_WWL = 532,
    BSIM3V1_MOD_WMIN = 533,
    BSIM3V1_MOD_WMAX = 534,
    BSIM3V1_MOD_B0 = 172,
    BSIM3V1_MOD_B1 = 173,
    BSIM3V1_MOD_CGSL = 186,
    BSIM3V1_MOD_CGDL = 187,
    BSIM3V1_MOD_CKAPPA = 188,
    BSIM3V1_MOD_CF = 189,
    BSIM3V1_MOD_CLC = 190,
    BSIM3V1_MOD_CLE = 191,
    BSIM3V1_MOD_DWC = 535,
    BSIM3V1_MOD_DLC = 536,
    BSIM3V1_MOD_ALPHA0 = 174,
    BSIM3V1_MOD_BETA0 = 175,
    BSIM3V1_MOD_NOIA = 516,
    BSIM3V1_MOD_NOIB = 517,
    BSIM3V1_MOD_NOIC = 518,
    BSIM3V1_MOD_EM = 537,
    BSIM3V1_MOD_EF = 538,
    BSIM3V1_MOD_AF = 539,
    BSIM3V1_MOD_KF = 540,
    BSIM3V1_MOD_HDIF = 198,
    BSIM3V1_MOD_NMOS = 514,
    BSIM3V1_MOD_PMOS = 515,
};

// Model given bits: 0 the channel type, then the rows with a field in
// table order, then the binned values group by group.
enum : int {
    BSIM3V1_TYPE_GIVEN = 0,
    BSIM3V1_CAPMOD_GIVEN = 1,
    BSIM3V1_NQSMOD_GIVEN = 2,
    BSIM3V1_MOBMOD_GIVEN = 3,
    BSIM3V1_NOIMOD_GIVEN = 4,
    BSIM3V1_PARAMCHK_GIVEN = 5,
    BSIM3V1_BINUNIT_GIVEN = 6,
    BSIM3V1_VERSION_GIVEN = 7,
    BSIM3V1_TOX_GIVEN = 8,
    BSIM3V1_CDSC_GIVEN = 9,
    BSIM3V1_CDSCB_GIVEN = 10,
    BSIM3V1_CDSCD_GIVEN = 11,
    BSIM3V1_CIT_GIVEN = 12,
    BSIM3V1_NFACTOR_GIVEN = 13,
    BSIM3V1_XJ_GIVEN = 14,
    BSIM3V1_VSAT_GIVEN = 15,
    BSIM3V1_AT_GIVEN = 16,
    BSIM3V1_A0_GIVEN = 17,
    BSIM3V1_AGS_GIVEN = 18,
    BSIM3V1_A1_GIVEN = 19,
    BSIM3V1_A2_GIVEN = 20,
    BSIM3V1_KETA_GIVEN = 21,
    BSIM3V1_NSUB_GIVEN = 22,
    BSIM3V1_NCH_GIVEN = 23,
    BSIM3V1_NGATE_GIVEN = 24,
    BSIM3V1_GAMMA1_GIVEN = 25,
    BSIM3V1_GAMMA2_GIVEN = 26,
    BSIM3V1_VBX_GIVEN = 27,
    BSIM3V1_VBM_GIVEN = 28,
    BSIM3V1_XT_GIVEN = 29,
    BSIM3V1_K1_GIVEN = 30,
    BSIM3V1_KT1_GIVEN = 31,
    BSIM3V1_KT1L_GIVEN = 32,
    BSIM3V1_KT2_GIVEN = 33,
    BSIM3V1_K2_GIVEN = 34,
    BSIM3V1_K3_GIVEN = 35,
    BSIM3V1_K3B_GIVEN = 36,
    BSIM3V1_W0_GIVEN = 37,
    BSIM3V1_NLX_GIVEN = 38,
    BSIM3V1_DVT0_GIVEN = 39,
    BSIM3V1_DVT1_GIVEN = 40,
    BSIM3V1_DVT2_GIVEN = 41,
    BSIM3V1_DVT0W_GIVEN = 42,
    BSIM3V1_DVT1W_GIVEN = 43,
    BSIM3V1_DVT2W_GIVEN = 44,
    BSIM3V1_DROUT_GIVEN = 45,
    BSIM3V1_DSUB_GIVEN = 46,
    BSIM3V1_VTH0_GIVEN = 47,
    BSIM3V1_UA_GIVEN = 48,
    BSIM3V1_UA1_GIVEN = 49,
    BSIM3V1_UB_GIVEN = 50,
    BSIM3V1_UB1_GIVEN = 51,
    BSIM3V1_UC_GIVEN = 52,
    BSIM3V1_UC1_GIVEN = 53,
    BSIM3V1_U0_GIVEN = 54,
    BSIM3V1_UTE_GIVEN = 55,
    BSIM3V1_VOFF_GIVEN = 56,
    BSIM3V1_TNOM_GIVEN = 57,
    BSIM3V1_CGSO_GIVEN = 58,
    BSIM3V1_CGDO_GIVEN = 59,
    BSIM3V1_CGBO_GIVEN = 60,
    BSIM3V1_XPART_GIVEN = 61,
    BSIM3V1_ELM_GIVEN = 62,
    BSIM3V1_DELTA_GIVEN = 63,
    BSIM3V1_RSH_GIVEN = 64,
    BSIM3V1_RDSW_GIVEN = 65,
    BSIM3V1_PRWG_GIVEN = 66,
    BSIM3V1_PRWB_GIVEN = 67,
    BSIM3V1_PRT_GIVEN = 68,
    BSIM3V1_ETA0_GIVEN = 69,
    BSIM3V1_ETAB_GIVEN = 70,
    BSIM3V1_PCLM_GIVEN = 71,
    BSIM3V1_PDIBLC1_GIVEN = 72,
    BSIM3V1_PDIBLC2_GIVEN = 73,
    BSIM3V1_PDIBLCB_GIVEN = 74,
    BSIM3V1_PSCBE1_GIVEN = 75,
    BSIM3V1_PSCBE2_GIVEN = 76,
    BSIM3V1_PVAG_GIVEN = 77,
    BSIM3V1_JS_GIVEN = 78,
    BSIM3V1_JSW_GIVEN = 79,
    BSIM3V1_PB_GIVEN = 80,
    BSIM3V1_NJ_GIVEN = 81,
    BSIM3V1_XTI_GIVEN = 82,
    BSIM3V1_MJ_GIVEN = 83,
    BSIM3V1_PBSW_GIVEN = 84,
    BSIM3V1_MJSW_GIVEN = 85,
    BSIM3V1_PBSWG_GIVEN = 86,
    BSIM3V1_MJSWG_GIVEN = 87,
    BSIM3V1_CJ_GIVEN = 88,
    BSIM3V1_VFBCV_GIVEN = 89,
    BSIM3V1_CJSW_GIVEN = 90,
    BSIM3V1_CJSWG_GIVEN = 91,
    BSIM3V1_LINT_GIVEN = 92,
    BSIM3V1_LL_GIVEN = 93,
    BSIM3V1_LLN_GIVEN = 94,
    BSIM3V1_LW_GIVEN = 95,
    BSIM3V1_LWN_GIVEN = 96,
    BSIM3V1_LWL_GIVEN = 97,
    BSIM3V1_LMIN_GIVEN = 98,
    BSIM3V1_LMAX_GIVEN = 99,
    BSIM3V1_WR_GIVEN = 100,
    BSIM3V1_WINT_GIVEN = 101,
    BSIM3V1_DWG_GIVEN = 102,
    BSIM3V1_DWB_GIVEN = 103,
    BSIM3V1_WL_GIVEN = 104,
    BSIM3V1_WLN_GIVEN = 105,
    BSIM3V1_WW_GIVEN = 106,
    BSIM3V1_WWN_GIVEN = 107,
    BSIM3V1_WWL_GIVEN = 108,
    BSIM3V1_WMIN_GIVEN = 109,
    BSIM3V1_WMAX_GIVEN = 110,
    BSIM3V1_B0_GIVEN = 111,
    BSIM3V1_B1_GIVEN = 112,
    BSIM3V1_CGSL_GIVEN = 113,
    BSIM3V1_CGDL_GIVEN = 114,
    BSIM3V1_CKAPPA_GIVEN = 115,
    BSIM3V1_CF_GIVEN = 116,
    BSIM3V1_CLC_GIVEN = 117,
    BSIM3V1_CLE_GIVEN = 118,
    BSIM3V1_DWC_GIVEN = 119,
    BSIM3V1_DLC_GIVEN = 120,
    BSIM3V1_ALPHA0_GIVEN = 121,
    BSIM3V1_BETA0_GIVEN = 122,
    BSIM3V1_NOIA_GIVEN = 123,
    BSIM3V1_NOIB_GIVEN = 124,
    BSIM3V1_NOIC_GIVEN = 125,
    BSIM3V1_EM_GIVEN = 126,
    BSIM3V1_EF_GIVEN = 127,
    BSIM3V1_AF_GIVEN = 128,
    BSIM3V1_KF_GIVEN = 129,
    BSIM3V1_HDIF_GIVEN = 130,
    BSIM3V1_BINNED_GIVEN_FIRST = 131,
};
static_assert(BSIM3V1_BINNED_GIVEN_FIRST + 3 * BSIM3V1_BINNED_COUNT <= 12 * 32);

// Indices in the binned list of the values the setter or the temperature
// pass converts; the ids of the length forms of nch and ngate (the width
// forms are 100 above, the cross-term forms 200).
constexpr int BSIM3V1_BIN_NCH = 14;
constexpr int BSIM3V1_BIN_NGATE = 15;
constexpr int BSIM3V1_BIN_VTH0 = 38;
constexpr int BSIM3V1_MOD_LNCH = 213;
constexpr int BSIM3V1_MOD_LNGATE = 215;

enum : int { BSIM3V1_INSTANCE_PARAM_COUNT = 21, BSIM3V1_MODEL_PARAM_COUNT = 367 };
static_assert(int(BSIM3V1_INSTANCE_PARAM_COUNT) <= int(BSIM3V0_INSTANCE_PARAM_COUNT));

extern const DevParamTable<BSIM3v1model> BSIM3v1modelTable;
extern const DevTableView BSIM3v1modelView;
// BSIM3v0's instance view cut to the first 21 rows.
extern const DevTableView BSIM3v1instanceView;
extern const std::array<ParamDescriptor, BSIM3V1_MODEL_PARAM_COUNT> BSIM3v1modelParams;
extern const int BSIM3v1instanceParamCount;
extern const int BSIM3v1modelParamCount;
// The binned values: keyword, the model's base field, the size record's field.
extern const DevBinnedField<BSIM3v1model, BSIM3v1sizeParams> BSIM3v1binnedFields[BSIM3V1_BINNED_COUNT];

ErrorCode BSIM3v1setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode BSIM3v1modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode BSIM3v1prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode BSIM3v1temp(ModelHeader* head, CircuitRecord* circuit);
// 1 when a finding is fatal, else 0 (also when the log cannot be opened).
int BSIM3v1parameterCheck(BSIM3v1model* model, BSIM3v1instance* here);
ErrorCode BSIM3v1load(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3v1loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM3v1loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode BSIM3v1noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
// The strong-inversion flicker-noise density of the unified model.
double BSIM3v1flickerNoiseDensity(
    const BSIM3v1model* model, const BSIM3v1instance* here, double vgs, double vds, double frequency, double temperature);

extern DeviceDescriptor BSIM3v1descriptor;
