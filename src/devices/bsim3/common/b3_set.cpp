// The setter pieces every BSIM3 kind shares.
#include "devices/bsim3/common/b3_set.h"

#include "frontend/vars/variables.h"

double B3scale()
{
    double scale = 1.0;
    if (!cp_getvar("scale", CP_DOUBLE, &scale))
        scale = 1.0;
    return scale;
}

void B3scaleAbove(double* value, double limit, double factor)
{
    if (*value > limit)
        *value *= factor;
}
