// The setting of the parameters the two independent sources share: the
// time functions (with the checks and noise states of pwl, trnoise and
// trrandom), the AC phasor as a vector, and the distortion inputs; and
// their temperature pass, which completes the AC phasor. Both
// instance records keep these values under the same field names, so that
// these templates serve the voltage source (vsrc_param.cpp) and the
// current source (isrc_param.cpp).
#pragma once

#include "circuit/circuit.h"
#include "circuit/frontend_interface.h"
#include "circuit/param.h"
#include "circuit/util/memory.h"
#include "devices/elementary/common/source_functions.h"
#include "devices/elementary/common/trnoise.h"

#include <cmath>

// The setting of the AC and distortion vectors: 0 to 2 values (magnitude, phase), 7 for more.
ErrorCode VSRCsetPhasorVector(
    const ParamValue* value, double* magnitude, double* phase, int* magnitudeGiven, int* phaseGiven);

// The warning for non-increasing PWL time points; `kind` is "voltage" or "current".
void VSRCcheckPwlTimes(const double* coeffs, int count, const char* kind, const char* name);

// A new copy of a vector value's reals (null for none).
double* VSRCcopyValues(const ParamValue* value);

// A new vector answer holding a copy of n values.
void VSRCanswerValues(ParamValue* value, const double* values, int n);

// A new time function of the given type from a vector of at least two
// values; `kind` ("voltage", "current") names the source in the pwl
// warning.
template <typename Source> ErrorCode SRCsetFunction(Source* here, int type, const ParamValue* value, const char* kind)
{
    if (value->v.numValue < 2)
        return ERR_NO_PARAM;
    mem_release(here->coeffs);
    here->coeffs = VSRCcopyValues(value);
    here->functionOrder = value->v.numValue;
    here->functionType = type;
    here->functionGiven = 1;
    here->coeffsGiven = 1;
    if (type == SRC_PWL) {
        VSRCcheckPwlTimes(here->coeffs, here->functionOrder, kind, here->header.instanceName);
    } else if (type == SRC_TRNOISE) {
        trnoiseFreeState(here->trnoiseState);
        here->trnoiseState = trnoiseStateFromValues(here->coeffs, here->functionOrder);
    } else if (type == SRC_TRRANDOM) {
        trrandomFreeState(here->trrandomState);
        here->trrandomState = trrandomStateFromValues(here->coeffs, here->functionOrder);
    }
    return ERR_OK;
}

// The AC magnitude or phase alone: the value, its own flag and the AC flag.
template <typename Source> ErrorCode SRCsetAcPart(Source* here, double* part, int* partGiven, const ParamValue* value)
{
    *part = value->rValue;
    here->acGiven = 1;
    *partGiven = 1;
    return ERR_OK;
}

// "ac": magnitude and phase from a vector of at most two values.
template <typename Source> ErrorCode SRCsetAcVector(Source* here, const ParamValue* value)
{
    if (value->v.numValue > 2)
        return ERR_NO_PARAM;
    here->acGiven = 1;
    return VSRCsetPhasorVector(value, &here->acMag, &here->acPhase, &here->acMagGiven, &here->acPhaseGiven);
}

// A distortion input from a vector of at most two values (magnitude 1 and
// phase 0 unless given); refused vectors still mark the input given.
template <typename Source>
ErrorCode SRCsetDistortion(Source* here, const ParamValue* value, double* magnitude, double* phase, int* given)
{
    here->distoGiven = 1;
    *given = 1;
    if (value->v.numValue > 2)
        return ERR_NO_PARAM;
    *magnitude = 1;
    *phase = 0;
    return VSRCsetPhasorVector(value, magnitude, phase, nullptr, nullptr);
}

// What a source instance owns (the coefficients and the noise states),
// released before its record: the freeAll of both sources.
template <typename Source> void SRCreleaseOwned(InstanceHeader* instance)
{
    auto* here = reinterpret_cast<Source*>(instance);
    mem_release(here->coeffs);
    trnoiseFreeState(here->trnoiseState);
    trrandomFreeState(here->trrandomState);
}

// The temperature pass of one source: magnitude 1 and phase 0 for an AC
// part not given, the warning for a missing DC value, and the phasor.
template <typename Source> void SRCtemperature(Source* here)
{
    constexpr double kPi = 3.14159265358979323846;
    if (here->acGiven && !here->acMagGiven)
        here->acMag = 1;
    if (here->acGiven && !here->acPhaseGiven)
        here->acPhase = 0;
    if (!here->dcGiven && activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { here->header.instanceName };
        activeFrontEnd->reportError(ERR_WARNING,
            here->functionGiven ? "%s: no DC value, transient time 0 value used" : "%s: has no value, DC 0 assumed",
            names);
    }
    double phase = here->acPhase * kPi / 180.0;
    here->acReal = here->acMag * std::cos(phase);
    here->acImag = here->acMag * std::sin(phase);
}
