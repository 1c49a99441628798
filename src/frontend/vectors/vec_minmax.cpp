/*
 * Scans the array that VF_COMPLEX selects once, keeping the running least and greatest. Values 3,
 * -1, 2 give (-1, 3).
 */
#include "frontend/vectors/vec_minmax.h"

#include "frontend/vectors/vectors.h"

#include <limits>

const double* vec_minmax(const vec_record* v, bool real_part)
{
    static double range[2];
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    const int n = v->vr_length;
    if (v->vr_flags & VF_COMPLEX) {
        const ComplexValue* c = v->vr_complex;
        for (int i = 0; i < n; i++) {
            const double d = real_part ? c[i].real : c[i].imag;
            // Both tests run because the first point must set both ends. A NaN fails both and is
            // skipped.
            if (d < lo)
                lo = d;
            if (d > hi)
                hi = d;
        }
    } else {
        const double* r = v->vr_real;
        for (int i = 0; i < n; i++) {
            if (r[i] < lo)
                lo = r[i];
            if (r[i] > hi)
                hi = r[i];
        }
    }
    range[0] = lo;
    range[1] = hi;
    return range;
}
