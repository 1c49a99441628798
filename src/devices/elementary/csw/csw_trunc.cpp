// The step control of both switch kinds near their switching levels, and
// the current-controlled switch's truncation operation.
//
// With x the control value of the point just computed, d its change since
// the last accepted point and h the last step: a closed switch whose
// control falls towards the lower level ref = vt - vh, or an open one
// whose control rises towards the upper level ref = vt + vh, may take at
// most the step that, at the same rate, brings the control three quarters
// of the way to ref plus a margin:
//     h' = ((ref - x) * 0.75 -+ margin) / d * h.
#include "devices/elementary/csw/csw_defs.h"

namespace {

constexpr double CSW_MARGIN = 5e-5;

} // namespace

ErrorCode CSWtruncate(ModelHeader* head, CircuitRecord* circuit, double* timeStep, double margin)
{
    const double* states0 = circuit->stateVectors[0];
    const double* states1 = circuit->stateVectors[1];
    for (ModelHeader* header = head; header; header = header->nextModel) {
        const auto* model = reinterpret_cast<const SwitchModel*>(header);
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            const int base = instance->stateBase;
            const double x = states0[base + SW_STATE_CONTROL];
            const double d = x - states1[base + SW_STATE_CONTROL];
            const int state = static_cast<int>(states0[base + SW_STATE_SWITCH]);
            double change = 0.0;
            if (state != SW_OPEN) {
                double ref = model->threshold - model->hysteresis;
                if (!(ref < x && d < 0))
                    continue;
                change = (ref - x) * 0.75 - margin;
            } else {
                double ref = model->threshold + model->hysteresis;
                if (!(x < ref && d > 0))
                    continue;
                change = (ref - x) * 0.75 + margin;
            }
            double allowed = change / d * circuit->pastSteps[0];
            if (*timeStep > allowed)
                *timeStep = allowed;
        }
    }
    return ERR_OK;
}

ErrorCode CSWtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep)
{
    return CSWtruncate(head, circuit, timeStep, CSW_MARGIN);
}
