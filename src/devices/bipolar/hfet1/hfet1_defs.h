// The first heterostructure FET: the family's two-dimensional gas channel
// (bipolar/common/hfeta_shared.h), gate-source and gate-drain leakage as
// two diodes in series with a resistance (or, with gatemod, a hot-electron
// gate-drain current and a thermionic gate-source diode), the reverse
// leakage term, gate charges behind ri and rf, a drain-source capacitance,
// series rd, rs, rg, and an output conductance that rises by kappa around
// the frequency fgds in the small-signal loads. N and P channels.
//
// Phases:
//   HFETAprepare   defaults (vto, eta, mu and vs by the type), 24 state
//                  slots, up to five internal nodes, 28 matrix elements;
//   HFETAtemp      the series conductances, vt1 and vt2 and the instance's
//                  temperature-adjusted quantities;
//   HFETAload      controlling voltages, bypass, gate limiting, gate
//                  currents, the channel at vgs and |vds|, three charges,
//                  convergence, state and stamps (hfet1_load.cpp, the
//                  channel's gate currents in hfet1_gate.cpp);
//   HFETAloadAc, HFETAloadPz  the load's conductances with the dispersed
//                  gds and the capacitances;
//   truncation is the one shared with MESA, initial conditions the FET
//   group's.
#pragma once

#include "circuit/circuit.h"
#include "devices/bipolar/common/fet_common.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

struct Hfet1Model {
    ModelHeader header;
    int channelType; // +1 n-channel, -1 p-channel
    int gatemod; // 0: series gate diodes; else the hot-electron gate current
    double vto, lambda, eta, m, mc, gamma, sigma0, vsigmat, vsigma, mu, di, delta, vs, nmax, deltad, js1d, js2d, js1s,
        js2s, m1d, m2d, m1s, m2s, rd, rs, rg, rdi, rsi, rgs, rgd, ri, rf, epsi, a1, a2, mv1, p, kappa, delf, fgds;
    double tf; // kelvin
    double cds;
    double phib; // joule
    double talpha, mt1, mt2, ck1, ck2, cm1, cm2, cm3, astar, eta1, d1, vt1, eta2, d2, vt2, ggr, del, klambda, kmu,
        kvto;
    double drainConductance, sourceConductance, gateConductance, riConductance, rfConductance;
    double deltaSqr;
    unsigned given[2];
};

// Model given bits, in the order of the fields (gatemod first).
enum : int {
    HFETA_GATEMOD_GIVEN, HFETA_VTO_GIVEN, HFETA_LAMBDA_GIVEN, HFETA_ETA_GIVEN, HFETA_M_GIVEN, HFETA_MC_GIVEN,
    HFETA_GAMMA_GIVEN, HFETA_SIGMA0_GIVEN, HFETA_VSIGMAT_GIVEN, HFETA_VSIGMA_GIVEN, HFETA_MU_GIVEN, HFETA_DI_GIVEN,
    HFETA_DELTA_GIVEN, HFETA_VS_GIVEN, HFETA_NMAX_GIVEN, HFETA_DELTAD_GIVEN, HFETA_JS1D_GIVEN, HFETA_JS2D_GIVEN,
    HFETA_JS1S_GIVEN, HFETA_JS2S_GIVEN, HFETA_M1D_GIVEN, HFETA_M2D_GIVEN, HFETA_M1S_GIVEN, HFETA_M2S_GIVEN,
    HFETA_RD_GIVEN, HFETA_RS_GIVEN, HFETA_RG_GIVEN, HFETA_RDI_GIVEN, HFETA_RSI_GIVEN, HFETA_RGS_GIVEN,
    HFETA_RGD_GIVEN, HFETA_RI_GIVEN, HFETA_RF_GIVEN, HFETA_EPSI_GIVEN, HFETA_A1_GIVEN, HFETA_A2_GIVEN,
    HFETA_MV1_GIVEN, HFETA_P_GIVEN, HFETA_KAPPA_GIVEN, HFETA_DELF_GIVEN, HFETA_FGDS_GIVEN, HFETA_TF_GIVEN,
    HFETA_CDS_GIVEN, HFETA_PHIB_GIVEN, HFETA_TALPHA_GIVEN, HFETA_MT1_GIVEN, HFETA_MT2_GIVEN, HFETA_CK1_GIVEN,
    HFETA_CK2_GIVEN, HFETA_CM1_GIVEN, HFETA_CM2_GIVEN, HFETA_CM3_GIVEN, HFETA_ASTAR_GIVEN, HFETA_ETA1_GIVEN,
    HFETA_D1_GIVEN, HFETA_VT1_GIVEN, HFETA_ETA2_GIVEN, HFETA_D2_GIVEN, HFETA_VT2_GIVEN, HFETA_GGR_GIVEN,
    HFETA_DEL_GIVEN, HFETA_KLAMBDA_GIVEN, HFETA_KMU_GIVEN, HFETA_KVTO_GIVEN,
};

