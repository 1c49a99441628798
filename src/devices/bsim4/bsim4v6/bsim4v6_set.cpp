// Setting the BSIM4v6 parameters: the rows of its tables (bsim4v6_param.cpp),
// and here the sizes scaled by the variable "scale", the initial voltages,
// the doping units, tnom in kelvin, the channel type and the version text.
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"

#include "circuit/util/constants.h"
#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

namespace {

// The variable "scale", read at every call; 1 when it is not set.
double BSIM4v6scale()
{
    double scale = 1.0;
    if (!cp_getvar("scale", CP_DOUBLE, &scale))
        scale = 1.0;
    return scale;
}

void BSIM4v6store(BSIM4v6instance* here, double* field, double value, int bit)
{
    *field = value;
    DEVmarkGiven(here->given, bit);
}

// One to three values: vds, then vgs, then vbs.
ErrorCode BSIM4v6setInitialConditions(BSIM4v6instance* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 3)
        return ERR_NO_PARAM;
    const double* v = value->v.vec.rVec;
    double* fields[] = { &here->icVDS, &here->icVGS, &here->icVBS };
    const int bits[] = { BSIM4v6_INST_ICVDS_GIVEN, BSIM4v6_INST_ICVGS_GIVEN, BSIM4v6_INST_ICVBS_GIVEN };
    for (int k = 0; k < n; k++)
        BSIM4v6store(here, fields[k], v[k], bits[k]);
    return ERR_OK;
}

// A doping above the limit was given per cubic metre: per cubic centimetre.
void BSIM4v6dopingUnit(double* doping, double limit)
{
    if (*doping > limit)
        *doping *= 1e-6;
}

// ndep and its binned forms above 1e20; nsd, ngate and theirs above 1e23.
void BSIM4v6dopingUnits(BSIM4v6model* model, int id)
{
    if (id == BSIM4v6_MOD_NDEP)
        BSIM4v6dopingUnit(&model->ndep, 1e20);
    if (id == BSIM4v6_MOD_NSD)
        BSIM4v6dopingUnit(&model->nsd, 1e23);
    if (id == BSIM4v6_MOD_NGATE)
        BSIM4v6dopingUnit(&model->ngate, 1e23);
    double* coefficients[] = { model->lengthCoef, model->widthCoef, model->crossCoef };
    const int firstIds[] = { BSIM4v6_LENGTH_ID_FIRST, BSIM4v6_WIDTH_ID_FIRST, BSIM4v6_CROSS_ID_FIRST };
    // The id offsets of the three values in each group (bsim4v6_param.cpp).
    struct Doping {
        int offset, index;
        double limit;
    };
    constexpr Doping dopings[] = {
        { 14, BSIM4v6_BIN_NDEP, 1e20 },
        { 115, BSIM4v6_BIN_NSD, 1e23 },
        { 16, BSIM4v6_BIN_NGATE, 1e23 },
    };
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        for (const Doping& d : dopings) {
            if (id == firstIds[g] + d.offset)
                BSIM4v6dopingUnit(&coefficients[g][d.index], d.limit);
        }
    }
}

} // namespace

ErrorCode BSIM4v6setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<BSIM4v6instance*>(instance);
    const double scale = BSIM4v6scale();
    ErrorCode done = DEVsetParam(BSIM4v6instanceTable, here, id, value);
    if (done != DEV_KIND_ROW && done != ERR_NO_PARAM)
        return done;
    const double v = value->rValue;
    switch (id) {
    case BSIM4v6_W: BSIM4v6store(here, &here->w, v * scale, BSIM4v6_INST_W_GIVEN); return ERR_OK;
    case BSIM4v6_L: BSIM4v6store(here, &here->l, v * scale, BSIM4v6_INST_L_GIVEN); return ERR_OK;
    case BSIM4v6_AS: BSIM4v6store(here, &here->as, v * scale * scale, BSIM4v6_INST_AS_GIVEN); return ERR_OK;
    case BSIM4v6_AD: BSIM4v6store(here, &here->ad, v * scale * scale, BSIM4v6_INST_AD_GIVEN); return ERR_OK;
    case BSIM4v6_PS: BSIM4v6store(here, &here->ps, v * scale, BSIM4v6_INST_PS_GIVEN); return ERR_OK;
    case BSIM4v6_PD: BSIM4v6store(here, &here->pd, v * scale, BSIM4v6_INST_PD_GIVEN); return ERR_OK;
    case BSIM4v6_IC: return BSIM4v6setInitialConditions(here, value);
    // The initial voltages one by one: ids without a row.
    case BSIM4v6_IC_VDS: BSIM4v6store(here, &here->icVDS, v, BSIM4v6_INST_ICVDS_GIVEN); return ERR_OK;
    case BSIM4v6_IC_VGS: BSIM4v6store(here, &here->icVGS, v, BSIM4v6_INST_ICVGS_GIVEN); return ERR_OK;
    case BSIM4v6_IC_VBS: BSIM4v6store(here, &here->icVBS, v, BSIM4v6_INST_ICVBS_GIVEN); return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode BSIM4v6setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<BSIM4v6model*>(header);
    ErrorCode done = DEVsetParam(BSIM4v6modelTable, model, id, value);
    if (done == ERR_OK)
        BSIM4v6dopingUnits(model, id);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case BSIM4v6_MOD_TNOM:
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGiven(model->given, BSIM4v6_TNOM_GIVEN);
        return ERR_OK;
    case BSIM4v6_MOD_VERSION:
        // The model keeps its own copy: the reader's text goes with its
        // next value.
        mem_release(model->versionText);
        model->versionText = value->sValue ? txt_clone(value->sValue) : nullptr;
        model->version = model->versionText;
        DEVmarkGiven(model->given, BSIM4v6_VERSION_GIVEN);
        return ERR_OK;
    case BSIM4v6_MOD_NMOS:
    case BSIM4v6_MOD_PMOS:
        if (value->iValue) {
            model->polarity = id == BSIM4v6_MOD_NMOS ? 1 : -1;
            DEVmarkGiven(model->given, BSIM4v6_POLARITY_GIVEN);
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
