// Setting the BJT's instance and model parameters: the rows of its tables
// (bjt_param.cpp), and the initial-condition vector and the npn and pnp
// flags, set here.
#include "devices/bipolar/bjt/bjt_defs.h"

ErrorCode BJTsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<BjtInstance*>(instance);
    ErrorCode done = DEVsetParam(BJTinstanceTable, here, id, value);
    BJTrefreshLoadRow(here);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case BJT_IC: {
        // ic=vbe[,vce]
        const int n = value->v.numValue;
        if (n != 1 && n != 2)
            return ERR_NO_PARAM;
        if (n == 2) {
            here->icvce = value->v.vec.rVec[1];
            DEVmarkGiven(here->given, BJT_IC_VCE);
        }
        here->icvbe = value->v.vec.rVec[0];
        DEVmarkGiven(here->given, BJT_IC_VBE);
        return ERR_OK;
    }
    default: return ERR_NO_PARAM;
    }
}

ErrorCode BJTsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<BjtModel*>(header);
    ErrorCode done = DEVsetParam(BJTmodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    // A zero flag leaves the type as it was; no given flag is kept.
    case BJT_MOD_NPN:
        if (value->iValue)
            model->type = 1;
        return ERR_OK;
    case BJT_MOD_PNP:
        if (value->iValue)
            model->type = -1;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
