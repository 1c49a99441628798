// Asking the BSIM3 parameters: every row is the kit's (bsim3_param.cpp);
// the channel-type flags nmos and pmos cannot be asked. And the initial
// voltages that were not given, from the solution.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "devices/bsim3/common/b3_set.h"
#include "devices/bsim3/common/b3_setup.h"

ErrorCode BSIM3ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const BSIM3instance*>(instance);
    return DEVaskRowsOnly(BSIM3instanceTable, circuit, here, id, value);
}

ErrorCode BSIM3modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    return B3modelAsk<B3_V33>(circuit, header, id, value);
}

ErrorCode BSIM3initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return B3initialCond<BSIM3instanceTable, BSIM3model, BSIM3instance>(head, circuit);
}
