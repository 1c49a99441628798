// The GaAs MESFET with three channel formulations chosen by the model's
// level: 2, a uniformly doped channel with mobility degradation; 3, a
// delta-doped channel under an undoped cap; 4, a channel whose sheet
// density and current saturate. N-channel only. Two Schottky gate diodes
// with a reverse leakage term, a side-gating threshold shift, series
// resistances at drain, gate and source (d', g', s') and behind the gate
// charges (ri to s'', rf to d''), drain- and source-side temperatures, and
// an output conductance that moves with frequency in the small-signal
// loads.
//
// Phases:
//   MESAprepare    model and instance defaults, 20 state slots, up to five
//                  internal nodes, 28 matrix elements (mesa_setup.cpp);
//   MESAtemp       pinch-off voltages and every temperature-dependent
//                  quantity of an instance (mesa_temp.cpp);
//   MESAload       controlling voltages, bypass, limiting, gate diodes, the
//                  channel of the level (mesa_channel.cpp), gate charges,
//                  convergence, state and stamps (mesa_load.cpp);
//   MESAloadAc, MESAloadPz   gm and gds rebuilt from the channel's stored
//                  pieces with the dispersed lambda (mesa_acload.cpp);
//   truncation is the one shared with HFET1 (bipolar/common/hfeta_shared.h),
//   initial conditions the FET group's.
#pragma once

#include "circuit/circuit.h"
#include "devices/bipolar/common/bip_constants.h"
#include "devices/bipolar/common/fet_common.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

struct MesaModel {
    ModelHeader header;
    int channelType; // 1: n-channel, the only kind there is
    double vto, lambda, beta, vs, eta, m, mc, alpha, sigma0, vsigmat, vsigma, mu, theta, mu1, mu2, d, nd, du, ndu,
        th, ndelta, delta, tc, rdi, rsi, rd, rs;
    double drainConductance; // 1 / rd, or the largest double without rd (only reported)
    double sourceConductance;
    double rg, ri, rf;
    double phib, tphib; // joule
    double astar, ggr, del, xchi, n, tvto;
    double tlambda, teta0, teta1, tmu; // kelvin
    double xtm0, xtm1, xtm2, ks, vsg, lambdahf;
    double tf; // kelvin
    double flo, delfo, ag, rtc1, rtc2, zeta, level, nmax, gamma, epsi, cbs, cas;
    double vcrit; // always 0
    double vpo; // pinch-off voltage of the channel
    double vpou, vpod; // of the undoped cap and the delta-doped layer
    double deltaSqr;
    unsigned given[2];
};

// Model given bits, in the order of the fields.
enum : int {
    MESA_VTO_GIVEN, MESA_LAMBDA_GIVEN, MESA_BETA_GIVEN, MESA_VS_GIVEN, MESA_ETA_GIVEN, MESA_M_GIVEN, MESA_MC_GIVEN,
    MESA_ALPHA_GIVEN, MESA_SIGMA0_GIVEN, MESA_VSIGMAT_GIVEN, MESA_VSIGMA_GIVEN, MESA_MU_GIVEN, MESA_THETA_GIVEN,
    MESA_MU1_GIVEN, MESA_MU2_GIVEN, MESA_D_GIVEN, MESA_ND_GIVEN, MESA_DU_GIVEN, MESA_NDU_GIVEN, MESA_TH_GIVEN,
    MESA_NDELTA_GIVEN, MESA_DELTA_GIVEN, MESA_TC_GIVEN, MESA_RDI_GIVEN, MESA_RSI_GIVEN, MESA_RD_GIVEN,
    MESA_RS_GIVEN, MESA_RG_GIVEN, MESA_RI_GIVEN, MESA_RF_GIVEN, MESA_PHIB_GIVEN, MESA_TPHIB_GIVEN,
    MESA_ASTAR_GIVEN, MESA_GGR_GIVEN, MESA_DEL_GIVEN, MESA_XCHI_GIVEN, MESA_N_GIVEN, MESA_TVTO_GIVEN,
    MESA_TLAMBDA_GIVEN, MESA_TETA0_GIVEN, MESA_TETA1_GIVEN, MESA_TMU_GIVEN, MESA_XTM0_GIVEN, MESA_XTM1_GIVEN,
    MESA_XTM2_GIVEN, MESA_KS_GIVEN, MESA_VSG_GIVEN, MESA_LAMBDAHF_GIVEN, MESA_TF_GIVEN, MESA_FLO_GIVEN,
    MESA_DELFO_GIVEN, MESA_AG_GIVEN, MESA_RTC1_GIVEN, MESA_RTC2_GIVEN, MESA_ZETA_GIVEN, MESA_LEVEL_GIVEN,
    MESA_NMAX_GIVEN, MESA_GAMMA_GIVEN, MESA_EPSI_GIVEN, MESA_CBS_GIVEN, MESA_CAS_GIVEN,
};

