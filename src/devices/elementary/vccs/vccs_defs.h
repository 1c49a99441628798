// The voltage-controlled current source (G elements).
//
// An instance drives the current g * (v(ctrlPos) - v(ctrlNeg)) from pos
// through the source to neg. Four conductance-like entries carry it:
//     (pos, ctrlPos) +g   (pos, ctrlNeg) -g
//     (neg, ctrlPos) -g   (neg, ctrlNeg) +g
// The stamp is linear and the same in every analysis. No branch unknown,
// no state, no model parameters.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

struct VccsInstance {
    InstanceHeader header;  // terminals V+, V-, VC+, VC-
    double gain;            // siemens
    SparseElement* posCtrlPos;
    SparseElement* posCtrlNeg;
    SparseElement* negCtrlPos;
    SparseElement* negCtrlNeg;
    int gainGiven;
    int sensRequest;  // kept, read by no analysis
};

static_assert(std::is_trivial_v<VccsInstance>);

// Parameter ids of the instance table.
enum : int {
    VCCS_TRANS = 1,
    VCCS_IC = 2,
    VCCS_POS_NODE = 3,
    VCCS_NEG_NODE = 4,
    VCCS_CONT_P_NODE = 5,
    VCCS_CONT_N_NODE = 6,
    VCCS_TRANS_SENS = 8,
    VCCS_CURRENT = 9,
    VCCS_POWER = 10,
    VCCS_VOLTS = 11,
    VCCS_QUEST_SENS_REAL = 201, // the first of the six sensitivity asks (dev_sens_rows.h)
};

extern DeviceDescriptor VCCSdescriptor;
enum : int { VCCS_PARAM_COUNT = 16 };
// The table of the device kit, and the descriptor rows made from it.
extern const DevParamTable<VccsInstance> VCCStable;
extern const DevTableView VCCSview;
extern const std::array<ParamDescriptor, VCCS_PARAM_COUNT> VCCSparams;

ErrorCode VCCSprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
// The one stamp serves the load, small-signal and pole-zero slots.
ErrorCode VCCSload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode VCCSload(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode VCCSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
