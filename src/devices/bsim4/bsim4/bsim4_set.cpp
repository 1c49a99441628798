// Setting the BSIM4 parameters: the rows of its tables (bsim4_param.cpp),
// and here the initial voltages, the doping units, tnom in kelvin, the
// channel type and the version text. The sizes are stored as given (this
// kind applies no "scale").
#include "devices/bsim4/bsim4/bsim4_defs.h"

#include "circuit/util/constants.h"
#include "circuit/util/memory.h"

namespace {

void BSIM4store(BSIM4instance* here, double* field, double value, int bit)
{
    *field = value;
    DEVmarkGiven(here->given, bit);
}

// One to three values: vds, then vgs, then vbs.
ErrorCode BSIM4setInitialConditions(BSIM4instance* here, const ParamValue* value)
{
    const int n = value->v.numValue;
    if (n < 1 || n > 3)
        return ERR_NO_PARAM;
    const double* v = value->v.vec.rVec;
    double* fields[] = { &here->icVDS, &here->icVGS, &here->icVBS };
    const int bits[] = { BSIM4_INST_ICVDS_GIVEN, BSIM4_INST_ICVGS_GIVEN, BSIM4_INST_ICVBS_GIVEN };
    for (int k = 0; k < n; k++)
        BSIM4store(here, fields[k], v[k], bits[k]);
    return ERR_OK;
}

// A doping above the limit was given per cubic metre: per cubic centimetre.
void BSIM4dopingUnit(double* doping, double limit)
{
    if (*doping > limit)
        *doping *= 1e-6;
}

// ndep and its binned forms above 1e20; nsd, ngate and theirs above 1e23.
void BSIM4dopingUnits(BSIM4model* model, int id)
{
    if (id == BSIM4_MOD_NDEP)
        BSIM4dopingUnit(&model->ndep, 1e20);
    if (id == BSIM4_MOD_NSD)
        BSIM4dopingUnit(&model->nsd, 1e23);
    if (id == BSIM4_MOD_NGATE)
        BSIM4dopingUnit(&model->ngate, 1e23);
    double* coefficients[] = { model->lengthCoef, model->widthCoef, model->crossCoef };
    const int firstIds[] = { BSIM4_LENGTH_ID_FIRST, BSIM4_WIDTH_ID_FIRST, BSIM4_CROSS_ID_FIRST };
    // A binned value's id is its group's first id plus its index.
    struct Doping {
        int index;
        double limit;
    };
    constexpr Doping dopings[] = {
        { BSIM4_BIN_NDEP, 1e20 },
        { BSIM4_BIN_NSD, 1e23 },
        { BSIM4_BIN_NGATE, 1e23 },
    };
    for (int g = 0; g < DEV_BIN_GROUPS; g++) {
        for (const Doping& d : dopings) {
            if (id == firstIds[g] + d.index)
                BSIM4dopingUnit(&coefficients[g][d.index], d.limit);
        }
    }
}

} // namespace

ErrorCode BSIM4setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<BSIM4instance*>(instance);
    ErrorCode done = DEVsetParam(BSIM4instanceTable, here, id, value);
    if (done != DEV_KIND_ROW && done != ERR_NO_PARAM)
        return done;
    const double v = value->rValue;
    switch (id) {
    case BSIM4_IC: return BSIM4setInitialConditions(here, value);
    // The initial voltages one by one: ids without a row.
    case BSIM4_IC_VDS: BSIM4store(here, &here->icVDS, v, BSIM4_INST_ICVDS_GIVEN); return ERR_OK;
    case BSIM4_IC_VGS: BSIM4store(here, &here->icVGS, v, BSIM4_INST_ICVGS_GIVEN); return ERR_OK;
    case BSIM4_IC_VBS: BSIM4store(here, &here->icVBS, v, BSIM4_INST_ICVBS_GIVEN); return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode BSIM4setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<BSIM4model*>(header);
    ErrorCode done = DEVsetParam(BSIM4modelTable, model, id, value);
    if (done == ERR_OK)
        BSIM4dopingUnits(model, id);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case BSIM4_MOD_TNOM:
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGiven(model->given, BSIM4_TNOM_GIVEN);
        return ERR_OK;
    case BSIM4_MOD_VERSION:
        // The model keeps its own copy: the reader's text goes with its
        // next value.
        mem_release(model->versionText);
        model->versionText = value->sValue ? txt_clone(value->sValue) : nullptr;
        model->version = model->versionText;
        DEVmarkGiven(model->given, BSIM4_VERSION_GIVEN);
        return ERR_OK;
    case BSIM4_MOD_NMOS:
    case BSIM4_MOD_PMOS:
        if (value->iValue) {
            model->polarity = id == BSIM4_MOD_NMOS ? 1 : -1;
            DEVmarkGiven(model->given, BSIM4_POLARITY_GIVEN);
        }
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
