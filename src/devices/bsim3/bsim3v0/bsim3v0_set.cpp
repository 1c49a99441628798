// Setting the BSIM3v0 parameters: the rows of its tables (bsim3v0_param.cpp),
// and here the sizes scaled by the variable "scale", the initial-condition
// vector and its single components, the doping and mobility units, tnom in
// kelvin and the channel type. The instance setter serves BSIM3v1 too.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "frontend/vars/variables.h"

namespace {

// The variable "scale", read at every call; 1 when it is not set.
double BSIM3v0scale()
{
    double scale = 1.0;
    if (!cp_getvar("scale", CP_DOUBLE, &scale))
        scale = 1.0;
    return scale;
}

// One to three values: vds, then vgs, then vbs.
ErrorCode BSIM3v0setInitialConditions(BSIM3v0instance* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 3)
        return ERR_NO_PARAM;
    const double* v = value->v.vec.rVec;
    double* fields[] = { &here->icVDS, &here->icVGS, &here->icVBS };
    const int bits[] = { BSIM3V0_INST_ICVDS_GIVEN, BSIM3V0_INST_ICVGS_GIVEN, BSIM3V0_INST_ICVBS_GIVEN };
    for (int k = 0; k < n; k++) {
        *fields[k] = v[k];
        DEVmarkGiven(here->given, bits[k]);
    }
    return ERR_OK;
}

// A value above the limit was given in the larger unit: scaled to the kept one.
void BSIM3v0unit(double* value, double limit, double factor)
{
    if (*value > limit)
        *value *= factor;
}

// nch and ngate (and their binned forms) above 1e20 were given per cubic
// metre and are kept per cubic centimetre; u0 (and its forms) above 1 in
// cm^2/V s, kept in m^2/V s.
void BSIM3v0units(BSIM3v0model* model, int id)
{
    if (id == BSIM3V0_MOD_NCH)
        BSIM3v0unit(&model->nch, 1e20, 1e-6);
    if (id == BSIM3V0_MOD_NGATE)
        BSIM3v0unit(&model->ngate, 1e20, 1e-6);
    if (id == BSIM3V0_MOD_U0)
        BSIM3v0unit(&model->u0, 1.0, 1e-4);
    double* coefficients[] = { model->lengthCoef, model->widthCoef, model->crossCoef };
    const int firstIds[] = { BSIM3V0_LENGTH_ID_FIRST, BSIM3V0_WIDTH_ID_FIRST, BSIM3V0_CROSS_ID_FIRST };
    for (int g = 0; g < 3; g++) {
        if (id == firstIds[g] + BSIM3V0_BIN_NCH)
            BSIM3v0unit(&coefficients[g][BSIM3V0_BIN_NCH], 1e20, 1e-6);
        if (id == firstIds[g] + BSIM3V0_BIN_NGATE)
            BSIM3v0unit(&coefficients[g][BSIM3V0_BIN_NGATE], 1e20, 1e-6);
        if (id == firstIds[g] + BSIM3V0_BIN_U0)
            BSIM3v0unit(&coefficients[g][BSIM3V0_BIN_U0], 1.0, 1e-4);
    }
}

// The scaled sizes and the single initial voltages, which have no row.
ErrorCode BSIM3v0setKindRow(BSIM3v0instance* here, int id, const ParamValue* value)
{
    const double scale = BSIM3v0scale();
    struct Sized {
        int id;
        double BSIM3v0instance::*field;
        int given;
        int power; // of the scale
    };
    static constexpr Sized sized[] = {
        { BSIM3V0_W, &BSIM3v0instance::w, BSIM3V0_INST_W_GIVEN, 1 },
        { BSIM3V0_L, &BSIM3v0instance::l, BSIM3V0_INST_L_GIVEN, 1 },
        { BSIM3V0_AS, &BSIM3v0instance::as, BSIM3V0_INST_AS_GIVEN, 2 },
        { BSIM3V0_AD, &BSIM3v0instance::ad, BSIM3V0_INST_AD_GIVEN, 2 },
        { BSIM3V0_PS, &BSIM3v0instance::ps, BSIM3V0_INST_PS_GIVEN, 1 },
        { BSIM3V0_PD, &BSIM3v0instance::pd, BSIM3V0_INST_PD_GIVEN, 1 },
        { BSIM3V0_IC_VBS, &BSIM3v0instance::icVBS, BSIM3V0_INST_ICVBS_GIVEN, 0 },
        { BSIM3V0_IC_VDS, &BSIM3v0instance::icVDS, BSIM3V0_INST_ICVDS_GIVEN, 0 },
        { BSIM3V0_IC_VGS, &BSIM3v0instance::icVGS, BSIM3V0_INST_ICVGS_GIVEN, 0 },
    };
    if (id == BSIM3V0_IC)
        return BSIM3v0setInitialConditions(here, value);
    for (const Sized& row : sized) {
        if (row.id != id)
            continue;
        const double factor = row.power == 2 ? scale * scale : row.power == 1 ? scale : 1.0;
        here->*row.field = value->rValue * factor;
        DEVmarkGiven(here->given, row.given);
        return ERR_OK;
    }
    return ERR_NO_PARAM;
}

} // namespace

ErrorCode BSIM3v0setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<BSIM3v0instance*>(instance);
    // 10, 11 and 12 have no row: the kit knows nothing of them.
    if (id >= BSIM3V0_IC_VBS && id <= BSIM3V0_IC_VGS)
        return BSIM3v0setKindRow(here, id, value);
    ErrorCode done = DEVsetParam(BSIM3v0instanceTable, here, id, value);
    return done == DEV_KIND_ROW ? BSIM3v0setKindRow(here, id, value) : done;
}

ErrorCode BSIM3v0setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<BSIM3v0model*>(header);
    ErrorCode done = DEVsetParam(BSIM3v0modelTable, model, id, value);
    if (done == ERR_OK)
        BSIM3v0units(model, id);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case BSIM3V0_MOD_TNOM:
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGiven(model->given, BSIM3V0_TNOM_GIVEN);
        return ERR_OK;
    case BSIM3V0_MOD_NMOS:
    case BSIM3V0_MOD_PMOS:
        // A flag set to 0 leaves the type as it was.
        if (value->iValue == 0)
            return ERR_OK;
        model->type = id == BSIM3V0_MOD_NMOS ? 1 : -1;
        DEVmarkGiven(model->given, BSIM3V0_TYPE_GIVEN);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
