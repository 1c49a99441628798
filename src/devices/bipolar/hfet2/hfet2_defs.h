// The second heterostructure FET: the two-dimensional gas channel of the
// family (bipolar/common/hfeta_shared.h: sheet density with subthreshold
// and saturation laws, velocity saturation with a knee), two plain gate
// diodes with a reverse leakage term, series rd and rs, and temperature
// coefficients of lambda, the mobility, nmax and the threshold. N and P
// channels.
//
// Phases:
//   HFET2prepare   defaults (vto, eta, mu and vs by the type), 13 state
//                  slots, the internal source and drain nodes and the
//                  fifteen elements of the FET group (fet_common.h);
//   HFET2temp      the series conductances, vt1 and vt2, and the
//                  instance's temperature-adjusted channel factors;
//   HFET2load      controlling voltages, bypass, junction and gate
//                  limiting, gate diodes, the channel at vgs and |vds|,
//                  gate charges, convergence, state and the group's stamps;
//   HFET2loadAc, HFET2loadPz  the group's small-signal stamps;
//   unprepare, truncation and initial conditions are the group's.
#pragma once

#include "circuit/circuit.h"
#include "devices/bipolar/common/fet_common.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

struct Hfet2Model {
    ModelHeader header;
    int channelType; // +1 n-channel, -1 p-channel
    double cf, d1, d2, del, delta, deltad, di, epsi, eta, eta1, eta2, gamma, ggr, js, klambda, kmu, knmax, kvto,
        lambda, m, mc, mu, n, nmax, p, rd, rdi, rs, rsi, sigma0, vs, vsigma, vsigmat, vt1, vt2, vto;
    double drainConductance, sourceConductance; // 1 / rd, 1 / rs, or 0
    double deltaSqr;
    unsigned given[2];
};

// Model given bits, in the order of the fields.
enum : int {
    HFET2_CF_GIVEN, HFET2_D1_GIVEN, HFET2_D2_GIVEN, HFET2_DEL_GIVEN, HFET2_DELTA_GIVEN, HFET2_DELTAD_GIVEN,
    HFET2_DI_GIVEN, HFET2_EPSI_GIVEN, HFET2_ETA_GIVEN, HFET2_ETA1_GIVEN, HFET2_ETA2_GIVEN, HFET2_GAMMA_GIVEN,
    HFET2_GGR_GIVEN, HFET2_JS_GIVEN, HFET2_KLAMBDA_GIVEN, HFET2_KMU_GIVEN, HFET2_KNMAX_GIVEN, HFET2_KVTO_GIVEN,
    HFET2_LAMBDA_GIVEN, HFET2_M_GIVEN, HFET2_MC_GIVEN, HFET2_MU_GIVEN, HFET2_N_GIVEN, HFET2_NMAX_GIVEN,
    HFET2_P_GIVEN, HFET2_RD_GIVEN, HFET2_RDI_GIVEN, HFET2_RS_GIVEN, HFET2_RSI_GIVEN, HFET2_SIGMA0_GIVEN,
    HFET2_VS_GIVEN, HFET2_VSIGMA_GIVEN, HFET2_VSIGMAT_GIVEN, HFET2_VT1_GIVEN, HFET2_VT2_GIVEN, HFET2_VTO_GIVEN,
};

struct Hfet2Instance {
    InstanceHeader header; // terminals d, g, s
    FetCore fet;
    double l, w, m;
    double temp, dtemp; // kelvin, kelvin
    double tLambda, tMu, tNmax, tVto;
    double icVDS, icVGS;
    int off;
    unsigned given[1];
    double nsubth, nsubth2;
    double gchi0;
    double imax;
    double vcrit;
    double ggrlw, jslw;
};

static_assert(std::is_trivial_v<Hfet2Model> && std::is_trivial_v<Hfet2Instance>);

// Instance given bits.
enum : int {
    HFET2_ICVDS_GIVEN = 0,
    HFET2_ICVGS_GIVEN = 1,
    HFET2_L_GIVEN = 2,
    HFET2_W_GIVEN = 3,
    HFET2_MULT_GIVEN = 4,
    HFET2_TEMP_GIVEN = 5,
    HFET2_DTEMP_GIVEN = 6,
};

