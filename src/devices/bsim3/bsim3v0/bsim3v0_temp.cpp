// The BSIM3v0 temperature pass (b3_temp30.h): version 3.0's own are the
// lower body-bias limit and no parameter check.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "devices/bsim3/common/b3_temp30.h"

#include <cmath>

namespace {

// The lower body-bias limit as version 3.0 has it: from k1 / (2 k2) when
// k2 > 0, held in [-30, -3]; else -10.
double BSIM3v0vbsc(double k1, double k2, double phi, double)
{
    if (k2 <= 0.0)
        return -10.0;
    const double t0 = 0.5 * k1 / k2;
    return std::fmin(std::fmax(0.9 * (phi - t0 * t0), -30.0), -3.0);
}

struct BSIM3v0kind {
    using Instance = BSIM3v0instance;
    static constexpr unsigned version = B3_V30;
    static constexpr B3VbscRule vbsc = BSIM3v0vbsc;
    static BSIM3v0instance& part(BSIM3v0instance* here)
    {
        return *here;
    }
    static void modelValues(BSIM3v0model*, const B3PassTemps&) { }
    static ErrorCode check(BSIM3v0model*, BSIM3v0instance*)
    {
        return ERR_OK;
    }
};

} // namespace

ErrorCode BSIM3v0temp(ModelHeader* head, CircuitRecord* circuit)
{
    return B3temperature30<BSIM3v0kind>(head, circuit);
}
