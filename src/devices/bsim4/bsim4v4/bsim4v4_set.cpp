// Setting the BSIM4v4 parameters: the rows of its tables (bsim4v4_param.cpp),
// and here the sizes and layout distances scaled by the variable "scale",
// the initial voltages, the doping units, tnom in kelvin, the model's copy
// of the version text and the channel type.
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

#include "frontend/vars/variables.h"
#include "circuit/util/constants.h"
#include "circuit/util/memory.h"

namespace {

// The variable "scale", read at every call; 1 when it is not set.
double BSIM4v4scale()
{
    double scale = 1.0;
    if (!cp_getvar("scale", CP_DOUBLE, &scale))
        scale = 1.0;
    return scale;
}

void BSIM4v4store(BSIM4v4instance* here, double* field, double value, int bit)
{
    *field = value;
    DEVmarkGiven(here->given, bit);
}

// One to three values: vds, then vgs, then vbs.
ErrorCode BSIM4v4setInitialConditions(BSIM4v4instance* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 3)
        return ERR_NO_PARAM;
    const double* v = value->v.vec.rVec;
    double* fields[] = { &here->icVDS, &here->icVGS, &here->icVBS };
    const int bits[] = { BSIM4v4_INST_ICVDS_GIVEN, BSIM4v4_INST_ICVGS_GIVEN, BSIM4v4_INST_ICVBS_GIVEN };
    for (int k = 0; k < n; k++)
        BSIM4v4store(here, fields[k], v[k], bits[k]);
    return ERR_OK;
}

// A doping above the limit was given per cubic metre: per cubic centimetre.
void BSIM4v4dopingUnit(double* doping, double limit)
{
    if (*doping > limit)
        *doping *= 1e-6;
}

// ndep and its binned forms above 1e20; nsd, ngate and theirs above 1e23.
void BSIM4v4dopingUnits(BSIM4v4model* model, int id)
{
    if (id == BSIM4v4_MOD_NDEP)
        BSIM4v4dopingUnit(&model->ndep, 1e20);
    if (id == BSIM4v4_MOD_NSD)
        BSIM4v4dopingUnit(&model->nsd, 1e23);
    if (id == BSIM4v4_MOD_NGATE)
        BSIM4v4dopingUnit(&model->ngate, 1e23);
    double* coefficients[] = { model->lengthCoef, model->widthCoef, model->crossCoef };
    const int firstIds[] = { BSIM4v4_LENGTH_ID_FIRST, BSIM4v4_WIDTH_ID_FIRST, BSIM4v4_CROSS_ID_FIRST };
    // The id offsets of the three values in each group: their places in the
    // reference list (bsim4v4_param.cpp).
    struct Doping {
        int offset, index;
        double limit;
    };
    constexpr Doping dopings[] = {
        { 14, BSIM4v4_BIN_NDEP, 1e20 },
        { 115, BSIM4v4_BIN_NSD, 1e23 },
        { 16, BSIM4v4_BIN_NGATE, 1e23 },
    };
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        for (const Doping& d : dopings) {
            if (id == firstIds[g] + d.offset)
                BSIM4v4dopingUnit(&coefficients[g][d.index], d.limit);
        }
    }
}

} // namespace

ErrorCode BSIM4v4setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<BSIM4v4instance*>(instance);
    const double scale = BSIM4v4scale();
    ErrorCode done = DEVsetParam(BSIM4v4instanceTable, here, id, value);
    if (done != DEV_KIND_ROW && done != ERR_NO_PARAM)
        return done;
    const double v = value->rValue;
    switch (id) {
    case BSIM4v4_W: BSIM4v4store(here, &here->w, v * scale, BSIM4v4_INST_W_GIVEN); return ERR_OK;
    case BSIM4v4_L: BSIM4v4store(here, &here->l, v * scale, BSIM4v4_INST_L_GIVEN); return ERR_OK;
    case BSIM4v4_AS: BSIM4v4store(here, &here->as, v * scale * scale, BSIM4v4_INST_AS_GIVEN); return ERR_OK;
    case BSIM4v4_AD: BSIM4v4store(here, &here->ad, v * scale * scale, BSIM4v4_INST_AD_GIVEN); return ERR_OK;
    case BSIM4v4_PS: BSIM4v4store(here, &here->ps, v * scale, BSIM4v4_INST_PS_GIVEN); return ERR_OK;
    case BSIM4v4_PD: BSIM4v4store(here, &here->pd, v * scale, BSIM4v4_INST_PD_GIVEN); return ERR_OK;
    // The stress distances are lengths: scaled.
    case BSIM4v4_SA: BSIM4v4store(here, &here->sa, v * scale, BSIM4v4_INST_SA_GIVEN); return ERR_OK;
    case BSIM4v4_SB: BSIM4v4store(here, &here->sb, v * scale, BSIM4v4_INST_SB_GIVEN); return ERR_OK;
    case BSIM4v4_SD: BSIM4v4store(here, &here->sd, v * scale, BSIM4v4_INST_SD_GIVEN); return ERR_OK;
    case BSIM4v4_IC: return BSIM4v4setInitialConditions(here, value);
    // The initial voltages one by one: ids without a row.
    case BSIM4v4_IC_VDS: BSIM4v4store(here, &here->icVDS, v, BSIM4v4_INST_ICVDS_GIVEN); return ERR_OK;
    case BSIM4v4_IC_VGS: BSIM4v4store(here, &here->icVGS, v, BSIM4v4_INST_ICVGS_GIVEN); return ERR_OK;
    case BSIM4v4_IC_VBS: BSIM4v4store(here, &here->icVBS, v, BSIM4v4_INST_ICVBS_GIVEN); return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode BSIM4v4setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<BSIM4v4model*>(header);
    ErrorCode done = DEVsetParam(BSIM4v4modelTable, model, id, value);
    if (done == ERR_OK)
        BSIM4v4dopingUnits(model, id);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case BSIM4v4_MOD_TNOM:
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGiven(model->given, BSIM4v4_TNOM_GIVEN);
        return ERR_OK;
    case BSIM4v4_MOD_VERSION:
        // The text is the reader's until its next value: the model keeps a
        // copy.
        mem_release(model->versionText);
        model->versionText = value->sValue ? txt_clone(value->sValue) : nullptr;
        model->version = model->versionText;
        DEVmarkGiven(model->given, BSIM4v4_VERSION_GIVEN);
        return ERR_OK;
    case BSIM4v4_MOD_NMOS:
    case BSIM4v4_MOD_PMOS:
        if (value->iValue) {
            model->polarity = id == BSIM4v4_MOD_NMOS ? 1 : -1;
            DEVmarkGiven(model->given, BSIM4v4_POLARITY_GIVEN);
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
