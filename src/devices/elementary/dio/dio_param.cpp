// The diode's parameter tables.
#include "devices/elementary/dio/dio_defs.h"

namespace {

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;
constexpr int ALIAS = RW | PARM_ALIAS;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor DIOinstanceParams[] = {
    { "off", DIO_OFF_PARAM, PARM_INOUT | PARM_FLAG | PARM_EXTRA, "Initially off" },
    { "temp", DIO_TEMP, RW | PARM_EXTRA, "Instance temperature" },
    { "dtemp", DIO_DTEMP, RW | PARM_EXTRA, "Instance delta temperature" },
    { "ic", DIO_IC, RW | PARM_EXTRA, "Initial device voltage" },
    { "area", DIO_AREA, RW | PARM_EXTRA, "Area factor" },
    { "pj", DIO_PJ, RW | PARM_EXTRA, "Perimeter factor" },
    { "m", DIO_M, RW | PARM_EXTRA, "Multiplier" },
    { "sens_area", DIO_AREA_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT area" },
    { "vd", DIO_VOLTAGE, RO, "Diode voltage" },
    { "id", DIO_CURRENT, RO, "Diode current" },
    { "c", DIO_CURRENT, RO | PARM_ALIAS, "Diode current" },
    { "gd", DIO_CONDUCT, RO, "Diode conductance" },
    { "cd", DIO_CAP, RO, "Diode capacitance" },
    { "charge", DIO_CHARGE, RO | PARM_EXTRA, "Diode capacitor charge" },
    { "capcur", DIO_CAPCUR, RO | PARM_EXTRA, "Diode capacitor current" },
    { "p", DIO_POWER, RO | PARM_EXTRA, "Diode power" },
    { "sens_dc", DIO_QUEST_SENS_DC, RO | PARM_EXTRA, "dc sensitivity " },
    { "sens_real", DIO_QUEST_SENS_REAL, RO | PARM_EXTRA, "dc sens. and real part of ac sensitivity" },
    { "sens_imag", DIO_QUEST_SENS_IMAG, RO | PARM_EXTRA, "imag part of ac sensitivity " },
    { "sens_mag", DIO_QUEST_SENS_MAG, RO | PARM_EXTRA, "sensitivity of ac magnitude" },
    { "sens_ph", DIO_QUEST_SENS_PH, RO | PARM_EXTRA, "sensitivity of ac phase" },
    { "sens_cplx", DIO_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | PARM_EXTRA, "ac sensitivity" },
};
const int DIOinstanceParamCount = sizeof(DIOinstanceParams) / sizeof(DIOinstanceParams[0]);
static_assert(sizeof(DIOinstanceParams) / sizeof(DIOinstanceParams[0]) == 22);

// Columns: keyword, id, type word, description. An alias row follows the
// keyword it repeats and has no description.
const ParamDescriptor DIOmodelParams[] = {
    { "is", DIO_MOD_IS, RW, "Saturation current" },
    { "js", DIO_MOD_IS, ALIAS, nullptr },
    { "jsw", DIO_MOD_JSW, RW, "Sidewall Saturation current" },
    { "tnom", DIO_MOD_TNOM, RW | PARM_EXTRA, "Parameter measurement temperature" },
    { "tref", DIO_MOD_TNOM, ALIAS | PARM_EXTRA, nullptr },
    { "rs", DIO_MOD_RS, RW, "Ohmic resistance" },
    { "trs", DIO_MOD_TRS, RW, "Ohmic resistance 1st order temp. coeff." },
    { "trs1", DIO_MOD_TRS, ALIAS, nullptr },
    { "trs2", DIO_MOD_TRS2, RW, "Ohmic resistance 2nd order temp. coeff." },
    { "n", DIO_MOD_N, RW, "Emission Coefficient" },
    { "tt", DIO_MOD_TT, RW, "Transit Time" },
    { "ttt1", DIO_MOD_TTT1, RW, "Transit Time 1st order temp. coeff." },
    { "ttt2", DIO_MOD_TTT2, RW, "Transit Time 2nd order temp. coeff." },
    { "cjo", DIO_MOD_CJO, RW, "Junction capacitance" },
    { "cj0", DIO_MOD_CJO, ALIAS, nullptr },
    { "cj", DIO_MOD_CJO, ALIAS, nullptr },
    { "vj", DIO_MOD_VJ, RW, "Junction potential" },
    { "pb", DIO_MOD_VJ, ALIAS, nullptr },
    { "m", DIO_MOD_M, RW, "Grading coefficient" },
    { "mj", DIO_MOD_M, ALIAS, nullptr },
    { "tm1", DIO_MOD_TM1, RW, "Grading coefficient 1st temp. coeff." },
    { "tm2", DIO_MOD_TM2, RW, "Grading coefficient 2nd temp. coeff." },
    { "cjp", DIO_MOD_CJSW, RW, "Sidewall junction capacitance" },
    { "cjsw", DIO_MOD_CJSW, ALIAS, nullptr },
    { "php", DIO_MOD_PHP, RW, "Sidewall junction potential" },
    { "mjsw", DIO_MOD_MJSW, RW, "Sidewall Grading coefficient" },
    { "ikf", DIO_MOD_IKF, RW, "Forward Knee current" },
    { "ik", DIO_MOD_IKF, ALIAS, nullptr },
    { "ikr", DIO_MOD_IKR, RW, "Reverse Knee current" },
    { "tlev", DIO_MOD_TLEV, PARM_INOUT | PARM_INT, "Diode temperature equation selector" },
    { "tlevc", DIO_MOD_TLEVC, PARM_INOUT | PARM_INT, "Diode temperature equation selector" },
    { "eg", DIO_MOD_EG, RW, "Activation energy" },
    { "xti", DIO_MOD_XTI, RW, "Saturation current temperature exp." },
    { "cta", DIO_MOD_CTA, RW, "Area junction temperature coefficient" },
    { "ctc", DIO_MOD_CTA, ALIAS, nullptr },
    { "ctp", DIO_MOD_CTP, RW, "Perimeter junction capacitance temperature coefficient" },
    { "kf", DIO_MOD_KF, RW, "flicker noise coefficient" },
    { "af", DIO_MOD_AF, RW, "flicker noise exponent" },
    { "fc", DIO_MOD_FC, RW, "Forward bias junction fit parameter" },
    { "fcs", DIO_MOD_FCS, RW, "Forward bias sidewall junction fit parameter" },
    { "bv", DIO_MOD_BV, RW, "Reverse breakdown voltage" },
    { "ibv", DIO_MOD_IBV, RW, "Current at reverse breakdown voltage" },
    { "tcv", DIO_MOD_TCV, RW, "Reverse breakdown voltage temperature coefficient" },
    { "cond", DIO_MOD_COND, RO | PARM_EXTRA, "Ohmic conductance" },
    { "d", DIO_MOD_D, PARM_IN | PARM_FLAG, "Diode model" },
};
const int DIOmodelParamCount = sizeof(DIOmodelParams) / sizeof(DIOmodelParams[0]);
static_assert(sizeof(DIOmodelParams) / sizeof(DIOmodelParams[0]) == 45);
