// Setting the BSIM3v32 parameters: the rows of its tables (bsim3v32_param.cpp),
// and here the sizes scaled by the variable "scale", the initial-condition
// vector, the doping units, tnom in kelvin and the channel type.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "circuit/util/memory.h"
#include "devices/bsim3/common/b3_set.h"

namespace {

ErrorCode BSIM3v32setInitialConditions(BSIM3v32instance* here, const ParamValue* value)
{
    const B3InitialConditions places { { &here->icVDS, &here->icVGS, &here->icVBS },
        { BSIM3V32_INST_ICVDS_GIVEN, BSIM3V32_INST_ICVGS_GIVEN, BSIM3V32_INST_ICVBS_GIVEN } };
    return B3setInitialConditions(places, here->given, value);
}

void BSIM3v32dopingUnits(BSIM3v32model* model, int id)
{
    const B3Doping doping { &model->nch, &model->ngate, { model->lengthCoef, model->widthCoef, model->crossCoef },
        BSIM3V32_MOD_NCH, BSIM3V32_MOD_NGATE, { BSIM3V32_LENGTH_ID_FIRST, BSIM3V32_WIDTH_ID_FIRST, BSIM3V32_CROSS_ID_FIRST },
        BSIM3V32_BIN_NCH, BSIM3V32_BIN_NGATE };
    B3dopingUnits(doping, id);
}

} // namespace

ErrorCode BSIM3v32setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<BSIM3v32instance*>(instance);
    ErrorCode done = DEVsetParam(BSIM3v32instanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const double scale = B3scale();
    switch (id) {
    case BSIM3V32_W: here->w = value->rValue * scale; DEVmarkGiven(here->given, BSIM3V32_INST_W_GIVEN); return ERR_OK;
    case BSIM3V32_L: here->l = value->rValue * scale; DEVmarkGiven(here->given, BSIM3V32_INST_L_GIVEN); return ERR_OK;
    case BSIM3V32_AS: here->as = value->rValue * scale * scale; DEVmarkGiven(here->given, BSIM3V32_INST_AS_GIVEN); return ERR_OK;
    case BSIM3V32_AD: here->ad = value->rValue * scale * scale; DEVmarkGiven(here->given, BSIM3V32_INST_AD_GIVEN); return ERR_OK;
    case BSIM3V32_PS: here->ps = value->rValue * scale; DEVmarkGiven(here->given, BSIM3V32_INST_PS_GIVEN); return ERR_OK;
    case BSIM3V32_PD: here->pd = value->rValue * scale; DEVmarkGiven(here->given, BSIM3V32_INST_PD_GIVEN); return ERR_OK;
    case BSIM3V32_IC: return BSIM3v32setInitialConditions(here, value);
    default: return ERR_NO_PARAM;
    }
}

ErrorCode BSIM3v32setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<BSIM3v32model*>(header);
    ErrorCode done = DEVsetParam(BSIM3v32modelTable, model, id, value);
    if (done == ERR_OK)
        BSIM3v32dopingUnits(model, id);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case BSIM3V32_MOD_TNOM:
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGiven(model->given, BSIM3V32_TNOM_GIVEN);
        return ERR_OK;
    case BSIM3V32_MOD_VERSION:
        // The text is the reader's until its next value: the model keeps a
        // copy.
        mem_release(model->versionText);
        model->versionText = value->sValue ? txt_clone(value->sValue) : nullptr;
        model->version = model->versionText;
        DEVmarkGiven(model->given, BSIM3V32_VERSION_GIVEN);
        return ERR_OK;
    case BSIM3V32_MOD_NMOS:
    case BSIM3V32_MOD_PMOS:
        // A zero flag changes nothing and marks nothing.
        if (value->iValue == 0)
            return ERR_OK;
        model->type = id == BSIM3V32_MOD_NMOS ? 1 : -1;
        DEVmarkGiven(model->given, BSIM3V32_TYPE_GIVEN);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
