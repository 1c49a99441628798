// The voltage-controlled voltage source (E elements).
//
// An instance has output nodes pos and neg, controlling nodes ctrlPos and
// ctrlNeg, a gain g and a branch-current unknown b of its own. Its branch
// row reads
//     v(pos) - v(neg) - g * (v(ctrlPos) - v(ctrlNeg)) = 0
// and x(b) is the current from pos through the source to neg. The stamp is
// linear and the same in every analysis; nothing goes to the right-hand
// side.
//
// Phases: VCVSprepare makes the branch (unless a branch lookup made it
// first) and obtains the six matrix elements; VCVSload stamps them (also
// as the small-signal and pole-zero load). The shared ELTunprepareBranches
// removes the branch and ELTbranchLookup lets current-controlled kinds find
// it (elt_branch.h).
// The kind has no model parameters.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "devices/elementary/common/elt_branch.h"

#include <cstddef>
#include <array>
#include <type_traits>

struct VcvsInstance {
    InstanceHeader header;  // terminals V+, V-, VC+, VC-
    int branch;             // first after the header, as BranchInstanceHead says
    double gain;            // volts per volt
    SparseElement* posBranch;
    SparseElement* negBranch;
    SparseElement* branchPos;
    SparseElement* branchNeg;
    SparseElement* branchCtrlPos;
    SparseElement* branchCtrlNeg;
    int gainGiven;
    int sensRequest;  // kept, read by no analysis
};

static_assert(std::is_trivial_v<VcvsInstance>);
static_assert(offsetof(VcvsInstance, branch) == offsetof(BranchInstanceHead, branch),
              "the shared unprepare and branch lookup read the branch here");

// Parameter ids of the instance table.
enum : int {
    VCVS_GAIN = 1,
    VCVS_POS_NODE = 2,
    VCVS_NEG_NODE = 3,
    VCVS_CONT_P_NODE = 4,
    VCVS_CONT_N_NODE = 5,
    VCVS_IC = 7,
    VCVS_GAIN_SENS = 9,
    VCVS_CURRENT = 10,
    VCVS_POWER = 11,
    VCVS_VOLTS = 12,
    VCVS_QUEST_SENS_REAL = 201, // the first of the six sensitivity asks (dev_sens_rows.h)
};

extern DeviceDescriptor VCVSdescriptor;
enum : int { VCVS_PARAM_COUNT = 16 };
// The table of the device kit, and the descriptor rows made from it.
extern const DevParamTable<VcvsInstance> VCVStable;
extern const DevTableView VCVSview;
extern const std::array<ParamDescriptor, VCVS_PARAM_COUNT> VCVSparams;

ErrorCode VCVSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// The one stamp serves the load, small-signal and pole-zero slots.
ErrorCode VCVSload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode VCVSload(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode VCVSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
