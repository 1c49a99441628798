// The junction FET: a Shichman-Hodges channel with a doping-tail parameter
// b that adds a cubic term to the drain current, channel-length
// modulation, two exponential gate junctions with depletion charge of
// grading 0.5, ohmic drain and source resistances, thermal and flicker
// noise.
//
// Phases:
//   JFETprepare    model and instance defaults, 13 state slots, the internal
//                  source and drain nodes (when rs, rd are not 0), fifteen
//                  matrix elements (bipolar/common/fet_common.h);
//   JFETtemp       the junction values at each instance's temperature;
//   JFETload       the load frame of bipolar/common/fet_load.h with the
//                  JFET's currents and charges;
//   JFETloadAc, JFETloadPz, JFETnoiseEval, JFETdistortion as their slots
//   say; initial conditions, unprepare and truncation are the group's.
//
// Drain current in the normal mode (vds >= 0, vgst = vgs - vto > 0), with
// bf = (1 - b) / (pb - vto) and betap = beta area (1 + lambda vds):
//   linear (vgst >= vds):  id = betap vds (vds (bf vds - b) + vgst (2 b + 3 bf (vgst - vds)))
//   saturation:            id = betap vgst^2 (b + bf vgst)
// and the mirror image with vgd for vds < 0. With b = 1 this is the square
// law, id = beta (1 + lambda vds) vgst^2 in saturation.
#pragma once

#include "circuit/circuit.h"
#include "devices/bipolar/common/fet_common.h"
#include "devices/bipolar/common/fet_small.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

struct JfetModel {
    ModelHeader header;
    int channelType; // +1 n-channel, -1 p-channel
    double vto;
    double beta;
    double lambda;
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
    double capFactor2; // (1 - fc)^1.5
    double capFactor3; // 1 - 1.5 fc
    double b;
    double dopingTailFactor; // (1 - b) / (pb - vto)
    double tnom; // kelvin
    unsigned given[1];
};

enum : int {
    JFET_VTO_GIVEN = 0,
    JFET_BETA_GIVEN = 1,
    JFET_LAMBDA_GIVEN = 2,
    JFET_RD_GIVEN = 3,
    JFET_RS_GIVEN = 4,
    JFET_CGS_GIVEN = 5,
    JFET_CGD_GIVEN = 6,
    JFET_PB_GIVEN = 7,
    JFET_IS_GIVEN = 8,
    JFET_FC_GIVEN = 9,
    JFET_B_GIVEN = 10,
    JFET_TNOM_GIVEN = 11,
    JFET_KF_GIVEN = 12,
    JFET_AF_GIVEN = 13,
};

// The Taylor coefficients of the distortion setup (the multiplier folded
// in): drain current in x = vgs and z = vds, the junction currents and
// their capacitances in one variable each.
struct JfetDistortion {
    int mode; // +1 normal, -1 inverse
    double dx, dz, dxx, dzz, dxz, dxxx, dzzz, dxxz, dxzz;
    double gs1, gd1, gs2, gd2, gs3, gd3;
    double cs1, cd1, cs2, cd2, cs3, cd3;
};

struct JfetInstance {
    InstanceHeader header; // terminals d, g, s
    FetCore fet;
    JfetDistortion disto;
    double noiseLastLogDensity[FET_NOISE_SOURCES];
    double noiseOutputIntegral[FET_NOISE_SOURCES];
    double noiseInputIntegral[FET_NOISE_SOURCES];
    unsigned given[1]; // bit 0 the off flag, then the bits below
    double area;
    double m;
    double icVDS;
    double icVGS;
    double temp; // kelvin
    double dtemp;
    double satCurrentT;
    double gatePotentialT;
    double cgsT;
    double cgdT;
    double depletionCorner;
    double criticalVoltage;
    double capFactor1;
};

static_assert(std::is_trivial_v<JfetModel> && std::is_trivial_v<JfetInstance>);

enum : int {
    JFET_OFF = 0,
    JFET_AREA_GIVEN = 1,
    JFET_M_GIVEN = 2,
    JFET_ICVDS_GIVEN = 3,
    JFET_ICVGS_GIVEN = 4,
    JFET_TEMP_GIVEN = 5,
    JFET_DTEMP_GIVEN = 6,
};

enum : int { JFET_STATE_COUNT = FET_STATE_COMMON };

// Instance parameter ids.
enum : int {
    JFET_AREA = 1,
    JFET_IC_VDS = 2,
    JFET_IC_VGS = 3,
    JFET_IC = 4,
    JFET_OFF_PARAM = 5,
    JFET_TEMP = 6,
    JFET_DTEMP = 7,
    JFET_M = 8,
    JFET_DRAINNODE = 301,
    JFET_GATENODE = 302,
    JFET_SOURCENODE = 303,
    JFET_DRAINPRIMENODE = 304,
    JFET_SOURCEPRIMENODE = 305,
    JFET_VGS = 306,
    JFET_VGD = 307,
    JFET_CG = 308,
    JFET_CD = 309,
    JFET_CGD = 310,
    JFET_GM = 311,
    JFET_GDS = 312,
    JFET_GGS = 313,
    JFET_GGD = 314,
    JFET_QGS = 315,
    JFET_CQGS = 316,
    JFET_QGD = 317,
    JFET_CQGD = 318,
    JFET_CS = 319,
    JFET_POWER = 320,
};

// Model parameter ids.
enum : int {
    JFET_MOD_VTO = 101,
    JFET_MOD_BETA = 102,
    JFET_MOD_LAMBDA = 103,
    JFET_MOD_RD = 104,
    JFET_MOD_RS = 105,
    JFET_MOD_CGS = 106,
    JFET_MOD_CGD = 107,
    JFET_MOD_PB = 108,
    JFET_MOD_IS = 109,
    JFET_MOD_FC = 110,
    JFET_MOD_NJF = 111,
    JFET_MOD_PJF = 112,
    JFET_MOD_TNOM = 113,
    JFET_MOD_KF = 114,
    JFET_MOD_AF = 115,
    JFET_MOD_B = 116,
    JFET_MOD_DRAINCONDUCT = 301,
    JFET_MOD_SOURCECONDUCT = 302,
    JFET_MOD_TYPE = 305,
};

enum : int { JFET_INSTANCE_PARAM_COUNT = 28, JFET_MODEL_PARAM_COUNT = 20 };

extern DeviceDescriptor JFETdescriptor;
extern const DevParamTable<JfetInstance> JFETinstanceTable;
extern const DevParamTable<JfetModel> JFETmodelTable;
extern const DevTableView JFETinstanceView;
extern const DevTableView JFETmodelView;
extern const std::array<ParamDescriptor, JFET_INSTANCE_PARAM_COUNT> JFETinstanceParams;
extern const std::array<ParamDescriptor, JFET_MODEL_PARAM_COUNT> JFETmodelParams;
extern const int JFETinstanceParamCount;
extern const int JFETmodelParamCount;

ErrorCode JFETsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode JFETsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode JFETask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode JFETmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode JFETprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode JFETtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode JFETload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode JFETloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode JFETloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode JFETnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise);
ErrorCode JFETdistortionSetup(ModelHeader* head, CircuitRecord* circuit);
ErrorCode JFETdistortion(int mode, ModelHeader* head, CircuitRecord* circuit);

// The drain current of the normal-mode formula at vgs, vds >= 0 (the
// inverse mode calls it mirrored), with gm = d id / d vgs and
// gds = d id / d vds.
struct JfetChannel {
    double id;
    double gm;
    double gds;
};
JfetChannel JFETchannel(const JfetModel* model, double betaA, double vgst, double vds);
