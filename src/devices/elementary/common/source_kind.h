// What the two independent sources' loads and accepted-step pass share,
// on either instance record (both keep their time function under the same
// field names): the waveform the shared function code reads, and the
// breakpoints and random-state renewals after every accepted time point.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_visit.h"
#include "devices/elementary/common/source_functions.h"

// The waveform of a source's time function; pwlMatchUlps as SourceWaveform
// says. The pwl delay and repeat are the voltage source's to add.
template <typename Source> SourceWaveform SRCwaveformOf(const Source* here, int pwlMatchUlps)
{
    SourceWaveform wave {};
    wave.functionType = here->functionType;
    wave.functionOrder = here->functionOrder;
    wave.coeffs = here->coeffs;
    wave.dcValue = here->dcValue;
    wave.dcGiven = here->dcGiven;
    wave.pwlMatchUlps = pwlMatchUlps;
    wave.trnoise = here->trnoiseState;
    wave.trrandom = here->trrandomState;
    return wave;
}

// The accepted-step pass of a transient analysis: the breakpoints of every
// source with a time function, from its waveform.
template <typename Source>
ErrorCode SRCstepAccepted(CircuitRecord* circuit, ModelHeader* head, SourceWaveform (*waveform)(Source*))
{
    if (!(circuit->mode & (modeTransient | modeTransientOp)))
        return ERR_OK;
    return DEVvisitAll<ModelHeader, Source>(head, [&](ModelHeader*, Source* here) -> ErrorCode {
        if (!VSRChasTimeFunction(here->functionType) || !here->coeffs)
            return ERR_OK;
        SourceWaveform wave = waveform(here);
        if (ErrorCode error = VSRCwaveformBreakpoints(&wave, circuit))
            return error;
        return ERR_OK;
    });
}
