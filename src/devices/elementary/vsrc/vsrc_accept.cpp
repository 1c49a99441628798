// After every accepted time point: the breakpoints of each voltage
// source's waveform and the renewals of its random states.
#include "devices/elementary/vsrc/vsrc.h"

#include "devices/common/dev_visit.h"

ErrorCode VSRCstepAccepted(CircuitRecord* circuit, ModelHeader* head)
{
    if (!(circuit->mode & (modeTransient | modeTransientOp)))
        return ERR_OK;
    return DEVvisitAll<ModelHeader, VsrcInstance>(head, [&](ModelHeader*, VsrcInstance* here) -> ErrorCode {
        if (!VSRChasTimeFunction(here->functionType) || !here->coeffs)
            return ERR_OK;
        SourceWaveform wave = VSRCwaveform(here);
        if (ErrorCode error = VSRCwaveformBreakpoints(&wave, circuit))
            return error;
        return ERR_OK;
    });
}
