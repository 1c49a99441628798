// The step limiter of the SOI loads.
#include "devices/soi/common/soi_limit.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

std::mutex soiLimitWriter;

void SOIreportNaN()
{
    const std::lock_guard<std::mutex> hold(soiLimitWriter);
    std::fputs(SOI_LIMIT_NAN_TEXT, stderr);
    std::fflush(stderr);
}

} // namespace

double SOIstepLimit(double vnew, double vold, double maxStep, int* limited)
{
    // Tested first: a NaN delta fails the step comparison, so a NaN vnew would be returned
    // unflagged.
    if (std::isnan(vnew) || std::isnan(vold)) {
        SOIreportNaN();
        *limited = 1;
        // The zero is still step-limited: vold 2.0 with maxStep 0.2 gives 1.8. A NaN vold leaves
        // delta NaN, so 0 is returned.
        vnew = 0.0;
    }
    const double delta = vnew - vold;
    if (std::fabs(delta) > maxStep) {
        *limited = 1;
        return delta > 0.0 ? vold + maxStep : vold - maxStep;
    }
    return vnew;
}
