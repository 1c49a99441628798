// Asking BSIM2's parameters: every row is the kit's (bsim2_param.cpp).
#include "devices/mos/bsim2/bsim2_defs.h"

#include "devices/mos/common/bsim_params.h"

ErrorCode B2ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return BSIMask(B2instanceTable, circuit, instance, id, value);
}

ErrorCode B2modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return BSIMask(B2modelTable, circuit, model, id, value);
}
