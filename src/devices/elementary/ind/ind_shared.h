// The operation of the inductor that other kinds reuse.
//
// INDunprepare removes the branch-current unknown of every instance of a
// kind whose instance record keeps the branch equation number as its first
// field after the InstanceHeader (BranchInstanceHead): the inductor and
// the independent voltage and current sources.
#pragma once

#include "circuit/circuit.h"

#include <type_traits>

// The head of an instance record with a branch current of its own.
struct BranchInstanceHead {
    InstanceHeader header;
    int branch;  // equation number of the branch current, 0 when none
};

static_assert(std::is_trivial_v<BranchInstanceHead>);

ErrorCode INDunprepare(ModelHeader* head, CircuitRecord* circuit);
