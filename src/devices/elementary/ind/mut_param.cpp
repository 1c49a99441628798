// The mutual inductance's parameter table.
#include "devices/elementary/ind/ind_defs.h"

namespace {

constexpr int RW = PARM_INOUT | PARM_REAL;
constexpr int RO = PARM_OUT | PARM_REAL;

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor MUTinstanceParams[] = {
    { "k", MUT_COEFF, RW | PARM_PRINCIPAL, "Mutual inductance" },
    { "coefficient", MUT_COEFF, RW | PARM_ALIAS, nullptr },
    { "inductor1", MUT_IND1, PARM_INOUT | PARM_INSTANCE, "First coupled inductor" },
    { "inductor2", MUT_IND2, PARM_INOUT | PARM_INSTANCE, "Second coupled inductor" },
    { "sens_coeff", MUT_COEFF_SENS, PARM_IN | PARM_FLAG, "flag to request sensitivity WRT coupling factor" },
    { "sens_dc", MUT_QUEST_SENS_DC, RO | PARM_EXTRA, "dc sensitivity " },
    { "sens_real", MUT_QUEST_SENS_REAL, RO | PARM_EXTRA, "real part of ac sensitivity" },
    { "sens_imag", MUT_QUEST_SENS_IMAG, RO | PARM_EXTRA, "dc sensitivity and imag part of ac sensitivty" },
    { "sens_mag", MUT_QUEST_SENS_MAG, RO | PARM_EXTRA, "sensitivity of AC magnitude" },
    { "sens_ph", MUT_QUEST_SENS_PH, RO | PARM_EXTRA, "sensitivity of AC phase" },
    { "sens_cplx", MUT_QUEST_SENS_CPLX, PARM_OUT | PARM_COMPLEX | PARM_EXTRA, "ac sensitivity" },
};
const int MUTinstanceParamCount = sizeof(MUTinstanceParams) / sizeof(MUTinstanceParams[0]);
static_assert(sizeof(MUTinstanceParams) / sizeof(MUTinstanceParams[0]) == 11);
