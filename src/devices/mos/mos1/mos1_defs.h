// The level-1 MOSFET: the Shichman-Hodges square-law drain current with
// body effect and channel-length modulation, Meyer gate capacitances and
// overlap capacitances, bulk-drain and bulk-source depletion junctions and
// optional drain and source series resistances.
//
// Phases:
//   MOS1prepare   model and instance defaults, 17 state slots, the internal
//                 drain and source nodes (for a non-zero resistance), 22
//                 matrix elements; BSIM3unprepare removes the nodes again;
//   MOS1temp      the derived process parameters (tox, nsub, tpg, nss) and
//                 every temperature-adjusted instance value;
//   MOS1load      terminal voltages (initialisation, prediction, bypass,
//                 limiting), junction currents, drain current, junction
//                 and Meyer charges, the companion stamps;
//   MOS1convCheck, MOS1initialCond, MOS2trunc, MOS1loadAc, MOS1loadPz,
//   MOS1noiseEval, MOS1distortion   as their slots say.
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
#include "devices/mos/common/mos_descriptor.h"
#include "devices/mos/common/mos_kind_decls.h"
#include "devices/mos/common/mos_disto.h"
#include "devices/mos/common/mos_record.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>

// The records: those the level-2 kind shares (mos_record.h).
struct Mos1Model : MosLevelModel { };

// The model given bits the kind's own code tests (mos_record.h).
enum : int {
    MOS1_TYPE_GIVEN = MOS12_TYPE_GIVEN,
    MOS1_TNOM_GIVEN = MOS12_TNOM_GIVEN,
    MOS1_VTO_GIVEN = MOS12_VTO_GIVEN,
    MOS1_KP_GIVEN = MOS12_KP_GIVEN,
    MOS1_GAMMA_GIVEN = MOS12_GAMMA_GIVEN,
    MOS1_PHI_GIVEN = MOS12_PHI_GIVEN,
    MOS1_RD_GIVEN = MOS12_RD_GIVEN,
    MOS1_RS_GIVEN = MOS12_RS_GIVEN,
    MOS1_RSH_GIVEN = MOS12_RSH_GIVEN,
    MOS1_CBD_GIVEN = MOS12_CBD_GIVEN,
    MOS1_CBS_GIVEN = MOS12_CBS_GIVEN,
    MOS1_CJ_GIVEN = MOS12_CJ_GIVEN,
    MOS1_CJSW_GIVEN = MOS12_CJSW_GIVEN,
    MOS1_NSUB_GIVEN = MOS12_NSUB_GIVEN,
    MOS1_TPG_GIVEN = MOS12_TPG_GIVEN,
    MOS1_NSS_GIVEN = MOS12_NSS_GIVEN,
    MOS1_TOX_GIVEN = MOS12_TOX_GIVEN,
    MOS1_U0_GIVEN = MOS12_U0_GIVEN,
};

// Noise sources of one instance, in the order of their suffixes "_rd",
// "_rs", "_id", "_1overf" and "" (the total).
enum : int {
    MOS1_NOISE_RD = 0,
    MOS1_NOISE_RS = 1,
    MOS1_NOISE_ID = 2,
    MOS1_NOISE_FLICKER = 3,
    MOS1_NOISE_TOTAL = 4,
    MOS1_NOISE_SOURCES = MOS_NOISE_SOURCES,
};

struct Mos1Instance : MosLevelInstance { };

static_assert(std::is_trivial_v<Mos1Model> && std::is_trivial_v<Mos1Instance>);

// Instance given bits; MOS1_OFF holds the value of "off".
enum : int {
    MOS1_OFF = 0,
    MOS1_TEMP_GIVEN = 1,
    MOS1_DTEMP_GIVEN = 2,
    MOS1_M_GIVEN = 3,
    MOS1_L_GIVEN = 4,
    MOS1_W_GIVEN = 5,
    MOS1_AD_GIVEN = 6,
    MOS1_AS_GIVEN = 7,
    MOS1_NRD_GIVEN = 8,
    MOS1_NRS_GIVEN = 9,
    MOS1_PD_GIVEN = 10,
    MOS1_PS_GIVEN = 11,
    MOS1_ICVBS_GIVEN = 14,
    MOS1_ICVDS_GIVEN = 15,
    MOS1_ICVGS_GIVEN = 16,
};

