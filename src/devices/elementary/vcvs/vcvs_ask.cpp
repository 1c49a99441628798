// Queries of the voltage-controlled voltage source: the rows of its table (vcvs_param.cpp),
// and the output current, voltage and power of the last solution.
#include "devices/elementary/vcvs/vcvs_defs.h"

ErrorCode VCVSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const VcvsInstance*>(instance);
    ErrorCode done = DEVaskParam(VCVStable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // "i", "v" and "p".
    if (!circuit || !circuit->rhsOld)
        return ERR_IMPOSSIBLE;
    const double* x = circuit->rhsOld;
    const int* nodes = instance->terminalNodes;
    const double current = x[here->branch];
    const double volts = x[nodes[0]] - x[nodes[1]];
    value->rValue = id == VCVS_VOLTS ? volts : id == VCVS_CURRENT ? current : current * volts;
    return ERR_OK;
}
