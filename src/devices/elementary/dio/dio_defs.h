// The junction diode: an exponential pn junction with an area and a
// sidewall (perimeter) part, an ohmic series resistance rs between the
// anode D+ and an internal node D+', high-injection and reverse knee
// currents, reverse breakdown, depletion and diffusion charge, the
// temperature dependence of every quantity, and thermal, shot and flicker
// noise.
//
// Phases:
//   DIOprepare     model and instance defaults, five state slots, the
//                  internal node (when rs is not 0), seven matrix elements;
//   DIOtemp        the temperature-adjusted values of every instance;
//   DIOload        junction voltage (initialisation, bypass, limiting), the
//                  current and charge, the companion stamps;
//   DIOconvCheck, DIOinitialCond, DIOtrunc, DIOloadAc, DIOloadPz,
//   DIOnoiseEval, DIOdistortion   as their slots say.
//
// With gspr the series conductance and gd, ieq the junction's companion
// conductance and current (id = gd vd + ieq) the stamps are
//     (D+, D+) += gspr        (D+, D+') -= gspr      (D+', D+) -= gspr
//     (D-, D-) += gd          (D-, D+') -= gd        (D+', D-) -= gd
//     (D+', D+') += gd + gspr,  rhs[D-] += ieq,  rhs[D+'] -= ieq.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <type_traits>

struct DiodeModel {
    ModelHeader header;
    double satCur;             // is (js)
    double sidewallSatCur;     // jsw
    double nomTemp;            // tnom, kelvin
    double resist;             // rs
    double resistTemp1;        // trs (trs1)
    double resistTemp2;        // trs2
    double emissionCoeff;      // n
    double transitTime;        // tt
    double transitTimeTemp1;   // ttt1
    double transitTimeTemp2;   // ttt2
    double junctionCap;        // cjo (cj0, cj)
    double junctionPot;        // vj (pb)
    double gradingCoeff;       // m (mj)
    double gradingTemp1;       // tm1
    double gradingTemp2;       // tm2
    double sidewallCap;        // cjp (cjsw)
    double sidewallPot;        // php
    double sidewallGrading;    // mjsw
    double forwardKnee;        // ikf (ik)
    double reverseKnee;        // ikr
    int tempLevel;             // tlev
    int capTempLevel;          // tlevc
    double activationEnergy;   // eg
    double satCurExponent;     // xti
    double areaCapTempCoeff;   // cta (ctc)
    double sidewallCapTempCoeff;  // ctp
    double flickerCoeff;       // kf
    double flickerExponent;    // af
    double depletionCapCoeff;  // fc
    double sidewallDepletionCapCoeff;  // fcs
    double breakdownVoltage;   // bv
    double breakdownCurrent;   // ibv
    double breakdownTempCoeff; // tcv
    double conductance;        // cond: 1 / rs, or 0
    unsigned given[2];         // the bits below; the second word holds only af's
};

// Given bits of the model (bit b of word b / 32).
enum : int {
    DIO_IS_GIVEN = 0,
    DIO_JSW_GIVEN = 1,
    DIO_TNOM_GIVEN = 2,
    DIO_RS_GIVEN = 3,
    DIO_TRS_GIVEN = 4,
    DIO_TRS2_GIVEN = 5,
    DIO_N_GIVEN = 6,
    DIO_TT_GIVEN = 7,
    DIO_TTT1_GIVEN = 8,
    DIO_TTT2_GIVEN = 9,
    DIO_CJO_GIVEN = 10,
    DIO_VJ_GIVEN = 11,
    DIO_M_GIVEN = 12,
    DIO_TM1_GIVEN = 13,
    DIO_TM2_GIVEN = 14,
    DIO_CJP_GIVEN = 15,
    DIO_PHP_GIVEN = 16,
    DIO_MJSW_GIVEN = 17,
    DIO_IKF_GIVEN = 18,
    DIO_IKR_GIVEN = 19,
    DIO_TLEV_GIVEN = 20,
    DIO_TLEVC_GIVEN = 21,
    DIO_EG_GIVEN = 22,
    DIO_XTI_GIVEN = 23,
    DIO_CTA_GIVEN = 24,
    DIO_CTP_GIVEN = 25,
    DIO_KF_GIVEN = 26,
    DIO_FC_GIVEN = 27,
    DIO_FCS_GIVEN = 28,
    DIO_BV_GIVEN = 29,
    DIO_IBV_GIVEN = 30,
    DIO_TCV_GIVEN = 31,
    DIO_AF_GIVEN = 32,
};

