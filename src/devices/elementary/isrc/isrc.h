// The independent current source: the DC value, AC phasor, distortion
// inputs and time functions of the voltage source (source_functions.h),
// delivered through a branch-current unknown of its own.
//
// With branch unknown b the stamps are
//     row I+: +x(b)     row I-: -x(b)     row b: x(b) = value
// so the source current x(b) = value flows from node I+ through the source
// to node I-: "I1 1 0 1m" across 1k to ground sets node 1 at -1 V. This is
// the direction of the netlist language, of the voltage source's "i" and
// of the voltage-controlled current source. The branch also lets a
// current-controlled source name a current source as its control.
//
// Phases: ISRCprepare makes the branch and its three elements, ISRCtemp
// completes the AC values, ISRCload / ISRCloadAc stamp, ISRCstepAccepted
// adds the waveform's breakpoints, ELTunprepareBranches removes the
// branch. No model parameters, no pole-zero part.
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

struct IsrcInstance {
    InstanceHeader header; // terminal 1 is I+, terminal 2 is I-
    int branch;
    int functionType;
    int functionOrder;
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
    SparseElement* posBranch; // (I+, branch)
    SparseElement* negBranch; // (I-, branch)
    SparseElement* branchBranch; // (branch, branch)
    double sourceCurrent; // the value of the last load
    int dcGiven;
    int acGiven;
    int acMagGiven;
    int acPhaseGiven;
    int functionGiven;
    int coeffsGiven;
    int distoGiven;
    int distoF1Given;
    int distoF2Given;
};

static_assert(std::is_trivial_v<IsrcInstance>);
static_assert(offsetof(IsrcInstance, branch) == offsetof(BranchInstanceHead, branch),
    "the shared unprepare and branch lookup read the branch here");

// Parameter ids of the instance table.
enum : int {
    ISRC_DC = 1,
    ISRC_AC_MAG = 2,
    ISRC_AC_PHASE = 3,
    ISRC_AC = 4,
    ISRC_PULSE = 5,
    ISRC_SINE = 6,
    ISRC_EXP = 7,
    ISRC_PWL = 8,
    ISRC_SFFM = 9,
    ISRC_NEG_NODE = 10,
    ISRC_POS_NODE = 11,
    ISRC_AC_REAL = 12,
    ISRC_AC_IMAG = 13,
    ISRC_FCN_TYPE = 14,
    ISRC_FCN_ORDER = 15,
    ISRC_FCN_COEFFS = 16,
    ISRC_POWER = 17,
    ISRC_D_F1 = 18,
    ISRC_D_F2 = 19,
    ISRC_VOLTS = 20,
    ISRC_AM = 21,
    ISRC_CURRENT = 22,
    ISRC_TRNOISE = 25,
    ISRC_TRRANDOM = 26,
};

enum : int { ISRC_PARAM_COUNT = 26 };

extern DeviceDescriptor ISRCdescriptor;
// The table of the device kit, and the descriptor rows made from it.
extern const DevParamTable<IsrcInstance> ISRCtable;
extern const DevTableView ISRCview;
extern const std::array<ParamDescriptor, ISRC_PARAM_COUNT> ISRCparams;

ErrorCode ISRCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode ISRCprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode ISRCtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode ISRCload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode ISRCloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode ISRCstepAccepted(CircuitRecord* circuit, ModelHeader* head);
ErrorCode ISRCask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);

// The source value of the present mode and time (source stepping included).
double ISRCloadValue(IsrcInstance* here, CircuitRecord* circuit);

// The waveform view of an instance: no delay, no repetition, PWL time
// points matched exactly.
SourceWaveform ISRCwaveform(IsrcInstance* here);
