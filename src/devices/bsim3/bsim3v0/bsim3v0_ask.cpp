// Asking the BSIM3v0 parameters: the rows are the kit's (bsim3v0_param.cpp);
// the single initial voltages (ids 10, 11, 12) have no row and are asked
// here. The channel-type flags and the "ic" vector cannot be asked. The
// instance query serves BSIM3v1 too.
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"

#include "devices/bsim3/common/b3_set.h"

ErrorCode BSIM3v0ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const BSIM3v0instance*>(instance);
    switch (id) {
    case BSIM3V0_IC_VBS: value->rValue = here->icVBS; return ERR_OK;
    case BSIM3V0_IC_VDS: value->rValue = here->icVDS; return ERR_OK;
    case BSIM3V0_IC_VGS: value->rValue = here->icVGS; return ERR_OK;
    default: break;
    }
    return DEVaskRowsOnly(BSIM3v0instanceTable, circuit, here, id, value);
}

ErrorCode BSIM3v0modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    return B3modelAsk<B3_V30>(circuit, header, id, value);
}