// Instance parameter ids.
enum : int {
    MOS1_W = 1,
    MOS1_L = 2,
    MOS1_AS = 3,
    MOS1_AD = 4,
    MOS1_PS = 5,
    MOS1_PD = 6,
    MOS1_NRS = 7,
    MOS1_NRD = 8,
    MOS1_OFF_PARAM = 9,
    MOS1_IC = 10,
    MOS1_IC_VBS = 11,
    MOS1_IC_VDS = 12,
    MOS1_IC_VGS = 13,
    MOS1_W_SENS = 14,
    MOS1_L_SENS = 15,
    MOS1_CB = 16,
    MOS1_CG = 17,
    MOS1_CS = 18,
    MOS1_POWER = 19,
    MOS1_TEMP = 20,
    MOS1_M = 21,
    MOS1_DTEMP = 22,
    MOS1_DNODE = 203,
    MOS1_GNODE = 204,
    MOS1_SNODE = 205,
    MOS1_BNODE = 206,
    MOS1_DNODEPRIME = 207,
    MOS1_SNODEPRIME = 208,
    MOS1_SOURCECONDUCT = 209,
    MOS1_DRAINCONDUCT = 210,
    MOS1_VON = 211,
    MOS1_VDSAT = 212,
    MOS1_SOURCEVCRIT = 213,
    MOS1_DRAINVCRIT = 214,
    MOS1_CD = 215,
    MOS1_CBS_CURRENT = 216,
    MOS1_CBD_CURRENT = 217,
    MOS1_GMBS = 218,
    MOS1_GM = 219,
    MOS1_GDS = 220,
    MOS1_GBD = 221,
    MOS1_GBS = 222,
    MOS1_CAPBD = 223,
    MOS1_CAPBS = 224,
    MOS1_CAPZEROBIASBD = 225,
    MOS1_CAPZEROBIASBDSW = 226,
    MOS1_CAPZEROBIASBS = 227,
    MOS1_CAPZEROBIASBSSW = 228,
    MOS1_VBD_PARAM = 229,
    MOS1_VBS_PARAM = 230,
    MOS1_VGS_PARAM = 231,
    MOS1_VDS_PARAM = 232,
    MOS1_CAPGS = 233,
    MOS1_QGS_PARAM = 234,
    MOS1_CQGS_PARAM = 235,
    MOS1_CAPGD = 236,
    MOS1_QGD_PARAM = 237,
    MOS1_CQGD_PARAM = 238,
    MOS1_CAPGB = 239,
    MOS1_QGB_PARAM = 240,
    MOS1_CQGB_PARAM = 241,
    MOS1_QBD_PARAM = 242,
    MOS1_CQBD_PARAM = 243,
    MOS1_QBS_PARAM = 244,
    MOS1_CQBS_PARAM = 245,
    MOS1_L_SENS_REAL = 246,
    MOS1_L_SENS_IMAG = 247,
    MOS1_L_SENS_MAG = 248,
    MOS1_L_SENS_PH = 249,
    MOS1_L_SENS_CPLX = 250,
    MOS1_W_SENS_REAL = 251,
    MOS1_W_SENS_IMAG = 252,
    MOS1_W_SENS_MAG = 253,
    MOS1_W_SENS_PH = 254,
    MOS1_W_SENS_CPLX = 255,
    MOS1_L_SENS_DC = 256,
    MOS1_W_SENS_DC = 257,
    MOS1_SOURCERESIST = 258,
    MOS1_DRAINRESIST = 259,
};

// Model parameter ids.
enum : int {
    MOS1_MOD_VTO = 101,
    MOS1_MOD_KP = 102,
    MOS1_MOD_GAMMA = 103,
    MOS1_MOD_PHI = 104,
    MOS1_MOD_LAMBDA = 105,
    MOS1_MOD_RD = 106,
    MOS1_MOD_RS = 107,
    MOS1_MOD_CBD = 108,
    MOS1_MOD_CBS = 109,
    MOS1_MOD_IS = 110,
    MOS1_MOD_PB = 111,
    MOS1_MOD_CGSO = 112,
    MOS1_MOD_CGDO = 113,
    MOS1_MOD_CGBO = 114,
    MOS1_MOD_CJ = 115,
    MOS1_MOD_MJ = 116,
    MOS1_MOD_CJSW = 117,
    MOS1_MOD_MJSW = 118,
    MOS1_MOD_JS = 119,
    MOS1_MOD_TOX = 120,
    MOS1_MOD_LD = 121,
    MOS1_MOD_RSH = 122,
    MOS1_MOD_U0 = 123,
    MOS1_MOD_FC = 124,
    MOS1_MOD_NSUB = 125,
    MOS1_MOD_TPG = 126,
    MOS1_MOD_NSS = 127,
    MOS1_MOD_NMOS = 128,
    MOS1_MOD_PMOS = 129,
    MOS1_MOD_TNOM = 130,
    MOS1_MOD_KF = 131,
    MOS1_MOD_AF = 132,
    MOS1_MOD_TYPE = 133,
};

enum : int { MOS1_INSTANCE_PARAM_COUNT = 80, MOS1_MODEL_PARAM_COUNT = 35 };

MOS_KIND_TABLES(MOS1, MOS1, Mos1Instance, Mos1Model, MOS1_INSTANCE_PARAM_COUNT, MOS1_MODEL_PARAM_COUNT);

MOS_KIND_SETS(MOS1);
MOS_KIND_ASKS(MOS1);
MOS_KIND_PASSES(MOS1);
MOS_KIND_CONV_IC(MOS1);
MOS_KIND_SMALL(MOS1);
ErrorCode MOS1distortion(int mode, ModelHeader* head, CircuitRecord* circuit);

// The body-effect square root at the bulk voltage x (vbs in normal mode,
// vbd reversed) and its derivative factor: sarg and gamma / (2 sqrt tPhi)
// or gamma / (2 sarg), so that gmbs = gm * factor.
struct Mos1Body {
    double sarg;
    double factor;
};

// Forward bias (x > 0) linearises sarg in x, so its slope there is
// -1 / (2 sqrt tPhi), and 0 where sarg is clipped at 0.
inline Mos1Body MOS1body(double tPhi, double gamma, double x)
{
    // Without body effect sarg does not enter von (gamma sarg = 0).
    if (gamma == 0.0)
        return { 0.0, 0.0 };
    if (x <= 0.0) {
        const double sarg = std::sqrt(tPhi - x);
        return { sarg, sarg > 0.0 ? gamma / (2.0 * sarg) : 0.0 };
    }
    const double s0 = std::sqrt(tPhi);
    const double sarg = s0 - x / (2.0 * s0);
    if (sarg <= 0.0)
        return { 0.0, 0.0 };
    return { sarg, gamma / (2.0 * s0) };
}