// The 28 matrix elements, in the order setup obtains them.
struct MesaElements {
    SparseElement *drainDrain, *drainPrimeDrainPrime, *drainPrmPrmDrainPrmPrm, *gateGate, *gatePrimeGatePrime,
        *sourceSource, *sourcePrimeSourcePrime, *sourcePrmPrmSourcePrmPrm, *drainDrainPrime, *drainPrimeDrain,
        *gatePrimeDrainPrime, *drainPrimeGatePrime, *gatePrimeSourcePrime, *sourcePrimeGatePrime,
        *sourceSourcePrime, *sourcePrimeSource, *drainPrimeSourcePrime, *sourcePrimeDrainPrime, *gatePrimeGate,
        *gateGatePrime, *sourcePrmPrmSourcePrime, *sourcePrimeSourcePrmPrm, *sourcePrmPrmGatePrime,
        *gatePrimeSourcePrmPrm, *drainPrmPrmDrainPrime, *drainPrimeDrainPrmPrm, *drainPrmPrmGatePrime,
        *gatePrimeDrainPrmPrm;
};

static_assert(sizeof(MesaElements) == 28 * sizeof(SparseElement*));

// The pieces the channel leaves for the small-signal loads, which rebuild
// gm = ((1 + lambda vds) p6 p1 + p2) p3 and gds = (1 + 2 lambda vds) p4 - p5 + p0.
enum : int { MESA_AC_PIECES = 7 };

struct MesaInstance {
    InstanceHeader header; // terminals d, g, s
    int drainPrimeNode, gatePrimeNode, sourcePrimeNode;
    int sourcePrmPrmNode, drainPrmPrmNode;
    double l, w, m;
    double icVDS, icVGS;
    double td, ts; // kelvin
    double dtemp;
    double tVto, tLambda, tLambdahf, tEta, tMu, tPhib, tTheta;
    double tRsi, tRdi, tRs, tRd, tRg, tRi, tRf;
    double riConductance, rfConductance, drainConductance, sourceConductance, gateConductance;
    MesaElements e;
    int off;
    unsigned given[1];
    double isSource, isDrain;
    double ggrwl;
    double gchi0;
    double betaI;
    double isatb0;
    double imax;
    double cf;
    double fl, delf;
    double acPieces[MESA_AC_PIECES];
    double nsubth, nsb0;
    double vcritS, vcritD;
};

static_assert(std::is_trivial_v<MesaModel> && std::is_trivial_v<MesaInstance>);

// Instance given bits.
enum : int {
    MESA_L_GIVEN = 0,
    MESA_W_GIVEN = 1,
    MESA_MULT_GIVEN = 2,
    MESA_ICVDS_GIVEN = 3,
    MESA_ICVGS_GIVEN = 4,
    MESA_TD_GIVEN = 5,
    MESA_TS_GIVEN = 6,
    MESA_DTEMP_GIVEN = 7,
};

// State slots from stateBase.
enum : int {
    MESA_S_VGS = 0,
    MESA_S_VGD = 1,
    MESA_S_CG = 2,
    MESA_S_CD = 3,
    MESA_S_CGD = 4,
    MESA_S_CGS = 5,
    MESA_S_GM = 6,
    MESA_S_GDS = 7,
    MESA_S_GGS = 8,
    MESA_S_GGD = 9,
    MESA_S_QGS = 10, // capgs after a small-signal initialisation load
    MESA_S_CQGS = 11,
    MESA_S_QGD = 12, // capgd after a small-signal initialisation load
    MESA_S_CQGD = 13,
    MESA_S_VGSPP = 14,
    MESA_S_GGSPP = 15,
    MESA_S_CGSPP = 16,
    MESA_S_VGDPP = 17,
    MESA_S_GGDPP = 18,
    MESA_S_CGDPP = 19,
    MESA_STATE_COUNT = 20,
};

// Instance parameter ids.
enum : int {
    MESA_LENGTH = 1,
    MESA_WIDTH = 2,
    MESA_IC_VDS = 3,
    MESA_IC_VGS = 4,
    MESA_TD = 5,
    MESA_TS = 6,
    MESA_OFF = 8,
    MESA_CS = 9,
    MESA_POWER = 10,
    MESA_DTEMP = 11,
    MESA_MULT = 12,
    MESA_DRAINNODE = 201,
    MESA_GATENODE = 202,
    MESA_SOURCENODE = 203,
    MESA_DRAINPRIMENODE = 204,
    MESA_SOURCEPRIMENODE = 205,
    MESA_GATEPRIMENODE = 206,
    MESA_VGS = 207,
    MESA_VGD = 208,
    MESA_CG = 209,
    MESA_CD = 210,
    MESA_CGD = 211,
    MESA_GM = 212,
    MESA_GDS = 213,
    MESA_GGS = 214,
    MESA_GGD = 215,
    MESA_QGS = 216,
    MESA_CQGS = 217,
    MESA_QGD = 218,
    MESA_CQGD = 219,
};

