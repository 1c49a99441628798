// Setting the BSIM3 parameters: the rows of its tables (bsim3_param.cpp),
// and here the sizes scaled by the variable "scale" and the
// initial-condition vector; the model's computed rows are the family's
// (b3_set.h).
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "devices/bsim3/common/b3_set.h"

ErrorCode BSIM3setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    constexpr const auto& table = B3instanceTableOf<BSIM3instanceRows>;
    auto* here = reinterpret_cast<BSIM3instance*>(instance);
    ErrorCode done = DEVsetParam(table, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    return B3setScaledSize<table>(here, id, value);
}

ErrorCode BSIM3setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return B3setModelParam<B3_V33>(id, value, header);
}
