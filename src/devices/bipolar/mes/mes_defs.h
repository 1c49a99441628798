// The GaAs MESFET (level 1 of the Z card): the Statz drain current, beta
// vgst^2 / (1 + b vgst) with the cubic approach to saturation 1 - (1 -
// alpha vds / 3)^3 below vds = 3 / alpha and channel-length modulation,
// two exponential gate junctions at the fixed thermal voltage of 300.15 K,
// one gate charge of both gate voltages split between the two charge slots,
// ohmic rd and rs, thermal and flicker noise. Nothing depends on
// temperature but the noise.
//
// Phases:
//   MESprepare     model and instance defaults, 13 state slots, the internal
//                  source and drain nodes and the fifteen matrix elements
//                  (bipolar/common/fet_common.h);
//   MEStemp        the series conductances, the depletion corner and the
//                  critical voltage of each model;
//   MESload        the group's load frame (bipolar/common/fet_load.h) with
//                  the Statz current and MESgateCharges split by the group's
//                  charge split (bipolar/common/fet_charge.h);
//   MESloadAc, MESloadPz, MESnoiseEval the group's bodies;
//   MESdistortion  the Taylor coefficients of the current, junctions and
//                  charges, and the products.
#pragma once

#include "circuit/circuit.h"
#include "devices/bipolar/common/bip_constants.h"
#include "devices/bipolar/common/fet_charge.h"
#include "devices/bipolar/common/fet_common.h"
#include "devices/bipolar/common/fet_small.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

struct MesModel {
    ModelHeader header;
    int channelType; // +1 n-channel, -1 p-channel
    double vto;
    double alpha;
    double beta;
    double lambda;
    double b;
    double rd;
    double rs;
    double cgs;
    double cgd;
    double pb;
    double is;
    double fc;
    double kf;
    double af;
    double drainConductance; // 1 / rd, or 0
    double sourceConductance; // 1 / rs, or 0
    double deplCap; // fc pb
    double vcrit; // of the gate junctions' limiting
    unsigned given[1];
};

enum : int {
    MES_VTO_GIVEN = 0,
    MES_ALPHA_GIVEN,
    MES_BETA_GIVEN,
    MES_LAMBDA_GIVEN,
    MES_B_GIVEN,
    MES_RD_GIVEN,
    MES_RS_GIVEN,
    MES_CGS_GIVEN,
    MES_CGD_GIVEN,
    MES_PB_GIVEN,
    MES_IS_GIVEN,
    MES_FC_GIVEN,
    MES_KF_GIVEN,
    MES_AF_GIVEN,
};

// The Taylor coefficients of the distortion setup (the multiplier folded
// in): the drain current in x = vgs and z = vds, the junction currents in
// one variable each, and the two gate charges in x = vgs and y = vgd.
struct MesDistortion {
    int mode; // +1 normal, -1 inverse
    double dx, dz, dxx, dzz, dxz, dxxx, dzzz, dxxz, dxzz;
    double gs3, gd3, gs2, gd2;
    double qsxx, qsyy, qsxy, qsxxx, qsyyy, qsxxy, qsxyy;
    double qdxx, qdyy, qdxy, qdxxx, qdyyy, qdxxy, qdxyy;
};

struct MesInstance {
    InstanceHeader header; // terminals d, g, s
    FetCore fet;
    double area;
    double m;
    double icVDS;
    double icVGS;
    int off;
    unsigned given[1];
    MesDistortion disto;
    double noiseLastLogDensity[FET_NOISE_SOURCES];
    double noiseOutputIntegral[FET_NOISE_SOURCES];
    double noiseInputIntegral[FET_NOISE_SOURCES];
};

static_assert(std::is_trivial_v<MesModel> && std::is_trivial_v<MesInstance>);

enum : int { MES_AREA_GIVEN = 0, MES_M_GIVEN = 1, MES_ICVDS_GIVEN = 2, MES_ICVGS_GIVEN = 3 };

enum : int { MES_STATE_COUNT = FET_STATE_COMMON };

// Instance parameter ids.
enum : int {
    MES_AREA = 1,
    MES_IC_VDS = 2,
    MES_IC_VGS = 3,
    MES_OFF = 5,
    MES_CS = 6,
    MES_POWER = 7,
    MES_M = 8,
    MES_DRAINNODE = 201,
    MES_GATENODE = 202,
    MES_SOURCENODE = 203,
    MES_DRAINPRIMENODE = 204,
    MES_SOURCEPRIMENODE = 205,
    MES_VGS = 206,
    MES_VGD = 207,
    MES_CG = 208,
    MES_CD = 209,
    MES_CGD = 210,
    MES_GM = 211,
    MES_GDS = 212,
    MES_GGS = 213,
    MES_GGD = 214,
    MES_QGS = 215,
    MES_CQGS = 216,
    MES_QGD = 217,
    MES_CQGD = 218,
};

// Model parameter ids.
enum : int {
    MES_MOD_VTO = 101,
    MES_MOD_ALPHA = 102,
    MES_MOD_BETA = 103,
    MES_MOD_LAMBDA = 104,
    MES_MOD_B = 105,
    MES_MOD_RD = 106,
    MES_MOD_RS = 107,
    MES_MOD_CGS = 108,
    MES_MOD_CGD = 109,
    MES_MOD_PB = 110,
    MES_MOD_IS = 111,
    MES_MOD_FC = 112,
    MES_MOD_NMF = 113,
    MES_MOD_PMF = 114,
    MES_MOD_KF = 115,
    MES_MOD_AF = 116,
    MES_MOD_DRAINCONDUCT = 301,
    MES_MOD_SOURCECONDUCT = 302,
    MES_MOD_DEPLETIONCAP = 303,
    MES_MOD_VCRIT = 304,
    MES_MOD_TYPE = 305,
};

enum : int { MES_INSTANCE_PARAM_COUNT = 25, MES_MODEL_PARAM_COUNT = 22 };

extern DeviceDescriptor MESdescriptor;
extern const DevParamTable<MesInstance> MESinstanceTable;
extern const DevParamTable<MesModel> MESmodelTable;
extern const DevTableView MESinstanceView;
extern const DevTableView MESmodelView;
extern const std::array<ParamDescriptor, MES_INSTANCE_PARAM_COUNT> MESinstanceParams;
extern const std::array<ParamDescriptor, MES_MODEL_PARAM_COUNT> MESmodelParams;
extern const int MESinstanceParamCount;
extern const int MESmodelParamCount;

ErrorCode MESsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode MESsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode MESask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode MESmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode MESinitialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MESprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode MEStemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MESload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MESloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MESloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode MESnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise);
ErrorCode MESdistortionSetup(ModelHeader* head, CircuitRecord* circuit);
ErrorCode MESdistortion(int mode, ModelHeader* head, CircuitRecord* circuit);

// The gate charge at vgs, vgd with its two derivatives; c1 and c2 the
// gate-source and gate-drain capacitances, vcap the smoothing of the larger
// gate voltage.
FetGateCharge MESgateCharges(double vgs, double vgd, double pb, double vcap, double vto, double c1, double c2);

// The Statz drain current at vgs >= vto, vds >= 0 (the normal mode; the
// inverse mode calls it mirrored) with gm = d id / d vgs and gds = d id /
// d vds.
struct MesChannel {
    double id;
    double gm;
    double gds;
};
MesChannel MESchannel(const MesModel* model, double betaA, double vgst, double vds);
