// The short-channel junction FET (level 2 of the J card): a power-law
// drain current with a smooth subthreshold transition (vst, mvst),
// velocity saturation (xi, z, mxi), low- and high-frequency drain
// feedback (lfgam, hfgam, hfeta and their gate-voltage modulations) with
// the relaxation time taug, self-heating (delta, relaxed with taud), gate
// junctions of ideality n with breakdown (ibd, vbd), one gate charge of
// both gate voltages, a linear drain-source capacitance, ohmic rd and rs,
// thermal and flicker noise.
//
// Phases:
//   JFET2prepare   model and instance defaults (hfgam after lfgam's own),
//                  19 state slots, the internal source and drain nodes and
//                  the fifteen matrix elements (bipolar/common/fet_common.h);
//   JFET2temp      the group's junction values (bipolar/common/fet_temp.h),
//                  then JFET2tempTerms;
//   JFET2load      the group's load frame (bipolar/common/fet_load.h) with
//                  JFET2drainCurrent, JFET2charges and the drain-source
//                  charge at slots 13 and 14;
//   JFET2loadAc    the conductances corrected by JFET2acDispersion;
//   JFET2loadPz    their low-frequency limit with the capacitances times s;
//   JFET2noiseEval the group's noise densities.
// Slots 15 to 17 hold the filtered power and gate voltages of the
// self-heating and feedback terms.
#pragma once

#include "circuit/circuit.h"
#include "devices/bipolar/common/fet_charge.h"
#include "devices/bipolar/common/fet_common.h"
#include "devices/bipolar/common/fet_small.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

struct Jfet2Model {
    ModelHeader header;
    int channelType; // +1 n-channel, -1 p-channel
    double acgam;
    double af;
    double beta;
    double cds;
    double cgd;
    double cgs;
    double delta;
    double hfeta;
    double hfe1;
    double hfe2;
    double hfg1;
    double hfg2;
    double mvst;
    double mxi;
    double fc;
    double ibd;
    double is;
    double kf;
    double lambda;
    double lfgam;
    double lfg1;
    double lfg2;
    double n;
    double p;
    double pb;
    double q;
    double rd;
    double rs;
    double taud;
    double taug;
    double vbd;
    double ver;
    double vst;
    double vto;
    double xc;
    double xi;
    double z;
    double hfgam;
    double drainConductance; // 1 / rd, or 0
    double sourceConductance; // 1 / rs, or 0
    double capFactor2; // (1 - fc)^1.5
    double capFactor3; // 1 - 1.5 fc
    double saturationShape; // sqrt(1 + z) / 2
    double tnom; // kelvin
    unsigned given[2];
};

// Given bits, in the order of the parameters in the record.
enum : int {
    JFET2_ACGAM_GIVEN = 0,
    JFET2_AF_GIVEN,
    JFET2_BETA_GIVEN,
    JFET2_CDS_GIVEN,
    JFET2_CGD_GIVEN,
    JFET2_CGS_GIVEN,
    JFET2_DELTA_GIVEN,
    JFET2_HFETA_GIVEN,
    JFET2_HFE1_GIVEN,
    JFET2_HFE2_GIVEN,
    JFET2_HFG1_GIVEN,
    JFET2_HFG2_GIVEN,
    JFET2_MVST_GIVEN,
    JFET2_MXI_GIVEN,
    JFET2_FC_GIVEN,
    JFET2_IBD_GIVEN,
    JFET2_IS_GIVEN,
    JFET2_KF_GIVEN,
    JFET2_LAMBDA_GIVEN,
    JFET2_LFGAM_GIVEN,
    JFET2_LFG1_GIVEN,
    JFET2_LFG2_GIVEN,
    JFET2_N_GIVEN,
    JFET2_P_GIVEN,
    JFET2_PB_GIVEN,
    JFET2_Q_GIVEN,
    JFET2_RD_GIVEN,
    JFET2_RS_GIVEN,
    JFET2_TAUD_GIVEN,
    JFET2_TAUG_GIVEN,
    JFET2_VBD_GIVEN,
    JFET2_VER_GIVEN,
    JFET2_VST_GIVEN = 32,
    JFET2_VTO_GIVEN,
    JFET2_XC_GIVEN,
    JFET2_XI_GIVEN,
    JFET2_Z_GIVEN,
    JFET2_HFGAM_GIVEN,
    JFET2_TNOM_GIVEN,
};

struct Jfet2Instance {
    InstanceHeader header; // terminals d, g, s
    FetCore fet;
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
    double xiPotential; // xi (pb(T) - vto)
    double powerLawScale; // (p / q) / (pb(T) - vto)^(p - q)
    double chargeSmoothing; // (xiPotential / (xi + 1))^2 / 4
};

static_assert(std::is_trivial_v<Jfet2Model> && std::is_trivial_v<Jfet2Instance>);

enum : int {
    JFET2_OFF = 0,
    JFET2_AREA_GIVEN = 1,
    JFET2_M_GIVEN = 2,
    JFET2_ICVDS_GIVEN = 3,
    JFET2_ICVGS_GIVEN = 4,
    JFET2_TEMP_GIVEN = 5,
    JFET2_DTEMP_GIVEN = 6,
};

// Slots past the group's thirteen (13 and 14 are FET_STATE_QDS, _CQDS).
enum : int {
    JFET2_STATE_POWER = 15, // the filtered dissipated power
    JFET2_STATE_TRAP_B = 16, // the filtered voltage of the second junction
    JFET2_STATE_TRAP_A = 17, // the filtered voltage of the first junction
    JFET2_STATE_COUNT = 19,
};

