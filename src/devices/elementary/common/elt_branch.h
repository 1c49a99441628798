// The branch-current unknowns of the elementary kinds that own one (the
// inductor, the independent sources, the voltage-output controlled sources
// and the arbitrary source): the record head they share, making, finding
// and removing the branch, and the message of a control that names no
// branch.
#pragma once

#include "circuit/circuit.h"
#include "maths/sparse/sparse.h"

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

// Makes the node-voltage unknown "<name>#<suffix>" (the internal nodes of the
// lines) into *equation unless it is made already (nonzero).
ErrorCode ELTmakeNodeUnknown(CircuitRecord* circuit, char* name, int* equation, const char* suffix);

// The branch lookup of a kind whose records start with BranchInstanceHead:
// the branch equation of the instance whose name is the given uid (compared
// as a pointer), made on first use; 0 when no instance has the name or the
// branch cannot be made.
int ELTbranchLookup(CircuitRecord* circuit, ModelHeader* head, char* name);

// The four elements that tie a controlled source's output branch to its
// terminals (the first two), made in the order (pos, b), (neg, b),
// (b, pos), (b, neg); the records keep them as posBranch, negBranch,
// branchPos and branchNeg. ERR_NO_MEMORY when one cannot be made.
template <typename R> ErrorCode ELToutputBranchElements(SparseMatrix* matrix, R* here)
{
    const int pos = here->header.terminalNodes[0];
    const int neg = here->header.terminalNodes[1];
    const int br = here->branch;
    if (!(here->posBranch = sparse_element_at(matrix, pos, br)))
        return ERR_NO_MEMORY;
    if (!(here->negBranch = sparse_element_at(matrix, neg, br)))
        return ERR_NO_MEMORY;
    if (!(here->branchPos = sparse_element_at(matrix, br, pos)))
        return ERR_NO_MEMORY;
    if (!(here->branchNeg = sparse_element_at(matrix, br, neg)))
        return ERR_NO_MEMORY;
    return ERR_OK;
}

// Removes the branch-current unknown of every instance of such a kind.
ErrorCode ELTunprepareBranches(ModelHeader* head, CircuitRecord* circuit);

// A kind whose branch row fixes the voltage between its two output
// terminals cannot have them on one node: ERR_UNSUPPORTED after the fatal
// message "instance <name> is a shorted <kind>"; ERR_OK when they differ.
ErrorCode ELTrefuseShorted(const InstanceHeader* instance, const char* kindName);

// The fatal message of a current-controlled kind whose control names no
// source with a branch.
void ELTreportUnknownControl(const char* instanceName, const char* controlName);
