// The two stamps that device loads share. Loads write through the matrix
// element pointers they obtained at setup; an element on a ground row or
// column is the matrix's trash element, and entry 0 of a right-hand side
// is never read, so ground needs no test here.
#pragma once

#include "maths/sparse/sparse.h"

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
