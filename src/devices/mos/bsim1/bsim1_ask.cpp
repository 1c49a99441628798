// Asking BSIM1's parameters: every row is the kit's (bsim1_param.cpp).
#include "devices/mos/bsim1/bsim1_defs.h"

ErrorCode B1ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const ErrorCode done =
        DEVaskParam(B1instanceTable, circuit, reinterpret_cast<const Bsim1Instance*>(instance), id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}

ErrorCode B1modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    const ErrorCode done = DEVaskParam(B1modelTable, circuit, reinterpret_cast<const Bsim1Model*>(model), id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}
