// Setting and asking the BSIM3v1 model parameters: the family's rows and
// computed rows (b3_set.h). The instance rows are BSIM3v0's
// (BSIM3v0setParam, BSIM3v0ask).
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include "devices/bsim3/common/b3_set.h"

ErrorCode BSIM3v1setModelParam(int id, ParamValue* value, ModelHeader* header)
{
    return B3setModelParam<B3_V31>(id, value, header);
}

ErrorCode BSIM3v1modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    return B3modelAsk<B3_V31>(circuit, header, id, value);
}