// Noise sources of one instance, in the order of their name suffixes
// "_rs", "_id", "_1overf" and "" (the total).
enum : int { DIO_NOISE_RS = 0, DIO_NOISE_ID = 1, DIO_NOISE_FLICKER = 2, DIO_NOISE_TOTAL = 3, DIO_NOISE_SOURCES = 4 };

struct DiodeInstance {
    InstanceHeader header;  // terminal 1 is D+ (posNode), terminal 2 is D- (negNode)
    int posPrimeNode;       // D+'; equal to D+ when rs is 0
    SparseElement* posPosPrime;
    SparseElement* negPosPrime;
    SparseElement* posPrimePos;
    SparseElement* posPrimeNeg;
    SparseElement* posPos;
    SparseElement* negNeg;
    SparseElement* posPrimePosPrime;
    double cap;          // junction capacitance of the last load that computed charges
    unsigned given[1];   // the bits below
    double area;
    double pj;
    double m;
    double ic;
    double temp;   // kelvin
    double dtemp;
    // Computed by the temperature pass.
    double junctionPotAtT;
    double junctionCapAtT;
    double sidewallPotAtT;
    double sidewallCapAtT;
    double transitTimeAtT;
    double gradingAtT;
    double seriesConductanceAtT;
    double depletionCapThreshold;
    double satCurrentAtT;
    double sidewallSatCurrentAtT;
    double criticalVoltage;
    double capFactor1;
    double breakdownVoltageAtT;
    double capFactor2;
    double capFactor3;
    double sidewallFactor2;
    double sidewallFactor3;
    // Power-series coefficients of the distortion setup.
    double currentCoeff2;
    double currentCoeff3;
    double diffusionChargeCoeff2;
    double diffusionChargeCoeff3;
    double depletionChargeCoeff2;
    double depletionChargeCoeff3;
    // Noise state per source.
    double noiseLastLogDensity[DIO_NOISE_SOURCES];
    double noiseOutputIntegral[DIO_NOISE_SOURCES];
    double noiseInputIntegral[DIO_NOISE_SOURCES];
};

static_assert(std::is_trivial_v<DiodeModel> && std::is_trivial_v<DiodeInstance>);

// Instance given bits; DIO_OFF holds the value of "off", not a given bit.
enum : int {
    DIO_OFF = 0,
    DIO_AREA_GIVEN = 1,
    DIO_PJ_GIVEN = 2,
    DIO_M_INSTANCE_GIVEN = 3,
    DIO_IC_GIVEN = 4,
    DIO_TEMP_GIVEN = 6,
    DIO_DTEMP_GIVEN = 7,
};

// State slots from stateBase. After a load in small-signal initialisation
// the charge-current slot holds the junction capacitance.
enum : int {
    DIO_STATE_VOLTAGE = 0,
    DIO_STATE_CURRENT = 1,
    DIO_STATE_CONDUCTANCE = 2,
    DIO_STATE_CHARGE = 3,
    DIO_STATE_CHARGE_CURRENT = 4,
    DIO_STATE_COUNT = 5,
};

// Instance parameter ids.
enum : int {
    DIO_AREA = 1,
    DIO_IC = 2,
    DIO_OFF_PARAM = 3,
    DIO_CURRENT = 4,
    DIO_VOLTAGE = 5,
    DIO_CHARGE = 6,
    DIO_CAPCUR = 7,
    DIO_CONDUCT = 8,
    DIO_AREA_SENS = 9,
    DIO_POWER = 10,
    DIO_TEMP = 11,
    DIO_QUEST_SENS_REAL = 12,
    DIO_QUEST_SENS_IMAG = 13,
    DIO_QUEST_SENS_MAG = 14,
    DIO_QUEST_SENS_PH = 15,
    DIO_QUEST_SENS_CPLX = 16,
    DIO_QUEST_SENS_DC = 17,
    DIO_CAP = 18,
    DIO_PJ = 19,
    DIO_M = 20,
    DIO_DTEMP = 21,
};

