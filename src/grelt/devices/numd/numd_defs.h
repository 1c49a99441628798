// The one-dimensional numerical junction diode: a OneDimDevice between the
// terminals D+ and D-, solved at every circuit iteration.
//
// Phases:
//   NUMDprepare   card defaults and setups, one device per instance (built
//                 once), three state slots and the device's own slots,
//                 four matrix elements;
//   NUMDtemp      globals, materials, doping, boundaries, normalisation and
//                 the polarity of every instance;
//   NUMDload      the terminal voltage by the mode, the device solve, the
//                 companion stamps of the terminal current;
//   trunc         the step the devices allow (oneKindTrunc);
//   loadAc        the admittance at the circuit's frequency, stamped and
//                 kept for the asks (loadPz at a complex frequency,
//                 nothing kept).
//
// With g the conductance and id the current into D+, ceq = id - g vd:
//     rhs[D-] += ceq, rhs[D+] -= ceq,
//     (D+, D+) += g, (D-, D-) += g, (D-, D+) -= g, (D+, D-) -= g.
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

struct NUMDinstance {
    InstanceHeader header;
    int posNode;  // D+
    int negNode;  // D-
    OneDimDevice* device;
    GLOBvalues globals;
    int type;  // +1 or -1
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

static_assert(std::is_trivial_v<NUMDinstance>);

// Instance flag bits.
enum : int {
    NUMD_SMALL_SIGNAL_VALID = 0,
    NUMD_AREA_GIVEN = 1,
    NUMD_IC_FILE_GIVEN = 2,
    NUMD_TEMP_GIVEN = 3,
    NUMD_PRINT_GIVEN = 4,
};

// State slots from stateBase.
enum : int {
    NUMD_STATE_VOLTAGE = 0,
    NUMD_STATE_CURRENT = 1,
    NUMD_STATE_CONDUCTANCE = 2,
    NUMD_STATE_COUNT = 3,
};

// Instance parameter ids; the g, c, y family runs row-major from
// NUMD_G11 in threes.
enum : int {
    NUMD_OFF = 1,
    NUMD_IC_FILE,
    NUMD_AREA,
    NUMD_SAVE,
    NUMD_PRINT,
    NUMD_VD,
    NUMD_ID,
    NUMD_G11,
    NUMD_C11,
    NUMD_Y11,
    NUMD_G12,
    NUMD_C12,
    NUMD_Y12,
    NUMD_G21,
    NUMD_C21,
    NUMD_Y21,
    NUMD_G22,
    NUMD_C22,
    NUMD_Y22,
    NUMD_TEMP,
};

enum : int { NUMD_MODEL_KEYWORD = 101 };

enum : int { NUMD_INSTANCE_PARAM_COUNT = 24, NUMD_MODEL_PARAM_COUNT = 1 };

extern DeviceDescriptor NUMDdescriptor;

extern const DevParamTable<NUMDinstance> NUMDinstanceTable;
extern const DevTableView NUMDinstanceView;
extern const std::array<ParamDescriptor, NUMD_INSTANCE_PARAM_COUNT> NUMDinstanceParams;
extern const std::array<ParamDescriptor, NUMD_MODEL_PARAM_COUNT> NUMDmodelParams;
extern const int NUMDinstanceParamCount;
extern const int NUMDmodelParamCount;

ErrorCode NUMDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode NBJTsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode NUMDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode NUMDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode NUMDtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode NUMDload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode NUMDfreeAll(ModelHeader** head);

// Its small-signal operations (numerical_ac.h): the admittance at the
// method card's frequency into the instance's block (the device solved at
// its operating point, which NUMDsmallSignalReady tells), the AC and the
// pole-zero loads.
template <typename Instance, typename Device, typename Block> struct NumericalAcKind;
extern const NumericalAcKind<NUMDinstance, OneDimDevice, std::complex<double>> NUMDacKind;
bool NUMDsmallSignalReady(const NUMDinstance* here);
