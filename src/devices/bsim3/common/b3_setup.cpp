// The matrix elements of a BSIM3 instance.
#include "devices/bsim3/common/b3_setup.h"

// Resolves an instance's node pairs to matrix elements, so that the load stamps can add through
// stored pointers. The pair order must agree with the B3_DD to B3_BQ indices: entry 7, for
// example, is (g, b), read as B3_GB.
ErrorCode B3getElements(
    SparseMatrix* matrix, const MosInstanceHead& head, int chargeNode, SparseElement* elements[B3_ELEMENT_COUNT])
{
    const int* t = head.header.terminalNodes;
    const int d = t[MOS_DRAIN_TERMINAL];
    const int g = t[MOS_GATE_TERMINAL];
    const int s = t[MOS_SOURCE_TERMINAL];
    const int b = t[MOS_BULK_TERMINAL];
    const int dp = head.drainPrimeNode;
    const int sp = head.sourcePrimeNode;
    const int q = chargeNode;
    // Columns: row node, column node.
    const int positions[B3_ELEMENT_COUNT][2] = {
        { d, d }, { g, g }, { s, s }, { b, b }, { dp, dp }, { sp, sp }, { d, dp }, { g, b }, { g, dp }, { g, sp },
        { s, sp }, { b, dp }, { b, sp }, { dp, sp }, { dp, d }, { b, g }, { dp, g }, { sp, g }, { sp, s }, { dp, b },
        { sp, b }, { sp, dp }, { q, q }, { q, dp }, { q, g }, { q, sp }, { q, b }, { dp, q }, { g, q }, { sp, q },
        { b, q },
    };
    for (int k = 0; k < B3_ELEMENT_COUNT; k++) {
        // A failure stops the walk with earlier pointers filled, this one null and later ones
        // untouched.
        if (!(elements[k] = sparse_element_at(matrix, positions[k][0], positions[k][1])))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}
