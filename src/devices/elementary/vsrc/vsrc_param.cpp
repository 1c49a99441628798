// The voltage source's parameter table, as rows of the device kit, and the
// setting of its parameters.
#include "devices/elementary/vsrc/vsrc.h"

#include "devices/elementary/common/source_params.h"

#include <cstdio>
#include <iterator>

namespace {

using Row = DevParamRow<VsrcInstance>;

constexpr ParamType kInReal = PARM_INOUT | PARM_REAL;
constexpr ParamType kInVector = PARM_INOUT | PARM_REAL | PARM_VECTOR;
constexpr ParamType kAskInt = PARM_OUT | PARM_INT | PARM_EXTRA;
constexpr ParamType kAskReal = PARM_OUT | PARM_REAL;
constexpr ParamType kSetVector = PARM_IN | PARM_REAL | PARM_VECTOR;

// Columns: form (place), keyword, id, type word, description, field or
// terminal; then the given flag and the attributes. The time functions,
// the AC phasor, the distortion inputs and the repeat set with side
// effects; the functions and "coeffs" ask a new copy of the coefficients.
constexpr Row VSRCrows[] = {
    Row::real("dc", VSRC_DC, kInReal | PARM_PRINCIPAL, "DC value of source", &VsrcInstance::dcValue)
        .givenBy(&VsrcInstance::dcGiven),
    Row::real("acmag", VSRC_AC_MAG, kInReal | PARM_PRINCIPAL | PARM_AC_ONLY, "AC Magnitude", &VsrcInstance::acMag)
        .givenBy(&VsrcInstance::acMagGiven)
        .kindSets(),
    Row::real("acphase", VSRC_AC_PHASE, kInReal | PARM_EXTRA | PARM_AC_ONLY, "AC Phase", &VsrcInstance::acPhase)
        .givenBy(&VsrcInstance::acPhaseGiven)
        .kindSets(),
    Row::kind("pulse", VSRC_PULSE, kInVector, "Pulse description"),
    Row::kind("sine", VSRC_SINE, kInVector, "Sinusoidal source description"),
    Row::sameId("sin", VSRC_SINE, kInVector, "Sinusoidal source description"),
    Row::kind("exp", VSRC_EXP, kInVector, "Exponential source description"),
    Row::kind("pwl", VSRC_PWL, kInVector, "Piecewise linear description"),
    Row::kind("sffm", VSRC_SFFM, kInVector, "Single freq. FM description"),
    Row::kind("am", VSRC_AM, kInVector, "Amplitude modulation description"),
    Row::kind("trnoise", VSRC_TRNOISE, kInVector, "Transient noise description"),
    Row::kind("trrandom", VSRC_TRRANDOM, kInVector, "random source description"),
    Row::terminal("pos_node", VSRC_POS_NODE, kAskInt, "Positive node of source", 0),
    Row::terminal("neg_node", VSRC_NEG_NODE, kAskInt, "Negative node of source", 1),
    Row::integer("function", VSRC_FCN_TYPE, kAskInt, "Function of the source", &VsrcInstance::functionType),
    Row::integer("order", VSRC_FCN_ORDER, kAskInt, "Order of the source function", &VsrcInstance::functionOrder),
    Row::kind(
        "coeffs", VSRC_FCN_COEFFS, PARM_OUT | PARM_REAL | PARM_VECTOR | PARM_EXTRA, "Coefficients for the function"),
    Row::real("acreal", VSRC_AC_REAL, kAskReal | PARM_EXTRA, "AC real part", &VsrcInstance::acReal),
    Row::real("acimag", VSRC_AC_IMAG, kAskReal | PARM_EXTRA, "AC imaginary part", &VsrcInstance::acImag),
    Row::kind("ac", VSRC_AC, kSetVector, "AC magnitude, phase vector"),
    Row::kind("i", VSRC_CURRENT, kAskReal, "Voltage source current").acRefused(ERR_ASK_CURRENT),
    Row::kind("p", VSRC_POWER, kAskReal, "Instantaneous power").acRefused(ERR_ASK_POWER),
    // Set only, yet asked as well (the ask answers them itself).
    Row::kind("r", VSRC_R, PARM_IN | PARM_REAL, "pwl repeat value"),
    Row::real("td", VSRC_TD, PARM_IN | PARM_REAL, "pwl delay value", &VsrcInstance::pwlDelay),
    Row::kind("distof1", VSRC_D_F1, kSetVector, "f1 input for distortion"),
    Row::kind("distof2", VSRC_D_F2, kSetVector, "f2 input for distortion"),
};
static_assert(std::size(VSRCrows) == VSRC_PARAM_COUNT);
static_assert(DEVfirstBadId(VSRCrows) < 0 && DEVfirstRepeatedKeyword(VSRCrows) < 0);

} // namespace

