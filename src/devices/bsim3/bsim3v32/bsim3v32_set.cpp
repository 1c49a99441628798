// Setting the BSIM3v32 parameters: the rows of its tables
// (bsim3v32_param.cpp), and here the sizes scaled by the variable "scale"
// and the initial-condition vector; the model's computed rows are the
// family's (b3_set.h).
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "devices/bsim3/common/b3_set.h"

ErrorCode BSIM3v32setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return B3setInstanceParam<BSIM3v32instanceRows>(id, value, instance);
}

ErrorCode BSIM3v32setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return B3setModelParam<B3_V32>(id, value, header);
}
