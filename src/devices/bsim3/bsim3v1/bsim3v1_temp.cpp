// The BSIM3v1 temperature pass (b3_temp30.h): version 3.1's own are the
// gate side-wall potential's clamp, the junction current densities at the
// circuit temperature and the check of each new size record
// (bsim3v1_check.cpp).
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include "devices/bsim3/common/b3_temp30.h"

#include <cmath>

namespace {

struct BSIM3v1kind {
    using Instance = BSIM3v1instance;
    static constexpr unsigned version = B3_V31;
    static constexpr B3VbscRule vbsc = B3vbsc;
    static BSIM3v0instance& part(BSIM3v1instance* here)
    {
        return here->v0;
    }
    static void modelValues(BSIM3v1model* model, const B3PassTemps& t)
    {
        model->pbswg = std::fmax(model->pbswg, 0.1);
        const double factor = B3saturationFactor(t, model->vtm, model->xti, model->nj);
        model->jctTempSatCurDensity = std::fmax(model->js * factor, 0.0);
        model->jctSidewallTempSatCurDensity = std::fmax(model->jsw * factor, 0.0);
    }
    static ErrorCode check(BSIM3v1model* m, BSIM3v1instance* here)
    {
        if (!BSIM3v1parameterCheck(m, here))
            return ERR_OK;
        return B3fatal("Fatal error(s) detected during BSIM3V3.1 parameter checking for %s in model %s",
            here->v0.head.header.instanceName, m->header.modelName);
    }
};

} // namespace

ErrorCode BSIM3v1temp(ModelHeader* head, CircuitRecord* circuit)
{
    return B3temperature30<BSIM3v1kind>(head, circuit);
}
