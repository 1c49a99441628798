// Setting the diode's instance and model parameters: every row is data of
// its table (dio_param.cpp).
#include "devices/elementary/dio/dio_defs.h"

ErrorCode DIOsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    ErrorCode done = DEVsetParam(DIOinstanceTable, reinterpret_cast<DiodeInstance*>(instance), id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}

ErrorCode DIOsetModelParam(int id, ParamValue* value, ModelHeader* model)
{
    ErrorCode done = DEVsetParam(DIOmodelTable, reinterpret_cast<DiodeModel*>(model), id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}
