// The resistor's parameter tables.
#include "devices/elementary/res/res_defs.h"

namespace {

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor RESinstanceParams[] = {
    { "resistance", RES_RESIST, RW | PARM_PRINCIPAL, "Resistance" },
    { "ac", RES_ACRESIST, RW | PARM_AC_ONLY, "AC resistance value" },
    { "temp", RES_TEMP, RW | PARM_EXTRA | PARM_SENS_GATED, "Instance operating temperature" },
    { "dtemp", RES_DTEMP, RW | PARM_SENS_GATED, "Instance temperature difference with the rest of the circuit" },
    { "l", RES_LENGTH, RW | PARM_EXTRA | PARM_SENS_GATE, "Length" },
    { "w", RES_WIDTH, RW | PARM_EXTRA | PARM_SENS_GATED, "Width" },
    { "m", RES_M, RW | PARM_EXTRA, "Multiplication factor" },
    { "tc", RES_TC1, RW | PARM_EXTRA, "First order temp. coefficient" },
    { "tc1", RES_TC1, RW | PARM_EXTRA, "First order temp. coefficient" },
    { "tc2", RES_TC2, RW | PARM_EXTRA, "Second order temp. coefficient" },
    { "scale", RES_SCALE, RW | PARM_EXTRA, "Scale factor" },
    { "noisy", RES_NOISY, PARM_INOUT | PARM_INT, "Resistor generate noise" },
    { "sens_resist", RES_RESIST_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT resistance" },
    { "i", RES_CURRENT, RO, "Current" },
    { "p", RES_POWER, RO, "Power" },
    { "sens_dc", RES_QUEST_SENS_DC, RO | PARM_EXTRA, "dc sensitivity " },
    { "sens_real", RES_QUEST_SENS_REAL, RO | PARM_EXTRA, "dc sensitivity and real part of ac sensitivity" },
    { "sens_imag", RES_QUEST_SENS_IMAG, RO | PARM_EXTRA, "dc sensitivity and imag part of ac sensitivity" },
    { "sens_mag", RES_QUEST_SENS_MAG, RO | PARM_EXTRA, "ac sensitivity of magnitude" },
    { "sens_ph", RES_QUEST_SENS_PH, RO | PARM_EXTRA, "ac sensitivity of phase" },
    { "sens_cplx", RES_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | PARM_EXTRA, "ac sensitivity" },
};
const int RESinstanceParamCount = sizeof(RESinstanceParams) / sizeof(RESinstanceParams[0]);
static_assert(sizeof(RESinstanceParams) / sizeof(RESinstanceParams[0]) == 21);

// Columns: keyword, id, type word, description.
const ParamDescriptor RESmodelParams[] = {
    { "rsh", RES_MOD_RSH, RW | PARM_SENS_GATE, "Sheet resistance" },
    { "narrow", RES_MOD_NARROW, RW | PARM_SENS_GATED, "Narrowing of resistor" },
    { "dw", RES_MOD_NARROW, RW | PARM_ALIAS, nullptr },
    { "short", RES_MOD_SHORT, RW | PARM_SENS_GATED, "Shortening of resistor" },
    { "dlr", RES_MOD_SHORT, RW | PARM_ALIAS, nullptr },
    { "tc1", RES_MOD_TC1, RW | PARM_SENS_GATE, "First order temp. coefficient" },
    { "tc2", RES_MOD_TC2, RW | PARM_SENS_GATE_SET, "Second order temp. coefficient" },
    { "defw", RES_MOD_DEFWIDTH, RW | PARM_NO_SENS, "Default device width" },
    { "w", RES_MOD_DEFWIDTH, RW | PARM_ALIAS, nullptr },
    { "kf", RES_MOD_KF, RW | PARM_SENS_GATE, "Flicker noise coefficient" },
    { "af", RES_MOD_AF, RW | PARM_SENS_GATE, "Flicker noise exponent" },
    { "tnom", RES_MOD_TNOM, RW | PARM_EXTRA | PARM_NO_SENS, "Parameter measurement temperature" },
    { "r", RES_MOD_R, PARM_IN | PARM_FLAG, "Device is a resistor model" },
};
const int RESmodelParamCount = sizeof(RESmodelParams) / sizeof(RESmodelParams[0]);
static_assert(sizeof(RESmodelParams) / sizeof(RESmodelParams[0]) == 13);
