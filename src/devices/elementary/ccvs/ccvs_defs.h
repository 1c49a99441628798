// The current-controlled voltage source (H elements).
//
// An instance has output nodes pos and neg, a branch-current unknown b of
// its own and a transresistance g times the current x(c) in the branch of
// a controlling element named on its card:
//     v(pos) - v(neg) - g * x(c) = 0
// The controlling branch c is found at setup through CKTlookupBranch, which
// makes the controlling element's branch when that element is not set up
// yet, so deck order does not matter.
//
// Phases: CCVSprepare (branch, controlling branch, five elements),
// CCVSload (also the small-signal load), CCVSloadPz. The branch's removal
// and its lookup by name are the shared ELTunprepareBranches and
// ELTbranchLookup (elt_branch.h): the record keeps its branch where
// BranchInstanceHead says.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "devices/elementary/common/elt_branch.h"

#include <cstddef>
#include <array>
#include <type_traits>

struct CcvsInstance {
    InstanceHeader header;  // terminals H+, H-
    int branch;             // first after the header, as BranchInstanceHead says
    char* controlName;      // uid of the controlling element
    int controlBranch;      // its branch equation, found at setup
    double gain;            // ohms
    SparseElement* posBranch;
    SparseElement* negBranch;
    SparseElement* branchPos;
    SparseElement* branchNeg;
    SparseElement* branchControl;
    int gainGiven;
    int sensRequest;  // kept, read by no analysis
};

static_assert(std::is_trivial_v<CcvsInstance>);
static_assert(offsetof(CcvsInstance, branch) == offsetof(BranchInstanceHead, branch),
              "the shared unprepare and branch lookup read the branch here");

// Parameter ids of the instance table.
enum : int {
    CCVS_TRANS = 1,
    CCVS_CONTROL = 2,
    CCVS_POS_NODE = 3,
    CCVS_NEG_NODE = 4,
    CCVS_TRANS_SENS = 7,
    CCVS_CURRENT = 8,
    CCVS_POWER = 9,
    CCVS_VOLTS = 10,
    CCVS_QUEST_SENS_REAL = 201, // the first of the six sensitivity asks (dev_sens_rows.h)
};

extern DeviceDescriptor CCVSdescriptor;
enum : int { CCVS_PARAM_COUNT = 14 };
// The table of the device kit, and the descriptor rows made from it.
extern const DevParamTable<CcvsInstance> CCVStable;
extern const DevTableView CCVSview;
extern const std::array<ParamDescriptor, CCVS_PARAM_COUNT> CCVSparams;

ErrorCode CCVSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// The load and small-signal load.
ErrorCode CCVSload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CCVSloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode CCVSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
