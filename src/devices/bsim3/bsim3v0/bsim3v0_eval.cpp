// The recipe of one BSIM3v0 evaluation, and its first phases: the voltages
// of the iteration, the bypass test, the limiting of the voltage steps and
// the junction currents.
#include "devices/bsim3/bsim3v0/bsim3v0_eval.h"
#include "devices/bsim3/common/b3_constants.h"

#include "devices/bsim3/common/b3_eval.h"

#include <algorithm>
#include <cmath>

// The shared phases read the voltage states at the family's offsets.
static_assert(BSIM3V0_STATE_VBD == B3_STATE_VBD && BSIM3V0_STATE_VBS == B3_STATE_VBS
    && BSIM3V0_STATE_VGS == B3_STATE_VGS && BSIM3V0_STATE_VDS == B3_STATE_VDS
    && BSIM3V0_STATE_QCDUMP == B3_STATE_QCDUMP);

namespace {

// Step 5, one junction: the diode law at the 300.15 K thermal voltage,
// js times the area (1e-14 A without an area) and no temperature law;
// forward of 0.5 V the current and the slope stay those of 0.5 V.
void BSIM3v0junctionCurrent(double v, double area, double js, double gmin, double* current, double* conductance)
{
    const double satCurrent = area > 0.0 ? js * area : 1.0e-14;
    if (satCurrent <= 0.0) {
        *conductance = gmin;
        *current = gmin * v;
    } else if (v <= -0.5) {
        *conductance = gmin;
        *current = gmin * v - satCurrent;
    } else {
        const double vj = std::min(v, 0.5);
        const double ev = std::exp(vj / B3_VT0);
        *conductance = satCurrent * ev / B3_VT0 + gmin;
        *current = satCurrent * (ev - 1.0) + gmin * vj;
    }
}

// Steps 4 to 7: the junctions, the orientation, the DC model.
void BSIM3v0currents(BSIM3v0eval& e)
{
    BSIM3v0instance* here = e.here;
    B3junctionBias(e);
    const double js = e.model->js;
    const double gmin = e.circuit->gmin;
    BSIM3v0junctionCurrent(e.vbs, here->as, js, gmin, &here->cbs, &here->gbs);
    BSIM3v0junctionCurrent(e.vbd, here->ad, js, gmin, &here->cbd, &here->gbd);
    B3orientedDrain<BSIM3v0drainCurrent>(e);
    here->cd = here->mode * e.cdrain - here->cbd;
}

// Steps 10 and 11: the count of a limited instance and the voltage states.
void BSIM3v0checkAndStates(BSIM3v0eval& e)
{
    if ((!e.here->off || !(e.circuit->mode & initFixed)) && e.check == 1)
        e.circuit->nonConverged++;
    double* s0 = e.state0;
    s0[BSIM3V0_STATE_VBS] = e.vbs;
    s0[BSIM3V0_STATE_VBD] = e.vbd;
    s0[BSIM3V0_STATE_VGS] = e.vgs;
    s0[BSIM3V0_STATE_VDS] = e.vds;
}

} // namespace

ErrorCode BSIM3v0instanceLoad(BSIM3v0instance* here, CircuitRecord* circuit)
{
    BSIM3v0eval e {};
    B3evalBegin(e, here, here->sizeParams, circuit);
    // Step 1; the junction start's gate voltage is the size record's vth0.
    const bool limits = B3iterationVoltages<B3_BIAS_FORM30>(e);
    if (limits && B3bypass30(e)) {
        // The stored capacitances, and no count of the limited flag.
        e.bypassed = true;
        return BSIM3v0chargesAndStamps(e, B3bypassCharges(circuit->mode));
    }
    // Step 3; the junction's thermal voltage is the fixed one at 300.15 K.
    if (limits)
        B3limitVoltages(e.state0, here->von, e.model->vcrit, B3_VT0, &e.vgs, &e.vds, &e.vbs, &e.check);
    BSIM3v0currents(e);
    if (ErrorCode error = BSIM3v0intrinsicCharges(e))
        return error;
    if (e.chargeNeeded)
        BSIM3v0junctionCharges(e);
    BSIM3v0checkAndStates(e);
    return BSIM3v0chargesAndStamps(e, e.chargeNeeded);
}
