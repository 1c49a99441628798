// Setting the BSIM3 parameters: the rows of its tables (bsim3_param.cpp),
// and here the sizes scaled by the variable "scale" and the
// initial-condition vector; the model's computed rows are the family's
// (b3_set.h).
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "devices/bsim3/common/b3_set.h"

ErrorCode BSIM3setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return B3setInstanceParam<BSIM3instanceRows>(id, value, instance);
}

ErrorCode BSIM3setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return B3setModelParam<B3_V33>(id, value, header);
}