enum : int { HFET2_STATE_COUNT = FET_STATE_COMMON };

// Instance parameter ids.
enum : int {
    HFET2_LENGTH = 1,
    HFET2_WIDTH = 2,
    HFET2_IC_VDS = 3,
    HFET2_IC_VGS = 4,
    HFET2_OFF = 6,
    HFET2_CS = 7,
    HFET2_POWER = 8,
    HFET2_TEMP = 9,
    HFET2_DTEMP = 10,
    HFET2_MULT = 11,
    HFET2_DRAINNODE = 201,
    HFET2_GATENODE = 202,
    HFET2_SOURCENODE = 203,
    HFET2_DRAINPRIMENODE = 204,
    HFET2_SOURCEPRIMENODE = 205,
    HFET2_VGS = 206,
    HFET2_VGD = 207,
    HFET2_CG = 208,
    HFET2_CD = 209,
    HFET2_CGD = 210,
    HFET2_GM = 211,
    HFET2_GDS = 212,
    HFET2_GGS = 213,
    HFET2_GGD = 214,
    HFET2_QGS = 215,
    HFET2_CQGS = 216,
    HFET2_QGD = 217,
    HFET2_CQGD = 218,
};

// Model parameter ids.
enum : int {
    HFET2_MOD_NHFET = 101,
    HFET2_MOD_PHFET = 102,
    HFET2_MOD_CF = 103,
    HFET2_MOD_D1 = 104,
    HFET2_MOD_D2 = 105,
    HFET2_MOD_DEL = 106,
    HFET2_MOD_DELTA = 107,
    HFET2_MOD_DELTAD = 108,
    HFET2_MOD_DI = 109,
    HFET2_MOD_EPSI = 110,
    HFET2_MOD_ETA = 111,
    HFET2_MOD_ETA1 = 112,
    HFET2_MOD_ETA2 = 113,
    HFET2_MOD_GAMMA = 114,
    HFET2_MOD_GGR = 115,
    HFET2_MOD_JS = 116,
    HFET2_MOD_KLAMBDA = 117,
    HFET2_MOD_KMU = 118,
    HFET2_MOD_KNMAX = 119,
    HFET2_MOD_KVTO = 120,
    HFET2_MOD_LAMBDA = 121,
    HFET2_MOD_M = 122,
    HFET2_MOD_MC = 123,
    HFET2_MOD_MU = 124,
    HFET2_MOD_N = 125,
    HFET2_MOD_NMAX = 126,
    HFET2_MOD_P = 127,
    HFET2_MOD_RD = 128,
    HFET2_MOD_RDI = 129,
    HFET2_MOD_RS = 130,
    HFET2_MOD_RSI = 131,
    HFET2_MOD_SIGMA0 = 132,
    HFET2_MOD_VS = 133,
    HFET2_MOD_VSIGMA = 134,
    HFET2_MOD_VSIGMAT = 135,
    HFET2_MOD_VT1 = 136,
    HFET2_MOD_VT2 = 137,
    HFET2_MOD_VTO = 138,
    HFET2_MOD_TYPE = 139,
    HFET2_MOD_DRAINCONDUCT = 301,
    HFET2_MOD_SOURCECONDUCT = 302,
};

enum : int { HFET2_INSTANCE_PARAM_COUNT = 28, HFET2_MODEL_PARAM_COUNT = 42 };

extern DeviceDescriptor HFET2descriptor;
extern const DevParamTable<Hfet2Instance> HFET2instanceTable;
extern const DevParamTable<Hfet2Model> HFET2modelTable;
extern const DevTableView HFET2instanceView;
extern const DevTableView HFET2modelView;
extern const std::array<ParamDescriptor, HFET2_INSTANCE_PARAM_COUNT> HFET2instanceParams;
extern const std::array<ParamDescriptor, HFET2_MODEL_PARAM_COUNT> HFET2modelParams;
extern const int HFET2instanceParamCount;
extern const int HFET2modelParamCount;

ErrorCode HFET2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode HFET2setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode HFET2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode HFET2modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode HFET2prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode HFET2temp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HFET2load(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HFET2loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HFET2loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
