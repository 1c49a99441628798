// The setter pieces every BSIM3 kind shares.
#include "devices/bsim3/common/b3_set.h"

#include "devices/common/dev_param.h"
#include "frontend/vars/variables.h"

double B3scale()
{
    double scale = 1.0;
    if (!cp_getvar("scale", CP_DOUBLE, &scale))
        scale = 1.0;
    return scale;
}

ErrorCode B3setInitialConditions(const B3InitialConditions& places, unsigned* given, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 3)
        return ERR_NO_PARAM;
    const double* v = value->v.vec.rVec;
    for (int k = 0; k < n; k++) {
        *places.values[k] = v[k];
        DEVmarkGiven(given, places.givenBits[k]);
    }
    return ERR_OK;
}

namespace {

void B3dopingUnit(double* doping, double limit)
{
    if (*doping > limit)
        *doping *= 1e-6;
}

} // namespace

void B3dopingUnits(const B3Doping& d, int id)
{
    if (id == d.nchId)
        B3dopingUnit(d.nch, 1e20);
    if (id == d.ngateId)
        B3dopingUnit(d.ngate, 1e23);
    for (int g = 0; g < 3; g++) {
        if (id == d.firstIds[g] + d.binNch)
            B3dopingUnit(&d.coefficients[g][d.binNch], 1e20);
        if (id == d.firstIds[g] + d.binNgate)
            B3dopingUnit(&d.coefficients[g][d.binNgate], 1e23);
    }
}
