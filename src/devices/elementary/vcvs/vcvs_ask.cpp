// Queries of the voltage-controlled voltage source: the rows of its table (vcvs_param.cpp), and the output
// current, voltage and power of the last solution.
#include "devices/elementary/vcvs/vcvs_defs.h"

#include "devices/elementary/common/elt_output_ask.h"

ErrorCode VCVSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return ELTaskOutput(VCVStable, circuit, instance, id, value, VCVS_VOLTS, VCVS_CURRENT,
        [](const VcvsInstance* here, const double* x, const int*) { return x[here->branch]; });
}
