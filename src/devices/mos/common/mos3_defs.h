// The level-3 MOSFET and its level-9 variant: the semi-empirical
// short-channel drain current (mos3_current.h) with the junction-depth
// short-channel factor, the static feedback of the drain on the threshold
// (eta), the narrow-width term (delta), mobility modulation by the gate
// (theta), velocity saturation (vmax), channel-length modulation (kappa)
// and weak inversion (nfs); Meyer and overlap gate capacitances,
// bulk-drain and bulk-source depletion junctions and optional drain and
// source series resistances.
//
// The two kinds share this instance and model record and every operation
// declared here (the mos3_*.cpp files beside it); each kind's own folder
// holds only its descriptor. They differ in the temperature pass's
// geometry limit (Mos3 refuses an effective length or width at or below
// 0, Mos9 one below 1e-6 m), in the flicker-noise density (Mos9 divides by
// m too) and in one description text of the instance table; Mos3Kind names
// the kind to the operations that differ.
//
// Phases:
//   MOS9prepare   model and instance defaults, 17 state slots, the internal
//                 drain and source nodes, 22 matrix elements (also the
//                 pole-zero preparation); BSIM3unprepare removes the nodes;
//   MOS3temp      the derived process parameters (tox, u0, kp, nsub, tpg,
//                 nss, delta) and every temperature-adjusted instance value;
//   MOS3load      terminal voltages (initialisation, prediction, bypass,
//                 limiting), junction currents, drain current, junction
//                 and Meyer charges, the companion stamps;
//   MOS3convCheck, MOS3initialCond, MOS2trunc, MOS9loadAc, MOS9loadPz,
//   MOS3noiseEval, MOS9distortion   as their slots say.
//
// The device is evaluated in its n-channel form: the channel type (+1 n,
// -1 p) multiplies the terminal voltage differences on the way in and the
// companion currents on the way out, and when vds < 0 drain and source
// exchange their roles (conductionMode -1).
#pragma once

#include "circuit/circuit.h"
#include "circuit/distortion.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "devices/mos/common/mos_constants.h"
#include "devices/mos/common/mos_descriptor.h"
#include "devices/mos/common/mos_kind_decls.h"
#include "devices/mos/common/mos_disto.h"
#include "devices/mos/common/mos_record.h"
#include "devices/mos/common/mos_set.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>


// The kind an operation runs for, where the two differ.
enum class Mos3Kind { Level3, Level9 };

struct Mos3Model {
    ModelHeader header;
    int channelType; // +1 n-channel, -1 p-channel
    double tnom; // kelvin
    double ld;
    double xl;
    double wd;
    double xw;
    double delvto;
    double js;
    double is;
    double rd;
    double rs;
    double rsh;
    double kp;
    double cgso;
    double cgdo;
    double cgbo;
    double oxideCapFactor; // per area, from tox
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
    double nsub;
    int tpg;
    double nss;
    double tox;
    double u0;
    double eta;
    double xj;
    double xd; // sqrt(alpha), 0 without nsub
    double narrowFactor; // delta pi eps_si / (2 cox)
    double delta; // as set
    double nfs;
    double theta;
    double vmax;
    double alpha; // 2 eps_si / (q nsub), 0 without nsub
    double kappa;
    double kf;
    double af;
    unsigned given[2]; // the bits below
};