// Model parameter ids.
enum : int {
    MESA_MOD_VTO = 101,
    MESA_MOD_VS = 102,
    MESA_MOD_LAMBDA = 103,
    MESA_MOD_RD = 104,
    MESA_MOD_RS = 105,
    MESA_MOD_RG = 106,
    MESA_MOD_RI = 107,
    MESA_MOD_RF = 108,
    MESA_MOD_RDI = 109,
    MESA_MOD_RSI = 110,
    MESA_MOD_PHIB = 111,
    MESA_MOD_TPHIB = 112,
    MESA_MOD_ASTAR = 113,
    MESA_MOD_GGR = 114,
    MESA_MOD_DEL = 115,
    MESA_MOD_XCHI = 116,
    MESA_MOD_N = 117,
    MESA_MOD_ETA = 118,
    MESA_MOD_M = 119,
    MESA_MOD_MC = 120,
    MESA_MOD_SIGMA0 = 121,
    MESA_MOD_VSIGMAT = 122,
    MESA_MOD_VSIGMA = 123,
    MESA_MOD_MU = 124,
    MESA_MOD_MU1 = 125,
    MESA_MOD_MU2 = 126,
    MESA_MOD_D = 127,
    MESA_MOD_ND = 128,
    MESA_MOD_DELTA = 129,
    MESA_MOD_TC = 130,
    MESA_MOD_NMF = 131,
    MESA_MOD_TVTO = 132,
    MESA_MOD_TLAMBDA = 134,
    MESA_MOD_TETA0 = 135,
    MESA_MOD_TETA1 = 136,
    MESA_MOD_TMU = 137,
    MESA_MOD_XTM0 = 138,
    MESA_MOD_XTM1 = 139,
    MESA_MOD_XTM2 = 140,
    MESA_MOD_KS = 141,
    MESA_MOD_VSG = 142,
    MESA_MOD_LAMBDAHF = 143,
    MESA_MOD_TF = 144,
    MESA_MOD_FLO = 145,
    MESA_MOD_DELFO = 146,
    MESA_MOD_AG = 147,
    MESA_MOD_THETA = 148,
    MESA_MOD_ALPHA = 149,
    MESA_MOD_RTC1 = 150,
    MESA_MOD_RTC2 = 151,
    MESA_MOD_ZETA = 152,
    MESA_MOD_BETA = 153,
    MESA_MOD_DU = 154,
    MESA_MOD_NDU = 155,
    MESA_MOD_TH = 156,
    MESA_MOD_NDELTA = 157,
    MESA_MOD_LEVEL = 158,
    MESA_MOD_NMAX = 159,
    MESA_MOD_GAMMA = 160,
    MESA_MOD_EPSI = 161,
    MESA_MOD_CBS = 162,
    MESA_MOD_CAS = 163,
    MESA_MOD_PMF = 164,
    MESA_MOD_TYPE = 165,
    MESA_MOD_DRAINCONDUCT = 301,
    MESA_MOD_SOURCECONDUCT = 302,
    MESA_MOD_VCRIT = 305,
};

enum : int { MESA_INSTANCE_PARAM_COUNT = 30, MESA_MODEL_PARAM_COUNT = 71 };

extern DeviceDescriptor MESAdescriptor;
extern const DevParamTable<MesaInstance> MESAinstanceTable;
extern const DevParamTable<MesaModel> MESAmodelTable;
extern const DevTableView MESAinstanceView;
extern const DevTableView MESAmodelView;
extern const std::array<ParamDescriptor, MESA_INSTANCE_PARAM_COUNT> MESAinstanceParams;
extern const std::array<ParamDescriptor, MESA_MODEL_PARAM_COUNT> MESAmodelParams;
extern const int MESAinstanceParamCount;
extern const int MESAmodelParamCount;

ErrorCode MESAsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode MESAsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode MESAask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode MESAmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode MESAprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode MESAunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MESAtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MESAload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MESAloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MESAloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);

// What a channel evaluation gives at vgs and vds >= 0 with the threshold
// von: the drain current, its partial derivatives gm = d/dvgs and
// gds = d/dvds, and the gate capacitances. Each also stores the pieces of
// gm and gds in the instance's acPieces, except when the channel is off.
struct MesaChannel {
    double cdrain;
    double gm;
    double gds;
    double capgs;
    double capgd;
};

MesaChannel MESAchannel2(MesaInstance* here, const MesaModel* model, double vgs, double vds, double von);
MesaChannel MESAchannel3(MesaInstance* here, const MesaModel* model, double vgs, double vds, double von);
MesaChannel MESAchannel4(MesaInstance* here, const MesaModel* model, double vgs, double vds, double von);