// Instance parameter ids.
enum : int {
    JFET2_AREA = 1,
    JFET2_IC_VDS = 2,
    JFET2_IC_VGS = 3,
    JFET2_IC = 4,
    JFET2_OFF_PARAM = 5,
    JFET2_TEMP = 6,
    JFET2_DTEMP = 7,
    JFET2_M = 8,
    JFET2_DRAINNODE = 301,
    JFET2_GATENODE = 302,
    JFET2_SOURCENODE = 303,
    JFET2_DRAINPRIMENODE = 304,
    JFET2_SOURCEPRIMENODE = 305,
    JFET2_VGS = 306,
    JFET2_VGD = 307,
    JFET2_CG = 308,
    JFET2_CD = 309,
    JFET2_CGD = 310,
    JFET2_GM = 311,
    JFET2_GDS = 312,
    JFET2_GGS = 313,
    JFET2_GGD = 314,
    JFET2_QGS = 315,
    JFET2_CQGS = 316,
    JFET2_QGD = 317,
    JFET2_CQGD = 318,
    JFET2_CS = 319,
    JFET2_POWER = 320,
    JFET2_VTRAP = 321,
    JFET2_PAVE = 322,
};

// Model parameter ids.
enum : int {
    JFET2_MOD_NJF = 102,
    JFET2_MOD_PJF = 103,
    JFET2_MOD_TNOM = 104,
    JFET2_MOD_ACGAM = 107,
    JFET2_MOD_AF = 108,
    JFET2_MOD_BETA = 109,
    JFET2_MOD_CGD = 110,
    JFET2_MOD_CGS = 111,
    JFET2_MOD_DELTA = 113,
    JFET2_MOD_HFETA = 114,
    JFET2_MOD_HFE1 = 115,
    JFET2_MOD_HFE2 = 116,
    JFET2_MOD_HFG1 = 117,
    JFET2_MOD_HFG2 = 118,
    JFET2_MOD_MVST = 119,
    JFET2_MOD_MXI = 120,
    JFET2_MOD_FC = 121,
    JFET2_MOD_IBD = 122,
    JFET2_MOD_IS = 123,
    JFET2_MOD_KF = 124,
    JFET2_MOD_LAMBDA = 125,
    JFET2_MOD_LFGAM = 126,
    JFET2_MOD_LFG1 = 127,
    JFET2_MOD_LFG2 = 128,
    JFET2_MOD_N = 129,
    JFET2_MOD_P = 130,
    JFET2_MOD_PB = 131,
    JFET2_MOD_Q = 132,
    JFET2_MOD_RD = 133,
    JFET2_MOD_RS = 134,
    JFET2_MOD_TAUD = 135,
    JFET2_MOD_TAUG = 136,
    JFET2_MOD_VBD = 137,
    JFET2_MOD_VER = 139,
    JFET2_MOD_VST = 140,
    JFET2_MOD_VTO = 141,
    JFET2_MOD_XC = 142,
    JFET2_MOD_XI = 143,
    JFET2_MOD_Z = 144,
    JFET2_MOD_HFGAM = 145,
    JFET2_MOD_CDS = 146,
    JFET2_MOD_DRAINCONDUCT = 301,
    JFET2_MOD_SOURCECONDUCT = 302,
    JFET2_MOD_TYPE = 305,
};

enum : int { JFET2_INSTANCE_PARAM_COUNT = 30, JFET2_MODEL_PARAM_COUNT = 46 };

extern DeviceDescriptor JFET2descriptor;
extern const DevParamTable<Jfet2Instance> JFET2instanceTable;
extern const DevParamTable<Jfet2Model> JFET2modelTable;
extern const DevTableView JFET2instanceView;
extern const DevTableView JFET2modelView;
extern const std::array<ParamDescriptor, JFET2_INSTANCE_PARAM_COUNT> JFET2instanceParams;
extern const std::array<ParamDescriptor, JFET2_MODEL_PARAM_COUNT> JFET2modelParams;
extern const int JFET2instanceParamCount;
extern const int JFET2modelParamCount;

ErrorCode JFET2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode JFET2setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode JFET2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode JFET2modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode JFET2prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode JFET2temp(ModelHeader* head, CircuitRecord* circuit);
void JFET2tempTerms(Jfet2Model* model, Jfet2Instance* here);
ErrorCode JFET2load(ModelHeader* head, CircuitRecord* circuit);
ErrorCode JFET2loadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode JFET2loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode JFET2noiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise);

// The currents and conductances of the two gate junctions of one
// evaluation: A at the first voltage, B at the second.
struct Jfet2Junctions {
    double cgA;
    double ggA;
    double cgB;
    double ggB;
};

// The channel current at the gate voltages vA and vB of its two ends (vA -
// vB >= 0; the load passes (vgs, vgd), or (vgd, vgs) in the inverse mode),
// with gm = d/dvA and gds = d/d(vA - vB), and the junctions; writes the
// filtered states of slots 15 to 17.
double JFET2drainCurrent(const Jfet2Instance* here, const Jfet2Model* model, CircuitRecord* circuit, double vA,
    double vB, Jfet2Junctions* junctions, double* gm, double* gds);

// The gate charge at vA, vB with its two derivatives.
FetGateCharge JFET2gateCharge(double vA, double vB, double acgam, double vbi, double smoothing, double vto,
    double corner, double xc, double c1, double c2);

// The split gate charges (written to slots qgs and qgd) and the two
// capacitances at vgs, vgd.
FetCharges JFET2charges(const Jfet2Model* model, const Jfet2Instance* here, CircuitRecord* circuit, double vgs,
    double vgd);

// The small-signal gm and gds at omega corrected for the relaxation of the
// drain feedback and the self-heating, with their imaginary parts.
void JFET2acDispersion(const Jfet2Model* model, double* gm, double* gds, const Jfet2Instance* here, double* xgm,
    double* xgds, double vgs, double vgd, double id, double omega);
