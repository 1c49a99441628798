// Setting the BSIM3 parameters: the rows of its tables (bsim3_param.cpp),
// and here the sizes scaled by the variable "scale", the initial-condition
// vector, the doping units, tnom in kelvin and the channel type.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "circuit/util/memory.h"
#include "devices/bsim3/common/b3_set.h"

namespace {

ErrorCode BSIM3setInitialConditions(BSIM3instance* here, const ParamValue* value)
{
    const B3InitialConditions places { { &here->icVDS, &here->icVGS, &here->icVBS },
        { BSIM3_INST_ICVDS_GIVEN, BSIM3_INST_ICVGS_GIVEN, BSIM3_INST_ICVBS_GIVEN } };
    return B3setInitialConditions(places, here->given, value);
}

void BSIM3dopingUnits(BSIM3model* model, int id)
{
    const B3Doping doping { &model->nch, &model->ngate, { model->lengthCoef, model->widthCoef, model->crossCoef },
        BSIM3_MOD_NCH, BSIM3_MOD_NGATE, { BSIM3_LENGTH_ID_FIRST, BSIM3_WIDTH_ID_FIRST, BSIM3_CROSS_ID_FIRST },
        BSIM3_BIN_NCH, BSIM3_BIN_NGATE };
    B3dopingUnits(doping, id);
}

} // namespace

ErrorCode BSIM3setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<BSIM3instance*>(instance);
    ErrorCode done = DEVsetParam(BSIM3instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const double scale = B3scale();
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
