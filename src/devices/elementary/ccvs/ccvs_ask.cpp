// Queries of the current-controlled voltage source: the rows of its table (ccvs_param.cpp), and the output
// current, voltage and power of the last solution.
#include "devices/elementary/ccvs/ccvs_defs.h"

#include "devices/elementary/common/elt_output_ask.h"

ErrorCode CCVSask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    return ELTaskOutput(CCVStable, circuit, instance, id, value, CCVS_VOLTS, CCVS_CURRENT,
        [](const CcvsInstance* here, const double* x, const int*) { return x[here->branch]; });
}
