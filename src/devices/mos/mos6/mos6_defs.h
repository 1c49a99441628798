// The level-6 MOSFET: an n-th power law of the gate overdrive for the
// saturation current and voltage (idsat = betac vgon^nc, vdsat = kv
// vgon^nv), a threshold with a square-root and a linear bulk term and a
// static drain feedback, bulk-dependent channel-length modulation, Meyer
// and overlap gate capacitances, bulk-drain and bulk-source depletion
// junctions and optional drain and source series resistances.
//
// Phases:
//   MOS6prepare   model and instance defaults, 17 state slots, the internal
//                 drain and source nodes "<inst>#drain", "<inst>#source"
//                 (for a non-zero resistance), 22 matrix elements; it is
//                 also the pole-zero preparation, which keeps the nodes;
//                 BSIM3unprepare removes them again;
//   MOS6temp      the derived process parameters (tox, kc, u0, nsub, phi,
//                 tpg, gamma, nss, vto) and every temperature-adjusted
//                 instance value;
//   MOS6load      terminal voltages (initialisation, prediction, bypass,
//                 limiting), junction currents, drain current, junction
//                 and Meyer charges, the companion stamps;
//   MOS6convCheck, MOS6initialCond, MOS2trunc, MOS6loadAc, MOS6loadPz
//                 as their slots say; MOS6noiseEval and MOS6distortion
//                 only say that the kind adds nothing there.
//
// The stored currents, conductances and charges are those of one device;
// every stamp, right-hand side and the asks the table marks carry the
// multiplier m. The device is evaluated in its n-channel form: the channel
// type (+1 n, -1 p) multiplies the terminal voltage differences on the way
// in and the companion currents on the way out, and when vds < 0 drain and
// source exchange their roles (conductionMode -1).
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "devices/mos/common/mos_descriptor.h"
#include "devices/mos/common/mos_kind_decls.h"
#include "devices/mos/common/mos_record.h"
#include "devices/mos/common/mos_set.h"

#include <array>
#include <cstddef>
#include <type_traits>

struct Mos6Model {
    ModelHeader header;
    int channelType; // +1 n-channel, -1 p-channel (asked as type)
    double tnom; // kelvin
    double ld;
    double js;
    double is;
    double rd;
    double rs;
    double rsh;
    double kv;
    double nv;
    double kc;
    double nc;
    double nvth; // stored and reported only
    double ps;   // stored and reported only
    double cgso;
    double cgdo;
    double cgbo;
    double oxideCapFactor; // per area, from tox; 0 without it
    double vto;
    double cbd;
    double cbs;
    double cj;
    double cjsw;
    double pb;
    double mj;
    double mjsw;
    double fc;
    double phi;
    double gamma;
    double gamma1;
    double sigma;
    double lambda; // feeds lambda0 only
    double lambda0;
    double lambda1;
    double nsub;
    int tpg;
    double nss;
    double tox;
    double u0;
    unsigned given[2]; // the bits below
};

