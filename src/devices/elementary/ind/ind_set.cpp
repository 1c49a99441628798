// Setting inductor instance and model parameters: the rows of its tables
// (ind_param.cpp), and the inductance, which makes m 1 unless m is given.
#include "devices/elementary/ind/ind_defs.h"

ErrorCode INDsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<InductorInstance*>(instance);
    ErrorCode done = DEVsetParam(INDinstanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case IND_IND:
        here->inductance = value->rValue;
        DEVmarkGiven(here->given, IND_IND_GIVEN);
        if (!DEVgiven(here->given, IND_M_GIVEN))
            here->m = 1;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode INDsetModelParam(int id, ParamValue* value, ModelHeader* model)
{
    ErrorCode done = DEVsetParam(INDmodelTable, reinterpret_cast<InductorModel*>(model), id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}
