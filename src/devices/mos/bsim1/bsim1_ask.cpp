// Asking BSIM1's parameters: every row is the kit's (bsim1_param.cpp).
#include "devices/mos/bsim1/bsim1_defs.h"

#include "devices/mos/common/bsim_params.h"

ErrorCode B1ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return BSIMask(B1instanceTable, circuit, instance, id, value);
}

ErrorCode B1modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    return BSIMask(B1modelTable, circuit, model, id, value);
}
