// The branch-current unknowns of the elementary kinds that own one (the
// inductor, the independent sources, the voltage-output controlled sources
// and the arbitrary source): the record head they share, making, finding
// and removing the branch, and the message of a control that names no
// branch.
#pragma once

#include "circuit/circuit.h"

#include <type_traits>

// The head of an instance record with a branch current of its own.
struct BranchInstanceHead {
    InstanceHeader header;
    int branch;  // equation number of the branch current, 0 when none
};

static_assert(std::is_trivial_v<BranchInstanceHead>);

// Makes the branch unknown "<name>#branch" into *branch unless it is made
// already (nonzero).
ErrorCode ELTmakeBranch(CircuitRecord* circuit, char* name, int* branch);

// The branch lookup of a kind whose records start with BranchInstanceHead:
// the branch equation of the instance whose name is the given uid (compared
// as a pointer), made on first use; 0 when no instance has the name or the
// branch cannot be made.
int ELTbranchLookup(CircuitRecord* circuit, ModelHeader* head, char* name);

// Removes the branch-current unknown of every instance of such a kind.
ErrorCode ELTunprepareBranches(ModelHeader* head, CircuitRecord* circuit);

// The fatal message of a current-controlled kind whose control names no
// source with a branch.
void ELTreportUnknownControl(const char* instanceName, const char* controlName);
