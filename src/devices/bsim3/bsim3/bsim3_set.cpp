// Setting the BSIM3 parameters: the rows of its tables (bsim3_param.cpp),
// and here the sizes scaled by the variable "scale", the initial-condition
// vector, the doping units, tnom in kelvin and the channel type.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "circuit/util/memory.h"

#include "frontend/vars/variables.h"

namespace {

// The variable "scale", read at every call; 1 when it is not set.
double BSIM3scale()
{
    double scale = 1.0;
    if (!cp_getvar("scale", CP_DOUBLE, &scale))
        scale = 1.0;
    return scale;
}

// One to three values: vds, then vgs, then vbs.
ErrorCode BSIM3setInitialConditions(BSIM3instance* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 3)
        return ERR_NO_PARAM;
    const double* v = value->v.vec.rVec;
    double* fields[] = { &here->icVDS, &here->icVGS, &here->icVBS };
    const int bits[] = { BSIM3_INST_ICVDS_GIVEN, BSIM3_INST_ICVGS_GIVEN, BSIM3_INST_ICVBS_GIVEN };
    for (int k = 0; k < n; k++) {
        *fields[k] = v[k];
        DEVmarkGiven(here->given, bits[k]);
    }
    return ERR_OK;
}

// A doping above the limit was given per cubic metre: per cubic centimetre.
void BSIM3dopingUnit(double* doping, double limit)
{
    if (*doping > limit)
        *doping *= 1e-6;
}

// nch and its binned forms above 1e20, ngate and its forms above 1e23.
void BSIM3dopingUnits(BSIM3model* model, int id)
{
    double* coefficients[] = { model->lengthCoef, model->widthCoef, model->crossCoef };
    const int firstIds[] = { BSIM3_LENGTH_ID_FIRST, BSIM3_WIDTH_ID_FIRST, BSIM3_CROSS_ID_FIRST };
    if (id == BSIM3_MOD_NCH)
        BSIM3dopingUnit(&model->nch, 1e20);
    if (id == BSIM3_MOD_NGATE)
        BSIM3dopingUnit(&model->ngate, 1e23);
    for (int g = 0; g < 3; g++) {
        if (id == firstIds[g] + BSIM3_BIN_NCH)
            BSIM3dopingUnit(&coefficients[g][BSIM3_BIN_NCH], 1e20);
        if (id == firstIds[g] + BSIM3_BIN_NGATE)
            BSIM3dopingUnit(&coefficients[g][BSIM3_BIN_NGATE], 1e23);
    }
}

} // namespace

ErrorCode BSIM3setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<BSIM3instance*>(instance);
    ErrorCode done = DEVsetParam(BSIM3instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const double scale = BSIM3scale();
    switch (id) {
    case BSIM3_W: here->w = value->rValue * scale; DEVmarkGiven(here->given, BSIM3_INST_W_GIVEN); return ERR_OK;
    case BSIM3_L: here->l = value->rValue * scale; DEVmarkGiven(here->given, BSIM3_INST_L_GIVEN); return ERR_OK;
    case BSIM3_AS: here->as = value->rValue * scale * scale; DEVmarkGiven(here->given, BSIM3_INST_AS_GIVEN); return ERR_OK;
    case BSIM3_AD: here->ad = value->rValue * scale * scale; DEVmarkGiven(here->given, BSIM3_INST_AD_GIVEN); return ERR_OK;
    case BSIM3_PS: here->ps = value->rValue * scale; DEVmarkGiven(here->given, BSIM3_INST_PS_GIVEN); return ERR_OK;
    case BSIM3_PD: here->pd = value->rValue * scale; DEVmarkGiven(here->given, BSIM3_INST_PD_GIVEN); return ERR_OK;
    case BSIM3_IC: return BSIM3setInitialConditions(here, value);
    default: return ERR_NO_PARAM;
    }
}

ErrorCode BSIM3setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<BSIM3model*>(header);
    ErrorCode done = DEVsetParam(BSIM3modelTable, model, id, value);
    if (done == ERR_OK)
        BSIM3dopingUnits(model, id);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case BSIM3_MOD_TNOM:
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGiven(model->given, BSIM3_TNOM_GIVEN);
        return ERR_OK;
    case BSIM3_MOD_VERSION:
        // The text is the reader's until its next value: the model keeps a
        // copy.
        mem_release(model->versionText);
        model->versionText = value->sValue ? txt_clone(value->sValue) : nullptr;
        model->version = model->versionText;
        DEVmarkGiven(model->given, BSIM3_VERSION_GIVEN);
        return ERR_OK;
    case BSIM3_MOD_NMOS:
    case BSIM3_MOD_PMOS:
        model->type = id == BSIM3_MOD_NMOS ? 1 : -1;
        DEVmarkGiven(model->given, BSIM3_TYPE_GIVEN);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
