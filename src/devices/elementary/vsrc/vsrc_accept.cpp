// After every accepted time point: the breakpoints of each voltage
// source's waveform and the renewals of its random states.
#include "devices/elementary/vsrc/vsrc.h"

ErrorCode VSRCstepAccepted(CircuitRecord* circuit, ModelHeader* head)
{
    if (!(circuit->mode & (modeTransient | modeTransientOp)))
        return ERR_OK;
    for (ModelHeader* model = head; model; model = model->nextModel) {
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<VsrcInstance*>(instance);
            if (!VSRChasTimeFunction(here->functionType) || !here->coeffs)
                continue;
            SourceWaveform wave = VSRCwaveform(here);
            if (ErrorCode error = VSRCwaveformBreakpoints(&wave, circuit))
                return error;
        }
    }
    return ERR_OK;
}
