// The one-dimensional numerical bipolar transistor: a OneDimDevice with
// the emitter at node 1, the collector at the last node and the base
// contact at an internal base node; voltages against the emitter.
//
// Phases:
//   NBJTprepare   card defaults and setups, one device per instance (built
//                 once, its base node from base.depth), eight state slots
//                 and the device's own slots, nine matrix elements;
//   NBJTtemp      globals, materials, doping, boundaries, normalisation,
//                 the polarity and the base contact of every instance;
//   NBJTload      vbe and vce by the mode, the device solve, gmin shunts
//                 and the companion stamps of ic (into the collector) and
//                 ie (out of the emitter);
//   loadAc        the admittances at the circuit's frequency, stamped and
//                 kept for the asks (loadPz at a complex frequency);
//   trunc         the step the devices allow (oneKindTrunc).
//
// With g4 = d ie / d vce, g5 = d ie / d vbe, g6 = d ic / d vce and
// g7 = d ic / d vbe (state slots 4 to 7):
//     ceqC = ic - g6 vce - g7 vbe, ceqE = ie - g4 vce - g5 vbe,
//     rhs[C] -= ceqC, rhs[B] -= ceqE - ceqC, rhs[E] += ceqE,
//     CC += g6, CB += g7, CE -= g6 + g7, BC -= g6 - g4, BB -= g7 - g5,
//     BE += g6 + g7 - g4 - g5, EC -= g4, EB -= g5, EE += g4 + g5.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "grelt/devices/numerical_model.h"
#include "grelt/support/globals.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <complex>
#include <cstdio>
#include <type_traits>

struct OneDimDevice;

// One entry of the small-signal block.
struct NBJTsmallSignal {
    double capacitance;
    double admittanceReal, admittanceImag;
};

// The admittances the small-signal solve gives: a and b of the collector
// current to vce and vbe, c and d of the emitter's.
struct NBJTadmittances {
    std::complex<double> a, b, c, d;
};

// The block's entries: collector and base rows and columns.
enum : int { NBJT_SS_11 = 0, NBJT_SS_12, NBJT_SS_21, NBJT_SS_22, NBJT_SS_COUNT };

struct NBJTinstance {
    InstanceHeader header;
    int colNode;
    int baseNode;
    int emitNode;
    OneDimDevice* device;
    GLOBvalues globals;
    int type;  // +1 (n-type emitter) or -1
    double area;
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

static_assert(std::is_trivial_v<NBJTinstance>);

// Instance flag bits.
enum : int {
    NBJT_SMALL_SIGNAL_VALID = 0,
    NBJT_AREA_GIVEN = 1,
    NBJT_IC_FILE_GIVEN = 2,
    NBJT_PRINT_GIVEN = 3,
    NBJT_TEMP_GIVEN = 4,
};

// State slots from stateBase.
enum : int {
    NBJT_STATE_VBE = 0,
    NBJT_STATE_VCE = 1,
    NBJT_STATE_IC = 2,
    NBJT_STATE_IE = 3,
    NBJT_STATE_DIE_DVCE = 4,
    NBJT_STATE_DIE_DVBE = 5,
    NBJT_STATE_DIC_DVCE = 6,
    NBJT_STATE_DIC_DVBE = 7,
    NBJT_STATE_COUNT = 8,
};

// vbe and vce (in slot order) from the circuit's node voltages; the
// two-dimensional transistor's too.
template <typename I>
void NBJTnodeVoltages(const I* here, const double* rhs, double* v)
{
    v[NBJT_STATE_VBE] = rhs[here->baseNode] - rhs[here->emitNode];
    v[NBJT_STATE_VCE] = rhs[here->colNode] - rhs[here->emitNode];
}

// Instance parameter ids; the g, c, y family of the index pairs 11 to 33
// runs row-major from NBJT_G11 in threes.
enum : int {
    NBJT_OFF = 1,
    NBJT_IC_FILE,
    NBJT_AREA,
    NBJT_SAVE,
    NBJT_PRINT,
    NBJT_G11,
    NBJT_Y33 = NBJT_G11 + 26,
    NBJT_TEMP,
};

enum : int { NBJT_MODEL_KEYWORD = 101 };

enum : int { NBJT_INSTANCE_PARAM_COUNT = 33, NBJT_MODEL_PARAM_COUNT = 1 };

extern DeviceDescriptor NBJTdescriptor;

extern const DevParamTable<NBJTinstance> NBJTinstanceTable;
extern const DevTableView NBJTinstanceView;
extern const std::array<ParamDescriptor, NBJT_INSTANCE_PARAM_COUNT> NBJTinstanceParams;
extern const std::array<ParamDescriptor, NBJT_MODEL_PARAM_COUNT> NBJTmodelParams;
extern const int NBJTinstanceParamCount;
extern const int NBJTmodelParamCount;

ErrorCode NBJTsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode NBJTask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode NBJTprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode NBJTtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode NBJTload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode NBJTfreeAll(ModelHeader** head);

// Removes the model of that name (or that record) from the kind's list:
// 4 when there is none, 12 while it has instances, else 0 with the model
// unlinked and freed.
ErrorCode NBJTremoveModel(ModelHeader** head, const char* name, ModelHeader* model);
// The core's removeModel slot of NBJT, NBJT2 and NUMOS: the model out of
// its kind's list.
ErrorCode NBJTremoveModelSlot(CircuitRecord* circuit, ModelHeader* model);

// Its small-signal operations (numerical_ac.h): the admittances at the
// method card's frequency into the instance's block (the device solved at
// its operating point, which NBJTsmallSignalReady tells), the AC and the
// pole-zero loads.
template <typename Instance, typename Device, typename Block> struct NumericalAcKind;
extern const NumericalAcKind<NBJTinstance, OneDimDevice, NBJTadmittances> NBJTacKind;
bool NBJTsmallSignalReady(const NBJTinstance* here);

// Serves every one-dimensional kind (with NUMD's code).
ErrorCode NBJTsetModelParam(int id, ParamValue* value, ModelHeader* model);
