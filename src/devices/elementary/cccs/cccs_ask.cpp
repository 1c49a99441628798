// Queries of the current-controlled current source: the rows of its table (cccs_param.cpp),
// and the output current, voltage and power of the last solution.
#include "devices/elementary/cccs/cccs_defs.h"

ErrorCode CCCSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const CccsInstance*>(instance);
    ErrorCode done = DEVaskParam(CCCStable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // "i", "v" and "p".
    if (!circuit || !circuit->rhsOld)
        return ERR_IMPOSSIBLE;
    const double* x = circuit->rhsOld;
    const int* nodes = instance->terminalNodes;
    const double current = here->gain * x[here->controlBranch];
    const double volts = x[nodes[0]] - x[nodes[1]];
    value->rValue = id == CCCS_VOLTS ? volts : id == CCCS_CURRENT ? current : current * volts;
    return ERR_OK;
}
