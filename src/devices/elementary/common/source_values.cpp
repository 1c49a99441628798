// The vector values the two independent sources set and ask alike: the
// copies of coefficient vectors, the AC and distortion phasors, and the PWL
// time check.
#include "devices/elementary/common/source_params.h"

#include <cstdio>

double* VSRCcopyValues(const ParamValue* value)
{
    int n = value->v.numValue;
    // The test comes before the casts below, since a negative count turned into size_t would ask
    // for a huge block.
    if (n <= 0)
        return nullptr;
    double* copy = mem_alloc_array<double>(static_cast<size_t>(n));
    mem_copy_bytes(copy, value->v.vec.rVec, static_cast<size_t>(n) * sizeof(double));
    return copy;
}

// Writes just the parts the vector holds, so what the caller stored before survives: for a
// distortion input given as the single value 0.5, the magnitude becomes 0.5 and the phase stays at
// the 0 set by SRCsetDistortion. The flag pointers may be null.
ErrorCode VSRCsetPhasorVector(
    const ParamValue* value, double* magnitude, double* phase, int* magnitudeGiven, int* phaseGiven)
{
    int n = value->v.numValue;
    if (n > 2)
        return ERR_NO_PARAM;
    if (n >= 1) {
        *magnitude = value->v.vec.rVec[0];
        if (magnitudeGiven)
            *magnitudeGiven = 1;
    }
    if (n >= 2) {
        *phase = value->v.vec.rVec[1];
        if (phaseGiven)
            *phaseGiven = 1;
    }
    return ERR_OK;
}

void VSRCcheckPwlTimes(const double* coeffs, int count, const char* kind, const char* name)
{
    // Compares neighbouring time points at even indices. With 5 values the bound is 5 / 2 - 1 = 1,
    // so c0 is compared with c2 and the unpaired c4 is ignored; below 4 values nothing is
    // compared.
    for (int i = 0; i < count / 2 - 1; i++) {
        if (coeffs[2 * i] >= coeffs[2 * i + 2]) {
            std::fprintf(stderr, "Warning : %s source %s", kind, name ? name : "(null)");
            std::fputs(" has non-increasing PWL time points.\n", stderr);
        }
    }
}

void VSRCanswerValues(ParamValue* value, const double* values, int n)
{
    value->v.numValue = n > 0 ? n : 0;
    value->v.vec.rVec = nullptr;
    if (n > 0 && values) {
        value->v.vec.rVec = mem_alloc_array<double>(static_cast<size_t>(n));
        mem_copy_bytes(value->v.vec.rVec, values, static_cast<size_t>(n) * sizeof(double));
    }
}
