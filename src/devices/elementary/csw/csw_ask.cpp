// Queries of the current-controlled switch: the rows of its table
// (csw_param.cpp), and its current and power.
#include "devices/elementary/csw/csw_defs.h"

ErrorCode CSWask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const SwitchInstance*>(instance);
    ErrorCode done = DEVaskParam(CSWtable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    return CSWcurrentPower(circuit, here, id == CSW_CURRENT, value);
}
