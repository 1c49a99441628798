// The voltage source's parameter table and the setting of its parameters.
#include "devices/elementary/vsrc/vsrc.h"

#include "circuit/util/memory.h"
#include "devices/elementary/vsrc/source_functions.h"
#include "devices/elementary/vsrc/trnoise.h"

#include <cstdio>

namespace {

constexpr ParamType kInReal = PARM_INOUT | PARM_REAL;
constexpr ParamType kInVector = PARM_INOUT | PARM_REAL | PARM_VECTOR;
constexpr ParamType kAskInt = PARM_OUT | PARM_INT | PARM_EXTRA;
constexpr ParamType kAskReal = PARM_OUT | PARM_REAL;
constexpr ParamType kSetVector = PARM_IN | PARM_REAL | PARM_VECTOR;

} // namespace

// Columns: keyword, id, type, description.
const ParamDescriptor VSRCparams[VSRC_PARAM_COUNT] = {
    { "dc", VSRC_DC, kInReal | PARM_PRINCIPAL, "DC value of source" },
    { "acmag", VSRC_AC_MAG, kInReal | PARM_PRINCIPAL | PARM_AC_ONLY, "AC Magnitude" },
    { "acphase", VSRC_AC_PHASE, kInReal | PARM_EXTRA | PARM_AC_ONLY, "AC Phase" },
    { "pulse", VSRC_PULSE, kInVector, "Pulse description" },
    { "sine", VSRC_SINE, kInVector, "Sinusoidal source description" },
    { "sin", VSRC_SINE, kInVector, "Sinusoidal source description" },
    { "exp", VSRC_EXP, kInVector, "Exponential source description" },
    { "pwl", VSRC_PWL, kInVector, "Piecewise linear description" },
    { "sffm", VSRC_SFFM, kInVector, "Single freq. FM description" },
    { "am", VSRC_AM, kInVector, "Amplitude modulation description" },
    { "trnoise", VSRC_TRNOISE, kInVector, "Transient noise description" },
    { "trrandom", VSRC_TRRANDOM, kInVector, "random source description" },
    { "pos_node", VSRC_POS_NODE, kAskInt, "Positive node of source" },
    { "neg_node", VSRC_NEG_NODE, kAskInt, "Negative node of source" },
    { "function", VSRC_FCN_TYPE, kAskInt, "Function of the source" },
    { "order", VSRC_FCN_ORDER, kAskInt, "Order of the source function" },
    { "coeffs", VSRC_FCN_COEFFS, PARM_OUT | PARM_REAL | PARM_VECTOR | PARM_EXTRA, "Coefficients for the function" },
    { "acreal", VSRC_AC_REAL, kAskReal | PARM_EXTRA, "AC real part" },
    { "acimag", VSRC_AC_IMAG, kAskReal | PARM_EXTRA, "AC imaginary part" },
    { "ac", VSRC_AC, kSetVector, "AC magnitude, phase vector" },
    { "i", VSRC_CURRENT, kAskReal, "Voltage source current" },
    { "p", VSRC_POWER, kAskReal, "Instantaneous power" },
    { "r", VSRC_R, PARM_IN | PARM_REAL, "pwl repeat value" },
    { "td", VSRC_TD, PARM_IN | PARM_REAL, "pwl delay value" },
    { "distof1", VSRC_D_F1, kSetVector, "f1 input for distortion" },
    { "distof2", VSRC_D_F2, kSetVector, "f2 input for distortion" },
};
static_assert(sizeof(VSRCparams) / sizeof(VSRCparams[0]) == 26);

double* VSRCcopyValues(const ParamValue* value)
{
    int n = value->v.numValue;
    if (n <= 0)
        return nullptr;
    double* copy = mem_alloc_array<double>(static_cast<size_t>(n));
    mem_copy_bytes(copy, value->v.vec.rVec, static_cast<size_t>(n) * sizeof(double));
    return copy;
}

ErrorCode VSRCsetPhasorVector(
    const ParamValue* value, double* magnitude, double* phase, int* magnitudeGiven, int* phaseGiven)
{
    int n = value->v.numValue;
    if (n > 2)
        return ERR_NO_PARAM;
    if (n >= 1) {
        *magnitude = value->v.vec.rVec[0];
        if (magnitudeGiven)
            *magnitudeGiven = 1;
    }
    if (n >= 2) {
        *phase = value->v.vec.rVec[1];
        if (phaseGiven)
            *phaseGiven = 1;
    }
    return ERR_OK;
}

