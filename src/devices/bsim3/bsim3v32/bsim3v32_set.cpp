// Setting the BSIM3v32 parameters: the rows of its tables
// (bsim3v32_param.cpp), and here the sizes scaled by the variable "scale"
// and the initial-condition vector; the model's computed rows are the
// family's (b3_set.h).
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "devices/bsim3/common/b3_set.h"

ErrorCode BSIM3v32setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    constexpr const auto& table = B3instanceTableOf<BSIM3v32instanceRows>;
    auto* here = reinterpret_cast<BSIM3v32instance*>(instance);
    ErrorCode done = DEVsetParam(table, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    return B3setScaledSize<table>(here, id, value);
}

ErrorCode BSIM3v32setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return B3setModelParam<B3_V32>(id, value, header);
}
