// The current source's parameter table, as rows of the device kit, and the
// setting of its parameters.
#include "devices/elementary/isrc/isrc.h"

#include "devices/elementary/common/source_params.h"

#include <iterator>

namespace {

using Row = DevParamRow<IsrcInstance>;

constexpr ParamType kInReal = PARM_INOUT | PARM_REAL;
constexpr ParamType kInVector = PARM_INOUT | PARM_REAL | PARM_VECTOR;
constexpr ParamType kAskInt = PARM_OUT | PARM_INT | PARM_EXTRA;
constexpr ParamType kAskReal = PARM_OUT | PARM_REAL;
constexpr ParamType kSetVector = PARM_IN | PARM_REAL | PARM_VECTOR;

// Columns: form (place), keyword, id, type word, description, field or
// terminal; then the given flag and the attributes. The time functions,
// the AC phasor and the distortion inputs set with side effects; the
// functions and "coeffs" ask a new copy of the coefficients.
constexpr Row ISRCrows[] = {
    Row::real("dc", ISRC_DC, kInReal | PARM_PRINCIPAL, "DC value of source", &IsrcInstance::dcValue)
        .givenBy(&IsrcInstance::dcGiven),
    Row::real("acmag", ISRC_AC_MAG, kInReal | PARM_PRINCIPAL | PARM_AC_ONLY, "AC Magnitude", &IsrcInstance::acMag)
        .givenBy(&IsrcInstance::acMagGiven)
        .kindSets(),
    Row::real("acphase", ISRC_AC_PHASE, kInReal | PARM_EXTRA | PARM_AC_ONLY, "AC Phase", &IsrcInstance::acPhase)
        .givenBy(&IsrcInstance::acPhaseGiven)
        .kindSets(),
    Row::kind("pulse", ISRC_PULSE, kInVector, "Pulse description"),
    Row::kind("sine", ISRC_SINE, kInVector, "Sinusoidal source description"),
    Row::sameId("sin", ISRC_SINE, kInVector, "Sinusoidal source description"),
    Row::kind("exp", ISRC_EXP, kInVector, "Exponential source description"),
    Row::kind("pwl", ISRC_PWL, kInVector, "Piecewise linear description"),
    Row::kind("sffm", ISRC_SFFM, kInVector, "Single freq. FM description"),
    Row::kind("am", ISRC_AM, kInVector, "Amplitude modulation description"),
    Row::kind("trnoise", ISRC_TRNOISE, kInVector, "Transient noise description"),
    Row::kind("trrandom", ISRC_TRRANDOM, kInVector, "random source description"),
    Row::terminal("pos_node", ISRC_POS_NODE, kAskInt, "Positive node of source", 0),
    Row::terminal("neg_node", ISRC_NEG_NODE, kAskInt, "Negative node of source", 1),
    Row::integer("function", ISRC_FCN_TYPE, kAskInt, "Function of the source", &IsrcInstance::functionType),
    Row::integer("order", ISRC_FCN_ORDER, kAskInt, "Order of the source function", &IsrcInstance::functionOrder),
    Row::kind(
        "coeffs", ISRC_FCN_COEFFS, PARM_OUT | PARM_REAL | PARM_VECTOR | PARM_EXTRA, "Coefficients for the function"),
    Row::real("acreal", ISRC_AC_REAL, kAskReal | PARM_EXTRA, "AC real part", &IsrcInstance::acReal),
    Row::real("acimag", ISRC_AC_IMAG, kAskReal | PARM_EXTRA, "AC imaginary part", &IsrcInstance::acImag),
    Row::kind("ac", ISRC_AC, kSetVector, "AC magnitude, phase vector"),
    Row::kind("v", ISRC_VOLTS, kAskReal, "Voltage across the supply"),
    Row::kind("p", ISRC_POWER, kAskReal, "Power supplied by the source").acRefused(ERR_ASK_POWER),
    // A second name for the DC value.
    Row::sameId("c", ISRC_DC, PARM_IN | PARM_REAL, "Current through current source"),
    Row::real("current", ISRC_CURRENT, kAskReal, "Current in DC or Transient mode", &IsrcInstance::sourceCurrent),
    Row::kind("distof1", ISRC_D_F1, kSetVector, "f1 input for distortion"),
    Row::kind("distof2", ISRC_D_F2, kSetVector, "f2 input for distortion"),
};
static_assert(std::size(ISRCrows) == ISRC_PARAM_COUNT);
static_assert(DEVfirstBadId(ISRCrows) < 0 && DEVfirstRepeatedKeyword(ISRCrows) < 0);

} // namespace

constexpr DevParamTable<IsrcInstance> ISRCtable { ISRCrows, ISRC_PARAM_COUNT, "ISRCask", DEV_AC_ASK_TEXT_IN };
constexpr DevTableView ISRCview = DEVtableView<ISRCtable>();
constexpr std::array<ParamDescriptor, ISRC_PARAM_COUNT> ISRCparams = DEVdescriptors(ISRCrows);

ErrorCode ISRCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<IsrcInstance*>(instance);
    ErrorCode done = DEVsetParam(ISRCtable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case ISRC_AC_MAG: return SRCsetAcPart(here, &here->acMag, &here->acMagGiven, value);
    case ISRC_AC_PHASE: return SRCsetAcPart(here, &here->acPhase, &here->acPhaseGiven, value);
    case ISRC_AC: return SRCsetAcVector(here, value);
    case ISRC_PULSE: return SRCsetFunction(here, SRC_PULSE, value, "current");
    case ISRC_SINE: return SRCsetFunction(here, SRC_SINE, value, "current");
    case ISRC_EXP: return SRCsetFunction(here, SRC_EXP, value, "current");
    case ISRC_SFFM: return SRCsetFunction(here, SRC_SFFM, value, "current");
    case ISRC_AM: return SRCsetFunction(here, SRC_AM, value, "current");
    case ISRC_PWL: return SRCsetFunction(here, SRC_PWL, value, "current");
    case ISRC_TRNOISE: return SRCsetFunction(here, SRC_TRNOISE, value, "current");
    case ISRC_TRRANDOM: return SRCsetFunction(here, SRC_TRRANDOM, value, "current");
    case ISRC_D_F1: return SRCsetDistortion(here, value, &here->distoF1Mag, &here->distoF1Phase, &here->distoF1Given);
    case ISRC_D_F2: return SRCsetDistortion(here, value, &here->distoF2Mag, &here->distoF2Phase, &here->distoF2Given);
    default: return ERR_NO_PARAM;
    }
}
