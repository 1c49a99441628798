// The two-dimensional numerical bipolar transistor: a TwoDimDevice whose
// first contact is the collector, second the base and third the emitter;
// voltages against the emitter.
//
// Phases as the one-dimensional transistor's (nbjt_defs.h): prepare
// (eight state slots, nine matrix elements), temp (the width and
// polarity), NBJT2load (vce on the collector contact, vbe on the base
// contact, no gmin shunts), the AC and pole-zero loads and the trunc.
//
// With g4 = d ie / d vce, g5 = d ie / d vbe, g6 = d ic / d vce and
// g7 = d ic / d vbe (state slots 4 to 7; ic into the collector, ie into
// the emitter):
//     ceqC = ic - g6 vce - g7 vbe, ceqE = ie - g4 vce - g5 vbe,
//     rhs[C] -= ceqC, rhs[B] += ceqC + ceqE, rhs[E] -= ceqE,
//     CC += g6, CB += g7, CE -= g6 + g7, BC -= g6 + g4, BB -= g7 + g5,
//     BE += g4 + g5 + g6 + g7, EC += g4, EB += g5, EE -= g4 + g5.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "grelt/devices/nbjt/nbjt_defs.h"
#include "grelt/devices/numerical_model.h"
#include "grelt/support/globals.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <type_traits>

struct TwoDimDevice;

struct NBJT2instance {
    InstanceHeader header;
    int colNode;
    int baseNode;
    int emitNode;
    double width;  // width factor
    double area;
    TwoDimDevice* device;
    GLOBvalues globals;
    int type;  // +1 (n-type collector contact) or -1
    double temp;  // kelvin
    NBJTsmallSignal smallSignal[NBJT_SS_COUNT];
    int printInterval;
    char* icFile;
    SparseElement* colCol;
    SparseElement* baseBase;
    SparseElement* emitEmit;
    SparseElement* colBase;
    SparseElement* colEmit;
    SparseElement* baseCol;
    SparseElement* baseEmit;
    SparseElement* emitCol;
    SparseElement* emitBase;
    int off;
    unsigned given[1];  // bit 0 small-signal values valid, then the bits below
    char* derivedIcFile;  // the options card's unique name, owned
};

static_assert(std::is_trivial_v<NBJT2instance>);

enum : int {
    NBJT2_SMALL_SIGNAL_VALID = 0,
    NBJT2_WIDTH_GIVEN = 1,
    NBJT2_AREA_GIVEN = 2,
    NBJT2_IC_FILE_GIVEN = 3,
    NBJT2_PRINT_GIVEN = 4,
    NBJT2_TEMP_GIVEN = 5,
};

// Instance parameter ids; the g, c, y family of the index pairs 11 to 33
// runs row-major from NBJT2_G11 in threes. State slots as NBJT's.
enum : int {
    NBJT2_OFF = 1,
    NBJT2_IC_FILE,
    NBJT2_WIDTH,
    NBJT2_AREA,
    NBJT2_SAVE,
    NBJT2_PRINT,
    NBJT2_G11,
    NBJT2_Y33 = NBJT2_G11 + 26,
    NBJT2_TEMP,
};

// The model keyword of NBJT2 and NUMOS.
enum : int { NBJT2_MODEL_KEYWORD = 102 };

enum : int { NBJT2_INSTANCE_PARAM_COUNT = 34, NBJT2_MODEL_PARAM_COUNT = 1 };

extern DeviceDescriptor NBJT2descriptor;

// What its prepare and temperature passes (two_kind.h) need.
template <typename Instance> struct TwoKindSetup;
extern const TwoKindSetup<NBJT2instance> NBJT2setup;

extern const DevParamTable<NBJT2instance> NBJT2instanceTable;
extern const DevTableView NBJT2instanceView;
extern const std::array<ParamDescriptor, NBJT2_INSTANCE_PARAM_COUNT> NBJT2instanceParams;
extern const std::array<ParamDescriptor, NBJT2_MODEL_PARAM_COUNT> NBJT2modelParams;
extern const int NBJT2instanceParamCount;
extern const int NBJT2modelParamCount;

ErrorCode NBJT2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode NBJT2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
// Serves NBJT2 and NUMOS: the model keyword is accepted, nothing stored.
ErrorCode NBJT2setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode NBJT2load(ModelHeader* head, CircuitRecord* circuit);

template <typename Instance, typename Device, typename Block> struct NumericalAcKind;
extern const NumericalAcKind<NBJT2instance, TwoDimDevice, NBJTadmittances> NBJT2acKind;
bool NBJT2smallSignalReady(const NBJT2instance* here);
