// The load plan of a code-model instance: what MIFprepare works out once
// from the connections and ports so that every load walks flat arrays
// instead of the connection tree. It lists, in the order the load uses
// them:
//   inputs        every live port of an input connection, with where its
//                 value comes from and its state slot;
//   clears        every live output port, with its rows of partials and
//                 gains (contiguous, one block per port);
//   stamps        every live port of every connection, in connection and
//                 port order, with the unit branch entries, the right-hand
//                 side entries of its output, and its dependences;
//   dependences   per output port, each live input port with its partial,
//                 gain, element group and kind (MIFcontrolSourceKind).
// The plan is one block hung from the instance's loadPlan; it is made
// again at every setup and holds element pointers of that setup's matrix.
#pragma once

#include "mavric/cm_library.h"

struct MifPlanInput {
    mif_port* port;
    int slot;
    int pos;
    int neg;
    int branch;
    int readsVoltage;
};

struct MifPlanClear {
    mif_port* port;
    double* partials;
    ComplexValue* gains;
    int count;
};

struct MifPlanDependence {
    const mif_port* in;
    const double* partial;
    const ComplexValue* gain;
    SparseElement* const* elements;
    int kind;
};

struct MifPlanStamp {
    const mif_port* port;
    SparseElement* const* inputUnit;   // the current input's zero-volt branch, or null
    SparseElement* const* outputUnit;  // the branch that holds the output, or null
    int outputBranch;                  // with outputUnit: the row the output goes to
    int drivesCurrent;                 // the output is drawn from pos into neg
    int pos;
    int neg;
    int firstDependence;
    int dependenceCount;
};

struct MifLoadPlan {
    int inputCount;
    int clearCount;
    int stampCount;
    int dependenceCount;
    MifPlanInput* inputs;
    MifPlanClear* clears;
    MifPlanStamp* stamps;
    MifPlanDependence* dependences;
};

// Makes the instance's plan (after its branches and partial elements).
void MIFbuildPlan(mif_instance* instance);
void MIFreleasePlan(mif_instance* instance);

inline const MifLoadPlan* MIFplanOf(const mif_instance* instance)
{
    return static_cast<const MifLoadPlan*>(instance->loadPlan);
}
