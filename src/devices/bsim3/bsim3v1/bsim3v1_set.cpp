// Setting and asking the BSIM3v1 model parameters: the rows are the kit's
// (bsim3v1_param.cpp); here the doping units, tnom in kelvin and the
// channel type. The instance rows are BSIM3v0's (BSIM3v0setParam,
// BSIM3v0ask).
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

namespace {

// A doping above the limit was given per cubic metre: kept per cubic
// centimetre.
void BSIM3v1dopingUnit(double* doping, double limit)
{
    if (*doping > limit)
        *doping *= 1e-6;
}

// nch and its binned forms above 1e20, ngate and its forms above 1e23.
void BSIM3v1dopingUnits(BSIM3v1model* model, int id)
{
    if (id == BSIM3V1_MOD_NCH)
        BSIM3v1dopingUnit(&model->nch, 1e20);
    if (id == BSIM3V1_MOD_NGATE)
        BSIM3v1dopingUnit(&model->ngate, 1e23);
    double* coefficients[] = { model->lengthCoef, model->widthCoef, model->crossCoef };
    for (int g = 0; g < 3; g++) {
        if (id == BSIM3V1_MOD_LNCH + 100 * g)
            BSIM3v1dopingUnit(&coefficients[g][BSIM3V1_BIN_NCH], 1e20);
        if (id == BSIM3V1_MOD_LNGATE + 100 * g)
            BSIM3v1dopingUnit(&coefficients[g][BSIM3V1_BIN_NGATE], 1e23);
    }
}

} // namespace

ErrorCode BSIM3v1setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<BSIM3v1model*>(header);
    ErrorCode done = DEVsetParam(BSIM3v1modelTable, model, id, value);
    if (done == ERR_OK)
        BSIM3v1dopingUnits(model, id);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case BSIM3V1_MOD_TNOM:
        model->tnom = value->rValue + PHYS_KELVIN_OFFSET;
        DEVmarkGiven(model->given, BSIM3V1_TNOM_GIVEN);
        return ERR_OK;
    case BSIM3V1_MOD_NMOS:
    case BSIM3V1_MOD_PMOS:
        // A flag set to 0 leaves the type as it was.
        if (value->iValue == 0)
            return ERR_OK;
        model->type = id == BSIM3V1_MOD_NMOS ? 1 : -1;
        DEVmarkGiven(model->given, BSIM3V1_TYPE_GIVEN);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode BSIM3v1modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const BSIM3v1model*>(header);
    ErrorCode done = DEVaskParam(BSIM3v1modelTable, circuit, model, id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}
