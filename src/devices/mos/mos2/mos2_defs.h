// The level-2 MOSFET: the bulk-charge drain current with short- and
// narrow-channel threshold corrections, field-dependent mobility,
// Grove-Frohman saturation or velocity saturation, channel-length
// modulation and weak inversion (mos2_current.h), Meyer and overlap gate
// capacitances, bulk-drain and bulk-source depletion junctions and optional
// drain and source series resistances.
//
// Phases:
//   MOS2prepare   model and instance defaults, 17 state slots, the internal
//                 drain and source nodes (for a non-zero resistance), 22
//                 matrix elements; MOS2unprepare removes the nodes again
//                 (source first);
//   MOS2temp      the derived process parameters (tox, u0, kp, nsub, tpg,
//                 nss) and
//                 every temperature-adjusted instance value;
//   MOS2load      terminal voltages (initialisation, prediction, bypass,
//                 limiting), junction currents, drain current, junction
//                 and Meyer charges, the companion stamps;
//   MOS2convCheck, MOS2initialCond, MOS2trunc, MOS2loadAc, MOS2loadPz,
//   MOS2noiseEval, MOS2distortion   as their slots say.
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
#include "maths/sparse/sparse.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>


// The records: those the level-1 kind shares (mos_record.h).
struct Mos2Model : MosLevelModel { };

// The model given bits the kind's own code tests (mos_record.h).
enum : int {
    MOS2_TYPE_GIVEN = MOS12_TYPE_GIVEN,
    MOS2_TNOM_GIVEN = MOS12_TNOM_GIVEN,
    MOS2_VTO_GIVEN = MOS12_VTO_GIVEN,
    MOS2_KP_GIVEN = MOS12_KP_GIVEN,
    MOS2_GAMMA_GIVEN = MOS12_GAMMA_GIVEN,
    MOS2_PHI_GIVEN = MOS12_PHI_GIVEN,
    MOS2_RD_GIVEN = MOS12_RD_GIVEN,
    MOS2_RS_GIVEN = MOS12_RS_GIVEN,
    MOS2_RSH_GIVEN = MOS12_RSH_GIVEN,
    MOS2_CBD_GIVEN = MOS12_CBD_GIVEN,
    MOS2_CBS_GIVEN = MOS12_CBS_GIVEN,
    MOS2_CJ_GIVEN = MOS12_CJ_GIVEN,
    MOS2_CJSW_GIVEN = MOS12_CJSW_GIVEN,
    MOS2_NSUB_GIVEN = MOS12_NSUB_GIVEN,
    MOS2_TPG_GIVEN = MOS12_TPG_GIVEN,
    MOS2_NSS_GIVEN = MOS12_NSS_GIVEN,
    MOS2_TOX_GIVEN = MOS12_TOX_GIVEN,
    MOS2_U0_GIVEN = MOS12_U0_GIVEN,
};

// Noise sources of one instance, in the order of their suffixes "_rd",
// "_rs", "_id", "_1overf" and "" (the total).
enum : int {
    MOS2_NOISE_RD = 0,
    MOS2_NOISE_RS = 1,
    MOS2_NOISE_ID = 2,
    MOS2_NOISE_FLICKER = 3,
    MOS2_NOISE_TOTAL = 4,
    MOS2_NOISE_SOURCES = MOS_NOISE_SOURCES,
};

struct Mos2Instance : MosLevelInstance { };

static_assert(std::is_trivial_v<Mos2Model> && std::is_trivial_v<Mos2Instance>);

// Instance given bits; MOS2_OFF holds the value of "off", MOS2_SENS_L and
// MOS2_SENS_W the sensitivity requests, MOS2_SENS_PERTURBED a perturbation
// of this instance in progress.
enum : int {
    MOS2_OFF = 0,
    MOS2_TEMP_GIVEN = 1,
    MOS2_DTEMP_GIVEN = 2,
    MOS2_M_GIVEN = 3,
    MOS2_L_GIVEN = 4,
    MOS2_W_GIVEN = 5,
    MOS2_AD_GIVEN = 6,
    MOS2_AS_GIVEN = 7,
    MOS2_NRD_GIVEN = 8,
    MOS2_NRS_GIVEN = 9,
    MOS2_PD_GIVEN = 10,
    MOS2_PS_GIVEN = 11,
    MOS2_ICVBS_GIVEN = 14,
    MOS2_ICVDS_GIVEN = 15,
    MOS2_ICVGS_GIVEN = 16,
    MOS2_SENS_L = 17,
    MOS2_SENS_W = 18,
    MOS2_SENS_PERTURBED = 19,
};

