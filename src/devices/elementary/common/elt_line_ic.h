// The "ic" vector of the two-port lines (the lossless and the lossy line):
// k values, 1 to 4, set the first k of v1, i1, v2, i2 in that order.
#pragma once

#include "circuit/param.h"

inline ErrorCode ELTsetLineIc(const ParamValue* value, double* v1, double* i1, double* v2, double* i2)
{
    int count = value->v.numValue;
    if (count < 1 || count > 4)
        return ERR_NO_PARAM;
    double* targets[4] = { v1, i1, v2, i2 };
    for (int k = 0; k < count; k++)
        *targets[k] = value->v.vec.rVec[k];
    return ERR_OK;
}