// Model parameter ids.
enum : int {
    DIO_MOD_IS = 101,
    DIO_MOD_RS = 102,
    DIO_MOD_N = 103,
    DIO_MOD_TT = 104,
    DIO_MOD_CJO = 105,
    DIO_MOD_VJ = 106,
    DIO_MOD_M = 107,
    DIO_MOD_EG = 108,
    DIO_MOD_XTI = 109,
    DIO_MOD_FC = 110,
    DIO_MOD_BV = 111,
    DIO_MOD_IBV = 112,
    DIO_MOD_D = 113,
    DIO_MOD_COND = 114,
    DIO_MOD_TNOM = 115,
    DIO_MOD_KF = 116,
    DIO_MOD_AF = 117,
    DIO_MOD_JSW = 118,
    DIO_MOD_CJSW = 119,
    DIO_MOD_PHP = 120,
    DIO_MOD_MJSW = 121,
    DIO_MOD_IKF = 122,
    DIO_MOD_IKR = 123,
    DIO_MOD_FCS = 124,
    DIO_MOD_TTT1 = 125,
    DIO_MOD_TTT2 = 126,
    DIO_MOD_TM1 = 127,
    DIO_MOD_TM2 = 128,
    DIO_MOD_TRS = 129,
    DIO_MOD_TRS2 = 130,
    DIO_MOD_TLEV = 131,
    DIO_MOD_TLEVC = 132,
    DIO_MOD_CTA = 133,
    DIO_MOD_CTP = 134,
    DIO_MOD_TCV = 135,
};

enum : int { DIO_INSTANCE_PARAM_COUNT = 22, DIO_MODEL_PARAM_COUNT = 45 };

extern DeviceDescriptor DIOdescriptor;
// The tables of the device kit, and the descriptor rows made from them.
extern const DevParamTable<DiodeInstance> DIOinstanceTable;
extern const DevParamTable<DiodeModel> DIOmodelTable;
extern const DevTableView DIOinstanceView;
extern const DevTableView DIOmodelView;
extern const std::array<ParamDescriptor, DIO_INSTANCE_PARAM_COUNT> DIOinstanceParams;
extern const std::array<ParamDescriptor, DIO_MODEL_PARAM_COUNT> DIOmodelParams;
extern const int DIOinstanceParamCount;
extern const int DIOmodelParamCount;

ErrorCode DIOsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode DIOsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode DIOask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode DIOmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode DIOprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode DIOunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode DIOtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode DIOload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode DIOconvCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode DIOinitialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode DIOtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
ErrorCode DIOloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode DIOloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode DIOnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
                       double* outputNoise);
ErrorCode DIOdistortionSetup(ModelHeader* head, CircuitRecord* circuit);
ErrorCode DIOdistortion(int mode, ModelHeader* head, CircuitRecord* circuit);

// The per-instance values the operations derive from the temperature pass.
struct DiodeScaled {
    double gspr;     // series conductance * area * m
    double csat;     // (is(T) area + jsw(T) pj) m
    double vte;      // n kT/q at the instance temperature
    double czero;    // cjo(T) area m
    double czeroSW;  // cjp(T) pj m
};

DiodeScaled DIOscaled(const DiodeModel* model, const DiodeInstance* here);

// The junction current and conductance at vd (the three regions, the knee
// currents, gmin in parallel).
void DIOjunctionCurrent(const DiodeModel* model, const DiodeInstance* here, const DiodeScaled& s, double vd,
                        double gmin, double* id, double* gd);

// The depletion and diffusion charge and the capacitance at vd for the
// junction current id and conductance gd.
void DIOjunctionCharge(const DiodeModel* model, const DiodeInstance* here, const DiodeScaled& s, double vd,
                       double id, double gd, double* charge, double* capacitance);
