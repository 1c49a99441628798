// Setting the diode's instance and model parameters: every row is data of
// its table (dio_param.cpp).
#include "devices/elementary/dio/dio_defs.h"

ErrorCode DIOsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return DEVsetRowsOnly(DIOinstanceTable, reinterpret_cast<DiodeInstance*>(instance), id, value);
}

ErrorCode DIOsetModelParam(int id, ParamValue* value, ModelHeader* model)
{
    return DEVsetRowsOnly(DIOmodelTable, reinterpret_cast<DiodeModel*>(model), id, value);
}
