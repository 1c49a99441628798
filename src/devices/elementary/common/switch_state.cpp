// The switching rules of both switch kinds and the stamp of the state
// they choose.
//
// With c the control value, vt the threshold and vh the hysteresis:
//   - junction or fixed initialisation: a switch given "on" is closed (1)
//     above the upper level, else closed inside the band (3); any other is
//     open (0) below the lower level, else open inside the band (2);
//   - small-signal initialisation: the state of the operating point, which
//     is the one in state vector 0 (state vector 1 holds accepted time
//     points only, so it would leave every switch open in AC);
//   - floating iterations and time steps: above the upper level 1, below
//     the lower level 0, between them the remembered state, by the rules of
//     the positive or negative hysteresis below.
#include "devices/elementary/common/switch_defs.h"

#include "devices/common/dev_visit.h"

#include "circuit/stamp.h"

int CSWnextState(SwitchKind kind, int mode, double c, const SwitchModel* model, int flags, int s0, int s1,
                 int previous)
{
    const double vt = model->threshold;
    const double vh = model->hysteresis;
    const bool voltageControlled = kind == SWITCH_VOLTAGE_CONTROLLED;

    if (mode & (initJunction | initFixed)) {
        if (flags & SW_INITIALLY_ON)
            return ((vh >= 0 && c > vt + vh) || (vh < 0 && c > vt - vh)) ? SW_CLOSED : SW_CLOSED_IN_BAND;
        return ((vh >= 0 && c < vt - vh) || (vh < 0 && c < vt + vh)) ? SW_OPEN : SW_OPEN_IN_BAND;
    }
    if (mode & initSmallSignal)
        return s0;
    const bool floating = mode & initFloating;
    if (!floating && !(mode & (initTransient | initPredictor)))
        return s0;

    if (vh > 0) {
        if (c > vt + vh)
            return SW_CLOSED;
        if (c < vt - vh)
            return SW_OPEN;
        // Inside the band: within one point the voltage-controlled switch
        // keeps its last iteration's state; otherwise the accepted one holds.
        return (floating && voltageControlled) ? s0 : s1;
    }

    if (c > vt - vh)
        return SW_CLOSED;
    if (c < vt + vh)
        return SW_OPEN;
    if (s1 == SW_OPEN_IN_BAND || s1 == SW_CLOSED_IN_BAND)
        return s1;
    if (!floating && voltageControlled) {
        // A time step of the voltage-controlled switch: the state flips,
        // and anything unexpected counts as open.
        return s1 == SW_OPEN ? SW_CLOSED : SW_OPEN;
    }
    if (s1 == SW_CLOSED)
        return SW_OPEN_IN_BAND;
    if (s1 == SW_OPEN)
        return SW_CLOSED_IN_BAND;
    report_internal_error(voltageControlled ? "bad value for previous state in swload"
                                            : "bad value for previous region in cswload");
    return previous;
}

int CSWapply(SwitchKind kind, SwitchInstance* here, const SwitchModel* model, CircuitRecord* circuit, double c,
             int previous)
{
    double* states0 = circuit->stateVectors[0];
    const double* states1 = circuit->stateVectors[1];
    const int base = here->header.stateBase;
    const int s0 = static_cast<int>(states0[base + SW_STATE_SWITCH]);
    const int s1 = states1 ? static_cast<int>(states1[base + SW_STATE_SWITCH]) : SW_OPEN;

    int state = CSWnextState(kind, circuit->mode, c, model, here->flags, s0, s1, previous);
    if ((circuit->mode & initFloating) && state != s0) {
        // Newton must iterate at least once more with the new state.
        circuit->nonConverged++;
        circuit->troubleInstance = &here->header;
    }
    states0[base + SW_STATE_SWITCH] = state;
    states0[base + SW_STATE_CONTROL] = c;

    here->conductance = CSWstateConductance(model, state);
    CKTstampConductance(here->posPos, here->negNeg, here->posNeg, here->negPos, here->conductance);
    return state;
}

// The step control near the switching levels.
// With x the control value of the point just computed, d its change since
// the last accepted point and h the last step: a closed switch whose
// control falls towards the lower level ref = vt - vh, or an open one
// whose control rises towards the upper level ref = vt + vh, may take at
// most the step that, at the same rate, brings the control three quarters
// of the way to ref plus a margin:
//     h' = ((ref - x) * 0.75 -+ margin) / d * h.
ErrorCode CSWtruncate(ModelHeader* head, CircuitRecord* circuit, double* timeStep, double margin)
{
    const double* states0 = circuit->stateVectors[0];
    const double* states1 = circuit->stateVectors[1];
    return DEVvisitOwned<SwitchModel, SwitchInstance>(head, [&](SwitchModel* model, SwitchInstance* here) {
        const int base = here->header.stateBase;
        const double x = states0[base + SW_STATE_CONTROL];
        const double d = x - states1[base + SW_STATE_CONTROL];
        const int state = static_cast<int>(states0[base + SW_STATE_SWITCH]);
        double change = 0.0;
        if (state != SW_OPEN) {
            double ref = model->threshold - model->hysteresis;
            if (!(ref < x && d < 0))
                return;
            change = (ref - x) * 0.75 - margin;
        } else {
            double ref = model->threshold + model->hysteresis;
            if (!(x < ref && d > 0))
                return;
            change = (ref - x) * 0.75 + margin;
        }
        double allowed = change / d * circuit->pastSteps[0];
        if (*timeStep > allowed)
            *timeStep = allowed;
    });
}
