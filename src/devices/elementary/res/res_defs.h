// The resistor: a linear conductance between R+ and R-, with an optional
// separate small-signal resistance, a resistance from sheet resistance and
// geometry, temperature coefficients on the model and on the instance, a
// scale factor and a parallel multiplier.
//
// Two temperature corrections act at different places and must stay apart:
//   - the model's tc1/tc2, against the model tnom, in REStemp:
//       conductance = 1 / (resistance * (1 + tc1*dT + tc2*dT^2) * scale),
//       dT = temp + dtemp - tnom;
//   - the instance's tc1/tc2, against 300.15 K, in the loads:
//       g = m * conductance / (1 + tc1*dTi + tc2*dTi^2),
//       dTi = temp + dtemp - 300.15.
//
// Phases: RESprepare obtains the four matrix elements, REStemp applies the
// model defaults and computes the conductances, RESload / RESloadAc /
// RESloadPz stamp them.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_load_rows.h"
#include "devices/elementary/common/elt_temp.h"

#include <array>
#include <type_traits>

// What RESload reads of one owned instance, in list order: the elements,
// the nodes and copies of the two conductances (RESrefreshLoadRow brings
// them up to date after a set or the temperature pass). The load writes
// only the current, into an array of its own, so the rows stay clean.
struct ResistorLoadRow {
    SparseElement* posPos;
    SparseElement* negNeg;
    SparseElement* posNeg;
    SparseElement* negPos;
    double loadConductance;
    double conductance;
    int pos;
    int neg;
};

struct ResistorModel {
    ModelHeader header;
    DEVloadRowArray<ResistorLoadRow> loadRows;  // made by RESprepare
    double* loadCurrents;  // of each row's last load, without the multiplier
    double tnom;  // kelvin
    double tc1;
    double tc2;
    double rsh;
    double defw;
    double narrow;
    double shortening;  // the "short" parameter
    double kf;
    double af;
    unsigned given[1];
};

enum : int {
    RES_MODEL_TNOM_GIVEN = 0,
    RES_MODEL_TC1_GIVEN = 1,
    RES_MODEL_TC2_GIVEN = 2,
    RES_MODEL_RSH_GIVEN = 3,
    RES_MODEL_DEFW_GIVEN = 4,
    RES_MODEL_NARROW_GIVEN = 5,
    RES_MODEL_SHORT_GIVEN = 6,
    RES_MODEL_KF_GIVEN = 7,
    RES_MODEL_AF_GIVEN = 8,
};

// Noise sources of one resistor, in the order of their name suffixes
// "_thermal", "_1overf" and "" (the total).
enum : int { RES_NOISE_THERMAL = 0, RES_NOISE_FLICKER = 1, RES_NOISE_TOTAL = 2, RES_NOISE_SOURCES = 3 };

struct ResistorInstance {
    InstanceHeader header;  // terminal 1 is R+, terminal 2 is R-
    double loadConductance;  // m / (1 + tc1 dT + tc2 dT^2) * conductance, made
                             // by the temperature pass and every set
    double conductance;      // from the temperature pass
    int loadRow;             // the index of its row in the model's loadRows
    SparseElement* posPos;
    SparseElement* negNeg;
    SparseElement* posNeg;
    SparseElement* negPos;
    double temp;            // kelvin
    double dtemp;
    double resistance;      // as given, or from the geometry
    double acResistance;
    double acConductance;
    double width;
    double length;
    double scale;
    double m;
    double tc1;
    double tc2;
    int noisy;
    unsigned given[1];
    double noiseLastLogDensity[RES_NOISE_SOURCES];
    double noiseOutputIntegral[RES_NOISE_SOURCES];
    double noiseInputIntegral[RES_NOISE_SOURCES];
};

enum : int {
    RES_RESISTANCE_GIVEN = 0,
    RES_WIDTH_GIVEN = 1,
    RES_LENGTH_GIVEN = 2,
    RES_SCALE_GIVEN = 3,
    RES_TEMP_GIVEN = 4,
    RES_DTEMP_GIVEN = 5,
    RES_AC_GIVEN = 6,
    RES_M_GIVEN = 7,
    RES_TC1_GIVEN = 8,
    RES_TC2_GIVEN = 9,
    RES_NOISY_GIVEN = 10,
};

static_assert(std::is_trivial_v<ResistorModel> && std::is_trivial_v<ResistorInstance>);

// Parameter ids of the instance table.
enum : int {
    RES_RESIST = 1,
    RES_WIDTH = 2,
    RES_LENGTH = 3,
    RES_RESIST_SENS = 5,
    RES_CURRENT = 6,
    RES_POWER = 7,
    RES_TEMP = 8,
    RES_ACRESIST = 10,
    RES_M = 12,
    RES_SCALE = 13,
    RES_DTEMP = 14,
    RES_NOISY = 15,
    RES_TC1 = 16,
    RES_TC2 = 17,
    RES_QUEST_SENS_REAL = 201,
    RES_QUEST_SENS_IMAG = 202,
    RES_QUEST_SENS_MAG = 203,
    RES_QUEST_SENS_PH = 204,
    RES_QUEST_SENS_CPLX = 205,
    RES_QUEST_SENS_DC = 206,
};

// Parameter ids of the model table.
enum : int {
    RES_MOD_TC1 = 101,
    RES_MOD_TC2 = 102,
    RES_MOD_RSH = 103,
    RES_MOD_DEFWIDTH = 104,
    RES_MOD_NARROW = 105,
    RES_MOD_R = 106,
    RES_MOD_TNOM = 107,
    RES_MOD_SHORT = 108,
    RES_MOD_KF = 109,
    RES_MOD_AF = 110,
};

extern DeviceDescriptor RESdescriptor;
enum : int { RES_INSTANCE_PARAM_COUNT = 21, RES_MODEL_PARAM_COUNT = 13 };
// The tables of the device kit, and the descriptor rows made from them.
extern const DevParamTable<ResistorInstance> RESinstanceTable;
extern const DevParamTable<ResistorModel> RESmodelTable;
extern const DevTableView RESinstanceView;
extern const DevTableView RESmodelView;
extern const std::array<ParamDescriptor, RES_INSTANCE_PARAM_COUNT> RESinstanceParams;
extern const std::array<ParamDescriptor, RES_MODEL_PARAM_COUNT> RESmodelParams;
extern const int RESinstanceParamCount;
extern const int RESmodelParamCount;

ErrorCode RESsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode RESsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode RESprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode RESfreeAll(ModelHeader** head);
ErrorCode RESremoveModel(CircuitRecord* circuit, ModelHeader* model);
ErrorCode REStemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode RESload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode RESloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode RESloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode RESask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode RESmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);

// The conductance the loads stamp: m * conductance / fi, with the instance
// temperature factor fi. The "i" and "p" asks report the current of this
// conductance.
double RESloadConductance(const ResistorInstance* here, double conductance);
// The row's copies of the conductances, after a set or the temperature
// pass changed the record's.
void RESrefreshLoadRow(ResistorInstance* here);
// The current of the last load (0 before the first), without the
// multiplier: the flicker noise's.
double RESlastCurrent(const ResistorInstance* here);