// Given bits of the model (the second word from bit 32).
enum : int {
    MOS3_TYPE_GIVEN = 0,
    MOS3_LD_GIVEN = 1,
    MOS3_XL_GIVEN = 2,
    MOS3_WD_GIVEN = 3,
    MOS3_XW_GIVEN = 4,
    MOS3_DELVTO_GIVEN = 5,
    MOS3_JS_GIVEN = 6,
    MOS3_IS_GIVEN = 7,
    MOS3_RD_GIVEN = 8,
    MOS3_RS_GIVEN = 9,
    MOS3_RSH_GIVEN = 10,
    MOS3_KP_GIVEN = 11,
    MOS3_CGSO_GIVEN = 12,
    MOS3_CGDO_GIVEN = 13,
    MOS3_CGBO_GIVEN = 14,
    MOS3_VTO_GIVEN = 15,
    MOS3_CBD_GIVEN = 16,
    MOS3_CBS_GIVEN = 17,
    MOS3_CJ_GIVEN = 18,
    MOS3_CJSW_GIVEN = 19,
    MOS3_PB_GIVEN = 20,
    MOS3_MJ_GIVEN = 21,
    MOS3_MJSW_GIVEN = 22,
    MOS3_FC_GIVEN = 23,
    MOS3_PHI_GIVEN = 24,
    MOS3_GAMMA_GIVEN = 25,
    MOS3_NSUB_GIVEN = 26,
    MOS3_TPG_GIVEN = 27,
    MOS3_NSS_GIVEN = 28,
    MOS3_TOX_GIVEN = 29,
    MOS3_U0_GIVEN = 30,
    MOS3_ETA_GIVEN = 31,
    MOS3_XJ_GIVEN = 32,
    MOS3_DELTA_GIVEN = 33,
    MOS3_NFS_GIVEN = 34,
    MOS3_THETA_GIVEN = 35,
    MOS3_VMAX_GIVEN = 36,
    MOS3_KAPPA_GIVEN = 37,
    MOS3_TNOM_GIVEN = 38,
    MOS3_KF_GIVEN = 39,
    MOS3_AF_GIVEN = 40,
};

// Noise sources of one instance, in the order of their suffixes "_rd",
// "_rs", "_id", "_1overf" and "" (the total).
enum : int {
    MOS3_NOISE_RD = 0,
    MOS3_NOISE_RS = 1,
    MOS3_NOISE_ID = 2,
    MOS3_NOISE_FLICKER = 3,
    MOS3_NOISE_TOTAL = 4,
    MOS3_NOISE_SOURCES = 5,
};

// The per-instance sizes that load, small-signal and distortion operations
// share (the temperature pass computes them): effective length and width,
// saturation currents, overlap capacitances, Beta and the oxide
// capacitance of the channel.
struct Mos3Scaled {
    double leff;
    double weff;
    double drainSatCur;
    double sourceSatCur;
    double cgso; // GateSourceOverlapCap = cgso m Weff
    double cgdo; // GateDrainOverlapCap = cgdo m Weff
    double cgbo; // GateBulkOverlapCap = cgbo m Leff
    double beta; // tTransconductance m Weff / Leff
    double cox; // OxideCap = oxideCapFactor Leff m Weff
};

struct Mos3Instance {
    MosInstanceHead head; // terminals D, G, S, B; the internal D' and S'
    // What every load reads, first: the sizes and values of the
    // temperature pass, the last load's values, the merged stamps.
    Mos3Scaled scaled;
    double vt; // kT/q at the instance temperature
    double tSurfMob;
    double tPhi;
    double tVbi;
    double tVto;
    double sourcevcrit;
    double drainvcrit;
    double von; // times the channel type
    double vdsat; // times the channel type
    double id; // cd
    double ibs;
    double ibd;
    double gmbs;
    double gm;
    double gds;
    double gbd;
    double gbs;
    double sourceconductance;
    double drainconductance;
    int conductionMode; // +1 normal, -1 drain and source exchanged
    unsigned given[1]; // the bits below
    MosStampPlan stamps;
    // What the charges read (transient and small-signal loads).
    double tPb; // tBulkPot, the junction potential at temperature
    double tDepCorner; // tDepCap = fc tPb
    double capBD;
    double capBS;
    double cbd0; // czbd
    double cbdsw0; // czbdsw
    double cbs0; // czbs
    double cbssw0; // czbssw
    double fwdCapD1; // f2d: the capacitance of the continuation above the corner at 0 V
    double fwdCapD2; // f3d: its slope
    double fwdChargeD0; // f4d: the charge offset
    double fwdCapS1; // f2s
    double fwdCapS2; // f3s
    double fwdChargeS0; // f4s
    // The parameters and the rest of the temperature pass's values.
    double m;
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
    double tTransconductance;
    double tSatCur;
    double tSatCurDens;
    double tCbd;
    double tCbs;
    double tCj;
    double tCjsw;
    double icvbs;
    double icvds;
    double icvgs;
    MosElements elements;
    // The distortion setup's coefficients and the noise integration.
    MosDistortion disto;
    double noiseLastLogDensity[MOS3_NOISE_SOURCES];
    double noiseOutputIntegral[MOS3_NOISE_SOURCES];
    double noiseInputIntegral[MOS3_NOISE_SOURCES];
    // Sensitivity: the first parameter's number, its request bits, the gate
    // capacitances of the last load and the work array (freed with the
    // instance).
    int senParmNo;
    unsigned sensFlags; // MOS3_SENS_L, MOS3_SENS_W, MOS3_SENS_PERTURBED
    double sensCgs;
    double sensCgd;
    double sensCgb;
    double* sensValues;
};

