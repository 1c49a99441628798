// The two stamps that device loads share. Loads write through the matrix
// element pointers they obtained at setup; an element on a ground row or
// column is the matrix's trash element, and entry 0 of a right-hand side
// is never read, so ground needs no test here.
#pragma once

#include "circuit/util/errors.h"
#include "maths/sparse/sparse.h"

// The four elements of a conductance between pos and neg, obtained at
// setup in the order (pos, pos), (neg, neg), (pos, neg), (neg, pos);
// ERR_NO_MEMORY when one cannot be made.
inline ErrorCode CKTconductanceElements(SparseMatrix* matrix, int pos, int neg, SparseElement** posPos,
                                        SparseElement** negNeg, SparseElement** posNeg, SparseElement** negPos)
{
    if (!(*posPos = sparse_element_at(matrix, pos, pos)) || !(*negNeg = sparse_element_at(matrix, neg, neg)) ||
        !(*posNeg = sparse_element_at(matrix, pos, neg)) || !(*negPos = sparse_element_at(matrix, neg, pos)))
        return ERR_NO_MEMORY;
    return ERR_OK;
}

// A conductance g between two nodes: +g on both diagonals, -g on both
// off-diagonals.
inline void CKTstampConductance(SparseElement* posPos, SparseElement* negNeg, SparseElement* posNeg,
                                SparseElement* negPos, double g)
{
    posPos->Re += g;
    negNeg->Re += g;
    posNeg->Re -= g;
    negPos->Re -= g;
}

// A current that flows out of node pos, through the device, into node neg:
// it leaves the right-hand side at pos and enters it at neg.
inline void CKTstampCurrent(double* rhs, int pos, int neg, double current)
{
    rhs[pos] -= current;
    rhs[neg] += current;
}

// The same two stamps for a device that knows its node numbers: entries on
// ground's row or column (the trash element, entry 0 of the right-hand
// side) are left alone. The result is the same, and the instances of a kind
// that all share ground do not each write the one trash element, which
// would make every update wait for the one before it.
inline void CKTstampConductanceAt(int pos, int neg, SparseElement* posPos, SparseElement* negNeg,
                                  SparseElement* posNeg, SparseElement* negPos, double g)
{
    if (pos && neg) {
        CKTstampConductance(posPos, negNeg, posNeg, negPos, g);
    } else if (pos) {
        posPos->Re += g;
    } else if (neg) {
        negNeg->Re += g;
    }
}

inline void CKTstampCurrentAt(double* rhs, int pos, int neg, double current)
{
    if (pos)
        rhs[pos] -= current;
    if (neg)
        rhs[neg] += current;
}
