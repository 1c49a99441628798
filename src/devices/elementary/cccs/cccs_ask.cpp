// Queries of the current-controlled current source: the rows of its table (cccs_param.cpp), and the output
// current, voltage and power of the last solution.
#include "devices/elementary/cccs/cccs_defs.h"

#include "devices/elementary/common/elt_output_ask.h"

ErrorCode CCCSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return ELTaskOutput(CCCStable, circuit, instance, id, value, CCCS_VOLTS, CCCS_CURRENT,
        [](const CccsInstance* here, const double* x, const int*) { return here->gain * x[here->controlBranch]; });
}