static_assert(std::is_trivial_v<Mos3Model> && std::is_trivial_v<Mos3Instance>);
static_assert(offsetof(Mos3Instance, head) == 0);

// Instance given bits; MOS3_OFF holds the value of "off".
enum : int {
    MOS3_OFF = 0,
    MOS3_TEMP_GIVEN = 1,
    MOS3_DTEMP_GIVEN = 2,
    MOS3_M_GIVEN = 3,
    MOS3_L_GIVEN = 4,
    MOS3_W_GIVEN = 5,
    MOS3_AD_GIVEN = 6,
    MOS3_AS_GIVEN = 7,
    MOS3_NRD_GIVEN = 8,
    MOS3_NRS_GIVEN = 9,
    MOS3_PD_GIVEN = 10,
    MOS3_PS_GIVEN = 11,
    MOS3_ICVBS_GIVEN = 14,
    MOS3_ICVDS_GIVEN = 15,
    MOS3_ICVGS_GIVEN = 16,
};

// sensFlags bits; MOS3_SENS_PERTURBED_BIT numbers the perturbation bit
// for the family's sensitivity operations.
enum : unsigned { MOS3_SENS_L = 0x1, MOS3_SENS_W = 0x2, MOS3_SENS_PERTURBED = 0x4 };
inline constexpr int MOS3_SENS_PERTURBED_BIT = 2;
static_assert(MOS3_SENS_PERTURBED == 1u << MOS3_SENS_PERTURBED_BIT);

