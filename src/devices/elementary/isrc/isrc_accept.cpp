// After every accepted time point: the breakpoints of each current
// source's waveform and the renewals of its random states.
#include "devices/elementary/isrc/isrc.h"

#include "devices/common/dev_visit.h"

ErrorCode ISRCstepAccepted(CircuitRecord* circuit, ModelHeader* head)
{
    if (!(circuit->mode & (modeTransient | modeTransientOp)))
        return ERR_OK;
    return DEVvisitAll<ModelHeader, IsrcInstance>(head, [&](ModelHeader*, IsrcInstance* here) -> ErrorCode {
        if (!VSRChasTimeFunction(here->functionType) || !here->coeffs)
            return ERR_OK;
        SourceWaveform wave = ISRCwaveform(here);
        if (ErrorCode error = VSRCwaveformBreakpoints(&wave, circuit))
            return error;
        return ERR_OK;
    });
}
