// Queries of the voltage-controlled current source: the rows of its table (vccs_param.cpp), and the output
// current, voltage and power of the last solution.
#include "devices/elementary/vccs/vccs_defs.h"

#include "devices/elementary/common/elt_output_ask.h"

ErrorCode VCCSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return ELTaskOutput(VCCStable, circuit, instance, id, value, VCCS_VOLTS, VCCS_CURRENT,
        [](const VccsInstance* here, const double* x, const int* nodes) {
            return here->gain * (x[nodes[2]] - x[nodes[3]]);
        });
}