// Given bits of the model: one per settable row, in table order (nmos and
// pmos share the bit of the channel type).
enum : int {
    MOS6_VTO_GIVEN = 0,
    MOS6_KV_GIVEN = 1,
    MOS6_NV_GIVEN = 2,
    MOS6_KC_GIVEN = 3,
    MOS6_NC_GIVEN = 4,
    MOS6_NVTH_GIVEN = 5,
    MOS6_MOD_PS_GIVEN = 6,
    MOS6_GAMMA_GIVEN = 7,
    MOS6_GAMMA1_GIVEN = 8,
    MOS6_SIGMA_GIVEN = 9,
    MOS6_PHI_GIVEN = 10,
    MOS6_LAMBDA_GIVEN = 11,
    MOS6_LAMBDA0_GIVEN = 12,
    MOS6_LAMBDA1_GIVEN = 13,
    MOS6_RD_GIVEN = 14,
    MOS6_RS_GIVEN = 15,
    MOS6_CBD_GIVEN = 16,
    MOS6_CBS_GIVEN = 17,
    MOS6_IS_GIVEN = 18,
    MOS6_PB_GIVEN = 19,
    MOS6_CGSO_GIVEN = 20,
    MOS6_CGDO_GIVEN = 21,
    MOS6_CGBO_GIVEN = 22,
    MOS6_RSH_GIVEN = 23,
    MOS6_CJ_GIVEN = 24,
    MOS6_MJ_GIVEN = 25,
    MOS6_CJSW_GIVEN = 26,
    MOS6_MJSW_GIVEN = 27,
    MOS6_JS_GIVEN = 28,
    MOS6_LD_GIVEN = 29,
    MOS6_TOX_GIVEN = 30,
    MOS6_U0_GIVEN = 31,
    MOS6_FC_GIVEN = 32,
    MOS6_TYPE_GIVEN = 33,
    MOS6_TPG_GIVEN = 34,
    MOS6_NSUB_GIVEN = 35,
    MOS6_NSS_GIVEN = 36,
    MOS6_TNOM_GIVEN = 37,
};

// The sizes of one device that the loads read, set by the temperature
// pass: the effective length, the junction saturation currents, the
// overlap capacitances, betac and the channel's oxide capacitance.
struct Mos6Scaled {
    double leff;
    double drainSatCur;
    double sourceSatCur;
    double cgso; // cgso w
    double cgdo; // cgdo w
    double cgbo; // cgbo leff
    double betac; // kcTemp w / leff
    double cox;   // oxideCapFactor leff w
};

// The fields the load reads come first, in the order it reads them: the
// sizes, the last load's values, the thresholds and the merged stamps;
// then what the charges read, then the parameters and the rest of the
// temperature pass's values.
struct Mos6Instance {
    MosInstanceHead head; // terminals D, G, S, B; dNodePrime and sNodePrime
    Mos6Scaled scaled;
    double vt; // kT/q at the instance temperature
    double m;
    double von;
    double vdsat;
    double id; // drain current (asked as id or cd)
    double ibs;
    double ibd;
    double gmbs;
    double gm;
    double gds;
    double gbd;
    double gbs;
    double sourcevcrit;
    double drainvcrit;
    double tPhi;
    double vbiTemp;
    double tVto;
    double sourceconductance;
    double drainconductance;
    int conductionMode; // +1 normal, -1 drain and source exchanged
    unsigned given[1]; // the bits below
    MosStampPlan stamps;
    // What the charges read (transient and small-signal loads).
    double tPb;
    double tDepCorner;
    double capBD;
    double capBS;
    double cbd0;
    double cbdsw0;
    double cbs0;
    double cbssw0;
    double fwdCapD1;
    double fwdCapD2;
    double fwdChargeD0;
    double fwdCapS1;
    double fwdCapS2;
    double fwdChargeS0;
    // The parameters and the rest of the temperature pass's values.
    double l;
    double w;
    double ad;
    double as;
    double nrd;
    double nrs;
    double pd;
    double ps;
    double temp; // kelvin
    double dtemp;
    double kvTemp;
    double kcTemp;
    double u0Temp;
    double satCurTemp;
    double satCurDensTemp;
    double cbdTemp;
    double cbsTemp;
    double cjTemp;
    double cjswTemp;
    double icvbs;
    double icvds;
    double icvgs;
    // The matrix elements, in the order prepare obtains them.
    MosElements elements;
    int senParmNo;
    unsigned sensFlags; // bit 0 sens_l, bit 1 sens_w, bit 2 perturbed (never set here)
};

static_assert(std::is_trivial_v<Mos6Model> && std::is_trivial_v<Mos6Instance>);
static_assert(offsetof(Mos6Instance, head) == 0);

