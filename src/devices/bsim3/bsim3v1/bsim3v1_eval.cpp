// The recipe of one BSIM3v1 evaluation, and its first phases: the voltages
// of the iteration, the bypass test, the limiting of the voltage steps and
// the junction currents.
#include "devices/bsim3/bsim3v1/bsim3v1_eval.h"
#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_eval.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps 6 and 7: one junction's current and conductance; above 0.5 V the
// exponential continues as its tangent at 0.5 V.
void BSIM3v1junctionCurrent(
    const BSIM3v1eval& e, double v, double area, double perimeter, double* current, double* conductance)
{
    const BSIM3v1model* m = e.model;
    const double gmin = e.circuit->gmin;
    const double nvtm = m->nj * m->vtm;
    const double is = area <= 0.0 && perimeter <= 0.0
        ? 1.0e-14
        : area * m->jctTempSatCurDensity + perimeter * m->jctSidewallTempSatCurDensity;
    if (is <= 0.0) {
        *conductance = gmin;
        *current = gmin * v;
    } else if (v < 0.5) {
        const double ev = std::exp(v / nvtm);
        *conductance = is * ev / nvtm + gmin;
        *current = is * (ev - 1.0) + gmin * v;
    } else {
        const double ev = std::exp(0.5 / nvtm);
        const double t0 = is * ev / nvtm;
        *conductance = t0 + gmin;
        *current = is * (ev - 1.0) + t0 * (v - 0.5) + gmin * v;
    }
}

// Steps 5 (the voltages after limiting) to 24.
void BSIM3v1currents(BSIM3v1eval& e)
{
    BSIM3v0instance* v = e.here;
    B3junctionBias(e);
    BSIM3v1junctionCurrent(e, e.vbs, v->as, v->ps, &v->cbs, &v->gbs);
    BSIM3v1junctionCurrent(e, e.vbd, v->ad, v->pd, &v->cbd, &v->gbd);
    B3orientedDrain<BSIM3v1drainCurrent>(e);
}

} // namespace

ErrorCode BSIM3v1instanceLoad(BSIM3v1instance* here, CircuitRecord* circuit)
{
    BSIM3v1eval e;
    B3evalBegin(e, &here->v0, here->sizeParams, circuit);
    e.skipped = false;
    e.qgate = e.qbulk = e.qdrn = 0.0;
    // Step 2; the junction start's gate voltage is the size record's vth0.
    const bool limits = B3iterationVoltages<B3_BIAS_FORM30>(e);
    // Steps 3 and 4.
    if (limits && B3bypass30(e)) {
        e.skipped = true;
        e.bypassed = B3bypassCharges(circuit->mode);
        // A bypassed instance outside the charge modes stamps without charges.
        e.chargeNeeded = e.bypassed;
        e.Vds = e.Vbs = 0.0;
        return BSIM3v1chargesAndStamp(e);
    }
    // Step 5; the junction's thermal voltage is the fixed one at 300.15 K.
    if (limits)
        B3limitVoltages(e.state0, e.here->von, e.model->vcrit, B3_VT0, &e.vgs, &e.vds, &e.vbs, &e.check);
    BSIM3v1currents(e);
    BSIM3v1intrinsicCharges(e);
    return BSIM3v1chargesAndStamp(e);
}
