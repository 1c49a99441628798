// Queries of the current-controlled voltage source: the rows of its table (ccvs_param.cpp),
// and the output current, voltage and power of the last solution.
#include "devices/elementary/ccvs/ccvs_defs.h"

ErrorCode CCVSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const CcvsInstance*>(instance);
    ErrorCode done = DEVaskParam(CCVStable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // "i", "v" and "p".
    if (!circuit || !circuit->rhsOld)
        return ERR_IMPOSSIBLE;
    const double* x = circuit->rhsOld;
    const int* nodes = instance->terminalNodes;
    const double current = x[here->branch];
    const double volts = x[nodes[0]] - x[nodes[1]];
    value->rValue = id == CCVS_VOLTS ? volts : id == CCVS_CURRENT ? current : current * volts;
    return ERR_OK;
}
