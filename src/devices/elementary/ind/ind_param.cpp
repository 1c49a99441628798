// The inductor's parameter tables.
#include "devices/elementary/ind/ind_defs.h"

namespace {

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor INDinstanceParams[] = {
    { "inductance", IND_IND, RW | PARM_PRINCIPAL, "Inductance of inductor" },
    { "ic", IND_IC, RW | PARM_EXTRA | PARM_NOT_DC, "Initial current through inductor" },
    { "sens_ind", IND_IND_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT inductance" },
    { "temp", IND_TEMP, RW | PARM_EXTRA | PARM_SENS_GATED, "Instance operating temperature" },
    { "dtemp", IND_DTEMP, RW | PARM_SENS_GATED, "Instance temperature difference with the rest of the circuit" },
    { "m", IND_M, RW | PARM_EXTRA, "Multiplication Factor" },
    { "scale", IND_SCALE, RW | PARM_EXTRA, "Scale factor" },
    { "nt", IND_NT, RW, "Number of turns" },
    { "flux", IND_FLUX, RO, "Flux through inductor" },
    { "v", IND_VOLT, RO, "Terminal voltage of inductor" },
    { "volt", IND_VOLT, RO | PARM_ALIAS, "" },
    { "i", IND_CURRENT, RO, "Current through the inductor" },
    { "current", IND_CURRENT, RO | PARM_ALIAS, "" },
    { "p", IND_POWER, RO, "instantaneous power dissipated by the inductor" },
    { "sens_dc", IND_QUEST_SENS_DC, RO | PARM_EXTRA, "dc sensitivity sensitivity" },
    { "sens_real", IND_QUEST_SENS_REAL, RO | PARM_EXTRA, "real part of ac sensitivity" },
    { "sens_imag", IND_QUEST_SENS_IMAG, RO | PARM_EXTRA, "dc sensitivity and imag part of ac sensitivty" },
    { "sens_mag", IND_QUEST_SENS_MAG, RO | PARM_EXTRA, "sensitivity of AC magnitude" },
    { "sens_ph", IND_QUEST_SENS_PH, RO | PARM_EXTRA, "sensitivity of AC phase" },
    { "sens_cplx", IND_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | PARM_EXTRA, "ac sensitivity" },
};
const int INDinstanceParamCount = sizeof(INDinstanceParams) / sizeof(INDinstanceParams[0]);
static_assert(sizeof(INDinstanceParams) / sizeof(INDinstanceParams[0]) == 20);

// Columns: keyword, id, type word, description.
const ParamDescriptor INDmodelParams[] = {
    { "ind", IND_MOD_IND, RW, "Model inductance" },
    { "tc1", IND_MOD_TC1, RW, "First order temp. coefficient" },
    { "tc2", IND_MOD_TC2, RW, "Second order temp. coefficient" },
    { "tnom", IND_MOD_TNOM, RW | PARM_EXTRA | PARM_NO_SENS, "Parameter measurement temperature" },
    { "csect", IND_MOD_CSECT, RW, "Inductor cross section" },
    { "length", IND_MOD_LENGTH, RW, "Inductor length" },
    { "nt", IND_MOD_NT, RW, "Model number of turns" },
    { "mu", IND_MOD_MU, RW, "Relative magnetic permeability" },
    { "l", IND_MOD_L, PARM_IN | PARM_FLAG, "Inductor model" },
};
const int INDmodelParamCount = sizeof(INDmodelParams) / sizeof(INDmodelParams[0]);
static_assert(sizeof(INDmodelParams) / sizeof(INDmodelParams[0]) == 9);