constexpr DevParamTable<VsrcInstance> VSRCtable { VSRCrows, VSRC_PARAM_COUNT, "VSRCask", DEV_AC_ASK_TEXT_IN };
constexpr DevTableView VSRCview = DEVtableView<VSRCtable>();
constexpr std::array<ParamDescriptor, VSRC_PARAM_COUNT> VSRCparams = DEVdescriptors(VSRCrows);

namespace {

ErrorCode VSRCsetRepeat(VsrcInstance* here, double value)
{
    here->pwlRepeatTime = value;
    here->repeatGiven = 1;
    int n = here->functionType == SRC_PWL ? here->functionOrder : 0;
    int points = n / 2;
    // A refused repeat time leaves no repetition behind: the load would
    // otherwise repeat over an empty or negative period.
    if (points >= 1 && value >= here->coeffs[2 * points - 2]) {
        here->repeatGiven = 0;
        std::fprintf(stderr,
            "ERROR: repeat start time value %g for pwl voltage source must be smaller than final time "
            "point given!\n",
            value);
        return ERR_BAD_VALUE;
    }
    for (int i = 0; i < points; i++) {
        if (here->coeffs[2 * i] == value) {
            here->pwlRepeatIndex = 2 * i;
            return ERR_OK;
        }
    }
    here->repeatGiven = 0;
    std::fprintf(stderr,
        "ERROR: repeat start time value %g for pwl voltage source does not match any time point "
        "given!\n",
        value);
    return ERR_BAD_VALUE;
}

} // namespace

ErrorCode VSRCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<VsrcInstance*>(instance);
    ErrorCode done = DEVsetParam(VSRCtable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case VSRC_AC_MAG: return SRCsetAcPart(here, &here->acMag, &here->acMagGiven, value);
    case VSRC_AC_PHASE: return SRCsetAcPart(here, &here->acPhase, &here->acPhaseGiven, value);
    case VSRC_AC: return SRCsetAcVector(here, value);
    case VSRC_PULSE: return SRCsetFunction(here, SRC_PULSE, value, "voltage");
    case VSRC_SINE: return SRCsetFunction(here, SRC_SINE, value, "voltage");
    case VSRC_EXP: return SRCsetFunction(here, SRC_EXP, value, "voltage");
    case VSRC_SFFM: return SRCsetFunction(here, SRC_SFFM, value, "voltage");
    case VSRC_AM: return SRCsetFunction(here, SRC_AM, value, "voltage");
    case VSRC_PWL: return SRCsetFunction(here, SRC_PWL, value, "voltage");
    case VSRC_TRNOISE: return SRCsetFunction(here, SRC_TRNOISE, value, "voltage");
    case VSRC_TRRANDOM: return SRCsetFunction(here, SRC_TRRANDOM, value, "voltage");
    case VSRC_R: return VSRCsetRepeat(here, value->rValue);
    case VSRC_D_F1: return SRCsetDistortion(here, value, &here->distoF1Mag, &here->distoF1Phase, &here->distoF1Given);
    case VSRC_D_F2: return SRCsetDistortion(here, value, &here->distoF2Mag, &here->distoF2Phase, &here->distoF2Given);
    default: return ERR_NO_PARAM;
    }
}
