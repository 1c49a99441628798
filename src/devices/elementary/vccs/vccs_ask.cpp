// Queries of the voltage-controlled current source: the rows of its table (vccs_param.cpp),
// and the output current, voltage and power of the last solution.
#include "devices/elementary/vccs/vccs_defs.h"

ErrorCode VCCSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const VccsInstance*>(instance);
    ErrorCode done = DEVaskParam(VCCStable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // "i", "v" and "p".
    if (!circuit || !circuit->rhsOld)
        return ERR_IMPOSSIBLE;
    const double* x = circuit->rhsOld;
    const int* nodes = instance->terminalNodes;
    const double current = here->gain * (x[nodes[2]] - x[nodes[3]]);
    const double volts = x[nodes[0]] - x[nodes[1]];
    value->rValue = id == VCCS_VOLTS ? volts : id == VCCS_CURRENT ? current : current * volts;
    return ERR_OK;
}
