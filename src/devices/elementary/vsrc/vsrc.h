// The independent voltage source: a DC value, an AC phasor for the
// small-signal analyses, distortion inputs, and one of the time functions
// of source_functions.h for the transient analysis.
//
// Each instance owns a branch-current unknown b. The stamps are
//     row V+: +x(b)     row V-: -x(b)     row b: v(V+) - v(V-) = value
// so x(b) is the current from V+ through the source to V-.
//
// Phases: VSRCprepare makes the branch and obtains the four elements;
// VSRCtemp completes the AC values; VSRCload / VSRCloadAc / VSRCloadPz
// stamp; VSRCstepAccepted adds the waveform's breakpoints after every
// accepted time point; ELTunprepareBranches removes the branch.
// The kind has no model parameters.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "devices/elementary/common/elt_branch.h"
#include "devices/elementary/common/source_functions.h"

#include <array>
#include <cstddef>

#include <type_traits>

struct TrnoiseState;
struct TrrandomState;

struct VsrcInstance {
    InstanceHeader header; // terminal 1 is V+, terminal 2 is V-
    int branch;
    int functionType;
    int functionOrder;
    int pwlRepeatIndex;
    double* coeffs;
    double dcValue;
    double acPhase; // degrees
    double acMag;
    double acReal;
    double acImag;
    double distoF1Mag;
    double distoF2Mag;
    double distoF1Phase;
    double distoF2Phase;
    TrnoiseState* trnoiseState;
    TrrandomState* trrandomState;
    double pwlRepeatTime;
    double pwlDelay;
    SparseElement* posBranch;
    SparseElement* negBranch;
    SparseElement* branchPos;
    SparseElement* branchNeg;
    SparseElement* branchBranch; // pole-zero analysis only
    int dcGiven;
    int acGiven;
    int acMagGiven;
    int acPhaseGiven;
    int functionGiven;
    int coeffsGiven;
    int distoGiven;
    int distoF1Given;
    int distoF2Given;
    int repeatGiven;
};

static_assert(std::is_trivial_v<VsrcInstance>);
static_assert(offsetof(VsrcInstance, branch) == offsetof(BranchInstanceHead, branch),
    "the shared unprepare and branch lookup read the branch here");

// Parameter ids of the instance table.
enum : int {
    VSRC_DC = 1,
    VSRC_AC = 2,
    VSRC_AC_MAG = 3,
    VSRC_AC_PHASE = 4,
    VSRC_PULSE = 5,
    VSRC_SINE = 6,
    VSRC_EXP = 7,
    VSRC_PWL = 8,
    VSRC_SFFM = 9,
    VSRC_FCN_TYPE = 11,
    VSRC_FCN_ORDER = 12,
    VSRC_FCN_COEFFS = 13,
    VSRC_AC_REAL = 14,
    VSRC_AC_IMAG = 15,
    VSRC_POS_NODE = 16,
    VSRC_NEG_NODE = 17,
    VSRC_CURRENT = 18,
    VSRC_POWER = 19,
    VSRC_D_F1 = 20,
    VSRC_D_F2 = 21,
    VSRC_AM = 22,
    VSRC_R = 23,
    VSRC_TD = 24,
    VSRC_TRNOISE = 25,
    VSRC_TRRANDOM = 26,
};

enum : int { VSRC_PARAM_COUNT = 26 };

extern DeviceDescriptor VSRCdescriptor;
// The table of the device kit, and the descriptor rows made from it.
extern const DevParamTable<VsrcInstance> VSRCtable;
extern const DevTableView VSRCview;
extern const std::array<ParamDescriptor, VSRC_PARAM_COUNT> VSRCparams;

ErrorCode VSRCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode VSRCprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode VSRCpzPrepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode VSRCtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode VSRCload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode VSRCloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode VSRCloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode VSRCstepAccepted(CircuitRecord* circuit, ModelHeader* head);
ErrorCode VSRCask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);

// The source value the load puts into the branch equation for the
// circuit's present mode and time (source-stepping factor included).
double VSRCloadValue(VsrcInstance* here, CircuitRecord* circuit);

// The waveform view of an instance for the shared time-function routines.
SourceWaveform VSRCwaveform(VsrcInstance* here);