// Instance parameter ids.
enum : int {
    MOS3_W = 1,
    MOS3_L = 2,
    MOS3_AS = 3,
    MOS3_AD = 4,
    MOS3_PS = 5,
    MOS3_PD = 6,
    MOS3_NRS = 7,
    MOS3_NRD = 8,
    MOS3_OFF_PARAM = 9,
    MOS3_IC = 10,
    MOS3_IC_VBS = 11,
    MOS3_IC_VDS = 12,
    MOS3_IC_VGS = 13,
    MOS3_W_SENS = 14,
    MOS3_L_SENS = 15,
    MOS3_CB = 16,
    MOS3_CG = 17,
    MOS3_CS = 18,
    MOS3_POWER = 19,
    MOS3_MEYER_CGS_PARAM = 20, // no keyword
    MOS3_MEYER_CGD_PARAM = 21, // no keyword
    MOS3_DNODE = 22,
    MOS3_GNODE = 23,
    MOS3_SNODE = 24,
    MOS3_BNODE = 25,
    MOS3_DNODEPRIME = 26,
    MOS3_SNODEPRIME = 27,
    MOS3_SOURCECONDUCT = 28,
    MOS3_DRAINCONDUCT = 29,
    MOS3_VON = 30,
    MOS3_VDSAT = 31,
    MOS3_SOURCEVCRIT = 32,
    MOS3_DRAINVCRIT = 33,
    MOS3_CD = 34,
    MOS3_CBS_CURRENT = 35,
    MOS3_CBD_CURRENT = 36,
    MOS3_GMBS = 37,
    MOS3_GM = 38,
    MOS3_GDS = 39,
    MOS3_GBD = 40,
    MOS3_GBS = 41,
    MOS3_CAPBD = 42,
    MOS3_CAPBS = 43,
    MOS3_CAPZEROBIASBD = 44,
    MOS3_CAPZEROBIASBDSW = 45,
    MOS3_CAPZEROBIASBS = 46,
    MOS3_CAPZEROBIASBSSW = 47,
    MOS3_VBD_PARAM = 48,
    MOS3_VBS_PARAM = 49,
    MOS3_VGS_PARAM = 50,
    MOS3_VDS_PARAM = 51,
    MOS3_CAPGS = 52,
    MOS3_QGS_PARAM = 53,
    MOS3_CQGS_PARAM = 54,
    MOS3_CAPGD = 55,
    MOS3_QGD_PARAM = 56,
    MOS3_CQGD_PARAM = 57,
    MOS3_CAPGB = 58,
    MOS3_QGB_PARAM = 59,
    MOS3_CQGB_PARAM = 60,
    MOS3_QBD_PARAM = 61,
    MOS3_CQBD_PARAM = 62,
    MOS3_QBS_PARAM = 63,
    MOS3_CQBS_PARAM = 64,
    MOS3_W_SENS_REAL = 65,
    MOS3_W_SENS_IMAG = 66,
    MOS3_W_SENS_MAG = 67,
    MOS3_W_SENS_PH = 68,
    MOS3_W_SENS_CPLX = 69,
    MOS3_L_SENS_REAL = 70,
    MOS3_L_SENS_IMAG = 71,
    MOS3_L_SENS_MAG = 72,
    MOS3_L_SENS_PH = 73,
    MOS3_L_SENS_CPLX = 74,
    MOS3_W_SENS_DC = 75,
    MOS3_L_SENS_DC = 76,
    MOS3_TEMP = 77,
    MOS3_SOURCERESIST = 78,
    MOS3_DRAINRESIST = 79,
    MOS3_M = 80,
    MOS3_DTEMP = 81,
};

// Model parameter ids.
enum : int {
    MOS3_MOD_VTO = 101,
    MOS3_MOD_KP = 102,
    MOS3_MOD_GAMMA = 103,
    MOS3_MOD_PHI = 104,
    MOS3_MOD_RD = 105,
    MOS3_MOD_RS = 106,
    MOS3_MOD_CBD = 107,
    MOS3_MOD_CBS = 108,
    MOS3_MOD_IS = 109,
    MOS3_MOD_PB = 110,
    MOS3_MOD_CGSO = 111,
    MOS3_MOD_CGDO = 112,
    MOS3_MOD_CGBO = 113,
    MOS3_MOD_RSH = 114,
    MOS3_MOD_CJ = 115,
    MOS3_MOD_MJ = 116,
    MOS3_MOD_CJSW = 117,
    MOS3_MOD_MJSW = 118,
    MOS3_MOD_JS = 119,
    MOS3_MOD_TOX = 120,
    MOS3_MOD_LD = 121,
    MOS3_MOD_U0 = 122,
    MOS3_MOD_FC = 123,
    MOS3_MOD_NSUB = 124,
    MOS3_MOD_TPG = 125,
    MOS3_MOD_NSS = 126,
    MOS3_MOD_ETA = 127,
    MOS3_MOD_DELTA = 128,
    MOS3_MOD_NFS = 129,
    MOS3_MOD_THETA = 130,
    MOS3_MOD_VMAX = 131,
    MOS3_MOD_KAPPA = 132,
    MOS3_MOD_NMOS = 133,
    MOS3_MOD_PMOS = 134,
    MOS3_MOD_XJ = 135,
    MOS3_MOD_XD = 138,
    MOS3_MOD_ALPHA = 139,
    MOS3_MOD_INPUT_DELTA = 140,
    MOS3_MOD_TNOM = 141,
    MOS3_MOD_KF = 142,
    MOS3_MOD_AF = 143,
    MOS3_MOD_TYPE = 144,
    MOS3_MOD_XL = 145,
    MOS3_MOD_WD = 146,
    MOS3_MOD_XW = 147,
    MOS3_MOD_DELVTO = 148,
};

