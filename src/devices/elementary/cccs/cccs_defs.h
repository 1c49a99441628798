// The current-controlled current source (F elements).
//
// An instance drives the current g * x(c) from pos through the source to
// neg, x(c) being the current in the branch of a controlling element named
// on its card: (pos, c) +g and (neg, c) -g. The controlling branch is found
// at setup through CKTlookupBranch, which makes that branch when the
// controlling element is not set up yet, so deck order does not matter.
// No branch of its own, no state, no model parameters.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

struct CccsInstance {
    InstanceHeader header;  // terminals F+, F-
    int controlBranch;      // equation of the controlling branch, found at setup
    char* controlName;      // uid of the controlling element
    double gain;            // amperes per ampere
    SparseElement* posControl;
    SparseElement* negControl;
    int gainGiven;
    int sensRequest;  // kept, read by no analysis
};

static_assert(std::is_trivial_v<CccsInstance>);

// Parameter ids of the instance table.
enum : int {
    CCCS_GAIN = 1,
    CCCS_CONTROL = 2,
    CCCS_POS_NODE = 3,
    CCCS_NEG_NODE = 4,
    CCCS_GAIN_SENS = 6,
    CCCS_CURRENT = 7,
    CCCS_POWER = 8,
    CCCS_VOLTS = 9,
    CCCS_QUEST_SENS_REAL = 201, // the first of the six sensitivity asks (dev_sens_rows.h)
};

extern DeviceDescriptor CCCSdescriptor;
enum : int { CCCS_PARAM_COUNT = 14 };
// The table of the device kit, and the descriptor rows made from it.
extern const DevParamTable<CccsInstance> CCCStable;
extern const DevTableView CCCSview;
extern const std::array<ParamDescriptor, CCCS_PARAM_COUNT> CCCSparams;

ErrorCode CCCSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// The one stamp serves the load, small-signal and pole-zero slots.
ErrorCode CCCSload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CCCSload(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode CCCSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
