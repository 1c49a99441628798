// The asks of the controlled sources: the rows of the kind's table, then
// "i", "v" and "p" of the last solution, the output current (the kind's
// own: its gain times the control, or its branch), the voltage between the
// two output terminals and their product. No solution: ERR_IMPOSSIBLE.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

// The output ids of a kind's table, and how it finds its output current
// from the record, the solution and the terminals' equations.
template <typename R, typename Current>
ErrorCode ELTaskOutput(const DevParamTable<R>& table, CircuitRecord* circuit, InstanceHeader* instance, int id,
    ParamValue* value, int voltsId, int currentId, Current current)
{
    const auto* here = reinterpret_cast<const R*>(instance);
    ErrorCode done = DEVaskParam(table, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (!circuit || !circuit->rhsOld)
        return ERR_IMPOSSIBLE;
    const double* x = circuit->rhsOld;
    const int* nodes = instance->terminalNodes;
    const double i = current(here, x, nodes);
    const double volts = x[nodes[0]] - x[nodes[1]];
    value->rValue = id == voltsId ? volts : id == currentId ? i : i * volts;
    return ERR_OK;
}
