// The capacitor's parameter tables.
#include "devices/elementary/cap/cap_defs.h"

namespace {

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor CAPinstanceParams[] = {
    { "capacitance", CAP_CAP, RW | PARM_PRINCIPAL, "Device capacitance" },
    { "cap", CAP_CAP, RW, "Device capacitance" },
    { "c", CAP_CAP, RW, "Device capacitance" },
    { "ic", CAP_IC, RW | PARM_EXTRA | PARM_NOT_DC, "Initial capacitor voltage" },
    { "temp", CAP_TEMP, RW | PARM_EXTRA | PARM_SENS_GATED, "Instance operating temperature" },
    { "dtemp", CAP_DTEMP, RW | PARM_SENS_GATED, "Instance temperature difference from the rest of the circuit" },
    { "w", CAP_WIDTH, RW | PARM_EXTRA, "Device width" },
    { "l", CAP_LENGTH, RW | PARM_EXTRA, "Device length" },
    { "m", CAP_M, RW | PARM_EXTRA, "Parallel multiplier" },
    { "scale", CAP_SCALE, RW | PARM_EXTRA, "Scale factor" },
    { "sens_cap", CAP_CAP_SENS, PARM_IN | PARM_FLAG, "flag to request sens. WRT cap." },
    { "i", CAP_CURRENT, RO, "Device current" },
    { "p", CAP_POWER, RO, "Instantaneous device power" },
    { "sens_dc", CAP_QUEST_SENS_DC, RO | PARM_EXTRA, "dc sensitivity " },
    { "sens_real", CAP_QUEST_SENS_REAL, RO | PARM_EXTRA, "real part of ac sensitivity" },
    { "sens_imag", CAP_QUEST_SENS_IMAG, RO | PARM_EXTRA, "dc sens. & imag part of ac sens." },
    { "sens_mag", CAP_QUEST_SENS_MAG, RO | PARM_EXTRA, "sensitivity of ac magnitude" },
    { "sens_ph", CAP_QUEST_SENS_PH, RO | PARM_EXTRA, "sensitivity of ac phase" },
    { "sens_cplx", CAP_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | PARM_EXTRA, "ac sensitivity" },
};
const int CAPinstanceParamCount = sizeof(CAPinstanceParams) / sizeof(CAPinstanceParams[0]);
static_assert(sizeof(CAPinstanceParams) / sizeof(CAPinstanceParams[0]) == 19);

// Columns: keyword, id, type word, description.
const ParamDescriptor CAPmodelParams[] = {
    { "cap", CAP_MOD_CAP, RW, "Model capacitance" },
    { "cj", CAP_MOD_CJ, RW, "Bottom Capacitance per area" },
    { "cjsw", CAP_MOD_CJSW, RW, "Sidewall capacitance per meter" },
    { "defw", CAP_MOD_DEFWIDTH, RW | PARM_NO_SENS, "Default width" },
    { "defl", CAP_MOD_DEFLENGTH, RW | PARM_NO_SENS, "Default length" },
    { "narrow", CAP_MOD_NARROW, RW, "width correction factor" },
    { "short", CAP_MOD_SHORT, RW, "length correction factor" },
    { "tc1", CAP_MOD_TC1, RW, "First order temp. coefficient" },
    { "tc2", CAP_MOD_TC2, RW, "Second order temp. coefficient" },
    { "tnom", CAP_MOD_TNOM, RW | PARM_EXTRA | PARM_NO_SENS, "Parameter measurement temperature" },
    { "di", CAP_MOD_DI, RW, "Relative dielectric constant" },
    { "thick", CAP_MOD_THICK, RW, "Insulator thickness" },
    { "c", CAP_MOD_C, PARM_IN | PARM_FLAG, "Capacitor model" },
};
const int CAPmodelParamCount = sizeof(CAPmodelParams) / sizeof(CAPmodelParams[0]);
static_assert(sizeof(CAPmodelParams) / sizeof(CAPmodelParams[0]) == 13);