// Instance flag bits: bit 0 holds "off", then one given bit per settable
// row in table order (ic sets the bits of icvds, icvgs and icvbs).
enum : int {
    MOS6_OFF = 0,
    MOS6_L_GIVEN = 1,
    MOS6_W_GIVEN = 2,
    MOS6_M_GIVEN = 3,
    MOS6_AD_GIVEN = 4,
    MOS6_AS_GIVEN = 5,
    MOS6_PD_GIVEN = 6,
    MOS6_PS_GIVEN = 7,
    MOS6_NRD_GIVEN = 8,
    MOS6_NRS_GIVEN = 9,
    MOS6_ICVDS_GIVEN = 10,
    MOS6_ICVGS_GIVEN = 11,
    MOS6_ICVBS_GIVEN = 12,
    MOS6_TEMP_GIVEN = 13,
    MOS6_DTEMP_GIVEN = 14,
};

enum : unsigned { MOS6_SENS_L = 0x1, MOS6_SENS_W = 0x2, MOS6_SENS_PERTURBED = 0x4 };

// Instance parameter ids.
enum : int {
    MOS6_W = 1,
    MOS6_L = 2,
    MOS6_AS = 3,
    MOS6_AD = 4,
    MOS6_PS = 5,
    MOS6_PD = 6,
    MOS6_NRS = 7,
    MOS6_NRD = 8,
    MOS6_OFF_PARAM = 9,
    MOS6_IC = 10,
    MOS6_IC_VBS = 11,
    MOS6_IC_VDS = 12,
    MOS6_IC_VGS = 13,
    MOS6_W_SENS = 14,
    MOS6_L_SENS = 15,
    MOS6_CB = 16,
    MOS6_CG = 17,
    MOS6_CS = 18,
    MOS6_POWER = 19,
    MOS6_TEMP = 20,
    MOS6_DTEMP = 21,
    MOS6_M = 22,
    MOS6_DNODE = 203,
    MOS6_GNODE = 204,
    MOS6_SNODE = 205,
    MOS6_BNODE = 206,
    MOS6_DNODEPRIME = 207,
    MOS6_SNODEPRIME = 208,
    MOS6_SOURCECONDUCT = 209,
    MOS6_DRAINCONDUCT = 210,
    MOS6_VON = 211,
    MOS6_VDSAT = 212,
    MOS6_SOURCEVCRIT = 213,
    MOS6_DRAINVCRIT = 214,
    MOS6_CD = 215,
    MOS6_CBS_CURRENT = 216,
    MOS6_CBD_CURRENT = 217,
    MOS6_GMBS = 218,
    MOS6_GM = 219,
    MOS6_GDS = 220,
    MOS6_GBD = 221,
    MOS6_GBS = 222,
    MOS6_CAPBD = 223,
    MOS6_CAPBS = 224,
    MOS6_CAPZEROBIASBD = 225,
    MOS6_CAPZEROBIASBDSW = 226,
    MOS6_CAPZEROBIASBS = 227,
    MOS6_CAPZEROBIASBSSW = 228,
    MOS6_VBD_PARAM = 229,
    MOS6_VBS_PARAM = 230,
    MOS6_VGS_PARAM = 231,
    MOS6_VDS_PARAM = 232,
    MOS6_CAPGS = 233,
    MOS6_QGS_PARAM = 234,
    MOS6_CQGS_PARAM = 235,
    MOS6_CAPGD = 236,
    MOS6_QGD_PARAM = 237,
    MOS6_CQGD_PARAM = 238,
    MOS6_CAPGB = 239,
    MOS6_QGB_PARAM = 240,
    MOS6_CQGB_PARAM = 241,
    MOS6_QBD_PARAM = 242,
    MOS6_CQBD_PARAM = 243,
    MOS6_QBS_PARAM = 244,
    MOS6_CQBS_PARAM = 245,
    MOS6_L_SENS_REAL = 246,
    MOS6_L_SENS_IMAG = 247,
    MOS6_L_SENS_MAG = 248,
    MOS6_L_SENS_PH = 249,
    MOS6_L_SENS_CPLX = 250,
    MOS6_W_SENS_REAL = 251,
    MOS6_W_SENS_IMAG = 252,
    MOS6_W_SENS_MAG = 253,
    MOS6_W_SENS_PH = 254,
    MOS6_W_SENS_CPLX = 255,
    MOS6_L_SENS_DC = 256,
    MOS6_W_SENS_DC = 257,
    MOS6_SOURCERESIST = 258,
    MOS6_DRAINRESIST = 259,
};

