// Queries of the voltage-controlled switch: the rows of its table
// (sw_param.cpp), and its current and power.
#include "devices/elementary/sw/sw_defs.h"

ErrorCode SWask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const SwitchInstance*>(instance);
    ErrorCode done = DEVaskParam(SWtable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    return CSWcurrentPower(circuit, here, id == SW_CURRENT, value);
}
