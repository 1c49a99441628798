// The current source's parameter table and the setting of its parameters.
#include "devices/elementary/isrc/isrc.h"

#include "circuit/util/memory.h"
#include "devices/elementary/vsrc/trnoise.h"
#include "devices/elementary/vsrc/vsrc.h"

namespace {

constexpr ParamType kInReal = PARM_INOUT | PARM_REAL;
constexpr ParamType kInVector = PARM_INOUT | PARM_REAL | PARM_VECTOR;
constexpr ParamType kAskInt = PARM_OUT | PARM_INT | PARM_EXTRA;
constexpr ParamType kAskReal = PARM_OUT | PARM_REAL;
constexpr ParamType kSetVector = PARM_IN | PARM_REAL | PARM_VECTOR;

} // namespace

// Columns: keyword, id, type, description.
const ParamDescriptor ISRCparams[ISRC_PARAM_COUNT] = {
    { "dc", ISRC_DC, kInReal | PARM_PRINCIPAL, "DC value of source" },
    { "acmag", ISRC_AC_MAG, kInReal | PARM_PRINCIPAL | PARM_AC_ONLY, "AC Magnitude" },
    { "acphase", ISRC_AC_PHASE, kInReal | PARM_EXTRA | PARM_AC_ONLY, "AC Phase" },
    { "pulse", ISRC_PULSE, kInVector, "Pulse description" },
    { "sine", ISRC_SINE, kInVector, "Sinusoidal source description" },
    { "sin", ISRC_SINE, kInVector, "Sinusoidal source description" },
    { "exp", ISRC_EXP, kInVector, "Exponential source description" },
    { "pwl", ISRC_PWL, kInVector, "Piecewise linear description" },
    { "sffm", ISRC_SFFM, kInVector, "Single freq. FM description" },
    { "am", ISRC_AM, kInVector, "Amplitude modulation description" },
    { "trnoise", ISRC_TRNOISE, kInVector, "Transient noise description" },
    { "trrandom", ISRC_TRRANDOM, kInVector, "random source description" },
    { "pos_node", ISRC_POS_NODE, kAskInt, "Positive node of source" },
    { "neg_node", ISRC_NEG_NODE, kAskInt, "Negative node of source" },
    { "function", ISRC_FCN_TYPE, kAskInt, "Function of the source" },
    { "order", ISRC_FCN_ORDER, kAskInt, "Order of the source function" },
    { "coeffs", ISRC_FCN_COEFFS, PARM_OUT | PARM_REAL | PARM_VECTOR | PARM_EXTRA, "Coefficients for the function" },
    { "acreal", ISRC_AC_REAL, kAskReal | PARM_EXTRA, "AC real part" },
    { "acimag", ISRC_AC_IMAG, kAskReal | PARM_EXTRA, "AC imaginary part" },
    { "ac", ISRC_AC, kSetVector, "AC magnitude, phase vector" },
    { "v", ISRC_VOLTS, kAskReal, "Voltage across the supply" },
    { "p", ISRC_POWER, kAskReal, "Power supplied by the source" },
    { "c", ISRC_DC, PARM_IN | PARM_REAL, "Current through current source" },
    { "current", ISRC_CURRENT, kAskReal, "Current in DC or Transient mode" },
    { "distof1", ISRC_D_F1, kSetVector, "f1 input for distortion" },
    { "distof2", ISRC_D_F2, kSetVector, "f2 input for distortion" },
};
static_assert(sizeof(ISRCparams) / sizeof(ISRCparams[0]) == 26);

namespace {

ErrorCode ISRCsetFunction(IsrcInstance* here, int type, const ParamValue* value)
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

ErrorCode ISRCsetDistortion(const ParamValue* value, double* magnitude, double* phase, int* given, int* distoGiven)
{
    *distoGiven = 1;
    *given = 1;
    if (value->v.numValue > 2)
        return ERR_NO_PARAM;
    *magnitude = 1;
    *phase = 0;
    return VSRCsetPhasorVector(value, magnitude, phase, nullptr, nullptr);
}

} // namespace

ErrorCode ISRCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<IsrcInstance*>(instance);
    switch (id) {
    case ISRC_DC:
        here->dcValue = value->rValue;
        here->dcGiven = 1;
        return ERR_OK;
    case ISRC_AC_MAG:
        here->acMag = value->rValue;
        here->acGiven = 1;
        here->acMagGiven = 1;
        return ERR_OK;
    case ISRC_AC_PHASE:
        here->acPhase = value->rValue;
        here->acGiven = 1;
        here->acPhaseGiven = 1;
        return ERR_OK;
    case ISRC_AC:
        if (value->v.numValue > 2)
            return ERR_NO_PARAM;
        here->acGiven = 1;
        return VSRCsetPhasorVector(value, &here->acMag, &here->acPhase, &here->acMagGiven, &here->acPhaseGiven);
    case ISRC_PULSE: return ISRCsetFunction(here, SRC_PULSE, value);
    case ISRC_SINE: return ISRCsetFunction(here, SRC_SINE, value);
    case ISRC_EXP: return ISRCsetFunction(here, SRC_EXP, value);
    case ISRC_SFFM: return ISRCsetFunction(here, SRC_SFFM, value);
    case ISRC_AM: return ISRCsetFunction(here, SRC_AM, value);
    case ISRC_PWL: {
        ErrorCode error = ISRCsetFunction(here, SRC_PWL, value);
        if (error == ERR_OK)
            VSRCcheckPwlTimes(here->coeffs, here->functionOrder, "current", here->header.instanceName);
        return error;
    }
    case ISRC_TRNOISE: {
        ErrorCode error = ISRCsetFunction(here, SRC_TRNOISE, value);
        if (error == ERR_OK) {
            trnoiseFreeState(here->trnoiseState);
            here->trnoiseState = trnoiseStateFromValues(here->coeffs, here->functionOrder);
        }
        return error;
    }
    case ISRC_TRRANDOM: {
        ErrorCode error = ISRCsetFunction(here, SRC_TRRANDOM, value);
        if (error == ERR_OK) {
            trrandomFreeState(here->trrandomState);
            here->trrandomState = trrandomStateFromValues(here->coeffs, here->functionOrder);
        }
        return error;
    }
    case ISRC_D_F1:
        return ISRCsetDistortion(value, &here->distoF1Mag, &here->distoF1Phase, &here->distoF1Given, &here->distoGiven);
    case ISRC_D_F2:
        return ISRCsetDistortion(value, &here->distoF2Mag, &here->distoF2Phase, &here->distoF2Given, &here->distoGiven);
    default: return ERR_NO_PARAM;
    }
}
