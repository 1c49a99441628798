// Asking the BSIM3v32 parameters: every row is the kit's
// (bsim3v32_param.cpp); the channel-type flags nmos and pmos and the
// initial-condition vector cannot be asked.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "devices/bsim3/common/b3_set.h"

ErrorCode BSIM3v32ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const BSIM3v32instance*>(instance);
    return DEVaskRowsOnly(BSIM3v32instanceTable, circuit, here, id, value);
}

ErrorCode BSIM3v32modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    return B3modelAsk<B3_V32>(circuit, header, id, value);
}