// The 28 matrix elements, in the order setup obtains them.
struct Hfet1Elements {
    SparseElement *drainDrainPrime, *gatePrimeDrainPrime, *gatePrimeSourcePrime, *sourceSourcePrime,
        *drainPrimeDrain, *drainPrimeGatePrime, *drainPrimeSourcePrime, *sourcePrimeGatePrime, *sourcePrimeSource,
        *sourcePrimeDrainPrime, *drainDrain, *gatePrimeGatePrime, *sourceSource, *drainPrimeDrainPrime,
        *sourcePrimeSourcePrime, *drainPrimeDrainPrmPrm, *drainPrmPrmDrainPrime, *drainPrmPrmGatePrime,
        *gatePrimeDrainPrmPrm, *drainPrmPrmDrainPrmPrm, *sourcePrimeSourcePrmPrm, *sourcePrmPrmSourcePrime,
        *sourcePrmPrmGatePrime, *gatePrimeSourcePrmPrm, *sourcePrmPrmSourcePrmPrm, *gateGate, *gateGatePrime,
        *gatePrimeGate;
};

static_assert(sizeof(Hfet1Elements) == 28 * sizeof(SparseElement*));

// What the series gate diodes derive from their fixed parameters, once per
// temperature pass for each side of an instance.
struct HfetaDiode {
    double R, is1, is2, vt1, vt2, vt12, is12;
    double lnA1, lnA2; // ln(R is1 / vt1), ln(R is12 / vt12) (R != 0)
};

struct Hfet1Instance {
    InstanceHeader header; // terminals d, g, s
    int drainPrimeNode, gatePrimeNode, sourcePrimeNode;
    int drainPrmPrmNode, sourcePrmPrmNode;
    double l, w, m;
    double icVDS, icVGS;
    double temp, dtemp; // kelvin
    double tVto, tMu, tLambda;
    Hfet1Elements e;
    int off;
    unsigned given[1];
    double nsubth, nsubth2;
    double gchi0;
    double cf;
    double is1d, is2d, is1s, is2s;
    double iso;
    double imax;
    double delfT, fgdsT;
    double ggrwl;
    HfetaDiode sourceDiode, drainDiode; // the series gate diodes' constants at temp
};

static_assert(std::is_trivial_v<Hfet1Model> && std::is_trivial_v<Hfet1Instance>);

// Instance given bits.
enum : int {
    HFETA_L_GIVEN = 0,
    HFETA_W_GIVEN = 1,
    HFETA_MULT_GIVEN = 2,
    HFETA_ICVDS_GIVEN = 3,
    HFETA_ICVGS_GIVEN = 4,
    HFETA_TEMP_GIVEN = 5,
    HFETA_DTEMP_GIVEN = 6,
};

// State slots from stateBase.
enum : int {
    HFETA_S_VGS = 0,
    HFETA_S_VGD = 1,
    HFETA_S_CG = 2,
    HFETA_S_CD = 3,
    HFETA_S_CGD = 4,
    HFETA_S_CGS = 5,
    HFETA_S_GM = 6,
    HFETA_S_GDS = 7,
    HFETA_S_GGS = 8,
    HFETA_S_GGD = 9,
    HFETA_S_QGS = 10,
    HFETA_S_CQGS = 11,
    HFETA_S_QGD = 12,
    HFETA_S_CQGD = 13,
    HFETA_S_VGSPP = 14,
    HFETA_S_GGSPP = 15,
    HFETA_S_CGSPP = 16,
    HFETA_S_VGDPP = 17,
    HFETA_S_GGDPP = 18,
    HFETA_S_CGDPP = 19,
    HFETA_S_QDS = 20,
    HFETA_S_CQDS = 21,
    HFETA_S_DCGDVGS = 22,
    HFETA_S_DCGDVDS = 23,
    HFETA_STATE_COUNT = 24,
};

// Instance parameter ids.
enum : int {
    HFETA_LENGTH = 1,
    HFETA_WIDTH = 2,
    HFETA_IC_VDS = 3,
    HFETA_IC_VGS = 4,
    HFETA_TEMP = 5,
    HFETA_OFF = 7,
    HFETA_CS = 8,
    HFETA_POWER = 9,
    HFETA_DTEMP = 10,
    HFETA_MULT = 11,
    HFETA_DRAINNODE = 201,
    HFETA_GATENODE = 202,
    HFETA_SOURCENODE = 203,
    HFETA_DRAINPRIMENODE = 204,
    HFETA_SOURCEPRIMENODE = 205,
    HFETA_VGS = 206,
    HFETA_VGD = 207,
    HFETA_CG = 208,
    HFETA_CD = 209,
    HFETA_CGD = 210,
    HFETA_GM = 211,
    HFETA_GDS = 212,
    HFETA_GGS = 213,
    HFETA_GGD = 214,
    HFETA_QGS = 215,
    HFETA_CQGS = 216,
    HFETA_QGD = 217,
    HFETA_CQGD = 218,
};

