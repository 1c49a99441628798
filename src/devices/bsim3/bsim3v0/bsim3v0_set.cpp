// Setting the BSIM3v0 parameters: the rows of its tables (bsim3v0_param.cpp),
// and here the sizes scaled by the variable "scale", the initial-condition
// vector and its single components; the model's computed rows are the
// family's (b3_set.h). The instance setter serves BSIM3v1 too.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "devices/bsim3/common/b3_set.h"

ErrorCode BSIM3v0setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    constexpr const auto& table = B3instanceTableOf<BSIM3v0instanceRows>;
    using I = BSIM3v0instance;
    auto* here = reinterpret_cast<I*>(instance);
    // 10, 11 and 12 have no row: the kit knows nothing of them.
    switch (id) {
    case BSIM3V0_IC_VBS: return B3store<table, &I::icVBS>(here, value->rValue);
    case BSIM3V0_IC_VDS: return B3store<table, &I::icVDS>(here, value->rValue);
    case BSIM3V0_IC_VGS: return B3store<table, &I::icVGS>(here, value->rValue);
    default: break;
    }
    return B3setInstanceParam<BSIM3v0instanceRows>(id, value, instance);
}

ErrorCode BSIM3v0setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return B3setModelParam<B3_V30>(id, value, header);
}
