// The capacitor: a linear capacitance between C+ and C-, given directly,
// by its model's capacitance, or from plate geometry (bottom and sidewall
// capacitance, or dielectric constant and insulator thickness), with model
// temperature coefficients, a scale factor, a parallel multiplier and an
// initial voltage.
//
// It stores charge: two state slots from stateBase, the charge q = C*v and
// its current. Phases: CAPprepare (model defaults, cj from the thickness,
// state slots, matrix elements), CAPtemp (effective capacitance
//   C = (1 + tc1*dT + tc2*dT^2) * base * scale,  dT = temp + dtemp - tnom),
// CAPload (the companion model of the integrated charge, m times),
// CAPtruncRows (the truncation estimate of the charge).
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_load_rows.h"

#include <array>
#include <type_traits>

// What the transient load and the truncation estimate read of one owned
// instance, in list order: the elements, the nodes, the state slots and
// copies of the values the load multiplies by (CAPrefreshLoadRow brings
// them up to date after a set or the temperature pass). The initial
// voltage, read only by the loads that use it, stays in the record.
struct CapacitorLoadRow {
    SparseElement* posPos;
    SparseElement* negNeg;
    SparseElement* posNeg;
    SparseElement* negPos;
    double effectiveCapacitance;
    double m;
    int pos;
    int neg;
    int stateBase;
};

// A row is one cache line: the load streams them.
static_assert(sizeof(CapacitorLoadRow) == 64);

struct CapacitorModel {
    ModelHeader header;
    DEVloadRowArray<CapacitorLoadRow> loadRows;  // made by CAPprepare
    // When the rows' charges lie at firstCharge, firstCharge + 2, ... (as
    // a setup that numbers the model's instances in order gives them), the
    // truncation estimate makes the slots instead of reading every row.
    int firstCharge;
    bool chargesInOrder;
    double tnom;  // kelvin
    double tc1;
    double tc2;
    double cap;
    double cj;
    double cjsw;
    double defw;
    double defl;
    double narrow;
    double shortening;  // the "short" parameter
    double di;
    double thick;
    unsigned given[1];
};

enum : int {
    CAP_MODEL_CAP_GIVEN = 0,
    CAP_MODEL_CJ_GIVEN = 1,
    CAP_MODEL_CJSW_GIVEN = 2,
    CAP_MODEL_DEFW_GIVEN = 3,
    CAP_MODEL_DEFL_GIVEN = 4,
    CAP_MODEL_NARROW_GIVEN = 5,
    CAP_MODEL_SHORT_GIVEN = 6,
    CAP_MODEL_TNOM_GIVEN = 7,
    CAP_MODEL_TC1_GIVEN = 8,
    CAP_MODEL_TC2_GIVEN = 9,
    CAP_MODEL_DI_GIVEN = 10,
    CAP_MODEL_THICK_GIVEN = 11,
};

struct CapacitorInstance {
    InstanceHeader header;  // terminal 1 is C+, terminal 2 is C-
    double effectiveCapacitance;
    double m;
    double ic;
    int loadRow;  // the index of its row in the model's loadRows
    SparseElement* posPos;
    SparseElement* negNeg;
    SparseElement* posNeg;
    SparseElement* negPos;
    double temp;            // kelvin
    double dtemp;
    double capacitance;     // as given
    double width;
    double length;
    double scale;
    unsigned given[1];
};

enum : int {
    CAP_CAP_GIVEN = 0,
    CAP_IC_GIVEN = 1,
    CAP_WIDTH_GIVEN = 2,
    CAP_LENGTH_GIVEN = 3,
    CAP_TEMP_GIVEN = 4,
    CAP_DTEMP_GIVEN = 5,
    CAP_SCALE_GIVEN = 6,
    CAP_M_GIVEN = 7,
};

// State slots of an instance, from its stateBase.
enum : int { CAP_STATE_CHARGE = 0, CAP_STATE_CURRENT = 1, CAP_STATE_COUNT = 2 };

static_assert(std::is_trivial_v<CapacitorModel> && std::is_trivial_v<CapacitorInstance>);

// Parameter ids of the instance table.
enum : int {
    CAP_CAP = 1,
    CAP_IC = 2,
    CAP_WIDTH = 3,
    CAP_LENGTH = 4,
    CAP_CAP_SENS = 5,
    CAP_CURRENT = 6,
    CAP_POWER = 7,
    CAP_TEMP = 8,
    CAP_DTEMP = 9,
    CAP_SCALE = 10,
    CAP_M = 11,
    CAP_QUEST_SENS_REAL = 201,
    CAP_QUEST_SENS_IMAG = 202,
    CAP_QUEST_SENS_MAG = 203,
    CAP_QUEST_SENS_PH = 204,
    CAP_QUEST_SENS_CPLX = 205,
    CAP_QUEST_SENS_DC = 206,
};

// Parameter ids of the model table.
enum : int {
    CAP_MOD_CJ = 101,
    CAP_MOD_CJSW = 102,
    CAP_MOD_DEFWIDTH = 103,
    CAP_MOD_C = 104,
    CAP_MOD_NARROW = 105,
    CAP_MOD_SHORT = 106,
    CAP_MOD_TC1 = 107,
    CAP_MOD_TC2 = 108,
    CAP_MOD_TNOM = 109,
    CAP_MOD_DI = 110,
    CAP_MOD_THICK = 111,
    CAP_MOD_CAP = 112,
    CAP_MOD_DEFLENGTH = 113,
};

extern DeviceDescriptor CAPdescriptor;
enum : int { CAP_INSTANCE_PARAM_COUNT = 19, CAP_MODEL_PARAM_COUNT = 13 };
// The tables of the device kit, and the descriptor rows made from them.
extern const DevParamTable<CapacitorInstance> CAPinstanceTable;
extern const DevParamTable<CapacitorModel> CAPmodelTable;
extern const DevTableView CAPinstanceView;
extern const DevTableView CAPmodelView;
extern const std::array<ParamDescriptor, CAP_INSTANCE_PARAM_COUNT> CAPinstanceParams;
extern const std::array<ParamDescriptor, CAP_MODEL_PARAM_COUNT> CAPmodelParams;
extern const int CAPinstanceParamCount;
extern const int CAPmodelParamCount;

ErrorCode CAPsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode CAPsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode CAPprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode CAPtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CAPload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CAPloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CAPloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode CAPinitialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CAPask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode CAPmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);

// The row's copies of the capacitance and m, after a set or the
// temperature pass changed the record's.
void CAPrefreshLoadRow(CapacitorInstance* here);

// The truncation estimate of the capacitor's charges, from the rows.
ErrorCode CAPtruncRows(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
