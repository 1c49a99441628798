// Asking mutual-inductance parameters: the rows of its table
// (mut_param.cpp). "k" reports the coupling in henries, k * sqrt(L1 * L2),
// not the coefficient as given.
#include "devices/elementary/ind/ind_defs.h"

ErrorCode MUTask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const MutualInstance*>(instance);
    ErrorCode done = DEVaskParam(MUTinstanceTable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    switch (id) {
    case MUT_COEFF: value->rValue = here->factor; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}