// Instance parameter ids.
enum : int {
    MOS2_W = 1,
    MOS2_L = 2,
    MOS2_AS = 3,
    MOS2_AD = 4,
    MOS2_PS = 5,
    MOS2_PD = 6,
    MOS2_NRS = 7,
    MOS2_NRD = 8,
    MOS2_OFF_PARAM = 9,
    MOS2_IC = 10,
    MOS2_IC_VBS = 11,
    MOS2_IC_VDS = 12,
    MOS2_IC_VGS = 13,
    MOS2_W_SENS = 14,
    MOS2_L_SENS = 15,
    MOS2_CB = 16,
    MOS2_CG = 17,
    MOS2_CS = 18,
    MOS2_POWER = 19,
    MOS2_DNODE = 22,
    MOS2_GNODE = 23,
    MOS2_SNODE = 24,
    MOS2_BNODE = 25,
    MOS2_DNODEPRIME = 26,
    MOS2_SNODEPRIME = 27,
    MOS2_SOURCECONDUCT = 28,
    MOS2_DRAINCONDUCT = 29,
    MOS2_VON = 30,
    MOS2_VDSAT = 31,
    MOS2_SOURCEVCRIT = 32,
    MOS2_DRAINVCRIT = 33,
    MOS2_CD = 34,
    MOS2_CBS_CURRENT = 35,
    MOS2_CBD_CURRENT = 36,
    MOS2_GMBS = 37,
    MOS2_GM = 38,
    MOS2_GDS = 39,
    MOS2_GBD = 40,
    MOS2_GBS = 41,
    MOS2_CAPBD = 42,
    MOS2_CAPBS = 43,
    MOS2_CAPZEROBIASBD = 44,
    MOS2_CAPZEROBIASBDSW = 45,
    MOS2_CAPZEROBIASBS = 46,
    MOS2_CAPZEROBIASBSSW = 47,
    MOS2_VBD_PARAM = 48,
    MOS2_VBS_PARAM = 49,
    MOS2_VGS_PARAM = 50,
    MOS2_VDS_PARAM = 51,
    MOS2_CAPGS = 52,
    MOS2_QGS_PARAM = 53,
    MOS2_CQGS_PARAM = 54,
    MOS2_CAPGD = 55,
    MOS2_QGD_PARAM = 56,
    MOS2_CQGD_PARAM = 57,
    MOS2_CAPGB = 58,
    MOS2_QGB_PARAM = 59,
    MOS2_CQGB_PARAM = 60,
    MOS2_QBD_PARAM = 61,
    MOS2_CQBD_PARAM = 62,
    MOS2_QBS_PARAM = 63,
    MOS2_CQBS_PARAM = 64,
    MOS2_W_SENS_REAL = 65,
    MOS2_W_SENS_IMAG = 66,
    MOS2_W_SENS_MAG = 67,
    MOS2_W_SENS_PH = 68,
    MOS2_W_SENS_CPLX = 69,
    MOS2_L_SENS_REAL = 70,
    MOS2_L_SENS_IMAG = 71,
    MOS2_L_SENS_MAG = 72,
    MOS2_L_SENS_PH = 73,
    MOS2_L_SENS_CPLX = 74,
    MOS2_L_SENS_DC = 75,
    MOS2_W_SENS_DC = 76,
    MOS2_TEMP = 77,
    MOS2_SOURCERESIST = 78,
    MOS2_DRAINRESIST = 79,
    MOS2_M = 80,
    MOS2_DTEMP = 81,
};

// Model parameter ids.
enum : int {
    MOS2_MOD_VTO = 101,
    MOS2_MOD_KP = 102,
    MOS2_MOD_GAMMA = 103,
    MOS2_MOD_PHI = 104,
    MOS2_MOD_LAMBDA = 105,
    MOS2_MOD_RD = 106,
    MOS2_MOD_RS = 107,
    MOS2_MOD_CBD = 108,
    MOS2_MOD_CBS = 109,
    MOS2_MOD_IS = 110,
    MOS2_MOD_PB = 111,
    MOS2_MOD_CGSO = 112,
    MOS2_MOD_CGDO = 113,
    MOS2_MOD_CGBO = 114,
    MOS2_MOD_CJ = 115,
    MOS2_MOD_MJ = 116,
    MOS2_MOD_CJSW = 117,
    MOS2_MOD_MJSW = 118,
    MOS2_MOD_JS = 119,
    MOS2_MOD_TOX = 120,
    MOS2_MOD_LD = 121,
    MOS2_MOD_RSH = 122,
    MOS2_MOD_U0 = 123,
    MOS2_MOD_FC = 124,
    MOS2_MOD_NSUB = 125,
    MOS2_MOD_TPG = 126,
    MOS2_MOD_NSS = 127,
    MOS2_MOD_NFS = 128,
    MOS2_MOD_DELTA = 129,
    MOS2_MOD_UEXP = 130,
    MOS2_MOD_VMAX = 131,
    MOS2_MOD_XJ = 132,
    MOS2_MOD_NEFF = 133,
    MOS2_MOD_UCRIT = 134,
    MOS2_MOD_NMOS = 135,
    MOS2_MOD_PMOS = 136,
    MOS2_MOD_TNOM = 137,
    MOS2_MOD_KF = 139,
    MOS2_MOD_AF = 140,
    MOS2_MOD_TYPE = 141,
};

enum : int { MOS2_INSTANCE_PARAM_COUNT = 81, MOS2_MODEL_PARAM_COUNT = 42 };

MOS_KIND_TABLES(MOS2, MOS2, Mos2Instance, Mos2Model, MOS2_INSTANCE_PARAM_COUNT, MOS2_MODEL_PARAM_COUNT);

MOS_KIND_SETS(MOS2);
MOS_KIND_ASKS(MOS2);
MOS_KIND_PASSES(MOS2);
MOS_KIND_CONV_IC(MOS2);
MOS_KIND_SMALL(MOS2);
ErrorCode MOS2unprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MOS2distortion(int mode, ModelHeader* head, CircuitRecord* circuit);
ErrorCode MOS2freeAll(ModelHeader** head);
MOS_KIND_SENS(MOS2);