// Model parameter ids.
enum : int {
    MOS6_MOD_VTO = 101,
    MOS6_MOD_KV = 102,
    MOS6_MOD_NV = 103,
    MOS6_MOD_KC = 104,
    MOS6_MOD_NC = 105,
    MOS6_MOD_NVTH = 106,
    MOS6_MOD_PS = 107,
    MOS6_MOD_GAMMA = 108,
    MOS6_MOD_GAMMA1 = 109,
    MOS6_MOD_SIGMA = 110,
    MOS6_MOD_PHI = 111,
    MOS6_MOD_LAMBDA = 112,
    MOS6_MOD_LAMBDA0 = 113,
    MOS6_MOD_LAMBDA1 = 114,
    MOS6_MOD_RD = 115,
    MOS6_MOD_RS = 116,
    MOS6_MOD_CBD = 117,
    MOS6_MOD_CBS = 118,
    MOS6_MOD_IS = 119,
    MOS6_MOD_PB = 120,
    MOS6_MOD_CGSO = 121,
    MOS6_MOD_CGDO = 122,
    MOS6_MOD_CGBO = 123,
    MOS6_MOD_CJ = 124,
    MOS6_MOD_MJ = 125,
    MOS6_MOD_CJSW = 126,
    MOS6_MOD_MJSW = 127,
    MOS6_MOD_JS = 128,
    MOS6_MOD_TOX = 129,
    MOS6_MOD_LD = 130,
    MOS6_MOD_RSH = 131,
    MOS6_MOD_U0 = 132,
    MOS6_MOD_FC = 133,
    MOS6_MOD_NSUB = 134,
    MOS6_MOD_TPG = 135,
    MOS6_MOD_NSS = 136,
    MOS6_MOD_NMOS = 137,
    MOS6_MOD_PMOS = 138,
    MOS6_MOD_TNOM = 139,
    MOS6_MOD_TYPE = 140,
};

enum : int { MOS6_INSTANCE_PARAM_COUNT = 80, MOS6_MODEL_PARAM_COUNT = 42 };

MOS_KIND_TABLES(MOS6, MOS6, Mos6Instance, Mos6Model, MOS6_INSTANCE_PARAM_COUNT, MOS6_MODEL_PARAM_COUNT);

// The set: the tables' rows, and ic, the sensitivity requests and the
// channel type (mos_set.h).
inline constexpr MosInstanceSetIds MOS6setIds { MOS6_IC, MOS6_L_SENS, MOS6_W_SENS,
    MOS6_ICVDS_GIVEN, MOS6_ICVGS_GIVEN, MOS6_ICVBS_GIVEN };
inline constexpr auto* MOS6setParam
    = &MOSsensFlagSetParam<Mos6Instance, MOS6instanceTable, MOS6setIds, MOS6_SENS_L, MOS6_SENS_W>;
inline constexpr auto* MOS6setModelParam
    = &MOSsetModelParamOf<Mos6Model, MOS6modelTable, MOS6_MOD_NMOS, MOS6_MOD_PMOS, MOS6_TYPE_GIVEN>;
MOS_KIND_ASKS(MOS6);
MOS_KIND_PASSES(MOS6);
MOS_KIND_CONV_IC(MOS6);
MOS_KIND_SMALL(MOS6);
ErrorCode MOS6distortion(int mode, ModelHeader* head, CircuitRecord* circuit);
