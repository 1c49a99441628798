// The uniform RC line (U cards).
//
// A URC instance has no load of its own: its prepare operation replaces it
// by a ladder of n lumps of ordinary resistors and capacitors (or diodes,
// when the model gives a saturation current per length), graded by the
// factor k from both ends toward the middle node:
//   R = l*rperl, C = l*cperl, IS = l*isperl,
//   r1 = R (k-1) / (2 (k^n - 1)),  c1 = C (k-1) / D,  i1 = IS (k-1) / D,
//   D = k^(n-1) (k+1) - 2,
// lump i holding k^(i-1) r1 on each side and k^(i-1) c1 on each of its
// nodes (the middle node one capacitor only), so the resistances add up
// to R and the capacitances to C. URC is type 0, so its prepare runs
// before the resistor, capacitor and diode kinds set the new segments up
// in the same pass. Unprepare removes the ladder again.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

struct UrcModel {
    ModelHeader header;
    double k;
    double fmax;
    double rperl;
    double cperl;
    double isperl;
    double rsperl;
    unsigned given[1];
};

// Bits of the given words.
enum : int {
    URC_K_GIVEN = 0,
    URC_FMAX_GIVEN = 1,
    URC_RPERL_GIVEN = 2,
    URC_CPERL_GIVEN = 3,
    URC_ISPERL_GIVEN = 4,
    URC_RSPERL_GIVEN = 5,
};

struct UrcInstance {
    InstanceHeader header;  // terminals P1, P2, Ref
    double length;
    int lumps;
    unsigned given[1];
};

enum : int { URC_LEN_GIVEN = 0, URC_LUMPS_GIVEN = 1 };

static_assert(std::is_trivial_v<UrcModel> && std::is_trivial_v<UrcInstance>);

enum : int {
    URC_LEN = 1,
    URC_LUMPS = 2,
    URC_POS_NODE = 3,
    URC_NEG_NODE = 4,
    URC_GND_NODE = 5,
    URC_MOD_K = 101,
    URC_MOD_FMAX = 102,
    URC_MOD_RPERL = 103,
    URC_MOD_CPERL = 104,
    URC_MOD_ISPERL = 105,
    URC_MOD_RSPERL = 106,
    URC_MOD_URC = 107,
};

enum : int { URC_PARAM_COUNT = 5, URC_MODEL_PARAM_COUNT = 7 };

extern DeviceDescriptor URCdescriptor;
// The tables of the device kit, and the descriptor rows made from them.
extern const DevParamTable<UrcInstance> URCtable;
extern const DevParamTable<UrcModel> URCmodelTable;
extern const DevTableView URCview;
extern const DevTableView URCmodelView;
extern const std::array<ParamDescriptor, URC_PARAM_COUNT> URCinstanceParams;
extern const std::array<ParamDescriptor, URC_MODEL_PARAM_COUNT> URCmodelParams;
extern const int URCinstanceParamCount;
extern const int URCmodelParamCount;

ErrorCode URCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode URCsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode URCprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode URCpzPrepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode URCunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode URCask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode URCmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);

// The number of lumps of a line of totals R and C under the model's k and
// fmax: at least 3, and 3 whenever 2 pi fmax R C < 35.
int URClumpCount(double k, double fmax, double r, double c);
