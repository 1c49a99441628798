// The bypass test of one voltage the BSIM3 evaluations share.
#include "devices/bsim3/common/b3_eval.h"

#include <algorithm>
#include <cmath>

bool B3voltageSettled(double delta, double now, double before, const CircuitRecord* circuit)
{
    return std::fabs(delta) < circuit->reltol * std::max(std::fabs(now), std::fabs(before)) + circuit->vntol;
}