void VSRCcheckPwlTimes(const double* coeffs, int count, const char* kind, const char* name)
{
    for (int i = 0; i < count / 2 - 1; i++) {
        if (coeffs[2 * i] >= coeffs[2 * i + 2]) {
            std::fprintf(stderr, "Warning : %s source %s", kind, name ? name : "(null)");
            std::fputs(" has non-increasing PWL time points.\n", stderr);
        }
    }
}

namespace {

// A new time function: its type and a copy of its values.
ErrorCode VSRCsetFunction(VsrcInstance* here, int type, const ParamValue* value)
{
    if (value->v.numValue < 2)
        return ERR_NO_PARAM;
    mem_release(here->coeffs);
    here->coeffs = VSRCcopyValues(value);
    here->functionOrder = value->v.numValue;
    here->functionType = type;
    here->functionGiven = 1;
    here->coeffsGiven = 1;
    return ERR_OK;
}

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
    switch (id) {
    case VSRC_DC:
        here->dcValue = value->rValue;
        here->dcGiven = 1;
        return ERR_OK;
    case VSRC_AC_MAG:
        here->acMag = value->rValue;
        here->acGiven = 1;
        here->acMagGiven = 1;
        return ERR_OK;
    case VSRC_AC_PHASE:
        here->acPhase = value->rValue;
        here->acGiven = 1;
        here->acPhaseGiven = 1;
        return ERR_OK;
    case VSRC_AC: {
        if (value->v.numValue > 2)
            return ERR_NO_PARAM;
        here->acGiven = 1;
        return VSRCsetPhasorVector(value, &here->acMag, &here->acPhase, &here->acMagGiven, &here->acPhaseGiven);
    }
    case VSRC_PULSE: return VSRCsetFunction(here, SRC_PULSE, value);
    case VSRC_SINE: return VSRCsetFunction(here, SRC_SINE, value);
    case VSRC_EXP: return VSRCsetFunction(here, SRC_EXP, value);
    case VSRC_SFFM: return VSRCsetFunction(here, SRC_SFFM, value);
    case VSRC_AM: return VSRCsetFunction(here, SRC_AM, value);
    case VSRC_PWL: {
        ErrorCode error = VSRCsetFunction(here, SRC_PWL, value);
        if (error == ERR_OK)
            VSRCcheckPwlTimes(here->coeffs, here->functionOrder, "voltage", here->header.instanceName);
        return error;
    }
    case VSRC_TRNOISE: {
        ErrorCode error = VSRCsetFunction(here, SRC_TRNOISE, value);
        if (error == ERR_OK) {
            trnoiseFreeState(here->trnoiseState);
            here->trnoiseState = trnoiseStateFromValues(here->coeffs, here->functionOrder);
        }
        return error;
    }
    case VSRC_TRRANDOM: {
        ErrorCode error = VSRCsetFunction(here, SRC_TRRANDOM, value);
        if (error == ERR_OK) {
            trrandomFreeState(here->trrandomState);
            here->trrandomState = trrandomStateFromValues(here->coeffs, here->functionOrder);
        }
        return error;
    }
    case VSRC_R: return VSRCsetRepeat(here, value->rValue);
    case VSRC_TD: here->pwlDelay = value->rValue; return ERR_OK;
    case VSRC_D_F1:
        here->distoGiven = 1;
        here->distoF1Given = 1;
        if (value->v.numValue > 2)
            return ERR_NO_PARAM;
        here->distoF1Mag = 1;
        here->distoF1Phase = 0;
        return VSRCsetPhasorVector(value, &here->distoF1Mag, &here->distoF1Phase, nullptr, nullptr);
    case VSRC_D_F2:
        here->distoGiven = 1;
        here->distoF2Given = 1;
        if (value->v.numValue > 2)
            return ERR_NO_PARAM;
        here->distoF2Mag = 1;
        here->distoF2Phase = 0;
        return VSRCsetPhasorVector(value, &here->distoF2Mag, &here->distoF2Phase, nullptr, nullptr);
    default: return ERR_NO_PARAM;
    }
}
