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
#include "devices/common/dev_param.h"
#include "devices/elementary/common/source_functions.h"
#include "devices/elementary/common/trnoise.h"

#include <array>
#include <cmath>
#include <type_traits>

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

// The ids a source's table gives the rows both sources have.
struct SrcRowIds {
    int dc, acMag, acPhase, pulse, sine, exp, pwl, sffm, am, trnoise, trrandom, posNode, negNode, functionType,
        functionOrder, coeffs, acReal, acImag, ac, distoF1, distoF2;
};

// The first rows of both sources' tables, up to "ac". Columns: form
// (place), keyword, id, type word, description, field or terminal; then
// the given flag and the attributes. The time functions and the AC phasor
// set with side effects (SRCsetKindRow); the functions and "coeffs" ask a
// new copy of the coefficients.
template <typename Source> constexpr std::array<DevParamRow<Source>, 20> SRCleadingRows(const SrcRowIds& id)
{
    using Row = DevParamRow<Source>;
    constexpr ParamType inReal = PARM_INOUT | PARM_REAL;
    constexpr ParamType inVector = PARM_INOUT | PARM_REAL | PARM_VECTOR;
    constexpr ParamType askInt = PARM_OUT | PARM_INT | PARM_EXTRA;
    constexpr ParamType askReal = PARM_OUT | PARM_REAL;
    return {
        Row::real("dc", id.dc, inReal | PARM_PRINCIPAL, "DC value of source", &Source::dcValue)
            .givenBy(&Source::dcGiven),
        Row::real("acmag", id.acMag, inReal | PARM_PRINCIPAL | PARM_AC_ONLY, "AC Magnitude", &Source::acMag)
            .givenBy(&Source::acMagGiven)
            .kindSets(),
        Row::real("acphase", id.acPhase, inReal | PARM_EXTRA | PARM_AC_ONLY, "AC Phase", &Source::acPhase)
            .givenBy(&Source::acPhaseGiven)
            .kindSets(),
        Row::kind("pulse", id.pulse, inVector, "Pulse description"),
        Row::kind("sine", id.sine, inVector, "Sinusoidal source description"),
        Row::sameId("sin", id.sine, inVector, "Sinusoidal source description"),
        Row::kind("exp", id.exp, inVector, "Exponential source description"),
        Row::kind("pwl", id.pwl, inVector, "Piecewise linear description"),
        Row::kind("sffm", id.sffm, inVector, "Single freq. FM description"),
        Row::kind("am", id.am, inVector, "Amplitude modulation description"),
        Row::kind("trnoise", id.trnoise, inVector, "Transient noise description"),
        Row::kind("trrandom", id.trrandom, inVector, "random source description"),
        Row::terminal("pos_node", id.posNode, askInt, "Positive node of source", 0),
        Row::terminal("neg_node", id.negNode, askInt, "Negative node of source", 1),
        Row::integer("function", id.functionType, askInt, "Function of the source", &Source::functionType),
        Row::integer("order", id.functionOrder, askInt, "Order of the source function", &Source::functionOrder),
        Row::kind(
            "coeffs", id.coeffs, PARM_OUT | PARM_REAL | PARM_VECTOR | PARM_EXTRA, "Coefficients for the function"),
        Row::real("acreal", id.acReal, askReal | PARM_EXTRA, "AC real part", &Source::acReal),
        Row::real("acimag", id.acImag, askReal | PARM_EXTRA, "AC imaginary part", &Source::acImag),
        Row::kind("ac", id.ac, PARM_IN | PARM_REAL | PARM_VECTOR, "AC magnitude, phase vector"),
    };
}

// The last rows of both sources' tables: the distortion inputs, set by
// SRCsetKindRow.
template <typename Source> constexpr std::array<DevParamRow<Source>, 2> SRCdistortionRows(const SrcRowIds& id)
{
    using Row = DevParamRow<Source>;
    return { Row::kind("distof1", id.distoF1, PARM_IN | PARM_REAL | PARM_VECTOR, "f1 input for distortion"),
        Row::kind("distof2", id.distoF2, PARM_IN | PARM_REAL | PARM_VECTOR, "f2 input for distortion") };
}

// The setting of the rows both sources leave to the kind (the table's
// walker answered DEV_KIND_ROW): the AC parts and vector, the time
// functions and the distortion inputs; `kind` ("voltage", "current")
// names the source in the pwl warning. Other ids: ERR_NO_PARAM.
template <const SrcRowIds& Id, typename Source>
ErrorCode SRCsetKindRow(Source* here, int id, const ParamValue* value, const char* kind)
{
    switch (id) {
    case Id.acMag: return SRCsetAcPart(here, &here->acMag, &here->acMagGiven, value);
    case Id.acPhase: return SRCsetAcPart(here, &here->acPhase, &here->acPhaseGiven, value);
    case Id.ac: return SRCsetAcVector(here, value);
    case Id.pulse: return SRCsetFunction(here, SRC_PULSE, value, kind);
    case Id.sine: return SRCsetFunction(here, SRC_SINE, value, kind);
    case Id.exp: return SRCsetFunction(here, SRC_EXP, value, kind);
    case Id.sffm: return SRCsetFunction(here, SRC_SFFM, value, kind);
    case Id.am: return SRCsetFunction(here, SRC_AM, value, kind);
    case Id.pwl: return SRCsetFunction(here, SRC_PWL, value, kind);
    case Id.trnoise: return SRCsetFunction(here, SRC_TRNOISE, value, kind);
    case Id.trrandom: return SRCsetFunction(here, SRC_TRRANDOM, value, kind);
    case Id.distoF1: return SRCsetDistortion(here, value, &here->distoF1Mag, &here->distoF1Phase, &here->distoF1Given);
    case Id.distoF2: return SRCsetDistortion(here, value, &here->distoF2Mag, &here->distoF2Phase, &here->distoF2Given);
    default: return ERR_NO_PARAM;
    }
}

// A source's set operation: the table's walker, then the rows it leaves
// to the kind.
template <const auto& Table, const SrcRowIds& Id>
ErrorCode SRCsetParam(InstanceHeader* instance, int id, const ParamValue* value, const char* kind)
{
    using Source = typename DevRecordOf<std::remove_cvref_t<decltype(Table)>>::type;
    auto* here = reinterpret_cast<Source*>(instance);
    ErrorCode done = DEVsetParam(Table, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    return SRCsetKindRow<Id>(here, id, value, kind);
}
