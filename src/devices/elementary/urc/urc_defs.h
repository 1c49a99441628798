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

#include <type_traits>

struct UrcModel {
    ModelHeader header;
    double k;
    double fmax;
    double rperl;
    double cperl;
    double isperl;
    double rsperl;
    int given;
};

enum : int {
    URC_K_GIVEN = 0x1,
    URC_FMAX_GIVEN = 0x2,
    URC_RPERL_GIVEN = 0x4,
    URC_CPERL_GIVEN = 0x8,
    URC_ISPERL_GIVEN = 0x10,
    URC_RSPERL_GIVEN = 0x20,
};

struct UrcInstance {
    InstanceHeader header;  // terminals P1, P2, Ref
    double length;
    int lumps;
    int given;  // bit 0 length, bit 1 lumps
};

enum : int { URC_LEN_GIVEN = 0x1, URC_LUMPS_GIVEN = 0x2 };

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

extern DeviceDescriptor URCdescriptor;
extern const ParamDescriptor URCinstanceParams[];
extern const ParamDescriptor URCmodelParams[];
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
