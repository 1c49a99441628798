// The two-dimensional numerical MOS transistor: a TwoDimDevice whose
// contacts are drain (first), gate (second), source (third) and substrate
// (fourth, the reference).
//
// Phases as the other numerical kinds': prepare (fifteen state slots,
// sixteen matrix elements), temp (the width and polarity; the length
// factor is only stored), NUMOSload (vdb, vgb and vsb on contacts 1, 2 and
// 3, gmin on the gate-current derivatives in DC), the AC and pole-zero
// loads and the trunc.
//
// With g6..g8 = d id / d (vdb, vsb, vgb), g9..g11 the source current's
// and g12..g14 the gate current's (currents into the terminals):
//     ceqD = id - g6 vdb - g7 vsb - g8 vgb (ceqS, ceqG likewise),
//     rhs[D] -= ceqD, rhs[S] -= ceqS, rhs[G] -= ceqG,
//     rhs[B] += ceqD + ceqS + ceqG,
//     DD += g6, DS += g7, DG += g8, DB -= g6 + g7 + g8 (S, G rows
//     likewise), BD -= g6 + g9 + g12, BS -= g7 + g10 + g13,
//     BG -= g8 + g11 + g14, BB += the sum of all nine.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "grelt/devices/nbjt/nbjt_defs.h"
#include "grelt/devices/numerical_model.h"
#include "grelt/support/globals.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <complex>
#include <type_traits>

struct TwoDimDevice;

// The block's entries, drain, gate, source rows by the same columns.
enum : int { NUMOS_SS_COUNT = 9 };

// The admittances the small-signal solve gives, in the set's order drain,
// source, gate.
struct NUMOSadmittances {
    std::complex<double> set[NUMOS_SS_COUNT];
};

struct NUMOSinstance {
    InstanceHeader header;
    int drainNode;
    int gateNode;
    int sourceNode;
    int bulkNode;
    double area;
    double width;   // width factor
    double length;  // length factor, stored only
    TwoDimDevice* device;
    int type;  // +1 (n-type drain contact) or -1
    double temp;  // kelvin
    NBJTsmallSignal smallSignal[NUMOS_SS_COUNT];
    GLOBvalues globals;
    int printInterval;
    char* icFile;
    // Row terminal then column terminal: D, S, G, B rows by D, S, G, B.
    SparseElement* elements[16];
    int off;
    unsigned given[1];  // bit 0 small-signal values valid, then the bits below
    char* derivedIcFile;  // the options card's unique name, owned
};

static_assert(std::is_trivial_v<NUMOSinstance>);

enum : int {
    NUMOS_SMALL_SIGNAL_VALID = 0,
    NUMOS_AREA_GIVEN = 1,
    NUMOS_WIDTH_GIVEN = 2,
    NUMOS_LENGTH_GIVEN = 3,
    NUMOS_IC_FILE_GIVEN = 4,
    NUMOS_PRINT_GIVEN = 5,
    NUMOS_TEMP_GIVEN = 6,
};

enum : int {
    NUMOS_STATE_VDB = 0,
    NUMOS_STATE_VSB = 1,
    NUMOS_STATE_VGB = 2,
    NUMOS_STATE_ID = 3,
    NUMOS_STATE_IS = 4,
    NUMOS_STATE_IG = 5,
    NUMOS_STATE_DID_DVDB = 6,  // then d id / d vsb, d vgb; d is; d ig
    NUMOS_STATE_COUNT = 15,
};

// Instance parameter ids; the g, c, y family of the index pairs 11 to 44
// runs row-major from NUMOS_G11 in threes.
enum : int {
    NUMOS_OFF = 1,
    NUMOS_IC_FILE,
    NUMOS_AREA,
    NUMOS_WIDTH,
    NUMOS_LENGTH,
    NUMOS_SAVE,
    NUMOS_PRINT,
    NUMOS_G11,
    NUMOS_Y44 = NUMOS_G11 + 47,
    NUMOS_TEMP,
};

enum : int { NUMOS_INSTANCE_PARAM_COUNT = 56, NUMOS_MODEL_PARAM_COUNT = 1 };

// Where the drain, gate and source (the block's order) sit in the order of
// the currents, voltages and admittance set: drain, source, gate.
constexpr int NUMOSsetIndex[3] = { 0, 2, 1 };

extern DeviceDescriptor NUMOSdescriptor;

// What its prepare and temperature passes (two_kind.h) need.
template <typename Instance> struct TwoKindSetup;
extern const TwoKindSetup<NUMOSinstance> NUMOSsetup;

extern const DevParamTable<NUMOSinstance> NUMOSinstanceTable;
extern const DevTableView NUMOSinstanceView;
extern const std::array<ParamDescriptor, NUMOS_INSTANCE_PARAM_COUNT> NUMOSinstanceParams;
extern const std::array<ParamDescriptor, NUMOS_MODEL_PARAM_COUNT> NUMOSmodelParams;
extern const int NUMOSinstanceParamCount;
extern const int NUMOSmodelParamCount;

ErrorCode NUMOSsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode NUMOSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode NUMOSload(ModelHeader* head, CircuitRecord* circuit);

template <typename Instance, typename Device, typename Block> struct NumericalAcKind;
extern const NumericalAcKind<NUMOSinstance, TwoDimDevice, NUMOSadmittances> NUMOSacKind;
bool NUMOSsmallSignalReady(const NUMOSinstance* here);

// The 4 x 4 real stamp of three terminal currents (drain, source, gate)
// whose derivatives by (vdb, vsb, vgb) are g, row-major; the substrate row
// and column are minus the sums.
template <typename Add>
void NUMOSstampPattern(const NUMOSinstance* here, const double* re, const double* im, Add add)
{
    for (int r = 0; r < 3; ++r) {
        double rowRe = 0.0, rowIm = 0.0;
        for (int c = 0; c < 3; ++c) {
            add(here->elements[r * 4 + c], re[r * 3 + c], im[r * 3 + c]);
            rowRe += re[r * 3 + c];
            rowIm += im[r * 3 + c];
        }
        add(here->elements[r * 4 + 3], -rowRe, -rowIm);
    }
    double allRe = 0.0, allIm = 0.0;
    for (int c = 0; c < 3; ++c) {
        double colRe = 0.0, colIm = 0.0;
        for (int r = 0; r < 3; ++r) {
            colRe += re[r * 3 + c];
            colIm += im[r * 3 + c];
        }
        add(here->elements[12 + c], -colRe, -colIm);
        allRe += colRe;
        allIm += colIm;
    }
    add(here->elements[15], allRe, allIm);
}