// Model parameter ids.
enum : int {
    HFETA_MOD_VTO = 101,
    HFETA_MOD_LAMBDA = 102,
    HFETA_MOD_RD = 103,
    HFETA_MOD_RS = 104,
    HFETA_MOD_RG = 105,
    HFETA_MOD_RGS = 106,
    HFETA_MOD_RGD = 107,
    HFETA_MOD_RI = 108,
    HFETA_MOD_RF = 109,
    HFETA_MOD_ETA = 110,
    HFETA_MOD_M = 111,
    HFETA_MOD_MC = 112,
    HFETA_MOD_GAMMA = 113,
    HFETA_MOD_SIGMA0 = 114,
    HFETA_MOD_VSIGMAT = 115,
    HFETA_MOD_VSIGMA = 116,
    HFETA_MOD_MU = 117,
    HFETA_MOD_DI = 118,
    HFETA_MOD_DELTA = 119,
    HFETA_MOD_VS = 120,
    HFETA_MOD_NMAX = 121,
    HFETA_MOD_DELTAD = 122,
    HFETA_MOD_JS1D = 123,
    HFETA_MOD_JS2D = 124,
    HFETA_MOD_JS1S = 125,
    HFETA_MOD_JS2S = 126,
    HFETA_MOD_M1D = 127,
    HFETA_MOD_M2D = 128,
    HFETA_MOD_M1S = 129,
    HFETA_MOD_M2S = 130,
    HFETA_MOD_EPSI = 132,
    HFETA_MOD_RDI = 133,
    HFETA_MOD_RSI = 134,
    HFETA_MOD_A1 = 135,
    HFETA_MOD_A2 = 136,
    HFETA_MOD_MV1 = 137,
    HFETA_MOD_P = 138,
    HFETA_MOD_KAPPA = 139,
    HFETA_MOD_DELF = 140,
    HFETA_MOD_FGDS = 141,
    HFETA_MOD_TF = 142,
    HFETA_MOD_CDS = 143,
    HFETA_MOD_PHIB = 144,
    HFETA_MOD_TALPHA = 145,
    HFETA_MOD_MT1 = 146,
    HFETA_MOD_MT2 = 147,
    HFETA_MOD_CK1 = 148,
    HFETA_MOD_CK2 = 149,
    HFETA_MOD_CM1 = 150,
    HFETA_MOD_CM2 = 151,
    HFETA_MOD_CM3 = 152,
    HFETA_MOD_ASTAR = 153,
    HFETA_MOD_ETA1 = 154,
    HFETA_MOD_D1 = 155,
    HFETA_MOD_VT1 = 156,
    HFETA_MOD_ETA2 = 157,
    HFETA_MOD_D2 = 158,
    HFETA_MOD_VT2 = 159,
    HFETA_MOD_GGR = 160,
    HFETA_MOD_DEL = 161,
    HFETA_MOD_GATEMOD = 162,
    HFETA_MOD_KLAMBDA = 163,
    HFETA_MOD_KMU = 164,
    HFETA_MOD_KVTO = 165,
    HFETA_MOD_NHFET = 166,
    HFETA_MOD_PHFET = 167,
    HFETA_MOD_TYPE = 168,
    HFETA_MOD_DRAINCONDUCT = 301,
    HFETA_MOD_SOURCECONDUCT = 302,
};

enum : int { HFETA_INSTANCE_PARAM_COUNT = 28, HFETA_MODEL_PARAM_COUNT = 70 };

extern DeviceDescriptor HFETAdescriptor;
extern const DevParamTable<Hfet1Instance> HFETAinstanceTable;
extern const DevParamTable<Hfet1Model> HFETAmodelTable;
extern const DevTableView HFETAinstanceView;
extern const DevTableView HFETAmodelView;
extern const std::array<ParamDescriptor, HFETA_INSTANCE_PARAM_COUNT> HFETAinstanceParams;
extern const std::array<ParamDescriptor, HFETA_MODEL_PARAM_COUNT> HFETAmodelParams;
extern const int HFETAinstanceParamCount;
extern const int HFETAmodelParamCount;

ErrorCode HFETAsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode HFETAsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode HFETAask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode HFETAmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode HFETAprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode HFETAunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HFETAtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HFETAload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HFETAloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HFETAloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);

// w with w + ln w = x.
double HFETAwrightOmega(double x);

// The current i and conductance g of two diodes (saturation currents is1,
// is2, ideality factors m1, m2) in series with the resistance R at v.
void HFETAgateDiode(double gmin, double vt, double v, double R, double is1, double is2, double m1, double m2,
    double* i, double* g);

HfetaDiode HFETAdiodeConstants(double vt, double R, double is1, double is2, double m1, double m2);
void HFETAgateDiodeAt(const HfetaDiode& d, double gmin, double v, double* i, double* g);

// The gatemod gate currents of the channel at vg and vds >= 0, which also
// add their coupling to the channel's cdrain, gm and gds.
struct Hfet1GateCurrents {
    double cgd, dcgdVgs, dcgdVds;
    double cgs, ggs;
};
struct HfetaChannel;
Hfet1GateCurrents HFETAgateCurrents(const Hfet1Model* model, const Hfet1Instance* here, double gmin, double vg,
    double vds, const HfetaChannel& ch, double* cdrain, double* gm, double* gds);
