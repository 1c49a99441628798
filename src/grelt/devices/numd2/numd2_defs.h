// The two-dimensional numerical junction diode: a TwoDimDevice between the
// terminals Anode (its first contact) and Cathode (its second), solved at
// every circuit iteration.
//
// Phases as the one-dimensional diode's (numd_defs.h): prepare (card
// setups, one device per instance, three state slots and the device's own
// slots, four matrix elements), temp (globals, materials, doping,
// boundaries, normalisation, the width and polarity), NUMD2load (the
// voltage by the mode, the device solve with -vd on the cathode contact,
// the companion stamps), the trunc and the AC and pole-zero loads.
//
// With g the conductance and id the current into the anode,
// ceq = id - g vd: rhs[A] -= ceq, rhs[K] += ceq,
//     (A, A) += g, (K, K) += g, (K, A) -= g, (A, K) -= g.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "grelt/devices/numerical_model.h"
#include "grelt/support/globals.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <complex>
#include <type_traits>

struct TwoDimDevice;

struct NUMD2instance {
    InstanceHeader header;
    int posNode;  // anode
    int negNode;  // cathode
    TwoDimDevice* device;
    GLOBvalues globals;
    int type;  // +1 or -1
    double width;  // width factor
    double area;
    double temp;  // kelvin
    double capacitance;
    double admittanceReal, admittanceImag;
    int printInterval;
    char* icFile;
    SparseElement* negPos;
    SparseElement* posNeg;
    SparseElement* posPos;
    SparseElement* negNeg;
    int off;
    unsigned given[1];  // bit 0 small-signal values valid, then the bits below
    char* derivedIcFile;  // the options card's unique name, owned
};

static_assert(std::is_trivial_v<NUMD2instance>);

enum : int {
    NUMD2_SMALL_SIGNAL_VALID = 0,
    NUMD2_WIDTH_GIVEN = 1,
    NUMD2_AREA_GIVEN = 2,
    NUMD2_IC_FILE_GIVEN = 3,
    NUMD2_TEMP_GIVEN = 4,
    NUMD2_PRINT_GIVEN = 5,
};

enum : int {
    NUMD2_STATE_VOLTAGE = 0,
    NUMD2_STATE_CURRENT = 1,
    NUMD2_STATE_CONDUCTANCE = 2,
    NUMD2_STATE_COUNT = 3,
};

// Instance parameter ids; the g, c, y family runs row-major from
// NUMD2_G11 in threes.
enum : int {
    NUMD2_OFF = 1,
    NUMD2_IC_FILE,
    NUMD2_WIDTH,
    NUMD2_AREA,
    NUMD2_SAVE,
    NUMD2_PRINT,
    NUMD2_VD,
    NUMD2_ID,
    NUMD2_G11,
    NUMD2_C11,
    NUMD2_Y11,
    NUMD2_G12,
    NUMD2_C12,
    NUMD2_Y12,
    NUMD2_G21,
    NUMD2_C21,
    NUMD2_Y21,
    NUMD2_G22,
    NUMD2_C22,
    NUMD2_Y22,
    NUMD2_TEMP,
};

enum : int { NUMD2_INSTANCE_PARAM_COUNT = 25, NUMD2_MODEL_PARAM_COUNT = 1 };

extern DeviceDescriptor NUMD2descriptor;

// What its prepare and temperature passes (two_kind.h) need.
template <typename Instance> struct TwoKindSetup;
extern const TwoKindSetup<NUMD2instance> NUMD2setup;

extern const DevParamTable<NUMD2instance> NUMD2instanceTable;
extern const DevTableView NUMD2instanceView;
extern const std::array<ParamDescriptor, NUMD2_INSTANCE_PARAM_COUNT> NUMD2instanceParams;
extern const std::array<ParamDescriptor, NUMD2_MODEL_PARAM_COUNT> NUMD2modelParams;
extern const int NUMD2instanceParamCount;
extern const int NUMD2modelParamCount;

ErrorCode NUMD2setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode NUMD2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode NUMD2load(ModelHeader* head, CircuitRecord* circuit);

// Its small-signal operations (numerical_ac.h): the admittance at the
// method card's frequency into the instance's block (the device solved at
// its operating point, which NUMD2smallSignalReady tells), the AC and the
// pole-zero loads.
template <typename Instance, typename Device, typename Block> struct NumericalAcKind;
extern const NumericalAcKind<NUMD2instance, TwoDimDevice, std::complex<double>> NUMD2acKind;
bool NUMD2smallSignalReady(const NUMD2instance* here);