enum : int { MOS3_INSTANCE_PARAM_COUNT = 81, MOS3_MODEL_PARAM_COUNT = 49 };

extern DeviceDescriptor MOS3descriptor;
extern const DevParamTable<Mos3Instance> MOS3instanceTable;
extern const DevParamTable<Mos3Instance> MOS9instanceTable;
extern const DevParamTable<Mos3Model> MOS3modelTable;
extern const DevTableView MOS3instanceView, MOS3modelView;
// The two kinds' instance rows differ in the description of dtemp.
extern const MosParamLists<MOS3_INSTANCE_PARAM_COUNT, MOS3_MODEL_PARAM_COUNT> MOS3params, MOS9params;

// The set: the tables' rows, and ic, the sensitivity requests and the
// channel type (mos_set.h).
inline constexpr MosInstanceSetIds MOS3setIds { MOS3_IC, MOS3_L_SENS, MOS3_W_SENS,
    MOS3_ICVDS_GIVEN, MOS3_ICVGS_GIVEN, MOS3_ICVBS_GIVEN };
inline constexpr auto* MOS3setParam
    = &MOSsensFlagSetParam<Mos3Instance, MOS3instanceTable, MOS3setIds, MOS3_SENS_L, MOS3_SENS_W>;
// xd, alpha and input_delta are derived or asked only: setting them gives
// 7, as an unknown id does.
inline constexpr auto* MOS9setModelParam
    = &MOSsetModelParamOf<Mos3Model, MOS3modelTable, MOS3_MOD_NMOS, MOS3_MOD_PMOS, MOS3_TYPE_GIVEN>;
ErrorCode MOS3askAs(
    Mos3Kind kind, CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
MOS_KIND_ASKS(MOS3);
ErrorCode MOS9prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode MOS3tempAs(Mos3Kind kind, ModelHeader* head, CircuitRecord* circuit);
ErrorCode MOS3temp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MOS3load(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MOS3convCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MOS3initialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MOS9loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MOS9loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode MOS3noiseEvalAs(Mos3Kind kind, int mode, int operation, ModelHeader* head, CircuitRecord* circuit,
    NoiseData* data, double* outputNoise);
ErrorCode MOS3noiseEval(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
ErrorCode MOS9distortion(int mode, ModelHeader* head, CircuitRecord* circuit);
ErrorCode MOS3freeAll(ModelHeader** head);
MOS_KIND_SENS(MOS3);
ErrorCode MOS9printSens(ModelHeader* head, CircuitRecord* circuit);

// The instance's sizes at its temperature (MOS3temp keeps them in
// `scaled`).
inline Mos3Scaled MOS3scaled(const Mos3Model* model, const Mos3Instance* here)
{
    Mos3Scaled s;
    s.leff = here->l - 2.0 * model->ld + model->xl;
    s.weff = here->w - 2.0 * model->wd + model->xw;
    if (here->tSatCurDens == 0.0 || here->ad == 0.0 || here->as == 0.0) {
        s.drainSatCur = here->tSatCur * here->m;
        s.sourceSatCur = s.drainSatCur;
    } else {
        s.drainSatCur = here->tSatCurDens * here->m * here->ad;
        s.sourceSatCur = here->tSatCurDens * here->m * here->as;
    }
    s.cgso = model->cgso * here->m * s.weff;
    s.cgdo = model->cgdo * here->m * s.weff;
    s.cgbo = model->cgbo * here->m * s.leff;
    s.beta = here->tTransconductance * here->m * s.weff / s.leff;
    s.cox = model->oxideCapFactor * s.leff * here->m * s.weff;
    return s;
}
