// Setting capacitor instance and model parameters: the rows of its tables
// (cap_param.cpp), and the capacitance, which makes m 1 unless m is given.
#include "devices/elementary/cap/cap_defs.h"

ErrorCode CAPsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<CapacitorInstance*>(instance);
    ErrorCode done = DEVsetParam(CAPinstanceTable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case CAP_CAP:
        here->capacitance = value->rValue;
        DEVmarkGiven(here->given, CAP_CAP_GIVEN);
        if (!DEVgiven(here->given, CAP_M_GIVEN))
            here->m = 1;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode CAPsetModelParam(int id, ParamValue* value, ModelHeader* model)
{
    ErrorCode done = DEVsetParam(CAPmodelTable, reinterpret_cast<CapacitorModel*>(model), id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}
